#include "Veltmoor/Report/BaseReportViewController.h"
#include "Veltmoor/Report/ReportKeyboard.h"

#include "Veltmoor/App/DeviceManager.h"
#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/MultiSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SlideWithSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/VeltmoorUI.h"

#include "VeltmoorUtils/DebugLog.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {

// The width rows are laid out at. The table asks for heights before it sets its content size to a
// new width, so its own width is the one to measure with.
double contentWidth(const platform::TableView* table)
{
    return table->frame().width();
}

} // namespace

BaseReportViewController::BaseReportViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

BaseReportViewController::~BaseReportViewController()
{
    // The table and drawer call back into this screen while they go; they go first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_drawerView)
        m_drawerView->delegate = nullptr;
}

platform::TableView* BaseReportViewController::tableView()
{
    if (!m_tableView)
        m_tableView = new platform::TableView(platform::TableView::Style::plain);
    return m_tableView;
}

platform::DrawerView* BaseReportViewController::drawerView()
{
    if (!m_drawerView) {
        m_drawerView = new platform::DrawerView;
        m_drawerView->attachTo(view());
        m_drawerView->delegate = this;
        m_drawerView->setSnapPositions({ platform::DrawerPosition::closed, platform::DrawerPosition::open });
        // The editors take the whole screen: the bar goes while the drawer is open.
        m_drawerView->setTopMargin(0);
        m_drawerView->setBackgroundColor(Qt::white);
    }
    return m_drawerView;
}

void BaseReportViewController::pinToDrawer(QWidget* editor)
{
    // Where the open drawer's top comes to rest: the top of the navigation stack once its bar is
    // gone, or of the screen's own view where no stack holds it.
    platform::NavigationController* navigation = navigationController();
    QWidget* top = navigation ? static_cast<QWidget*>(navigation->view()) : static_cast<QWidget*>(view());
    const double restingTop = top->mapTo(top->window(), QPoint(0, 0)).y();
    platform::EdgeInsets insets;
    insets.top = std::max(0.0, platform::Device::current().safeAreaInsets().top() - restingTop);
    platform::AnchorLayout::pinEdges(editor, drawerView(), insets);
}

void BaseReportViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    setupSubview();
}

void BaseReportViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // Once is enough: the tokens live as long as the screen.
    if (m_keyboardShowObserver.isActive())
        return;
    ReportKeyboard::observeShowAndHide(this, m_keyboardShowObserver, m_keyboardHideObserver);
}

void BaseReportViewController::setupSubview()
{
    platform::TableView* table = tableView();
    view()->addSubview(table);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setSeparatorInset(platform::EdgeInsets());
    table->setTableFooterView(new platform::View);
}

void BaseReportViewController::registerCell()
{
    VeltmoorUI::registerViews();
    platform::TableView* table = tableView();
    UITableViewExtension::registerCell<SegmentedControlTableViewCell>(table);
    UITableViewExtension::registerCell<TextFieldTableViewCell>(table);
    UITableViewExtension::registerCell<MultiSelectionTableViewCell>(table);
    UITableViewExtension::registerCell<SlideWithSelectionTableViewCell>(table);
    UITableViewExtension::registerCell<TextInputTableViewCell>(table);
    UITableViewExtension::registerCell<PhotoPreviewTableViewCell>(table);
}

void BaseReportViewController::updateElement(const Element& element)
{
    const qsizetype index = elements.indexOf(element);
    if (index >= 0)
        elements[index] = element;
    reload();
}

bool BaseReportViewController::areElementsValid() const
{
    for (const Element& element : elements)
        if (!element.isValid())
            return false;
    return true;
}

std::optional<Element> BaseReportViewController::elementAt(const platform::IndexPath& path) const
{
    if (path.row < 0 || path.row >= elements.size())
        return std::nullopt;
    return elements[path.row];
}

void BaseReportViewController::reportWrongCell(const QString& identifier, const platform::IndexPath& path)
{
    DebugLog::line(QStringLiteral("BaseReportViewController: no %1 cell for row %2 - the row is left empty")
            .arg(identifier)
            .arg(path.row));
}

void BaseReportViewController::reloadRow(const platform::IndexPath& path)
{
    if (m_tableView && path.row < m_tableView->numberOfRows(0))
        UITableViewExtension::update(m_tableView, UITableViewUpdate::reload, { path });
}

QSizeF BaseReportViewController::multiSelectionCollectionViewCellSize(const QStringList& selectionLabels)
{
    platform::TableView* table = tableView();
    const double width = table->frame().width();
    const double height = MultiSelectionCollectionViewCell::viewHeight(contentWidth(table), selectionLabels,
        QSizeF(width, BaseReportCollectionViewCell::cellHeight));
    return QSizeF(width, height);
}

std::optional<QRectF> BaseReportViewController::keyboardHeight(const platform::Notification& notification)
{
    const QVariant end = notification.userInfo.value(platform::Keyboard::frameEndKey);
    if (end.typeId() != QMetaType::QRectF)
        return std::nullopt;
    platform::View* root = view();
    return root->convertRectFrom(end.toRectF(), root->window());
}

void BaseReportViewController::keyboardWillShow(const platform::Notification& notification)
{
    const std::optional<QRectF> frame = keyboardHeight(notification);
    if (!frame)
        return;
    keyboardFrame = frame;
    platform::TableView* table = tableView();
    const platform::EdgeInsets insets { 0, 0, frame->height(), 0 };
    table->setContentInset(insets);
    table->setScrollIndicatorInsets(insets);
}

void BaseReportViewController::keyboardWillHide(const platform::Notification&)
{
    platform::TableView* table = tableView();
    table->setContentInset(platform::EdgeInsets());
    table->setScrollIndicatorInsets(platform::EdgeInsets());
}

void BaseReportViewController::setupDrawerView()
{
    platform::DrawerView* drawer = drawerView();
    drawer->setOverlayOpacity(0, true);
    drawer->setTopMargin(0);
    for (QWidget* subview : drawer->subviews())
        delete subview;
}

void BaseReportViewController::toggleDrawer()
{
    platform::DrawerView* drawer = drawerView();
    std::optional<platform::DrawerPosition> position = drawer->getPosition(1);
    if (!position)
        position = drawer->getPosition(-1);
    if (!position)
        return;
    // The editor shows only while the drawer is open; closed, it is out of sight.
    if (*position == platform::DrawerPosition::open)
        drawer->setHidesWhenClosed(false);
    drawer->setPosition(*position, true);
}

bool BaseReportViewController::isShowingPicker() const
{
    // A tap on a field also selects its row: both ask for the picker, which opens once.
    if (presentedViewController())
        return true;
    platform::NavigationController* navigation = navigationController();
    return !DeviceManager::sharedInstance().iPhone() && navigation && navigation->topViewController() != this;
}

void BaseReportViewController::showPicker(platform::ViewController* picker)
{
    if (DeviceManager::sharedInstance().iPhone()) {
        present(new platform::NavigationController(picker), true);
    } else if (platform::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(picker, true);
    } else {
        delete picker;
    }
}

// ---- Table

int BaseReportViewController::numberOfRows(platform::TableView*, int)
{
    return int(elements.size());
}

platform::TableViewCell* BaseReportViewController::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    platform::TableViewCell* cell = nullptr;
    if (const std::optional<Element> element = elementAt(path)) {
        switch (element->elementType) {
        case ElementType::none:
            break;
        case ElementType::boolean:
            cell = setupSegmentedControlCell(table, path);
            break;
        case ElementType::radio:
        case ElementType::multiSelect:
            cell = setupMultiSelectionCell(table, path);
            break;
        case ElementType::text:
            cell = setupTextCell(table, path);
            break;
        case ElementType::photoSelector:
            cell = setupPhotoPreviewTableViewCell(table, path);
            break;
        case ElementType::radioWithSubselection:
            cell = setupSlideWithSelectionTableViewCell(table, path);
            break;
        }
    }
    if (cell)
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    table->setScrollEnabled(table->contentSize().height() > table->frame().height());
    // No cell: the table shows a plain empty row.
    return cell;
}

platform::TableViewCell* BaseReportViewController::setupTextCell(platform::TableView* table, const platform::IndexPath& path)
{
    const std::optional<Element> element = elementAt(path);
    if (!element)
        return nullptr;
    if (element->uiType == UIType::tagBubble || element->uiType == UIType::fullLine
        || element->uiType == UIType::multiLine)
        return setupTextInputTableViewCell(table, path);
    return setupTextFieldCell(table, path);
}

qreal BaseReportViewController::heightForRow(platform::TableView* table, const platform::IndexPath& path)
{
    constexpr qreal defaultHeight = 52;
    const std::optional<Element> element = elementAt(path);
    if (!element)
        return defaultHeight;
    const Element& e = *element;
    if ((e.elementType == ElementType::radio && e.isExpanded) || e.elementType == ElementType::multiSelect)
        return multiSelectionCollectionViewCellSize(e.selectionLabels()).height();
    if (e.elementType == ElementType::radioWithSubselection)
        return SlideWithSelectionCollectionViewCell::viewHeight(
            contentWidth(table), e.subSelectionTitles(shownMainOption(e)));
    if (e.elementType == ElementType::text) {
        if (e.uiType == UIType::tagBubble)
            return 60 + TextInputTableViewCell::textViewTopOffset + TextInputTableViewCell::textViewBottomOffset;
        if (e.uiType == UIType::fullLine)
            return 32 + TextInputTableViewCell::textViewTopOffset;
        if (e.uiType == UIType::multiLine) {
            const std::optional<QString> text = e.text ? e.text : e.placeholder;
            if (!text)
                return TextInputTableViewCell::textViewTopOffset;
            return multiLineTextHeight(*text, view()->bounds().width() - TextInputTableViewCell::textViewSideInsets);
        }
    }
    if (e.elementType == ElementType::photoSelector) {
        if (!e.selectedPhotos().isEmpty())
            return PhotoPreviewView::viewHeight;
        // Without photos only a required choice keeps its row, to say there are none.
        if (!e.photos.isEmpty() || e.isRequired)
            return PhotoPreviewView::topHeight;
        return 0;
    }
    return defaultHeight;
}

qreal BaseReportViewController::multiLineTextHeight(const QString& text, double width)
{
    const QString font = InputTextView::textViewFont().key();
    // Heights of texts no longer shown, or at another width, would only pile up: start afresh when
    // the font changes or the cache outgrows what a form of this size can ask for.
    if (font != m_textHeightsFont || m_textHeights.size() > 2 * elements.size() + 16) {
        m_textHeights.clear();
        m_textHeightsFont = font;
    }
    const TextHeightKey key { width, text };
    if (const auto known = m_textHeights.constFind(key); known != m_textHeights.cend())
        return *known;
    const qreal height = TextInputTableViewCell::cellHeight(text, width).height();
    m_textHeights.insert(key, height);
    return height;
}

void BaseReportViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    platform::TableViewCell* cell = table->cellForRow(path);
    if (!cell)
        return;
    if (auto* fieldCell = dynamic_cast<TextFieldTableViewCell*>(cell)) {
        fieldCell->textField()->becomeFirstResponder();
        return;
    }
    if (auto* inputCell = dynamic_cast<TextInputTableViewCell*>(cell)) {
        std::optional<Element> element = elementAt(path);
        if (!element)
            return;
        element->isExpanded = true;
        updateElement(*element);
        inputCell->textInputView->setUserInteractionEnabled(true);
        UITableViewExtension::update(table, UITableViewUpdate::reload, { path });
    }
}

// ---- Drawer

void BaseReportViewController::drawerWillTransition(
    platform::DrawerView*, platform::DrawerPosition from, platform::DrawerPosition to)
{
    if (from == platform::DrawerPosition::closed && to == platform::DrawerPosition::open) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(true, true);
    } else if (from == platform::DrawerPosition::open && to == platform::DrawerPosition::closed) {
        platform::TextInput::endEditing(view(), true);
        tableView()->reloadData();
        if (platform::NavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(false, true);
    }
}

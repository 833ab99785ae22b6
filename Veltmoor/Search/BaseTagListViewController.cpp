#include "Veltmoor/Search/BaseTagListViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/Responder.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"

namespace {
constexpr double kTagListInset = UIConstants::SearchTable::Cell::sideInset;
constexpr double kTagListHeight = 65;
} // namespace

BaseTagListViewController::BaseTagListViewController(QObject* parent)
    : BaseViewController(parent)
{
}

BaseTagListViewController::~BaseTagListViewController() = default;

void BaseTagListViewController::loadView()
{
    // Every view exists as soon as the screen has its root; nothing is placed until setupSubview().
    auto* root = new platform::View(QRectF(0, 0, 390, 844));
    m_tagListBackgroundView = new platform::View(root);
    m_tagListView = new TagListView(root);
    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_tagListBackgroundView->setHidden(true);
    m_tagListView->setHidden(true);
    m_tableView->setHidden(true);
    setView(root);
}

void BaseTagListViewController::setupSubview()
{
    view()->setBackgroundColor(Qt::white);
    setupTagListView();
    setupTableView();
    m_laidOut = true;
    view()->setNeedsLayout();
}

void BaseTagListViewController::setupTagListView()
{
    m_tagListView->dataSource = this;
    m_tagListView->delegate = this;
    m_tagListView->set(Constants::Colors::tradewindColor());
    m_tagListView->set(TagListViewMode(TagListViewMode::typeAddition));
    m_tagListView->activateSearchTextField = true;
    m_tagListBackgroundView->setBackgroundColor(m_tagListView->backgroundColor());
    m_tagListBackgroundView->setHidden(false);
    m_tagListView->setHidden(false);
    m_tagListView->raise();
}

void BaseTagListViewController::setupTableView()
{
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // No separators under the last row.
    m_tableView->setTableFooterView(new platform::View);
    m_tableView->setSeparatorInset(platform::EdgeInsets());
    m_tableView->setHidden(false);
}

void BaseTagListViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_laidOut)
        return;
    const QRectF bounds = view()->bounds();
    // Below the navigation bar.
    const double top = safeAreaInsets().top;
    const QRectF list(kTagListInset, top + kTagListInset, bounds.width() - 2 * kTagListInset, kTagListHeight);
    m_tagListView->setFrame(list);
    m_tagListBackgroundView->setFrame(QRectF(0, list.top(), bounds.width(), list.height()));
    m_tableView->setFrame(QRectF(0, list.bottom(), bounds.width(),
        std::max(0.0, bounds.height() - list.bottom() - m_tableBottomOffset)));
}

void BaseTagListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    QPointer<BaseTagListViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObserver = platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillChangeFrame(change.userInfo);
        },
        { platform::Keyboard::willChangeFrameNotification });
}

void BaseTagListViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    platform::TextInput::endEditing(view(), true);
    m_keyboardObserver = platform::ObserverToken();
}

void BaseTagListViewController::setSearchTextFieldPlaceholder(const std::optional<QString>& placeholder)
{
    m_tagListView->setTextFieldPlaceholder(placeholder);
}

void BaseTagListViewController::showSeparatorLine(bool show)
{
    // With the list inset on both sides, the line runs from edge to edge.
    UIViewExtension::showSeparatorLine(m_tagListView, show, UIColor::gray96a25(), -kTagListInset, false);
}

void BaseTagListViewController::registerCell(const QString& identifier, std::function<platform::TableViewCell*()> factory)
{
    m_tableView->registerCell(identifier, std::move(factory));
}

void BaseTagListViewController::setTags(const QStringList& tags)
{
    m_viewModel.tags = tags;
}

void BaseTagListViewController::reloadData()
{
    reloadTableViewData();
    reloadTags();
}

void BaseTagListViewController::reloadTableViewData()
{
    m_tableView->reloadData();
}

void BaseTagListViewController::reloadTags()
{
    m_tagListView->collectionView()->reloadData();
    CollectionViewExtension::scrollToBottom(m_tagListView->collectionView(), 0);
}

void BaseTagListViewController::removeTagFromTagListView(int index)
{
    if (m_viewModel.numberOfTags() > 1) {
        m_tagListView->deleteTag(index);
    } else {
        m_tagListView->collectionView()->reloadData();
        CollectionViewExtension::scrollToBottom(m_tagListView->collectionView(), 0);
    }
    // The search field after the last token moves up by one.
    m_tagListView->reloadItems({ platform::IndexPath(0, m_viewModel.numberOfTags()) });
}

void BaseTagListViewController::showSearchTextField()
{
    m_tagListView->activateSearchTextField = true;
    CollectionViewExtension::scrollToBottom(m_tagListView->collectionView(), 0);
}

void BaseTagListViewController::clearSearchText()
{
    m_tagListView->setSearchText(QString());
}

void BaseTagListViewController::searchTag(const QString&) { }

void BaseTagListViewController::removeTag(int) { }

void BaseTagListViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    bool durationOk = false;
    bool curveOk = false;
    const double seconds = duration.toDouble(&durationOk);
    const int curveValue = curve.toInt(&curveOk);
    if (!durationOk || !curveOk || !end.isValid() || !end.canConvert<QRectF>())
        return;
    const QRectF endFrame = end.toRectF();
    const bool tablet = !DeviceManager::sharedInstance().iPhone();
    const QRectF modalFrame = UIConstants::iPad::Modal::Search::Frame.value();
    if (tablet) {
        if (endFrame.top() == DeviceManager::sharedInstance().screenHeight()) {
            NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(modalFrame);
            m_tableBottomOffset = 0;
        } else {
            const QRectF adjusted = UIConstants::iPad::Modal::KeyboardAdjustedFrame(modalFrame, endFrame);
            NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(adjusted);
            const double tableBottom = m_tableView->convertRect(m_tableView->bounds(), view()->window()).bottom();
            m_tableBottomOffset = std::max(0.0, tableBottom - adjusted.bottom());
        }
    }
    QPointer<BaseTagListViewController> self(this);
    platform::animate(seconds, 0, platform::AnimationOptions::fromCurveValue(curveValue), [self] {
        if (self && self->view()) {
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
        }
    });
}

int BaseTagListViewController::tagListViewNumberOfItems(TagListView*, int)
{
    return m_viewModel.numberOfTags();
}

std::optional<QString> BaseTagListViewController::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    return m_viewModel.tag(path.row);
}

TagViewMode BaseTagListViewController::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath&)
{
    return TagViewMode::labelAndButton;
}

void BaseTagListViewController::tagListViewRemoveTagAtRow(TagListView*, int row)
{
    ResponderExtension::resignSubviewFirstResponder();
    removeTag(row);
    reloadTableViewData();
}

void BaseTagListViewController::tagListViewSearch(TagListView*, const QString& text)
{
    searchTag(text);
}

int BaseTagListViewController::numberOfRows(platform::TableView*, int)
{
    return m_viewModel.numberOfTags();
}

platform::TableViewCell* BaseTagListViewController::cellForRow(platform::TableView* tableView, const platform::IndexPath& path)
{
    return tableView->dequeueReusableCell(baseCellIdentifier, path);
}

void BaseTagListViewController::scrollViewWillBeginDragging(platform::ScrollView*)
{
    ResponderExtension::resignSubviewFirstResponder();
}

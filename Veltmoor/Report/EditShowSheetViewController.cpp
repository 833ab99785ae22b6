#include "Veltmoor/Report/EditShowSheetViewController.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Report/ReportEditorBar.h"
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/TableViewSectionHeaderView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIDevice.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"

EditShowSheetViewController::EditShowSheetViewController(QObject* parent)
    : BaseReportViewController(parent)
{
}

EditShowSheetViewController::~EditShowSheetViewController() = default;

void EditShowSheetViewController::loadView()
{
    // The scene: the screen's own bar with Close on the left and Done on the right, the rows below.
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    setView(root);
    const ReportEditorBar bar = ReportEditorBar::make(
        this, root, &EditShowSheetViewController::closeBarItemTouched, &EditShowSheetViewController::doneBarItemTouched);
    nvgItem = bar.item;
    closeBarButton = bar.close;
    doneBarButton = bar.done;
    nvgBar = bar.bar;
    const double top = safeAreaInsets().top;
    platform::AnchorLayout::pinEdge(nvgBar, platform::AnchorConstraint::Attribute::top, root);
    platform::AnchorLayout::pinEdge(nvgBar, platform::AnchorConstraint::Attribute::left, root);
    platform::AnchorLayout::pinEdge(nvgBar, platform::AnchorConstraint::Attribute::right, root);
    platform::AnchorLayout::setSize(
        nvgBar, platform::AnchorConstraint::Attribute::height, top + platform::NavigationBar::barHeight);
}

void EditShowSheetViewController::viewDidLoad()
{
    BaseReportViewController::viewDidLoad();
    setupData();
    tableView()->reloadData();
}

void EditShowSheetViewController::viewWillAppear(bool animated)
{
    BaseReportViewController::viewWillAppear(animated);
    if (doneBarButton)
        BarButtonItemExtension::setTitleFont(doneBarButton, UIFont::semiBoldFont(12), UIColor::tradewindLight());
}

void EditShowSheetViewController::setupSubview()
{
    BaseReportViewController::setupSubview();
    if (nvgItem)
        nvgItem->setTitle(listingEdit ? listingEdit->title.value_or(QString()) : QString());
    if (nvgBar)
        UIViewExtension::showSeparatorLine(nvgBar, true);
    platform::TableView* table = tableView();
    table->setDataSource(this);
    table->setDelegate(this);
    registerCell();
    using Attribute = platform::AnchorConstraint::Attribute;
    platform::AnchorLayout::pin(table, Attribute::top, nvgBar, Attribute::bottom);
    platform::AnchorLayout::pinEdge(table, Attribute::left, view());
    platform::AnchorLayout::pinEdge(table, Attribute::right, view());
    platform::AnchorLayout::pinEdge(table, Attribute::bottom, view());
}

void EditShowSheetViewController::setupData()
{
    listingEdit = entity ? entity->setupListingEdit(listingEdit) : std::nullopt;
    elements = listingEdit ? listingEdit->elements : QList<Element>();
}

void EditShowSheetViewController::closeBarItemTouched()
{
    dismissVC();
}

void EditShowSheetViewController::doneBarItemTouched()
{
    QJsonObject changes;
    if (entity && listingEdit) {
        Form edited = *listingEdit;
        edited.elements = elements;
        QStringList rejected;
        changes = entity->listingChanges(edited, &rejected);
        if (!rejected.isEmpty()) {
            // Nothing goes back until every field reads as what its listing field holds.
            for (const Element& element : elements) {
                if (element.jsonKey() && rejected.contains(*element.jsonKey())) {
                    const QString title = element.title.value_or(*element.jsonKey());
                    ViewControllerExtension::prompt(this, QStringLiteral("Invalid %1").arg(title),
                        QStringLiteral("Please enter a valid value for %1.").arg(title), QStringLiteral("OK"));
                    break;
                }
            }
            return;
        }
    }
    if (updateProperty && !changes.isEmpty())
        updateProperty(changes);
    if (listingEdit) {
        listingEdit->elements = elements;
        listingEdit->isModified = true;
    }
    if (updateFormClosure)
        updateFormClosure(listingEdit);
    dismissVC();
}

void EditShowSheetViewController::dismissVC()
{
    if (UIDevice::isiPhone()) {
        if (platform::ViewController* presenting = presentingViewController())
            presenting->dismiss(true);
    } else {
        NavigationManager::sharedInstance().didDismissModal();
    }
}

platform::View* EditShowSheetViewController::viewForHeader(platform::TableView* table, int)
{
    auto* header = new TableViewSectionHeaderView(QRectF(0, 0, table->frame().width(), TableViewSectionHeaderView::height));
    header->setLabelText(entity ? entity->address() : std::nullopt);
    UIViewExtension::showSeparatorLine(header, true);
    header->setBackgroundColor(UIColor::rgb(252, 252, 253, 1));
    return header;
}

qreal EditShowSheetViewController::heightForHeader(platform::TableView*, int)
{
    return TableViewSectionHeaderView::height;
}

#include "VeltmoorUI/VeltmoorUI.h"

#include "VeltmoorUI/BaseView.h"
#include "VeltmoorUI/Cell/CollectionView/AmenityCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/PropertyTypeCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SegmentedControlCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/AmenityTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/ListingSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUI/Selection/RangeSelectionView.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"
#include "VeltmoorUI/TagListView/TagEditContainer/TagEditContainer.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/ui/NibRegistry.h"

const char* VeltmoorUI::frameworkVersion()
{
    return "1.0.0";
}

QString VeltmoorUI::qualifiedName(const QString& className)
{
    return QStringLiteral("VeltmoorUI.") + className;
}

namespace {

template<class T> void registerClass(platform::NibRegistry& registry)
{
    const QString name = VeltmoorUI::qualifiedName(platform::typeName<T>());
    if (registry.contains(name))
        return;
    registry.registerNib(name, [] {
        auto* view = new T;
        // What a layout makes wakes as it would from an archive.
        if constexpr (requires { view->awakeFromNib(); })
            view->awakeFromNib();
        return static_cast<QWidget*>(view);
    });
}

} // namespace

void VeltmoorUI::registerViews()
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    if (!registry.contains(QStringLiteral("TagView")))
        TagView::registerNib();
    if (!registry.contains(QStringLiteral("TagListView")))
        TagListView::registerNib();
    if (!registry.contains(QStringLiteral("TextInputView")))
        TextInputView::registerNib();
    const auto registerNib = [&registry](const QString& name, void (*registration)()) {
        if (!registry.contains(name))
            registration();
    };
    registerNib(QStringLiteral("SelectionCollectionViewCell"), &SelectionCollectionViewCell::registerNib);
    registerNib(QStringLiteral("PropertyTypeCollectionViewCell"), &PropertyTypeCollectionViewCell::registerNib);
    registerNib(QStringLiteral("ListingSelectionTableViewCell"), &ListingSelectionTableViewCell::registerNib);
    registerNib(QStringLiteral("AmenityTableViewCell"), &AmenityTableViewCell::registerNib);
    registerNib(QStringLiteral("AmenityCollectionViewCell"), &AmenityCollectionViewCell::registerNib);
    registerNib(QStringLiteral("SegmentedControlTableViewCell"), &SegmentedControlTableViewCell::registerNib);
    registerNib(
        QStringLiteral("SegmentedControlCollectionViewCell"), &SegmentedControlCollectionViewCell::registerNib);
    registerNib(QStringLiteral("ListingInfoView"), &ListingInfoView::registerNib);
    registerClass<BaseView>(registry);
    registerClass<TagView>(registry);
    registerClass<TagButtonView>(registry);
    registerClass<TagCollectionViewCell>(registry);
    registerClass<TagEditContainer>(registry);
    registerClass<TagListView>(registry);
    registerClass<TagCollectionContainer>(registry);
    registerClass<TextInputView>(registry);
    registerClass<LoadingFooter>(registry);
    registerClass<ListingSelectionView>(registry);
    registerClass<RangeSelectionView>(registry);
    registerClass<SlideSelectionView>(registry);
    registerClass<UnselectSegmentedControl>(registry);
    registerClass<SelectionCollectionViewCell>(registry);
    registerClass<PropertyTypeCollectionViewCell>(registry);
    registerClass<BaseSearchTableViewCell>(registry);
    registerClass<ListingSelectionTableViewCell>(registry);
    registerClass<AmenityTableViewCell>(registry);
    registerClass<BaseReportTableViewCell>(registry);
    registerClass<SegmentedControlTableViewCell>(registry);
    registerClass<BaseReportCollectionViewCell>(registry);
    registerClass<SegmentedControlCollectionViewCell>(registry);
    registerClass<AmenityCollectionViewCell>(registry);
    registerClass<ListingInfoView>(registry);
}

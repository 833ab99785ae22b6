/*
 * Fills the platform's nib registry with the kit's views so that layouts can make them by name.
 * registerViews() works with two sets of names: bare class names, whose nibs are registered by
 * each class's own registerNib(), and names prefixed by qualifiedName(), for which registerClass()
 * stores a factory that builds the view in code. Each registration first asks the registry whether
 * the name is taken, so the first entry under a name wins and a second run adds nothing. The
 * registry is the state they all share, and it has to be filled before a layout asks for one of
 * these names.
 */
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
#include "VeltmoorUI/Button/RoundButton.h"
#include "VeltmoorUI/Button/SubmitButton.h"
#include "VeltmoorUI/Cell/CollectionView/HeaderCollectionReusableView.h"
#include "VeltmoorUI/Cell/CollectionView/ImageCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/MultiSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/RoundButtonCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SelectImageCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SlideWithSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TextFieldCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TitleHeaderCollectionReusableView.h"
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUI/ProgressStepView.h"
#include "VeltmoorUI/ReportProgressView.h"
#include "VeltmoorUI/TableViewSectionHeaderView.h"
#include "platform/ui/NibRegistry.h"

const char* VeltmoorUI::frameworkVersion()
{
    // A string literal lives as long as the program, so callers may keep the pointer and must not
    // free it.
    return "1.0.0";
}

QString VeltmoorUI::qualifiedName(const QString& className)
{
    // The prefix is added without looking at the input: "TagView" gives "VeltmoorUI.TagView",
    // while a name that is already qualified would get the prefix twice. Pass the bare class name.
    return QStringLiteral("VeltmoorUI.") + className;
}

namespace {

// Registers a factory for T under its qualified name. T needs a constructor that can be called
// without arguments and must derive from QWidget, or the instantiation does not compile.
template<class T> void registerClass(platform::NibRegistry& registry)
{
    const QString name = VeltmoorUI::qualifiedName(platform::typeName<T>());
    // An entry that is already there is kept, so a view registered under this name before
    // registerViews() runs takes precedence over the kit's own.
    if (registry.contains(name))
        return;
    // The lambda captures nothing, so the stored factory does not depend on `registry` or `name`
    // once this function has returned. No view is built here; each call of the factory makes a new
    // one.
    registry.registerNib(name, [] {
        // The view is made without a parent and nothing here keeps the pointer, so whoever calls
        // the factory has to take ownership. The check below is made at compile time for each T: a
        // class without awakeFromNib(), or with one that is not accessible from here, skips the
        // call without an error.
        auto* view = new T;
        // What a layout makes wakes as it would from an archive.
        if constexpr (requires { view->awakeFromNib(); })
            view->awakeFromNib();
        // The cast gives the lambda the same return type for every T; without it each
        // instantiation would return its own T*.
        return static_cast<QWidget*>(view);
    });
}

} // namespace

// Adds both names for a view that has a nib: for TagView, the nib under "TagView" and the factory
// under "VeltmoorUI.TagView". The two never collide, because each name is checked separately. A
// new view with a nib needs a line of both kinds; one built only in code needs just
// registerClass().
void VeltmoorUI::registerViews()
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    if (!registry.contains(QStringLiteral("TagView")))
        TagView::registerNib();
    if (!registry.contains(QStringLiteral("TagListView")))
        TagListView::registerNib();
    if (!registry.contains(QStringLiteral("TextInputView")))
        TextInputView::registerNib();
    // Does for the remaining nibs what the three checks above do by hand. The string must be
    // spelled exactly as the name the class registers itself under: if they differed, contains()
    // would stay false and the registration would run again on every call of registerViews().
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
    // From here on come the factories. Some classes, such as BaseView and LoadingFooter, have only
    // this entry and no nib under a bare name.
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
    // With no arguments, `new T` picks the constructor that takes only a parent, so the control is
    // given no items here. Neither makeYesNo() nor prepare() is run by the factory; a row that
    // uses the control has to ready it itself.
    registerClass<UnselectSegmentedControl>(registry);
    registerClass<SelectionCollectionViewCell>(registry);
    registerClass<PropertyTypeCollectionViewCell>(registry);
    // The base cells are registered like the finished ones, so they must stay concrete: a pure
    // virtual method in one of them would stop `new T` from compiling. None of the includes above
    // is named after them; they come in through the headers of other cells.
    registerClass<BaseSearchTableViewCell>(registry);
    registerClass<ListingSelectionTableViewCell>(registry);
    registerClass<AmenityTableViewCell>(registry);
    registerClass<BaseReportTableViewCell>(registry);
    registerClass<SegmentedControlTableViewCell>(registry);
    registerClass<BaseReportCollectionViewCell>(registry);
    registerClass<SegmentedControlCollectionViewCell>(registry);
    registerClass<AmenityCollectionViewCell>(registry);
    registerClass<ListingInfoView>(registry);
    // A second round of nibs, followed by its factories, under the same two naming rules as the
    // first.
    registerNib(QStringLiteral("TextInputTableViewCell"), &TextInputTableViewCell::registerNib);
    registerNib(QStringLiteral("InputTextView"), &InputTextView::registerNib);
    registerNib(QStringLiteral("MultiSelectionTableViewCell"), &MultiSelectionTableViewCell::registerNib);
    registerNib(QStringLiteral("MultiSelectionCollectionViewCell"), &MultiSelectionCollectionViewCell::registerNib);
    registerNib(QStringLiteral("SlideWithSelectionTableViewCell"), &SlideWithSelectionTableViewCell::registerNib);
    registerNib(QStringLiteral("SlideWithSelectionCollectionViewCell"), &SlideWithSelectionCollectionViewCell::registerNib);
    registerNib(QStringLiteral("ProgressStepView"), &ProgressStepView::registerNib);
    registerNib(QStringLiteral("ReportProgressView"), &ReportProgressView::registerNib);
    registerNib(QStringLiteral("ReportListingCollectionViewCell"), &ReportListingCollectionViewCell::registerNib);
    registerNib(QStringLiteral("PhotosEditView"), &PhotosEditView::registerNib);
    registerNib(QStringLiteral("PhotoPreviewView"), &PhotoPreviewView::registerNib);
    registerNib(QStringLiteral("PhotoPreviewTableViewCell"), &PhotoPreviewTableViewCell::registerNib);
    registerNib(QStringLiteral("RoundButtonCollectionViewCell"), &RoundButtonCollectionViewCell::registerNib);
    registerNib(QStringLiteral("TableViewSectionHeaderView"), &TableViewSectionHeaderView::registerNib);
    registerNib(QStringLiteral("TagsContainerCollectionViewCell"), &TagsContainerCollectionViewCell::registerNib);
    // The text field cells have a factory only, unlike TextInputTableViewCell below, which also
    // has its nib registered above.
    registerClass<TextFieldTableViewCell>(registry);
    registerClass<TextFieldCollectionViewCell>(registry);
    registerClass<TextInputTableViewCell>(registry);
    registerClass<InputTextView>(registry);
    registerClass<MultiSelectionTableViewCell>(registry);
    registerClass<MultiSelectionCollectionViewCell>(registry);
    registerClass<SlideWithSelectionTableViewCell>(registry);
    registerClass<SlideWithSelectionCollectionViewCell>(registry);
    registerClass<ProgressStepView>(registry);
    registerClass<ReportProgressView>(registry);
    registerClass<ReportListingCollectionViewCell>(registry);
    registerClass<ImageCollectionViewCell>(registry);
    registerClass<SelectImageCollectionViewCell>(registry);
    registerClass<PhotosEditView>(registry);
    registerClass<PhotoPreviewView>(registry);
    registerClass<PhotoPreviewTableViewCell>(registry);
    // The two buttons are plain views built in code, while the cell that carries a round button
    // has a nib as well.
    registerClass<RoundButton>(registry);
    registerClass<SubmitButton>(registry);
    registerClass<RoundButtonCollectionViewCell>(registry);
    registerClass<HeaderCollectionReusableView>(registry);
    registerClass<TitleHeaderCollectionReusableView>(registry);
    registerClass<TableViewSectionHeaderView>(registry);
    registerClass<TagsContainerCollectionViewCell>(registry);
}

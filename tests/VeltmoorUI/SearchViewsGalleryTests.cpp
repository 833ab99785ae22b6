// The gallery of the search form's rows, option grids, slide selectors, amenity rows, yes/no
// cells, swipe rows and listing info lines, on a phone's and a tablet's width.
#include "VeltmoorUI/Cell/CollectionView/PropertyTypeCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "VeltmoorUI/Selection/RangeSelectionView.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include <QLabel>

#include "KitTestSupport.h"
#include "SearchViewsTestSupport.h"

#include "support/Settle.h"

using namespace kittest;

namespace {

using kittest::Device;
using kittest::devices;

// Draws the search form's views in their various states and saves them as gallery pictures, once
// for each device; the tests make no checks of their own. A test asks `widthOf` for the width
// first, which also switches the process to that device, then builds views at that width, pairs
// them with captions and hands them to `save`. The fixture owns the top-level views until the test
// ends, and views placed inside a strip belong to the strip. Data sources and delegates are held
// by the tests, as the views merely point to them.
class SearchGallery : public KitTest
{
protected:
    // The clock is set after the base setup so that nothing done there can replace it. With
    // instant animations a picture shows the end state and not a moment on the way.
    void SetUp() override
    {
        KitTest::SetUp();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    }
    // Does more than measure: it makes `device` the current one for the whole process. Call it
    // before building any view for that device, or the view may be made with the previous device's
    // values.
    double widthOf(const Device& device)
    {
        platform::Device::configure(device.profile);
        return device.profile.portraitSize.width();
    }
    // Takes over a view and hands the same pointer back for further use. The view must not have a
    // parent, since the parent would delete it as well.
    template<class T> T* own(T* view)
    {
        m_owned.emplace_back(view);
        return view;
    }
    template<class T> T* own(std::unique_ptr<T> view) { return own(view.release()); }
    // A plain backing for views that need a margin or a parent in the picture. Children given to
    // it go when it goes, so they must not be passed to `own` too.
    platform::View* strip(double width, double height)
    {
        auto* view = own(new platform::View(QRectF(0, 0, width, height)));
        view->setBackgroundColor(QColor(0xf4, 0xf5, 0xf7));
        return view;
    }
    void save(const QString& name, const Device& device, const QList<std::pair<QString, QWidget*>>& views, double width)
    {
        // Lays out each view before the picture is made, so a test may leave its last changes
        // without a layout of its own.
        for (const auto& entry : views)
            testsupport::settle({ .layout = entry.second, .events = false });
        saveGallery(name, device.name, views, width);
    }
    // Filled across all devices of a test and emptied with the fixture, so a returned pointer
    // stays good for the whole test body.
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

// Each owner is allocated on its own, so the returned reference stays valid when the vector grows
// and moves its pointers. The two lists go together by index: `selected` needs one flag for each
// option.
OptionOwner& keep(std::vector<std::unique_ptr<OptionOwner>>& owners, QStringList options, QList<bool> selected)
{
    owners.push_back(std::make_unique<OptionOwner>());
    owners.back()->options = std::move(options);
    owners.back()->selected = std::move(selected);
    return *owners.back();
}

} // namespace

TEST_F(SearchGallery, SearchCells)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;
        const QList<std::pair<TitleLayout, QString>> layouts = { { TitleLayout::none, "none" },
            { TitleLayout::centerTitle, "centerTitle" }, { TitleLayout::top, "top" },
            { TitleLayout::topLeft, "topLeft" }, { TitleLayout::topLeftFullBottomWidth, "topLeftFullBottomWidth" },
            { TitleLayout::centerLeft, "centerLeft" } };
        for (const auto& [layout, name] : layouts) {
            // The three layouts with the title at the top get 130 points of height, the others 75.
            const bool tall = layout == TitleLayout::topLeft || layout == TitleLayout::topLeftFullBottomWidth
                || layout == TitleLayout::top;
            auto* row = own(new SearchRow(QRectF(0, 0, width, tall ? 130 : 75)));
            row->set(QStringLiteral("Neighborhood"));
            row->container->setFrame(QRectF(0, 0, width - 40, 40));
            // Leaves room for the title beside the container: at a width of 390 the container gets
            // 175.5 points.
            if (layout == TitleLayout::centerLeft)
                row->containerWidth = width * 0.45;
            if (layout == TitleLayout::top)
                row->container->setBackgroundColor(QColor(0xdf, 0xf3, 0xf1, 90));
            row->bar->setBackgroundColor(UIColor::lightGray230());
            row->setTitleLayout(layout, layout != TitleLayout::centerTitle && layout != TitleLayout::none);
            // One layout is drawn collapsed and the other five expanded; the caption below follows
            // the same condition.
            row->setCellExpanded(layout != TitleLayout::topLeftFullBottomWidth);
            views << std::make_pair(name
                    + (layout == TitleLayout::topLeftFullBottomWidth ? QStringLiteral(" (collapsed)")
                                                                     : QStringLiteral(" (expanded)")),
                row);
        }
        save(QStringLiteral("kit-search-cells"), device, views, width);
    }
}

TEST_F(SearchGallery, OptionGrids)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        // The grids point to these owners while they are filled and drawn, so the vector must live
        // until `save` at the end of the pass.
        std::vector<std::unique_ptr<OptionOwner>> owners;
        QList<std::pair<QString, QWidget*>> views;
        const double gridWidth = width - 40;
        // Puts a grid on a white strip of fitting height and fills it. `made` can be any kind of
        // listing selection view, which is how the range view goes through the same steps.
        const auto gridIn = [&](OptionOwner& owner, SelectType type, auto* made) {
            // `this->` is needed because the new variable hides the method of the same name. The
            // height starts at 0 and is set once the grid's own is known.
            auto* strip = this->strip(width, 0);
            strip->setBackgroundColor(Qt::white);
            made->setParent(nullptr);
            std::unique_ptr<ListingSelectionView> grid(made);
            // The height depends on how the options wrap at this width, so it is computed from the
            // same texts and the same `gridWidth` that the grid is given below.
            const double height = ListingSelectionView::collectionViewHeight(
                gridWidth, owner.options, UIFont::semiBoldFont(12), 1.5);
            // The extra 24 points are the 12 above the grid and the 12 below it.
            strip->setFrame(QRectF(0, 0, width, height + 24));
            grid->setFrame(QRectF(20, 12, gridWidth, height));
            grid->selectType = type;
            grid->dataSource = &owner;
            grid->delegate = &owner;
            grid->setupSubview(0);
            strip->addSubview(grid.get());
            grid->layoutIfNeeded();
            // Filled and laid out twice, so that the second fill works with the size the
            // collection view got from the first layout.
            grid->reloadData();
            grid->collectionView()->layoutIfNeeded();
            grid->reloadData();
            grid->collectionView()->layoutIfNeeded();
            // The grid is a child of the strip by now, so the smart pointer must let go of it, or
            // it would be deleted here and the strip would be left empty.
            return std::make_pair(strip, grid.release());
        };
        // The third flag is set, so "1+" is drawn as chosen.
        OptionOwner& single = keep(owners, { "Any", "Studio", "1+", "2+", "3+", "4+" }, { false, false, true, false, false, false });
        views << std::make_pair(QStringLiteral("Single choice"), gridIn(single, SelectType::single, new ListingSelectionView).first);
        OptionOwner& multiple = keep(owners,
            { "Doorman", "Elevator", "Pool", "Gym", "Laundry in building", "Pets allowed", "Outdoor space" },
            { true, false, true, false, true, false, false });
        views << std::make_pair(QStringLiteral("Multiple choice"), gridIn(multiple, SelectType::multiple, new ListingSelectionView).first);
        // The set flags are next to one another, from "1" to "3", so the range view has an
        // unbroken run to draw.
        OptionOwner& range = keep(owners, { "Studio", "1", "2", "3", "4", "5+" }, { false, true, true, true, false, false });
        views << std::make_pair(QStringLiteral("Range"), gridIn(range, SelectType::multiple, new RangeSelectionView).first);

        // Property-type chips.
        auto* chips = strip(width, 56);
        chips->setBackgroundColor(Qt::white);
        double x = 20;
        for (const VisiblePropertyType type :
            { VisiblePropertyType::condo, VisiblePropertyType::coop, VisiblePropertyType::townhouse, VisiblePropertyType::rental }) {
            auto* chip = new PropertyTypeCollectionViewCell(chips);
            chip->awakeFromNib();
            // A chip is one and a half times its text's width plus 12: a text 40 points wide gives
            // 72, and with the gap of 10 the next chip starts 82 points further on.
            const double w = CGSize::estimateSize(type.toString(), UIFont::semiBoldFont(12), QSizeF(320, 32)).width() * 1.5 + 12;
            chip->setFrame(QRectF(x, 12, w, 32));
            // The second and fourth chips are drawn with the flag set, so both looks appear side
            // by side.
            chip->setUpAppearance(type, type == VisiblePropertyType::coop || type == VisiblePropertyType::rental);
            x += w + 10;
        }
        views << std::make_pair(QStringLiteral("Property types"), chips);

        // The listing-selection row.
        auto* row = own(platform::NibRegistry::shared().make<ListingSelectionTableViewCell>(
            VeltmoorUI::qualifiedName(QStringLiteral("ListingSelectionTableViewCell"))));
        // Static, so that it outlives the row, which the fixture keeps until after the test body
        // has returned.
        static ListingRowOwner rowOwner;
        row->delegate = &rowOwner;
        const QStringList texts = rowOwner.options;
        // The options' own height is not enough: the row also needs its spacing above and below
        // and the inset offset, or the last line of options would have no room. The options are
        // measured at the width less 40, as for the grids above.
        row->setFrame(QRectF(0, 0, width,
            ListingSelectionTableViewCell::viewHeight(width - 40, texts, UIFont::semiBoldFont(12))
                + 2 * BaseSearchTableViewCell::baseViewBottomSpacing + BaseSearchTableViewCell::insetsBottomOffset));
        row->set(QStringLiteral("Listing status"));
        row->setTitleLayout(TitleLayout::topLeft, true);
        row->setCellExpanded(true);
        // The same double pass as for the grids: lay out, fill, and repeat once the sizes are
        // known.
        testsupport::settle({ .layout = row, .events = false });
        row->reloadData();
        testsupport::settle({ .layout = row, .events = false });
        row->reloadData();
        views << std::make_pair(QStringLiteral("Listing selection row"), row);
        save(QStringLiteral("kit-option-grids"), device, views, width);
    }
}

TEST_F(SearchGallery, SlideSelection)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;
        const QList<QStringList> lists = { { "Sale", "Rent" }, { "Any", "New", "Resale" },
            { "Studio", "1 bed", "2 beds", "3+ beds" } };
        for (const QStringList& titles : lists) {
            // The first, middle and last option: 0, 1 and 2 for three titles, and 0, 2 and 3 for
            // four.
            for (const int selected : { 0, int(titles.size()) / 2, int(titles.size()) - 1 }) {
                if (titles.size() == 2 && selected == 1 && views.size() % 3 == 1)
                    continue;
                auto* strip = this->strip(width, 56);
                strip->setBackgroundColor(Qt::white);
                // Made as a child of the strip, so the strip deletes it and it is not passed to
                // `own`.
                auto* selector = new SlideSelectionView(QRectF(20, 10, width - 40, 36), strip);
                // The titles come before the selection, since an index means nothing until there
                // are options to count.
                selector->setupSubview(titles);
                selector->setCurrentSelection(selected);
                selector->layoutIfNeeded();
                // The caption counts from 1 while the selector counts from 0, hence the added 1.
                views << std::make_pair(QStringLiteral("%1 options, option %2 selected").arg(titles.size()).arg(selected + 1), strip);
            }
        }
        save(QStringLiteral("kit-slide-selection"), device, views, width);
    }
}

TEST_F(SearchGallery, AmenityRows)
{
    // Static because the rows hold a pointer to it and are destroyed with the fixture, after this
    // function has returned.
    static AmenityOwner owner;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        for (const bool expanded : { false, true }) {
            AmenityTableViewCell* row = own(makeAmenityRow(&owner, expanded, width));
            testsupport::settle({ .layout = row, .events = false });
            // Filled again after the first layout, when the buttons' collection has its real
            // width, and then laid out once more for the new content.
            row->buttonCollection->reloadData();
            testsupport::settle({ .layout = row, .events = false });
            // Each state goes into a picture of its own, so a device yields two files with one row
            // in each.
            save(expanded ? QStringLiteral("kit-amenity-row-expanded") : QStringLiteral("kit-amenity-row-collapsed"),
                device, { { expanded ? QStringLiteral("Expanded: every amenity") : QStringLiteral("Collapsed: six amenities"), row } },
                width);
        }
    }
}

TEST_F(SearchGallery, YesNoCells)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;
        // Covers the three answers, and shows the unanswered state both with and without the
        // required mark.
        const QList<std::tuple<QString, bool, BoolState>> rows = { { "Pets allowed", false, BoolState::yes },
            { "Doorman", true, BoolState::no }, { "Storage", true, BoolState::ignore },
            { "Roof deck", false, BoolState::ignore } };
        for (const auto& [title, required, state] : rows) {
            auto* cell = own(new SegmentedControlTableViewCell);
            cell->setFrame(QRectF(0, 0, width, 52));
            // Called by hand because the cell is made with `new` and not loaded from a nib. It
            // comes before the setters so that they find the cell's parts in place.
            cell->awakeFromNib();
            cell->setBackgroundColor(Qt::white);
            cell->showRequiredView(required);
            cell->setUpAppearance(title, state);
            cell->setTitle(title);
            const QString answer = state == BoolState::yes ? QStringLiteral("yes")
                : state == BoolState::no                   ? QStringLiteral("no")
                                                           : QStringLiteral("unanswered");
            views << std::make_pair(QStringLiteral("%1, %2").arg(required ? "Required" : "Optional", answer), cell);
        }
        save(QStringLiteral("kit-yes-no-cells"), device, views, width);
    }
}

TEST_F(SearchGallery, SwipeRows)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        for (const bool open : { false, true }) {
            QList<std::pair<QString, QWidget*>> views;
            for (const QString& title : { QStringLiteral("245 Mercer Street #4B"), QStringLiteral("18 Orchard Lane") }) {
                auto* row = own(new SwipeRow(QRectF(0, 0, width, 72), title));
                // The clock is instant, so the row is fully open when this returns and the picture
                // does not catch it halfway.
                if (open)
                    row->animateOpen(row->slideableView()->frame());
                views << std::make_pair(open ? QStringLiteral("Open") : QStringLiteral("Closed"), row);
            }
            save(open ? QStringLiteral("kit-swipe-row-open") : QStringLiteral("kit-swipe-row-closed"), device, views,
                width);
        }
    }
}

namespace {

// Three footer rows over plain texts.
struct FooterRows : platform::TableViewDataSource, platform::TableViewDelegate
{
    int numberOfRows(platform::TableView*, int) override { return 3; }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override
    {
        // The table must have a cell registered under this same name before it is filled; the test
        // does that ahead of `reloadData`.
        auto* cell = table->dequeueReusableCell(QStringLiteral("Row"), path);
        cell->textLabel()->setText(QStringLiteral("Listing %1").arg(path.row + 1));
        return cell;
    }
    // The table's frame in the test counts on this height, so the two have to change together.
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return 44; }
};

} // namespace

TEST_F(SearchGallery, ListingInfo)
{
    // Static, as the table keeps pointers to it as data source and delegate and is destroyed later
    // than this function's locals.
    static FooterRows rows;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        auto* strip = this->strip(width, 90);
        strip->setBackgroundColor(Qt::white);
        auto* info = new ListingInfoView(strip);
        // 12 points above, 66 of content and 12 below fill the strip's 90.
        info->setFrame(QRectF(20, 12, width - 40, 66));
        // Comes before the labels are added, so that the three lines are there to receive them.
        info->setupSubview();
        // Makes a label without a parent; the info view it is added to takes it in. `strong` picks
        // the larger semibold font used for the address and the price.
        const auto label = [](const QString& text, bool strong = false) {
            auto* l = new platform::Label;
            l->setText(text);
            l->setFont(strong ? UIFont::semiBoldFont(13) : UIFont::regularFont(12));
            l->setTextColor(UIColor::gray96());
            return l;
        };
        info->addLabelToLine1(label(QStringLiteral("245 Mercer Street #4B"), true));
        info->addLabelToLine2(label(QStringLiteral("Condo")));
        info->addLabelToLine2(label(QStringLiteral("Greenwich Village")));
        info->addLabelToLine3(label(QStringLiteral("$1,250,000"), true));
        info->addLabelToLine3(label(QStringLiteral("2 beds")));
        info->addLabelToLine3(label(QStringLiteral("1 bath")));
        info->addLabelToLine3(label(QStringLiteral("950 ft²")));

        // Three rows of 44 make 132, and the other 50 points leave room below them for the loading
        // footer.
        auto* table = own(new platform::TableView(QRectF(0, 0, width, 3 * 44 + 50)));
        table->setBackgroundColor(Qt::white);
        // A factory and not a finished cell: the table calls it when it needs a cell of this name,
        // so it must return a new one each time.
        table->registerCell(QStringLiteral("Row"), [] { return new platform::TableViewCell(QStringLiteral("Row")); });
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        // Shown after the rows are loaded, and followed by a layout so that the footer has its
        // place below the last row when the picture is made.
        UITableViewExtension::showFooterLoadingSpinner(table, true);
        table->layoutIfNeeded();
        save(QStringLiteral("kit-listing-info"), device,
            { { QStringLiteral("Listing info: three lines"), strip },
                { QStringLiteral("A list loading its next page"), table } },
            width);
    }
}

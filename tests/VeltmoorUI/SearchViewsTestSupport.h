/*
 * Small owners answer the views' questions from plain lists and append each report to another
 * list, so a test can compare the calls after the fact. The builders wire a view to such an owner
 * and then drive layout and reload by hand, because the cells get their contents from the owner
 * during a reload. An owner is handed over by address and stays the test's property, so it has to
 * outlive the view built on it. The two row classes supply real subviews, which lets base-row
 * layout and swipe handling run without an application screen.
 */
#pragma once

// Owners and rows the search-view tests and their gallery share: a search row with a plain content
// view, recorders for the grids, chips and amenity rows, and simulated taps on segments.
#include "VeltmoorUI/Cell/CollectionView/AmenityCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/PropertyTypeCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/AmenityTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/ListingSelectionTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/NibRegistry.h"

#include <QTest>

#include <memory>
#include <optional>

namespace kittest {

// A search row that is its own view source: a grey content block and a bar view.
class SearchRow : public BaseSearchTableViewCell, public BaseSearchTableViewCellViewSource
{
public:
    // The content and bar views start without a parent. The row then names itself as view source,
    // so the base class fetches both through the getters below.
    explicit SearchRow(const QRectF& frame)
    {
        setFrame(frame);
        container = new platform::View(QRectF(0, 0, 335, 40));
        container->setBackgroundColor(UIColor::gray249());
        bar = new platform::View(QRectF(0, 0, 60, 52));
        viewSource = this;
    }
    // A view that was placed in a hierarchy is deleted by its parent, so only views still without
    // one are deleted here. This body runs before the base destructors, while both pointers are
    // still valid to ask.
    ~SearchRow() override
    {
        if (!container->parent())
            delete container;
        if (!bar->parent())
            delete bar;
    }
    platform::View* getContainerView() override { return container; }
    std::optional<double> getContainerWidth() override { return containerWidth; }
    platform::View* getBarView() override { return bar; }
    std::optional<int> getBottomPadding() override { return bottomPadding; }

    platform::View* container = nullptr;
    platform::View* bar = nullptr;
    // Left unset, it makes getContainerWidth() answer with no width at all, which differs from a
    // width of 0.
    std::optional<double> containerWidth;
    // Assign std::nullopt to test a row whose source names no bottom padding.
    std::optional<int> bottomPadding = 20;
};

// Keeps the expand flags in call order. The sending row is dropped, so use one recorder per row
// when the sender matters.
struct ExpandRecorder : BaseSearchTableViewCellDelegate
{
    QList<bool> calls;
    void searchTableViewCell(BaseSearchTableViewCell*, bool expand) override { calls << expand; }
};

// Options over plain lists; an accepting owner records the new state in its model.
struct OptionOwner : ListingSelectionViewDataSource, ListingSelectionViewDelegate
{
    QStringList options;
    // Parallel to options by row. A row beyond its end reads as unselected, because value() falls
    // back to false.
    QList<bool> selected;
    bool accept = true;
    // Holds each requested row with its requested state, including requests the owner refuses.
    QList<std::pair<int, bool>> asked;

    int numberOfItems(ListingSelectionView*) override { return int(options.size()); }
    QString listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path) override
    {
        return options.value(path.row);
    }
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView*, const platform::IndexPath& path) override
    {
        return selected.value(path.row);
    }
    bool listingSelectionViewShouldSelect(ListingSelectionView*, const platform::IndexPath& path, bool state) override
    {
        asked << std::make_pair(path.row, state);
        // Writing through operator[] needs an existing entry, so selected must be filled for a new
        // state to stick. With three options and an empty selected list, asking to select row 1
        // logs (1, true) and returns true, yet the row still reads as unselected.
        if (accept && path.row >= 0 && path.row < selected.size())
            selected[path.row] = state;
        return accept;
    }
};

// Grid may name a subclass of ListingSelectionView. The result comes back as the base type either
// way.
template<class Grid = ListingSelectionView>
std::unique_ptr<ListingSelectionView> makeGrid(OptionOwner& owner, SelectType type, double width = 320,
    double height = 100)
{
    std::unique_ptr<ListingSelectionView> grid = std::make_unique<Grid>(QRectF(0, 0, width, height));
    grid->selectType = type;
    // Both roles go to the same owner before the first reload, so the counts, texts and states
    // come from one model.
    grid->dataSource = &owner;
    grid->delegate = &owner;
    grid->setupSubview(0);
    // The grid is laid out before the reload so that its collection view has a size when the cells
    // are made.
    grid->layoutIfNeeded();
    grid->reloadData();
    grid->collectionView()->layoutIfNeeded();
    // Cells configured before their first placement are configured again where they stand.
    grid->reloadData();
    grid->collectionView()->layoutIfNeeded();
    return grid;
}

// Gives null when the grid returns no cell for the index or a cell of another class, so check the
// result before using it.
inline SelectionCollectionViewCell* optionCell(ListingSelectionView& grid, int index)
{
    return dynamic_cast<SelectionCollectionViewCell*>(grid.collectionView()->cellForItem(platform::IndexPath(0, index)));
}

struct ListingRowOwner : ListingSelectionTableViewCellDelegate
{
    QStringList options = { QStringLiteral("Active"), QStringLiteral("In contract"), QStringLiteral("Sold") };
    // Needs one entry for each option: the setter below writes by index without a range check. The
    // third option starts out selected.
    QList<bool> selected = { false, false, true };
    QList<std::pair<int, bool>> set;
    bool listingSelectionTableViewCellShouldDisplaySelectionAt(
        ListingSelectionTableViewCell*, const platform::IndexPath& path) override
    {
        return selected.value(path.row);
    }
    void listingSelectionTableViewCellDidSetSelectionAt(
        ListingSelectionTableViewCell*, const platform::IndexPath& path, bool state) override
    {
        set << std::make_pair(path.row, state);
        selected[path.row] = state;
    }
    int numberOfOptions(ListingSelectionTableViewCell*) override { return int(options.size()); }
    QString listingSelectionTableViewCellSelectionAt(ListingSelectionTableViewCell*, const platform::IndexPath& path) override
    {
        return options.value(path.row);
    }
};

// The type is stored as its integer value, so expected pairs need int(type) too.
struct ChipOwner : PropertyTypeCollectionViewCellDelegate
{
    QList<std::pair<int, bool>> calls;
    void propertyType(VisiblePropertyType type, bool state) override { calls << std::make_pair(int(type), state); }
};

struct AmenityOwner : AmenityTableViewCellDelegate
{
    // The states repeat over the amenities: with these three, index 4 takes entry 4 % 3 = 1, which
    // is BoolState::no. The list must not be empty, since its size is the divisor.
    QList<BoolState> states = { BoolState::yes, BoolState::no, BoolState::ignore };
    QList<std::pair<AmenityType, BoolState>> changes;
    QList<bool> expand;
    void amenityCellDidSetAmenity(AmenityType amenity, BoolState state) override
    {
        // The change is only logged. states keeps its values, so a later reload shows the original
        // state again.
        changes << std::make_pair(amenity, state);
    }
    void amenityCellWillExpand(AmenityTableViewCell*, bool will) override { expand << will; }
    std::pair<AmenityType, BoolState> amenityCellAt(AmenityTableViewCell*, int index) override
    {
        return { AmenityType::searchTypes().at(index), states.at(index % states.size()) };
    }
};

// A row made by name as layouts make it, sized for its lines and filled.
inline std::unique_ptr<AmenityTableViewCell> makeAmenityRow(AmenityOwner* owner, bool expanded, double width = 375)
{
    // Registration comes first because the next statement asks the registry for the row by its
    // qualified name.
    VeltmoorUI::registerViews();
    std::unique_ptr<AmenityTableViewCell> row(platform::NibRegistry::shared().make<AmenityTableViewCell>(
        VeltmoorUI::qualifiedName(QStringLiteral("AmenityTableViewCell"))));
    // The height follows from the item count for the same expanded flag that setExpanded()
    // receives below, so frame and contents agree.
    row->setFrame(QRectF(0, 0, width, AmenityTableViewCell::heightOfCell(AmenityTableViewCell::numberOfItems(expanded))));
    row->delegate = owner;
    row->set(QStringLiteral("Amenities"));
    row->setTitleLayout(TitleLayout::topLeft, true);
    row->setCellExpanded(true);
    row->setExpanded(expanded);
    row->layoutIfNeeded();
    // Layout goes from the row inwards, so the button collection is sized before it reloads. The
    // passes after the reload place the cells that it made.
    row->containerView->layoutIfNeeded();
    row->buttonCollection->reloadData();
    row->layoutIfNeeded();
    row->buttonCollection->layoutIfNeeded();
    return row;
}

// A click on the segment, as the user makes it.
inline void tapSegment(platform::SegmentedControl* control, int segment)
{
    // The point is in the control's own coordinates. Press and release are both delivered before
    // the call returns, so results can be checked at once.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(segment).center().toPoint());
}

// A list row with two buttons behind its front view, as the app's rows are built.
class SwipeRow : public platform::TableViewCell, public SlideableCell
{
public:
    // Width of both buttons together, so each one gets 60 points.
    static constexpr double buttonsWidth = 120;

    explicit SwipeRow(const QRectF& frame, const QString& title = QStringLiteral("245 Mercer Street"))
    {
        // The subviews below take their sizes from this frame once, so pass the final size to the
        // constructor.
        setFrame(frame);
        m_container = new platform::View(QRectF(QPointF(0, 0), frame.size()), contentView());
        m_background = new platform::View(QRectF(QPointF(0, 0), frame.size()), m_container);
        m_background->setBackgroundColor(UIColor::gray249());
        const QList<std::pair<QString, QColor>> actions = { { QStringLiteral("Hide"), UIColor::grayImage() },
            { QStringLiteral("Save"), UIColor::tradewindLight() } };
        for (int i = 0; i < actions.size(); ++i) {
            auto* button = new platform::Button(actions[i].first, platform::Button::Type::custom, m_background);
            button->setBackgroundColor(actions[i].second);
            button->setTitleColor(Qt::white);
            // In a row 375 wide the buttons start at 255 and 315, and the second ends at the right
            // edge. A third action would start at 375, outside the row, unless the division by 2
            // changes too.
            button->setFrame(QRectF(frame.width() - buttonsWidth + i * buttonsWidth / 2, 0, buttonsWidth / 2,
                frame.height()));
        }
        // Created after the background under the same parent, so it is stacked above and hides the
        // buttons until it slides away.
        m_front = new platform::View(QRectF(QPointF(0, 0), frame.size()), m_container);
        m_front->setBackgroundColor(Qt::white);
        auto* label = new platform::Label(m_front);
        label->setText(title);
        label->setTextColor(UIColor::gray96());
        label->setFrame(QRectF(20, 0, frame.width() - 40, frame.height()));
        pan = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
            panGestureDetected(static_cast<platform::PanGestureRecognizer*>(&recognizer));
        });
        // As the app's rows: the list's scrolling is recognised alongside; the row takes a sideways pan only.
        pan->setRecognizesSimultaneously(true);
        m_front->addGestureRecognizer(pan);
    }

    platform::View* slideableView() const override { return m_front; }
    platform::View* background() const override { return m_background; }
    platform::View* container() const override { return m_container; }
    double pullDistanceToStateChange() const override { return 40; }
    double pointOfNoReturn() const override
    {
        // The threshold lies 40 points from the resting position in either state. For a width of
        // 375 it is 335 when closed and 255 + 40 = 295 when open.
        return m_state == State::open ? minX() + pullDistanceToStateChange()
                                      : m_front->frame().width() - pullDistanceToStateChange();
    }
    // The same x as the left edge of the first button, 255 in a row 375 wide.
    double minX() const override { return frame().width() - buttonsWidth; }
    double maxOverpull() const override { return 30; }
    State state() const override { return m_state; }
    void setState(State state) override { m_state = state; }
    SlideableCellDelegate* slideDelegate() const override { return delegate; }
    bool swipeEngaged() const override { return m_engaged; }
    void setSwipeEngaged(bool engaged) override { m_engaged = engaged; }
    void panGestureDetected(platform::PanGestureRecognizer* recognizer) override
    {
        // Without a delegate the pan does nothing, so a test has to set one before dragging. Drags
        // are also ignored while the delegate says the table is scrolling.
        if (delegate && !delegate->tableViewIsScrolling())
            slideableViewDragged(recognizer, this);
    }

    SlideableCellDelegate* delegate = nullptr;
    platform::PanGestureRecognizer* pan = nullptr;

private:
    platform::View* m_container = nullptr;
    platform::View* m_background = nullptr;
    platform::View* m_front = nullptr;
    State m_state = State::closed;
    bool m_engaged = false;
};

} // namespace kittest

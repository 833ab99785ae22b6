// The search form's hot paths: a table of 1,000 search cards (title top left, an option grid of
// eight options each) scrolled and drawn a screen at a time, and the height estimate owners size a
// twelve-option grid's row with before any cell exists.
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/TableView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// One benchmark scrolls a table of reused cards and paints each screen into an image, and the
// other times a height calculation with no view built. The table asks Cards for its rows; Cards
// dequeues a SearchCard, writes the row number into it and reloads its grid, which asks the card
// back for its texts and selection. Both benchmarks measure these same option texts, so changing
// the list changes both results.
const QStringList kOptions = { "Studio", "1 bed", "2 beds", "3 beds", "4+ beds", "Loft", "Penthouse", "Duplex" };

// A search card whose content is an option grid.
class SearchCard : public BaseSearchTableViewCell,
                   public BaseSearchTableViewCellViewSource,
                   public ListingSelectionViewDataSource,
                   public ListingSelectionViewDelegate
{
public:
    // The grid is created and wired first, because getContainerView hands out this pointer once
    // the card becomes its own view source.
    SearchCard()
        : BaseSearchTableViewCell(QStringLiteral("card"))
    {
        grid = new ListingSelectionView(QRectF(0, 0, 335, 100));
        grid->dataSource = this;
        grid->delegate = this;
        grid->baseDelegate = this;
        grid->setupSubview(0);
        viewSource = this;
        setTitleLayout(TitleLayout::topLeft, true);
    }
    platform::View* getContainerView() override { return grid; }
    std::optional<int> getBottomPadding() override { return 20; }
    int numberOfItems(ListingSelectionView*) override { return int(kOptions.size()); }
    QString listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path) override
    {
        return kOptions.value(path.row);
    }
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView*, const platform::IndexPath& path) override
    {
        // The pattern shifts with the card's row, so a reused card has to change its selection:
        // row 0 selects options 0, 3 and 6, row 1 selects options 2 and 5.
        return (path.row + row) % 3 == 0;
    }
    bool listingSelectionViewShouldSelect(ListingSelectionView*, const platform::IndexPath&, bool) override
    {
        return true;
    }

    ListingSelectionView* grid = nullptr;
    int row = 0;
};

struct Cards : platform::TableViewDataSource, platform::TableViewDelegate
{
    double height = 0;
    int numberOfRows(platform::TableView*, int) override { return 1000; }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override
    {
        auto* card = static_cast<SearchCard*>(table->dequeueReusableCell(QStringLiteral("card"), path));
        // The row must be set before reloadData below, since the grid's selection is worked out
        // from it; otherwise a reused card could show the selection of the row it served before.
        card->row = path.row;
        card->set(QStringLiteral("Bedrooms %1").arg(path.row));
        card->setCellExpanded(true);
        card->grid->reloadData();
        return card;
    }
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return height; }
};

void BM_ScrollSearchCardsAScreenAtATime(benchmark::State& state)
{
    Cards cards;
    // Every row has the same height, so it is summed once, before the table can ask for it. The
    // width of 335 has to match the grid's frame in SearchCard, or the row would be sized for a
    // different wrapping.
    cards.height = BaseSearchTableViewCell::titleViewHeight
        + ListingSelectionView::viewHeight(335, kOptions, UIFont::semiBoldFont(12), 1.5)
        + BaseSearchTableViewCell::baseViewBottomSpacing + BaseSearchTableViewCell::insetsBottomOffset;
    platform::TableView table(QRectF(0, 0, 375, 667));
    table.registerCellClass<SearchCard>(QStringLiteral("card"));
    table.setDataSource(&cards);
    table.setDelegate(&cards);
    table.reloadData();
    table.show();
    QImage canvas(375, 667, QImage::Format_ARGB32_Premultiplied);
    const qreal maxY = table.maximumContentOffset().y();
    qreal y = 0;
    for (auto _ : state) {
        y += 667;
        // Goes back to the top once a step passes the last offset: with a maximum of 1500 the
        // offsets run 667, 1334, 0, 667.
        if (y > maxY)
            y = 0;
        table.setContentOffset(QPointF(0, y));
        table.layoutIfNeeded();
        for (platform::TableViewCell* cell : table.visibleCells())
            cell->layoutIfNeeded();
        QPainter painter(&canvas);
        table.render(&painter);
        painter.end();
        platform::AnimationClock::flush();
    }
    state.counters["cells"] = table.cellWidgetCount();
}
BENCHMARK(BM_ScrollSearchCardsAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TwelveOptionGridHeight(benchmark::State& state)
{
    // The eight shared texts plus four make twelve; the list and the font are built before the
    // loop so that only the calculation is timed.
    const QStringList options = kOptions + QStringList { "Garden", "Terrace", "Townhouse", "Co-op" };
    const QFont font = UIFont::semiBoldFont(12);
    for (auto _ : state) {
        const double height = ListingSelectionView::collectionViewHeight(335, options, font, 1.5);
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_TwelveOptionGridHeight)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}

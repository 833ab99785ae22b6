// The tag list's hot paths: the class-level height owners size table rows with (a ten-tag list at
// the phone's width), and a reload with its layout pass of a 150-token list in the two modes that
// show many tokens (typeAddition scrolls, buttonAddition limits the rows).
#include "VeltmoorUI/TagListView/TagListView.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QStringList tokens(int count)
{
    static const QStringList names { "Chelsea", "SoHo", "Upper West Side", "Tribeca", "Harlem", "Midtown East",
        "Financial District", "Battery Park City", "Gramercy", "Murray Hill" };
    QStringList tags;
    for (int i = 0; i < count; ++i)
        tags << names[i % names.size()] + QStringLiteral(" %1").arg(i);
    return tags;
}

struct Owner : TagListViewDataSource, TagListViewDelegate
{
    QStringList tags;
    int tagListViewNumberOfItems(TagListView*, int) override { return int(tags.size()); }
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override
    {
        return path.row < tags.size() ? std::optional<QString>(tags.at(path.row)) : std::nullopt;
    }
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath&) override
    {
        return TagViewMode::labelAndButton;
    }
    void tagListViewRemoveTagAtRow(TagListView*, int) override { }
};

void BM_HeightForTenTags(benchmark::State& state)
{
    const double width = platform::DeviceProfile::phone().portraitSize.width();
    const QStringList tags = tokens(10);
    const QList<TagViewMode> modes(tags.size(), TagViewMode::labelAndButton);
    for (auto _ : state) {
        const double height = TagListView::heightForWidth(
            width, tags, modes, TagListView::maxCellSize(width), TagListViewMode::buttonAddition);
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_HeightForTenTags)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ReloadWithLayout(benchmark::State& state)
{
    const TagListViewMode mode = state.range(0) == 0 ? TagListViewMode::typeAddition : TagListViewMode::buttonAddition;
    Owner owner;
    owner.tags = tokens(150);
    const double width = platform::DeviceProfile::phone().portraitSize.width();
    TagListView list(QRectF(0, 0, width, 200));
    list.dataSource = &owner;
    list.delegate = &owner;
    list.set(mode);
    list.layoutIfNeeded();
    for (auto _ : state) {
        list.reloadData(false);
        list.layoutIfNeeded();
        // The reload's own deferred steps, so they do not pile up between passes.
        platform::AnimationClock::flush();
        platform::AnimationClock::advance(400);
    }
    state.SetLabel(mode == TagListViewMode::typeAddition ? "typeAddition" : "buttonAddition");
}
BENCHMARK(BM_ReloadWithLayout)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}

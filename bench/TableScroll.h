#pragma once

// What the scrolling benchmarks of the list screens share.
#include "platform/ui/ScrollView.h"

#include <QPixmap>
#include <QPointF>

#include <algorithm>

#include <benchmark/benchmark.h>

// One step of a scroll a screen at a time through `table` (a table or a collection; back to the top after
// the end): the rows that came in laid out and the table drawn.
inline void scrollAScreen(platform::ScrollView* table, QPixmap& frame, double& y)
{
    const double page = table->bounds().height();
    const double bottom = std::max(0.0, table->contentSize().height() - page);
    y = y >= bottom ? 0 : std::min(bottom, y + page);
    table->setContentOffset(QPointF(0, y));
    table->layoutIfNeeded();
    table->render(&frame);
    benchmark::DoNotOptimize(frame);
}

// Scrolls `list` a screen at a time, one step an iteration, and counts the screens it holds; skipped, saying
// so, when it holds fewer than `atLeast` screens.
inline void scrollScreens(benchmark::State& state, platform::ScrollView* list, double atLeast = 0)
{
    list->layoutIfNeeded();
    if (list->contentSize().height() < atLeast * list->bounds().height()) {
        state.SkipWithError("the list is shorter than the screens it should scroll through");
        return;
    }
    QPixmap frame(list->size());
    double y = 0;
    for (auto _ : state)
        scrollAScreen(list, frame, y);
    state.counters["screens"] = list->contentSize().height() / list->bounds().height();
}

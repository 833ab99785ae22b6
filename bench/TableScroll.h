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

#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Label;
}

// The white panel that covers a chart's area under its header when the chart has nothing to draw.
class ChartCellNoResultsView : public platform::View
{
    Q_OBJECT

public:
    // Takes its fixed frame under the header of a tile.
    ChartCellNoResultsView();

    QPointer<platform::Label> noResultsLabel;
    QPointer<platform::Label> noResultsMessage;
    // The content view, at the view's size.
    platform::View* loadViewFromNib();
};

#pragma once

#include "VeltmoorUtils/Enums/LineStyle.h"
#include "platform/ui/IndexPath.h"

#include <QColor>
#include <QString>

#include <optional>
#include <utility>

class UnitHistoryListView;

// How one event's node and the line under it are drawn.
struct UnitHistoryVerticalSeparator
{
    QColor lineColor;
    QColor circleColor;
    LineStyle lineStyle = LineStyle::line;
    bool showLine = true;
    bool fillCircle = false;
};

// The link button of an event: no title shows no button; a title with `enabled` false shows it grey and
// disabled.
struct UnitHistoryButtonTitle
{
    std::optional<QString> title;
    bool enabled = false;
    friend bool operator==(const UnitHistoryButtonTitle&, const UnitHistoryButtonTitle&) = default;
};

// What a unit-history list asks its host, in the order the list asks: one section per history, one item per
// activity. The host owns the data; the list only draws the answers.
class UnitHistoryListViewDataSource
{
public:
    virtual ~UnitHistoryListViewDataSource() = default;
    virtual int numberOfSections(UnitHistoryListView* view) = 0;
    virtual int numberOfItemsInSection(UnitHistoryListView* view, int section) = 0;
    virtual QString dateLabel(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    virtual QString titleLabel(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    virtual QString subtitleLabel(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    virtual UnitHistoryVerticalSeparator verticalSeparator(UnitHistoryListView* view, const platform::IndexPath& path)
        = 0;
    virtual UnitHistoryButtonTitle buttonTitle(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    // The change text and whether it is an increase; none shows no badge.
    virtual std::optional<std::pair<QString, bool>> percentChangeDescription(
        UnitHistoryListView* view, const platform::IndexPath& path)
        = 0;
    // The listing name shown after "Listed with "; none gives the short header without text.
    virtual std::optional<QString> headerTitle(UnitHistoryListView* view, int section) = 0;
    // None hides the header's top line, or its dotted vertical line.
    virtual std::optional<QColor> headerSeparatorColor(UnitHistoryListView* view, int section) = 0;
    virtual std::optional<QColor> headerVerticalSeparatorColor(UnitHistoryListView* view, int section) = 0;
};

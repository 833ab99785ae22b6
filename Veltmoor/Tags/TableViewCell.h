#pragma once

#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/IndexPath.h"

#include <QString>

namespace platform {
class TableView;
class TableViewCell;
class View;
} // namespace platform

// The builders of the tag tables' rows and section headers, shared by every tag list so they look the
// same, and the swipe hint played on the first row.
class TableViewCell
{
public:
    static constexpr double headerHeight = 42;
    static constexpr double headerViewHeight = 30;
    static constexpr double headerTitleInset = 15;
    static constexpr double swipeHintDistance = 55;

    TableViewCell() = default;

    // A TagTableViewCell filled from the tag: mark, text with its item count, bell. A table that gives no
    // such row gets an empty plain row.
    static platform::TableViewCell* tag(const Tag& tag, platform::TableView* tableView, const platform::IndexPath& path);
    static double tagCellHeight(platform::TableView* tableView, const platform::IndexPath& path);
    static platform::View* tagHeaderView(platform::TableView* tableView, int section, const QString& title);
    static double tagHeaderViewHeight(platform::TableView* tableView, int section);
    // The first row's front view slides 55 points left and springs back to where it was.
    static void bounceTagCell(platform::TableView* tableView);
    // "   1 item", "   12 items"; none for a count of 0 or less.
    static std::optional<QString> countText(qint64 count);
};

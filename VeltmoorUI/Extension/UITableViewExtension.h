#pragma once

#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QString>

#include <concepts>

namespace platform {
class StackView;
} // namespace platform

// The kinds of batch row update, in this order.
enum class UITableViewUpdate { insert, deleteRows, reload };

// Batch updates, height reloads, the paging footer, scrolling a section to its top and typed
// registration and dequeuing, shared by the kit and the app's list screens.
namespace UITableViewExtension {

using RowAnimation = platform::TableView::RowAnimation;

// Extra bottom content inset list screens add under their last row.
inline constexpr double bottomInset = 44;

// Inserts, deletes or reloads the rows in one batch.
void update(platform::TableView* tableView, UITableViewUpdate kind, const QList<platform::IndexPath>& paths,
    RowAnimation animation = RowAnimation::automatic);
// Reloads the rows in one batch so their heights are asked for again. The animation is always the
// automatic one.
void reloadRowHeights(platform::TableView* tableView, const QList<platform::IndexPath>& paths,
    RowAnimation animation = RowAnimation::automatic);
// Shown: a new LoadingFooter 50 points high at the table's width becomes the footer; hidden: an
// empty view does.
void showFooterLoadingSpinner(platform::TableView* tableView, bool show);
// Scrolls row 0 of the section to the top, animated, when the section exists and has a row.
void scrollToTop(platform::TableView* tableView, int section = 0);

// Stops the program: a cell was asked for under an identifier nothing registered for its class.
[[noreturn]] void couldNotDequeue(const QString& identifier);

// Registers the cell class under its class name. A nib-backed class (a NibLoadableView) is
// awoken as it comes from its nib.
template<class Cell, class List>
requires std::derived_from<Cell, ReusableView>
void registerReusable(List* list)
{
    list->registerCell(ReusableView::defaultReuseIdentifier<Cell>(), [] {
        auto* cell = new Cell;
        // A cell made from its nib wakes as an archived one does.
        if constexpr (std::derived_from<Cell, NibLoadableView> && requires { cell->awakeFromNib(); })
            cell->awakeFromNib();
        return cell;
    });
}

// A cell of the class for the path; anything else is a programming error and stops the program.
template<class Cell, class List>
requires std::derived_from<Cell, ReusableView>
Cell* dequeueReusable(List* list, const platform::IndexPath& path)
{
    const QString identifier = ReusableView::defaultReuseIdentifier<Cell>();
    auto* cell = dynamic_cast<Cell*>(list->dequeueReusableCell(identifier, path));
    if (!cell)
        couldNotDequeue(identifier);
    return cell;
}

template<class Cell>
requires std::derived_from<Cell, platform::TableViewCell>
void registerCell(platform::TableView* tableView)
{
    registerReusable<Cell>(tableView);
}

template<class Cell>
requires std::derived_from<Cell, platform::TableViewCell>
Cell* dequeueReusableCell(platform::TableView* tableView, const platform::IndexPath& path)
{
    return dequeueReusable<Cell>(tableView, path);
}

} // namespace UITableViewExtension

namespace UIStackViewExtension {

// The spacing of a listing line.
inline constexpr double listingSpacing = 7.5;

// Takes every arranged subview out of the stack, deactivates their constraints and removes them
// from the stack's subviews.
void removeAllArrangedSubviews(platform::StackView* stackView);

} // namespace UIStackViewExtension

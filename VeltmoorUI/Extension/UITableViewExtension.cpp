#include "VeltmoorUI/Extension/UITableViewExtension.h"

#include "VeltmoorUI/LoadingFooter.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/StackView.h"

#include <QtGlobal>

namespace {

constexpr double kFooterHeight = 50;

} // namespace

void UITableViewExtension::update(platform::TableView* tableView, UITableViewUpdate kind,
    const QList<platform::IndexPath>& paths, RowAnimation animation)
{
    if (!tableView)
        return;
    tableView->beginUpdates();
    switch (kind) {
    case UITableViewUpdate::insert:
        tableView->insertRows(paths, animation);
        break;
    case UITableViewUpdate::deleteRows:
        tableView->deleteRows(paths, animation);
        break;
    case UITableViewUpdate::reload:
        tableView->reloadRows(paths, animation);
        break;
    }
    tableView->endUpdates();
}

void UITableViewExtension::reloadRowHeights(
    platform::TableView* tableView, const QList<platform::IndexPath>& paths, RowAnimation /*animation*/)
{
    if (!tableView)
        return;
    tableView->beginUpdates();
    tableView->reloadRows(paths, RowAnimation::automatic);
    tableView->endUpdates();
}

void UITableViewExtension::showFooterLoadingSpinner(platform::TableView* tableView, bool show)
{
    if (!tableView)
        return;
    if (show) {
        // The table keeps its footer at its own width, so the footer follows the table's resizes.
        tableView->setTableFooterView(new LoadingFooter(QRectF(0, 0, tableView->bounds().width(), kFooterHeight)));
    } else {
        tableView->setTableFooterView(new platform::View);
    }
}

void UITableViewExtension::scrollToTop(platform::TableView* tableView, int section)
{
    if (!tableView || section < 0 || section >= tableView->numberOfSections() || tableView->numberOfRows(section) < 1)
        return;
    // The section's first row at the top with the section's header above it: a plain table's header
    // stands over its section's first rows, and here it scrolls with them, so the row alone at the top
    // would leave the header out of sight (above the list, under whatever stands there).
    const double header = tableView->style() == platform::TableView::Style::plain
        ? tableView->rectForHeader(section).height()
        : 0;
    if (header > 0)
        tableView->scrollToRow(platform::IndexPath(section, platform::IndexPath::notFound),
            platform::TableView::ScrollPosition::top, true);
    else
        tableView->scrollToRow(platform::IndexPath(section, 0), platform::TableView::ScrollPosition::top, true);
}

void UITableViewExtension::couldNotDequeue(const QString& identifier)
{
    qFatal("Could not dequeue cell with identifier: %s", qPrintable(identifier));
}

void UIStackViewExtension::removeAllArrangedSubviews(platform::StackView* stackView)
{
    if (!stackView)
        return;
    const QList<QWidget*> removed = stackView->arrangedSubviews();
    for (QWidget* view : removed)
        stackView->removeArrangedSubview(view);
    for (QWidget* view : removed)
        platform::AnchorLayout::removeConstraints(view);
    for (QWidget* view : removed) {
        if (auto* platformView = qobject_cast<platform::View*>(view))
            platformView->removeFromSuperview();
        else
            view->setParent(nullptr);
        // Nothing else holds them once they are out of the stack.
        view->deleteLater();
    }
}

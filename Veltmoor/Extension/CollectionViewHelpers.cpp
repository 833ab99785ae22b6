/*
 * Free helpers for lists and cells: measuring text for cells, finding the row a control sits in,
 * scrolling to a section's end, centring tags, and describing small animations and tilt effects.
 * Several collection view helpers simply forward to shared ones, while the table view versions do
 * their work here. They keep no state, and those that change a view act on the one passed in.
 */
#include "Veltmoor/Extension/CollectionViewHelpers.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"

#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <algorithm>

namespace CollectionViewExtension {

QSizeF sizeOfCell(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    return CGSize::estimateSize(text, font, maxSize);
}

QSizeF sizeOfCell(const QString& text)
{
    // Uses the same font and limit as the default estimateCellSizes(), so a cell measured alone
    // matches one measured in a list.
    return sizeOfCell(text, Constants::Fonts::semiBold12Font(), UIConstants::SearchTable::Cell::maxCellSize);
}

QList<QSizeF> estimateCellSizes(const QStringList& texts, const QSizeF& maxSize)
{
    QList<QSizeF> sizes;
    sizes.reserve(texts.size());
    // Gives one size per text in the same order, repeated and empty texts included, so an index
    // into one list fits the other.
    for (const QString& text : texts)
        sizes.append(sizeOfCell(text, Constants::Fonts::semiBold12Font(), maxSize));
    return sizes;
}

QList<QSizeF> estimateCellSizes(const QStringList& texts)
{
    return estimateCellSizes(texts, UIConstants::SearchTable::Cell::maxCellSize);
}

double numberOfRows(double viewWidth, const QList<double>& cellWidths)
{
    return UICollectionViewExtension::numberOfRows(viewWidth, cellWidths);
}

std::optional<platform::IndexPath> indexPathForControl(
    const platform::CollectionView* collectionView, const platform::View* control)
{
    return UICollectionViewExtension::indexPathForControl(collectionView, control);
}

void scrollToBottom(platform::CollectionView* collectionView, int section)
{
    UICollectionViewExtension::scrollToBottom(collectionView, section);
}

void setTagContainerContentInset(platform::CollectionView* collectionView, double height)
{
    if (!collectionView)
        return;
    std::optional<double> rowSpacing;
    // With any other layout the cast gives null and the spacing stays empty, which makes the
    // container use the single row inset and not scroll.
    if (auto* flow = dynamic_cast<platform::CollectionViewFlowLayout*>(collectionView->collectionViewLayout()))
        rowSpacing = flow->minimumInteritemSpacing();
    TagContainerExtension::setTagContainerContentInset(collectionView, height, rowSpacing);
}

} // namespace CollectionViewExtension

namespace TableViewExtension {

std::optional<platform::IndexPath> indexPathForControl(
    const platform::TableView* tableView, const platform::View* control)
{
    if (!tableView || !control || !tableView->contentView())
        return std::nullopt;
    // The control's top left corner alone decides the row, so one that reaches down into the next
    // row still counts for the row it starts in.
    const QPointF origin = control->convertPoint(control->bounds().topLeft(), tableView->contentView());
    return tableView->indexPathForRow(origin);
}

void scrollToBottom(platform::TableView* tableView, int section)
{
    if (!tableView || section < 0 || section >= tableView->numberOfSections())
        return;
    const int rows = tableView->numberOfRows(section);
    // An empty section has no last row; going on would ask for row -1.
    if (rows < 1)
        return;
    tableView->scrollToRow(platform::IndexPath(section, rows - 1), platform::TableView::ScrollPosition::bottom, true);
}

} // namespace TableViewExtension

namespace TagContainerExtension {

void setTagContainerContentInset(platform::ScrollView* container, double height, std::optional<double> rowSpacing)
{
    if (!container)
        return;
    platform::EdgeInsets insets;
    // Centres a single row by its top inset and leaves the bottom at 0. Were a cell 30 high, a
    // height of 40 would give (40 - 30) / 2 = 5.
    insets.top = (height - TagListView::defaultCellHeight) * 0.5;
    bool scrolls = false;
    // Two rows need both a height strictly above the default and a known spacing. With cells of
    // 30, a spacing of 10 and a height of 100, the rows take 70 and the insets are 15 each.
    if (height > TagListView::defaultHeight && rowSpacing) {
        const double rowsHeight = TagListView::defaultCellHeight * 2 + *rowSpacing;
        insets.top = insets.bottom = (height - rowsHeight) * 0.5;
        scrolls = true;
    }
    container->setScrollEnabled(scrolls);
    container->setContentInset(insets);
}

} // namespace TagContainerExtension

namespace TableViewCellExtension {

void bounceFromFrame(const QRectF& fromFrame, const QRectF& toFrame, platform::View* containerView, double speedFactor)
{
    if (!containerView)
        return;
    // The factor is the length of the whole bounce, so a larger one is slower. The floor keeps
    // zero and negative values from giving no duration: 0 becomes 0.1, or 0.05 for each half.
    const double speed = std::max(speedFactor, 0.1);
    const double half = speed * 0.5;
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    QPointer<platform::View> view(containerView);
    platform::animate(
        half, 0, options, [view, toFrame] { view->setFrame(toFrame); },
        [view, fromFrame, half, options](bool) {
            // The view may be destroyed during the first half, and then there is nothing to spring
            // back. The completion flag is ignored, so the way back also starts after an
            // unfinished first half.
            if (!view)
                return;
            platform::animateSpring(half, 0, 0.25, 0.2, options, [view, fromFrame] { view->setFrame(fromFrame); });
        });
}

void showSeparator(platform::TableViewCell* cell, bool show, double padding)
{
    if (!cell)
        return;
    platform::EdgeInsets insets;
    if (show) {
        insets.left = padding;
        insets.right = padding;
    } else {
        // An inset as wide as the cell leaves no room for the line. It uses the present width, so
        // call this after the cell is sized.
        insets.left = cell->frame().width();
    }
    cell->setSeparatorInset(insets);
}

} // namespace TableViewCellExtension

namespace MotionEffectExtension {

MotionEffect motion(TiltAxis axis, double strength, const QString& keyPath)
{
    MotionEffect effect;
    effect.axis = axis;
    effect.keyPath = keyPath;
    // The signs are opposed so that the shift runs against the tilt: a strength of 10 goes from 10
    // to -10, and a negative strength reverses it.
    effect.minimumRelativeValue = strength;
    effect.maximumRelativeValue = -strength;
    return effect;
}

MotionEffect horizontalShift(double strength)
{
    return motion(TiltAxis::horizontal, strength, QStringLiteral("center.x"));
}

MotionEffect shadowShift(double strength)
{
    return motion(TiltAxis::horizontal, strength, QStringLiteral("layer.shadowOffset"));
}

MotionEffect bidirectionalShift(double strength)
{
    MotionEffect group;
    // The group carries its effects in the children alone; its own axis and key path keep their
    // defaults.
    group.group = { horizontalShift(strength), motion(TiltAxis::vertical, strength, QStringLiteral("center.y")) };
    return group;
}

} // namespace MotionEffectExtension

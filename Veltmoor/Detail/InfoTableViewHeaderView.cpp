/*
 * Builds a table header of two stacked rows, a segmented control above a search preview, and keeps
 * the segments' accessibility labels in step with the selection. A change of segment by the user
 * runs the stored action, while code moves the selection through setSelectedSegment. The number of
 * titles decides whether the header offers a choice at all: with one title there is no selection
 * bar and the control takes no input.
 */
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Views/ButtonSelectionView.h"
#include "platform/ui/SegmentedControl.h"

namespace {
const QString segmentLabelPrefix = QStringLiteral("Segmented Control: ");
}

InfoTableViewHeaderView::InfoTableViewHeaderView(const QStringList& segmentedControlTitles, QObject* target_, Action action)
    : platform::View(QRectF())
    , target(target_)
    , segmentedControl(new platform::SegmentedControl(segmentedControlTitles))
    , m_action(std::move(action))
{
    SegmentedControlExtension::styleGrayWithGreenSelection(segmentedControl);
    QPointer<InfoTableViewHeaderView> self(this);
    segmentedControl->addTarget(
        platform::ControlEvent::valueChanged,
        [self](platform::Control* control) {
            // The target only gates the call and is not passed on: once it or this view is gone, a
            // late event does nothing.
            if (self && self->target && self->m_action)
                self->m_action(static_cast<platform::SegmentedControl*>(control));
        },
        this);
    // With one title the row is a caption, not a choice.
    segmentedControl->setUserInteractionEnabled(segmentedControlTitles.size() > 1);
    segmentedControl->setParent(this);
    // The first labels carry just the prefix and the title; the selected or deselected wording
    // appears once one of the label methods below has run.
    for (int k = 0; k < segmentedControl->numberOfSegments(); ++k)
        segmentedControl->setSegmentAccessibilityLabel(segmentLabelPrefix + segmentedControlTitles.value(k), k);

    listingPreviewSearchView = new ListingPreviewSearchView(QRectF(), this);

    if (segmentedControlTitles.size() > 1) {
        buttonSelectionView = ButtonSelectionView::instanceFromNib();
    }
    // Stays null for a single title, so each use of the bar has to check it.
    if (buttonSelectionView) {
        if (buttonSelectionView->selectionIndicatorView)
            buttonSelectionView->selectionIndicatorView->setBackgroundColor(Constants::Colors::green192());
        // Added last, so the bar lies over the top edge of the filter row.
        buttonSelectionView->setParent(this);
    }
    // Has to come after the children are created, because the layout uses the control and the
    // search preview without a null check.
    layoutSubviews();
}

void InfoTableViewHeaderView::layoutSubviews()
{
    const double w = bounds().width();
    segmentedControl->setFrame(QRectF(0, 0, w, rowHeight));
    // This row and the selection bar start at the same height, which is why the bar covers the
    // row's upper edge instead of pushing it down.
    listingPreviewSearchView->setFrame(QRectF(0, rowHeight, w, rowHeight));
    if (buttonSelectionView)
        buttonSelectionView->setFrame(QRectF(0, rowHeight, w, selectionBarHeight));
}

void InfoTableViewHeaderView::setSelectedSegment(int index)
{
    const int count = segmentedControl->numberOfSegments();
    // A lone caption cannot be selected, and an index outside the segments is ignored, leaving
    // selection and labels as they were.
    if (count <= 1 || index < 0 || index >= count)
        return;
    segmentedControl->setSelectedSegmentIndex(index);
    setSelectedSegmentAccIDs(index);
}

// Marks every segment deselected and then overwrites the one at the index. The index is not
// checked here, so callers pass a valid one, as setSelectedSegment does.
void InfoTableViewHeaderView::setSelectedSegmentAccIDs(int index)
{
    const int count = segmentedControl->numberOfSegments();
    for (int k = 0; k < count; ++k)
        segmentedControl->setSegmentAccessibilityLabel(
            segmentLabelPrefix + QStringLiteral("deselected ") + segmentedControl->titleForSegment(k), k);
    segmentedControl->setSegmentAccessibilityLabel(
        segmentLabelPrefix + QStringLiteral("selected ") + segmentedControl->titleForSegment(index), index);
}

// Rewrites all labels from the control's current selection instead of a passed index. With three
// segments and the first selected, slot 2 receives the selected wording with the first title, and
// slot 0 the deselected wording with the third.
void InfoTableViewHeaderView::updateAccIDs()
{
    const int selected = segmentedControl->selectedSegmentIndex();
    const int count = segmentedControl->numberOfSegments();
    // The segments' accessibility slots are walked from the last one while the titles go from the first, so
    // slot n - 1 - k carries the words of segment k; user-interface scripts read the slots in that order.
    for (int k = 0; k < count; ++k) {
        const QString state = k == selected ? QStringLiteral("selected ") : QStringLiteral("deselected ");
        segmentedControl->setSegmentAccessibilityLabel(
            segmentLabelPrefix + state + segmentedControl->titleForSegment(k), count - 1 - k);
    }
}

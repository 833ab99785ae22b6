#pragma once

#include "platform/ui/View.h"

#include <QPointer>
#include <QStringList>

#include <functional>

namespace platform {
class SegmentedControl;
} // namespace platform
class ButtonSelectionView;
class ListingPreviewSearchView;

// The header of a section that switches between lists of listings: a row of segments (one per title) over
// the filter-and-sort row, and with two or more titles a 2-point selection bar under the segments. The host
// gives it 100 points. It is built in code only.
class InfoTableViewHeaderView : public platform::View
{
    Q_OBJECT

public:
    // Sent with the control whenever the user picks another segment.
    using Action = std::function<void(platform::SegmentedControl* sender)>;

    // The target is not kept alive by the header: once it is gone, taps reach no one.
    InfoTableViewHeaderView(const QStringList& segmentedControlTitles, QObject* target, Action action);

    QPointer<QObject> target;
    const QPointer<platform::SegmentedControl> segmentedControl;
    QPointer<ButtonSelectionView> buttonSelectionView;
    QPointer<ListingPreviewSearchView> listingPreviewSearchView;

    // Selects a segment from code (no action is sent) and relabels the segments; an index outside the
    // segments, or a control of one segment, changes nothing.
    void setSelectedSegment(int index);
    // Relabels every segment from the current selection.
    void updateAccIDs();

    static constexpr double rowHeight = 50;
    static constexpr double selectionBarHeight = 2;

protected:
    void layoutSubviews() override;

private:
    void setSelectedSegmentAccIDs(int index);

    Action m_action;
};

#pragma once

#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/View.h"

#include <QPointer>

// The strip under a two-way choice: an indicator bar at its left or right end shows which side is
// selected. The host owns the choice and tells the strip which side to mark.
class ButtonSelectionView : public platform::View
{
    Q_OBJECT

public:
    explicit ButtonSelectionView(QWidget* parent = nullptr);

    // Outlets, connected by the layout "ButtonSelectionView".
    QPointer<platform::View> selectionIndicatorView;
    QPointer<platform::AnchorConstraint> indicatorViewLeadingConstraint;
    QPointer<platform::AnchorConstraint> indicatorViewTrailingConstraint;

    // The strip of the layout "ButtonSelectionView", its indicator in the brokerage's first brand colour.
    static ButtonSelectionView* instanceFromNib();
    // Registers the layout "ButtonSelectionView": along the bottom edge an indicator 2 points high
    // and half the strip wide, at the left end at first.
    static void registerNib();

    // Move the indicator on the next turn of the main queue, in call order; animated moves take 0.2 s.
    void showLeftSelection(bool animated);
    void showRightSelection(bool animated);

    static constexpr double animationDuration = 0.2;

private:
    void move(bool right, bool animated);
};

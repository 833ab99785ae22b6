/*
 * Builds the strip and slides its indicator by switching between two edge pins rather than by
 * setting frames. The registered factory makes the views and connects the outlets,
 * instanceFromNib() adds the colour, and both show methods end in move().
 */
#include "Veltmoor/Views/ButtonSelectionView.h"

#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NibRegistry.h"

using namespace platform;
using A = AnchorLayout::Attribute;

namespace {
const QString nibName = QStringLiteral("ButtonSelectionView");
}

ButtonSelectionView::ButtonSelectionView(QWidget* parent)
    : View(parent)
{
}

void ButtonSelectionView::registerNib()
{
    NibRegistry::shared().registerNib(nibName, []() -> QWidget* {
        auto* strip = new ButtonSelectionView;
        strip->setFrame(QRectF(0, 0, 320, 2));
        auto* indicator = new View;
        strip->addSubview(indicator);
        AnchorLayout::pinEdge(indicator, A::bottom, strip);
        AnchorLayout::setSize(indicator, A::height, 2);
        // Relative to the strip, so it follows a resize: 160 points at the initial width of 320,
        // which puts the indicator at x 0 or 160.
        AnchorLayout::matchSize(indicator, A::width, strip, A::width, 0.5);
        strip->selectionIndicatorView = indicator;
        strip->indicatorViewLeadingConstraint = AnchorLayout::pinEdge(indicator, A::left, strip);
        strip->indicatorViewTrailingConstraint = AnchorLayout::pinEdge(indicator, A::right, strip);
        // With the width fixed at half the strip, both pins could not hold at once, so the layout
        // starts with the left one alone.
        strip->indicatorViewTrailingConstraint->setActive(false);
        return strip;
    });
}

ButtonSelectionView* ButtonSelectionView::instanceFromNib()
{
    if (!NibRegistry::shared().contains(nibName))
        registerNib();
    auto* strip = NibRegistry::shared().make<ButtonSelectionView>(nibName);
    if (strip && strip->selectionIndicatorView)
        strip->selectionIndicatorView->setBackgroundColor(UIConstants::BaseColors::First());
    return strip;
}

void ButtonSelectionView::showLeftSelection(bool animated)
{
    move(false, animated);
}

void ButtonSelectionView::showRightSelection(bool animated)
{
    move(true, animated);
}

void ButtonSelectionView::move(bool right, bool animated)
{
    dispatchMain(this, [this, right, animated] {
        AnchorConstraint* leading = indicatorViewLeadingConstraint;
        AnchorConstraint* trailing = indicatorViewTrailingConstraint;
        // A strip made by its constructor alone has no outlets, so there is nothing to move.
        if (!leading || !trailing)
            return;
        // Deactivated constraints stay referenced, so the next switch can activate them again.
        if (right) {
            leading->setActive(false);
            trailing->setActive(true);
            trailing->setConstant(0);
        } else {
            leading->setActive(true);
            trailing->setActive(false);
            leading->setConstant(0);
        }
        // The pins have already changed by now. Running the layout pass inside the animation is
        // what makes the indicator glide instead of jump.
        if (animated)
            animate(animationDuration, [this] { layoutIfNeeded(); });
        else
            layoutIfNeeded();
    });
}

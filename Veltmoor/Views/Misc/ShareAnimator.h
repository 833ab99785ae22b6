#pragma once

#include "platform/ui/AnimationClock.h"

#include <QPointF>

namespace platform {
class View;
} // namespace platform

// A screen with a share button: after a share it flies a paper plane into the button. The two
// operations act only when the adopter is a screen (a view controller).
class ShareAnimator
{
public:
    virtual ~ShareAnimator() = default;

    virtual bool animateShare() const = 0;
    virtual void setAnimateShare(bool animate) = 0;
    virtual platform::View* shareButton() const = 0;
    // Set while the sharing sheet is open.
    virtual bool popSharing() const = 0;
    virtual void setPopSharing(bool pop) = 0;

    // Flies the plane from beyond the right edge through the middle of the screen into the share
    // button, shrinking it to 0.4 over 2 seconds, then hides it. Without a share button inside a
    // window nothing happens.
    void shareAnimation();
    // Opens the sharing sheet (the segue "ShowSharing").
    void popSharingDialog();

    // Where the plane's centre is `t` seconds into a flight over a root view of `size` into a button
    // whose window origin is `buttonOrigin`: the two curves take one second each.
    static QPointF flightPosition(double t, const QSizeF& size, const QPointF& buttonOrigin, const QSizeF& buttonSize);
    static constexpr double flightDuration = 2.0;
};

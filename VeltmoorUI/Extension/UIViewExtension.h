#pragma once

namespace platform {
class View;
}

namespace UIViewExtension {

// How long a panel's reveal, and a turn by rotate(), takes.
constexpr double panelRevealAnimationSpeed = 0.3;

// The view's current rotation in degrees, read from its transform (-180 to 180).
double rotation(const platform::View* view);
// Turns the view to the absolute angle `degrees` in an animation of panelRevealAnimationSpeed: its transform
// becomes its current transform rotated by `degrees` (0 restores the untransformed view). Nothing happens when
// the view already stands within 0.1 degree of that angle.
void rotate(platform::View* view, double degrees);

} // namespace UIViewExtension

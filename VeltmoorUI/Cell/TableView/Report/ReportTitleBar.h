#pragma once

#include <QWidget>

#include <initializer_list>

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// The title bar both report cell bases build: a 52-point band with an optional 32-point icon, the
// title, and (in table rows) the required strip along the left edge.
namespace ReportTitleBar {

inline constexpr double cellHeight = 52;

// Puts the bar at the top of `contentView` and its parts into it; `required` may be null.
void build(platform::View* contentView, platform::View* titleView, platform::View* required, platform::ImageView* icon,
    platform::Label* title);
// Hides or shows the icon; the title starts 20 points from the left without it and 10 after it
// with it.
void hideImageView(platform::View* titleView, platform::ImageView* icon, platform::Label* title, bool hide);

// Deletes those of the parts that no view holds.
void deleteDetached(std::initializer_list<QWidget*> parts);

} // namespace ReportTitleBar

#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QMenu;
class QWidget;

namespace platform {

class Window;

// The platform's own dialogs and menus (a permission question, a sign-in form, a file chooser, a share menu)
// as a device shows them: inside its screen and no wider than it. A dialog stands in the middle of the Screen
// over a dimmed backdrop that takes every touch, with its title written above its content, since a device has
// no window frame to hold one; a menu pops up beside what it was opened from, moved inside the screen. Without
// a Screen (a desktop tool) they open as Qt opens them.
namespace ScreenDialog {

// Shows `dialog` inside the main Screen, modal to it. When it finishes it leaves the screen as a hidden window of
// its own (its caller, or Qt::WA_DeleteOnClose, decides when it goes) and the backdrop goes.
void open(QDialog* dialog);

// A question with its buttons stacked as a device's alert stacks them, opened with open(). `answer` hears the
// index of the button chosen, or -1 when the dialog goes without a choice (Escape, or destroyed).
QDialog* alert(const QString& title, const QString& message, const QStringList& buttons,
    std::function<void(int button)> answer);

// Pops `menu` up below `anchor` (above it when there is no room below), inside the Screen that holds `anchor`
// and no wider than it.
void popup(QMenu* menu, QWidget* anchor);

// A layer over the whole Screen that holds `near` (the main Screen when null), for a viewer that takes the whole
// screen (a photo viewer, a page): a Window above the app's windows and their progress HUD, below the alerts,
// shown and made key. Closing it (QWidget::close) with Qt::WA_DeleteOnClose lets it go. Null without a Screen:
// the caller then opens a window of its own, as on a desktop.
Window* openFullScreenLayer(QWidget* near);
inline constexpr double fullScreenLayerLevel = 10;

// Where a popup of `size` goes for the anchor rectangle `anchor`, inside `area` (all in one coordinate system):
// below the anchor from its left edge, else above it, then moved inside the area.
QRect popupPlacement(const QSize& size, const QRect& anchor, const QRect& area);

// An open dialog's panel keeps this far from the screen's edges, and is made at least this wide where it fits.
inline constexpr int screenMargin = 16;
inline constexpr int narrowestPanel = 270;

} // namespace ScreenDialog

} // namespace platform

// A map by the keyboard alone, keys as the display sends them to the window, on the phone and the tablet: the
// map is one stop in the Tab order and its pins the next, the arrows go from pin to pin in reading order,
// Return taps a pin and Escape closes what it opened; held by the map itself the arrows and Page keys pan it
// and +/− zoom, each move told to the map's owner as a gesture's. The focused pin is drawn with the ring and is
// the reader's focus.
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Window.h"

#include "support/MapScreen.h"
#include "support/OnDevice.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <cmath>
#include <functional>

using namespace platform;
using namespace platform::map;

namespace {

using uitest::devices;
using uitest::OnDevice;
using uitest::press;
using uitest::MapScreen;


} // namespace

// Before, the map took no key: Tab passed it by and the arrows, Page keys and +/− did nothing.
TEST(MapKeys, TabReachesTheMapAndItsPinsTheArrowsMoveBetweenThemReturnOpensEscapeClosesAndTheMapPansAndZooms)
{
    struct Case
    {
        const char* name;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys; // after Tab, Tab: the map itself holds the focus
        std::function<std::string(MapScreen&)> outcome;
        std::string expected;
    };
    const auto focus = [](MapScreen& s) { return s.focus(); };
    const auto logged = [](MapScreen& s) { return s.owner.log.join(", ").toStdString() + " | " + s.focus(); };
    const auto camera = [](MapScreen& s) {
        return s.camera() + " | moves " + std::to_string(s.owner.gestureMoves) + " idles "
            + std::to_string(s.owner.idles) + " | " + s.focus();
    };
    const QList<Case> cases = {
        { "Tab reaches the map itself", {}, focus, "map" },
        { "the next Tab its first pin in reading order", { { Qt::Key_Tab, {} } }, focus, "pin A" },
        { "the arrows go from pin to pin in reading order",
            { { Qt::Key_Tab, {} }, { Qt::Key_Right, {} }, { Qt::Key_Down, {} }, { Qt::Key_Right, {} },
                { Qt::Key_Right, {} }, { Qt::Key_Left, {} } },
            focus, "pin C" },
        { "Home and End go to the first and last pin",
            { { Qt::Key_Tab, {} }, { Qt::Key_End, {} } }, focus, "pin D" },
        { "Tab from a pin leaves the map", { { Qt::Key_Tab, {} }, { Qt::Key_Right, {} }, { Qt::Key_Tab, {} } },
            focus, "after" },
        { "Shift+Tab from a pin goes back to the map itself, then before it",
            { { Qt::Key_Tab, {} }, { Qt::Key_Backtab, Qt::ShiftModifier }, { Qt::Key_Backtab, Qt::ShiftModifier } },
            focus, "before" },
        { "Return taps the pin, Escape closes its callout and the pin keeps the focus",
            { { Qt::Key_Tab, {} }, { Qt::Key_Right, {} }, { Qt::Key_Return, {} }, { Qt::Key_Escape, {} } }, logged,
            "tap B, close B | pin B" },
        { "Space taps the pin; with nothing open Escape gives the focus back to the map",
            { { Qt::Key_Tab, {} }, { Qt::Key_Space, {} }, { Qt::Key_Escape, {} }, { Qt::Key_Escape, {} } }, logged,
            "tap A, close A | map" },
        { "Return on the map itself taps nothing", { { Qt::Key_Return, {} }, { Qt::Key_Space, {} } }, logged,
            " | map" },
        { "the arrows pan by a step, as a drag does",
            { { Qt::Key_Right, {} }, { Qt::Key_Right, {} }, { Qt::Key_Up, {} } }, camera,
            "moved 90,-50 zoom 13 | moves 3 idles 3 | map" },
        { "Page Down and Page Up pan by a screen", { { Qt::Key_PageDown, {} }, { Qt::Key_PageDown, {} },
                                                    { Qt::Key_PageUp, {} } },
            camera, "moved 0,400 zoom 13 | moves 3 idles 3 | map" },
        { "+, = and the keypad's + zoom in about the centre, − out",
            { { Qt::Key_Plus, Qt::ShiftModifier }, { Qt::Key_Equal, {} }, { Qt::Key_Plus, Qt::KeypadModifier },
                { Qt::Key_Minus, {} } },
            camera, "moved 0,0 zoom 15 | moves 4 idles 4 | map" },
        { "the keypad's − zooms out from a pin too", { { Qt::Key_Tab, {} }, { Qt::Key_Minus, Qt::KeypadModifier } },
            camera, "moved 0,0 zoom 12 | moves 1 idles 1 | pin A" },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            MapScreen screen(device.profile);
            press(screen.map, Qt::Key_Tab);
            ASSERT_EQ(screen.focus(), "map") << "Tab never reached the map";
            screen.owner.gestureMoves = 0; // the moves the keys make, not the map's first camera
            screen.owner.idles = 0;
            for (const auto& [key, modifiers] : c.keys)
                press(screen.map, key, modifiers);
            EXPECT_EQ(c.outcome(screen), c.expected);
        }
    }
}

// The focused pin is drawn with the ring (its pixels read from the window, each side's better band at least
// 3:1 from the map around it), follows the pin as the map pans, and is the reader's focus: the map reports the
// pin as its focused part (its role and title) and the reader hears the focus move to it.
TEST(MapKeys, TheFocusedPinIsDrawnWithTheRingAndIsTheReadersFocus)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        MapScreen screen(device.profile);
        QStringList heard;
        Accessibility::setEventObserverForTesting([&heard](QAccessibleEvent& event) {
            if (event.type() != QAccessible::Focus)
                return;
            QAccessibleInterface* focused = event.accessibleInterface();
            heard << (focused ? focused->text(QAccessible::Name) : QStringLiteral("?"));
        });
        press(screen.map, Qt::Key_Tab);
        press(screen.map, Qt::Key_Tab);
        press(screen.map, Qt::Key_Right);
        ASSERT_EQ(screen.focus(), "pin B");
        for (int moved = 0; moved < 2; ++moved) {
            SCOPED_TRACE(moved ? "after a pan" : "before");
            const std::shared_ptr<Marker> pin = screen.pins.value("B");
            QWidget* top = screen.map->window();
            ASSERT_TRUE(FocusRing::showsAround(screen.map));
            const QImage picture = top->grab().toImage();
            const double scale = picture.width() / double(top->width());
            const QRect frame = pin->iconFrame(screen.map->model().projection().pointForMapPoint(pin->mapPoint()))
                                    .toAlignedRect();
            const QRect at(screen.map->mapTo(top, frame.topLeft()), frame.size());
            uitest::expectRingDrawnAround(top, at, "pin B");
            // The whole map wears no ring while a pin of it holds the focus.
            const auto pixel = [&](QPoint p) { return picture.pixelColor((QPointF(p) * scale).toPoint()); };
            EXPECT_NE(pixel(screen.map->mapTo(top, QPoint(180, 1))), FocusRing::outerColor());

            QAccessibleInterface* window = QAccessible::queryAccessibleInterface(top);
            ASSERT_TRUE(window);
            QAccessibleInterface* mapFocus = QAccessible::queryAccessibleInterface(screen.map);
            ASSERT_TRUE(mapFocus);
            EXPECT_TRUE(mapFocus->state().focused);
            QAccessibleInterface* part = mapFocus->focusChild();
            ASSERT_TRUE(part);
            EXPECT_EQ(part->text(QAccessible::Name).toStdString(), "B");
            EXPECT_EQ(part->role(), QAccessible::ListItem); // as the reader hears each pin of the map's list
            EXPECT_TRUE(part->state().focused);
            EXPECT_TRUE(part->state().focusable);
            if (!moved) {
                // Left: the map moves right under the view, the pin with it.
                press(screen.map, Qt::Key_Backtab, Qt::ShiftModifier);
                press(screen.map, Qt::Key_Left);
                press(screen.map, Qt::Key_Tab);
                press(screen.map, Qt::Key_Right);
                ASSERT_EQ(screen.focus(), "pin B");
            }
        }
        Accessibility::setEventObserverForTesting(nullptr);
        EXPECT_EQ(heard.join(' ').toStdString(), "A B Map A B") << "what the reader heard the focus go to";
    }
}

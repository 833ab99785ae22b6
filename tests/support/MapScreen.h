#pragma once

// A screen of a map between two buttons, as the keyboard tests take it: the map's owner logs every tap, callout
// closed and move; the pins stand at known places.
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/ui/Button.h"

#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

namespace uitest {

namespace mapscreen {

using namespace platform;
using namespace platform::map;

// The map's owner: a pin's tap opens its callout, Escape closes it; every move is logged.
struct MapOwner : MapModelDelegate
{
    QStringList log;
    QString open;
    int gestureMoves = 0;
    int idles = 0;
    bool mapDidTapMarker(MapModel&, Marker& marker) override
    {
        log << "tap " + marker.title();
        open = marker.title();
        return true;
    }
    bool mapShouldCloseCallout(MapModel&) override
    {
        if (open.isEmpty())
            return false;
        log << "close " + open;
        open.clear();
        return true;
    }
    void mapWillMove(MapModel&, bool gesture) override { gestureMoves += gesture ? 1 : 0; }
    void mapIdleAtCamera(MapModel&, const CameraPosition&) override { ++idles; }
};

// A button, a map of four pins (A and B in a row at the top, C and D lower down), a button.
struct MapScreen
{
    uitest::ScreenFixture fixture;
    ViewController* root = new ViewController;
    MapOwner owner;
    Button* before = nullptr;
    Button* after = nullptr;
    MapView* map = nullptr;
    QHash<QString, std::shared_ptr<Marker>> pins;
    CameraPosition start;

    explicit MapScreen(const DeviceProfile& profile)
        : fixture(profile)
    {
        fixture.show(root);
        View* view = root->view();
        view->setBackgroundColor(Qt::white);
        before = new Button("Before", Button::Type::system, view);
        before->setFrame(QRectF(20, 40, 120, 34));
        before->addTarget(ControlEvent::touchUpInside, [this](Control*) { owner.log << "before"; });
        map = new MapView(view);
        map->setFrame(QRectF(0, 90, 360, 400));
        after = new Button("After", Button::Type::system, view);
        after->setFrame(QRectF(20, 510, 120, 34));
        after->addTarget(ControlEvent::touchUpInside, [this](Control*) { owner.log << "after"; });
        for (QWidget* w : view->findChildren<QWidget*>())
            w->show();
        start = CameraPosition(Coordinate { 52.37, 4.89 }, 13);
        map->model().setViewSize(QSizeF(360, 400));
        map->model().setCamera(start);
        map->model().setDelegate(&owner);
        const MapProjection projection = map->model().projection();
        const QList<std::pair<QString, QPointF>> places
            = { { "D", { 290, 330 } }, { "B", { 250, 90 } }, { "C", { 70, 260 } }, { "A", { 100, 100 } } };
        for (const auto& [title, point] : places) {
            auto marker = Marker::markerWithPosition(projection.coordinateForPoint(point));
            marker->setTitle(title);
            marker->setMap(&map->model());
            pins.insert(title, marker);
        }
        fixture.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        fixture.screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        // As it appeared, the focus went to its first control.
        EXPECT_TRUE(testsupport::waitUntil([this] { return QApplication::focusWidget() == before; }, 2000))
            << "the screen appeared with the focus elsewhere";
    }
    ~MapScreen() { map->model().setDelegate(nullptr); }

    // Where the keys are: a control's name, the map itself, or the map's pin.
    std::string focus() const
    {
        QWidget* focused = QApplication::focusWidget();
        if (focused == map)
            return map->focusedPin() ? "pin " + map->focusedPin()->title().toStdString() : "map";
        if (focused == before)
            return "before";
        if (focused == after)
            return "after";
        return focused ? focused->metaObject()->className() : "nothing";
    }
    // How far the camera's target moved from the start, in the start's points, and its zoom.
    std::string camera() const
    {
        const QPointF at = MapProjection(start, QSizeF(360, 400)).pointForCoordinate(map->model().camera().target);
        const QPointF moved = at - QPointF(180, 200);
        return "moved " + std::to_string(int(std::lround(moved.x()))) + "," + std::to_string(int(std::lround(moved.y())))
            + " zoom " + std::to_string(int(std::lround(map->model().camera().zoom)));
    }
};

} // namespace mapscreen

using mapscreen::MapOwner;
using mapscreen::MapScreen;

} // namespace uitest

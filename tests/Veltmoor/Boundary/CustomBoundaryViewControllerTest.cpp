// The boundary drawing screen on a navigation stack, phone and tablet, over an owner that holds the list:
// every state of the screen, its identifiers, drawing through the window, naming, colours, undo, cancel,
// editing and deleting stored boundaries, the leave prompt, and the gallery of its states.
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using platform::map::Coordinate;

namespace {

// The search form's part: the list, and every list handed back.
struct Owner : CustomBoundaryViewControllerDelegate
{
    // What boundaries() answers. open() fills it before the screen exists, and each update
    // replaces it, so it is the list as the owner has it now.
    QList<Polygon> list;
    // One entry for each update, oldest first. An empty history proves that the screen handed
    // nothing back, which comparing the list alone could not show for an update with equal
    // contents.
    QList<QList<Polygon>> updates;
    QList<Polygon> boundaries(CustomBoundaryViewController*) override { return list; }
    // Takes over the whole list that it is given, so the next call of boundaries() returns what
    // the screen last saved or deleted. An update is a full replacement, not a change to one
    // boundary.
    void customBoundaryViewControllerUpdate(CustomBoundaryViewController*, const QList<Polygon>& update) override
    {
        list = update;
        updates << update;
    }
};

// Builds a square of 0.004 degrees a side with its south-west corner at the given point. The four
// corners run round the square and the first is not repeated at the end, which is why the size
// checks count plain vertices.
Polygon stored(const QString& name, double lat, double lng, int colorIndex)
{
    const double s = 0.004;
    return Polygon(name, { { lat, lng }, { lat + s, lng }, { lat + s, lng + s }, { lat, lng + s } },
        UIColor::colorPickerViewColor(colorIndex), TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
}

// Boundaries named from 1 but coloured from index 0, so "Area 2" has palette colour 1. They fill
// columns of three: for i = 4 the latitude is 40.715 + 0.006 and the longitude -74.01 + 0.008. The
// steps are wider than the 0.004 side, so no two squares touch.
QList<Polygon> storedList(int count)
{
    QList<Polygon> list;
    for (int i = 0; i < count; ++i)
        list << stored(QStringLiteral("Area %1").arg(i + 1), 40.715 + 0.006 * (i % 3), -74.01 + 0.008 * (i / 3), i);
    return list;
}

// Colours are compared as text so that a failed check prints a readable value.
QString hex(const QColor& color)
{
    return UIColor::toHexString(color);
}

// Each test calls open() to get a screen on a real window, then acts on it either by mouse events
// sent to that window or by calling the screen's handlers directly. The mouse path also covers hit
// testing; the direct path allows exact coordinates and skips disabled buttons.
class BoundaryScreen : public ::testing::Test
{
protected:
    // Takes the window down while the owner, whose address the screen was given as its delegate,
    // still exists.
    void TearDown() override { ui.reset(); }

    // Starts again from nothing on every call: a new window, form, navigation stack and screen,
    // with the owner's history cleared. Pointers taken from an earlier call, such as a bar's back
    // button, must be fetched again afterwards.
    CustomBoundaryViewController* open(DrawingState state, const QList<Polygon>& list = {},
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone(), const QList<Coordinate>& opening = {})
    {
        // The old fixture has to go first. The assignment below builds the new one before it
        // releases the old, so without this line two fixtures would exist at the same time.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // The scenes must be registered before the storyboard is asked for the screen further
        // down.
        Storyboard::registerScenes();
        owner.list = list;
        // Lets a test that opens several screens check for an empty history that covers just the
        // latest one.
        owner.updates.clear();
        // The root of the stack. With a controller below it the boundary screen has a back button,
        // and tests recognise a finished pop by this controller being on top again.
        form = new platform::ViewController;
        form->setTitle(QStringLiteral("SEARCH"));
        navigation = new platform::NavigationController(form);
        ui->show(navigation);
        if (!ui->screen->isVisible())
            ui->screen->show();
        // Mouse events are sent to the native window, so it has to be exposed before the first
        // click.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        auto* screen = StoryboardNames::storyboard(StoryboardName::search)
                           .instantiateViewController<CustomBoundaryViewController>(
                               Constants::ViewControllerIdentifiers::CustomBoundaryViewController);
        EXPECT_TRUE(screen);
        // Delegate, state and opening area are all set before the push, so the screen already has
        // them when it is put on the stack and shown.
        screen->delegate = &owner;
        screen->setInitialDrawingState(state);
        screen->setOpeningArea(opening);
        navigation->pushViewController(screen, true);
        // Lets the push and the layout come to rest, because the tests read frames and map points
        // straight after this call.
        testsupport::settle();
        return screen;
    }

    // A widget has a window handle only once its native window exists, so this is for use after
    // open() has shown the screen.
    QWindow* window() const { return ui->screen->windowHandle(); }
    QPoint onScreen(QWidget* widget, const QPointF& point) const
    {
        // Rounds to whole pixels, so a click cannot land on a half point. The closing distance of
        // 25.5 is therefore tested through shouldAddCoordinate and not with the mouse.
        return widget->mapTo(ui->screen.get(), point.toPoint());
    }
    // Sends the click to the window at the widget's position instead of to the widget itself.
    // Whatever lies on top at that point receives it, so a covered or misplaced button makes the
    // test fail.
    void click(QWidget* widget, const QPointF& point)
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, onScreen(widget, point));
        testsupport::settle();
    }
    void tap(QWidget* widget) { click(widget, QRectF(widget->rect()).center()); }
    // A tap on the map at a point of the screen's map.
    void tapMap(CustomBoundaryViewController* screen, const QPointF& point) { click(screen->customBoundaryView(), point); }
    // The inverse of coordinateAt(): where a map coordinate now lies on the screen. The answer
    // holds for the current camera, so it has to be asked again after the map moves.
    QPointF pointOf(CustomBoundaryViewController* screen, const Coordinate& coordinate)
    {
        return screen->customBoundaryView()->point(coordinate);
    }
    Coordinate coordinateAt(CustomBoundaryViewController* screen, const QPointF& point)
    {
        return MapViewHelpers::coordinates(*screen->customBoundaryView()->mapView(), { point }).first();
    }

    // An alert may be presented by the screen or by the navigation controller around it, so both
    // are asked, the screen first. The cast gives null when nothing is presented or when it is
    // something other than an alert.
    AlertController* alert(CustomBoundaryViewController* screen)
    {
        for (platform::ViewController* c : { static_cast<platform::ViewController*>(screen),
                 static_cast<platform::ViewController*>(navigation) }) {
            if (auto* a = qobject_cast<AlertController*>(c->presentedViewController()))
                return a;
        }
        return nullptr;
    }
    // Does not fail by itself when the wait runs out. It looks once more after settling and may
    // return null, so callers assert the result before they use it.
    AlertController* waitForAlert(CustomBoundaryViewController* screen)
    {
        testsupport::waitUntil([&] { return alert(screen) != nullptr; }, 5000);
        testsupport::settle();
        return alert(screen);
    }
    QStringList buttons(AlertController* a)
    {
        QStringList titles;
        // An action without a title gives an empty string, so the number of entries still equals
        // the number of buttons.
        for (const auto& action : a->actions())
            titles << action->title().value_or(QString());
        return titles;
    }
    // Taps the alert's button with that title through the window.
    void choose(AlertController* a, const QString& title)
    {
        // Titles are matched without regard to case, so the tests do not depend on how the alert
        // capitalises them.
        for (const auto& action : a->actions()) {
            if (action->title().value_or(QString()).compare(title, Qt::CaseInsensitive) == 0) {
                QAbstractButton* button = a->buttonForAction(action.get());
                // A failed assertion here leaves this helper but not the calling test, which goes
                // on to its own checks.
                ASSERT_TRUE(button);
                // The alert may be deleted while it closes. The guarded pointer then turns null,
                // and the wait below does not read a dead object.
                QPointer<AlertController> shown(a);
                QTest::mouseClick(window(), Qt::LeftButton, {}, onScreen(button, QRectF(button->rect()).center()));
                testsupport::settle();
                // Closed means either that the alert is deleted or that nothing presents it any
                // more. Waiting for this keeps the next step from clicking on an alert that is
                // still on its way out.
                EXPECT_TRUE(testsupport::waitUntil([&] { return !shown || !shown->presentingViewController(); }, 5000));
                testsupport::settle();
                return;
            }
        }
        // Reached only when no title matched, since the matching branch returns.
        FAIL() << "no button " << title.toStdString();
    }
    void saveGallery(const QString& name)
    {
        testsupport::saveToGallery(ui->screen.get(), name + QStringLiteral(".png"));
    }
    static QString title(CustomBoundaryViewController* screen) { return screen->navigationItem()->title(); }
    // Keeps a hidden label apart from a visible one with empty text: the first gives nullopt, the
    // second an empty string.
    static std::optional<QString> prompt(CustomBoundaryViewController* screen)
    {
        platform::Label* label = screen->customBoundaryView()->label();
        return label->isHiddenView() ? std::nullopt : std::optional(label->text());
    }
    // Asks for both signs at once. The button hides by moving out past the edge, where its
    // trailing distance is minus its own width, so opacity alone would not prove that it can be
    // seen.
    static bool editingButtonShown(CustomBoundaryViewController* screen)
    {
        return screen->polygonEditingButton()->alpha() > 0 && screen->boundaryEditingButtonTrailing() == 22;
    }
    // Three taps on the map around the middle of the screen, as a finger would.
    void drawTriangle(CustomBoundaryViewController* screen)
    {
        // The third point lies about 211 points from the first, far beyond the closing distance of
        // 25, so it is added as a vertex. The shape stays open with three vertices, ready to
        // finish.
        for (const QPointF& p : { QPointF(120, 300), QPointF(280, 320), QPointF(230, 480) })
            tapMap(screen, p);
    }

    // Declared before the fixture, and so destroyed after it if TearDown has not already released
    // the window.
    Owner owner;
    std::unique_ptr<uitest::ScreenFixture> ui;
    // Set anew by each open(); a value copied out before that call belongs to the earlier stack.
    platform::ViewController* form = nullptr;
    platform::NavigationController* navigation = nullptr;
};

} // namespace

TEST_F(BoundaryScreen, OpenedToDrawOnASearchWithoutBoundaries)
{
    // The same expectations hold on both devices: bar heights, prompts and identifiers do not
    // depend on the screen's size.
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        CustomBoundaryViewController* screen = open(DrawingState::preEditing, {}, profile);
        EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::preEditing);
        EXPECT_EQ(title(screen), QStringLiteral("NEW CUSTOM BOUNDARY"));
        EXPECT_EQ(prompt(screen), QStringLiteral("Tap the map to begin drawing a boundary"));
        EXPECT_EQ(screen->polygonTextField()->text(), QStringLiteral("Custom Boundary 1"));
        // The identifier carries the current text, so it changes with the name and loses its
        // suffix when the field is empty.
        EXPECT_EQ(screen->polygonTextField()->accessibilityIdentifier(),
            QStringLiteral("Polygon Name TextField: Custom Boundary 1"));
        EXPECT_EQ(screen->colorPickerButton()->accessibilityIdentifier(), QStringLiteral("Polygon Color: #37d2be"));
        EXPECT_TRUE(screen->addBoundaryButton()->isHiddenView());
        EXPECT_FALSE(screen->isUndoButtonShown());
        // The flag and the opacity are checked separately, because the state could be right while
        // the button is still drawn.
        EXPECT_EQ(screen->undoButton()->alpha(), 0);
        EXPECT_EQ(screen->undoButton()->accessibilityIdentifier(), QStringLiteral("Undo Button"));
        // The undo arrow is the editor's own picture; the market report's PDF button has another.
        EXPECT_EQ(screen->undoButton()->image(platform::ControlState::normal),
            UIImage::named(QStringLiteral("boundaryUndo")).value_or(QImage()));
        // Needed besides the comparison above: if the picture were missing, both sides would be
        // null images and would compare equal.
        EXPECT_FALSE(screen->undoButton()->image(platform::ControlState::normal).isNull());
        EXPECT_EQ(screen->editingToolBarHeight(), 56);
        // The first check reads the height that was asked for, this one the height that layout
        // really gave the bar.
        EXPECT_EQ(screen->editingToolBarView()->frame().height(), 56);
        EXPECT_EQ(screen->colorPickerViewHeight(), 0);
        EXPECT_FALSE(editingButtonShown(screen));
        // Hidden means pushed out by exactly its own width, so the expected value is taken from
        // the frame and not written as a number.
        EXPECT_EQ(screen->boundaryEditingButtonTrailing(), -screen->polygonEditingButton()->frame().width());
        EXPECT_EQ(screen->tagCollectionContainerHeight(), 0);
        // While drawing, the canvas takes taps as new vertices. It changes to panning once the
        // shape is closed or the list is shown.
        EXPECT_EQ(screen->customBoundaryView()->canvasView()->gesture(), CanvasGesture::tap);
        EXPECT_FALSE(screen->customBoundaryView()->isShapeClose);
        EXPECT_FALSE(screen->navigationController()->isInteractivePopGestureEnabled());
        // The bundled style is on the map.
        EXPECT_FALSE(screen->customBoundaryView()->mapView()->model().style().isEmpty());
    }
}

TEST_F(BoundaryScreen, DefaultNamesAndColoursTakeTurns)
{
    const struct
    {
        // How many boundaries the search already has. The default name takes this number plus one.
        int stored;
        QString name;
        // The colours go round: with six stored the next one has the first colour again, the same
        // as with none stored.
        QString color;
    } cases[] = { { 1, QStringLiteral("Custom Boundary 2"), QStringLiteral("#1a9dec") },
        { 2, QStringLiteral("Custom Boundary 3"), QStringLiteral("#fe8500") },
        { 6, QStringLiteral("Custom Boundary 7"), QStringLiteral("#37d2be") } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.stored);
        CustomBoundaryViewController* screen = open(DrawingState::preEditing, storedList(k.stored));
        EXPECT_EQ(screen->polygonTextField()->text(), k.name);
        EXPECT_EQ(hex(screen->polygonColor()), k.color);
        EXPECT_EQ(screen->colorPickerButton()->accessibilityIdentifier(), QStringLiteral("Polygon Color: ") + k.color);
        // The add button shows, turned to cancel.
        EXPECT_FALSE(screen->addBoundaryButton()->isHiddenView());
        // A plus sign turned by 45 degrees reads as a cross, so one button serves for both add and
        // cancel. The angle is read back from a transform, hence the tolerance.
        EXPECT_NEAR(UIViewExtension::transformDegrees(screen->addBoundaryButton()), 45, 0.01);
        EXPECT_EQ(screen->addBoundaryButton()->accessibilityIdentifier(), QStringLiteral("Add New Button: cancel"));
    }
}

TEST_F(BoundaryScreen, OpenedOnTheListOfBoundaries)
{
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        const QList<Polygon> list = storedList(3);
        CustomBoundaryViewController* screen = open(DrawingState::none, list, profile);
        EXPECT_EQ(title(screen), QStringLiteral("CUSTOM BOUNDARIES"));
        EXPECT_EQ(prompt(screen), std::nullopt);
        EXPECT_EQ(screen->editingToolBarHeight(), 0);
        EXPECT_FALSE(screen->addBoundaryButton()->isHiddenView());
        EXPECT_NEAR(UIViewExtension::transformDegrees(screen->addBoundaryButton()), 0, 0.01);
        EXPECT_EQ(screen->addBoundaryButton()->accessibilityIdentifier(), QStringLiteral("Add New Button: add"));
        EXPECT_TRUE(screen->viewModel()->showBoundaryList);
        // 56 for each row and 15.5 besides the rows: three rows make 183.5.
        EXPECT_EQ(screen->tagCollectionContainerHeight(), 56 * 3 + 15.5);
        EXPECT_EQ(screen->customBoundaryView()->canvasView()->gesture(), CanvasGesture::pan);
        // Every stored boundary is a polygon on the map, and the map is framed on them.
        platform::map::MapView* map = screen->customBoundaryView()->mapView();
        // The camera may still be moving when open() returns, so the check is repeated, settling
        // each time, until every corner is inside the view or the wait runs out.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            const QRectF visible(QPointF(0, 0), map->model().viewSize());
            for (const Polygon& p : list)
                for (const Coordinate& c : p.coordinates)
                    if (!visible.contains(MapViewHelpers::point(*map, c)))
                        return false;
            return true;
        }, 5000));
        // One overlay for each stored boundary, and none left over from a drawing.
        EXPECT_EQ(map->model().overlays().size(), 3);
    }
    // Many boundaries: the open panel stops at 218; the handle collapses it to one row.
    CustomBoundaryViewController* screen = open(DrawingState::none, storedList(6));
    // Six rows would need 56 * 6 + 15.5 = 351.5, so here the upper limit decides and not the
    // count.
    EXPECT_EQ(screen->tagCollectionContainerHeight(), 218);
    screen->tagCollectionContainerTouched(screen->tagCollectionContainer(), nullptr);
    // One row: 56 + 15.5.
    EXPECT_EQ(screen->tagCollectionContainerHeight(), 71.5);
    EXPECT_FALSE(screen->viewModel()->showBoundaryList);
    // A drag of the handle: the height follows, the flag only at its end.
    screen->tagCollectionContainerUpdate(screen->tagCollectionContainer(), 120, std::nullopt, false);
    // The update without a flag changes the height alone, so the panel can stand at 120 while it
    // still counts as collapsed.
    EXPECT_EQ(screen->tagCollectionContainerHeight(), 120);
    EXPECT_FALSE(screen->viewModel()->showBoundaryList);
    screen->tagCollectionContainerUpdate(screen->tagCollectionContainer(), 218, true, true);
    testsupport::settle();
    EXPECT_TRUE(screen->viewModel()->showBoundaryList);
    // Read from the laid-out frame after settling, so it proves that the panel really reached the
    // height.
    EXPECT_EQ(screen->tagCollectionContainer()->frame().height(), 218);
}

// The map opens on the search's own area in every state: framed on the search's boundaries when it has any
// (a new one is drawn among them), else on the area its opener hands it (the search's neighborhoods). At the
// city's default zoom the market was a patch of the map and a stored boundary a dot.
TEST_F(BoundaryScreen, TheMapOpensOnTheSearchsOwnArea)
{
    // These squares span 0.016 degrees north to south and 0.004 east to west, well inside the 0.03
    // by 0.03 box below except for a sliver at the north. Framing the box would leave them small,
    // so the two outcomes can be told apart.
    const QList<Polygon> list = storedList(3);
    QList<Coordinate> boundaryPoints;
    for (const Polygon& p : list)
        boundaryPoints << p.coordinates;
    const QList<Coordinate> neighborhoods { { 40.70, -74.02 }, { 40.73, -74.02 }, { 40.73, -73.99 }, { 40.70, -73.99 } };
    // One opening of the screen: what it is given, and the points that the map is expected to
    // frame.
    struct Case
    {
        const char* name;
        DrawingState state;
        QList<Polygon> boundaries;
        QList<Coordinate> opening;
        QList<Coordinate> framed;
    };
    // The first two cases hand over both the boundaries and an opening area and expect the
    // boundaries to win. The third has no boundaries, so the opening area is what remains.
    const QList<Case> cases {
        { "the list of boundaries", DrawingState::none, list, neighborhoods, boundaryPoints },
        { "a new boundary among stored ones", DrawingState::preEditing, list, neighborhoods, boundaryPoints },
        { "the first boundary of a search", DrawingState::preEditing, {}, neighborhoods, neighborhoods },
    };
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        for (const Case& c : cases) {
            // Device and case are both C strings, which cannot be added to each other, so the
            // first is made a std::string.
            SCOPED_TRACE(std::string(device) + ": " + c.name);
            CustomBoundaryViewController* screen = open(c.state, c.boundaries, profile, c.opening);
            ASSERT_TRUE(screen);
            platform::map::MapView* map = screen->customBoundaryView()->mapView();
            // Framed: every point in sight, and together they span most of the map one way or the other.
            const bool framed = testsupport::waitUntil([&] {
                testsupport::settle();
                const QSizeF size = map->model().viewSize();
                QRectF spanned;
                for (const Coordinate& coordinate : c.framed) {
                    const QPointF at = MapViewHelpers::point(*map, coordinate);
                    // One point of tolerance on each side, so that a corner lying exactly on the
                    // edge, or rounded just past it, still counts as in sight.
                    if (!QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1).contains(at))
                        return false;
                    // Joining rectangles ignores a null one, so a point with no size would be
                    // lost. Each point is therefore given a tiny size, and the first one starts
                    // the joined area.
                    spanned = spanned.isNull() ? QRectF(at, QSizeF(0.001, 0.001)) : spanned.united(QRectF(at, QSizeF(0.001, 0.001)));
                }
                // One direction is enough, because the shape of the area seldom matches that of
                // the map. On a view of 400 by 800, a span wider than 200 or taller than 400
                // passes. Without this test a map zoomed far out would pass too.
                return spanned.width() > size.width() / 2 || spanned.height() > size.height() / 2;
            }, 5000);
            // Gathers the final position of each point for the failure message, which with zoom
            // and view size tells whether the map was too far out or looking elsewhere.
            QString where;
            for (const Coordinate& coordinate : c.framed) {
                const QPointF at = MapViewHelpers::point(*map, coordinate);
                where += QStringLiteral(" (%1, %2)").arg(at.x()).arg(at.y());
            }
            EXPECT_TRUE(framed) << "zoom " << map->model().camera().zoom << " in " << map->model().viewSize().width()
                                << " x " << map->model().viewSize().height() << ":" << where.toStdString();
        }
    }
}

TEST_F(BoundaryScreen, DrawingClosingAndSavingThroughTheWindow)
{
    // Follows one boundary from the first tap to the saved list: preEditing, addMorePoint,
    // readyToFinish, finished, saved. Each step starts from the state the previous one left, so
    // the order of the taps matters.
    CustomBoundaryViewController* screen = open(DrawingState::preEditing);
    tapMap(screen, QPointF(120, 300));
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::addMorePoint);
    EXPECT_EQ(prompt(screen), QStringLiteral("Tap to add another point"));
    EXPECT_FALSE(screen->addBoundaryButton()->isHiddenView());
    EXPECT_TRUE(screen->isUndoButtonShown());
    tapMap(screen, QPointF(280, 320));
    // With two vertices a tap close to the first adds nothing.
    tapMap(screen, QPointF(128, 306));
    // The tap was 8 across and 6 down from the first vertex, a distance of 10. That is within
    // closing range, but two vertices make no area, so it neither closes the shape nor adds a
    // point.
    EXPECT_EQ(screen->viewModel()->coordinates.size(), 2);
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::addMorePoint);
    tapMap(screen, QPointF(230, 480));
    // The third vertex is what makes finishing possible.
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::readyToFinish);
    EXPECT_EQ(prompt(screen), QStringLiteral("Tap the first point or tap finish to close the boundary"));
    EXPECT_EQ(screen->polygonEditingButton()->title(platform::ControlState::normal), QStringLiteral("FINISH"));
    EXPECT_TRUE(editingButtonShown(screen));
    // FINISH stays enabled with an empty name.
    screen->polygonTextField()->setText(QString());
    // Passes the empty name to the check that decides about the button. In this state the name
    // does not count, since the button here closes the shape and stores nothing.
    screen->shouldEnableSaveButton(QString());
    EXPECT_EQ(screen->polygonEditingButton()->alpha(), 1);
    screen->polygonTextField()->setText(QStringLiteral("Custom Boundary 1"));
    // The open line: one map line, dots on the canvas.
    EXPECT_TRUE(screen->customBoundaryView()->progressLine());

    // A tap 10 points from the first vertex closes the shape.
    tapMap(screen, QPointF(126, 308));
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::finished);
    // Still three: the closing tap joins the line to the first vertex and adds no vertex of its
    // own.
    EXPECT_EQ(screen->viewModel()->coordinates.size(), 3);
    EXPECT_EQ(prompt(screen), QStringLiteral("Tap save to add this boundary to your search"));
    EXPECT_EQ(screen->polygonEditingButton()->title(platform::ControlState::normal), QStringLiteral("SAVE"));
    EXPECT_EQ(screen->customBoundaryView()->canvasView()->gesture(), CanvasGesture::pan);
    EXPECT_TRUE(screen->customBoundaryView()->isShapeClose);
    // Handles belong to a closed shape, where they let its vertices be dragged.
    EXPECT_FALSE(screen->customBoundaryView()->canvasView()->handles().isEmpty());
    EXPECT_TRUE(owner.updates.isEmpty()) << "nothing reaches the owner before SAVE";

    // An empty name disables SAVE, which then does nothing; one character enables it again.
    screen->polygonTextField()->clear();
    // With no text the identifier has no colon and no name after it.
    EXPECT_EQ(screen->polygonTextField()->accessibilityIdentifier(), QStringLiteral("Polygon Name TextField"));
    EXPECT_EQ(screen->polygonEditingButton()->alpha(), 0.3);
    EXPECT_FALSE(screen->polygonEditingButton()->isUserInteractionEnabled());
    // Called directly, because a click would already be stopped by the disabled button. This shows
    // that the handler itself refuses an empty name.
    screen->polygonEditingButtonTouched();
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::finished);
    // Gives the field focus, which also sets up the later check that saving takes the focus away
    // again.
    screen->polygonTextField()->becomeFirstResponder();
    screen->polygonTextField()->insertText(QStringLiteral(" "));
    EXPECT_EQ(screen->polygonEditingButton()->alpha(), 1);

    // A name of one space is a name: SAVE stores it and the owner has it at once.
    tap(screen->polygonEditingButton());
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::saved);
    // Must be fatal: the checks below read the first element, which an empty list does not have.
    ASSERT_EQ(owner.list.size(), 1);
    EXPECT_EQ(owner.list.first().displayName, QStringLiteral(" "));
    EXPECT_EQ(owner.list.first().coordinates.size(), 3);
    EXPECT_EQ(hex(owner.list.first().color), QStringLiteral("#37d2be"));
    EXPECT_EQ(title(screen), QStringLiteral("CUSTOM BOUNDARIES"));
    EXPECT_EQ(prompt(screen), std::nullopt);
    EXPECT_EQ(screen->editingToolBarHeight(), 0);
    EXPECT_FALSE(screen->isUndoButtonShown());
    // One stored boundary gives one row, 71.5 in all, so the panel is open on the new list.
    EXPECT_EQ(screen->tagCollectionContainerHeight(), 56 + 15.5);
    EXPECT_FALSE(screen->polygonTextField()->isFirstResponder());

    // The add button begins the next one, numbered and coloured in turn.
    tap(screen->addBoundaryButton());
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::preEditing);
    // The number comes from the count of stored boundaries and not from their names. The one just
    // saved is called by a single space, and the next is still number 2.
    EXPECT_EQ(screen->polygonTextField()->text(), QStringLiteral("Custom Boundary 2"));
    EXPECT_EQ(hex(screen->polygonColor()), QStringLiteral("#1a9dec"));
}

// Adds coordinates directly instead of clicking, since a click is rounded to whole pixels and
// could not tell 25 from 25.5.
TEST_F(BoundaryScreen, TheClosingDistanceInScreenPoints)
{
    // 25 points from the first vertex closes, 25.5 adds a fourth; with two vertices a close tap is ignored.
    const struct
    {
        // Vertices placed before the tap under test; the last field is how many there should be
        // after it.
        int vertices;
        double distance;
        DrawingState state;
        int after;
    } cases[] = { { 3, 25.0, DrawingState::finished, 3 }, { 3, 25.5, DrawingState::readyToFinish, 4 },
        { 2, 10, DrawingState::addMorePoint, 2 }, { 1, 0, DrawingState::addMorePoint, 1 } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.distance);
        CustomBoundaryViewController* screen = open(DrawingState::preEditing);
        // Far more than 25 points apart from one another, so none of the placed vertices can close
        // the shape by itself.
        const QList<QPointF> points { { 100, 300 }, { 300, 320 }, { 250, 500 } };
        for (int i = 0; i < k.vertices; ++i)
            screen->shouldAddCoordinate(coordinateAt(screen, points[i]));
        // Read back from the stored coordinate, so the distance is measured from where the vertex
        // really lies on the screen.
        const QPointF first = pointOf(screen, screen->viewModel()->coordinates.first());
        // The offset is purely vertical, so its length is exactly the distance of the case. With
        // one vertex and distance 0 the same point is tapped twice, and the count stays 1.
        screen->shouldAddCoordinate(coordinateAt(screen, first + QPointF(0, k.distance)));
        EXPECT_EQ(screen->viewModel()->drawingState(), k.state);
        EXPECT_EQ(screen->viewModel()->coordinates.size(), k.after);
    }
}

TEST_F(BoundaryScreen, ColoursUndoAndCancel)
{
    CustomBoundaryViewController* screen = open(DrawingState::preEditing);
    tap(screen->colorPickerButton());
    EXPECT_EQ(screen->colorPickerViewHeight(), 46);
    tap(screen->colorPickerButton());
    EXPECT_EQ(screen->colorPickerViewHeight(), 46) << "a second touch leaves it open";
    // The third colour: the picker closes, the dot and the drawing take it.
    const QRectF picker = screen->colorPickerView()->frame();
    // The picker's width is shared by six colours, and 2.5 of those widths is the middle of the
    // third. At a width of 390 each has 65 and the click lands at 162.5 before rounding.
    click(screen->view(), QPointF(picker.width() / 6 * 2.5, picker.center().y()));
    EXPECT_EQ(screen->colorPickerViewHeight(), 0);
    EXPECT_EQ(hex(screen->polygonColor()), QStringLiteral("#fe8500"));
    EXPECT_EQ(screen->colorPickerButton()->accessibilityIdentifier(), QStringLiteral("Polygon Color: #fe8500"));
    // The map view keeps its own colour for the drawing, so it is checked apart from the button's.
    EXPECT_EQ(hex(screen->customBoundaryView()->color), QStringLiteral("#fe8500"));

    // Undo from one vertex to none keeps the chosen name and colour.
    screen->polygonTextField()->setText(QStringLiteral("Riverside"));
    tapMap(screen, QPointF(150, 400));
    ASSERT_TRUE(screen->isUndoButtonShown());
    tap(screen->undoButton());
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::preEditing);
    EXPECT_TRUE(screen->viewModel()->coordinates.isEmpty());
    // The state is the same as on opening, but the defaults are not filled in again. Going back by
    // undo must not overwrite what the user typed or chose.
    EXPECT_EQ(screen->polygonTextField()->text(), QStringLiteral("Riverside"));
    EXPECT_EQ(hex(screen->polygonColor()), QStringLiteral("#fe8500"));
    EXPECT_FALSE(screen->isUndoButtonShown());

    // Cancel while the first boundary is drawn: preEditing again with an empty map.
    drawTriangle(screen);
    ASSERT_EQ(screen->viewModel()->coordinates.size(), 3);
    // While a boundary is being drawn this button means cancel, so the tap drops the vertices.
    tap(screen->addBoundaryButton());
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::preEditing);
    EXPECT_TRUE(screen->viewModel()->coordinates.isEmpty());
    // Clearing the coordinates is not enough: the line drawn for them must leave the map as well.
    EXPECT_TRUE(screen->customBoundaryView()->mapView()->model().overlays().isEmpty());
    EXPECT_TRUE(owner.updates.isEmpty());

    // With stored boundaries cancel goes back to the list.
    screen = open(DrawingState::preEditing, storedList(2));
    drawTriangle(screen);
    tap(screen->addBoundaryButton());
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::none);
    EXPECT_TRUE(screen->viewModel()->showBoundaryList);
    // Two rows, 127.5: the stored boundaries are both still there and the panel is open.
    EXPECT_EQ(screen->tagCollectionContainerHeight(), 56 * 2 + 15.5);
    EXPECT_TRUE(owner.updates.isEmpty());
}

TEST_F(BoundaryScreen, UndoOfAClosedShapeAndItsHandles)
{
    CustomBoundaryViewController* screen = open(DrawingState::preEditing);
    drawTriangle(screen);
    // The button closes the shape without a tap on the first vertex, the second of the two ways to
    // finish.
    screen->polygonEditingButtonTouched();
    ASSERT_TRUE(screen->viewModel()->isFinishedState());
    // A vertex handle dragged through the window: one recorded step, undo shown.
    CanvasView* canvas = screen->customBoundaryView()->canvasView();
    // Kept from before the drag, as the reference for both the moved and the restored position.
    const QPointF vertex = pointOf(screen, screen->viewModel()->coordinates[1]);
    const QPoint from = onScreen(canvas, vertex);
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    // The drag comes in two moves, and the undo below must take back both at once, because one
    // press and release records one step.
    QTest::mouseMove(window(), from + QPoint(15, 0), 20);
    QTest::mouseMove(window(), from + QPoint(15, 40), 20);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(15, 40), 20);
    testsupport::settle();
    // The flag must be down after the release, or the canvas would still count as being in a drag.
    EXPECT_FALSE(canvas->panBegan);
    EXPECT_TRUE(screen->isUndoButtonShown());
    EXPECT_TRUE(screen->viewModel()->isUndoAvailable());
    // The pointer ended 40 points below where it was pressed, so the vertex must be 40 lower as
    // well. The tolerance allows for the conversion from screen to map and back.
    EXPECT_NEAR(pointOf(screen, screen->viewModel()->coordinates[1]).y(), vertex.y() + 40, 1e-6);
    tap(screen->undoButton());
    EXPECT_NEAR(pointOf(screen, screen->viewModel()->coordinates[1]).y(), vertex.y(), 1e-6);
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::finished);
    // Nothing more recorded: undo opens the shape again.
    tap(screen->undoButton());
    // The order of undo on a closed shape: first the recorded drags, newest first, and then the
    // closing itself. The vertices stay, and the button offers FINISH again.
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::readyToFinish);
    EXPECT_EQ(screen->polygonEditingButton()->title(platform::ControlState::normal), QStringLiteral("FINISH"));
}

TEST_F(BoundaryScreen, StoredBoundariesOpenForEditingAndAreDeletedOnConfirmation)
{
    CustomBoundaryViewController* screen = open(DrawingState::none, storedList(3));
    // A copy, because saving and deleting replace the owner's list.
    const QList<Polygon> before = owner.list;

    // Opened and cancelled: unchanged.
    screen->tagCollectionContainerEditTagAt(screen->tagCollectionContainer(), 1);
    // A stored boundary is already closed, so editing starts in the finished state and a single
    // press of the button saves it.
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::finished);
    EXPECT_EQ(screen->polygonTextField()->text(), QStringLiteral("Area 2"));
    EXPECT_EQ(hex(screen->polygonColor()), QStringLiteral("#1a9dec"));
    EXPECT_EQ(screen->viewModel()->coordinates, before[1].coordinates);
    EXPECT_EQ(screen->tagCollectionContainerHeight(), 0);
    // Being open for editing does not count as in progress by itself. Only the changes made below
    // turn this true, and it decides whether leaving asks a question.
    EXPECT_FALSE(screen->hasBoundaryInProgress());
    // Here the button means cancel, and since the list is not empty the screen goes back to it.
    tap(screen->addBoundaryButton());
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::none);
    EXPECT_TRUE(owner.updates.isEmpty());
    EXPECT_EQ(owner.list.size(), 3);
    // An index outside the list does nothing.
    screen->tagCollectionContainerEditTagAt(screen->tagCollectionContainer(), 3);
    // Three boundaries have the indexes 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::none);

    // Opened, renamed and recoloured, saved: in place.
    screen->tagCollectionContainerEditTagAt(screen->tagCollectionContainer(), 1);
    screen->polygonTextField()->setText(QStringLiteral("Harbor edge"));
    // Calls the picker's handler with a colour and its index, without opening the picker. Palette
    // index 5 is the last of the six.
    screen->colorPickerViewSelect(screen->colorPickerView(), UIColor::colorPickerViewColor(5), 5);
    EXPECT_TRUE(screen->hasBoundaryInProgress());
    screen->polygonEditingButtonTouched();
    ASSERT_EQ(owner.list.size(), 3);
    // The saved boundary keeps its place at index 1 and the count stays 3: editing replaces the
    // entry and does not append one.
    EXPECT_EQ(owner.list[1].displayName, QStringLiteral("Harbor edge"));
    EXPECT_EQ(hex(owner.list[1].color), QStringLiteral("#ea6656"));
    EXPECT_EQ(owner.list[1].coordinates, before[1].coordinates);
    EXPECT_EQ(owner.list[0].displayName, QStringLiteral("Area 1"));

    // Delete: the question with the boundary's name; Cancel keeps it.
    screen->tagCollectionContainerRemoveTagAt(screen->tagCollectionContainer(), 2);
    AlertController* question = waitForAlert(screen);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->alertTitle().value_or(QString()), QString());
    // Compared in upper case, so that the wording matters and the capitals do not. Index 2 is the
    // boundary named "Area 3".
    EXPECT_EQ(question->message().value_or(QString()).toUpper(), QStringLiteral("WOULD YOU LIKE TO DELETE AREA 3?"));
    QStringList titles = buttons(question);
    // Sorted first, so the check is about which buttons there are and not about their order.
    titles.sort(Qt::CaseInsensitive);
    EXPECT_EQ(titles.join(u',').toUpper(), QStringLiteral("CANCEL,YES"));
    choose(question, QStringLiteral("Cancel"));
    EXPECT_EQ(owner.list.size(), 3);

    // Yes on each in turn; the last one leaves the list empty and starts a new boundary.
    for (int left = 3; left > 0; --left) {
        // Index 0 each time, since the remaining boundaries move up after a deletion. The list
        // shrinks from 3 to 2, 1 and 0, and each removal needs its own answer.
        screen->tagCollectionContainerRemoveTagAt(screen->tagCollectionContainer(), 0);
        AlertController* a = waitForAlert(screen);
        ASSERT_TRUE(a);
        choose(a, QStringLiteral("Yes"));
        EXPECT_EQ(owner.list.size(), left - 1);
    }
    // The owner is told about the empty list too; otherwise it would keep the last boundary that
    // was deleted.
    EXPECT_TRUE(owner.updates.last().isEmpty());
    // With no boundary left there is no list to show, so the screen starts a new one, and its
    // numbering begins at 1 again.
    EXPECT_EQ(screen->viewModel()->drawingState(), DrawingState::preEditing);
    EXPECT_EQ(screen->polygonTextField()->text(), QStringLiteral("Custom Boundary 1"));
}

TEST_F(BoundaryScreen, TheBackButtonAsksBeforeABoundaryInProgressIsDropped)
{
    CustomBoundaryViewController* screen = open(DrawingState::preEditing, storedList(1));
    platform::View* back = navigation->navigationBar()->backButtonView();
    ASSERT_TRUE(back);
    tapMap(screen, QPointF(150, 400));
    // A single vertex is enough to make leaving ask first.
    ASSERT_TRUE(screen->hasBoundaryInProgress());

    tap(back);
    AlertController* question = waitForAlert(screen);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->alertTitle().value_or(QString()), QString());
    EXPECT_EQ(question->message().value_or(QString()).toUpper(), QStringLiteral("WOULD YOU LIKE TO DISCARD THIS BOUNDARY?"));
    choose(question, QStringLiteral("Cancel"));
    EXPECT_EQ(navigation->topViewController(), screen);
    // Cancelling the question leaves the drawing as it was, vertex included.
    EXPECT_EQ(screen->viewModel()->coordinates.size(), 1);

    tap(back);
    question = waitForAlert(screen);
    ASSERT_TRUE(question);
    choose(question, QStringLiteral("Yes"));
    // The pop may take some time after the answer, so the top of the stack is polled instead of
    // read once.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() == form;
    }, 5000));
    EXPECT_EQ(owner.list.size(), 1) << "the drawn boundary is dropped, the stored one stays";
    EXPECT_TRUE(owner.updates.isEmpty()) << "nothing is handed back on leaving";

    // Nothing in progress (a stored boundary opened and left as it was): the screen goes at once.
    screen = open(DrawingState::none, storedList(2));
    screen->tagCollectionContainerEditTagAt(screen->tagCollectionContainer(), 0);
    // Leaving may delete the screen at once. The guarded pointer lets the next check ask for an
    // alert only while the screen still exists.
    QPointer<CustomBoundaryViewController> guarded(screen);
    // Fetched again from the bar, because open() built a new navigation controller and the earlier
    // button belonged to the old one.
    tap(navigation->navigationBar()->backButtonView());
    EXPECT_FALSE(guarded && alert(guarded));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() == form;
    }, 5000));
    // Back on the form, its own back button pops as before.
    auto* second = new platform::ViewController;
    // A plain controller is pushed to show that the question does not stay behind on the
    // navigation stack once the boundary screen has left it.
    navigation->pushViewController(second, false);
    testsupport::settle();
    tap(navigation->navigationBar()->backButtonView());
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(BoundaryScreen, TheNameKeepsAnyTextAsTyped)
{
    CustomBoundaryViewController* screen = open(DrawingState::preEditing);
    drawTriangle(screen);
    // Closes the shape first, because the name decides about the button only in the finished
    // state.
    screen->polygonEditingButtonTouched();
    ASSERT_TRUE(screen->viewModel()->isFinishedState());
    platform::TextField* field = screen->polygonTextField();

    // Typed through the window: a click into the field, then keys.
    tap(field);
    field->clear();
    // A byte array is walked without the terminating zero; a loop over a plain literal would send
    // that as one more key.
    for (const char key : QByteArrayLiteral("North"))
        QTest::keyClick(window(), key);
    testsupport::settle();
    const bool keysReachTheField = field->text() == QStringLiteral("North");
    // Starts over from an empty field, so that letters which did arrive through the window are not
    // counted twice.
    if (!keysReachTheField) {
        // Keys from the display do not reach text fields yet: typed as the field's own input.
        field->becomeFirstResponder();
        field->clear();
        field->insertText(QStringLiteral("North"));
    }
    EXPECT_EQ(field->text(), QStringLiteral("North"));
    // Written to the test report, so a run shows which way the text came in although both ways
    // pass.
    RecordProperty("keys_through_the_window", keysReachTheField ? "yes" : "no");
    // Return ends the typing: the text stays and the field gives up the focus.
    field->pressReturn();
    EXPECT_EQ(field->accessibilityIdentifier(), QStringLiteral("Polygon Name TextField: North"));
    EXPECT_FALSE(field->isFirstResponder());

    // 300 letters, then accents, Chinese characters, right-to-left letters and emoji built of
    // several code points. Cutting the text short or changing its characters anywhere on the way
    // would show in the comparisons.
    const QString longName = QString(300, u'x') + QStringLiteral(" Ünïcödé 東京 שלום 🏙️👩‍👩‍👧");
    field->becomeFirstResponder();
    field->clear();
    field->insertText(longName);
    EXPECT_EQ(field->text(), longName);
    EXPECT_EQ(screen->polygonEditingButton()->alpha(), 1);
    // Backspace down to nothing disables SAVE at the last character.
    field->clear();
    field->insertText(QStringLiteral("ab"));
    field->deleteBackward();
    // One letter is left at this point, so the button is still enabled; the next backspace empties
    // the field.
    EXPECT_EQ(screen->polygonEditingButton()->alpha(), 1);
    field->deleteBackward();
    EXPECT_EQ(screen->polygonEditingButton()->alpha(), 0.3);
    field->insertText(longName);
    screen->polygonEditingButtonTouched();
    ASSERT_EQ(owner.list.size(), 1);
    // The stored name equals the typed one in full, so nothing is trimmed between field and owner
    // either.
    EXPECT_EQ(owner.list.first().displayName, longName);

    // A self-crossing shape, and taps anywhere (water, outside the market) are vertices like any other.
    tap(screen->addBoundaryButton());
    // The first line runs from (100, 300) to (300, 500) and the third from (300, 300) to (100,
    // 500), so they cross at (200, 400). Every later point is at least 200 from the first, so none
    // of them closes the shape.
    for (const QPointF& p : { QPointF(100, 300), QPointF(300, 500), QPointF(300, 300), QPointF(100, 500) })
        tapMap(screen, p);
    // The first press is FINISH and closes the shape, the second is SAVE and stores it.
    screen->polygonEditingButtonTouched();
    screen->polygonEditingButtonTouched();
    ASSERT_EQ(owner.list.size(), 2);
    // Four taps, four vertices: neither the crossing nor the closing adds a point.
    EXPECT_EQ(owner.list.last().coordinates.size(), 4);
}

// The screen's states as pictures, phone and tablet, in gallery/boundary-drawing-*.png.
TEST_F(BoundaryScreen, Gallery)
{
    for (const auto& [device, profile] : { std::pair { "phone", platform::DeviceProfile::phone() },
             std::pair { "tablet", platform::DeviceProfile::tablet() } }) {
        SCOPED_TRACE(device);
        // The device name is copied into the lambda under its own name, because a structured
        // binding cannot be captured directly before C++20.
        auto picture = [&, device = device](const char* name) {
            saveGallery(QStringLiteral("boundary-drawing-%1-%2").arg(QLatin1String(name), QLatin1String(device)));
        };
        // Opened to draw on a search without boundaries.
        CustomBoundaryViewController* screen = open(DrawingState::preEditing, {}, profile);
        picture("new");
        // Three vertices: the line, the dots, FINISH and undo.
        drawTriangle(screen);
        // Fatal, so that a picture is not saved under the name of a state that the screen did not
        // reach.
        ASSERT_EQ(screen->viewModel()->drawingState(), DrawingState::readyToFinish);
        picture("open");
        // Closed: outline, vertex and mid-point handles, SAVE.
        tapMap(screen, QPointF(124, 304));
        ASSERT_EQ(screen->viewModel()->drawingState(), DrawingState::finished);
        picture("finished");
        tap(screen->colorPickerButton());
        ASSERT_EQ(screen->colorPickerViewHeight(), 46);
        picture("colors");
        // The discard question when leaving with it.
        tap(navigation->navigationBar()->backButtonView());
        AlertController* question = waitForAlert(screen);
        ASSERT_TRUE(question);
        picture("discard");
        // The alert is closed before the next screen is opened in its place.
        choose(question, QStringLiteral("Cancel"));

        // Three stored boundaries, the panel open, the map framed on them.
        screen = open(DrawingState::none, storedList(3), profile);
        platform::map::MapView* map = screen->customBoundaryView()->mapView();
        // The result is not checked, so a slow map costs the wait and not the test. A map that has
        // not yet begun to move is also not moving, so the zoom must have passed 12 as well before
        // the picture is taken.
        testsupport::waitUntil([&] {
            testsupport::settle();
            return !map->model().isMoving() && map->model().camera().zoom > 12;
        }, 3000);
        picture("list");
        screen->tagCollectionContainerRemoveTagAt(screen->tagCollectionContainer(), 1);
        question = waitForAlert(screen);
        ASSERT_TRUE(question);
        picture("delete");
        // Answered with Cancel, since only the picture of the question is wanted and the boundary
        // may stay.
        choose(question, QStringLiteral("Cancel"));
    }
}

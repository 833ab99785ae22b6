// How the screens that other screens open are reached: through their opener, as a user reaches them.

#include "Veltmoor/App/crawl/Openers.h"

#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Boundary/CanvasView.h"
#include "Veltmoor/Boundary/CustomBoundaryView.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewModel.h"
#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/map/Coordinate.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QLineF>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace veltmoor::crawl {

// Drives one hop of a chain. The caller has already opened `first`, so this settles it, runs
// `then` once and polls the shell's topmost screen for up to 20 seconds. The result is an empty
// Opened when `first` has no screen, when `then` returns false, or when nothing new has shown by
// the end. Hops nest: tagEditor passes the result of listingsTags, itself a hop from the listing,
// as its own `first`.
Opened through(Crawler& c, const Opened& first, const std::function<bool(const Opened&)>& then)
{
    // A failed hop hands an empty Opened to the next, so a longer chain stops here without calling
    // `then` on a missing screen.
    if (!first.screen)
        return {};
    c.runClock();
    c.answerQuestions();
    if (!then(first)) {
        if (crawlDebug())
            std::fprintf(stderr, "THROUGH: the opener refused on %s\n", first.screen ? first.screen->metaObject()->className() : "-");
        return {};
    }
    // The new screen comes once its opener's load and the shell's transition are done, which on a loaded
    // machine takes a while: polled for until it shows.
    auto isNew = [&first](const Opened& top) {
        // New means another screen, or the same screen with another root. A null root on the same
        // screen does not count, as it gives nothing to tell from the opener.
        return top.screen && (top.screen != first.screen || (top.root && top.root != first.root));
    };
    Opened top;
    // Each turn runs the clock, answers what is asked and reads the top afresh, since an
    // unanswered question could hold the new screen back. A visible ZarHUD keeps the wait going
    // even when the new screen is already on top.
    testsupport::waitUntil([&] {
        c.runClock(50);
        c.answerQuestions();
        top = c.topmost();
        return isNew(top) && !ZarHUD::sharedHUD().isVisible();
    }, 20000);
    if (crawlDebug())
        std::fprintf(stderr, "THROUGH: from %s to %s\n", first.screen ? first.screen->metaObject()->className() : "-",
            top.screen ? top.screen->metaObject()->className() : "-");
    // The top is judged again here because the wait may have run out: the opener still on top then
    // gives an empty Opened, not the opener passed off as the new screen.
    return isNew(top) ? top : Opened {};
}

// Holding `open` by reference is enough, as `through` calls the lambda before it returns. `open`
// reports nothing itself: the hop is refused only when no form is found, and a form that opens
// nothing shows as a wait that runs out.
Opened fromSearchForm(Crawler& c, const std::function<void(SearchTableViewController&)>& open)
{
    return through(c, c.editSearch(), [&open](const Opened& opened) {
        auto* form = Crawler::shownAs<SearchTableViewController>(opened);
        // The form may sit inside the screen on top instead of being it, so the objects under that
        // screen's view are searched too, at any depth.
        if (!form && opened.screen)
            form = opened.screen->view()->findChild<SearchTableViewController*>();
        if (form)
            open(*form);
        return form != nullptr;
    });
}

// Opens nothing: the caller has started the prompt and passes the pointer its screen holds. A null
// pointer gives an empty Opened, so callers need no check of their own.
Opened promptOpened(TextInputViewController* input)
{
    Opened opened;
    if (!input)
        return opened;
    opened.screen = input;
    opened.way = Way::prompt;
    // `close` runs later, when the prompt may be gone with its button. The guarded pointer is null
    // by then, and the click is skipped.
    QPointer<platform::Button> cancel = input->cancelButton();
    opened.close = [cancel] {
        if (crawlDebug() && cancel) {
            QWidget* top = cancel->window();
            const QPoint at = cancel->mapTo(top, cancel->rect().center());
            QWidget* hit = top->childAt(at);
            std::fprintf(stderr, "CANCEL at (%d,%d) visible %d hit %s %s\n", at.x(), at.y(), int(cancel->isVisible()),
                hit ? hit->metaObject()->className() : "-", hit && (hit == cancel || cancel->isAncestorOf(hit)) ? "(the button)" : "");
            // Runs only when the view hit is neither the button nor inside it, and climbs from
            // that view to the window, naming each view that lies over the button.
            for (QWidget* up = hit; up && up != top && !(hit == cancel || cancel->isAncestorOf(hit)); up = up->parentWidget()) {
                auto* label = qobject_cast<platform::Label*>(up);
                auto* shown = qobject_cast<platform::View*>(up);
                std::fprintf(stderr, "   over it: %s %s %s %s\n", up->metaObject()->className(), qPrintable(up->objectName()),
                    shown ? qPrintable(shown->accessibilityIdentifier()) : "", label ? qPrintable(label->text()) : "");
            }
        }
        if (cancel)
            displayClick(cancel);
    };
    return opened;
}

// True means the list is still alive and holds at least one tag, so a caller may take
// allTags.first() at once.
bool someTag(Crawler& c, EditTagsViewController* screen)
{
    // The waits below run the clock, during which the screen can be destroyed. The guarded pointer
    // ends each wait early in that case and is checked before each later use.
    QPointer<EditTagsViewController> list(screen);
    testsupport::waitUntil([&] { c.runClock(50); return !list || list->allTagsFetched; }, 20000);
    if (list && list->allTags.isEmpty()) {
        // The answer may come after the wait has given up: it writes into what it shares, never this frame.
        auto made = std::make_shared<std::optional<bool>>();
        // The value answered is not read: false ends the wait as true does, and the last line
        // decides by whether allTags has gained a tag.
        list->createTag(QStringLiteral("Crawler's own"), [made](bool ok) { *made = ok; });
        testsupport::waitUntil([&] { c.runClock(50); return !list || made->has_value(); }, 20000);
    }
    if (crawlDebug() && list)
        std::fprintf(stderr, "TAGS: %d fetched %d waiting %d model %d visible %d\n", int(list->allTags.size()), int(list->allTagsFetched),
            int(list->isWaitingForAPIRequest), int(list->viewModel()->tags().size()), int(list->view()->isVisible()));
    return list && !list->allTags.isEmpty();
}

// `open` gets a listing screen that is never null, and its false is passed on as a refusal, which
// makes the whole result empty.
Opened fromListing(Crawler& c, const std::function<bool(ListingTableViewController*)>& open)
{
    return through(c, c.openListing(), [&open](const Opened& detail) {
        auto* screen = Crawler::shownAs<ListingTableViewController>(detail);
        return screen && open(screen);
    });
}

Opened listingsTags(Crawler& c)
{
    return fromListing(c, [](ListingTableViewController* screen) { return screen->presentEditTagsViewController() != nullptr; });
}

// Two hops after the listing itself: the listing to its tag list, then the list to the editor.
// first() needs a list that is not empty, which is why someTag has to succeed before the push.
Opened tagEditor(Crawler& c)
{
    return through(c, listingsTags(c), [&c](const Opened& list) {
        auto* screen = Crawler::shownAs<EditTagsViewController>(list);
        if (!screen || !someTag(c, screen))
            return false;
        screen->pushEditTagTableViewController(screen->allTags.first());
        return true;
    });
}

// Asks the window which child lies at the point, as a real press would find it. With `view` at (0,
// 100) in its window, local (10, 10) is looked up at (10, 110). A point outside the window reaches
// nothing and gives false.
bool pressReaches(QWidget* view, const QPointF& local)
{
    QWidget* top = view->window();
    const QPoint at = view->mapTo(top, local.toPoint());
    QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
    return hit && (hit == view || view->isAncestorOf(hit));
}

// An Opened that is not the boundary screen comes back as it was, and a screen lost during the
// slide gives an empty one. A step that fails later records a test failure that does not stop the
// run, and the screen is still returned.
Opened withShapeDrawn(Crawler& c, const Opened& opened)
{
    QPointer<CustomBoundaryViewController> screen = Crawler::shownAs<CustomBoundaryViewController>(opened);
    if (!screen)
        return opened;
    Opened drawn = opened;
    drawn.root = screen->view();
    // Until its slide in has ended the screen lies where no press reaches it.
    QPointer<platform::NavigationController> stack = screen->navigationController();
    testsupport::waitUntil([&] { c.runClock(50); return !screen || !stack || !stack->isTransitioning(); }, 5000);
    if (!screen)
        return {};
    CustomBoundaryViewModel* model = screen->viewModel();
    // Waits up to 5 seconds for `done`, and is true only if the screen outlives the wait. The
    // screen is tested first, so `done`, which reads the model taken from it, is not called once
    // the screen is gone.
    auto settled = [&](const std::function<bool()>& done) {
        return testsupport::waitUntil([&] { c.runClock(50); return !screen || done(); }, 5000) && screen;
    };
    // Only these two states need the add button; in another state the taps start at once.
    if (model->isNoneState() || model->isSavedState()) {
        platform::Button* add = screen->addBoundaryButton();
        if (!reachable(add)) {
            ADD_FAILURE() << "the custom boundary screen's add button is out of reach";
            return drawn;
        }
        displayClick(add);
        if (!settled([&] { return model->drawingState() == DrawingState::preEditing; })) {
            ADD_FAILURE() << "the add button starts no boundary";
            return drawn;
        }
    }
    CustomBoundaryView* map = screen->customBoundaryView();
    const QPointF middle = QRectF(map->rect()).center();
    // A quarter of the map's shorter side, at most 70, keeps the square inside the map. A map of
    // 200 by 300 gives 50 and corners from (50, 100) to (150, 200); one of 400 by 600 gives 70.
    const double half = std::min(70.0, std::min(map->width(), map->height()) / 4.0);
    const QList<QPointF> corners { middle + QPointF(-half, -half), middle + QPointF(half, -half),
        middle + QPointF(half, half), middle + QPointF(-half, half) };
    // One turn more than there are corners: with four, i = 4 wraps to corner 0.
    for (qsizetype i = 0; i <= corners.size(); ++i) {
        // The last tap, on the first corner again, closes the shape.
        const QPointF corner = corners.at(i % corners.size());
        if (!pressReaches(map, corner)) {
            ADD_FAILURE() << "a press on the map at (" << corner.x() << ", " << corner.y()
                          << ") goes to a view over it";
            return drawn;
        }
        displayClick(map, corner);
        // Each tap is confirmed before the next: after tap i the model must hold i + 1 corners.
        // The closing tap adds none, so it is judged by the finished state.
        const bool taken = i < corners.size()
            ? settled([&] { return model->coordinates.size() == i + 1; })
            : settled([&] { return model->isFinishedState(); });
        if (!taken) {
            ADD_FAILURE() << (i < corners.size() ? "a tap on the map adds no corner"
                                                 : "a tap on the first corner does not close the shape")
                          << " (" << model->coordinates.size() << " corners)";
            return drawn;
        }
    }
    // A corner dragged by its handle: press on it, moves through the window, release further out.
    CanvasView* canvas = map->canvasView();
    // The handles' centres are in the canvas's coordinates, so the corner tapped on the map is
    // converted before the distances are compared.
    const QPointF third = canvas->mapFrom(map, corners.at(2).toPoint());
    CanvasHandle* handle = nullptr;
    for (CanvasHandle* each : canvas->handles())
        if (!handle || QLineF(each->centre(), third).length() < QLineF(handle->centre(), third).length())
            handle = each;
    // The nearest handle may still belong to another corner, so it counts only within
    // tappableLength of the tapped point, and only if nothing covers it.
    if (!handle || QLineF(handle->centre(), third).length() > CanvasView::tappableLength
        || !pressReaches(canvas, handle->centre())) {
        ADD_FAILURE() << "the closed shape shows no handle on its corner";
        return drawn;
    }
    const platform::map::Coordinate before = model->coordinates.at(2);
    const QPointF from = handle->centre();
    // The third corner is the lower right one, so 24 right and 24 down leads away from the middle
    // of the square.
    uitest::drag(canvas, from, from + QPointF(24, 24));
    // value(2) gives a default coordinate when the corner has vanished, where at(2) would assert.
    // A lost corner thus passes as moved here and is caught by the count below.
    EXPECT_TRUE(settled([&] { return !(model->coordinates.value(2) == before); }))
        << "the drag of a corner moves no corner";
    if (crawlDebug() && screen)
        std::fprintf(stderr, "BOUNDARY: %d corners, finished %d, corner dragged from (%.0f,%.0f)\n",
            int(model->coordinates.size()), int(model->isFinishedState()), from.x(), from.y());
    if (screen) {
        EXPECT_TRUE(model->isFinishedState()) << "the drag of a corner opens the shape again";
        EXPECT_EQ(model->coordinates.size(), corners.size()) << "the drag of a corner changes the number of corners";
    }
    return drawn;
}

} // namespace veltmoor::crawl

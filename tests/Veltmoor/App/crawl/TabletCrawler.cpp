// The landscape tablet's crawler: its panes, modals and inspector, its menu and account window (the tablet
// shell's rows are in Openings.h).

#include "Veltmoor/App/crawl/TabletCrawler.h"
#include "Veltmoor/App/crawl/Openers.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace veltmoor::crawl {

// Drives the landscape tablet's shell for a crawl, partly through the shared navigation manager
// and partly by clicks on the display. Screens stand in one of four places: presented by the
// container, presented over a modal, as the modal itself, or in the inspector pane; topmost()
// searches them in that order. Each opener acts, runs the clock until the shell has settled, and
// returns an Opened, left empty when there was nothing to open. atHome() defines the resting
// state, and recover() works back to it by undoing the outermost layers first.
Opened TabletCrawler::show(platform::ViewController* made, bool)
{
    Opened opened;
    opened.screen = made;
    auto* stack = qobject_cast<platform::NavigationController*>(made);
    // The kind of the first screen decides the route, so a modal already wrapped in a stack is
    // still recognised. An empty stack gives null here, which the cast below turns into the
    // inspector route.
    platform::ViewController* first = stack ? stack->viewControllers().value(0) : made;
    if (dynamic_cast<ModalViewController*>(first)) {
        opened.way = Way::tabletModal;
        if (stack)
            navigation().shouldPresentModalIn(stack);
        else
            navigation().shouldPresentModal(made);
    } else {
        // A screen of its own goes into the inspector pane in a stack, as the detail screens do.
        opened.way = Way::tabletInspector;
        if (!stack) {
            stack = new platform::NavigationController(made);
            stack->navigationBar()->setTranslucent(true);
        }
        opened.screen = stack;
        // root is the view of what was passed in: the bare screen's own view when it was wrapped
        // here, or the stack's view when a stack came in.
        opened.root = made->view();
        navigation().currentStateShouldUpdateInspectorViewWith(stack);
    }
    runClock(400);
    return opened;
}

std::shared_ptr<Property> TabletCrawler::listing() const
{
    // Read from the default state rather than the current one, so the results list is found even
    // while the inspector pane shows a detail screen.
    auto* list = qobject_cast<PropertiesTableViewController*>(navigation().defaultState()->inspectorView.data());
    return list && !list->properties().isEmpty() ? list->properties().first() : nullptr;
}

// One previous state still counts as home; two do not. A current state marked as modified is not
// home either, even with no history behind it, which is why recover() treats the two cases apart.
bool TabletCrawler::atHome() const
{
    return !container->currentModalViewController() && !container->presentedViewController()
        && navigation().previousStates().size() <= 1 && !navigation().currentState().modified && !accountWindowShown();
}

void TabletCrawler::recover()
{
    platform::TextInput::endEditing(nullptr, true);
    if (container->presentedViewController())
        container->platform::ViewController::dismiss(false);
    // A screen a modal's own control presented (a "show" with no stack under it: the settings' reset
    // password, say) goes first, so the shell under it appears again once the modal went.
    if (Opened over = presentedOverModal(); over.screen)
        over.screen->platform::ViewController::dismiss(false);
    // Asked only after whatever stood over the modal was dismissed.
    if (container->currentModalViewController())
        navigation().didDismissModal();
    if (accountWindowShown())
        navigation().shouldDismissUserModal();
    // Each pass takes one step, restoring a modified state before leaving any state, and then lets
    // the shell move for 500 ms. Eight passes, 4000 ms of clock at most, keep a shell that never
    // gets home from looping forever.
    for (int i = 0; i < 8 && !atHome(); ++i) {
        if (navigation().currentState().modified)
            navigation().shouldRestoreCurrentState();
        else
            navigation().shouldReturnToPreviousState();
        runClock(500);
    }
    runClock(800);
    // Screens given to deleteLater() on the way back are destroyed now, after the animations above
    // have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TabletCrawler::tabletBackdropClick()
{
    platform::View* overlay = container->transparentOverlay();
    // At the left edge halfway down: outside every modal's frame and above the keyboard a field brings up.
    displayClick(overlay, QPointF(12, overlay->height() / 2));
}

// Does nothing when the bar has no back button.
void TabletCrawler::tabletBack()
{
    platform::View* back = container->navigationBar()->backButton();
    if (back)
        displayClick(back);
}

Opened TabletCrawler::topmost() const
{
    Opened opened;
    // A screen presented by the container outranks any modal, and the walk follows the chain to
    // its last screen.
    if (platform::ViewController* shown = container->presentedViewController()) {
        while (shown->presentedViewController())
            shown = shown->presentedViewController();
        opened.screen = shown;
        opened.way = Way::presented;
    } else if (Opened over = presentedOverModal(); over.screen) {
        opened = over;
    } else if (container->currentModalViewController()) {
        opened = currentModal();
    } else {
        // What the inspector pane shows now, which a screen's own opener may have just replaced.
        opened.screen = container->inspectorViewController();
        // The container may have no inspector controller to give; the current state's own
        // inspector view then stands in, and it may be null as well.
        if (!opened.screen)
            opened.screen = navigation().currentState().inspectorView.data();
        opened.way = Way::tabletInspector;
    }
    // Applies to all the branches above. root is set just for a stack with more than one screen,
    // so for a single one inspectorOnceLoaded() fills it in itself.
    auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
    if (stack && stack->viewControllers().size() > 1)
        opened.root = stack->topViewController()->view();
    return opened;
}

Opened TabletCrawler::reportPrompt(bool unnamed)
{
    // Without an analytics pane a null controller is passed on, leaving that case to
    // reportPromptOn().
    AnalyticsContainerViewController* pane = container->analyticsPaneViewController();
    return reportPromptOn(pane ? pane->analyticsViewController() : nullptr, unnamed);
}

Opened TabletCrawler::openListing()
{
    // With no results there is no property to navigate to, and the empty Opened says so.
    auto item = listing();
    if (!item)
        return {};
    navigation().willNavigateToProperty(item, false);
    return inspectorOnceLoaded();
}

Opened TabletCrawler::openBuilding()
{
    navigation().willNavigateToBuilding(1, false);
    // The building comes once its details came back, with no progress window while they load: a busy
    // stand-in answers after the shell settled, so its screen is polled for.
    testsupport::waitUntil([&] {
        runClock(50);
        // The type is checked along with the way, because the pane goes on showing its earlier
        // screen until the building arrives.
        const Opened top = topmost();
        return top.way == Way::tabletInspector && shownAs<BuildingTableViewController>(top);
    }, 20000);
    return inspectorOnceLoaded();
}

Opened TabletCrawler::inspectorOnceLoaded()
{
    // The clock runs before the HUD is first looked at, so a HUD that comes up within these 400 ms
    // is waited for rather than missed.
    runClock(400);
    testsupport::waitUntil([&] { runClock(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
    Opened opened = topmost();
    // Anything else on top, such as a modal or a presented screen, means the pane's screen is
    // covered, and the result is empty.
    if (opened.way != Way::tabletInspector)
        return {};
    auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
    if (stack && !opened.root)
        opened.root = stack->topViewController() ? stack->topViewController()->view() : nullptr;
    return opened;
}

Opened TabletCrawler::presentedOverModal() const
{
    Opened opened;
    // The cast yields null when no modal is up, so callers may ask at any time and test the
    // result's screen.
    auto* modal = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
    if (!modal)
        return opened;
    // The modal is asked first, then the stack it sits in, since either may be the one presenting.
    platform::ViewController* shown = modal->presentedViewController();
    if (!shown && modal->navigationController())
        shown = modal->navigationController()->presentedViewController();
    if (!shown)
        return opened;
    while (shown->presentedViewController())
        shown = shown->presentedViewController();
    opened.screen = shown;
    opened.way = Way::presented;
    return opened;
}

Opened TabletCrawler::currentModal() const
{
    Opened opened;
    auto* modal = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
    if (!modal)
        return opened;
    // The surrounding stack is preferred over the bare modal, so screens pushed on it later are
    // part of what was opened. root stays unset here.
    opened.screen = modal->navigationController() ? modal->navigationController() : modal;
    opened.way = Way::tabletModal;
    return opened;
}

// The menu is opened by a call to the navigation manager, not by a tap. It is fetched only after
// the clock has run and the questions are answered, and a missing menu or button gives an empty
// result.
Opened TabletCrawler::fromMenu(QPointer<TagButtonView> SearchMenuView::*button)
{
    navigation().showSearchMenu(true);
    runClock(700);
    answerQuestions();
    SearchMenuView* menu = container->searchMenuView();
    if (!menu || !(menu->*button))
        return {};
    displayClick((menu->*button).data());
    runClock(800);
    testsupport::waitUntil([&] { runClock(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
    // Empty when the button brought up no modal, whatever else it did.
    return currentModal();
}

Opened TabletCrawler::accountWindow()
{
    platform::View* picture = container->navigationBar()->userButton();
    // A picture that is missing or out of reach ends the attempt without a failure being recorded;
    // chosenDiscussion() notices it by the empty root.
    if (!picture || !reachable(picture))
        return {};
    uitest::waitUntilNoTapIsPending(picture);
    displayClick(picture);
    platform::Window* shown = nullptr;
    // The window has to be both visible and filled: a window without its root controller would
    // give no screen to return.
    testsupport::waitUntil([&] {
        runClock(50);
        shown = container->userModalWindow();
        return shown && shown->isWindowVisible() && shown->rootViewController();
    }, 20000);
    if (!shown)
        return {};
    runClock(800);
    Opened opened;
    opened.screen = shown->rootViewController();
    opened.root = opened.screen->view();
    // The close action runs later, when the window may already be destroyed. The QPointer then
    // reads null and the click is skipped, where a plain pointer would dangle.
    QPointer<platform::Window> window(shown);
    opened.close = [window] {
        if (window)
            displayClick(window, QPointF(12, window->height() / 2.0));
    };
    return opened;
}

QString TabletCrawler::leftOver() const
{
    // While a modal or the account window is up, dimming belongs to it. Only dimming that outlives
    // both is reported, and an empty string means there is none.
    if (container->currentModalViewController() || accountWindowShown())
        return {};
    if (container->opaqueOverlay())
        return QStringLiteral("the shell's dimming");
    platform::View* backdrop = container->transparentOverlay();
    // An alpha of 0.005 at the tail of a fade counts as gone, while 0.02 is reported.
    if (backdrop && backdrop->isVisible() && backdrop->alpha() > 0.01)
        return QStringLiteral("the backdrop's dimming");
    return {};
}

Opened TabletCrawler::chosenDiscussion()
{
    Opened panel = accountWindow();
    if (!panel.root)
        return {};
    platform::View* row = nullptr;
    // There is no break, so the last reachable match is the one clicked.
    for (auto* view : panel.root->findChildren<platform::View*>())
        if (view->accessibilityIdentifier() == QLatin1String("discussionsActionView") && reachable(view))
            row = view;
    if (!row) {
        ADD_FAILURE() << "the account panel offers no DISCUSSIONS";
        // The panel is closed before giving up, so it does not stay open over the shell for the
        // next opening.
        panel.close();
        return {};
    }
    displayClick(row);
    // Tracked pointers, because the shell runs on between polls and may destroy either screen;
    // they then read null instead of dangling.
    QPointer<ChatViewController> thread;
    QPointer<MessagesViewController> list;
    testsupport::waitUntil([&] {
        runClock(50);
        // Read again on every poll, as the click replaces the current state. Both halves must be
        // in place, the thread in the full area and the list in the inspector's stack, and the
        // list must have built its first row, before a row can be chosen.
        const InterfaceState& current = navigation().currentState();
        thread = current.type == NavigationManager::StateType::discussions
            ? qobject_cast<ChatViewController*>(current.fullscreenViewController.data())
            : nullptr;
        auto* stack = qobject_cast<platform::NavigationController*>(current.inspectorView.data());
        list = stack ? qobject_cast<MessagesViewController*>(stack->viewControllers().value(0)) : nullptr;
        return thread && list && !accountWindowShown() && thread->isViewLoaded() && thread->view()->isVisible()
            && list->conversationsTable() && list->conversationsTable()->cellForRow(platform::IndexPath { 0, 0 })
            && !ZarHUD::sharedHUD().isVisible();
    }, 20000);
    if (!thread || !list || list->displayedMessages.isEmpty()) {
        ADD_FAILURE() << "the discussions list shows no discussion to choose";
        return {};
    }
    // The second row when there is one: the first may be the one the list opens by itself.
    const int pick = list->displayedMessages.size() > 1 ? 1 : 0;
    // A copy of the shared pointer keeps the conversation alive and comparable even if the list
    // reloads after the click. With three discussions pick is 1, the second row; with a single one
    // it is 0.
    const std::shared_ptr<Conversation> chosen = list->displayedMessages.at(pick);
    // Having an entry in the list does not guarantee a cell for it, so the cell is tested before
    // the click.
    platform::TableViewCell* cell = list->conversationsTable()->cellForRow(platform::IndexPath { 0, pick });
    if (!cell || !reachable(cell)) {
        ADD_FAILURE() << "the row of a discussion is out of reach";
        return {};
    }
    if (crawlDebug())
        std::fprintf(stderr, "DISCUSSIONS: %d listed, row %d chosen, %s shown before\n",
            int(list->displayedMessages.size()), pick,
            thread->conversation() == chosen ? "it" : thread->conversation() ? "another" : "none");
    displayClick(cell);
    // A destroyed thread ends the wait early with true, which is why the thread is tested again
    // beside shown below. Otherwise the thread must hold this very conversation, compared by
    // pointer, with its empty state hidden and the HUD gone.
    const bool shown = testsupport::waitUntil([&] {
        runClock(50);
        return !thread
            || (thread->conversation() == chosen && thread->noChatScreen && !thread->noChatScreen->isVisible()
                && !ZarHUD::sharedHUD().isVisible());
    }, 20000);
    if (!thread || !shown) {
        ADD_FAILURE() << "a click on a discussion's row does not show it beside the list";
        return {};
    }
    Opened opened;
    opened.screen = thread.data();
    opened.root = thread->view();
    opened.way = Way::tabletInspector;
    return opened;
}

Opened TabletCrawler::savePrompt()
{
    SearchModelManager& searches = SearchModelManager::sharedManager();
    // This changes the shared search manager, and nothing here puts it back: the current search
    // stays unnamed afterwards, even when the function returns early for want of a save button.
    searches.currentSearchIsUnnamed = true;
    if (searches.currentSearch())
        searches.currentSearch()->name().reset();
    platform::Button* save = container->navigationBar()->saveButton();
    if (!save)
        return {};
    // The button may be hidden for the current search, and a click on the display needs it
    // showing.
    save->setHidden(false);
    displayClick(save);
    runClock(500);
    answerQuestions();
    auto* modal = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
    // The modal may be the stack itself or a screen inside one. Each step from here on carries a
    // null forward, so a wrong or missing form reaches promptOpened() as a null input.
    auto* stack = modal ? (qobject_cast<platform::NavigationController*>(modal) ? qobject_cast<platform::NavigationController*>(modal) : modal->navigationController()) : nullptr;
    auto* form = stack ? qobject_cast<SearchTableViewController*>(stack->viewControllers().value(0)) : nullptr;
    TextInputViewController* input = form ? form->textInputViewController() : nullptr;
    return promptOpened(input);
}

void useLandscapeTablet()
{
    // The profile goes in before the orientation, and the device manager is reset after both, so
    // whatever it reads from then on is the landscape tablet.
    platform::Device::configure(platform::DeviceProfile::tablet());
    platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    DeviceManager::sharedInstance().reset();
}
} // namespace veltmoor::crawl

// The phone's crawler: its shell, menu and ways out, and the market report's prompts (the phone shell's rows
// are in Openings.h).

#include "Veltmoor/App/crawl/PhoneCrawler.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace veltmoor::crawl {

// Drives the phone's shell for a crawl: it opens screens, finds the one on top, taps controls
// through the window and brings the shell back to its results list. presented(), stack() and
// chartsPrompt() say where a screen can stand, and show(), topmost(), atHome() and recover() build
// on them. What was opened travels as an Opened, whose way tells a presented screen from a pushed
// one. The waits run the hand-stepped clock inside their condition, because animations timed on it
// stand still otherwise.
platform::ViewController* PhoneCrawler::presented() const
{
    // The first of the three that presents something wins. stack() falls back to main, so main may
    // be asked twice, which changes nothing.
    for (platform::ViewController* from : { static_cast<platform::ViewController*>(main),
             static_cast<platform::ViewController*>(root), stack()->topViewController() })
        if (from && from->presentedViewController())
            return from->presentedViewController();
    return nullptr;
}

// Starts from main itself, so the answer is main when it presents nothing, and B when main
// presents A and A presents B. show() presents from the end of this chain.
platform::ViewController* PhoneCrawler::top() const
{
    platform::ViewController* top = main;
    while (top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

Opened PhoneCrawler::show(platform::ViewController* screen, bool modal)
{
    Opened opened;
    opened.screen = screen;
    if (modal && !qobject_cast<platform::NavigationController*>(screen)) {
        opened.way = Way::presented;
        // root keeps the screen's own view, while screen becomes the stack wrapped around it on
        // the next line.
        opened.root = screen->view();
        opened.screen = new platform::NavigationController(screen);
        top()->present(opened.screen, false);
    } else if (qobject_cast<platform::NavigationController*>(screen)) {
        // A screen that is a stack already is presented as it is, even when modal is false, and
        // root stays unset.
        opened.way = Way::presented;
        top()->present(screen, false);
    } else {
        // Pushed where the app pushes its detail screens: on the stack of the results list.
        opened.way = Way::pushed;
        stack()->pushViewController(screen, false);
    }
    runClock();
    return opened;
}

// Null when the list is missing or empty, so callers have to test the result.
std::shared_ptr<Property> PhoneCrawler::listing() const
{
    auto* list = root ? root->propertiesTableViewController() : nullptr;
    return list && !list->properties().isEmpty() ? list->properties().first() : nullptr;
}

platform::NavigationController* PhoneCrawler::stack() const
{
    auto* list = root ? root->propertiesTableViewController() : nullptr;
    platform::NavigationController* own = list ? list->navigationController() : nullptr;
    return own ? own : main;
}

// A stack of one holds just its root; a single pushed detail screen makes it two and the answer
// false. The charts' prompt is asked for separately because presented() does not find it.
bool PhoneCrawler::atHome() const
{
    return main && !presented() && stack()->viewControllers().size() == 1 && !chartsPrompt();
}

TextInputViewController* PhoneCrawler::chartsPrompt() const
{
    MarketReportsMainViewController* charts = root && root->container() ? root->container()->chartsMainViewController() : nullptr;
    return charts ? charts->currentTextInputViewController.data() : nullptr;
}

void PhoneCrawler::recover()
{
    platform::TextInput::endEditing(nullptr, true);
    // presented() is asked again on each pass, since one dismissal may leave another screen
    // presented elsewhere. The limit of four keeps a screen that will not go from looping forever.
    // The qualified call runs the base class's dismiss, past any override.
    for (int i = 0; i < 4 && presented(); ++i)
        presented()->presentingViewController()->platform::ViewController::dismiss(false);
    // A prompt left standing on the charts (its SAVE answered with a reason) is cancelled as its CANCEL does.
    if (TextInputViewController* prompt = chartsPrompt())
        prompt->cancelButtonTapped();
    stack()->popToRootViewController(false);
    runClock();
    // Objects handed to deleteLater() are destroyed here rather than at some later turn of the
    // event loop, so they do not linger into the next opening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Opened PhoneCrawler::topmost() const
{
    Opened opened;
    platform::ViewController* shown = presented();
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    if (shown) {
        opened.screen = shown;
        opened.way = Way::presented;
        auto* stack = qobject_cast<platform::NavigationController*>(shown);
        // With two or more screens on the stack, root is the view of the last one. With a single
        // screen it stays unset.
        if (stack && stack->viewControllers().size() > 1)
            opened.root = stack->topViewController()->view();
        return opened;
    }
    opened.screen = stack()->topViewController();
    opened.way = Way::pushed;
    return opened;
}

void PhoneCrawler::showSearch(std::shared_ptr<SearchModel> search)
{
    // The list has to be showing before the search is handed over, so a crawl may call this from
    // the charts too.
    backToList();
    root->searchViewControllerDidDefineSearch(std::move(search));
}

// An empty string means the tap is free to go. The null test comes first because the later ones
// use the widget, and the hit test comes after those for movement, when views have stopped
// changing place.
QString PhoneCrawler::inTheWay(QWidget* widget) const
{
    if (!widget || !widget->isVisible())
        return QStringLiteral("not shown");
    if (ZarHUD::sharedHUD().isVisible())
        return QStringLiteral("the progress HUD is up");
    if (const int out = platform::unfinishedHttpRequests())
        return QStringLiteral("%1 answer(s) still out").arg(out);
    if (stack()->isTransitioning() || main->isTransitioning())
        return QStringLiteral("a screen slides");
    if (root->isSearchMenuAnimating())
        return QStringLiteral("the search menu moves");
    if (!uitest::waitUntilNoTapIsPending(widget, 0))
        return QStringLiteral("a tap waits for its second");
    QWidget* top = widget->window();
    // childAt() gives the innermost child at that point, or null. A label inside the button
    // passes, as the button is its ancestor; a view lying over the button does not.
    QWidget* at = top->childAt(widget->mapTo(top, widget->rect().center()));
    if (at != widget && !widget->isAncestorOf(at))
        return QStringLiteral("the click lands on %1").arg(at ? QString::fromLatin1(at->metaObject()->className()) : QStringLiteral("nothing"));
    // The walk goes on above the widget up to its window, so a disabled container blocks the tap
    // as much as a disabled button.
    for (QWidget* view = at; view && view != top; view = view->parentWidget())
        if (auto* platformView = qobject_cast<platform::View*>(view); platformView && !platformView->isUserInteractionEnabled())
            return QStringLiteral("%1 takes no input").arg(QString::fromLatin1(view->metaObject()->className()));
    return {};
}

bool PhoneCrawler::tapWhenFree(QWidget* widget, const char* what)
{
    if (QWindow* handle = uitest::windowHandleOf(widget); QGuiApplication::focusWindow() != handle) {
        handle->requestActivate();
        QTest::qWaitForWindowActive(handle, 1000);
    }
    // Each poll moves the clock 50 ms and then asks again, so slides and menu animations get to
    // finish while waiting.
    if (!testsupport::waitUntil([&] { runClock(50); return inTheWay(widget).isEmpty(); }, 20000)) {
        ADD_FAILURE() << what << " takes no tap: " << qPrintable(inTheWay(widget));
        return false;
    }
    uitest::click(widget);
    return true;
}

Opened PhoneCrawler::fromMenu(QPointer<TagButtonView> SearchMenuView::*button)
{
    Opened opened;
    // A menu that is already open is left so: a tap on the bar is made only to open it.
    if (!root->isSearchMenuOpen() && !tapWhenFree(root->savedSearchBar(), "the search bar"))
        return opened;
    if (!testsupport::waitUntil([&] { runClock(); return root->isSearchMenuOpen() && !root->isSearchMenuAnimating(); }, 20000)) {
        ADD_FAILURE() << "the search bar's tap opened no menu";
        return opened;
    }
    if (!tapWhenFree((root->searchMenuView()->*button).data(), "the search menu's button"))
        return opened;
    // Neither wait is checked for success. If nothing was presented in time, screen is null, and
    // the caller has to look at it.
    testsupport::waitUntil([&] { runClock(); return presented() != nullptr; }, 20000);
    testsupport::waitUntil([&] { runClock(); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
    opened.screen = presented();
    opened.way = Way::presented;
    return opened;
}

Opened PhoneCrawler::reportPrompt(bool unnamed)
{
    // On the charts already (the name prompt's crawl left it there), the swap does nothing.
    std::optional<bool> swapped;
    // A false return means no swap began, so there is no callback to wait for. The optional
    // separates "not called back yet" from "called back with false", and either answer ends the
    // wait.
    if (root->swapTo(iPhoneRootViewController::Mode::charts, [&](bool finished) { swapped = finished; }))
        testsupport::waitUntil([&] { runClock(); return swapped.has_value(); }, 20000);
    return reportPromptOn(root->container() ? root->container()->chartsMainViewController() : nullptr, unnamed);
}

QList<QWidget*> PhoneCrawler::tabs() const
{
    QList<QWidget*> found;
    // findChildren() searches the whole tree under the bar. Buttons that are disabled or take no
    // input are left out, and a hidden bar gives an empty list.
    if (platform::View* bar = root ? root->tabBarView() : nullptr; bar && root->isTabBarShown())
        for (auto* button : bar->findChildren<platform::Button*>())
            if (button->isUserInteractionEnabled() && button->isEnabled())
                found << button;
    return found;
}

void PhoneCrawler::backFromTab()
{
    // Presented screens and prompts are cleared first, so the swap to the list starts with nothing
    // standing over the shell.
    recover();
    backToList();
}

void PhoneCrawler::backToList()
{
    std::optional<bool> swapped;
    // Returns at once when no swap begins; otherwise the clock runs until the swap reports back.
    if (root->swapTo(iPhoneRootViewController::Mode::list, [&](bool finished) { swapped = finished; }))
        testsupport::waitUntil([&] { runClock(); return swapped.has_value(); }, 20000);
}
} // namespace veltmoor::crawl

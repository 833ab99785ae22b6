#pragma once

// The phone's crawler: its shell, menu and ways out, the market report's prompts, and the openings of
// the phone shell's own screens.
//
// A part of the screen crawler, which is one translation unit: ScreenCrawlerTest.cpp includes the parts, each
// after the one before it, and they share its unnamed namespace. No other file includes them.
#include "Veltmoor/App/crawl/Openings.h"

namespace {

// ---- The phone

class PhoneCrawler : public Crawler
{
public:
    PhoneCrawler(Role role, platform::NavigationController* main, iPhoneRootViewController* root, uitest::ScreenFixture* ui)
        : Crawler(Device::phone, role)
        , main(main)
        , root(root)
        , ui(ui)
    {
        frames = phoneFrames;
    }
    QWidget* window() const override { return ui->screen.get(); }
    // Time passes on the hand-stepped clock, frame by frame: the animations run as they do in the app, each
    // step moving its views and calling out to what they move.
    static constexpr int frameMs = 16;
    static constexpr testsupport::Settling phoneFrames { .frameMs = frameMs, .eventsFirst = true };
    static void advance(int ms) { testsupport::settle(phoneFrames.advancing(ms)); }
    // What the shell presents now: a screen presents from itself, the root or the stack.
    platform::ViewController* presented() const
    {
        for (platform::ViewController* from : { static_cast<platform::ViewController*>(main),
                 static_cast<platform::ViewController*>(root), stack()->topViewController() })
            if (from && from->presentedViewController())
                return from->presentedViewController();
        return nullptr;
    }
    platform::ViewController* top() const
    {
        platform::ViewController* top = main;
        while (top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }
    Opened show(platform::ViewController* screen, bool modal) override
    {
        Opened opened;
        opened.screen = screen;
        if (modal && !qobject_cast<platform::NavigationController*>(screen)) {
            opened.way = Way::presented;
            opened.root = screen->view();
            opened.screen = new platform::NavigationController(screen);
            top()->present(opened.screen, false);
        } else if (qobject_cast<platform::NavigationController*>(screen)) {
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
    std::shared_ptr<Property> listing() const override
    {
        auto* list = root ? root->propertiesTableViewController() : nullptr;
        return list && !list->properties().isEmpty() ? list->properties().first() : nullptr;
    }
    platform::ViewController* parent() const override { return root; }
    platform::NavigationController* stack() const
    {
        auto* list = root ? root->propertiesTableViewController() : nullptr;
        platform::NavigationController* own = list ? list->navigationController() : nullptr;
        return own ? own : main;
    }
    bool atHome() const override
    {
        return main && !presented() && stack()->viewControllers().size() == 1 && !chartsPrompt();
    }
    // A prompt of the charts (the market report's name or address) stands in the charts' own view rather than
    // being presented, so dismissing what is presented leaves it.
    TextInputViewController* chartsPrompt() const
    {
        MarketReportsMainViewController* charts = root && root->container() ? root->container()->chartsMainViewController() : nullptr;
        return charts ? charts->currentTextInputViewController.data() : nullptr;
    }
    void recover() override
    {
        platform::TextInput::endEditing(nullptr, true);
        for (int i = 0; i < 4 && presented(); ++i)
            presented()->presentingViewController()->platform::ViewController::dismiss(false);
        // A prompt left standing on the charts (its SAVE answered with a reason) is cancelled as its CANCEL does.
        if (TextInputViewController* prompt = chartsPrompt())
            prompt->cancelButtonTapped();
        stack()->popToRootViewController(false);
        runClock();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Opened topmost() const override
    {
        Opened opened;
        platform::ViewController* shown = presented();
        while (shown && shown->presentedViewController())
            shown = shown->presentedViewController();
        if (shown) {
            opened.screen = shown;
            opened.way = Way::presented;
            auto* stack = qobject_cast<platform::NavigationController*>(shown);
            if (stack && stack->viewControllers().size() > 1)
                opened.root = stack->topViewController()->view();
            return opened;
        }
        opened.screen = stack()->topViewController();
        opened.way = Way::pushed;
        return opened;
    }
    Opened editSearch() override { return fromMenu(&SearchMenuView::editSearch); }
    void showSearch(std::shared_ptr<SearchModel> search) override
    {
        backToList();
        root->searchViewControllerDidDefineSearch(std::move(search));
    }

    // What stands between a click at the middle of `widget` and a user's tap on it, or nothing once the tap would
    // land: the loading HUD over the window (its window takes the press), an answer still out that would put it up
    // again, a screen sliding or the menu moving (their bars and buttons take no press meanwhile), a tap elsewhere
    // still waiting for its second, or another view, or one that takes no input, where the window's hit test lands.
    QString inTheWay(QWidget* widget) const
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
        QWidget* at = top->childAt(widget->mapTo(top, widget->rect().center()));
        if (at != widget && !widget->isAncestorOf(at))
            return QStringLiteral("the click lands on %1").arg(at ? QString::fromLatin1(at->metaObject()->className()) : QStringLiteral("nothing"));
        for (QWidget* view = at; view && view != top; view = view->parentWidget())
            if (auto* platformView = qobject_cast<platform::View*>(view); platformView && !platformView->isUserInteractionEnabled())
                return QStringLiteral("%1 takes no input").arg(QString::fromLatin1(view->metaObject()->className()));
        return {};
    }
    // Taps `widget` through the window once nothing stands in the way (the clock running meanwhile, so what is
    // timed on it ends); a failure says what still stood there.
    bool tapWhenFree(QWidget* widget, const char* what)
    {
        if (QWindow* handle = uitest::windowHandleOf(widget); QGuiApplication::focusWindow() != handle) {
            handle->requestActivate();
            QTest::qWaitForWindowActive(handle, 1000);
        }
        if (!testsupport::waitUntil([&] { runClock(50); return inTheWay(widget).isEmpty(); }, 20000)) {
            ADD_FAILURE() << what << " takes no tap: " << qPrintable(inTheWay(widget));
            return false;
        }
        uitest::click(widget);
        return true;
    }

    // The search menu's buttons, tapped on the window.
    Opened fromMenu(QPointer<TagButtonView> SearchMenuView::*button)
    {
        Opened opened;
        if (!root->isSearchMenuOpen() && !tapWhenFree(root->savedSearchBar(), "the search bar"))
            return opened;
        if (!testsupport::waitUntil([&] { runClock(); return root->isSearchMenuOpen() && !root->isSearchMenuAnimating(); }, 20000)) {
            ADD_FAILURE() << "the search bar's tap opened no menu";
            return opened;
        }
        if (!tapWhenFree((root->searchMenuView()->*button).data(), "the search menu's button"))
            return opened;
        testsupport::waitUntil([&] { runClock(); return presented() != nullptr; }, 20000);
        testsupport::waitUntil([&] { runClock(); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        opened.screen = presented();
        opened.way = Way::presented;
        return opened;
    }

    // The market report's prompts over the charts screen.
    Opened reportPrompt(bool unnamed) override
    {
        // On the charts already (the name prompt's crawl left it there), the swap does nothing.
        std::optional<bool> swapped;
        if (root->swapTo(iPhoneRootViewController::Mode::charts, [&](bool finished) { swapped = finished; }))
            testsupport::waitUntil([&] { runClock(); return swapped.has_value(); }, 20000);
        return reportPromptOn(root->container() ? root->container()->chartsMainViewController() : nullptr, unnamed);
    }
    QList<QWidget*> tabs() const override
    {
        QList<QWidget*> found;
        if (platform::View* bar = root ? root->tabBarView() : nullptr; bar && root->isTabBarShown())
            for (auto* button : bar->findChildren<platform::Button*>())
                if (button->isUserInteractionEnabled() && button->isEnabled())
                    found << button;
        return found;
    }
    void backFromTab() override
    {
        recover();
        backToList();
    }
    // Back to the results list, where the other screens open from.
    void backToList()
    {
        std::optional<bool> swapped;
        if (root->swapTo(iPhoneRootViewController::Mode::list, [&](bool finished) { swapped = finished; }))
            testsupport::waitUntil([&] { runClock(); return swapped.has_value(); }, 20000);
    }

    platform::NavigationController* main;
    iPhoneRootViewController* root;
    uitest::ScreenFixture* ui;
};

// The market report's prompts, crawled last: on the phone they leave the shell on its charts.
QList<Entry> reportEntries()
{
    auto prompt = [](const char* name, bool unnamed) {
        Entry entry { QString::fromLatin1(name), signedIn, [unnamed](Crawler& c) { return c.reportPrompt(unnamed); } };
        entry.nested = true;
        return entry;
    };
    return { prompt("market report's name prompt", true), prompt("market report's e-mail prompt", false) };
}

QList<Entry> phoneShellEntries()
{
    auto* unused = static_cast<PhoneCrawler*>(nullptr);
    Q_UNUSED(unused);
    return {
        { QStringLiteral("EDIT SEARCH (menu)"), everyone,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::editSearch); }, false, true },
        { QStringLiteral("SEARCH BY ADDRESS (menu)"), everyone,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::searchByAddress); }, false, true },
        { QStringLiteral("MY SAVED SEARCHES (menu)"), signedIn,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::savedSearches); }, false, true },
        { QStringLiteral("sign in"), guest,
            [](Crawler& c) {
                return c.show(platform::SceneRegistry::shared().instantiate(
                    Constants::StoryboardIdentifiers::Authentication, QStringLiteral("SigninViewController")));
            } },
        { QStringLiteral("sign up"), guest,
            [](Crawler& c) {
                return c.show(platform::SceneRegistry::shared().instantiate(
                    Constants::StoryboardIdentifiers::Authentication, QStringLiteral("SignupViewController")));
            } },
        { QStringLiteral("forgot password"), guest,
            [](Crawler& c) {
                return c.show(platform::SceneRegistry::shared().instantiate(
                    Constants::StoryboardIdentifiers::Authentication, QStringLiteral("ForgotPasswordViewController")));
            } },
    };
}

} // namespace

#pragma once

// The engine: a screen's entry (who reaches it, how it is opened), the parts of a pass, and the Crawler
// that opens each screen, types into its fields, clicks its controls and leaves it in every state.
//
// A part of the screen crawler, which is one translation unit: ScreenCrawlerTest.cpp includes the parts, each
// after the one before it, and they share its unnamed namespace. No other file includes them.
#include "Veltmoor/App/crawl/KnownFindings.h"

#include "support/AccessibleTree.h"
#include "support/Settle.h"

namespace {

class Crawler;
Opened promptOpened(TextInputViewController* input);
// A screen the crawl opens: its name, who reaches it, and how the shell opens it (none: not reached).
struct Entry
{
    QString name;
    int reach = everyone;
    std::function<Opened(Crawler&)> open;
    bool tabletOnly = false;
    // Opened through the shell's own controls (its menu, its bar), so its ways out are the app's own; a screen
    // the crawler places itself may lack the control its real opener gives it, which the table notes.
    bool byShell = false;
    // Opened from another screen (the listing detail's contact form, say): once it is left, the screen under it
    // stays, and the crawler takes the shell home before it opens the two again.
    bool nested = false;
    bool phoneOnly = false;
};

// Every screen a device's crawl opens, in the crawl's order (each device's and role's own are those it reaches).
QList<Entry> crawlScreens(Device device);
// Whether a device and a role reach the screen at all.
bool reachedBy(const Entry& entry, Device device, Role role)
{
    return reaches(entry.reach, role) && (!entry.tabletOnly || device == Device::tablet)
        && (!entry.phoneOnly || device == Device::phone);
}
// The screens of `all` that part `index` of `count` of a pass takes: the ones the device and role reach, in
// their order, cut into `count` runs of nearly equal length, of which the part takes the `index`-th (from 1).
// Every screen reached falls in one part, so the parts of a pass crawl together what the whole pass does.
QList<Entry> screensOfPart(const QList<Entry>& all, Device device, Role role, int index, int count)
{
    QList<Entry> reached;
    for (const Entry& entry : all)
        if (reachedBy(entry, device, role))
            reached << entry;
    const qsizetype begin = reached.size() * (index - 1) / count;
    const qsizetype end = reached.size() * index / count;
    return reached.mid(begin, end - begin);
}

class Crawler
{
public:
    Crawler(Device device, Role role)
        : device(device)
        , role(role)
    {
    }
    virtual ~Crawler() = default;

    Device device;
    Role role;
    QList<Row> rows;

    // The shell's own window.
    virtual QWidget* window() const = 0;
    // How the crawl's clock runs on this device: hand-stepped, in frames of the device's length.
    testsupport::Settling frames;
    // Moves the crawl's clock `ms` forward, frame by frame, with the events between frames.
    void runClock(int ms = 400) const { testsupport::settle(frames.advancing(ms)); }
    // What a click started, run to its end before the click is judged: its animations on the crawl's clock, and
    // the answers it asked for with what they bring (the tablet's detail of a discussion's building, shown once its
    // record came). The answers come in real time while the clock moves on in next to none: judged after a stretch
    // of the clock alone, a screen brought by a slow answer comes during the next click and is taken for its doing.
    void runClick() const
    {
        runClock();
        for (int round = 0; round < 3 && platform::unfinishedHttpRequests() > 0; ++round) {
            testsupport::waitUntil([&] {
                runClock(50);
                return platform::unfinishedHttpRequests() == 0;
            }, 20000);
            runClock();
        }
    }
    // Until `gone` holds (it settles `stepMs` of the crawl's clock at each look), for a screen that may rightly stay:
    // it is taken to stay once `ms` have passed both in real time and on the crawl's clock, on which its animations
    // run, with no answer on its way. A bound in real time alone stretches eight times in the sanitizers' build, where
    // the tablet's states passes spent most of their minutes waiting out screens that stay (an inspector's back).
    bool goesWithin(int ms, int stepMs, const std::function<bool()>& gone)
    {
        QElapsedTimer real;
        real.start();
        int quiet = 0;
        bool went = false;
        testsupport::waitUntil([&] {
            if (gone())
                return went = true;
            quiet = platform::unfinishedHttpRequests() == 0 ? quiet + stepMs : 0;
            return quiet >= ms && real.elapsed() >= ms;
        }, ms);
        return went;
    }
    // Until the stack's push or pop has ended: its bar takes no press while its screens slide, as a user's tap
    // there then would be meant for the screen going. A user taps its back once the screen stands.
    void untilStands(platform::NavigationController* stack)
    {
        testsupport::waitUntil([&] {
            runClock(50);
            return !stack || !stack->isTransitioning();
        }, 5000);
    }
    // The shell's opening of a screen the factory made.
    // `modal`: a screen the phone presents in a stack of its own rather than pushes.
    virtual Opened show(platform::ViewController* screen, bool modal = false) = 0;
    // A listing of the shell's list.
    virtual std::shared_ptr<Property> listing() const = 0;
    // A parent for the factories that want one.
    virtual platform::ViewController* parent() const = 0;
    // The shell after a screen went: nothing of it still over the shell.
    virtual bool atHome() const = 0;
    // Puts the shell back at home whatever the screen left (after a failure), so the next screen opens.
    virtual void recover() = 0;
    // What the shell shows on top now, after a screen's own control opened it.
    virtual Opened topmost() const = 0;
    // The search the shell showed when the crawl began, and the shell's own way of showing a search.
    std::shared_ptr<SearchModel> startSearch;
    virtual void showSearch(std::shared_ptr<SearchModel> search) = 0;
    // Home in full, for a screen that the clicks on the screens before it left out of reach: the shell home, and
    // its list showing the search it began with when those clicks left it without a listing (a search changed
    // and shown, say).
    void recoverFully()
    {
        recover();
        if (listing() || !startSearch)
            return;
        if (crawlDebug())
            std::fprintf(stderr, "HOME: the list shows no listing; the first search shown again\n");
        SearchModelManager::sharedManager().setCurrentSearch(std::make_shared<SearchModel>(*startSearch));
        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
        showSearch(SearchModelManager::sharedManager().currentSearch());
        testsupport::waitUntil([&] { runClock(50); return listing() && !ZarHUD::sharedHUD().isVisible(); }, 20000);
        answerQuestions();
        recover();
    }
    // A listing's and a building's detail screen, opened the way the shell opens them from the results.
    virtual Opened openListing()
    {
        auto item = listing();
        return item ? show(Storyboard::Instantiate::PropertyInfoTableVC(parent(), item)) : Opened {};
    }
    virtual Opened openBuilding() { return show(Storyboard::Instantiate::BuildingInfoTableVC(parent(), 1)); }
    // The search form, from the search menu's EDIT SEARCH.
    virtual Opened editSearch() = 0;
    // The market report's prompt for the search's name (`unnamed`) or for the client's address.
    virtual Opened reportPrompt(bool unnamed) = 0;
    // The screen of type T that `opened` shows, the top of its stack included.
    template<class T> static T* shownAs(const Opened& opened)
    {
        auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        platform::ViewController* shown = stack ? stack->topViewController() : opened.screen.data();
        if (auto* typed = dynamic_cast<T*>(shown))
            return typed;
        return opened.root ? opened.root->findChild<T*>() : nullptr;
    }

    // Closes any question the app put up (an alert after a Return, say). While a screen is being left, a
    // question whether to keep what was typed is answered as a user leaving it does: by its Discard.
    void answerQuestions(bool leaving = false)
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers()) {
            auto* question = qobject_cast<AlertController*>(screen);
            if (!question || !question->presentingViewController())
                continue;
            if (leaving && screentest::actionTitles(question).contains(QStringLiteral("DISCARD"))) {
                m_askedToDiscard = true;
                screentest::runAction(question, QStringLiteral("DISCARD"));
                continue;
            }
            // "Would you like to discard this boundary?": its YES discards.
            if (leaving
                && question->message().value_or(QString()).contains(QLatin1String("discard"), Qt::CaseInsensitive)
                && screentest::actionTitles(question).contains(QStringLiteral("YES"))) {
                m_askedToDiscard = true;
                screentest::runAction(question, QStringLiteral("YES"));
                continue;
            }
            if (crawlDebug())
                std::fprintf(stderr, "QUESTION %s: %s\n", qPrintable(question->alertTitle().value_or(QString())), qPrintable(question->message().value_or(QString())));
            question->platform::ViewController::dismiss(false);
        }
        // The platform's own dialogs (a notice that a service is not available here) go by their Escape.
        for (QDialog* dialog : window()->findChildren<QDialog*>())
            if (dialog->isVisible())
                dialog->reject();
        runClock(100);
    }

    bool reachesEntry(const Entry& entry) const { return reachedBy(entry, device, role); }
    // The screens of `all` that this crawl's part takes (`screensOfPart`).
    QList<Entry> partOf(const QList<Entry>& all) const { return screensOfPart(all, device, role, part.index, part.count); }

    void crawl(const Entry& entry)
    {
        Row row;
        row.screen = entry.name;
        m_strict = entry.byShell;
        if (!reachesEntry(entry))
            return;
        // A developer crawls one screen again with VELTMOOR_CRAWL_ONLY set to part of its name, or a few screens
        // in their order with parts of their names between "|" (to find which screen before one leaves it out
        // of reach).
        if (const QStringList only = qEnvironmentVariable("VELTMOOR_CRAWL_ONLY").split(QLatin1Char('|'), Qt::SkipEmptyParts);
            !only.isEmpty() && std::none_of(only.cbegin(), only.cend(), [&](const QString& part) { return entry.name.contains(part); }))
            return;
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2: %3").arg(deviceName(device), roleName(role), entry.name)));
        QElapsedTimer clock;
        clock.start();
        if (pass != Pass::fields) {
            if (pass == Pass::controls)
                crawlControls(entry, row);
            else
                crawlStates(entry, row);
            if (!atHome())
                recover();
            judge(row);
            row.ms = clock.elapsed();
            rows << row;
            return;
        }
        setPlace(where(row, QStringLiteral("typing")));
        Opened opened = entry.open(*this);
        runClock();
        answerQuestions();
        // What the screen loads first (a list behind the progress window) comes before the typing.
        testsupport::waitUntil([&] { runClock(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        if (!opened.screen) {
            row.note = QStringLiteral("not reached");
            row.ms = clock.elapsed();
            rows << row;
            ADD_FAILURE() << "not reached";
            return;
        }
        if (!opened.root)
            opened.root = opened.screen->view();
        row.how = QString::fromLatin1(wayName(opened.way));
        checkStandsStill(QStringLiteral("fresh"), row);
        typeIntoEveryField(opened, row);
        wheelWhileListsChange(opened, row);
        if (entry.name == QLatin1String("building detail"))
            wheelTheListingsOfABuilding(opened, row);
        pressKeyboardKeys(opened, row);
        if (opened.screen && opened.root && opened.root->isVisible()) {
            leave(opened, row, false);
        }
        if (entry.nested && !atHome())
            recover();
        // Again, left while a field is still editing.
        if (atHome()) {
            Opened again = entry.open(*this);
            runClock();
            answerQuestions();
            if (again.screen) {
                if (!again.root)
                    again.root = again.screen->view();
                QWidget* first = nullptr;
                for (QWidget* input : textInputsIn(again.root))
                    if (reachable(input)) {
                        first = input;
                        break;
                    }
                if (first) {
                    displayClick(first);
                    uitest::type(first, QStringLiteral("12"));
                    EXPECT_TRUE(isEditing(first)) << qPrintable(nameOf(first));
                    checkStandsStill(QStringLiteral("editing"), row);
                    leave(again, row, true);
                } else {
                    leave(again, row, false);
                }
            }
        }
        if (!atHome()) {
            if (entry.byShell && !entry.nested)
                ADD_FAILURE() << "the shell is not back at home";
            recover();
        }
        judge(row);
        row.ms = clock.elapsed();
        rows << row;
    }

    // A hardware keyboard on the screen, its keys sent to the window: Tab through its fields (a digit typed at
    // each), Return, then Escape. No key moves the caret into, or types into, an input of a screen under the one
    // on top; Escape takes the screen's way out or leaves it standing, as the platform's keyboard does.
    void pressKeyboardKeys(Opened& opened, Row& row)
    {
        if (!opened.root || !opened.root->isVisible())
            return;
        QWidget* layer = platform::HardwareKeys::topLayer(platform::Screen::main());
        if (!layer)
            return;
        QList<std::pair<QPointer<QWidget>, QString>> under;
        for (QWidget* input : textInputsIn(window()))
            if (!layer->isAncestorOf(input))
                under.append({ input, textOf(input) });
        // What Return and Escape do may change such an input's text on purpose (a rename saved shows in its row):
        // past the typing only the caret is checked.
        auto checkUnder = [&](const char* key, bool typed = true) {
            if (crawlDebug()) {
                QWidget* now = platform::TextInput::currentWidget();
                QWidget* top = platform::HardwareKeys::topLayer(platform::Screen::main());
                std::fprintf(stderr, "KEY %s: top %s, editing %s, screen %s\n", key, top ? top->metaObject()->className() : "-",
                    now ? qPrintable(nameOf(now)) : "-", opened.root && opened.root->isVisible() ? "shows" : "gone");
            }
            for (const auto& [input, text] : under)
                if (typed && input && textOf(input) != text)
                    row.find(QStringLiteral("%1 typed into %2 under the top screen").arg(QLatin1String(key), nameOf(input)));
            if (QWidget* now = platform::TextInput::currentWidget(); now && std::any_of(under.cbegin(), under.cend(), [now](const auto& held) { return held.first == now; }))
                row.find(QStringLiteral("%1 moved the caret into %2 under the top screen").arg(QLatin1String(key), nameOf(now)));
        };
        const qsizetype tabs = platform::HardwareKeys::tabOrder(layer).size() + 1;
        for (qsizetype i = 0; i < tabs && layer->isVisible(); ++i) {
            uitest::key(window(), Qt::Key_Tab);
            runClock(50);
            uitest::type(window(), QStringLiteral("7"));
            runClock(50);
            checkUnder("Tab");
        }
        auto gone = [&] { return !opened.root || !opened.root->isVisible(); };
        // Return with no field editing and no control focused is the screen's (a field's own return key is the
        // typing's, above; a focused control's is its press, which the controls' pass makes by its click).
        platform::TextInput::endEditing(nullptr, true);
        if (QWidget* focused = QApplication::focusWidget(); focused && !platform::Keyboard::isTextInput(focused))
            focused->clearFocus();
        runClock(50);
        uitest::key(window(), Qt::Key_Return);
        runClock();
        answerQuestions();
        checkUnder("Return", false);
        platform::TextInput::endEditing(nullptr, true);
        if (goesWithin(400, 50, gone))
            return;
        uitest::key(window(), Qt::Key_Escape);
        // What Escape closes slides or fades away as its close button's screen does, once the question it may
        // ask first (whether to drop what was typed) has come and been answered as a user leaving answers it.
        bool went = false;
        for (int look = 0; look < 4 && !went; ++look) {
            runClock();
            answerQuestions(true);
            went = goesWithin(500, 50, gone);
        }
        checkUnder("Escape", false);
        if (went)
            row.exits << QStringLiteral("Escape");
    }

    // A list whose rows change while the wheel turns it: every filter field inside a list (its header's, a
    // section's) typed into and cleared, and every switch of its sections (a segmented control inside it)
    // turned to each of its segments, the list taken through its whole length (SHOW MORE first) and the wheel
    // turned down and up between each change and while it comes. Nothing may end the program; under the
    // sanitizers no row the list no longer has may be read.
    void wheelWhileListsChange(Opened& opened, Row& row)
    {
        if (!opened.root || !opened.root->isVisible())
            return;
        for (const QPointer<platform::TableView> table : opened.root->findChildren<platform::TableView*>()) {
            if (!table || !table->isVisible() || !reachable(table))
                continue;
            const auto turn = [&](int notches) {
                for (int i = 0; i < std::abs(notches) && table && table->isVisible(); ++i) {
                    uitest::wheel(table, QRectF(table->rect()).center(), QPoint(0, notches > 0 ? -120 : 120));
                    runClock(16);
                }
            };
            const auto turnings = [&] { turn(10); turn(-12); turn(-6); };
            // Down the list a notch at a time: each filter, switch and SHOW MORE as it comes into reach, once.
            QSet<QObject*> done;
            for (int notch = 0; notch < 80 && table && table->isVisible(); ++notch) {
                for (auto* more : table->findChildren<platform::Button*>()) {
                    if (!done.contains(more) && more->currentTitle() == QLatin1String("SHOW MORE") && reachable(more)) {
                        done << more;
                        displayClick(more);
                        runClock(100);
                    }
                }
                QList<QPointer<platform::TextField>> filters;
                for (auto* field : table ? table->findChildren<platform::TextField*>() : QList<platform::TextField*>())
                    if (!done.contains(field) && reachable(field))
                        filters << field;
                for (const QPointer<platform::TextField>& filter : filters) {
                    if (!filter || !reachable(filter))
                        continue;
                    done << filter.data();
                    displayClick(filter);
                    if (filter && isEditing(filter))
                        uitest::type(filter, QStringLiteral("1"));
                    turnings();
                    if (filter && (reachable(filter) || scrollIntoReach(filter, [this] { runClock(50); }))) {
                        displayClick(filter);
                        clear(filter);
                    }
                    turnings();
                    if (filter)
                        row.wheeled << QStringLiteral("filter %1").arg(nameOf(filter));
                }
                QList<QPointer<platform::SegmentedControl>> switches;
                for (auto* control : table ? table->findChildren<platform::SegmentedControl*>() : QList<platform::SegmentedControl*>())
                    if (!done.contains(control) && reachable(control))
                        switches << control;
                for (const QPointer<platform::SegmentedControl>& control : switches) {
                    done << control.data();
                    for (int segment = 0; control && segment < control->numberOfSegments(); ++segment) {
                        if (!(reachable(control) || scrollIntoReach(control, [this] { runClock(50); })))
                            break;
                        displayClick(control, control->segmentRect(segment).center());
                        turnings();
                    }
                    row.wheeled << QStringLiteral("sections %1").arg(control ? pressName(control) : QStringLiteral("(gone)"));
                }
                if (!table)
                    break;
                const QPointF before = table->contentOffset();
                turn(1);
                if (!table || table->contentOffset() == before)
                    break;
            }
            platform::TextInput::endEditing(nullptr, true);
            answerQuestions();
        }
    }

    // The building of the list's first listing, whose listings (a filter over them, their current and past
    // halves) the crawl's own building may lack: its lists changed under the wheel as above, then left.
    void wheelTheListingsOfABuilding(Opened& opened, Row& row)
    {
        const std::shared_ptr<Property> item = listing();
        if (!item || !item->buildingId || *item->buildingId == 1)
            return;
        if (opened.screen && opened.root && opened.root->isVisible())
            leave(opened, row, false);
        if (!atHome())
            recover();
        Opened building = show(Storyboard::Instantiate::BuildingInfoTableVC(parent(), int(*item->buildingId)));
        testsupport::waitUntil([&] { runClock(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        if (!building.root && building.screen)
            building.root = building.screen->view();
        wheelWhileListsChange(building, row);
        if (building.screen && building.root && building.root->isVisible())
            leave(building, row, false);
    }

    // The screen's own way out: a click on it through the window.
    void leave(Opened& opened, Row& row, bool editing)
    {
        const bool strict = m_strict;
        QPointer<QWidget> root = opened.root;
        const QString label = editing ? QStringLiteral("%1 while editing") : QStringLiteral("%1");
        QString exit;
        answerQuestions();
        if (opened.close) {
            exit = QStringLiteral("cancel");
            opened.close();
        } else {
            switch (opened.way) {
            case Way::pushed: {
                platform::NavigationController* stack = opened.screen ? opened.screen->navigationController() : nullptr;
                untilStands(stack);
                platform::View* back = stack ? stack->navigationBar()->backButtonView() : nullptr;
                platform::BarButtonItem* leftItem
                    = opened.screen && opened.screen->navigationItem() ? opened.screen->navigationItem()->leftBarButtonItem() : nullptr;
                if (back && reachable(back)) {
                    exit = QStringLiteral("back");
                    displayClick(back);
                } else if (leftItem && leftItem->customView() && reachable(leftItem->customView())) {
                    // A screen that replaces the back button with a close of its own.
                    exit = QStringLiteral("X");
                    displayClick(leftItem->customView());
                } else if (stack) {
                    const QList<platform::View*> left = stack->navigationBar()->leftButtonViews();
                    if (!left.isEmpty() && reachable(left.first())) {
                        exit = QStringLiteral("X");
                        displayClick(left.first());
                    }
                }
                break;
            }
            case Way::presented: {
                auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
                if (!stack && opened.screen)
                    stack = opened.screen->navigationController();
                untilStands(stack);
                platform::ViewController* shown = stack ? stack->topViewController() : opened.screen.data();
                platform::BarButtonItem* leftItem = shown && shown->navigationItem() ? shown->navigationItem()->leftBarButtonItem() : nullptr;
                if (leftItem && leftItem->customView() && reachable(leftItem->customView())) {
                    exit = QStringLiteral("X");
                    displayClick(leftItem->customView());
                } else if (stack && !stack->viewControllers().isEmpty()) {
                    platform::NavigationBar* bar = stack->navigationBar();
                    const QList<platform::View*> left = bar->leftButtonViews();
                    if (bar->backButtonView() && bar->backButtonView()->isVisible() && stack->viewControllers().size() > 1) {
                        exit = QStringLiteral("back");
                        displayClick(bar->backButtonView());
                    } else if (!left.isEmpty() && left.first()->isVisible()) {
                        exit = QStringLiteral("X");
                        displayClick(left.first());
                    } else if (!bar->rightButtonViews().isEmpty() && bar->rightButtonViews().last()->isVisible()) {
                        exit = QStringLiteral("right button");
                        displayClick(bar->rightButtonViews().last());
                    }
                }
                break;
            }
            case Way::tabletModal: {
                exit = QStringLiteral("outside");
                tabletBackdropClick();
                break;
            }
            case Way::tabletInspector: {
                exit = QStringLiteral("back");
                tabletBack();
                break;
            }
            case Way::prompt:
            case Way::none:
                break;
            }
        }
        if (exit.isEmpty() && opened.root) {
            // A way out of the screen's own: its close, cancel or back button.
            if (platform::Button* button = closeButtonIn(opened.root)) {
                exit = !button->accessibilityLabel().isEmpty() ? button->accessibilityLabel() : !button->currentTitle().isEmpty() ? button->currentTitle() : button->accessibilityIdentifier();
                displayClick(button);
            }
        }
        if (exit.isEmpty()) {
            row.exits << label.arg(QStringLiteral("none"));
            if (strict)
                ADD_FAILURE() << "no way out" << (editing ? " while editing" : "");
            recover();
            return;
        }
        auto left = [&] {
            runClock(100);
            answerQuestions(true);
            return !root || !root->isVisible();
        };
        const bool gone = strict || opened.way == Way::prompt ? testsupport::waitUntil(left, 5000) : goesWithin(500, 100, left);
        if (strict)
            EXPECT_TRUE(gone) << "the screen stays after its " << qPrintable(exit) << (editing ? " while editing" : "");
        if (!gone) {
            row.exits << label.arg(exit + (strict ? QStringLiteral(" FAILED") : QStringLiteral(" (stays)")));
            recover();
            return;
        }
        const bool released = testsupport::waitUntil([&] {
            runClock(100);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !root;
        }, 3000);
        EXPECT_TRUE(released) << "the screen's view outlives it after its " << qPrintable(exit);
        EXPECT_EQ(platform::TextInput::current(), nullptr) << "an input still edits after its screen went";
        row.exits << label.arg(released ? exit : exit + QStringLiteral(" (view alive)"));
    }

    // The market report's PDF button and its CLIENT EMAIL on `charts`: the prompt for the search's name when it
    // has none, otherwise the one for the client's address.
    Opened reportPromptOn(MarketReportsMainViewController* charts, bool unnamed)
    {
        if (!charts)
            return {};
        SearchModelManager& searches = SearchModelManager::sharedManager();
        searches.currentSearchIsUnnamed = unnamed;
        if (!unnamed)
            searches.currentSearchState = SearchState::clean;
        QPointer<MarketReportsMainViewController> shown(charts);
        // A prompt cancelled just before goes first. One left standing keeps this wait to its end (eight times its
        // bound under the sanitizers) and is then replaced, as the charts replace a prompt that stands when another
        // opens: the shell's recover() cancels one a state left. On the tablet, under a whole suite's load, one
        // cancelled just before has now and then still stood at the wait's end: said on the log, with its state.
        if (!testsupport::waitUntil([&] { runClock(); return !shown || !shown->currentTextInputViewController; }, 20000)
            && shown && shown->currentTextInputViewController) {
            TextInputViewController* standing = shown->currentTextInputViewController;
            qWarning("crawl: the prompt before still stands on the charts (view %s, presented by %s, parent %s)",
                standing->viewIfLoaded() && standing->view()->isVisible() ? "shown" : "hidden",
                standing->presentingViewController() ? standing->presentingViewController()->metaObject()->className() : "none",
                standing->parentViewController() ? standing->parentViewController()->metaObject()->className() : "none");
        }
        if (!shown)
            return {};
        charts->reportPDFButtonTapped();
        AlertController* menu = nullptr;
        testsupport::waitUntil([&] { runClock(); menu = shown ? screentest::topAlert(shown) : nullptr; return menu != nullptr; }, 20000);
        if (!menu)
            return {};
        screentest::runAction(menu, QStringLiteral("CLIENT EMAIL"));
        testsupport::waitUntil([&] { runClock(); return !shown || (shown->currentTextInputViewController && !screentest::topAlert(shown)); }, 20000);
        return shown ? promptOpened(shown->currentTextInputViewController) : Opened {};
    }

    // ---- The passes over the screens besides the typing: every control clicked, every state left

    enum class Pass { fields, controls, states };
    Pass pass = Pass::fields;
    // Which part of the pass this crawl is (1 of 1: the whole pass).
    struct Part
    {
        int index = 1;
        int count = 1;
    };
    Part part;
    // The pass's name in the tables, with its part when it has parts ("states 2/4").
    std::string passName() const
    {
        std::string name = pass == Pass::fields ? "fields" : pass == Pass::controls ? "controls" : "states";
        if (part.count > 1)
            name += " " + std::to_string(part.index) + "/" + std::to_string(part.count);
        return name;
    }
    // For the saved search the states pass loads: the stand-in and the signed-in account's token.
    testsupport::StandInServer* server = nullptr;
    QString token;

    // What the shell leaves on the window once a screen went that belongs to none: a dimming, say.
    virtual QString leftOver() const { return {}; }

    QString where(const Row& row, const QString& what) const
    {
        return QStringLiteral("%1 %2: %3, %4").arg(deviceName(device), roleName(role), row.screen, what);
    }

    Opened openEntry(const Entry& entry)
    {
        Opened opened = entry.open(*this);
        runClock();
        answerQuestions();
        testsupport::waitUntil(
            [&] {
                runClock(50);
                return !ZarHUD::sharedHUD().isVisible();
            },
            10000);
        if (opened.screen && !opened.root)
            opened.root = opened.screen->view();
        return opened;
    }
    static platform::NavigationController* stackOf(const Opened& opened)
    {
        auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        if (!stack && opened.screen)
            stack = opened.screen->navigationController();
        return stack;
    }
    QString questionTitles() const
    {
        QStringList titles;
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* question = qobject_cast<AlertController*>(screen);
                question && question->presentingViewController())
                titles << question->alertTitle().value_or(question->message().value_or(QString()));
        for (QDialog* dialog : window()->findChildren<QDialog*>())
            if (dialog->isVisible())
                titles << dialog->windowTitle();
        return titles.join(QStringLiteral(", "));
    }
    bool questionShown() const
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* question = qobject_cast<AlertController*>(screen);
                question && question->presentingViewController())
                return true;
        for (QDialog* dialog : window()->findChildren<QDialog*>())
            if (dialog->isVisible())
                return true;
        return false;
    }

    // What a click may change: the views on the window (their frames, texts and states), the requests sent, the
    // addresses handed to the desktop, and which screen is on top.
    struct Look
    {
        size_t tree = 0;
        qint64 sent = 0;
        qsizetype opened = 0;
        QPointer<platform::ViewController> top;
        QPointer<QWidget> topRoot;
        QPointer<platform::ViewController> stackTop;
    };
    Look look(const Opened& opened) const
    {
        const Opened top = topmost();
        platform::NavigationController* stack = stackOf(opened);
        return { qHash(platform::ViewDump::describeVisibleWindows()), platform::sentHttpRequests(),
            platform::UrlOpener::shared().recordedUrls().size(), top.screen, top.root,
            stack ? stack->topViewController() : nullptr };
    }

    // The views on the window without the marks of what is still moving (with the space that parts each from
    // the flag before it): a press's own highlight fading out is no change of the screen.
    static size_t steadyTree()
    {
        static const QRegularExpression moving(QStringLiteral(" ?\\b(sliding|fading|moving|opacity)\\b"));
        return qHash(platform::ViewDump::describeVisibleWindows().remove(moving));
    }

    // A layer over the whole screen that a viewer opened (a listing's photos), above the app's windows.
    platform::Window* fullScreenLayer() const
    {
        for (auto* layer : window()->findChildren<platform::Window*>(Qt::FindDirectChildrenOnly))
            if (layer->isVisible() && layer->windowLevel() >= platform::Window::levelNormal + platform::ScreenDialog::fullScreenLayerLevel)
                return layer;
        return nullptr;
    }

    // The texts on the window that shows but that an animation has faded out: a message shown for its reading
    // time, where animations take no time, is among them as soon as it showed.
    QStringList fadedTexts() const
    {
        QStringList texts;
        for (auto* label : window()->findChildren<platform::Label*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            for (QWidget* up = label; up; up = up->parentWidget())
                if (auto* shown = qobject_cast<platform::View*>(up); shown && shown->alpha() <= 0.01) {
                    texts << label->text();
                    break;
                }
        }
        return texts;
    }

    // What a user sees as broken on the screen now: a window of the app's besides its own, a window or screen of
    // one colour, a text cut by the window's edge, a list that shows scrolled past its first row. `picture`:
    // grab the window (once a screen; the cheap checks run after every click that brought a new screen).
    void checkLooks(QWidget* root, Row& row, bool picture)
    {
        // Looked at where it comes to rest: a screen still sliding in lies partly off the window.
        if (QPointer<QWidget> shown = root) {
            testsupport::waitUntil([&] { runClock(50); return !shown || !platform::isMoving(shown); }, 5000);
            root = shown;
        }
        QWidget* own = window();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == own || top->isAncestorOf(own) || top->windowType() == Qt::Desktop)
                continue;
            QString finding = QStringLiteral("a window of its own beside the app's: %1 \"%2\"")
                                  .arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle());
            if (const auto colour = oneColour(top->grab().toImage()))
                finding += QStringLiteral(", all %1").arg(QColor(*colour).name());
            row.find(finding);
        }
        if (picture) {
            if (const auto colour = oneColour(own->grab().toImage()))
                row.find(QStringLiteral("the window is all %1").arg(QColor(*colour).name()));
            else if (root && root->isVisible() && root->width() > 40 && root->height() > 40) {
                const auto pane = oneColour(root->grab().toImage());
                if (pane && qAlpha(*pane) == 255 && qGray(*pane) < 16)
                    row.find(QStringLiteral("the screen is all %1").arg(QColor(*pane).name()));
            }
        }
        if (!root || !root->isVisible())
            return;
        const QRect edge = own->rect();
        for (auto* label : root->findChildren<platform::Label*>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty() || label->numberOfLines() != 1)
                continue;
            bool scrolls = false;
            for (QWidget* up = label->parentWidget(); up && up != own; up = up->parentWidget())
                if (qobject_cast<platform::ScrollView*>(up))
                    scrolls = true;
            if (scrolls)
                continue;
            const QRect frame(label->mapTo(own, QPoint(0, 0)), label->size());
            const int wide = std::min(frame.width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
            const platform::TextAlignment along = label->textAlignment();
            const int left = along == platform::TextAlignment::Center ? frame.center().x() - wide / 2
                : along == platform::TextAlignment::Right             ? frame.right() - wide
                                                                      : frame.left();
            const QRect text(left, frame.top(), wide, frame.height());
            if (text.intersects(edge) && (text.left() < edge.left() || text.right() > edge.right()))
                row.find(QStringLiteral("\"%1\" is cut by the window's edge").arg(label->text().simplified().left(30)));
        }
        for (auto* list : root->findChildren<platform::ScrollView*>()) {
            if (!list->isVisible() || !list->isScrollEnabled() || list->contentSize().height() <= list->height())
                continue;
            const double top = -list->adjustedContentInset().top;
            if (list->contentOffset().y() > top + 1)
                row.find(QStringLiteral("%1 shows scrolled %2 px past its first row")
                             .arg(QString::fromLatin1(list->metaObject()->className()))
                             .arg(int(list->contentOffset().y() - top)));
        }
    }

    // A screen that stands asks for nothing more: over the next second of the clock no view is laid out or
    // painted and no timer fires, besides what shows moving on purpose (a spinner, the caret of the field that
    // edits, an animation that loops), which stays inside its own place and its own rate. A view that changes
    // in its own layout what that layout reads (a label's font set as its bar lays out) lays the screen out and
    // paints it on every turn for ever, and burns a core while nobody touches the app. `held`: the screen's
    // requests are held back by the stand-in, so it stands without their answers.
    void checkStandsStill(const QString& state, Row& row, bool held = false)
    {
        static const QRegularExpression moving(QStringLiteral("\\b(sliding|fading|moving)\\b"));
        auto answersIn = [&] {
            if (!held)
                testsupport::waitUntilPhotosAreIn();
        };
        answersIn();
        testsupport::waitUntil([&] {
            runClock(50);
            return !moving.match(platform::ViewDump::describeVisibleWindows()).hasMatch();
        }, 5000);
        auto finished = [] { return platform::sentHttpRequests() - platform::unfinishedHttpRequests(); };
        // What the opening or the last input started (a keyboard coming up, a spring, a picture fading in)
        // runs to its end within a few seconds, and the screen then stands a whole second without asking for
        // anything. One that never stands still for a second does it for ever. A second in which an answer
        // came is looked at again.
        QStringList last;
        for (int second = 0; second < 6; ++second) {
            const qint64 before = finished();
            const qint64 sentBefore = platform::sentHttpRequests();
            platform::UiActivity::Watch watch;
            runClock(1000);
            if (finished() != before && platform::sentHttpRequests() == sentBefore) {
                answersIn();
                continue;
            }
            last.clear();
            if (const QString account = watch.account(); !account.isEmpty())
                last << account;
            for (const QString& fast : watch.overRate())
                last << QStringLiteral("faster than it says, %1").arg(fast);
            if (platform::sentHttpRequests() != sentBefore)
                last << QStringLiteral("%1 requests sent").arg(platform::sentHttpRequests() - sentBefore);
            if (crawlDebug())
                std::fprintf(stderr, "STANDS %s (%s), second %d: %s; on purpose: %s\n", qPrintable(row.screen),
                    qPrintable(state), second + 1, last.isEmpty() ? "still" : qPrintable(last.join(QStringLiteral("; "))),
                    qPrintable(watch.declared().join(QStringLiteral("; "))));
            if (last.isEmpty()) {
                ++row.standing;
                checkReadable(state, row);
                return;
            }
        }
        row.find(QStringLiteral("does not stand still (%1): in its sixth second %2")
                     .arg(state, last.isEmpty() ? QStringLiteral("answers still came") : last.join(QStringLiteral("; "))));
        checkReadable(state, row);
    }

    // The screen as a screen reader reads it, wherever it stands: every enabled control that shows has its role,
    // a name a user would say and its press action, every row's name holds the text it shows, the screen and a
    // prompt on top name themselves, and nothing under the screen on top reports itself showing. Each finding
    // once a screen, with the first state it was found in.
    void checkReadable(const QString& state, Row& row)
    {
        auto* screen = qobject_cast<platform::Screen*>(window());
        if (!screen)
            return;
        static const QString prefix = QStringLiteral("for a reader, ");
        for (const QString& found : accessibletree::findings(screen)) {
            const QString finding = prefix + found;
            const bool seen = std::any_of(row.findings.cbegin(), row.findings.cend(),
                [&](const QString& had) { return had.startsWith(finding + QStringLiteral(" (in ")); });
            if (!seen)
                row.find(finding + QStringLiteral(" (in %1)").arg(state));
        }
    }

    // The shell's home as it came up, with what it puts on the clock to come by itself within a few seconds (the
    // results map asks about the location five seconds after it appeared, and the shell about notifications
    // once its first results are in): what came so is looked at standing with the home, and only then answered,
    // as a user who waits sees it. The crawl answers every question before it looks at a screen, and a screen
    // stands after its first still second, before such a question comes: without this row no question the app
    // asks by itself was ever looked at standing.
    // A part of a pass after the first (`look` false) waits for the same before its screens, and looks no more
    // at the home: the first part's row is the pass's.
    void crawlHome(bool look = true)
    {
        Row row;
        row.screen = QStringLiteral("home, with what it asks by itself");
        row.how = QStringLiteral("-");
        QElapsedTimer clock;
        clock.start();
        setPlace(where(row, QStringLiteral("standing")));
        constexpr double comesByItselfMs = 10000;
        int clockMs = 0;
        testsupport::waitUntil([&] {
            runClock(50);
            clockMs += 50;
            return (platform::UiActivity::untilNextOnce() > comesByItselfMs || clockMs > 2 * comesByItselfMs)
                && platform::unfinishedHttpRequests() == 0;
        }, 30000);
        if (crawlDebug())
            std::fprintf(stderr, "HOME: %s after %d ms of the clock\n",
                questionShown() ? qPrintable(QStringLiteral("asks \"%1\"").arg(questionTitles())) : "asks nothing",
                clockMs);
        if (!look)
            return;
        checkStandsStill(QStringLiteral("fresh"), row);
        answerQuestions();
        judge(row);
        row.ms = clock.elapsed();
        rows << row;
    }

    // The pass over the controls: on the screen opened fresh, each control a user can press is clicked at its
    // place through the window, one at a time (a control out of sight first scrolled into reach by the wheel); a
    // click must change what the window shows (the control's own state, the screen, a question, another screen),
    // send a request or hand an address to the desktop. A control that does none is a finding. A click that
    // changed the control's own state is undone by a second; one that brought a screen over this one is undone
    // by that screen's back, or the shell is taken home and the screen opened again, and the crawl goes on with
    // the controls not yet clicked.
    void crawlControls(const Entry& entry, Row& row)
    {
        QSet<QString> tried;
        for (int opening = 0; opening < 40; ++opening) {
            setPlace(where(row, QStringLiteral("opening for its controls")));
            Opened opened = openEntry(entry);
            if (!opened.screen && opening == 0) {
                // What the last screen's clicks left (a list still loading, a panel on its way, a search shown
                // without a listing) may keep the opener from it: the shell goes home in full and opens it again.
                recoverFully();
                runClock(1000);
                opened = openEntry(entry);
            }
            if (!opened.screen) {
                if (opening == 0) {
                    // What the clicks on the screens before it changed (a search emptied, a tag taken off) may leave
                    // a screen out of the crawl's reach; the typing pass fails a screen that no opener reaches.
                    row.note = QStringLiteral("not reached after the clicks before it");
                }
                break;
            }
            if (opening == 0) {
                row.how = QString::fromLatin1(wayName(opened.way));
                checkLooks(opened.root, row, true);
            }
            bool again = false;
            for (int click = 0; click < 160 && !again; ++click) {
                if (!opened.root || !opened.root->isVisible()) {
                    again = true;
                    break;
                }
                platform::NavigationController* stack = stackOf(opened);
                std::optional<Pressable> next;
                for (const Pressable& each : pressablesIn(opened.root, stack ? stack->navigationBar() : nullptr))
                    if (!tried.contains(each.key)) {
                        next = each;
                        break;
                    }
                if (!next)
                    break;
                tried.insert(next->key);
                ++row.controls;
                again = clickControl(opened, *next, row);
            }
            recover();
            if (!again)
                break;
            if (opening == 39)
                row.note = QStringLiteral("controls left unclicked after 40 openings");
        }
        runClock();
    }

    // One control clicked; true when the screen went (another over it, or it closed) and must be opened again.
    bool clickControl(Opened& opened, const Pressable& pressable, Row& row)
    {
        QPointer<QWidget> view = pressable.view;
        auto* shown = qobject_cast<platform::View*>(view.data());
        if (!view->isEnabled() || (shown && !shown->isUserInteractionEnabled())) {
            ++row.disabled;
            return false;
        }
        if (!reachable(view) || !shownWhole(view))
            scrollIntoReach(view, [this] { runClock(100); }, true);
        if (!view || !view->isVisible())
            return false;
        // A control that shows but that a view of the screen's own covers still takes the click, as a user
        // clicks what they see; one out of the window, or under another screen or the keyboard, does not.
        QWidget* top = view->window();
        const QPoint at = view->mapTo(top, view->rect().center());
        if (!top->rect().contains(at) || !middleShows(view)
            || (!reachable(view) && (!coverOf(view, opened.root) || hiddenUnder(view)))) {
            if (crawlDebug()) {
                QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
                std::fprintf(stderr, "CONTROL %s out of reach at (%d,%d): %s %s\n", qPrintable(pressable.name), at.x(),
                    at.y(), hit ? hit->metaObject()->className() : "-",
                    hit && hit->parentWidget() ? hit->parentWidget()->metaObject()->className() : "");
            }
            return false;
        }
        // A control known to end the program is not clicked until its mend is in.
        if (const QString ends = QStringLiteral("ends the program when clicked: %1").arg(pressable.name);
            knownReason(device, role, row.screen, ends)) {
            row.find(ends);
            return false;
        }
        setPlace(where(row, QStringLiteral("clicking %1").arg(pressable.name)));
        if (crawlDebug() && !reachable(view)) {
            QWidget* cover = coverOf(view, opened.root);
            std::fprintf(stderr, "CONTROL %s under %s %s\n", qPrintable(pressable.name),
                cover ? cover->metaObject()->className() : "-", cover ? qPrintable(pressName(cover)) : "");
        }
        uitest::waitUntilNoTapIsPending(view, 2000);
        const Look before = look(opened);
        const size_t steadyBefore = steadyTree();
        const QStringList fadedBefore = fadedTexts();
        const QString state = ownStateOf(view);
        // Its own picture, for a change that only shows in what it draws (a tick, a tint, a ring).
        const QImage drawn = view->grab().toImage();
        // And the window's, for a change elsewhere that only shows in what is drawn (a shape's colour on a map).
        const QImage whole = window()->grab().toImage();
        auto* control = qobject_cast<platform::Control*>(view.data());
        auto* option = qobject_cast<platform::Button*>(view.data());
        // A selector's knob lies over the option already chosen.
        auto* selector = qobject_cast<SlideSelectionView*>(view->parentWidget());
        const bool chosen = (control && control->isSelected()) || (selector && selector->slideButton() == view)
            || (option && option->accessibilityLabel().startsWith(QLatin1String("Option Selected")))
            || pressable.name.contains(QLatin1String("Option Selected"));
        const PressAt where = pressPlaces(view);
        displayClick(view, where.press);
        ++row.clicked;
        // What shows at once, before the shell's settling runs every animation to its end, or what an animation
        // faded out at once: a message that stays for its reading time and then fades (a form's error banner)
        // is gone again once the shell settled, or at once where the shell's animations take no time.
        const bool shownAtOnce = steadyTree() != steadyBefore || fadedTexts() != fadedBefore;
        runClock();
        const bool asked = questionShown();
        answerQuestions();
        const Look after = look(opened);
        const bool went = !opened.root || !opened.root->isVisible() || after.top != before.top
            || after.topRoot != before.topRoot || after.stackTop != before.stackTop;
        // A viewer over the whole screen (a listing's photos): looked at, then closed as its Done closes it.
        if (QPointer<platform::Window> layer = fullScreenLayer(); layer && !went) {
            if (crawlDebug())
                std::fprintf(stderr, "CONTROL %s: opened a full-screen layer %s\n", qPrintable(pressable.name),
                    qPrintable(layer->objectName()));
            checkLooks(layer, row, false);
            // The photo comes from the stand-in, drawn on its first request: a loaded machine takes a while, and
            // the viewer is black until it is there. It must come, not be there at once.
            testsupport::waitUntil([&] { runClock(50); return !layer || !oneColour(layer->grab().toImage()); }, 20000);
            if (const auto colour = layer ? oneColour(layer->grab().toImage()) : std::nullopt)
                row.find(QStringLiteral("%1 opens a viewer all %2").arg(pressable.name, QColor(*colour).name()));
            layer->close();
            testsupport::waitUntil([&] { runClock(50); return !layer || !layer->isVisible(); }, 3000);
            return !opened.root || !opened.root->isVisible();
        }
        if (crawlDebug())
            std::fprintf(stderr, "CONTROL %s (%s) [%s -> %s]: %s%s%s%s%s\n", qPrintable(pressable.name),
                qPrintable(pressable.key.section(QLatin1Char(':'), 0, 0)), qPrintable(state),
                view ? qPrintable(ownStateOf(view)) : "gone", went ? "went " : "",
                asked ? "asked " : "", shownAtOnce ? "showed " : "", after.tree != before.tree ? "changed " : "",
                after.sent != before.sent ? "sent" : "");
        if (went) {
            // What came over the screen is looked at too, then left.
            const Opened now = topmost();
            checkLooks(now.root ? now.root.data() : now.screen ? now.screen->view() : nullptr, row, false);
            checkStandsStill(QStringLiteral("after %1").arg(pressable.name), row);
            platform::NavigationController* stack = stackOf(opened);
            if (opened.root && stack && before.stackTop && stack->topViewController() != before.stackTop
                && stack->viewControllers().contains(before.stackTop.data())) {
                // Pushed on the screen's own stack: its back comes back.
                stack->popToViewController(before.stackTop, false);
                runClock();
                if (opened.root && opened.root->isVisible() && topmost().screen == before.top)
                    return false;
            }
            return true;
        }
        if (!asked && !shownAtOnce && after.tree == before.tree && after.sent == before.sent && after.opened == before.opened && view
            && view->grab().toImage() == drawn && window()->grab().toImage() == whole) {
            // The option already chosen, chosen again, changes nothing.
            if (!chosen)
                row.find(QStringLiteral("%1 takes a click and nothing changes").arg(pressable.name));
            return false;
        }
        if (view && !state.isEmpty() && ownStateOf(view) != state) {
            uitest::waitUntilNoTapIsPending(view, 2000);
            if (reachable(view) || coverOf(view, opened.root))
                displayClick(view, where.undo ? where.undo : where.press);
            runClock();
            answerQuestions();
        }
        return false;
    }

    // The ways out of a screen as it shows now, by name: its bar's back or X, its own close, cancel or back
    // buttons, the tablet's backdrop and back, a prompt's cancel.
    struct WayOut
    {
        QString name;
        std::function<void()> take;
    };
    QList<WayOut> waysOutOf(const Opened& opened)
    {
        QList<WayOut> ways;
        QList<QWidget*> taken;
        auto add = [&](const QString& name, QWidget* view) {
            if (!view || taken.contains(view) || !reachable(view))
                return;
            taken << view;
            QPointer<QWidget> at(view);
            QString unique = name;
            for (int n = 2; std::any_of(ways.begin(), ways.end(), [&](const WayOut& w) { return w.name == unique; });
                 ++n)
                unique = QStringLiteral("%1 %2").arg(name).arg(n);
            ways << WayOut { unique, [at] {
                                if (at)
                                    displayClick(at);
                            } };
        };
        if (opened.close)
            ways << WayOut { opened.way == Way::prompt ? QStringLiteral("cancel") : QStringLiteral("outside"),
                opened.close };
        if (opened.way == Way::prompt)
            return ways;
        platform::NavigationController* stack = stackOf(opened);
        if (stack && (opened.way == Way::pushed || opened.way == Way::presented)) {
            platform::NavigationBar* bar = stack->navigationBar();
            platform::ViewController* shown = stack->topViewController();
            platform::BarButtonItem* left
                = shown && shown->navigationItem() ? shown->navigationItem()->leftBarButtonItem() : nullptr;
            if (left && left->customView())
                add(QStringLiteral("X"), left->customView());
            if (stack->viewControllers().size() > 1 || opened.way == Way::pushed)
                add(QStringLiteral("back"), bar->backButtonView());
            for (auto* view : bar->leftButtonViews())
                add(QStringLiteral("X"), view);
        }
        if (opened.way == Way::tabletModal)
            ways << WayOut { QStringLiteral("outside"), [this] { tabletBackdropClick(); } };
        if (opened.way == Way::tabletInspector)
            ways << WayOut { QStringLiteral("back"), [this] { tabletBack(); } };
        if (opened.root)
            for (auto* button : opened.root->findChildren<platform::Button*>())
                if (isWayOut(button) && button->isVisible())
                    add(pressName(button), button);
        // Another tab of the shell, when its bar shows beside the screen: the first that is not the one shown.
        const QList<QWidget*> shellTabs = tabs();
        if (crawlDebug())
            std::fprintf(stderr, "TABS %lld beside the screen, %lld in reach\n", qint64(shellTabs.size()),
                qint64(std::count_if(shellTabs.begin(), shellTabs.end(), [](QWidget* tab) { return reachable(tab); })));
        for (QWidget* tab : shellTabs)
            if (!opened.root || !opened.root->isAncestorOf(tab)) {
                const qsizetype before = ways.size();
                add(QStringLiteral("a tab"), tab);
                if (ways.size() > before)
                    break;
            }
        return ways;
    }

    // The seeded saved search of the states pass: prices, rooms, amenities and a boundary round a listing.
    std::shared_ptr<SearchModel> savedSearch()
    {
        if (m_saved)
            return std::make_shared<SearchModel>(*m_saved);
        const auto fresh
            = server->request("GET", "/api/search/state?new_search=true", {}, { { "authorization", token.toUtf8() } });
        QJsonObject state = fresh.json();
        QJsonObject params = state.value(QStringLiteral("search_params")).toObject();
        const auto item = listing();
        const double lat = item && item->location ? item->location->lat : 40.75;
        const double lng = item && item->location ? item->location->lng : -73.98;
        QJsonObject corners;
        const QList<QPointF> square { { -0.01, -0.01 }, { 0.01, -0.01 }, { 0.01, 0.01 }, { -0.01, 0.01 } };
        for (int i = 0; i < square.size(); ++i)
            corners.insert(
                QString::number(i), QJsonObject { { "lat", lat + square[i].y() }, { "lng", lng + square[i].x() } });
        params.insert("price_min", 1000);
        params.insert("price_max", 5000);
        params.insert("sale_or_rental", "R");
        params.insert("beds_min", 2);
        params.insert("baths_min", 1);
        params.insert("num_rooms_min", 3);
        params.insert("must_have_doorman", "true");
        params.insert("must_have_elevator", "true");
        params.insert("custom_boundaries",
            QJsonObject { { "0",
                QJsonObject { { "id", 0 }, { "name", "Crawler's square" }, { "color", "#2a9d8f" },
                    { "type", "custom_boundary" }, { "display_name", "Crawler's square" },
                    { "coordinates", corners } } } });
        state.insert("search_params", params);
        state.insert("name", "Crawler's rentals under $5,000");
        if (!token.isEmpty() && state.contains("id")) {
            const QJsonObject body { { "search_params", params }, { "name", state.value("name") },
                { "is_saved", "true" }, { "ui_state", "Grid" }, { "description", "Saved from Mobile App" } };
            const auto saved = server->request("POST",
                QStringLiteral("/api/search/state/%1/save_as").arg(state.value("id").toVariant().toLongLong()),
                QJsonDocument(body).toJson(QJsonDocument::Compact),
                { { "authorization", token.toUtf8() }, { "Content-Type", "application/json" } });
            EXPECT_EQ(saved.status, 200) << saved.body.toStdString();
            const qint64 id = saved.json().value("id").toVariant().toLongLong();
            const auto back = server->request(
                "GET", QStringLiteral("/api/search/state/%1").arg(id), {}, { { "authorization", token.toUtf8() } });
            if (back.status == 200 && back.json().contains("search_params"))
                state = back.json();
        }
        m_saved = std::make_shared<SearchModel>(state);
        return std::make_shared<SearchModel>(*m_saved);
    }
    std::shared_ptr<SearchModel> m_saved;

    // The first pair of price fields of the screen.
    static MinMaxView* rangeIn(QWidget* root)
    {
        if (!root)
            return nullptr;
        for (auto* range : root->findChildren<MinMaxView*>())
            if (range->minTextField && range->maxTextField && range->inputType() == InputType::currency)
                return range;
        return nullptr;
    }

    // The pass over the states: the screen is left by each of its ways out, opened fresh, opened with a saved
    // search's values (a screen with a range of numbers only), after a minimum typed above the maximum (left while
    // that field still edits), while a field edits, and while a request it sent (or its load) is still on its way.
    // Nothing may end the program, the screen must go, and once every request has come back nothing of it may
    // stay: no progress card, no question, no dimming. In each state its link, when it has one, is followed too:
    // the linked screen must show, and its way back must bring the screen again as it was.
    void crawlStates(const Entry& entry, Row& row)
    {
        setPlace(where(row, QStringLiteral("opening fresh")));
        Opened first = openEntry(entry);
        if (!first.screen) {
            // Once more from home; a screen still out of reach is noted (the typing pass fails an unreachable one).
            recoverFully();
            runClock(1000);
            first = openEntry(entry);
        }
        if (!first.screen) {
            row.note = QStringLiteral("not reached after the screens before it");
            return;
        }
        row.how = QString::fromLatin1(wayName(first.way));
        QStringList ways;
        for (const WayOut& way : waysOutOf(first))
            ways << way.name;
        if (ways.isEmpty()) {
            row.states << QStringLiteral("none");
            if (entry.byShell)
                ADD_FAILURE() << "no way out";
            recover();
            return;
        }
        const bool holdsRange = rangeIn(first.root) != nullptr;
        QStringList states { QStringLiteral("fresh"), QStringLiteral("editing"), QStringLiteral("request on its way") };
        if (holdsRange)
            states << QStringLiteral("saved") << QStringLiteral("min above max");
        // The screen's link, found in its fresh state, then the same control in the others; a prompt's buttons
        // answer it, and are no links. It is followed in the opening of each state's last way out, before it: once
        // the link brought the screen back, the screen is put in its state again and left by that way.
        std::optional<Link> link;
        bool linkLooked = first.way == Way::prompt;
        bool reuse = true;
        for (const QString& state : states) {
            for (const QString& way : ways) {
                const bool byLinkFirst = way == ways.last() && (link || !linkLooked)
                    && !knownReason(device, role, row.screen,
                        QStringLiteral("ends the program when left by %1 in its state %2").arg(linkWay(), state));
                // A way out known to end the program in this state is not taken until its mend is in.
                const QString ends = QStringLiteral("ends the program when left by %1 in its state %2").arg(way, state);
                if (knownReason(device, role, row.screen, ends)) {
                    row.find(ends);
                    row.states << QStringLiteral("%1: %2 (not taken: known to end the program)").arg(state, way);
                    continue;
                }
                std::shared_ptr<SearchModel> kept;
                const bool saved = state == QLatin1String("saved") || state == QLatin1String("min above max");
                Opened opened;
                if (reuse) {
                    opened = first;
                    reuse = false;
                } else {
                    if (!atHome())
                        recover();
                    if (saved) {
                        kept = SearchModelManager::sharedManager().currentSearch();
                        SearchModelManager::sharedManager().setCurrentSearch(savedSearch());
                        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
                    }
                    setPlace(where(row, QStringLiteral("opening for %1").arg(state)));
                    opened = openEntry(entry);
                }
                if (opened.screen) {
                    setPlace(where(row, QStringLiteral("putting it in its state %1").arg(state)));
                    putInState(opened, state, row);
                    if (way == ways.first())
                        checkStandsStill(state, row, state == QLatin1String("request on its way"));
                    if (byLinkFirst) {
                        setPlace(where(row, QStringLiteral("leaving it by %1 in its state %2").arg(linkWay(), state)));
                        bool back = false;
                        if (!linkLooked) {
                            linkLooked = true;
                            link = findLink(entry, opened, row, entry.byShell, back);
                        } else {
                            back = leaveByLink(opened, *link, state, row, entry.byShell);
                        }
                        if (!back) {
                            if (!atHome())
                                recover();
                            setPlace(where(row, QStringLiteral("opening again for %1").arg(state)));
                            opened = openEntry(entry);
                        }
                        // What the linked screen's load put over the window goes first (a request held back
                        // keeps its own card).
                        testsupport::waitUntil([&] {
                            runClock(50);
                            return !ZarHUD::sharedHUD().isVisible() || platform::unfinishedHttpRequests() > 0;
                        }, 10000);
                        if (opened.screen && opened.root && opened.root->isVisible()) {
                            setPlace(where(row, QStringLiteral("putting it in its state %1 again").arg(state)));
                            putInState(opened, state, row);
                        }
                    }
                    setPlace(where(row, QStringLiteral("leaving it by %1 in its state %2").arg(way, state)));
                    if (opened.screen)
                        leaveBy(opened, way, state, row, entry.byShell);
                }
                if (kept) {
                    if (!atHome())
                        recover();
                    SearchModelManager::sharedManager().setCurrentSearch(kept);
                    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
                }
            }
        }
        server->clearFaults();
        if (!atHome())
            recover();
    }

    void putInState(Opened& opened, const QString& state, Row& row)
    {
        Q_UNUSED(row);
        auto firstField = [&]() -> QWidget* {
            for (QWidget* input : textInputsIn(opened.root))
                if (reachable(input))
                    return input;
            return nullptr;
        };
        m_typedInto.clear();
        if (state == QLatin1String("editing")) {
            if (QWidget* field = firstField()) {
                displayClick(field);
                uitest::type(field, QStringLiteral("12"));
                runClock(100);
                m_typedInto = inputName(field);
                m_typedText = QStringLiteral("12");
            }
        } else if (state == QLatin1String("min above max")) {
            MinMaxView* range = rangeIn(opened.root);
            if (!range)
                return;
            QPointer<platform::TextField> min = range->minTextField.data();
            QPointer<platform::TextField> max = range->maxTextField.data();
            if (max && max->text().trimmed().isEmpty()
                && (reachable(max) || scrollIntoReach(max, [this] { runClock(100); }))) {
                displayClick(max);
                uitest::type(max, QStringLiteral("1000"));
                runClock(100);
            }
            if (min && (reachable(min) || scrollIntoReach(min, [this] { runClock(100); }))) {
                displayClick(min);
                clear(min);
                uitest::type(min, QStringLiteral("900000000"));
                runClock(100);
            }
        } else if (state == QLatin1String("request on its way")) {
            // Every answer held back from now until the screen was left; then the screen's save, send or
            // search is asked for, or else a Return in its first field.
            // An edit first, so that a save has something to send.
            server->setFault(QStringLiteral("/*"), QJsonObject { { "delay_ms", 120000 } });
            QPointer<QWidget> field = firstField();
            if (field) {
                displayClick(field);
                uitest::type(field, QStringLiteral("12"));
                runClock(100);
            }
            static const QStringList words { QStringLiteral("save"), QStringLiteral("send"), QStringLiteral("submit"),
                QStringLiteral("update"), QStringLiteral("apply"), QStringLiteral("done") };
            QList<QWidget*> buttons;
            for (auto* button : opened.root->findChildren<platform::Button*>())
                buttons << button;
            if (platform::NavigationController* stack = stackOf(opened))
                for (auto* view : stack->navigationBar()->rightButtonViews()) {
                    buttons << view;
                    for (auto* inside : view->findChildren<platform::Button*>())
                        buttons << inside;
                }
            QPointer<QWidget> asks;
            for (QWidget* button : buttons) {
                auto* titled = qobject_cast<platform::Button*>(button);
                auto* shown = qobject_cast<platform::View*>(button);
                const QString said = (titled ? titled->currentTitle()
                        : shown              ? shown->accessibilityLabel()
                                             : QString())
                                         .trimmed()
                                         .toLower();
                if (reachable(button)
                    && std::any_of(words.begin(), words.end(), [&](const QString& w) { return said.startsWith(w); }))
                    asks = button;
            }
            const qint64 sent = platform::sentHttpRequests();
            const int heldBefore = server->heldRequests();
            const int outBefore = platform::unfinishedHttpRequests();
            if (asks) {
                uitest::waitUntilNoTapIsPending(asks, 2000);
                displayClick(asks);
                runClock();
            }
            if (platform::sentHttpRequests() == sent && field && isEditing(field)) {
                QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Return);
                runClock();
            }
            // The request is on its way once the stand-in holds it: on a slow machine it may not have come there
            // yet, and the screen left then would take it back before it came.
            if (platform::sentHttpRequests() > sent)
                testsupport::waitUntil([&] {
                    runClock(50);
                    return server->heldRequests() > heldBefore || platform::unfinishedHttpRequests() <= outBefore;
                }, 10000);
            if (crawlDebug())
                std::fprintf(stderr, "SLOW %s: %s, %lld requests on their way (%d held), progress card %d\n",
                    qPrintable(row.screen), asks ? qPrintable(pressName(asks)) : "no button",
                    platform::sentHttpRequests() - sent, server->heldRequests() - heldBefore,
                    int(ZarHUD::sharedHUD().isVisible()));
            answerQuestions();
        }
    }

    void leaveBy(Opened& opened, const QString& wayName, const QString& state, Row& row, bool strict)
    {
        QPointer<QWidget> root = opened.root;
        const QString label = QStringLiteral("%1: %2").arg(state, wayName);
        if (!root || !root->isVisible()) {
            // The state's own click left the screen (a search's SHOW, say).
            row.states << QStringLiteral("%1: by itself").arg(state);
        } else {
            std::optional<WayOut> way;
            for (const WayOut& each : waysOutOf(opened))
                if (each.name == wayName)
                    way = each;
            if (!way) {
                // Gone in this state (a close hidden while a save runs): the shell leaves the screen instead, as
                // another screen's tab would, and what it leaves behind is looked at all the same.
                row.states << label + QStringLiteral(" (not there: left by the shell)");
                recover();
            } else {
                // A user leaves a screen once it stands: its bar and its views take no press while it slides.
                untilStands(stackOf(opened));
                testsupport::waitUntil([&] {
                    runClock(50);
                    return !root || !platform::transitionTiming::isSliding(root);
                }, 5000);
                m_askedToDiscard = false;
                way->take();
                auto left = [&] {
                    runClock(100);
                    if (!root || !root->isVisible())
                        return true;
                    answerQuestions(true);
                    return false;
                };
                const bool gone = strict ? testsupport::waitUntil(left, 5000) : goesWithin(1000, 100, left);
                if (!gone) {
                    if (strict)
                        row.find(QStringLiteral("stays after its %1 (%2)").arg(wayName, state));
                    row.states << label + QStringLiteral(" (stays)");
                    server->clearFaults();
                    recover();
                    return;
                }
                row.states << label;
                checkAskedBeforeDroppingTyping(state, wayName, row);
            }
        }
        checkLeftBehind(label, wayName, row);
    }

    // A form left while what was typed into it still edits asks "DISCARD CHANGES?" before it goes, by every way
    // out, on both devices; a screen whose field only narrows or looks something up (a filter, a search) goes at
    // once (`typingNotAsked`), and so does a discussion's reply bar, whose typing waits for its thread, which the
    // crawl sees it does (`typingKept`).
    bool m_askedToDiscard = false;
    QString m_typedInto;
    QString m_typedText;
    void checkAskedBeforeDroppingTyping(const QString& state, const QString& wayName, Row& row)
    {
        if (state != QLatin1String("editing") || m_typedInto.isEmpty() || m_askedToDiscard)
            return;
        if (typingNotAsked(row.screen, m_typedInto) || typingKept(m_typedInto, m_typedText))
            return;
        row.find(QStringLiteral("drops what was typed into %1 without asking when left by %2").arg(m_typedInto, wayName));
    }

    // Once the screen was left by `wayName`: nothing of it stays behind when every answer came back (a question,
    // a progress card, a dimming), and the screen under it shows as it should.
    // Where the screen's lists stood before its link was followed.
    using Offsets = QList<QPair<QPointer<platform::ScrollView>, double>>;
    static Offsets offsetsIn(QWidget* root)
    {
        Offsets offsets;
        if (root)
            for (auto* list : root->findChildren<platform::ScrollView*>())
                if (list->isVisible())
                    offsets << qMakePair(QPointer<platform::ScrollView>(list), list->contentOffset().y());
        return offsets;
    }
    // After a link, the screen come back to: its lists must stand where they stood before it was followed (what
    // a user scrolled to stays so; a list the way back moved is the finding).
    // With the keyboard down, no list keeps the room it made for the keys (a bottom inset as tall as they are).
    void checkScrolled(const Offsets& scrolled, const QString& label, Row& row)
    {
        const double keys = platform::Keyboard::shared().shownFrame().height();
        for (const auto& [list, y] : scrolled) {
            if (!list || !list->isVisible())
                continue;
            if (list->contentOffset().y() > y + 1)
                row.find(QStringLiteral("%1 shows scrolled %2 px further once back from its link (%3)")
                             .arg(QString::fromLatin1(list->metaObject()->className()))
                             .arg(int(list->contentOffset().y() - y))
                             .arg(label));
            if (!platform::Keyboard::shared().isVisible() && list->contentInset().bottom >= keys - 1)
                row.find(QStringLiteral("%1 keeps a bottom inset of %2 px for a keyboard gone once back from its link (%3)")
                             .arg(QString::fromLatin1(list->metaObject()->className()))
                             .arg(int(list->contentInset().bottom))
                             .arg(label));
        }
    }
    void checkLeftBehind(const QString& label, const QString& wayName, Row& row)
    {
        // A question of the screen's own that stays once it went (before any answer has come to ask another).
        runClock();
        if (questionShown())
            row.find(QStringLiteral("a question stays after it was left (%1): %2").arg(label, questionTitles()));
        answerQuestions();
        // Every answer let go, and back.
        server->clearFaults();
        testsupport::waitUntil(
            [&] {
                runClock(50);
                return platform::unfinishedHttpRequests() == 0;
            },
            20000);
        testsupport::waitUntil(
            [&] {
                runClock(100);
                return !ZarHUD::sharedHUD().isVisible();
            },
            3000);
        if (ZarHUD::sharedHUD().isVisible())
            row.find(QStringLiteral("a progress card stays after it was left (%1)").arg(label));
        if (const QString left = leftOver(); !left.isEmpty())
            row.find(QStringLiteral("%1 stays after it was left (%2)").arg(left, label));
        answerQuestions();
        if (wayName == QLatin1String("a tab"))
            backFromTab();
        // The screen that it was opened from shows again as it should: a list at its first row.
        if (!atHome()) {
            const Opened under = topmost();
            checkLooks(under.root ? under.root.data() : under.screen ? under.screen->view() : nullptr, row, false);
            recover();
        }
    }

    // ---- A link: a control of the screen that brings another screen over it or in its place, the screen
    // staying under it (a row opening a listing or a building, a "Forgot password?", a chooser pushing its list)

    struct Link
    {
        QString key;
        QString name;
    };
    static QString linkWay() { return QStringLiteral("a link"); }

    // Which screen is on top: the shell's topmost, with the view it shows, and the top of the screen's stack.
    struct OnTop
    {
        QPointer<platform::ViewController> top;
        QPointer<QWidget> topRoot;
        QPointer<platform::ViewController> stackTop;
        bool operator==(const OnTop& other) const
        {
            return top == other.top && topRoot == other.topRoot && stackTop == other.stackTop;
        }
    };
    OnTop onTop(const Opened& opened) const
    {
        const Opened top = topmost();
        platform::NavigationController* stack = stackOf(opened);
        return { top.screen, top.root, stack ? stack->topViewController() : nullptr };
    }

    // A control a link may be: in reach where it shows (a link is what a user sees and clicks, not what they
    // scroll to), enabled, not known to end the program, and no control that takes something away.
    bool linkCandidate(const Pressable& pressable, const Row& row) const
    {
        static const QStringList away { QStringLiteral("delete"), QStringLiteral("remove"),
            QStringLiteral("sign out"), QStringLiteral("log out"), QStringLiteral("logout") };
        QWidget* view = pressable.view;
        if (!view || !view->isEnabled() || !reachable(view) || !middleShows(view))
            return false;
        if (auto* shown = qobject_cast<platform::View*>(view); shown && !shown->isUserInteractionEnabled())
            return false;
        // What a click only sets (a switch, segments, a slider, a wheel, a check box) brings no screen, and the
        // screen's own ways out (its close, cancel and back) close it: neither is clicked in the search.
        if (qobject_cast<platform::Switch*>(view) || qobject_cast<platform::SegmentedControl*>(view)
            || qobject_cast<platform::Slider*>(view) || qobject_cast<platform::DatePicker*>(view)
            || qobject_cast<platform::PickerView*>(view) || qobject_cast<VeltmoorCheckBox*>(view->parentWidget())
            || isWayOut(view))
            return false;
        const QString name = pressable.name.toLower();
        if (std::any_of(away.begin(), away.end(), [&](const QString& word) { return name.contains(word); }))
            return false;
        return !knownReason(device, role, row.screen, QStringLiteral("ends the program when clicked: %1").arg(pressable.name));
    }

    // The screen's link found in its fresh state: the controls in reach, in the order they are laid out, clicked
    // one at a time (a dozen at most) until one brings another screen with the screen still under it; it is
    // followed and left as in every other state. A click that changed its control's own state is undone by a
    // second; one that closed the screen, or put another in its place, has it opened again (twice at most).
    // `back`: the screen shows at the end (come back to from its link, or no link found and the screen there).
    std::optional<Link> findLink(const Entry& entry, Opened& opened, Row& row, bool strict, bool& back)
    {
        QSet<QString> tried;
        int reopened = 0;
        // The link is looked for once the screen's answers are in: a list still loading offers its other controls
        // first (the contacts' add button before their rows), so a slow machine would follow another link than a
        // quick one and crawl another road.
        const auto answersIn = [this] {
            testsupport::waitUntil([&] {
                runClock(50);
                return platform::unfinishedHttpRequests() == 0;
            }, 20000);
        };
        answersIn();
        if (const QByteArray slow = qgetenv("WAITS_SLOW_BUILDING_MS"); !slow.isEmpty() && row.screen == QLatin1String("chat"))
            server->setFault(QStringLiteral("/building/*"), QJsonObject { { "delay_ms", slow.toInt() } });
        for (int click = 0; click < 12; ++click) {
            if (!opened.root || !opened.root->isVisible()) {
                if (reopened++ == 2)
                    break;
                recover();
                setPlace(where(row, QStringLiteral("opening again to find its link")));
                opened = openEntry(entry);
                if (!opened.screen)
                    break;
                answersIn();
            }
            platform::NavigationController* stack = stackOf(opened);
            std::optional<Pressable> next;
            for (const Pressable& each : pressablesIn(opened.root, stack ? stack->navigationBar() : nullptr))
                if (!tried.contains(each.key) && linkCandidate(each, row)) {
                    next = each;
                    break;
                }
            if (!next)
                break;
            tried.insert(next->key);
            const Link candidate { next->key, next->name };
            const OnTop before = onTop(opened);
            const Offsets offsets = offsetsIn(opened.root);
            const QString state = ownStateOf(next->view);
            const PressAt at = pressPlaces(next->view);
            setPlace(where(row, QStringLiteral("looking for its link: clicking %1").arg(next->name)));
            uitest::waitUntilNoTapIsPending(next->view, 2000);
            displayClick(next->view, at.press);
            runClick();
            answerQuestions();
            if (QPointer<platform::Window> layer = fullScreenLayer()) {
                // A viewer over the whole screen is looked at by the controls pass: closed, and no link.
                layer->close();
                testsupport::waitUntil([&] { runClock(50); return !layer || !layer->isVisible(); }, 3000);
                continue;
            }
            if (onTop(opened) == before) {
                QPointer<QWidget> view = next->view;
                if (view && !state.isEmpty() && ownStateOf(view) != state && reachable(view)) {
                    uitest::waitUntilNoTapIsPending(view, 2000);
                    displayClick(view, at.undo ? at.undo : at.press);
                    runClick();
                    answerQuestions();
                }
                continue;
            }
            // A click that closed the screen took the shell home: no link.
            if (!opened.root || atHome())
                continue;
            if (crawlDebug())
                std::fprintf(stderr, "LINK %s: %s brings %s\n", qPrintable(row.screen), qPrintable(candidate.name),
                    topmost().screen ? topmost().screen->metaObject()->className() : "-");
            back = followed(opened, candidate, before, offsets, 0, QStringLiteral("fresh"), row, strict);
            return candidate;
        }
        if (crawlDebug())
            std::fprintf(stderr, "LINK %s: none among %lld controls clicked\n", qPrintable(row.screen), qint64(tried.size()));
        back = opened.root && opened.root->isVisible();
        return std::nullopt;
    }

    // The screen left by its link in `state`: the same control clicked, by its place in the screen's layout or
    // else by its name, when it is in reach.
    // True when the screen shows again at the end (or stayed, its link out of reach).
    bool leaveByLink(Opened& opened, const Link& link, const QString& state, Row& row, bool strict)
    {
        const QString label = QStringLiteral("%1: %2").arg(state, linkWay());
        if (!opened.root || !opened.root->isVisible()) {
            row.states << QStringLiteral("%1: by itself").arg(state);
            checkLeftBehind(label, linkWay(), row);
            return false;
        }
        platform::NavigationController* stack = stackOf(opened);
        const QList<Pressable> all = pressablesIn(opened.root, stack ? stack->navigationBar() : nullptr);
        auto same = std::find_if(all.begin(), all.end(), [&](const Pressable& each) { return each.key == link.key; });
        if (same == all.end())
            same = std::find_if(all.begin(), all.end(), [&](const Pressable& each) { return each.name == link.name; });
        if (same == all.end() || !linkCandidate(*same, row)) {
            // Out of reach in this state (under the keyboard, say): the screen is left by its other way alone.
            row.states << label + QStringLiteral(" (not in reach)");
            return true;
        }
        const OnTop before = onTop(opened);
        const Offsets offsets = offsetsIn(opened.root);
        const qint64 held = platform::unfinishedHttpRequests();
        uitest::waitUntilNoTapIsPending(same->view, 2000);
        displayClick(same->view, pressPlaces(same->view).press);
        return followed(opened, link, before, offsets, held, state, row, strict);
    }

    // After a click on the link: the linked screen must show (while a request is held back, once the answers
    // are let go: it may wait for its own), then it is left by its own way out (the back of the stack it was
    // pushed on, its X or close, the tablet's back or backdrop) and the screen must show again in its place.
    // `strict`: a screen the shell opens itself, whose way back must bring it; one the crawler placed (in the
    // tablet's inspector, say) may lack the history its real opener gives it, which the table shows.
    // True when the screen shows again; else the shell was taken home and what it left looked at.
    bool followed(Opened& opened, const Link& link, const OnTop& before, const Offsets& offsets, qint64 heldBefore,
        const QString& state, Row& row, bool strict)
    {
        const QString label = QStringLiteral("%1: %2").arg(state, linkWay());
        QPointer<QWidget> root = opened.root;
        auto linkedShows = [&] {
            if (!(onTop(opened) == before))
                return true;
            answerQuestions();
            return false;
        };
        // A linked screen that waits for an answer held back gets it once it asked (or, should it ask nothing,
        // after a while: the answer it waits for may be the screen's own).
        bool shows = testsupport::waitUntil([&] {
            runClock(50);
            return linkedShows() || platform::unfinishedHttpRequests() > heldBefore;
        }, 2000) && linkedShows();
        if (!shows) {
            server->clearFaults();
            shows = testsupport::waitUntil([&] { runClock(100); return linkedShows(); }, 20000);
        }
        if (!shows) {
            row.find(QStringLiteral("its link %1 brings no screen (%2)").arg(link.name, state));
            row.states << label + QStringLiteral(" (nothing came)");
            recover();
            checkLeftBehind(label, linkWay(), row);
            return false;
        }
        Opened linked = topmost();
        if (!linked.root && linked.screen)
            linked.root = linked.screen->view();
        checkLooks(linked.root, row, state == QLatin1String("fresh"));
        // Back: the stack the linked screen was pushed on pops it, else the linked screen's own way out.
        QString back;
        platform::NavigationController* stack = stackOf(opened);
        if (stack && before.stackTop && stack->topViewController() != before.stackTop
            && stack->viewControllers().contains(before.stackTop.data())) {
            back = QStringLiteral("back");
            untilStands(stack);
            if (platform::View* button = stack->navigationBar()->backButtonView(); button && reachable(button))
                displayClick(button);
            else if (opened.way == Way::tabletInspector)
                tabletBack();
            else
                stack->popToViewController(before.stackTop, false);
        } else {
            for (const WayOut& way : waysOutOf(linked))
                if (!way.name.startsWith(QLatin1String("a tab"))) {
                    back = way.name;
                    way.take();
                    break;
                }
        }
        // Back once the shell settled: a second of its animations at most.
        bool backAgain = false;
        for (int round = 0; round < 10 && !back.isEmpty() && !backAgain; ++round) {
            runClock(100);
            backAgain = root && root->isVisible() && onTop(opened) == before;
            if (!backAgain)
                answerQuestions(true);
        }
        // The screen stays under the linked one where its place still shows (a stack's, a pane's, the window's);
        // one put in its place (a panel that closes as its row opens what it names) need not come back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool under = root && root->parentWidget() && root->parentWidget()->isVisible();
        if (!backAgain && !under) {
            row.states << label + QStringLiteral(" %1, in its place").arg(link.name);
            recover();
        } else if (!backAgain) {
            if (!back.isEmpty() && strict)
                row.find(QStringLiteral("does not show again after the %1 of the screen its link %2 brought (%3)")
                             .arg(back, link.name, state));
            row.states << label + QStringLiteral(" (back by the shell)");
            recover();
        } else {
            row.states << QStringLiteral("%1 %2 and %3").arg(label, link.name, back);
            checkScrolled(offsets, label, row);
            return true;
        }
        checkLeftBehind(label, linkWay(), row);
        return false;
    }

    bool m_strict = true;
    virtual void tabletBackdropClick() { }
    // The shell's tabs a user can switch to now, and the way back to the tab the screens open from.
    virtual QList<QWidget*> tabs() const { return {}; }
    virtual void backFromTab() { }
    virtual void tabletBack() { }

    // Clears what the field holds by the keys a user has for it: select all, then delete.
    void clear(QWidget* input)
    {
        QTest::keyClick(uitest::windowHandleOf(input), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(uitest::windowHandleOf(input), Qt::Key_Backspace);
    }

    void typeIntoEveryField(Opened& opened, Row& row)
    {
        // Every field of the screen, and of those every one that shows and takes input, in reach now or once its
        // list is scrolled to it. Once those are done, the fields that have come to show since (a list's rows
        // after their load, a row that an answer opened) are taken too, up to a bound, so that none is passed
        // over unseen.
        QList<QPointer<QWidget>> all;
        QList<QPointer<QWidget>> reached;
        auto takeShown = [&] {
            if (!opened.root || !opened.root->isVisible())
                return;
            for (QWidget* input : textInputsIn(opened.root)) {
                if (!all.contains(input)) {
                    all << input;
                    if (crawlDebug())
                        std::fprintf(stderr, "FIELD %s %s visible %d enabled %d\n", input->metaObject()->className(),
                            qPrintable(nameOf(input)), int(input->isVisible()), int(input->isEnabled()));
                }
                auto* view = qobject_cast<platform::View*>(input);
                if (input->isVisible() && input->isEnabled() && (!view || view->isUserInteractionEnabled())
                    && !reached.contains(input))
                    reached << input;
            }
            row.fields = int(all.size());
        };
        takeShown();
        // A field that is a button in disguise (a group chooser, say) opens a screen of its own on the screen's
        // stack: the crawler notes it and comes back by the bar's back button.
        QPointer<platform::NavigationController> ownStack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        if (!ownStack && opened.screen)
            ownStack = opened.screen->navigationController();
        QPointer<platform::ViewController> own = ownStack ? ownStack->topViewController() : nullptr;
        auto cameBack = [&](const QString& field) {
            if (!ownStack || !own || ownStack->topViewController() == own)
                return false;
            platform::ViewController* shown = ownStack->topViewController();
            row.note = QStringLiteral("%1 opens %2").arg(field, shown ? QString::fromLatin1(shown->metaObject()->className()) : QString());
            untilStands(ownStack);
            platform::View* back = ownStack->navigationBar()->backButtonView();
            if (back && reachable(back))
                displayClick(back);
            else
                ownStack->popToViewController(own, false);
            // Back once the screen stands in its place again: until its slide back has ended its fields lie
            // where no click reaches them.
            EXPECT_TRUE(testsupport::waitUntil([&] {
                runClock(50);
                return !ownStack || (ownStack->topViewController() == own && !ownStack->isTransitioning());
            }, 5000))
                << "the screen that " << qPrintable(field) << " opened cannot be left";
            platform::TextInput::endEditing(nullptr, true);
            return true;
        };
        const qsizetype bound = 2 * reached.size() + 8;
        for (qsizetype i = 0; i < bound && (i < reached.size() || (takeShown(), i < reached.size())); ++i) {
            QPointer<QWidget> input = reached.at(i);
            if (!opened.root || !opened.root->isVisible())
                break;
            // A field gone meanwhile (its list made its rows again) leaves the others to be crawled.
            if (!input)
                continue;
            // A question the app put up meanwhile (its location question comes while the search form is typed
            // into) lies over the field: answered first, as a user does before going on.
            answerQuestions();
            if (!reachable(input) && !scrollIntoReach(input, [this] { runClock(50); })) {
                // A field its own screen covers with a view of its own (the tablet chat's empty state over the
                // message box while no discussion is chosen) is not offered: a click at its place goes to the
                // cover and must not start its editing.
                if (QWidget* cover = coverOf(input, opened.root)) {
                    const QString cause = cover->objectName().isEmpty() ? QString::fromLatin1(cover->metaObject()->className()) : cover->objectName();
                    row.covered << QStringLiteral("%1 (under %2)").arg(nameOf(input).trimmed(), cause);
                    QWidget* top = input->window();
                    displayClick(top, QPointF(input->mapTo(top, input->rect().center())));
                    runClock(100);
                    answerQuestions();
                    if (input)
                        EXPECT_FALSE(isEditing(input)) << "a click on the view over " << qPrintable(nameOf(input)) << " starts its editing";
                    platform::TextInput::endEditing(nullptr, true);
                    if (!opened.root || !opened.root->isVisible())
                        break;
                    continue;
                }
                // Out of sight with no list to scroll it into view (under another view, say).
                if (input)
                    row.unreached << nameOf(input).trimmed();
                if (crawlDebug() && input) {
                    QWidget* top = input->window();
                    const QPoint at = input->mapTo(top, input->rect().center());
                    QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
                    std::fprintf(stderr, "UNREACHED %s at (%d,%d) size %dx%d window %dx%d hit %s %s\n", qPrintable(nameOf(input)), at.x(), at.y(),
                        input->width(), input->height(), top->width(), top->height(), hit ? hit->metaObject()->className() : "-",
                        hit ? qPrintable(hit->objectName()) : "");
                    for (QWidget* up = input; up && up != top; up = up->parentWidget()) {
                        const QRect r(up->mapTo(top, QPoint(0, 0)), up->size());
                        std::fprintf(stderr, "   in %s %s (%d,%d %dx%d)\n", up->metaObject()->className(), qPrintable(up->objectName()), r.x(), r.y(), r.width(), r.height());
                    }
                    for (QWidget* up = hit; up && up != top; up = up->parentWidget()) {
                        const QRect r(up->mapTo(top, QPoint(0, 0)), up->size());
                        auto* shown = qobject_cast<platform::View*>(up);
                        std::fprintf(stderr, "   hit in %s %s %s alpha %.2f (%d,%d %dx%d)\n", up->metaObject()->className(), qPrintable(up->objectName()),
                            shown ? qPrintable(shown->accessibilityIdentifier()) : "", shown ? double(shown->alpha()) : 1.0, r.x(), r.y(), r.width(), r.height());
                        for (platform::ViewController* vc : platform::ViewController::allViewControllers())
                            if (vc->presentationController() && vc->presentationController()->containerView() == up)
                                std::fprintf(stderr, "      the container of %s presented by %s\n", vc->metaObject()->className(),
                                    vc->presentingViewController() ? vc->presentingViewController()->metaObject()->className() : "-");
                        for (platform::ViewController* vc : platform::ViewController::allViewControllers())
                            if (vc->viewIfLoaded() == up)
                                std::fprintf(stderr, "      the view of %s presenting %d presented-by %s\n", vc->metaObject()->className(),
                                    int(vc->presentedViewController() != nullptr), vc->presentingViewController() ? vc->presentingViewController()->metaObject()->className() : "-");
                        if (up->parent() && up->parent() != up->parentWidget())
                            std::fprintf(stderr, "      owned by %s\n", up->parent()->metaObject()->className());
                    }
                }
                continue;
            }
            ++row.reached;
            const QString name = nameOf(input);
            SCOPED_TRACE(qPrintable(name));
            displayClick(input);
            runClock(100);
            if (cameBack(name))
                continue;
            if (!isEditing(input)) {
                ADD_FAILURE() << "the field takes no focus on a click";
                continue;
            }
            for (const Input& typed : inputs()) {
                SCOPED_TRACE(typed.name);
                if (!input || !isEditing(input))
                    break;
                QHash<QWidget*, QString> others;
                for (const auto& other : all)
                    if (other && other != input)
                        others.insert(other, textOf(other));
                clear(input);
                uitest::type(input, typed.text);
                runClock(50);
                if (!input)
                    break;
                ++row.typed;
                const QString now = textOf(input);
                const QString typable = platform::textinput::filtered(typed.text, keyboardOf(input));
                if (typed.text.isEmpty())
                    EXPECT_FALSE(now.contains(inputs().at(0).text)) << "the field kept what was typed before: " << qPrintable(now);
                else if (QString::fromLatin1(typed.name) == QLatin1String("digits") && !typable.isEmpty())
                    EXPECT_FALSE(now.isEmpty()) << "the field takes no keys";
                EXPECT_FALSE(brokenSurrogates(now)) << "half a character in " << qPrintable(now);
                for (auto it = others.cbegin(); it != others.cend(); ++it)
                    EXPECT_EQ(textOf(it.key()), it.value())
                        << "a key for " << qPrintable(name) << " landed in " << qPrintable(nameOf(it.key()));
                EXPECT_TRUE(isEditing(input)) << "the field stopped editing while typed into";
            }
            if (!input || !opened.root || !opened.root->isVisible())
                break;
            uitest::key(input, Qt::Key_Return);
            runClock(100);
            answerQuestions();
            cameBack(name + QStringLiteral("'s Return"));
            if (!opened.root || !opened.root->isVisible()) {
                row.note = QStringLiteral("left by Return in %1").arg(name);
                break;
            }
            if (input && isEditing(input)) {
                uitest::key(input, Qt::Key_Tab);
                runClock(100);
            }
            // A click into another field moves the editing there.
            answerQuestions();
            QWidget* next = nullptr;
            for (qsizetype j = 1; j < reached.size() && !next; ++j) {
                QWidget* candidate = reached.at((i + j) % reached.size());
                if (candidate && candidate != input && reachable(candidate))
                    next = candidate;
            }
            if (next) {
                if (crawlDebug()) {
                    QWidget* now = platform::TextInput::currentWidget();
                    std::fprintf(stderr, "BEFORE CLICK current %s\n", now ? qPrintable(nameOf(now)) : "-");
                }
                const QPoint before = next->mapTo(next->window(), next->rect().center());
                displayClick(next);
                runClock(100);
                answerQuestions();
                if (crawlDebug() && next) {
                    const QPoint after = next->mapTo(next->window(), next->rect().center());
                    QWidget* now = platform::TextInput::currentWidget();
                    std::fprintf(stderr, "CLICK %s at (%d,%d) now at (%d,%d) editing %d current %s\n", qPrintable(nameOf(next)),
                        before.x(), before.y(), after.x(), after.y(), int(isEditing(next)), now ? qPrintable(nameOf(now)) : "-");
                }
                if (next && cameBack(nameOf(next))) {
                    // The click went to a field that opens a screen, which was left again.
                } else if (opened.root && opened.root->isVisible() && next) {
                    // A field may refuse to end its editing on a value its screen does not take (an empty name);
                    // it then keeps the editing, and the click moves nothing. Either way one field edits.
                    const bool kept = input && isEditing(input);
                    EXPECT_TRUE(isEditing(next) || kept) << "a click into " << qPrintable(nameOf(next)) << " after "
                                                         << qPrintable(name) << " leaves no field editing";
                    EXPECT_FALSE(isEditing(next) && kept) << "two fields edit at once";
                    if (kept)
                        row.note = QStringLiteral("%1 keeps its editing when left empty").arg(name);
                }
            }
            platform::TextInput::endEditing(nullptr, true);
            runClock(50);
        }
    }

    // Each finding is a failure unless it is listed as known, with its reason.
    void judge(Row& row)
    {
        for (const QString& finding : row.findings) {
            if (const char* reason = knownReason(device, role, row.screen, finding)) {
                row.known << QStringLiteral("%1 (known: %2)").arg(finding, QString::fromUtf8(reason));
                continue;
            }
            ADD_FAILURE() << qPrintable(row.screen) << ": " << qPrintable(finding);
        }
    }

    void printPass(qint64 ms) const;
    // One line for the crawl's table across its passes (`grep '^CRAWL '` of the test programs' output): the
    // screens reached, the fields or controls clicked, the states left, the findings and the time.
    void summary(int clicked, int states, int findings, qint64 ms) const
    {
        const auto reached = std::count_if(rows.begin(), rows.end(), [](const Row& row) { return !row.how.isEmpty(); });
        std::printf("CRAWL %-6s %-6s %-12s | screens %3lld of %3lld | clicked %4d | states left %4d | findings %3d | "
                    "%7lld ms\n",
            deviceName(device), roleName(role), passName().c_str(), qint64(reached), qint64(rows.size()), clicked, states,
            findings, ms);
    }
    void print(qint64 ms) const
    {
        if (pass != Pass::fields) {
            printPass(ms);
            return;
        }
        int fields = 0, reached = 0, typed = 0;
        std::printf("\n%-6s %-6s | %-44s | %-9s | %5s | %6s | %7s | %5s | %s\n", "device", "role", "screen", "opened",
            "s", "fields", "clicked", "typed", "ways out");
        for (const Row& row : rows) {
            fields += row.fields;
            reached += row.reached;
            typed += row.typed;
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %6d | %7d | %5d | %s%s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, row.fields, row.reached, row.typed,
                qPrintable(row.exits.join(QStringLiteral(", "))),
                row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
            if (!row.covered.isEmpty())
                std::printf("%-6s %-6s |   covered by the screen: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.covered.join(QStringLiteral(", "))));
            if (!row.unreached.isEmpty())
                std::printf("%-6s %-6s |   out of reach: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.unreached.join(QStringLiteral(", "))));
            if (!row.wheeled.isEmpty())
                std::printf("%-6s %-6s |   changed under the wheel: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.wheeled.join(QStringLiteral(", "))));
            for (const QString& finding : row.findings)
                std::printf("%-6s %-6s |   FINDING: %s\n", deviceName(device), roleName(role), qPrintable(finding));
        }
        std::printf("%-6s %-6s | %-44s | %-9s | %5s | %6d | %7d | %5d | %lld ms\n\n", deviceName(device), roleName(role),
            qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", "", fields, reached, typed, ms);
        summary(reached, 0, 0, ms);
        std::fflush(stdout);
    }
};

void Crawler::printPass(qint64 ms) const
{
    const bool controls = pass == Pass::controls;
    int found = 0, clicked = 0, disabled = 0, states = 0, findings = 0;
    std::printf("\n%-6s %-6s | %-44s | %-9s | %5s | %s\n", "device", "role", "screen", "opened", "s",
        controls ? "controls | clicked | disabled | findings" : "states left | findings");
    for (const Row& row : rows) {
        found += row.controls;
        clicked += row.clicked;
        disabled += row.disabled;
        states += int(row.states.size());
        findings += int(row.findings.size());
        if (controls)
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %8d | %7d | %8d | %d%s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, row.controls, row.clicked, row.disabled,
                int(row.findings.size()),
                row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
        else
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %11d | %d  %s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, int(row.states.size()), int(row.findings.size()),
                qPrintable(row.states.join(QStringLiteral(", "))));
        for (const QString& finding : row.findings) {
            const auto known = std::find_if(
                row.known.begin(), row.known.end(), [&](const QString& k) { return k.startsWith(finding); });
            std::printf("%-6s %-6s |   FINDING: %s\n", deviceName(device), roleName(role),
                qPrintable(known != row.known.end() ? *known : finding));
        }
    }
    summary(clicked, states, findings, ms);
    std::printf("%-6s %-6s | %-44s | %-9s | %5s | ", deviceName(device), roleName(role),
        qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", "");
    if (controls)
        std::printf("%8d | %7d | %8d | %d | %lld ms, %lld ms of processor time\n\n", found, clicked, disabled, findings,
            ms, qint64(std::clock()) * 1000 / CLOCKS_PER_SEC);
    else
        std::printf("%11d | %d | %lld ms, %lld ms of processor time\n\n", states, findings, ms,
            qint64(std::clock()) * 1000 / CLOCKS_PER_SEC);
    std::fflush(stdout);
}

} // namespace

// The states pass: each screen put in each of its states and left in it by each of its ways out.

#include "Veltmoor/App/crawl/Crawler.h"
#include "Veltmoor/App/crawl/KnownFindings.h"

#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace veltmoor::crawl {

// Builds the search once and keeps it in `m_saved`; each call, the first included, hands out a new
// object made from it, so no caller holds the kept one.
std::shared_ptr<SearchModel> Crawler::savedSearch()
{
    if (m_saved)
        return std::make_shared<SearchModel>(*m_saved);
    // The server's fresh search state is the base: whatever parameters it brings stay as they are,
    // unless one of the inserts below sets the same key.
    const auto fresh
        = server->request("GET", "/api/search/state?new_search=true", {}, { { "authorization", token.toUtf8() } });
    QJsonObject state = fresh.json();
    QJsonObject params = state.value(QStringLiteral("search_params")).toObject();
    const auto item = listing();
    const double lat = item && item->location ? item->location->lat : 40.75;
    const double lng = item && item->location ? item->location->lng : -73.98;
    QJsonObject corners;
    const QList<QPointF> square { { -0.01, -0.01 }, { 0.01, -0.01 }, { 0.01, 0.01 }, { -0.01, 0.01 } };
    // The corners go in as an object keyed "0" to "3", x added to the longitude and y to the
    // latitude. From the fallback point 40.75, -73.98, corner "0" is 40.74, -73.99 and corner "2"
    // is 40.76, -73.97.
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
    // `params` is a value taken out of `state`, so the edits above reach the state by this insert
    // and not before.
    state.insert("search_params", params);
    state.insert("name", "Crawler's rentals under $5,000");
    // The search is saved on the server when there is a token and the state has an id. Otherwise
    // the state put together here is used as it stands.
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
        // A save that failed is reported by the EXPECT above without stopping the pass. The
        // server's version replaces the local one if it was read with status 200 and holds
        // parameters; else the local state is kept.
        if (back.status == 200 && back.json().contains("search_params"))
            state = back.json();
    }
    m_saved = std::make_shared<SearchModel>(state);
    return std::make_shared<SearchModel>(*m_saved);
}

// Finds the first currency range under `root` that has both its text fields, or null. crawlStates
// asks it whether the two range states apply, and putInState finds the fields to type into with
// it.
MinMaxView* Crawler::rangeIn(QWidget* root)
{
    if (!root)
        return nullptr;
    for (auto* range : root->findChildren<MinMaxView*>())
        if (range->minTextField && range->maxTextField && range->inputType() == InputType::currency)
            return range;
    return nullptr;
}

// Goes through every pair of state and way out, with an opening for each: a screen with two ways
// and no price range gets 3 x 2 = 6 rounds, one with a range 5 x 2 = 10. What happened goes into
// `row`, and a known program end or a failed opening costs its own round without stopping the
// others.
void Crawler::crawlStates(const Entry& entry, Row& row)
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
    // Names are kept, not the ways themselves: each round leaves another opening of the screen, in
    // which leaveBy looks the way up again by its name.
    QStringList ways;
    for (const WayOut& way : waysOutOf(first))
        ways << way.name;
    // A screen without a way out fails the test if the shell opened it; for the others the row's
    // "none" is all that is said.
    if (ways.isEmpty()) {
        row.states << QStringLiteral("none");
        if (entry.byShell)
            ADD_FAILURE() << "no way out";
        recover();
        return;
    }
    // Asked now, while the fresh screen is still open, as the list of states depends on it.
    const bool holdsRange = rangeIn(first.root) != nullptr;
    QStringList states { QStringLiteral("fresh"), QStringLiteral("editing"), QStringLiteral("request on its way") };
    if (holdsRange)
        states << QStringLiteral("saved") << QStringLiteral("min above max");
    // The screen's link, found in its fresh state, then the same control in the others; a prompt's buttons
    // answer it, and are no links. It is followed in the opening of each state's last way out, before it: once
    // the link brought the screen back, the screen is put in its state again and left by that way.
    std::optional<Link> link;
    // For a prompt the link counts as looked for from the start. As `link` stays empty,
    // `byLinkFirst` is then false in every state.
    bool linkLooked = first.way == Way::prompt;
    // The opening that served to read the ways out is used for the first round that is taken; the
    // rounds after it open the screen anew.
    bool reuse = true;
    for (const QString& state : states) {
        for (const QString& way : ways) {
            // Until a link was looked for, the last way of a state makes the search for it; after
            // that the detour is made if one was found. A link known to end the program in this
            // state leaves the way itself to be taken without the detour.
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
            // "min above max" starts from the saved search too, which was built with prices from
            // 1000 to 5000.
            const bool saved = state == QLatin1String("saved") || state == QLatin1String("min above max");
            Opened opened;
            if (reuse) {
                opened = first;
                reuse = false;
            } else {
                // Home comes first, so that the search below is not changed under a screen still
                // open from the round before.
                if (!atHome())
                    recover();
                if (saved) {
                    // The search to be put back is read before it is replaced, and the replacement
                    // is made before openEntry, so that the screen opens with it.
                    kept = SearchModelManager::sharedManager().currentSearch();
                    SearchModelManager::sharedManager().setCurrentSearch(savedSearch());
                    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
                }
                setPlace(where(row, QStringLiteral("opening for %1").arg(state)));
                opened = openEntry(entry);
            }
            // If the screen did not open, the round ends here with no state noted, but the search
            // is still put back below.
            if (opened.screen) {
                setPlace(where(row, QStringLiteral("putting it in its state %1").arg(state)));
                putInState(opened, state, row);
                // Standing still is checked once for each state, in the round of its first way,
                // since the state is the same whichever way is taken afterwards. The last argument
                // tells the check that a request is being held.
                if (way == ways.first())
                    checkStandsStill(state, row, state == QLatin1String("request on its way"));
                if (byLinkFirst) {
                    setPlace(where(row, QStringLiteral("leaving it by %1 in its state %2").arg(linkWay(), state)));
                    bool back = false;
                    if (!linkLooked) {
                        linkLooked = true;
                        // `link` is filled once and used again by the later states; `back` says
                        // whether the trip ended on this screen.
                        link = findLink(entry, opened, row, entry.byShell, back);
                    } else {
                        back = leaveByLink(opened, *link, state, row, entry.byShell);
                    }
                    // The link did not bring the screen back, so it is opened again from home;
                    // otherwise there would be nothing to leave by the way this round is for.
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
            // `kept` is set in the rounds that swapped the search, so it also marks that there is
            // something to put back. The screen is left first, and the search changes after.
            if (kept) {
                if (!atHome())
                    recover();
                SearchModelManager::sharedManager().setCurrentSearch(kept);
                SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
            }
        }
    }
    // A round whose screen could not be opened again after its link does not come to leaveBy,
    // which would have let the held answers go; this covers it.
    server->clearFaults();
    if (!atHome())
        recover();
}

// "fresh" and "saved" have no branch here: the first needs nothing done, the second comes from the
// search set before the opening.
void Crawler::putInState(Opened& opened, const QString& state, Row& row)
{
    Q_UNUSED(row);
    // The first input that can be reached now, or null. Without one, "editing" leaves the screen
    // as it opened.
    auto firstField = [&]() -> QWidget* {
        for (QWidget* input : textInputsIn(opened.root))
            if (reachable(input))
                return input;
        return nullptr;
    };
    // Forgets the typing of an earlier round: an empty name is what tells
    // checkAskedBeforeDroppingTyping that there is nothing to ask about.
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
        // The clock runs between the steps and the screen may drop a field meanwhile, hence
        // guarded pointers, tested again before each use.
        QPointer<platform::TextField> min = range->minTextField.data();
        QPointer<platform::TextField> max = range->maxTextField.data();
        // An upper bound that is already there stays; an empty one gets 1000, since a minimum has
        // nothing to be above without it.
        if (max && max->text().trimmed().isEmpty()
            && (reachable(max) || scrollIntoReach(max, [this] { runClock(100); }))) {
            displayClick(max);
            uitest::type(max, QStringLiteral("1000"));
            runClock(100);
        }
        if (min && (reachable(min) || scrollIntoReach(min, [this] { runClock(100); }))) {
            displayClick(min);
            // The old text goes first, or the new digits would join it. With 1000 as the maximum,
            // 900000000 is then well above it.
            clear(min);
            uitest::type(min, QStringLiteral("900000000"));
            // The delay of 120000 ms outlasts the 10000 ms wait at the end of this branch, so the
            // answers are still out when the screen is left; clearing the faults lets them go.
            runClock(100);
        }
    } else if (state == QLatin1String("request on its way")) {
        // Every answer held back from now until the screen was left; then the screen's save, send or
        // search is asked for, or else a Return in its first field.
        // An edit first, so that a save has something to send.
        server->setFault(QStringLiteral("/*"), QJsonObject { { "delay_ms", 120000 } });
        QPointer<QWidget> field = firstField();
        if (field) {
            // This typing is not noted in `m_typedInto`, so dropping it is not held against the
            // screen: the state is about the request.
            displayClick(field);
            uitest::type(field, QStringLiteral("12"));
            runClock(100);
        }
        static const QStringList words { QStringLiteral("save"), QStringLiteral("send"), QStringLiteral("submit"),
            QStringLiteral("update"), QStringLiteral("apply"), QStringLiteral("done") };
        QList<QWidget*> buttons;
        for (auto* button : opened.root->findChildren<platform::Button*>())
            buttons << button;
        // The buttons at the right of the navigation bar are gathered from the stack, both the
        // views themselves and any button inside them, as a bar's item need not be a button.
        if (platform::NavigationController* stack = stackOf(opened))
            for (auto* view : stack->navigationBar()->rightButtonViews()) {
                buttons << view;
                for (auto* inside : view->findChildren<platform::Button*>())
                    buttons << inside;
            }
        QPointer<QWidget> asks;
        for (QWidget* button : buttons) {
            // A button is known by its title, another view by its accessibility label; a widget
            // that is neither gives an empty text and matches no word.
            auto* titled = qobject_cast<platform::Button*>(button);
            auto* shown = qobject_cast<platform::View*>(button);
            const QString said = (titled ? titled->currentTitle()
                    : shown              ? shown->accessibilityLabel()
                                         : QString())
                                     .trimmed()
                                     .toLower();
            // The words are matched at the start of the lowercased text: "Save search" fits,
            // "Unsaved" does not. The loop goes on after a match, so the last one wins: with
            // "Apply" in the screen and "Done" in the bar, "Done" is pressed.
            if (reachable(button)
                && std::any_of(words.begin(), words.end(), [&](const QString& w) { return said.startsWith(w); }))
                asks = button;
        }
        // The counts before the press are the measure for all that follows: 40 sent before and 41
        // after means that the press asked for something.
        const qint64 sent = platform::sentHttpRequests();
        const int heldBefore = server->heldRequests();
        const int outBefore = platform::unfinishedHttpRequests();
        if (asks) {
            uitest::waitUntilNoTapIsPending(asks, 2000);
            displayClick(asks);
            runClock();
        }
        // Return is tried when the press sent nothing or there was no button, and only with the
        // field still being edited, as the key goes to the window and from there to whatever has
        // the focus.
        if (platform::sentHttpRequests() == sent && field && isEditing(field)) {
            QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Return);
            runClock();
        }
        // The request is on its way once the stand-in holds it: on a slow machine it may not have come there
        // yet, and the screen left then would take it back before it came.
        if (platform::sentHttpRequests() > sent)
            testsupport::waitUntil([&] {
                runClock(50);
                // The second condition ends the wait for a request that finished without being
                // held; it would otherwise run its full ten seconds.
                return server->heldRequests() > heldBefore || platform::unfinishedHttpRequests() <= outBefore;
            }, 10000);
        if (crawlDebug())
            std::fprintf(stderr, "SLOW %s: %s, %lld requests on their way (%d held), progress card %d\n",
                qPrintable(row.screen), asks ? qPrintable(pressName(asks)) : "no button",
                platform::sentHttpRequests() - sent, server->heldRequests() - heldBefore,
                int(ZarHUD::sharedHUD().isVisible()));
        // Questions that the press raised are answered here, so that they do not stand in the way
        // when the screen is left.
        answerQuestions();
    }
}

// Takes the named way out and notes in `row` how it went. With `strict`, a screen that stays is a
// finding; without it, the row just says so. Each outcome but staying goes on to checkLeftBehind.
void Crawler::leaveBy(Opened& opened, const QString& wayName, const QString& state, Row& row, bool strict)
{
    // Leaving may delete the view, so a pointer gone null counts as left here and in the waits
    // below.
    QPointer<QWidget> root = opened.root;
    const QString label = QStringLiteral("%1: %2").arg(state, wayName);
    if (!root || !root->isVisible()) {
        // The state's own click left the screen (a search's SHOW, say).
        row.states << QStringLiteral("%1: by itself").arg(state);
    } else {
        // Looked up in the screen as it is now: the state may have hidden a way that the fresh
        // screen had.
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
            // Cleared just before the way is taken, so that a question from an earlier round does
            // not pass for one asked now.
            m_askedToDiscard = false;
            way->take();
            // One poll: a tenth of a second on the clock, then whether the screen went, and if
            // not, an answer to any question that holds it. The way out may need several such
            // turns.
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
                // Held answers are let go before the shell takes the screen away. The return skips
                // the checks of what a left screen leaves behind, as this one was not left by its
                // way.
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

// Reports typed text that went without a question. It concerns the "editing" state alone, and says
// nothing if a field was not typed into, the question came, the screen and field are listed as not
// asking, or the text was kept.
void Crawler::checkAskedBeforeDroppingTyping(const QString& state, const QString& wayName, Row& row)
{
    if (state != QLatin1String("editing") || m_typedInto.isEmpty() || m_askedToDiscard)
        return;
    if (typingNotAsked(row.screen, m_typedInto) || typingKept(m_typedInto, m_typedText))
        return;
    row.find(QStringLiteral("drops what was typed into %1 without asking when left by %2").arg(m_typedInto, wayName));
}

// Remembers how far down each visible list under `root` stands, for checkScrolled to compare
// later; a null root gives an empty list. Guarded pointers let a list be deleted in between.
Crawler::Offsets Crawler::offsetsIn(QWidget* root)
{
    Offsets offsets;
    if (root)
        for (auto* list : root->findChildren<platform::ScrollView*>())
            if (list->isVisible())
                offsets << qMakePair(QPointer<platform::ScrollView>(list), list->contentOffset().y());
    return offsets;
}

void Crawler::checkScrolled(const Offsets& scrolled, const QString& label, Row& row)
{
    const double keys = platform::Keyboard::shared().shownFrame().height();
    for (const auto& [list, y] : scrolled) {
        if (!list || !list->isVisible())
            continue;
        // One pixel is allowed for rounding: from 200, a list at 201 passes and one at 202 is
        // reported as 2 px further. A list that moved back up is not reported.
        if (list->contentOffset().y() > y + 1)
            row.find(QStringLiteral("%1 shows scrolled %2 px further once back from its link (%3)")
                         .arg(QString::fromLatin1(list->metaObject()->className()))
                         .arg(int(list->contentOffset().y() - y))
                         .arg(label));
        // With the keyboard hidden, a bottom inset about its height is taken as room left for it:
        // for a keyboard of 300 px, from 299 on. Smaller insets may be the list's own.
        if (!platform::Keyboard::shared().isVisible() && list->contentInset().bottom >= keys - 1)
            row.find(QStringLiteral("%1 keeps a bottom inset of %2 px for a keyboard gone once back from its link (%3)")
                         .arg(QString::fromLatin1(list->metaObject()->className()))
                         .arg(int(list->contentInset().bottom))
                         .arg(label));
    }
}

// The order matters: questions are looked at while answers are still held, then the answers are
// let go, and only then are the progress card and other remains judged, since a late answer may
// clear them or bring new ones.
void Crawler::checkLeftBehind(const QString& label, const QString& wayName, Row& row)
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
    // The card gets up to three more seconds once the requests are done, so that one just fading
    // out is not taken for one that stays.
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
    // Asked a second time because the answers let go above may have raised questions of their own.
    answerQuestions();
    // A tab led to another part of the app, so the way back is made before the screen underneath
    // is looked at.
    if (wayName == QLatin1String("a tab"))
        backFromTab();
    // The screen that it was opened from shows again as it should: a list at its first row.
    if (!atHome()) {
        const Opened under = topmost();
        // The root of the topmost screen is looked at if there is one, else the screen's own view,
        // else null is passed on.
        checkLooks(under.root ? under.root.data() : under.screen ? under.screen->view() : nullptr, row, false);
        recover();
    }
}

} // namespace veltmoor::crawl

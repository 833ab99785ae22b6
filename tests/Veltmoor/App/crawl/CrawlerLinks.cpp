// The states pass's links: a control that opens another screen, followed and come back from.

#include "Veltmoor/App/crawl/Crawler.h"
#include "Veltmoor/App/crawl/KnownFindings.h"

#include "Veltmoor/Views/VeltmoorCheckBox.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace veltmoor::crawl {

Crawler::OnTop Crawler::onTop(const Opened& opened) const
{
    const Opened top = topmost();
    platform::NavigationController* stack = stackOf(opened);
    return { top.screen, top.root, stack ? stack->topViewController() : nullptr };
}

bool Crawler::linkCandidate(const Pressable& pressable, const Row& row) const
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

std::optional<Crawler::Link> Crawler::findLink(const Entry& entry, Opened& opened, Row& row, bool strict, bool& back)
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

bool Crawler::leaveByLink(Opened& opened, const Link& link, const QString& state, Row& row, bool strict)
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

bool Crawler::followed(Opened& opened, const Link& link, const OnTop& before, const Offsets& offsets, qint64 heldBefore,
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

} // namespace veltmoor::crawl

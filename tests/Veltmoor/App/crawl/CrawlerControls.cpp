// The controls pass: every control of a screen clicked at its place, and the screen's ways out.

#include "Veltmoor/App/crawl/Crawler.h"
#include "Veltmoor/App/crawl/KnownFindings.h"

#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Tabbing.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace veltmoor::crawl {

void Crawler::crawlControls(const Entry& entry, Row& row)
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

bool Crawler::clickControl(Opened& opened, const Pressable& pressable, Row& row)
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
    // A menu the screen shows within itself (a sort menu under its bar) takes the keys as a menu: the focus in it,
    // Escape closes it and the focus is back on its button. Closed so, the screen stands as it opened.
    if (QWidget* opener = nullptr; auto* screen = qobject_cast<platform::Screen*>(window())) {
        if (QPointer<QWidget> menu = platform::HardwareKeys::menuOnTop(screen, &opener)) {
            checkMenuTakesTheKeys(menu, opener, pressable.name, row);
            return false;
        }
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

QList<Crawler::WayOut> Crawler::waysOutOf(const Opened& opened)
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


void Crawler::checkMenuTakesTheKeys(QPointer<QWidget> menu, QPointer<QWidget> opener, const QString& name, Row& row)
{
    const auto in = [](const QWidget* outer, const QWidget* inner) {
        return outer && inner && (outer == inner || outer->isAncestorOf(inner));
    };
    if (crawlDebug())
        std::fprintf(stderr, "CONTROL %s: opened a menu of its screen, %s\n", qPrintable(name),
            qPrintable(uitest::describeView(menu)));
    // The focus goes into it once its entries can take it (it may still be coming out).
    testsupport::waitUntil([&] {
        runClock(20);
        return !menu || (in(menu, QApplication::focusWidget()) && QApplication::focusWidget() != opener);
    }, 3000);
    QWidget* focused = QApplication::focusWidget();
    // (A menu of no entries, a data set with nothing to sort by, has nothing to take it.)
    auto* screen = qobject_cast<platform::Screen*>(window());
    QWidget* layer = screen ? platform::HardwareKeys::topLayer(screen) : nullptr;
    const QList<QWidget*> stops = layer ? platform::HardwareKeys::focusOrder(layer) : QList<QWidget*>();
    const bool entries = std::any_of(stops.begin(), stops.end(), [&](QWidget* stop) {
        return in(menu, stop) && stop != opener && platform::HardwareKeys::takesFocusAsControl(layer, stop);
    });
    if (menu && entries && (!in(menu, focused) || focused == opener))
        row.find(QStringLiteral("%1 opens a menu with the focus on %2, not in it").arg(name, uitest::describeView(focused)));
    uitest::activateOnPress(uitest::windowHandleOf(window()));
    QTest::keyClick(uitest::windowHandleOf(window()), Qt::Key_Escape);
    const bool closed = testsupport::waitUntil([&] {
        runClock(20);
        return !menu || !screen || platform::HardwareKeys::menuOnTop(screen) != menu;
    }, 3000);
    if (!closed) {
        row.find(QStringLiteral("Escape does not close the menu %1 opens").arg(name));
        return;
    }
    // Where the focus went into it, it comes back to the button.
    if (!entries)
        return;
    runClock();
    testsupport::waitUntil([&] { runClock(20); return !opener || QApplication::focusWidget() == opener; }, 3000);
    if (opener && opener->isVisible() && QApplication::focusWidget() != opener)
        row.find(QStringLiteral("the menu %1 opens leaves the focus on %2 as it closes, not on its button")
                     .arg(name, uitest::describeView(QApplication::focusWidget())));
}

} // namespace veltmoor::crawl

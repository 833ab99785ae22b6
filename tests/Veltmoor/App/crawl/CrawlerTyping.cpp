// The typing pass: every input typed into every field, the keyboard's keys, the lists turned by the wheel while
// their rows change.

#include "Veltmoor/App/crawl/Crawler.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace veltmoor::crawl {

void Crawler::pressKeyboardKeys(Opened& opened, Row& row)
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

void Crawler::wheelWhileListsChange(Opened& opened, Row& row)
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

void Crawler::wheelTheListingsOfABuilding(Opened& opened, Row& row)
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

void Crawler::clear(QWidget* input)
{
    QTest::keyClick(uitest::windowHandleOf(input), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(uitest::windowHandleOf(input), Qt::Key_Backspace);
}

void Crawler::typeIntoEveryField(Opened& opened, Row& row)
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
        // The answer may have had the list make its rows again, the field's among them.
        if (!input)
            continue;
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

} // namespace veltmoor::crawl

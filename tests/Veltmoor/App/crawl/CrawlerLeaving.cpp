// Leaving a screen by its own way out, and what must go with it.

#include "Veltmoor/App/crawl/Crawler.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/TestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace veltmoor::crawl {

// Takes an opened screen away by one way out and writes into the row which one it was and how far
// the screen went. The way is chosen in order: the close callback the opening left, then the
// control that fits how the screen was opened, then a close button inside its own view. Two waits
// follow, one for the view to hide and one for it to be destroyed. Where no way is found, or the
// screen stays, recover() runs and the method returns, so the release check is reached only by a
// screen that went.
void Crawler::leave(Opened& opened, Row& row, bool editing)
{
    const bool strict = m_strict;
    // Turns null by itself once the widget is destroyed; both waits below read it to tell a hidden
    // view from a deleted one.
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
            // Exit is set together with the click, so a button that is missing or out of reach
            // leaves it empty and the next candidate, or the search below the switch, gets its
            // turn.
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
            // The presented screen may be the stack itself or sit inside one. Either way the left
            // button is read from the controller on top, not from the stack.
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
                // Back counts only with more than one controller on the stack, since the first has
                // nothing below it to pop to. After it come the first left button and then the
                // last right one.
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
    // Prompts and screens opened in no special way come here without an exit, and so does a pushed
    // or presented one whose bar offered nothing to click.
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
    // Each look moves the clock and answers what the click may have asked, as an open question
    // could hold the screen up. A view already destroyed counts as gone, like a hidden one.
    auto left = [&] {
        runClock(100);
        answerQuestions(true);
        return !root || !root->isVisible();
    };
    const bool gone = strict || opened.way == Way::prompt ? testsupport::waitUntil(left, 5000) : goesWithin(500, 100, left);
    if (strict)
        EXPECT_TRUE(gone) << "the screen stays after its " << qPrintable(exit) << (editing ? " while editing" : "");
    if (!gone) {
        // The remark goes inside the label: a strict "X" that fails while editing reads "X FAILED
        // while editing", a lenient one "X (stays) while editing".
        row.exits << label.arg(exit + (strict ? QStringLiteral(" FAILED") : QStringLiteral(" (stays)")));
        recover();
        return;
    }
    // Hidden is not enough here: the widget must be deleted. Deletions asked for with
    // deleteLater() wait as posted events, so they are delivered by hand on each round; otherwise
    // a view merely waiting for its turn could look kept alive.
    const bool released = testsupport::waitUntil([&] {
        runClock(100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !root;
    }, 3000);
    // Checked in lenient runs too. EXPECT does not return, so the row still gets its exit, marked
    // "(view alive)".
    EXPECT_TRUE(released) << "the screen's view outlives it after its " << qPrintable(exit);
    EXPECT_EQ(platform::TextInput::current(), nullptr) << "an input still edits after its screen went";
    row.exits << label.arg(released ? exit : exit + QStringLiteral(" (view alive)"));
}

} // namespace veltmoor::crawl

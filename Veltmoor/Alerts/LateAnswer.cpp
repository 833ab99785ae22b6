#include "Veltmoor/Alerts/LateAnswer.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace LateAnswer {

namespace {

struct Word
{
    QString title;
    QString message;
    QPointer<platform::ViewController> near;
};

// Plain values only: nothing here outlives the application's objects (a held alert would be a leak).
struct Waiting
{
    QList<QPointer<platform::ViewController>> forms;
    QList<Word> words;
    bool flushQueued = false;
};

Waiting& waiting()
{
    static Waiting state;
    return state;
}

bool standsOpen(platform::ViewController* form)
{
    if (!form)
        return false;
    if (form->appearanceState() != platform::ViewController::AppearanceState::disappeared)
        return true;
    // Covered by a screen it pushed, it is still in its stack, which still shows.
    platform::NavigationController* stack = form->navigationController();
    return stack && stack->viewControllers().contains(form) && stack->isViewLoaded() && stack->view()->isVisible();
}

void flush();

void flushSoon()
{
    Waiting& state = waiting();
    if (state.flushQueued)
        return;
    state.flushQueued = true;
    platform::dispatchMain([] { flush(); });
}

// Only while a word waits on a move that ends by itself, so an idle app looks at nothing.
void retryLater()
{
    Waiting& state = waiting();
    if (state.flushQueued)
        return;
    state.flushQueued = true;
    QTimer::singleShot(250, QCoreApplication::instance(), [] { flush(); });
}

void flush()
{
    Waiting& state = waiting();
    state.flushQueued = false;
    state.forms.removeIf([](const QPointer<platform::ViewController>& form) { return !standsOpen(form); });
    if (state.words.isEmpty())
        return;
    if (!state.forms.isEmpty()) {
        // A form on its way out is not gone yet: look again once its move has ended. One that stands
        // tells when it leaves.
        const bool moving = std::any_of(state.forms.cbegin(), state.forms.cend(), [](const auto& form) {
            return form->appearanceState() == platform::ViewController::AppearanceState::disappearing;
        });
        if (moving)
            retryLater();
        return;
    }
    // The top of the window the attempt was made in, while its screen is there; else the key window's.
    const Word& next = state.words.first();
    platform::Window* window = next.near ? next.near->viewWindow() : nullptr;
    platform::ViewController* top = platform::ViewController::topMostViewController(window ? window->rootViewController() : nullptr);
    if (!top)
        return;
    // A screen on its way in or out takes no presentation, and an alert standing is answered first.
    if (top->isBeingPresented() || top->isBeingDismissed() || qobject_cast<AlertController*>(top)) {
        retryLater();
        return;
    }
    const Word word = state.words.takeFirst();
    DebugLog::line(QStringLiteral("A late answer is said: ") + word.title);
    top->present(Constants::Alert(word.title, word.message, QStringLiteral("Ok")), true);
    if (!state.words.isEmpty())
        flushSoon();
}

} // namespace

void formOpened(platform::ViewController* form)
{
    if (!form)
        return;
    Waiting& state = waiting();
    for (const QPointer<platform::ViewController>& known : std::as_const(state.forms))
        if (known == form)
            return;
    state.forms.append(form);
    // Gone without a word (deleted while shown), it no longer holds anything back.
    QObject::connect(form, &QObject::destroyed, [] { flushSoon(); });
}

void formLeft(platform::ViewController*)
{
    // Whether it has gone for good or only went under another screen is known once the move has ended.
    flushSoon();
}

bool aFormStandsOpen()
{
    for (const QPointer<platform::ViewController>& form : std::as_const(waiting().forms))
        if (standsOpen(form))
            return true;
    return false;
}

void say(const QString& title, const QString& message, platform::ViewController* near)
{
    waiting().words.append({ title, message, near });
    if (aFormStandsOpen())
        DebugLog::line(QStringLiteral("A late answer waits while a form stands: ") + title);
    flushSoon();
}

int heldBack()
{
    return int(waiting().words.size());
}

} // namespace LateAnswer

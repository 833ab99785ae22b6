#include "Veltmoor/Extension/FormLeaving.h"

#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "Veltmoor/Alerts/AlertController.h"

#include <QApplication>
#include <QHash>

#include <optional>

namespace FormLeaving {

namespace {

std::optional<QString> textOf(const QWidget* input)
{
    if (const auto* field = qobject_cast<const platform::TextField*>(input))
        return field->text().trimmed();
    if (const auto* view = qobject_cast<const platform::TextView*>(input))
        return view->text().trimmed();
    return std::nullopt;
}

QList<QWidget*> inputsIn(QWidget* root)
{
    QList<QWidget*> inputs;
    if (!root)
        return inputs;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (qobject_cast<platform::TextField*>(widget) || qobject_cast<platform::TextView*>(widget))
            inputs << widget;
    return inputs;
}

} // namespace

void Baseline::take(QWidget* root, std::function<QString()> extra)
{
    m_root = root;
    m_inputs.clear();
    for (QWidget* input : inputsIn(root))
        m_inputs.append({ QPointer<QWidget>(input), textOf(input).value_or(QString()) });
    m_extra = std::move(extra);
    m_extraValue = m_extra ? m_extra() : QString();
}

bool Baseline::changed() const
{
    if (!m_root)
        return false;
    if (m_extra && m_extra() != m_extraValue)
        return true;
    for (QWidget* input : inputsIn(m_root)) {
        const QString now = textOf(input).value_or(QString());
        bool known = false;
        for (const auto& [kept, was] : m_inputs) {
            if (kept == input) {
                known = true;
                if (now != was)
                    return true;
                break;
            }
        }
        if (!known && !now.isEmpty())
            return true;
    }
    return false;
}

namespace {

struct Guarded
{
    QPointer<platform::ViewController> form;
    std::function<bool()> changed;
};

QList<Guarded>& guarded()
{
    static QList<Guarded> forms;
    return forms;
}

// The input editing now, and its text as its editing began: what is typed there counts before the form takes
// it in (a price the search form reads as its editing ends).
struct Editing
{
    QPointer<QWidget> input;
    QString began;
};

Editing& editing()
{
    static Editing now;
    return now;
}

QWidget* inputHolding(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<platform::TextField*>(w) || qobject_cast<platform::TextView*>(w))
            return w;
    }
    return nullptr;
}

void followEditing()
{
    static bool following = false;
    if (following || !qApp)
        return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        QWidget* input = inputHolding(now);
        if (!input || input == editing().input)
            return;
        editing() = { QPointer<QWidget>(input), textOf(input).value_or(QString()) };
    });
}

} // namespace

bool typingInto(const platform::ViewController* form)
{
    QWidget* input = platform::TextInput::currentWidget();
    const QWidget* view = form ? form->viewIfLoaded() : nullptr;
    if (!input || !view || !view->isAncestorOf(input) || input != editing().input)
        return false;
    return textOf(input).value_or(QString()) != editing().began;
}

namespace {

// The question quitting asked, while it stands.
QPointer<platform::ViewController>& quitQuestion()
{
    static QPointer<platform::ViewController> question;
    return question;
}

// The screens of the app's shown windows, each before the ones shown in it or over it.
QList<platform::ViewController*> openScreens()
{
    QList<platform::ViewController*> open;
    platform::Screen* screen = platform::Screen::main();
    if (!screen)
        return open;
    QList<platform::ViewController*> queue;
    for (platform::Window* window : screen->windows()) {
        if (window && !window->isHidden() && window->rootViewController())
            queue.append(window->rootViewController());
    }
    while (!queue.isEmpty()) {
        platform::ViewController* next = queue.takeFirst();
        if (next->isBeingDismissed() || open.contains(next))
            continue;
        open.append(next);
        queue.append(next->childViewControllers());
        if (platform::ViewController* presented = next->presentedViewController())
            queue.append(presented);
    }
    return open;
}

QHash<QString, std::function<bool()>>& heldInput()
{
    static QHash<QString, std::function<bool()>> holders;
    return holders;
}

bool holdsInput()
{
    for (const auto& holds : std::as_const(heldInput()))
        if (holds && holds())
            return true;
    return false;
}

// The screen on top of the app's windows: where a question about input held outside any open form goes.
platform::ViewController* topScreen()
{
    platform::ViewController* top = platform::ViewController::topMostViewController();
    if (top)
        return top;
    const QList<platform::ViewController*> open = openScreens();
    return open.isEmpty() ? nullptr : open.first();
}

// Quitting with unsaved input in an open form, or with input the app holds for later, asks first, once, over
// the screen on top of that form (of the app).
bool mayQuit(std::function<void()> quit)
{
    if (const QPointer<platform::ViewController>& asked = quitQuestion();
        asked && asked->presentingViewController() && !asked->isBeingDismissed())
        return false; // asked already: its answer quits or stays
    const QList<platform::ViewController*> forms = openFormsWithChanges();
    platform::ViewController* asker = !forms.isEmpty() ? forms.last() : holdsInput() ? topScreen() : nullptr;
    if (!asker)
        return true;
    platform::ViewController* presenter = asker;
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    if (!forms.isEmpty()) {
        ViewControllerExtension::askBeforeDiscarding(asker, std::move(quit));
    } else {
        // No form on screen holds it: the question says what would go (a reply kept for a thread not shown).
        QStringList held;
        for (auto it = heldInput().cbegin(); it != heldInput().cend(); ++it)
            if (it.value() && it.value()())
                held << it.key();
        held.sort();
        ViewControllerExtension::prompt(asker, QStringLiteral("DISCARD CHANGES?"),
            QStringLiteral("Your %1 will be lost.").arg(held.join(QStringLiteral(" and "))), QStringLiteral("CANCEL"), {},
            QStringLiteral("DISCARD"), std::move(quit));
    }
    if (auto* question = qobject_cast<AlertController*>(presenter->presentedViewController()))
        quitQuestion() = question;
    // Unasked (a screen was coming or going over the form at that moment), the app stays: the next Ctrl+Q
    // or close asks.
    return false;
}

} // namespace

namespace {

void guardQuitting()
{
    // Every form that asks as it is left asks as the app is quit too: the guard of the app's window is
    // this one, set with the first form made.
    platform::Application& application = platform::Application::shared();
    if (!application.closeGuard())
        application.setCloseGuard(mayQuit);
}

} // namespace

void guardHeldInput(const QString& name, std::function<bool()> holds)
{
    if (!holds)
        return;
    heldInput().insert(name, std::move(holds));
    guardQuitting();
}

void guard(platform::ViewController* form, std::function<bool()> changed)
{
    if (!form || !changed)
        return;
    QList<Guarded>& forms = guarded();
    forms.removeIf([form](const Guarded& entry) { return !entry.form || entry.form == form; });
    forms.append({ QPointer<platform::ViewController>(form), std::move(changed) });
    followEditing();
    guardQuitting();
}

bool hasChanges(const platform::ViewController* form)
{
    for (const Guarded& entry : std::as_const(guarded())) {
        if (entry.form && entry.form == form)
            return entry.changed();
    }
    return false;
}

QList<platform::ViewController*> openFormsWithChanges()
{
    QList<platform::ViewController*> forms;
    for (platform::ViewController* screen : openScreens()) {
        if (hasChanges(screen))
            forms.append(screen);
    }
    return forms;
}

void leave(platform::ViewController* form, std::function<void()> leave)
{
    if (!form || !hasChanges(form)) {
        if (leave)
            leave();
        return;
    }
    ViewControllerExtension::askBeforeDiscarding(form, std::move(leave));
}

void routeStackBack(platform::ViewController* form, std::function<void()> back)
{
    platform::NavigationController* navigation = form ? form->navigationController() : nullptr;
    if (!navigation || !navigation->navigationBar())
        return;
    QPointer<platform::ViewController> self(form);
    navigation->navigationBar()->setBackAction([self, back = std::move(back), navigation = QPointer(navigation)] {
        if (self && navigation && navigation->topViewController() == self && back)
            back();
        else if (navigation)
            navigation->popViewController(true);
    });
}

} // namespace FormLeaving

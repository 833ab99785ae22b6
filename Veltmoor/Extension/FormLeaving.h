#pragma once

// How a form with typed input is left: what its inputs held when it was filled is kept, and a way out taken
// with any of it changed asks "DISCARD CHANGES?" first (CANCEL stays, DISCARD leaves), as every form of the
// app does; a form left as it was filled goes at once. Each form's ways out (its bar's back or X, its close,
// the tablet's backdrop) go through `leave`.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {
class ViewController;
}

namespace FormLeaving {

// The text of every text field and text view inside a form, as they stood when it was taken, with whatever
// else the form keeps of the user's input outside its fields (the recipients made bubbles, say).
class Baseline
{
public:
    // What `root`'s inputs hold now, and what `extra` gives now, become the form's unchanged state.
    void take(QWidget* root, std::function<QString()> extra = {});
    // Whether an input holds other text than it did (spaces around it aside), or `extra` gives another value.
    // Inputs made after the baseline was taken count when they hold any text.
    bool changed() const;
    bool taken() const { return m_root != nullptr; }

private:
    QPointer<QWidget> m_root;
    QList<QPair<QPointer<QWidget>, QString>> m_inputs;
    std::function<QString()> m_extra;
    QString m_extraValue;
};

// `form` holds the user's unsaved input whenever `changed` answers true: leaving it then asks first (`leave`),
// and so does quitting the app (closing its window, Ctrl+Q) while it is open, DISCARD there closing the app and
// CANCEL keeping it with the input as it stood. Called once, as the form is made; the form's going ends it.
void guard(platform::ViewController* form, std::function<bool()> changed);
// Input the app holds for the user outside any open form, to be shown again later (a discussion's reply left
// unsent waits for its thread): quitting while `holds` answers true asks as a form with changes does, over the
// screen on top, since nothing keeps it past the app's end. `name` is the holder's one entry (set again, it
// replaces it).
void guardHeldInput(const QString& name, std::function<bool()> holds);
// Whether an input of `form` is editing with other text than it had as its editing began: for a form that
// takes an input's text in only as its editing ends (the search form's prices), what is typed counts before.
bool typingInto(const platform::ViewController* form);
// Whether `form`'s guard finds unsaved input in it now (false for a form without one).
bool hasChanges(const platform::ViewController* form);
// `leave` at once, or once the user said DISCARD when the form's guard finds it changed.
void leave(platform::ViewController* form, std::function<void()> leave);
// The guarded forms open in the app's windows now, with changes, the screen on top last.
QList<platform::ViewController*> openFormsWithChanges();

// The back of the stack `form` is pushed on goes through `back` while the form is its top screen; the stack's
// own back again once it is not (call from the form's viewDidAppear; the form's going puts it back too).
void routeStackBack(platform::ViewController* form, std::function<void()> back);

} // namespace FormLeaving

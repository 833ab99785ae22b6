#pragma once

// What a button that makes something on the service does with the clicks after its first. The click that sends
// begins the one submission; from then until its answer, and after an answer that made the thing, every further
// click (the second of a double click, a click while the word of success comes up or the form goes) is dropped
// and the screen keeps its sending controls off. Only a failure gives them back, for a retry. A screen that makes
// one thing after another (a tag, then the next) reopens it once the next one's input is there.
//
// The answer of a local service comes within a double click's interval, so a flag that only covers the request
// lets the second click of the pair through once the first has been answered.
#include <functional>

class Submission
{
public:
    enum class State { ready, sending, made };

    // Called after every change of state: the screen sets its controls (on only while `isReady()`).
    explicit Submission(std::function<void()> changed = {})
        : m_changed(std::move(changed))
    {
    }

    // Whether this click may send: true once, from ready, and the submission is then under way.
    bool begin();
    // The answer was a failure: ready again, for a retry.
    void failed();
    // The answer made the thing: nothing more is sent until `reopen()`.
    void succeeded();
    // A new thing to make (a screen that stays for the next one): ready again.
    void reopen();

    State state() const { return m_state; }
    bool isReady() const { return m_state == State::ready; }
    bool isSending() const { return m_state == State::sending; }
    bool isMade() const { return m_state == State::made; }

    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void moveTo(State state);

    State m_state = State::ready;
    std::function<void()> m_changed;
};

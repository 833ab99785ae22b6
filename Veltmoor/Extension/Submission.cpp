/*
 * Guards against repeated sending with three states; every transition goes through moveTo().
 */
#include "Veltmoor/Extension/Submission.h"

bool Submission::begin()
{
    if (m_state != State::ready)
        return false;
    moveTo(State::sending);
    return true;
}

void Submission::failed()
{
    moveTo(State::ready);
}

void Submission::succeeded()
{
    moveTo(State::made);
}

void Submission::reopen()
{
    moveTo(State::ready);
}

void Submission::moveTo(State state)
{
    // Calling failed() or reopen() when already ready notifies nobody.
    if (m_state == state)
        return;
    // Stored first, so the callback sees the new state.
    m_state = state;
    // A copy: what it calls may set another.
    if (const std::function<void()> changed = m_changed)
        changed();
}

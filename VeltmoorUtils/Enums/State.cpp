#include "VeltmoorUtils/Enums/State.h"

std::optional<State> State::fromRawValue(int rawValue)
{
    if (rawValue < none || rawValue > waiting)
        return std::nullopt;
    return State(Value(rawValue));
}

const QList<State>& State::allCases()
{
    static const QList<State> cases { none, open, closed, up, down, left, right, selected, deselected, finished,
        editing, waiting };
    return cases;
}

void State::toggleOpenClosed()
{
    if (m_value == open)
        m_value = closed;
    else if (m_value == closed)
        m_value = open;
}

void State::toggleUpDown()
{
    if (m_value == up)
        m_value = down;
    else if (m_value == down)
        m_value = up;
}

void State::toggleLeftRight()
{
    if (m_value == left)
        m_value = right;
    else if (m_value == right)
        m_value = left;
}

void State::toggleClockwiseRotation()
{
    switch (m_value) {
    case up:
        m_value = right;
        break;
    case right:
        m_value = down;
        break;
    case down:
        m_value = left;
        break;
    case left:
        m_value = up;
        break;
    default:
        break;
    }
}

void State::toggleSelection()
{
    if (m_value == selected)
        m_value = deselected;
    else if (m_value == deselected)
        m_value = selected;
}

void State::nextProgressState()
{
    if (m_value == waiting)
        m_value = editing;
    else if (m_value == editing)
        m_value = finished;
}

void State::previousProgressState()
{
    if (m_value == finished)
        m_value = editing;
    else if (m_value == editing)
        m_value = waiting;
}

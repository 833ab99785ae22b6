#pragma once

#include <QHash>
#include <QList>

#include <optional>

// A control's state, with toggles that change it in place. Each toggle changes only the
// states it names and leaves every other state as it is.
class State
{
public:
    enum Value : int { none, open, closed, up, down, left, right, selected, deselected, finished, editing, waiting };

    constexpr State(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<State> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<State>& allCases();

    void toggleOpenClosed();
    void toggleUpDown();
    void toggleLeftRight();
    // up, right, down, left, up...
    void toggleClockwiseRotation();
    void toggleSelection();
    // waiting, editing, finished.
    void nextProgressState();
    void previousProgressState();

private:
    Value m_value;
};

inline size_t qHash(State value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

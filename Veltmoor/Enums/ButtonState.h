#pragma once

// The up or down state of a section header's disclosure button.
class ButtonState
{
public:
    enum Value : int { up, down };

    constexpr ButtonState(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // The other state; the receiver is unchanged.
    constexpr ButtonState toggle() const { return m_value == up ? down : up; }

private:
    Value m_value;
};

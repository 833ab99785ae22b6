#pragma once

#include <QFont>

// The weight of the app's text, mapped onto its four kerned faces.
class TextStyle
{
public:
    enum Value : int { heavy, medium, light, lightest };

    constexpr TextStyle(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // The face of this weight at `size` points. The faces ship with the app; should one fail to
    // load, the system font of a matching weight stands in.
    QFont font(double size = 14) const;

private:
    Value m_value;
};

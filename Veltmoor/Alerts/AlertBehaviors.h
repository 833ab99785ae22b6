#pragma once

#include "Veltmoor/Alerts/AlertControllerStyle.h"

#include <QtGlobal>

#include <initializer_list>

// The optional reactions of an alert, as a set of bits. Bits that name no member survive every operation.
class AlertBehaviors
{
public:
    constexpr AlertBehaviors() = default;
    constexpr explicit AlertBehaviors(qint64 rawValue)
        : m_raw(rawValue)
    {
    }
    constexpr AlertBehaviors(std::initializer_list<AlertBehaviors> members)
    {
        for (AlertBehaviors member : members)
            m_raw |= member.m_raw;
    }

    // A tap outside the alert dismisses it.
    static const AlertBehaviors DismissOnOutsideTap;
    // A drag across the buttons highlights the one under the finger; lifting the finger chooses it.
    static const AlertBehaviors DragTap;
    // The alert drifts with the device's tilt.
    static const AlertBehaviors Parallax;
    // The first text field takes the keyboard when the alert first lays out.
    static const AlertBehaviors AutomaticallyFocusTextField;

    static constexpr AlertBehaviors defaultBehaviorsForAlertWithStyle(AlertControllerStyle style);

    constexpr qint64 rawValue() const { return m_raw; }
    constexpr bool isEmpty() const { return m_raw == 0; }
    constexpr bool contains(AlertBehaviors member) const { return (m_raw & member.m_raw) == member.m_raw; }
    constexpr bool isSubset(AlertBehaviors other) const { return (m_raw & ~other.m_raw) == 0; }
    constexpr bool isSuperset(AlertBehaviors other) const { return other.isSubset(*this); }
    constexpr bool isDisjoint(AlertBehaviors other) const { return (m_raw & other.m_raw) == 0; }
    constexpr void insert(AlertBehaviors member) { m_raw |= member.m_raw; }
    constexpr void remove(AlertBehaviors member) { m_raw &= ~member.m_raw; }

    friend constexpr AlertBehaviors operator|(AlertBehaviors a, AlertBehaviors b)
    {
        return AlertBehaviors(a.m_raw | b.m_raw);
    }
    friend constexpr AlertBehaviors operator&(AlertBehaviors a, AlertBehaviors b)
    {
        return AlertBehaviors(a.m_raw & b.m_raw);
    }
    friend constexpr AlertBehaviors operator^(AlertBehaviors a, AlertBehaviors b)
    {
        return AlertBehaviors(a.m_raw ^ b.m_raw);
    }
    friend constexpr AlertBehaviors operator-(AlertBehaviors a, AlertBehaviors b)
    {
        return AlertBehaviors(a.m_raw & ~b.m_raw);
    }
    friend constexpr bool operator==(AlertBehaviors a, AlertBehaviors b) = default;

private:
    qint64 m_raw = 0;
};

inline constexpr AlertBehaviors AlertBehaviors::DismissOnOutsideTap(qint64(1));
inline constexpr AlertBehaviors AlertBehaviors::DragTap(qint64(2));
inline constexpr AlertBehaviors AlertBehaviors::Parallax(qint64(4));
inline constexpr AlertBehaviors AlertBehaviors::AutomaticallyFocusTextField(qint64(8));

constexpr AlertBehaviors AlertBehaviors::defaultBehaviorsForAlertWithStyle(AlertControllerStyle style)
{
    // Sheets close when the user taps beside them; alerts wait for a button.
    if (style == AlertControllerStyle::actionSheet)
        return DragTap | DismissOnOutsideTap;
    return DragTap | AutomaticallyFocusTextField;
}

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The screen-size classes the app's layout constants vary by; the raw value is the case's own name. Which
// class the running device belongs to is the app's choice.
class ScreenType
{
public:
    enum Value : int { iPhone5OrBelow, iPhone6OrAbove, iPhone6PlusOrAbove, iPadMini, iPad };

    constexpr ScreenType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // Exact, case-sensitive names only.
    static std::optional<ScreenType> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<ScreenType>& allCases();

private:
    Value m_value;
};

inline size_t qHash(ScreenType value, size_t seed = 0)
{
    return qHash(int(value), seed);
}

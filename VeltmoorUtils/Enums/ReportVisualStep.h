#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The three stages the report wizard's progress bar shows.
class ReportVisualStep
{
public:
    enum Value : int { none = -1, step1 = 0, step2 = 1, step3 = 2 };

    constexpr ReportVisualStep(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<ReportVisualStep> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<ReportVisualStep>& allCases();

    // Entry i is the title of the step whose raw value is i; built on first use.
    static const QStringList& titles();
    // The step's title; the empty text for none, which the bar never shows.
    QString title() const;

private:
    Value m_value;
};

inline size_t qHash(ReportVisualStep value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

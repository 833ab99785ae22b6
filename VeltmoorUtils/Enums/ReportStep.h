#pragma once

#include "VeltmoorUtils/Enums/ReportVisualStep.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The steps of the report wizard.
class ReportStep
{
public:
    enum Value : int {
        none = -1,
        reportTypeSelection = 0,
        listingSelectionOrEditing = 1,
        listingEdit = 2,
        subjectProperty = 3,
        additionalReportOptions = 4,
        generateReport = 5,
    };

    constexpr ReportStep(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<ReportStep> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<ReportStep>& allCases();

    // The progress-bar stage the step belongs to.
    ReportVisualStep visualStep() const;
    // The step's name; none for steps without their own name.
    std::optional<QString> name() const;
    // The four step names, in wizard order.
    static QStringList names();

private:
    Value m_value;
};

inline size_t qHash(ReportStep value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

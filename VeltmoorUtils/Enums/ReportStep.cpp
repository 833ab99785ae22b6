#include "VeltmoorUtils/Enums/ReportStep.h"

std::optional<ReportStep> ReportStep::fromRawValue(int rawValue)
{
    if (rawValue < none || rawValue > generateReport)
        return std::nullopt;
    return ReportStep(Value(rawValue));
}

const QList<ReportStep>& ReportStep::allCases()
{
    static const QList<ReportStep> cases { none, reportTypeSelection, listingSelectionOrEditing, listingEdit,
        subjectProperty, additionalReportOptions, generateReport };
    return cases;
}

ReportVisualStep ReportStep::visualStep() const
{
    switch (m_value) {
    case none:
        return ReportVisualStep::none;
    case reportTypeSelection:
        return ReportVisualStep::step1;
    case listingSelectionOrEditing:
    case listingEdit:
    case subjectProperty:
    case additionalReportOptions:
        return ReportVisualStep::step2;
    case generateReport:
        return ReportVisualStep::step3;
    }
    return ReportVisualStep::none;
}

std::optional<QString> ReportStep::name() const
{
    switch (m_value) {
    case reportTypeSelection:
        return QStringLiteral("Report type selection");
    case listingSelectionOrEditing:
        return QStringLiteral("Listing selection/editing");
    case additionalReportOptions:
        return QStringLiteral("Additional report options");
    case generateReport:
        return QStringLiteral("Generate report");
    case none:
    case listingEdit:
    case subjectProperty:
        break;
    }
    return std::nullopt;
}

QStringList ReportStep::names()
{
    return { QStringLiteral("Report type selection"), QStringLiteral("Listing selection/editing"),
        QStringLiteral("Additional report options"), QStringLiteral("Generate report") };
}

#include "VeltmoorUtils/Enums/ReportVisualStep.h"

std::optional<ReportVisualStep> ReportVisualStep::fromRawValue(int rawValue)
{
    if (rawValue < none || rawValue > step3)
        return std::nullopt;
    return ReportVisualStep(Value(rawValue));
}

const QList<ReportVisualStep>& ReportVisualStep::allCases()
{
    static const QList<ReportVisualStep> cases { none, step1, step2, step3 };
    return cases;
}

const QStringList& ReportVisualStep::titles()
{
    static const QStringList list { QStringLiteral("Select Report"), QStringLiteral("Customize Report"),
        QStringLiteral("Generate Report") };
    return list;
}

QString ReportVisualStep::title() const
{
    const QStringList& list = titles();
    if (m_value < 0 || m_value >= list.size())
        return {};
    return list.at(m_value);
}

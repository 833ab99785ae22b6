/*
 * Maps the chart type, chart name and beta flag of a template to the shape to draw, and shapes to
 * and from numbers and names. Matching is exact and case-sensitive, and whatever matches nothing
 * ends as unknown.
 */
#include "Veltmoor/MarketReports/CellType.h"

#include "Veltmoor/App/DebugManager.h"

#include <QStringList>

CellType::CellType(const QString& chartType, const QString& chart, bool beta)
    : m_value(classify(chartType, chart, beta))
{
    DebugManager::debug(QStringLiteral("result: ") + description());
}

CellType::Value CellType::classify(const QString& chartType, const QString& chart, bool beta)
{
    static const QStringList stackedTrends { QStringLiteral("StackedQuarterlyTrendBar"),
        QStringLiteral("TopTenStackedYearlyTrendBar"), QStringLiteral("StackedYearlyTrendBarCounts"),
        QStringLiteral("StackedYearlyTrendBar"), QStringLiteral("TopTenStackedQuarterlyTrendBar"),
        QStringLiteral("StackedQuarterlyTrendBarCounts") };
    // Tested first, so a beta template is unknown even when its chart type is a familiar one.
    if (beta)
        return unknown;
    if (chartType == u"figure")
        return median;
    // For a map the chart name decides: "Counts" gives single bars, any name outside these three
    // gives grouped bars.
    if (chartType == u"map")
        return chart == u"Bar" || chart == u"Counts" || chart == u"FilteredCount" ? bar : multipleBar;
    if (chartType == u"bar")
        return bar;
    if (chartType == u"pie")
        return chart == u"MustHave" || chart == u"GarageMultiPie" ? twoPiecePie : multiplePiecePie;
    if (chartType == u"premium")
        return multipleBar;
    // Only the six names listed above are stacked; every other trend is drawn as lines.
    if (chartType == u"trends")
        return stackedTrends.contains(chart) ? stackedBar : lineOrTrends;
    return unknown;
}

std::optional<CellType> CellType::fromRawValue(int rawValue)
{
    // Relies on twoPiecePie and unknown being the lowest and highest values: 0 to 7 pass, while -1
    // and 8 give nothing.
    if (rawValue < twoPiecePie || rawValue > unknown)
        return std::nullopt;
    return CellType(Value(rawValue));
}

QString CellType::description() const
{
    switch (m_value) {
    case twoPiecePie:
        return QStringLiteral("TwoPiecePie");
    case multiplePiecePie:
        return QStringLiteral("MultiplePiecePie");
    case bar:
        return QStringLiteral("Bar");
    case multipleBar:
        return QStringLiteral("MultipleBar");
    case lineOrTrends:
        return QStringLiteral("LineOrTrends");
    case median:
        return QStringLiteral("Median");
    case stackedBar:
        return QStringLiteral("StackedBar");
    case unknown:
        return QStringLiteral("Unknown");
    }
    return {};
}

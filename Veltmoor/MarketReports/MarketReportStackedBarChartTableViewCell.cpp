#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"

#include <QTextBoundaryFinder>

QString MarketReportStackedBarChartTableViewCell::YearlyAxisKey(const QString& key, int count)
{
    if (count <= 6)
        return key;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, key);
    characters.toNextBoundary();
    const qsizetype second = characters.toNextBoundary();
    if (second < 0)
        return key;
    return key.mid(second);
}

// The label rules of the chart cells, which the chart models use too. Kept apart from the cells'
// drawing code so that what reads chart answers needs none of the widgets.
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/NADecimalFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>

// A missing format and an unrecognised one are different cases: the first gets the simple decimal
// formatter, the second the NADecimalFormatter. Names are compared exactly, so "Dollar" counts as
// unrecognised.
std::shared_ptr<platform::charts::ValueFormatter> MarketReportChartBaseTableViewCell::FormatterFromString(
    const std::optional<QString>& format)
{
    using platform::charts::ValueFormatter;
    if (!format)
        return ValueFormatter::wrapping(std::make_shared<SimpleDecimalFormatter>());
    if (*format == u"dollar")
        return ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    if (*format == u"width" || *format == u"feet")
        return ValueFormatter::wrapping(std::make_shared<FootFormatter>());
    return ValueFormatter::wrapping(std::make_shared<NADecimalFormatter>());
}

QString MarketReportBarChartTableViewCell::FormattedText(const BarChartModelValue& value)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString text = value.key;
    // Must come before the number rule, which would turn this key into "50%". Only this spelling
    // means the median; "50" does become "50%".
    if (text == u"50.0")
        return QStringLiteral("MEDIAN");
    if (decimal.match(text).hasMatch()) {
        // Cuts toward zero instead of rounding: "12.7" becomes "12%" and "-3.9" becomes "-3%". A
        // number too large for the conversion, such as "1e999", keeps its text.
        const double number = std::trunc(text.toDouble());
        // 2^63 is where a whole number of 64 bits ends.
        if (std::isfinite(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            text = QString::number(qint64(number)) + u'%';
    }
    // Feet become a prime mark: "15-20ft" reads 15-20', "under12ft" reads <12' and "20ft+" reads
    // 20'+.
    if (text.endsWith(QStringLiteral("ft"))) {
        text = text.chopped(2) + u'\'';
        if (text.startsWith(QStringLiteral("under")))
            text = u'<' + text.mid(5);
    } else if (text.endsWith(QStringLiteral("ft+"))) {
        text = text.chopped(3) + QStringLiteral("'+");
    }
    return text;
}

QString MarketReportStackedBarChartTableViewCell::YearlyAxisKey(const QString& key, int count)
{
    // Up to six keys are shown whole. With more, the first two characters go, so "2015" becomes
    // "15" and "2024 - Q3" becomes "24 - Q3".
    if (count <= 6)
        return key;
    // Counts characters as a reader sees them, so a combined character is not split.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, key);
    characters.toNextBoundary();
    const qsizetype second = characters.toNextBoundary();
    // A key shorter than two characters has no second boundary and is returned unchanged.
    if (second < 0)
        return key;
    return key.mid(second);
}

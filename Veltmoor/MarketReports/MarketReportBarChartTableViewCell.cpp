#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"

#include "Veltmoor/MarketReports/BarChartModel.h"

#include <QRegularExpression>

#include <cmath>

QString MarketReportBarChartTableViewCell::FormattedText(const BarChartModelValue& value)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString text = value.key;
    if (text == u"50.0")
        return QStringLiteral("MEDIAN");
    if (decimal.match(text).hasMatch()) {
        const double number = std::trunc(text.toDouble());
        // 2^63 is where a whole number of 64 bits ends.
        if (std::isfinite(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            text = QString::number(qint64(number)) + u'%';
    }
    if (text.endsWith(QStringLiteral("ft"))) {
        text = text.chopped(2) + u'\'';
        if (text.startsWith(QStringLiteral("under")))
            text = u'<' + text.mid(5);
    } else if (text.endsWith(QStringLiteral("ft+"))) {
        text = text.chopped(3) + QStringLiteral("'+");
    }
    return text;
}

#pragma once

#include "Veltmoor/MarketReports/ChartKind.h"
#include "platform/core/DateFormatter.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One chart template of the market-report catalogue: the search index and field the service buckets,
// the chart it runs, the shape it is drawn in and the dates it covers. Held by reference: the catalogue,
// a tile, a chart and its selection share one entry and see each other's changes.
class ChartSelectionElement
{
public:
    // Every key is optional; a key missing or of another type leaves its field at its start value.
    explicit ChartSelectionElement(const QJsonObject& rawData);

    QString name;
    ChartKind kind = ChartKind::breakdown;
    qint64 id = 0;
    QString searchIndex;
    QString label;
    QString chart;
    QString field;
    QString fieldY;
    qint64 script = 0;
    QDateTime dateStart;
    QDateTime dateEnd;
    QString type;
    bool beta = false;
    QString category;
    // The chart answer a chart of this template last drew, as JSON text; never read from a template.
    QString dataParam;
    // Set to the service's timestamp form by each jsonParams().
    mutable platform::DateFormatter dateFormatter;

    // The chart's parameters as the service takes them: twelve keys, never "id".
    QJsonObject jsonParams() const;
    // The same template for the catalogue panel: type, label, field, search index and name agree,
    // ignoring letter case.
    bool isIdenticalTo(const ChartSelectionElement& other) const;

    static inline const QString kIdKey = QStringLiteral("id");
    static inline const QString kSearchIndexKey = QStringLiteral("search_index");
    static inline const QString kLabelKey = QStringLiteral("label");
    static inline const QString kChartKey = QStringLiteral("chart");
    static inline const QString kFieldKey = QStringLiteral("field");
    static inline const QString kFieldYKey = QStringLiteral("field_y");
    static inline const QString kScriptKey = QStringLiteral("script");
    static inline const QString kButtonKey = QStringLiteral("button");
    static inline const QString kChartTypeKey = QStringLiteral("chart_type");
    static inline const QString kDateStartKey = QStringLiteral("date_start");
    static inline const QString kDateEndKey = QStringLiteral("date_end");
    static inline const QString kBetaKey = QStringLiteral("beta");
    static inline const QString kCategoryKey = QStringLiteral("category");

    static constexpr int startYearOffset = -4;
    static constexpr int endYearOffset = 0;
    // 1 January, local midnight, four years before the current year.
    static std::optional<QDateTime> defaultStartDate();
    // The last instant (23:59:59.999, local) of 31 December of the current year, so that a range
    // ending there keeps the records of that day.
    static std::optional<QDateTime> defaultEndDate();

    // The service's timestamps: fixed digits and the Gregorian calendar whatever the device's
    // locale, in the device's time zone written with its offset.
    static platform::DateFormatter timestampFormatter();
};

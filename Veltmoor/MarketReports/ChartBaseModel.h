#pragma once

#include "Veltmoor/MarketReports/CellType.h"
#include "Veltmoor/MarketReports/ChartKind.h"
#include "Veltmoor/MarketReports/ChartListingType.h"
#include "Veltmoor/MarketReports/ChartSelection.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class ChartSelectionElement;

// What every market-report chart holds: the shape it is drawn in, its family, title and data set, its
// template with the dates it covers, its place in the report and the service's tile identifier. The
// screens pass charts around as this type and cast to the model they draw.
class ChartBaseModel
{
public:
    explicit ChartBaseModel(ChartKind kind);
    virtual ~ChartBaseModel() = default;

    CellType cellType = CellType::unknown;
    QString title;
    // No chart of the app is ever marked beta here: a beta template's mark stays on the template.
    bool beta = false;
    ChartListingType chartListingType = ChartListingType::unDecided;
    std::optional<ChartSelection> chartSelection;
    // The chart's place among its report's charts; the report orders its charts by it.
    int elementIndex = -1;
    std::optional<qint64> tileID;

    ChartKind kind() const { return m_kind; }
    // The template's category; none without a template. Writing it changes the shared template.
    std::optional<QString> category() const;
    void setCategory(const std::optional<QString>& category);
    bool isTopTen() const;
    std::shared_ptr<ChartSelectionElement> chartSelectionElement() const;

    // The data set of the chart's template as a heading, upper-cased; empty without one.
    QString chartListingTypeDescription() const;
    // What `count` items of the chart's data set are called, upper-cased: "1 LISTING" counts "LISTING".
    QString chartListingTypeTotalDescription(int count) const;

    // The model of the class a shape and family call for, filled from the answer. Never none: an answer
    // that does not fit gives a model without values. `category` does not change the result.
    static std::shared_ptr<ChartBaseModel> chartModelFromRawData(
        CellType cellType, const QJsonValue& allData, ChartKind chartKind, const QString& category = {});
    // Whether a chart has nothing to draw. A bar chart answers from its buckets.
    static bool isEmpty(const std::shared_ptr<ChartBaseModel>& model);
    // The shape an answer has by its form alone.
    static CellType cellTypeFromRawData(const QJsonValue& rawData);

    // The name of the chart's template, empty without one.
    QString templateName() const;

protected:
    // Hands `read` each element of a list of buckets that is an object, in the answer's order, among its
    // first `limit` elements (those that are no objects count too). An answer that is no list gives
    // nothing but a line in the debug log.
    static void readBuckets(const QJsonValue& rawData, const std::function<void(const QJsonObject&)>& read,
        qsizetype limit = std::numeric_limits<qsizetype>::max());

private:
    ChartKind m_kind;
};

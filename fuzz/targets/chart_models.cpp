// Chart answers of any form read by every chart model the factory builds, by the shape classifier, the
// catalogue template and the report tile, and the page of records behind a piece: each gives a model
// and its chart data, never a crash.
#include "FuzzSupport.h"

#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"

#include <cmath>

// Builds a chart model from one decoded value for every pairing of a shape with a kind, without
// asking whether the value suits that shape. The model's dynamic type then decides which
// generators and label readers are run and which limits hold, with checkData as the common test of
// most generated chart data. After the loops the same value is read once as a detail page and,
// only if it is an object, as a selection element and a tile.
FUZZ_START_APPLICATION(false)

namespace {

// Chart data must exist, hold exactly one data set and carry a formatter. The size test comes
// before first() because that call needs a non-empty list. An entry's x may not be NaN; its y is
// only passed through the formatter, with no demand on the text.
void checkData(const std::shared_ptr<platform::charts::ChartData>& data)
{
    FUZZ_CHECK(data && data->dataSets.size() == 1 && data->valueFormatter);
    for (const auto& entry : data->dataSets.first().entries) {
        FUZZ_CHECK(!std::isnan(entry.x));
        data->valueFormatter->stringForValue(entry.y);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value)
        return 0;
    ChartBaseModel::cellTypeFromRawData(*value);
    // The raw values from twoPiecePie to unknown must have no gaps, since what fromRawValue gives
    // is dereferenced for each number between them.
    for (int shape = CellType::twoPiecePie; shape <= CellType::unknown; ++shape) {
        for (ChartKind kind : { ChartKind::breakdown, ChartKind::distribution, ChartKind::location }) {
            const auto model = ChartBaseModel::chartModelFromRawData(*CellType::fromRawValue(shape), *value, kind);
            FUZZ_CHECK(model != nullptr);
            ChartBaseModel::isEmpty(model);
            // The first cast that fits wins, so a model class derived from one tested earlier
            // would get the earlier branch's checks.
            if (const auto pie = std::dynamic_pointer_cast<PieChartModel>(model)) {
                FUZZ_CHECK(!std::isnan(pie->valueSum));
                checkData(pie->generateDataModelForMultiplePie());
                for (const auto& each : pie->generateDataModelsForBinaryPie())
                    checkData(each);
                pie->legendTexts(true);
                pie->centerValues();
            } else if (const auto bars = std::dynamic_pointer_cast<BarChartModel>(model)) {
                FUZZ_CHECK(bars->values.size() <= BarChartModel::maximumBuckets);
                checkData(bars->generateDataModelForBarChart());
                bars->legendTexts();
            } else if (const auto places = std::dynamic_pointer_cast<MultipleBarChartModel>(model)) {
                checkData(places->generateDataModelForMultipleBarChart());
                FUZZ_CHECK(places->legendTexts().size() <= 5);
            } else if (const auto stacked = std::dynamic_pointer_cast<StackedBarChartModel>(model)) {
                const auto [chart, maximum] = stacked->generateDataModelForStackedBar();
                checkData(chart);
                FUZZ_CHECK(chart->dataSets.first().entries.size() <= 12 && !std::isnan(maximum));
                stacked->periodLabels();
            } else if (const auto premium = std::dynamic_pointer_cast<PremiumTypeChartModel>(model)) {
                // toObject() gives an empty object for any other kind of value, so an array must
                // leave the model without values, while an object of 3 members allows at most 3.
                FUZZ_CHECK(premium->values.size() <= value->toObject().size());
                premium->generateDataModelsForPremiumChart();
                premium->topLegendTexts();
                premium->bottomLegendTexts();
            } else if (const auto trends = std::dynamic_pointer_cast<TrendsChartModel>(model)) {
                for (const auto& period : trends->values)
                    FUZZ_CHECK(period.date.isValid());
            } else if (const auto median = std::dynamic_pointer_cast<MedianChartModel>(model)) {
                median->isEmpty();
            }
        }
    }
    const ChartDetailList page(*value);
    FUZZ_CHECK(page.hits.isEmpty() || value->isObject());
    if (!value->isObject())
        return 0;
    const QJsonObject object = value->toObject();
    ChartSelectionElement entry(object);
    FUZZ_CHECK(entry.jsonParams().size() == 12);
    const TileModel tile(object);
    // contains() is true for a null member as well, so even a null "data" must yield a chart
    // model.
    FUZZ_CHECK(tile.chartModel || !object.contains(QStringLiteral("data")));
    return 0;
}

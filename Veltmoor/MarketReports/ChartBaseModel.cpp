/*
 * Turns the service's answers into chart models and answers the questions common to all charts.
 * cellTypeFromRawData guesses a shape from the form of an answer, while chartModelFromRawData
 * takes a shape and a family and builds the model class for them. The model constructors can read
 * their buckets through readBuckets, and isEmpty later casts back to the concrete class to see
 * whether there is anything to draw. Titles, categories and counts come from the template reached
 * through the chart's selection, with a fallback where there is none.
 */
#include "Veltmoor/MarketReports/ChartBaseModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/BetaChartModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/core/Json.h"

ChartBaseModel::ChartBaseModel(ChartKind kind)
    : m_kind(kind)
{
}

std::shared_ptr<ChartSelectionElement> ChartBaseModel::chartSelectionElement() const
{
    // Null both when there is no selection and when the selection holds no template, so callers
    // need only one check.
    return chartSelection ? chartSelection->chartSelectionElement : nullptr;
}

std::optional<QString> ChartBaseModel::category() const
{
    if (const auto element = chartSelectionElement())
        return element->category;
    return std::nullopt;
}

void ChartBaseModel::setCategory(const std::optional<QString>& category)
{
    // An absent category is ignored, so this can replace a category but not clear it.
    if (const auto element = chartSelectionElement(); element && category)
        element->category = *category;
}

bool ChartBaseModel::isTopTen() const
{
    const auto element = chartSelectionElement();
    // Looks for the text anywhere in the chart name, so "TopTenStackedYearlyTrendBar" counts as
    // well.
    return element && element->chart.contains(QStringLiteral("TopTen"));
}

QString ChartBaseModel::templateName() const
{
    const auto element = chartSelectionElement();
    return element ? element->name : QString();
}

QString ChartBaseModel::chartListingTypeDescription() const
{
    const auto element = chartSelectionElement();
    if (!element)
        return {};
    return ChartListingType::fromSearchIndex(element->searchIndex, element->category).sectionHeaderTitle().toUpper();
}

// Chooses the noun by the data set, puts it in the form for the count and upper-cases it last, so
// that any plural ending is in capitals too. Without a template the noun is "Listing".
QString ChartBaseModel::chartListingTypeTotalDescription(int count) const
{
    QString noun = QStringLiteral("Listing");
    bool pluralized = true;
    if (const auto element = chartSelectionElement()) {
        switch (ChartListingType::fromSearchIndex(element->searchIndex, element->category)) {
        case ChartListingType::historicalListing:
            if (element->chart == u"VolumePie") {
                // A volume is an amount, not a number of things, so it reads "CLOSED SALES VOLUME"
                // whatever the count.
                noun = QStringLiteral("Closed Sales Volume");
                pluralized = false;
            } else {
                noun = QStringLiteral("Closed Sale");
            }
            break;
        case ChartListingType::townHouses:
            noun = QStringLiteral("Townhouse");
            break;
        case ChartListingType::currentTownhouses:
            noun = QStringLiteral("Townhouse Listing");
            break;
        case ChartListingType::historicalTownhouses:
            noun = QStringLiteral("Townhouse Sale");
            break;
        default:
            break;
        }
    }
    if (pluralized)
        noun = StringExtension::pluralize(noun, count);
    return noun.toUpper();
}

std::shared_ptr<ChartBaseModel> ChartBaseModel::chartModelFromRawData(
    CellType cellType, const QJsonValue& allData, ChartKind chartKind, const QString&)
{
    switch (cellType) {
    case CellType::twoPiecePie:
        return std::make_shared<PieChartModel>(chartKind, allData);
    case CellType::multiplePiecePie:
        // The family overrides the shape here: a distribution arrives shaped like a pie but is
        // drawn as a row of bars. A two-piece pie has no such exception.
        if (chartKind == ChartKind::distribution)
            return std::make_shared<BarChartModel>(chartKind, allData);
        return std::make_shared<PieChartModel>(chartKind, allData);
    case CellType::bar:
        // Likewise, a location chart gets the grouped model although its shape says single bars.
        if (chartKind == ChartKind::location)
            return std::make_shared<MultipleBarChartModel>(chartKind, allData);
        return std::make_shared<BarChartModel>(chartKind, allData);
    case CellType::multipleBar:
        // Both premium models share this shape; a text under "address" at the top of the answer
        // marks the one made for a single listing.
        if (allData.isObject() && allData.toObject().value(QStringLiteral("address")).isString())
            return std::make_shared<PremiumForListingChartModel>(allData);
        return std::make_shared<PremiumChartModel>(allData);
    case CellType::lineOrTrends:
        return std::make_shared<TrendsChartModel>(allData);
    case CellType::median:
        return std::make_shared<MedianChartModel>(allData);
    case CellType::stackedBar:
        return std::make_shared<StackedBarChartModel>(allData);
    case CellType::unknown:
        break;
    }
    return std::make_shared<BetaChartModel>(allData);
}

// Each model class has its own measure, so the casts are tried in turn and the first that fits
// answers. A missing model counts as empty.
bool ChartBaseModel::isEmpty(const std::shared_ptr<ChartBaseModel>& model)
{
    if (!model)
        return true;
    if (const auto pie = std::dynamic_pointer_cast<PieChartModel>(model))
        return pie->valueSum <= 0;
    // Asks the buckets because hasNonzeroValues stays false until the chart data is built, which
    // would make a chart not yet drawn look empty.
    if (const auto bars = std::dynamic_pointer_cast<BarChartModel>(model))
        return !bars->hasPositiveValues();
    if (const auto location = std::dynamic_pointer_cast<MultipleBarChartModel>(model))
        return location->values.isEmpty();
    if (const auto trends = std::dynamic_pointer_cast<TrendsChartModel>(model))
        return trends->values.isEmpty();
    if (const auto premium = std::dynamic_pointer_cast<PremiumTypeChartModel>(model))
        return !premium->hasNonzeroValues();
    if (const auto median = std::dynamic_pointer_cast<MedianChartModel>(model))
        return median->isEmpty();
    if (const auto stacked = std::dynamic_pointer_cast<StackedBarChartModel>(model))
        return stacked->values.isEmpty();
    // A BetaChartModel ends here and counts as not empty, although it holds no values.
    return false;
}

namespace {

using platform::json::arrayOfObjects;

bool isString(const QJsonObject& object, const QString& key)
{
    return object.value(key).isString();
}

bool isWholeNumber(const QJsonObject& object, const QString& key)
{
    return platform::json::integer(object, key).has_value();
}

// Exactly two buckets, "T" before "F"; the same two in reverse order do not match.
bool isTwoPiecePie(const QJsonValue& rawData)
{
    const auto buckets = arrayOfObjects(rawData);
    return buckets && buckets->size() == 2 && buckets->first().value(QStringLiteral("key")) == QJsonValue(QStringLiteral("T"))
        && buckets->last().value(QStringLiteral("key")) == QJsonValue(QStringLiteral("F"));
}

// Needs at least three elements and judges by the first alone. A date there points to a trend and
// a count to bars, so either one rules the pie out.
bool isMultiplePiecePie(const QJsonValue& rawData)
{
    const QJsonArray array = rawData.toArray();
    if (!rawData.isArray() || array.size() <= 2 || !array.first().isObject())
        return false;
    const QJsonObject first = array.first().toObject();
    return first.contains(QStringLiteral("key")) && first.contains(QStringLiteral("value"))
        && !first.contains(QStringLiteral("date")) && !first.contains(QStringLiteral("count"));
}

bool isBar(const QJsonValue& rawData)
{
    // Any answer that passes for a pie passes for bars too, which is why cellTypeFromRawData has
    // to test for the pie first.
    if (isMultiplePiecePie(rawData))
        return true;
    const auto buckets = arrayOfObjects(rawData);
    if (!buckets || buckets->isEmpty())
        return false;
    const QJsonObject& first = buckets->first();
    return isWholeNumber(first, QStringLiteral("count")) && isString(first, QStringLiteral("key"))
        && isWholeNumber(first, QStringLiteral("value"));
}

// An object of exactly three members, of which a single one holding a fitting list of buckets is
// enough. The names of the members do not matter.
bool isMultipleBar(const QJsonValue& rawData)
{
    if (!rawData.isObject() || rawData.toObject().size() != 3)
        return false;
    const QJsonObject object = rawData.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto buckets = arrayOfObjects(it.value());
        if (buckets && !buckets->isEmpty() && isString(buckets->first(), QStringLiteral("key"))
            && isWholeNumber(buckets->first(), QStringLiteral("value")))
            return true;
    }
    return false;
}

// An empty list fails, and so does a list with one element that is no whole number.
bool isNonEmptyArrayOfWholeNumbers(const QJsonValue& value)
{
    if (!value.isArray() || value.toArray().isEmpty())
        return false;
    for (const QJsonValue& element : value.toArray()) {
        if (!platform::json::integer(element))
            return false;
    }
    return true;
}

// One complete bucket anywhere in the list is enough; incomplete ones are passed over.
bool isStackedBar(const QJsonValue& rawData)
{
    const auto buckets = arrayOfObjects(rawData);
    if (!buckets)
        return false;
    for (const QJsonObject& bucket : *buckets) {
        const QJsonValue values = bucket.value(QStringLiteral("values"));
        if (!isString(bucket, QStringLiteral("key")) || !isString(bucket, QStringLiteral("date"))
            || !isWholeNumber(bucket, QStringLiteral("value")) || !values.isObject()
            || !bucket.value(QStringLiteral("detail_query")).isObject())
            continue;
        const QJsonObject split = values.toObject();
        // All three property types must be there with at least one number each. Zeros are fine:
        // [0] passes, [] does not.
        if (isNonEmptyArrayOfWholeNumbers(split.value(QStringLiteral("Co-Op")))
            && isNonEmptyArrayOfWholeNumbers(split.value(QStringLiteral("Condo")))
            && isNonEmptyArrayOfWholeNumbers(split.value(QStringLiteral("Townhouse"))))
            return true;
    }
    return false;
}

// One dated bucket is enough, and elements that are no objects are skipped. Only the presence of
// the three keys is checked, not the kind of their values.
bool isLineOrTrends(const QJsonValue& rawData)
{
    if (!rawData.isArray())
        return false;
    for (const QJsonValue& element : rawData.toArray()) {
        const QJsonObject bucket = element.toObject();
        if (element.isObject() && bucket.contains(QStringLiteral("key")) && bucket.contains(QStringLiteral("value"))
            && bucket.contains(QStringLiteral("date")))
            return true;
    }
    return false;
}

// Exactly two buckets, "filtered" before "all".
bool isMedian(const QJsonValue& rawData)
{
    const auto buckets = arrayOfObjects(rawData);
    return buckets && buckets->size() == 2
        && buckets->first().value(QStringLiteral("key")) == QJsonValue(QStringLiteral("filtered"))
        && buckets->last().value(QStringLiteral("key")) == QJsonValue(QStringLiteral("all"));
}

} // namespace

void ChartBaseModel::readBuckets(
    const QJsonValue& rawData, const std::function<void(const QJsonObject&)>& read, qsizetype limit)
{
    if (!rawData.isArray()) {
        DebugManager::debug(QStringLiteral("init(kind:rawData:) error: expected parameter is not an array."));
        return;
    }
    const QJsonArray buckets = rawData.toArray();
    // The limit applies to positions, not to calls of `read`: with a limit of 12 and 15 elements,
    // positions 0 to 11 are looked at however many of them are objects.
    for (qsizetype position = 0; position < buckets.size() && position < limit; ++position) {
        if (buckets.at(position).isObject())
            read(buckets.at(position).toObject());
    }
}

// The tests overlap, so their order is part of the result. The pie goes before bars because isBar
// accepts every pie, and stacked bars go before trends because a stacked bucket also has the key,
// value and date that isLineOrTrends looks for. Three buckets with only a key and a value
// therefore give multiplePiecePie; with a date added to each they give lineOrTrends. An answer
// that fits no test stays unknown.
CellType ChartBaseModel::cellTypeFromRawData(const QJsonValue& rawData)
{
    CellType result = CellType::unknown;
    if (isTwoPiecePie(rawData))
        result = CellType::twoPiecePie;
    else if (isMultiplePiecePie(rawData))
        result = CellType::multiplePiecePie;
    else if (isBar(rawData))
        result = CellType::bar;
    else if (isMultipleBar(rawData))
        result = CellType::multipleBar;
    else if (isStackedBar(rawData))
        result = CellType::stackedBar;
    else if (isLineOrTrends(rawData))
        result = CellType::lineOrTrends;
    else if (isMedian(rawData))
        result = CellType::median;
    DebugManager::debug(QStringLiteral("result = ") + result.description());
    DebugManager::debug(QStringLiteral("========="));
    return result;
}

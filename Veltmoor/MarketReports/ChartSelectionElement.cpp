/*
 * Builds a chart template from a JSON object and turns it back into the parameters of a chart
 * request. The constructor lays down defaults first and lets each readable key replace them, so a
 * partial object still gives a complete template. Dates go through timestampFormatter() in both
 * directions, which keeps what is written readable here again. The ChartSelection constructor at
 * the end takes its starting range from such a template.
 */
#include "Veltmoor/MarketReports/ChartSelectionElement.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/MarketReports/ChartSelection.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/core/Clock.h"
#include "platform/core/Json.h"

namespace {

const QString kTimestampPattern = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ");

// The year is taken after the change to local time: at 20:00 on 31 December 2024 in New York it is
// already 2025 in UTC, yet the ranges must still count from 2024.
int currentYear()
{
    return platform::Clock::now().toLocalTime().date().year();
}

} // namespace

platform::DateFormatter ChartSelectionElement::timestampFormatter()
{
    platform::DateFormatter formatter(kTimestampPattern);
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    // A range is whole years where it was chosen: read in another zone, 1 January at midnight in
    // New York would be 31 December of the year before, and saved again from there it would stay so.
    formatter.setKeepsOffsets(true);
    return formatter;
}

std::optional<QDateTime> ChartSelectionElement::defaultStartDate()
{
    // In 2025 the offset of -4 gives 1 January 2021. If no valid time results, the constructor
    // keeps the current instant instead.
    const QDateTime start(QDate(currentYear() + startYearOffset, 1, 1), QTime(0, 0), Qt::LocalTime);
    return start.isValid() ? std::optional(start) : std::nullopt;
}

std::optional<QDateTime> ChartSelectionElement::defaultEndDate()
{
    const QDateTime end(QDate(currentYear() + endYearOffset, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime);
    return end.isValid() ? std::optional(end) : std::nullopt;
}

// dateEnd copies dateStart, which works because dateStart is declared first in the class. Both
// hold the current instant until the defaults below replace them.
ChartSelectionElement::ChartSelectionElement(const QJsonObject& rawData)
    : dateStart(platform::Clock::now())
    , dateEnd(dateStart)
{
    using namespace platform::json;
    if (const auto value = integer(rawData, kIdKey))
        id = *value;
    // Both spellings become "listings" here, so the catalogue can compare with that one word;
    // jsonParams() then sends "listings" too.
    if (const auto value = string(rawData, kSearchIndexKey))
        searchIndex = *value == u"properties" ? QStringLiteral("listings") : *value;
    chart = string(rawData, kChartKey).value_or(chart);
    label = string(rawData, kLabelKey).value_or(label);
    field = string(rawData, kFieldKey).value_or(field);
    // Must follow the read of `field`, which is the fallback for a template without a second
    // field.
    fieldY = string(rawData, kFieldYKey).value_or(field);
    if (const auto value = integer(rawData, kScriptKey))
        script = *value;
    name = string(rawData, kButtonKey).value_or(name);
    if (const auto chartType = string(rawData, kChartTypeKey)) {
        // The raw text is kept even when no kind matches; `kind` then stays breakdown, and
        // jsonParams() still sends the text as it came.
        type = *chartType;
        if (type == u"figure")
            kind = ChartKind::median;
        else if (type == u"pie")
            kind = ChartKind::breakdown;
        else if (type == u"premium")
            kind = ChartKind::premium;
        else if (type == u"trends")
            kind = ChartKind::trends;
        else if (type == u"bar")
            kind = ChartKind::distribution;
        else if (type == u"map")
            kind = ChartKind::location;
        else
            DebugManager::debug(QStringLiteral("ERROR chart selection type wasn't parsed"));
    } else {
        DebugManager::debug(QStringLiteral("no key ") + kChartTypeKey);
    }
    // Accepts the flag as text or as a JSON boolean; jsonParams() writes the boolean.
    if (const auto text = string(rawData, kBetaKey))
        beta = StringExtension::boolValue(*text);
    if (const auto flag = boolean(rawData, kBetaKey))
        beta = *flag;
    category = string(rawData, kCategoryKey).value_or(category);

    const platform::DateFormatter reader = timestampFormatter();
    if (const auto start = defaultStartDate())
        dateStart = *start;
    // Text that does not parse leaves the default start in place; the end below works the same
    // way.
    if (const auto text = string(rawData, kDateStartKey)) {
        if (const auto date = reader.date(*text))
            dateStart = *date;
    }
    if (const auto end = defaultEndDate())
        dateEnd = *end;
    if (const auto text = string(rawData, kDateEndKey)) {
        if (const auto date = reader.date(*text))
            dateEnd = *date;
    }
}

QJsonObject ChartSelectionElement::jsonParams() const
{
    dateFormatter = timestampFormatter();
    return QJsonObject {
        { kLabelKey, label },
        { kCategoryKey, category },
        { kSearchIndexKey, searchIndex },
        { kChartKey, chart },
        { kFieldKey, field },
        { kScriptKey, script },
        { kDateStartKey, dateFormatter.string(dateStart) },
        { kDateEndKey, dateFormatter.string(dateEnd) },
        { kButtonKey, name },
        { kChartTypeKey, type },
        { kFieldYKey, fieldY },
        { kBetaKey, beta },
    };
}

// Chart, dates and category are not compared, so a template whose range was changed still counts
// as the same one.
bool ChartSelectionElement::isIdenticalTo(const ChartSelectionElement& other) const
{
    return type.toUpper() == other.type.toUpper() && label.toUpper() == other.label.toUpper()
        && field.toUpper() == other.field.toUpper() && searchIndex.toUpper() == other.searchIndex.toUpper()
        && name.toUpper() == other.name.toUpper();
}

ChartSelection::ChartSelection(std::shared_ptr<ChartSelectionElement> element)
    : chartSelectionElement(std::move(element))
{
    // Tests the member, since the parameter has been moved from. Without a template both dates
    // stay null.
    if (chartSelectionElement) {
        dateStart = chartSelectionElement->dateStart;
        dateEnd = chartSelectionElement->dateEnd;
    }
}

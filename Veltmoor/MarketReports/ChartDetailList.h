#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A field of a hit the detail lists read, by the service's field name.
class ChartDetailListItemKey
{
public:
    enum Value : int {
        kAboveAreaSQFTKey,
        kAddressKey,
        kBBLKey,
        kBuildingIdKey,
        kIdKey,
        kListingPriceKey,
        kSalePriceKey,
        kSalePricePerSqFtKey,
        kNeighborhoodKey,
        kUnitNumberKey,
        kApartmentNumberKey,
        kWidthKey,
        kSaleDateKey,
        kListingPricePerBrKey,
        kListingPricePerSqFtKey,
        kSelvoPricePerBrKey,
        kSelvoPricePerSqFtKey,
        kBedsKey,
        kBathsKey,
        kPropertyTypeKey,
        kPropertyTypeCodeKey,
        kYearBuiltKey,
        kYearAlteredKey,
        kNumStoriesKey,
    };

    constexpr ChartDetailListItemKey(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // The field of exactly that name (letter case counts), or none.
    static std::optional<ChartDetailListItemKey> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<ChartDetailListItemKey>& allCases();

private:
    Value m_value;
};

inline size_t qHash(ChartDetailListItemKey key, size_t seed = 0)
{
    return qHash(int(key), seed);
}

// One hit: the first value of each field the app knows, as received.
struct ChartDetailListItem
{
    ChartDetailListItem() = default;
    // From the hit's "fields": {name: [value, ...]}.
    explicit ChartDetailListItem(const QJsonObject& rawData);

    QHash<ChartDetailListItemKey, QJsonValue> row;

    QJsonValue value(ChartDetailListItemKey key) const { return row.value(key); }
};

// One page of the records behind a chart piece: {"title", "hits": {"total", "hits": [{"fields"}]}}.
struct ChartDetailList
{
    // A page without its title, total or list of hits is the empty page. A hit that is not an object,
    // or has no "fields", is left out and the others are read.
    explicit ChartDetailList(const QJsonValue& rawData = QJsonValue());

    QString title;
    qint64 total = 0;
    QList<ChartDetailListItem> hits;
    // The known fields of the first hit that has any.
    QList<ChartDetailListItemKey> keys;
};

#include "Veltmoor/Models/Property.h"

#include "platform/core/Json.h"

#include <QJsonArray>

const QStringList& Property::ESRequestFields()
{
    static const QStringList fields { QStringLiteral("num_bedrooms"), QStringLiteral("num_baths"),
        QStringLiteral("image_list_large"), QStringLiteral("canonical_neighborhood_name"),
        QStringLiteral("address_with_unit_hashed"), QStringLiteral("sqft"), QStringLiteral("property_type_code"),
        QStringLiteral("building_id"), QStringLiteral("id"), QStringLiteral("listing_price"),
        QStringLiteral("listing_price_per_sqft"), QStringLiteral("longitude"), QStringLiteral("latitude"),
        QStringLiteral("monthly_payment"), QStringLiteral("sale_or_rental"), QStringLiteral("status_code"),
        QStringLiteral("property_type"), QStringLiteral("address_with_unit"), QStringLiteral("list_date"),
        QStringLiteral("sale_date"), QStringLiteral("brokerage_id"), QStringLiteral("coexclusive"),
        QStringLiteral("real_estate_tax"), QStringLiteral("hoa_fee"), QStringLiteral("recorded_closing_url"),
        QStringLiteral("sponsored") };
    return fields;
}

Property::Property(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    Property::updateProperty(rawData);
}

Property::Property(const QJsonObject& rawData, bool forElasticsearch)
    : Property(forElasticsearch ? firstValues(rawData) : rawData)
{
}

QJsonObject Property::firstValues(const QJsonObject& fields)
{
    QJsonObject flat;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QJsonArray values = it.value().toArray();
        if (it.value().isArray() && !values.isEmpty())
            flat.insert(it.key(), values.first());
    }
    return flat;
}

void Property::updateProperty(const QJsonObject& rawData)
{
    using namespace platform::json;
    if (rawData.contains(QStringLiteral("tags")))
        m_tags = tagsFromJson(rawData);
    if (auto value = integer(rawData, u"listing_price"))
        listingPrice = value;
    else if (auto price = integer(rawData, u"price"))
        listingPrice = price;
    if (auto value = string(rawData, u"address_with_unit"))
        address = value;
    if (auto value = number(rawData, u"num_bedrooms"))
        numBedrooms = value;
    if (auto value = number(rawData, u"num_baths"))
        numBaths = value;
    if (auto value = integer(rawData, u"status_code"))
        statusCode = value;
    if (auto value = integer(rawData, u"building_id"))
        buildingId = value;
    if (auto value = string(rawData, u"slug"))
        slug = value;
    if (auto value = string(rawData, u"list_date"))
        listDate = value;
    if (auto entries = arrayOfObjects(rawData, u"open_houses")) {
        openHouses.clear();
        for (const QJsonObject& entry : *entries)
            openHouses.append(std::make_shared<OpenHouse>(entry));
    }
    if (auto entries = arrayOfObjects(rawData, u"history"))
        updateListingHistoryArray(*entries);
}

void Property::updateListingHistoryArray(const QList<QJsonObject>& history)
{
    listingHistory = ListingHistory::historyList(history);
}

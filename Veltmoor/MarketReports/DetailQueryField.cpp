/*
 * Maps the fields of a detail list to the service's names and back, and builds the "sort" list of
 * a request from a field and its direction. One name table, indexed by the enum value, serves both
 * directions of the mapping, and the sort clauses take most of their names from it.
 */
#include "Veltmoor/MarketReports/DetailQueryField.h"

#include "Veltmoor/MarketReports/ChartListingType.h"
#include "VeltmoorUtils/DebugLog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace {

// The order must match the enum, as the value is the index: selvoPricePerSqFt is 13 and finds
// "adjusted_price_per_sqft". A new case needs its name at the same position and a higher
// caseCount.
const std::array<const char*, DetailQueryField::caseCount> kFieldNames { "address", "neighborhood", "unit_number",
    "apartment_number", "sale_price", "sale_price_per_sqft", "listing_price", "width", "sale_date",
    "year_last_altered", "year_built", "listing_price_per_sqft", "listing_price_per_br", "adjusted_price_per_sqft",
    "adjusted_price_per_br", "property_type", "property_type_code", "num_baths", "num_bedrooms",
    "above_area_square_ft" };

QJsonObject sortClause(const QString& field, const QString& order)
{
    return QJsonObject { { field, QJsonObject { { QStringLiteral("order"), order } } } };
}

} // namespace

QString DetailQueryField::fieldName(Value value)
{
    return QLatin1String(kFieldNames.at(size_t(value)));
}

// The direction is stored unchecked and later goes into the sort clause as it is.
std::optional<DetailQueryField> DetailQueryField::fromField(const QString& field, const QString& direction)
{
    for (int i = 0; i < caseCount; ++i) {
        if (field == QLatin1String(kFieldNames.at(size_t(i))))
            return DetailQueryField(Value(i), direction);
    }
    return std::nullopt;
}

QString DetailQueryField::toField() const
{
    return fieldName(m_value);
}

QJsonArray DetailQueryField::detailQueryRequestParameter(const std::optional<QString>& searchIndex) const
{
    const QString asc = QStringLiteral("asc");
    if (!searchIndex)
        return QJsonArray { sortClause(QStringLiteral("bbl"), asc), sortClause(QStringLiteral("unit_number"), asc) };
    QJsonArray sort;
    switch (m_value) {
    // An address sorts by "bbl" in the chosen direction, with the unit as second key, ascending
    // even when the direction is "desc". The unit's field name depends on the index, and an index
    // other than these two gets "bbl" alone.
    case address:
        sort.append(sortClause(QStringLiteral("bbl"), m_direction));
        if (*searchIndex == ChartListingType(ChartListingType::currentListing).searchIndex())
            sort.append(sortClause(QStringLiteral("unit_number"), asc));
        else if (*searchIndex == ChartListingType(ChartListingType::historicalListing).searchIndex())
            sort.append(sortClause(QStringLiteral("apartment_number"), asc));
        break;
    case neighborhood:
    case salePrice:
    case askingPrice:
    case width:
    case saleDate:
    case yearAltered:
    case yearBuilt:
    case propertyType:
    case numBaths:
    case numBeds:
    case sqFt:
        sort.append(sortClause(toField(), m_direction));
        break;
    // These fields add no clause, so the request gets an empty list.
    case unitNumber:
    case apartmentNumber:
    case salePricePerSqFt:
    case askingPricePerSqFt:
    case askingPricePerBr:
    case selvoPricePerSqFt:
    case selvoPricePerBr:
    case propertyTypeCode:
        break;
    }
    if (DebugLog::isEnabled())
        DebugLog::line(QStringLiteral("sort result :") + QString::fromUtf8(QJsonDocument(sort).toJson(QJsonDocument::Compact)));
    return sort;
}

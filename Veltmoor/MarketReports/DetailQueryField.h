#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

// A field of a market-report detail list with a sort direction: what a row's field label shows, what
// a sort item stands for, and what the "sort" of "/report/details" names.
class DetailQueryField
{
public:
    enum Value : int {
        address,
        neighborhood,
        unitNumber,
        apartmentNumber,
        salePrice,
        salePricePerSqFt,
        askingPrice,
        width,
        saleDate,
        yearAltered,
        yearBuilt,
        askingPricePerSqFt,
        askingPricePerBr,
        selvoPricePerSqFt,
        selvoPricePerBr,
        propertyType,
        propertyTypeCode,
        numBaths,
        numBeds,
        sqFt,
    };
    static constexpr int caseCount = 20;

    DetailQueryField(Value value, const QString& direction)
        : m_value(value)
        , m_direction(direction)
    {
    }

    Value value() const { return m_value; }

    // The case of exactly that field name (letter case counts) carrying the direction, or none.
    static std::optional<DetailQueryField> fromField(const QString& field, const QString& direction = QStringLiteral("asc"));
    // The service's name of the field.
    QString toField() const;
    // The direction as carried, "asc", "desc" or any other text.
    QString toDirection() const { return m_direction; }
    // The "sort" list of a request over `searchIndex` ("listings", "historicals", "houses"); without an
    // index the address order whatever this value is.
    QJsonArray detailQueryRequestParameter(const std::optional<QString>& searchIndex) const;

    static QString fieldName(Value value);

    friend bool operator==(const DetailQueryField&, const DetailQueryField&) = default;

private:
    Value m_value;
    QString m_direction;
};

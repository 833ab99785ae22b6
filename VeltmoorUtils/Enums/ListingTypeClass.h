#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Sales or rentals.
class ListingTypeClass
{
public:
    enum Value : int { sales = 0, rentals = 1 };

    constexpr ListingTypeClass(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<ListingTypeClass> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<ListingTypeClass>& allCases();

    // "sales" or "rentals" in any letter case.
    static std::optional<ListingTypeClass> fromStr(const QString& str);
    // The words that parse, in input order, duplicates kept.
    static QList<ListingTypeClass> parse(const QStringList& strs);
    QString toString() const;

    static constexpr int Count = 2;

private:
    Value m_value;
};

inline size_t qHash(ListingTypeClass value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

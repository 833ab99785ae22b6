#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a record is: a sale, a rental or a building.
class RecordType
{
public:
    enum Value : int { none = 0, sales = 1, rentals = 2, building = 3 };

    constexpr RecordType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<RecordType> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<RecordType>& allCases();

    // "sales", "rentals" or "building" in any letter case; "none" does not parse.
    static std::optional<RecordType> fromStr(const QString& str);
    // The words that parse, in input order, duplicates kept.
    static QList<RecordType> parse(const QStringList& strs);
    std::optional<QString> toString() const;

    // The number of record classes (none is not one).
    static constexpr int Count = 3;

private:
    Value m_value;
};

inline size_t qHash(RecordType value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}

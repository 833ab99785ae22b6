#include "VeltmoorUtils/Enums/RecordType.h"

std::optional<RecordType> RecordType::fromRawValue(int rawValue)
{
    if (rawValue < none || rawValue > building)
        return std::nullopt;
    return RecordType(Value(rawValue));
}

const QList<RecordType>& RecordType::allCases()
{
    static const QList<RecordType> cases { none, sales, rentals, building };
    return cases;
}

std::optional<RecordType> RecordType::fromStr(const QString& str)
{
    const QString lower = str.toLower();
    if (lower == QLatin1String("sales"))
        return RecordType(sales);
    if (lower == QLatin1String("rentals"))
        return RecordType(rentals);
    if (lower == QLatin1String("building"))
        return RecordType(building);
    return std::nullopt;
}

QList<RecordType> RecordType::parse(const QStringList& strs)
{
    QList<RecordType> result;
    for (const QString& str : strs) {
        if (const auto type = fromStr(str))
            result.append(*type);
    }
    return result;
}

std::optional<QString> RecordType::toString() const
{
    switch (m_value) {
    case sales:
        return QStringLiteral("Sales");
    case rentals:
        return QStringLiteral("Rentals");
    case building:
        return QStringLiteral("Building");
    case none:
        break;
    }
    return std::nullopt;
}

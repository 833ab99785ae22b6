#include "VeltmoorUtils/Enums/FormatType.h"

#include "platform/core/Json.h"

#include <array>

namespace {

struct Row
{
    FormatType::Value value;
    const char* rawValue;
};

constexpr std::array<Row, 8> rows { {
    { FormatType::none, "none" },
    { FormatType::string, "string" },
    { FormatType::integer, "integer" },
    { FormatType::money, "money" },
    { FormatType::float_, "float" },
    { FormatType::multiKey, "multi-key" },
    { FormatType::date, "date" },
    { FormatType::time, "time" },
} };

} // namespace

const QString FormatType::kType = QStringLiteral("type");

std::optional<FormatType> FormatType::fromRawValue(const QString& rawValue)
{
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return FormatType(row.value);
    }
    return std::nullopt;
}

QString FormatType::rawValue() const
{
    for (const Row& row : rows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.rawValue);
    }
    return {};
}

const QList<FormatType>& FormatType::allCases()
{
    static const QList<FormatType> cases = [] {
        QList<FormatType> list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }();
    return cases;
}

FormatType FormatType::parse(const QJsonObject& element)
{
    const QString text = platform::json::string(element, kType).value_or(QString());
    return fromRawValue(text).value_or(FormatType(none));
}

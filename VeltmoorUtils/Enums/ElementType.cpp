#include "VeltmoorUtils/Enums/ElementType.h"

#include "platform/core/Json.h"

#include <array>

namespace {

struct Row
{
    ElementType::Value value;
    const char* rawValue;
};

constexpr std::array<Row, 7> rows { {
    { ElementType::none, "none" },
    { ElementType::boolean, "boolean" },
    { ElementType::radio, "radio" },
    { ElementType::text, "text" },
    { ElementType::photoSelector, "photo-selector" },
    { ElementType::radioWithSubselection, "radio-with-subselection" },
    { ElementType::multiSelect, "multi-select" },
} };

} // namespace

const QString ElementType::kElementClass = QStringLiteral("element_class");

std::optional<ElementType> ElementType::fromRawValue(const QString& rawValue)
{
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return ElementType(row.value);
    }
    return std::nullopt;
}

QString ElementType::rawValue() const
{
    for (const Row& row : rows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.rawValue);
    }
    return {};
}

const QList<ElementType>& ElementType::allCases()
{
    static const QList<ElementType> cases = [] {
        QList<ElementType> list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }();
    return cases;
}

ElementType ElementType::parse(const QJsonObject& element)
{
    const QString text = platform::json::string(element, kElementClass).value_or(QString());
    return fromRawValue(text).value_or(ElementType(none));
}

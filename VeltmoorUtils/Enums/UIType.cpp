#include "VeltmoorUtils/Enums/UIType.h"

#include "platform/core/Json.h"

#include <array>

namespace {

struct Row
{
    UIType::Value value;
    const char* rawValue;
};

constexpr std::array<Row, 11> rows { {
    { UIType::none, "none" },
    { UIType::singleLine, "single-line" },
    { UIType::open, "open" },
    { UIType::collapsible, "collapsible" },
    { UIType::tagBubble, "tag-bubble" },
    { UIType::fullLine, "full-line" },
    { UIType::multiLine, "multi-line" },
    { UIType::halfWidth, "half-width" },
    { UIType::fullWidth, "full-width" },
    { UIType::datePicker, "date-picker" },
    { UIType::timePicker, "time-picker" },
} };

} // namespace

const QString UIType::kUiType = QStringLiteral("ui_type");

std::optional<UIType> UIType::fromRawValue(const QString& rawValue)
{
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return UIType(row.value);
    }
    return std::nullopt;
}

QString UIType::rawValue() const
{
    for (const Row& row : rows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.rawValue);
    }
    return {};
}

const QList<UIType>& UIType::allCases()
{
    static const QList<UIType> cases = [] {
        QList<UIType> list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }();
    return cases;
}

UIType UIType::parse(const QJsonObject& element)
{
    const QString text = platform::json::string(element, kUiType).value_or(QString());
    return fromRawValue(text).value_or(UIType(none));
}

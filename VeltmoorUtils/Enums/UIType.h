#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// How one form element is presented, as the report form's JSON description names it under "ui_type".
class UIType
{
public:
    enum Value : int {
        none,
        singleLine,
        open,
        collapsible,
        tagBubble,
        fullLine,
        multiLine,
        halfWidth,
        fullWidth,
        datePicker,
        timePicker,
    };

    constexpr UIType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static const QString kUiType;

    // Exact match, letter case included; the empty text matches nothing.
    static std::optional<UIType> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<UIType>& allCases();

    // The element's value under kUiType; none when it is missing, not text or unknown.
    static UIType parse(const QJsonObject& element);

private:
    Value m_value;
};

inline size_t qHash(UIType value, size_t seed = 0)
{
    return qHash(int(UIType::Value(value)), seed);
}

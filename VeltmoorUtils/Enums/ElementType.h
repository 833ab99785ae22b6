#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One form element's control kind, as the report form's JSON description names it under "element_class".
class ElementType
{
public:
    enum Value : int {
        none,
        boolean,
        radio,
        text,
        photoSelector,
        radioWithSubselection,
        multiSelect,
    };

    constexpr ElementType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static const QString kElementClass;

    // Exact match, letter case included; the empty text matches nothing.
    static std::optional<ElementType> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<ElementType>& allCases();

    // The element's value under kElementClass; none when it is missing, not text or unknown.
    static ElementType parse(const QJsonObject& element);

private:
    Value m_value;
};

inline size_t qHash(ElementType value, size_t seed = 0)
{
    return qHash(int(ElementType::Value(value)), seed);
}

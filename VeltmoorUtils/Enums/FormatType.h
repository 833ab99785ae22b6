#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// How one form element's value is formatted, as the report form's JSON description names it under "type".
class FormatType
{
public:
    // `float` is a C++ keyword, so that case is spelled float_.
    enum Value : int {
        none,
        string,
        integer,
        money,
        float_,
        multiKey,
        date,
        time,
    };

    constexpr FormatType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static const QString kType;

    // Exact match, letter case included; the empty text matches nothing.
    static std::optional<FormatType> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<FormatType>& allCases();

    // The element's value under kType; none when it is missing, not text or unknown.
    static FormatType parse(const QJsonObject& element);

private:
    Value m_value;
};

inline size_t qHash(FormatType value, size_t seed = 0)
{
    return qHash(int(FormatType::Value(value)), seed);
}

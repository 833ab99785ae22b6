#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One buyer or seller of a recorded sale, with a postal address. Every field holds the service's
// text unchanged (an empty text included) or is absent.
class TransactionParty
{
public:
    static const QString kAddress1Key;
    static const QString kAddress2Key;
    static const QString kCityKey;
    static const QString kCountryKey;
    static const QString kNameKey;
    static const QString kStateKey;
    static const QString kZipKey;

    TransactionParty() = default;
    explicit TransactionParty(const QJsonObject& rawData);

    std::optional<QString> address1;
    std::optional<QString> address2;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> name;
    std::optional<QString> state;
    std::optional<QString> zip;

    // The address as display lines: address1 and address2 when present, then always the line of
    // the present ones among city, state and zip joined with ", " (possibly empty), then the
    // country when present. The name is not part of it.
    QStringList addressComponents() const;

    friend bool operator==(const TransactionParty&, const TransactionParty&) = default;
};

/*
 * Reads a party's name and address from JSON and lays the address out as lines for display. Each
 * field is read on its own, so one that is absent does not affect the others.
 */
#include "Veltmoor/Models/TransactionParty.h"

#include "platform/core/Json.h"

const QString TransactionParty::kAddress1Key = QStringLiteral("address1");
const QString TransactionParty::kAddress2Key = QStringLiteral("address2");
const QString TransactionParty::kCityKey = QStringLiteral("city");
const QString TransactionParty::kCountryKey = QStringLiteral("country");
const QString TransactionParty::kNameKey = QStringLiteral("name");
const QString TransactionParty::kStateKey = QStringLiteral("state");
const QString TransactionParty::kZipKey = QStringLiteral("zip");

TransactionParty::TransactionParty(const QJsonObject& rawData)
    : address1(platform::json::string(rawData, kAddress1Key))
    , address2(platform::json::string(rawData, kAddress2Key))
    , city(platform::json::string(rawData, kCityKey))
    , country(platform::json::string(rawData, kCountryKey))
    , name(platform::json::string(rawData, kNameKey))
    , state(platform::json::string(rawData, kStateKey))
    , zip(platform::json::string(rawData, kZipKey))
{
}

QStringList TransactionParty::addressComponents() const
{
    QStringList lines;
    if (address1)
        lines.append(*address1);
    if (address2)
        lines.append(*address2);
    QStringList place;
    // The list order is the display order. Pointers avoid copying the optionals; the double star
    // below goes through the pointer and then the optional. City "Albany" and zip "12207" without
    // a state give "Albany, 12207".
    for (const auto* part : { &city, &state, &zip }) {
        if (*part)
            place.append(**part);
    }
    // Added without a test, so the result has at least one line; a party with only a country gives
    // an empty line and then the country.
    lines.append(place.join(QStringLiteral(", ")));
    if (country)
        lines.append(*country);
    return lines;
}

/*
 * Turns one JSON hit into a building with ready-made display texts, and splits a typed address
 * from its unit. The JSON constructor reads the raw fields first and then derives the three
 * descriptions from them through the static text helpers. Decoding an archive ends in the same
 * constructor, so a restored object gets its texts computed anew.
 */
#include "Veltmoor/Search/AddressTypeahead.h"

#include "VeltmoorUtils/Pluralize.h"
#include "platform/core/Json.h"

#include <QRegularExpression>

#include <limits>

// fromCoder feeds its dictionary to the constructor that reads these keys, so a changed spelling
// affects decoded objects as well as fresh hits.
const QString AddressTypeahead::kIDKey = QStringLiteral("id");
const QString AddressTypeahead::kDisplayAddressKey = QStringLiteral("display_address");
const QString AddressTypeahead::kDisplayNameKey = QStringLiteral("display_name");
const QString AddressTypeahead::kNeighborhoodKey = QStringLiteral("neighborhood_name");
const QString AddressTypeahead::kActiveSalesCountKey = QStringLiteral("active_sales");
const QString AddressTypeahead::kActiveRentalsCountKey = QStringLiteral("active_rentals");
const QString AddressTypeahead::kBuildingImageURLKey = QStringLiteral("img");
const QString AddressTypeahead::kBuildingTypeKey = QStringLiteral("building_type");

namespace {

// A whole number that fits an int; a count or id beyond that range is no value we can show.
std::optional<int> smallInteger(const QJsonObject& rawData, const QString& key)
{
    const std::optional<qint64> value = platform::json::integer(rawData, key);
    // The check comes before the cast because narrowing would change the value: 3000000000 would
    // turn into -1294967296. Here it counts as missing.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<QString> upperCased(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->toUpper()) : std::nullopt;
}

} // namespace

AddressTypeahead::AddressTypeahead(const QJsonObject& rawData)
    : BaseModel(rawData)
{
    using platform::json::string;
    id = smallInteger(rawData, kIDKey).value_or(0);
    displayName = upperCased(string(rawData, kDisplayNameKey));
    displayAddress = upperCased(string(rawData, kDisplayAddressKey));
    activeSalesCount = smallInteger(rawData, kActiveSalesCountKey);
    activeRentalsCount = smallInteger(rawData, kActiveRentalsCountKey);
    neighborhood = upperCased(string(rawData, kNeighborhoodKey));
    // The type keeps its own case and is upper-cased only within buildingDescription: "Chelsea"
    // and "Condo" give "CHELSEA CONDO".
    buildingType = string(rawData, kBuildingTypeKey);
    buildingImageURL = string(rawData, kBuildingImageURLKey);

    // A missing count is treated as 0 for the text, while the optional field itself stays empty.
    listingCountDescription = listingsCountText(activeSalesCount.value_or(0), activeRentalsCount.value_or(0)).toUpper();
    addressDescription = addressDescriptionText(displayAddress.value_or(QString()), displayName.value_or(QString())).toUpper();
    buildingDescription
        = buildingDescriptionText(neighborhood.value_or(QString()), buildingType.value_or(QString())).toUpper();
}

// Sets the id alone; the three descriptions are not built.
AddressTypeahead::AddressTypeahead(int id)
    : id(id)
{
}

QString AddressTypeahead::listingsCountText(int activeSalesCount, int activeRentalsCount)
{
    const auto part = [](int count, const QString& phrase) {
        // The phrase brings its own leading space, as nothing else separates it from the number.
        return QString::number(count) + StringExtension::pluralize(phrase, count);
    };
    const QString sales = activeSalesCount > 0 ? part(activeSalesCount, QStringLiteral(" ACTIVE SALE")) : QString();
    const QString rentals
        = activeRentalsCount > 0 ? part(activeRentalsCount, QStringLiteral(" ACTIVE RENTAL")) : QString();
    // The separator appears only between two parts. Counts of 2 and 0 give the sales part alone;
    // zero or negative counts on both sides give an empty text.
    if (!sales.isEmpty() && !rentals.isEmpty())
        return sales + QStringLiteral("  |  ") + rentals;
    return sales.isEmpty() ? rentals : sales;
}

AddressTypeahead::AddressAndUnit AddressTypeahead::splitUnit(const QString& typed)
{
    // A street address first (some text with a letter), then the unit: after "#", or after a word that
    // names one, with or without a comma before it. A lone "#" at the end (the unit not yet typed) goes too.
    static const QRegularExpression unitAtEnd(QStringLiteral(
        R"(^(.*\p{L}.*?)\s*,?\s*(?:#\s*|\b(?:apt|apartment|unit|suite|ste|ph)\b\.?\s*#?\s*)([\p{L}\p{N}][\p{L}\p{N}-]*)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = typed.trimmed();
    const QRegularExpressionMatch match = unitAtEnd.match(text);
    // Without a match the text goes back exactly as typed, outer spaces included. "#5" ends here,
    // since a letter must come before the unit.
    if (!match.hasMatch())
        return { typed, QString() };
    QString address = match.captured(1).trimmed();
    // The pattern takes up one comma itself; this removes extra ones. "120 Main St,, apt 4"
    // captures "120 Main St," and becomes "120 Main St" with unit "4".
    while (address.endsWith(u','))
        address.chop(1);
    // A unit word with nothing after it is still part of the address being typed ("Unit" may start a name).
    if (match.captured(2).isEmpty() && !text.endsWith(u'#'))
        return { typed, QString() };
    return { address.trimmed(), match.captured(2).toUpper() };
}

// The name comes first when both are there, as in "THE ELM, 120 MAIN ST"; otherwise the one
// present stands alone, without a comma.
QString AddressTypeahead::addressDescriptionText(const QString& displayAddress, const QString& displayName)
{
    if (!displayAddress.isEmpty() && !displayName.isEmpty())
        return displayName + QStringLiteral(", ") + displayAddress;
    return displayAddress.isEmpty() ? displayName : displayAddress;
}

QString AddressTypeahead::buildingDescriptionText(const QString& neighborhood, const QString& buildingType)
{
    if (!neighborhood.isEmpty() && !buildingType.isEmpty())
        return neighborhood + QLatin1Char(' ') + buildingType;
    return neighborhood.isEmpty() ? buildingType : neighborhood;
}

QString AddressTypeahead::codingClassName()
{
    return QStringLiteral("Veltmoor.AddressTypeahead");
}

QJsonObject AddressTypeahead::decodeToDict(const platform::KeyedUnarchiver& coder)
{
    return BaseModel::decodeToDict(coder);
}

std::shared_ptr<AddressTypeahead> AddressTypeahead::fromCoder(platform::KeyedUnarchiver& coder)
{
    return std::make_shared<AddressTypeahead>(decodeToDict(coder));
}

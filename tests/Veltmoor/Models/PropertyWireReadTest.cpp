/*
 * Pins down how a Property is filled from service answers, in two ways. The first test turns each
 * recorded answer into a listing, flattens its public state into one JSON object and compares the
 * joined text of all cases with a golden file. The second walks the answer keys one at a time and
 * checks that a key alone can change its value and that refused input leaves a filled listing
 * alone. The helpers in the unnamed namespace serve the first test by giving every field a stable
 * text form; both tests take their detail listing from the same recorded answers.
 */
#include "Veltmoor/Models/Property.h"

#include "ModelFixtures.h"
#include "support/Golden.h"
#include "support/TestPaths.h"
#include "Veltmoor/Models/ServiceTimestamp.h"
#include "Veltmoor/People/Agent.h"
#include "Veltmoor/Search/Amenity.h"
#include "platform/core/Clock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Entries are objects with three parts the tests rely on: "name" labels the case, "how" picks the
// way of reading, and "answer" is the object to read.
QJsonArray wireAnswers()
{
    return modelfixtures::dataArray(u"/property/wire-answers.json");
}

// Keeps "not set" apart from "set to an empty or zero value": an empty optional becomes JSON null,
// while an optional holding 0 becomes 0 and one holding false becomes false. The branches are
// chosen at compile time because the last one only compiles for types QJsonValue can be built
// from, so a new field type without such a conversion needs its own branch.
template<typename T> QJsonValue known(const std::optional<T>& value)
{
    // Must come first, since the branches below dereference the optional.
    if (!value)
        return QJsonValue(QJsonValue::Null);
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return value->isValid() ? ServiceTimestamp::text(*value) : QStringLiteral("invalid");
    else if constexpr (std::is_same_v<T, QUrl>)
        return value->toString();
    else if constexpr (std::is_same_v<T, platform::Decimal>)
        return value->toString();
    else
        return QJsonValue(*value);
}

// Keeps the order of the list, so a change in image order shows up as a difference.
QJsonValue urls(const QList<QUrl>& list)
{
    QJsonArray texts;
    for (const QUrl& url : list)
        texts.append(url.toString());
    return texts;
}

// Sorting makes the result depend only on which members are present, not on the order the set
// yields them. It relies on a Property::rawValue overload for the member type that gives its text.
template<typename Set> QJsonValue members(const Set& set)
{
    QStringList names;
    for (auto member : set)
        names.append(Property::rawValue(member));
    names.sort();
    return QJsonArray::fromStringList(names);
}

// What a value() answer holds, as text: its type and its value.
QString variantText(const QVariant& value)
{
    // An invalid variant has no type name to print, so it gets a bare dash. A valid variant
    // holding an empty string still prints its type, as "QString:".
    if (!value.isValid())
        return QStringLiteral("-");
    QString text;
    // The type test is what decides here: a plain QString also converts to QStringList, and
    // without the test it would be treated as a one-item list.
    if (value.canConvert<QStringList>() && value.typeId() == QMetaType::QStringList)
        text = value.toStringList().join(u'|');
    else if (value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& part : value.toList())
            parts.append(part.toString());
        text = parts.join(u'|');
    } else if (value.canConvert<QList<QUrl>>() && value.metaType() == QMetaType::fromType<QList<QUrl>>()) {
        // QVariant::toString gives no text for a list of URLs, so the items are joined by hand.
        QStringList parts;
        for (const QUrl& url : value.value<QList<QUrl>>())
            parts.append(url.toString());
        text = parts.join(u'|');
    } else if (value.metaType() == QMetaType::fromType<ListingStatusCode>()) {
        // The cast of constData is valid only because the branch has just matched the stored type
        // exactly.
        text = QString::number(static_cast<const ListingStatusCode*>(value.constData())->rawValue());
    } else {
        // A type that QVariant cannot turn into text leaves this empty, so for such a value only
        // the type name is compared.
        text = value.toString();
    }
    // The type prefix makes a change of type visible even when the text is the same: the number 1
    // gives "int:1" and the string gives "QString:1".
    return QString::fromLatin1(value.metaType().name()) + u':' + text;
}

// Every field a reading of an answer sets, and what value() and valueKind() answer for each key named.
QJsonObject fieldsOf(Property& p, const QStringList& keys)
{
    // QJsonObject keeps its keys sorted, so the order of the inserts below does not affect the
    // written text. Inserting the same name twice would silently keep just the last value, so each
    // name must be unique.
    QJsonObject f;
    f.insert(u"id", p.objectId());
    f.insert(u"price", p.price.toString());
    f.insert(u"listingPrice", known(p.listingPrice));
    f.insert(u"address", known(p.address));
    f.insert(u"addressWithUnit", known(p.addressWithUnit));
    f.insert(u"numBedrooms", known(p.numBedrooms));
    f.insert(u"numBaths", known(p.numBaths));
    f.insert(u"statusCode", p.statusCode.rawValue());
    f.insert(u"buildingId", known(p.buildingId));
    f.insert(u"slug", known(p.slug));
    f.insert(u"listDate", known(p.listDate));
    f.insert(u"saleDate", known(p.saleDate));
    f.insert(u"listingPricePerSqFt", known(p.listingPricePerSqFt));
    f.insert(u"monthlyPayment", known(p.monthlyPayment));
    f.insert(u"hoaFee", known(p.hoaFee));
    f.insert(u"taxDeductible", known(p.taxDeductible));
    f.insert(u"realEstateTax", known(p.realEstateTax));
    f.insert(u"taxDeductibleExp", known(p.taxDeductibleExp));
    f.insert(u"askingPrice", p.askingPrice);
    f.insert(u"monthlyTax", p.monthlyTax);
    f.insert(u"totalMonthlyPayment", p.totalMonthlyPayment);
    f.insert(u"tax", p.tax);
    const std::pair<const char*, bool> flags[] = { { "buildingRooftop", p.buildingRooftop },
        { "buildingPool", p.buildingPool }, { "buildingGarage", p.buildingGarage },
        { "buildingLaundry", p.buildingLaundry }, { "buildingGym", p.buildingGym },
        { "buildingPrewar", p.buildingPrewar }, { "buildingElevator", p.buildingElevator },
        { "buildingDoorman", p.buildingDoorman }, { "buildingStorage", p.buildingStorage },
        { "buildingBikeStorage", p.buildingBikeStorage }, { "garden", p.garden }, { "unitLaundry", p.unitLaundry },
        { "fireplace", p.fireplace }, { "outdoorSpace", p.outdoorSpace }, { "newDevelopment", p.newDevelopment },
        { "loft", p.loft }, { "penthouse", p.penthouse }, { "centralAC", p.centralAC }, { "dishwasher", p.dishwasher },
        { "fullFloor", p.fullFloor }, { "multiLevel", p.multiLevel }, { "playroom", p.playroom },
        { "mediaRoom", p.mediaRoom }, { "packageRoom", p.packageRoom }, { "coldStorage", p.coldStorage },
        { "concierge", p.concierge }, { "isRental", p.isRental }, { "toCompare", p.toCompare } };
    for (const auto& [name, value] : flags)
        f.insert(QLatin1String(name), value);
    f.insert(u"rooms", known(p.rooms));
    f.insert(u"floorNumber", known(p.floorNumber));
    f.insert(u"kitchenTypes", members(p.kitchenTypes));
    f.insert(u"exposures", members(p.exposures));
    f.insert(u"views", members(p.views));
    f.insert(u"maxFinancingPercent", known(p.maxFinancingPercent));
    f.insert(u"flipTaxPercent", known(p.flipTaxPercent));
    f.insert(u"flipTaxDollarAmount", known(p.flipTaxDollarAmount));
    f.insert(u"flipTaxDescription", known(p.flipTaxDescription));
    f.insert(u"buildingShareCount", known(p.buildingShareCount));
    // Kept apart from the plain flags because these have three states: true, false and null for
    // unknown.
    const std::pair<const char*, std::optional<bool>> optionalFlags[] = {
        { "parentsCanBuyForKids", p.parentsCanBuyForKids }, { "sublettingAllowed", p.sublettingAllowed },
        { "rentingAllowed", p.rentingAllowed }, { "isSponsorSale", p.isSponsorSale },
        { "hasLiveInSuper", p.hasLiveInSuper }, { "boardApprovalNeeded", p.boardApprovalNeeded },
        { "buildingPets", p.buildingPets }, { "coexclusive", p.coexclusive }, { "taxBenefit", p.taxBenefit } };
    for (const auto& [name, value] : optionalFlags)
        f.insert(QLatin1String(name), known(value));
    f.insert(u"nextOpenHouse", known(p.nextOpenHouse));
    f.insert(u"pricePercentChange", p.pricePercentChange);
    f.insert(u"buyerCommissionPercent", known(p.buyerCommissionPercent));
    f.insert(u"commissionRemarks", known(p.commissionRemarks));
    f.insert(u"totalCommissionPercent", known(p.totalCommissionPercent));
    f.insert(u"commissionType", known(p.commissionType()));
    f.insert(u"agentFirstName", known(p.agentFirstName()));
    f.insert(u"agentLastName", known(p.agentLastName()));
    f.insert(u"agentName", known(p.agentName));
    f.insert(u"agentCompany", known(p.agentCompany));
    f.insert(u"brokerageName", known(p.brokerageName()));
    f.insert(u"agentPhone", known(p.agentPhone));
    f.insert(u"agentEmail", known(p.agentEmail));
    f.insert(u"agentPictureUrl", known(p.agentPictureUrl));
    f.insert(u"brokerageUrl", known(p.brokerageUrl));
    f.insert(u"brokerageID", known(p.brokerageID));
    f.insert(u"baths", known(p.baths));
    f.insert(u"beds", known(p.beds));
    f.insert(u"sqft", known(p.sqft));
    // A default QJsonValue is null, so an absent type stays distinct from any raw value.
    f.insert(u"propertyTypeValue", p.propertyTypeValue ? QJsonValue(p.propertyTypeValue->rawValue()) : QJsonValue());
    f.insert(u"propertyTypeCode", known(p.propertyTypeCode));
    f.insert(u"propertyType", known(p.propertyType));
    f.insert(u"imageList", urls(p.imageList));
    f.insert(u"imageListWithoutFloorplans", urls(p.imageListWithoutFloorplans));
    f.insert(u"mainImgURL", known(p.mainImgURL));
    f.insert(u"neighborhood", known(p.neighborhood));
    f.insert(u"location", p.location ? QJsonValue(QJsonArray { p.location->lat, p.location->lng }) : QJsonValue());
    f.insert(u"yearBuilt", known(p.yearBuilt));
    f.insert(u"link", known(p.link));
    f.insert(u"marketingDescription", known(p.marketingDescription));
    f.insert(u"closingURL", known(p.closingURL));
    // Null means there is no list at all, while 0 means an empty one.
    f.insert(u"conversations", p.conversations ? QJsonValue(p.conversations->size()) : QJsonValue());
    QJsonArray openHouses;
    for (const auto& openHouse : p.openHouses)
        openHouses.append(known(openHouse->startTime));
    f.insert(u"openHouses", openHouses);
    QJsonArray agents;
    for (const Agent& agent : p.agents.get())
        agents.append(known(agent.name()));
    f.insert(u"agents", agents);
    QJsonArray amenities;
    // Amenity types are written as numbers, so renumbering that enum changes the golden text even
    // if reading is unchanged.
    for (const auto& amenity : p.amenities.get())
        amenities.append(int(amenity->type()));
    f.insert(u"amenities", amenities);
    // Related listings are reduced to id and price, for example "5 100", which shows which ones
    // were read and in what order without nesting whole listings.
    QJsonArray similar, inBuilding;
    for (const auto& listing : p.similar())
        similar.append(listing->objectId() + u' ' + listing->price.toString());
    for (const auto& listing : p.inBuilding())
        inBuilding.append(listing->objectId() + u' ' + listing->price.toString());
    f.insert(u"similar", similar);
    f.insert(u"inBuilding", inBuilding);
    // For the collections from here to the building rules only the size is recorded, so a change
    // inside an element does not show in this output.
    f.insert(u"stations", p.nearbyStations().size());
    f.insert(u"tags", p.tags().size());
    f.insert(u"history", p.listingHistory.get().size());
    f.insert(u"unitSales", p.unitSaleHistories().size());
    f.insert(u"unitRentals", p.unitRentalHistories().size());
    f.insert(u"parties", p.parties.get().size());
    f.insert(u"buildingRules", p.buildingRules().size());
    QJsonObject values;
    // Each entry is the number of the kind, a space and the variant text, for example "2 int:3",
    // or "2 -" when there is no value. Reordering the ValueKind enumerators therefore alters these
    // texts.
    for (const QString& key : keys)
        values.insert(key, QString::number(int(Property::valueKind(key))) + u' ' + variantText(p.value(key)));
    f.insert(u"value", values);
    return f;
}

} // namespace

// Each answer of tests/data/property/wire-answers.json (the stand-in's listings, an answer page's and the detail
// fixture, and odd forms: numbers as text, 0 and 1 as Booleans, missing and null keys, refused objects),
// read whole, merged into the detail or updating it, gives every field exactly as before the answer's keys
// were read through the record's one table (tests/data/property/read-golden.txt). VELTMOOR_WRITE_PROPERTY_GOLDEN=1
// writes them again, for a change that means to change what is read.
TEST(PropertyWireRead, EveryAnswerIsReadExactlyAsBefore)
{
    // Set before any listing is built, so that whatever depends on the current time gives the same
    // text on every run.
    platform::Clock::setNow(modelfixtures::newYork(2026, 11, 20, 12, 0));
    // A shared_ptr runs its deleter even when it holds a null pointer, which a unique_ptr would
    // not. The clock is thus reset on every way out, including the early return of a failed
    // ASSERT.
    const std::shared_ptr<void> resetClock(nullptr, [](void*) { platform::Clock::reset(); });
    const QJsonArray cases = wireAnswers();
    ASSERT_FALSE(cases.isEmpty());
    QJsonObject detail;
    // Collects the archived keys plus every top-level key found in any answer. Each case is then
    // asked for the full list, so a value appearing under a key its own answer lacks is noticed
    // too.
    QStringList keys = Property::archivedKeys();
    for (const QJsonValue& entry : cases) {
        // Found in a pass of its own because merge and update cases start from it and may stand
        // before it in the list.
        if (entry[u"name"].toString() == u"detail")
            detail = entry[u"answer"].toObject();
        for (const QString& key : entry[u"answer"].toObject().keys())
            if (!keys.contains(key))
                keys.append(key);
    }
    keys.sort();
    QString written;
    for (const QJsonValue& entry : cases) {
        const QString how = entry[u"how"].toString();
        const QJsonObject answer = entry[u"answer"].toObject();
        // A new listing per case keeps the cases independent. Any "how" other than "full" starts
        // from the detail, and one that is neither "merge" nor "update" records the detail as it
        // is.
        Property p(how == u"full" ? answer : detail);
        if (how == u"merge")
            p.mergeProperty(answer);
        else if (how == u"update")
            p.updateProperty(answer);
        // Two lines per case, the name and then the compact JSON, so a differing line can be
        // traced to its case by the line above it.
        written += entry[u"name"].toString() + u'\n'
            + QString::fromUtf8(QJsonDocument(fieldsOf(p, keys)).toJson(QJsonDocument::Compact)) + u'\n';
    }
    testsupport::expectMatchesGolden(written, u"/property/read-golden.txt", "VELTMOOR_WRITE_PROPERTY_GOLDEN", 2);
}

// Each key the record reads is read by its own row: an answer of that key alone (a value of the row's kind,
// and the forms the conventions allow: a number as text, 0 and 1 as Booleans) changes what value() answers
// for it, and a null or a refused object under it leaves a read listing as it was.
TEST(PropertyWireRead, EveryKeyOfTheTableIsReadByItsOwnRow)
{
    const QStringList keys = Property::answerKeys();
    // A set drops repeats, so its size falls below the list's as soon as one key occurs twice.
    ASSERT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << "a key named twice";
    // The lambda returns an empty object when no entry matches, and the check after it stops the
    // test; ASSERT macros need a function returning void, so it cannot be done inside.
    const QJsonObject detail = [] {
        for (const QJsonValue& entry : wireAnswers())
            if (entry[u"name"].toString() == u"detail")
                return entry[u"answer"].toObject();
        return QJsonObject();
    }();
    ASSERT_FALSE(detail.isEmpty());
    const QJsonValue samples[] = { true, 1, 1234, QStringLiteral("1234"), QStringLiteral("Yes"), QStringLiteral("R"),
        QStringLiteral("2026-02-02T10:00:00.000-0500"), QJsonArray { 40.7, -73.9 },
        QJsonArray { QStringLiteral("https://img.example/a.jpg") }, QJsonArray { QStringLiteral("2099-06-16T13:00:00.000-0400") },
        QJsonArray { QJsonObject { { QStringLiteral("id"), 5 }, { QStringLiteral("name"), QStringLiteral("A") },
            { QStringLiteral("price"), 100 }, { QStringLiteral("sort_date"), QStringLiteral("2026-01-02") },
            { QStringLiteral("first_name"), QStringLiteral("Ada") } } } };
    // The flags that follow the answer: any value that is no Boolean clears them.
    const QStringList followed { QStringLiteral("media_room"), QStringLiteral("package_room"),
        QStringLiteral("cold_storage"), QStringLiteral("concierge") };
    for (const QString& key : keys) {
        // Adds the key to every failure message in this pass, since the expectations below do not
        // name it.
        SCOPED_TRACE(key.toStdString());
        const Property empty(QJsonObject {});
        const Property::ValueKind kind = Property::valueKind(key);
        // A key is left out of this half only when both hold: an empty listing has no value for it
        // and its kind is "other".
        if (empty.value(key).isValid() || kind != Property::ValueKind::other) {
            // One sample that makes a difference is enough, as most samples will not suit the kind
            // of a given key. Once one has, the short circuit stops further listings from being
            // built.
            bool changed = false;
            for (const QJsonValue& sample : samples)
                changed = changed || Property(QJsonObject { { key, sample } }).value(key) != empty.value(key);
            EXPECT_TRUE(changed) << "no sample changes the value";
        }
        const Property before(detail);
        // Null and objects are not Booleans, so they clear these flags and the comparison below
        // would not hold. The skip comes after the sample check, which these keys still go
        // through.
        if (followed.contains(key))
            continue;
        for (const QJsonValue& refused : { QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject { { QStringLiteral("x"), 1 } }) }) {
            // Rebuilt for each refused value, so the object is not judged on a listing the null
            // has already been merged into.
            Property p(detail);
            p.mergeProperty(QJsonObject { { key, refused } });
            EXPECT_EQ(p.value(key), before.value(key)) << "a refused value changed the field";
        }
    }
}

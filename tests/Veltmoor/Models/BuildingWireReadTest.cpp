/*
 * Turns a Building read from a JSON answer into one flat JSON object and tests the reading through
 * it. One test joins the flattened form of each recorded answer into a single text and compares it
 * with a golden file. The other walks the record's own list of answer keys and checks that each
 * key changes some field and that a refused value acts like a missing key. Both tests see a record
 * only through fieldsOf, so a field left out there can change without either of them failing.
 */
#include "Veltmoor/Models/Building.h"

#include "ModelFixtures.h"
#include "support/Golden.h"
#include "support/TestPaths.h"
#include "Veltmoor/Models/HistoricalTransaction.h"
#include "platform/core/Clock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Each entry is an object with a "name" and an "answer". The order matters: the second test takes
// entry 0 as its full building fixture.
QJsonArray wireAnswers()
{
    return modelfixtures::dataArray(u"/building/wire-answers.json");
}

// An unset optional becomes JSON null, so an unknown value stays distinct from 0, false or an
// empty text. Two-part values become arrays in a fixed order: a width of 25 and a depth of 100
// give [25,100], so swapped halves show up as a difference.
template<typename T> QJsonValue known(const std::optional<T>& value)
{
    if (!value)
        return QJsonValue(QJsonValue::Null);
    // The branches must be chosen at compile time. For a struct such as ValuePair the last branch
    // would not compile, and if constexpr drops it for that type.
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, QUrl>)
        return value->toString();
    else if constexpr (std::is_same_v<T, Building::ValuePair>)
        return QJsonArray { value->previous, value->current };
    else if constexpr (std::is_same_v<T, Building::Dimensions>)
        return QJsonArray { value->width, value->depth };
    else if constexpr (std::is_same_v<T, Building::Location>)
        return QJsonArray { value->lat, value->lng };
    else
        return QJsonValue(*value);
}

// A listing is reduced to its id and price in one text, for example "7 1500", in list order. The
// pointers are used directly, so the lists must hold no null entries.
QJsonValue listings(const QList<std::shared_ptr<Property>>& list)
{
    QJsonArray entries;
    for (const auto& listing : list)
        entries.append(listing->objectId() + u' ' + listing->price.toString());
    return entries;
}

// Position carries the meaning here: type, name, phone, address. An unset part stays in the array
// as null, so the parts after it keep their places.
QJsonValue contact(const Building::ContactInformation& c)
{
    return QJsonArray { known(c.contactType), known(c.name), known(c.phone), known(c.address) };
}

// Every field a reading of an answer sets.
QJsonObject fieldsOf(Building& b)
{
    // QJsonObject keeps its keys sorted, so the order of the inserts below does not affect the
    // golden text. A second insert under the same name would replace the first value, so each name
    // may be used once.
    QJsonObject f;
    f.insert(u"id", b.objectId());
    // The names are the keys written to the golden text, so renaming one changes that file even
    // when the reading is the same.
    const std::pair<const char*, std::optional<QString>> texts[] = { { "dobUrl", b.dobUrl },
        { "dofTaxMapUrl", b.dofTaxMapUrl }, { "buildingDescription", b.buildingDescription }, { "slug", b.slug },
        { "landmark", b.landmark }, { "historicDistrict", b.historicDistrict }, { "taxClass", b.taxClass },
        { "displayName", b.displayName }, { "displayAddress", b.displayAddress },
        { "sectionOfNeighborhood", b.sectionOfNeighborhood }, { "propertyTypeCode", b.propertyTypeCode },
        { "schoolDistrictCode", b.schoolDistrictCode }, { "countyCode", b.countyCode },
        { "taxBenefitExp", b.taxBenefitExp }, { "architect", b.architect }, { "developer", b.developer },
        { "conversionNotes", b.conversionNotes }, { "zoning", b.zoning }, { "zoningSecondary", b.zoningSecondary },
        { "blockAndLot", b.blockAndLot }, { "buildingClass", b.buildingClass }, { "buildingType", b.buildingType },
        { "link", b.link() } };
    for (const auto& [name, value] : texts)
        f.insert(QLatin1String(name), known(value));
    // One common type lets a single loop handle all rows, and an unset value still comes out as
    // null.
    const std::pair<const char*, std::optional<qint64>> wholes[] = { { "numUnits", b.numUnits },
        { "numStories", b.numStories }, { "yearBuilt", b.yearBuilt }, { "neighborhoodId", b.neighborhoodId },
        { "yearLastAltered", b.yearLastAltered }, { "area", b.area }, { "lotArea", b.lotArea } };
    for (const auto& [name, value] : wholes)
        f.insert(QLatin1String(name), known(value));
    // These fields have no unset state. When the answer gives no value for one, a plain number is
    // written here rather than null.
    const std::pair<const char*, qint64> counts[] = { { "activeSalesCount", b.activeSalesCount },
        { "pendingListingsCount", b.pendingListingsCount }, { "activeRentalsCount", b.activeRentalsCount },
        { "averageHistoricalsPriceIfSQFTPresent", b.averageHistoricalsPriceIfSQFTPresent },
        { "historicalsPricePerSF", b.historicalsPricePerSF },
        { "averageHistoricalsPriceAllNonzeroSales", b.averageHistoricalsPriceAllNonzeroSales } };
    for (const auto& [name, value] : counts)
        f.insert(QLatin1String(name), value);
    const std::pair<const char*, double> doubles[] = { { "averageSalePrice", b.averageSalePrice },
        { "averagePendingPrice", b.averagePendingPrice }, { "averageRent", b.averageRent },
        { "averageAllSalesPrice", b.averageAllSalesPrice }, { "pricePerSqFt", b.pricePerSqFt } };
    for (const auto& [name, value] : doubles)
        f.insert(QLatin1String(name), value);
    const std::pair<const char*, bool> flags[] = { { "buildingStorage", b.buildingStorage },
        { "buildingRooftop", b.buildingRooftop }, { "buildingPrewar", b.buildingPrewar },
        { "buildingPool", b.buildingPool }, { "buildingPets", b.buildingPets }, { "buildingLaundry", b.buildingLaundry },
        { "buildingGym", b.buildingGym }, { "buildingElevator", b.buildingElevator },
        { "buildingDoorman", b.buildingDoorman }, { "buildingBikeStorage", b.buildingBikeStorage },
        { "hasOutDoorSpace", b.hasOutDoorSpace }, { "garden", b.garden }, { "buildingGarage", b.buildingGarage } };
    for (const auto& [name, value] : flags)
        f.insert(QLatin1String(name), value);
    f.insert(u"newDevelopment", known(b.newDevelopment));
    f.insert(u"cornerLot", known(b.cornerLot));
    f.insert(u"taxRate", known(b.taxRate));
    f.insert(u"builtFAR", known(b.builtFAR));
    f.insert(u"maxAllowedFAR", known(b.maxAllowedFAR));
    f.insert(u"location", known(b.location));
    f.insert(u"mainImgURL", known(b.mainImgURL()));
    const std::pair<const char*, std::optional<Building::ValuePair>> pairs[] = {
        { "totalMarketValue", b.totalMarketValue }, { "landMarketValue", b.landMarketValue },
        { "buildingMarketValue", b.buildingMarketValue }, { "limitationsAndExemptions", b.limitationsAndExemptions },
        { "assessedValue", b.assessedValue }, { "annualTax", b.annualTax }, { "taxRates", b.taxRates } };
    for (const auto& [name, value] : pairs)
        f.insert(QLatin1String(name), known(value));
    f.insert(u"dimensions", known(b.dimensions));
    f.insert(u"lotDimensions", known(b.lotDimensions));
    QJsonArray images, years, contacts, historicals, items;
    for (const QUrl& url : b.imageList)
        images.append(url.toString());
    for (qint64 year : b.yearsAltered)
        years.append(year);
    for (const auto& c : b.contactInformation)
        contacts.append(contact(c));
    // A null sale is written as JSON null instead of being skipped, so the length of the list and
    // the places of the other sales stay visible.
    for (const auto& sale : b.historicals)
        historicals.append(sale ? QJsonValue(sale->saleDate + u' ' + QString::number(sale->grossSQFT)) : QJsonValue());
    // Only the index of the alternative held by the description is written. A description that
    // changes its kind is noticed, but different content of the same kind is not.
    for (const auto& item : b.buildingAndLotItems)
        items.append(item.title + u' ' + QString::number(item.description.index()));
    f.insert(u"imageList", images);
    f.insert(u"yearsAltered", years);
    f.insert(u"contactInformation", contacts);
    f.insert(u"managementFirm", contact(b.managementFirmContactInformation));
    f.insert(u"accountExecutive", contact(b.accountExecutiveContactInformation));
    f.insert(u"frontDesk", contact(b.frontDeskContactInformation));
    f.insert(u"historicals", historicals);
    f.insert(u"buildingAndLotItems", items);
    f.insert(u"activeListings", listings(b.activeListings));
    f.insert(u"pastListings", listings(b.pastListings));
    // Stations and tags are compared by number only; their contents are not part of the result.
    f.insert(u"nearbyStations", b.nearbyStations.size());
    f.insert(u"tags", b.tags().size());
    // An unset list gives null and an empty one gives 0, which keeps the two states apart.
    f.insert(u"conversations", b.conversations() ? QJsonValue(b.conversations()->size()) : QJsonValue());
    return f;
}

} // namespace

// Each answer of tests/data/building/wire-answers.json (the building fixture, the stand-in's buildings, and
// odd forms: numbers as text, 0 and 1 as Booleans, missing and null keys, refused objects) gives every field
// exactly as before the answer's keys were read through the record's one table
// (tests/data/building/read-golden.txt). VELTMOOR_WRITE_BUILDING_GOLDEN=1 writes them again.
TEST(BuildingWireRead, EveryAnswerIsReadExactlyAsBefore)
{
    // The clock is fixed so that whatever the reading takes from it comes out the same on each
    // run.
    platform::Clock::setNow(modelfixtures::newYork(2026, 11, 20, 12, 0));
    // A shared_ptr built from nullptr with a deleter still runs that deleter at the end of the
    // scope. The clock is therefore reset even when the assertion below leaves the test early.
    const std::shared_ptr<void> resetClock(nullptr, [](void*) { platform::Clock::reset(); });
    const QJsonArray cases = wireAnswers();
    // With an empty array the loop would not run, and no record would be read at all.
    ASSERT_FALSE(cases.isEmpty());
    QString written;
    for (const QJsonValue& entry : cases) {
        Building b(entry[u"answer"].toObject());
        // Each case adds two lines, its name and then its compact JSON, so a difference can be
        // traced to the answer it came from.
        written += entry[u"name"].toString() + u'\n'
            + QString::fromUtf8(QJsonDocument(fieldsOf(b)).toJson(QJsonDocument::Compact)) + u'\n';
    }
    testsupport::expectMatchesGolden(written, u"/building/read-golden.txt", "VELTMOOR_WRITE_BUILDING_GOLDEN", 2);
}

// Each key the record reads is read by its own row: an answer of that key alone (a value of its kind, or a form
// the conventions allow: a number as text, 0 and 1 as Booleans) changes some field, and a null or a refused
// object under it reads as the building fixture's answer without the key.
TEST(BuildingWireRead, EveryKeyOfTheTableIsReadByItsOwnRow)
{
    // The keys come from the record itself, so a key added to its table is tested without a change
    // here. It does need a sample below that it accepts.
    const QStringList keys = Building::answerKeys();
    // The set drops repeated keys, so its size falls below that of the list when a key occurs
    // twice.
    ASSERT_EQ(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size()) << "a key named twice";
    const QJsonObject fixture = wireAnswers().at(0)[u"answer"].toObject();
    ASSERT_FALSE(fixture.isEmpty());
    // A key has to accept only one of these. 7 and "7" stand for a number and its text form,
    // [40.7,-73.9] has the shape of a location, [25,100] that of dimensions, and the array holding
    // an object serves lists of records.
    const QJsonValue samples[] = { true, 7, QStringLiteral("7"), QStringLiteral("https://img.example/b.jpg"),
        QJsonArray { 40.7, -73.9 }, QJsonArray { 25, 100 }, QJsonArray { QStringLiteral("https://img.example/b.jpg") },
        QJsonArray { QJsonObject { { QStringLiteral("id"), 5 }, { QStringLiteral("name"), QStringLiteral("A") },
            { QStringLiteral("price"), 1000000 }, { QStringLiteral("gross_sqft"), 1000 } } },
        QJsonObject { { QStringLiteral("id"), 5 }, { QStringLiteral("name"), QStringLiteral("A") } } };
    // The baseline has the same id as the sample buildings below, so a difference between them can
    // come only from the key being tested.
    Building empty(QJsonObject { { QStringLiteral("id"), QStringLiteral("e") } });
    const QJsonObject nothing = fieldsOf(empty);
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        bool changed = false;
        for (const QJsonValue& sample : samples) {
            // If the key is "id" itself, the second pair replaces the first, so the sample becomes
            // the id.
            Building b(QJsonObject { { QStringLiteral("id"), QStringLiteral("e") }, { key, sample } });
            // One accepted sample is enough. Once changed is true, fieldsOf is not called for the
            // remaining samples.
            changed = changed || fieldsOf(b) != nothing;
        }
        EXPECT_TRUE(changed) << "no sample changes a field";
        // The garden, the corner lot and the tax rate follow the answer: any value that is no Boolean or
        // number clears them.
        if (key == u"garden" || key == u"corner_lot" || key == u"tax_rate")
            continue;
        for (const QJsonValue& refused : { QJsonValue(QJsonValue::Null), QJsonValue(QJsonObject { { QStringLiteral("x"), 1 } }) }) {
            if (key == u"neighborhood" && refused.isObject())
                continue; // an object is its form
            // Both buildings come from the same fixture answer, first without the key and then
            // with the refused value under it. Using the full fixture also shows whether the
            // refused value disturbs fields filled by other keys.
            QJsonObject answer = fixture;
            answer.remove(key);
            Building without(answer);
            const QJsonObject expected = fieldsOf(without);
            answer.insert(key, refused);
            Building b(answer);
            const QJsonObject read = fieldsOf(b);
            // Comparing field by field instead of whole objects lets the failure message name the
            // field that changed.
            for (auto it = expected.begin(); it != expected.end(); ++it)
                EXPECT_EQ(read.value(it.key()), it.value()) << "a refused value changed " << it.key().toStdString();
        }
    }
}

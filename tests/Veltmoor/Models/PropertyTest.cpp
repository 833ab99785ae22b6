/*
 * Property is filled here from JSON in its different forms, and the tests check the fields, texts,
 * figures, files and archives that result. A full answer goes through the constructor or
 * updateProperty, a partial change through mergeProperty, and a search hit, whose fields are
 * usually one-element lists, through the constructor with true as second argument. The three
 * differ in what a missing or unreadable key does to a value already held, and much of the file
 * pins down those differences. Several lists are read from the stored answer only when first asked
 * for, so some tests run the same changes twice, once asking in between and once only at the end.
 * Inputs mostly stand in tables, with the JSON traced so that a failure names its row.
 */
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/History.h"

#include "ModelFixtures.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "platform/core/FileLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using modelfixtures::object;
using platform::Decimal;

namespace {

// Gives the sample detail answer, or an empty object when the file cannot be opened. A missing
// sample therefore shows up as a listing without its identifier, which is why the test of the full
// answer asserts 7001 before anything else.
QJsonObject loadDetail()
{
    QFile file(testsupport::testDataPath(u"/property/detail.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

[[maybe_unused]] std::shared_ptr<Property> listing(const char* json)
{
    return std::make_shared<Property>(object(json));
}

} // namespace

TEST(PropertyReading, AnIdentifierAloneGivesTheDefaults)
{
    const Property p(object(R"({"id": 5})"));
    EXPECT_EQ(p.objectId(), QStringLiteral("5"));
    EXPECT_EQ(p.price, Decimal(0));
    // Without a status code a listing counts as active; the "unknown" status is kept for a code
    // that was given but not recognised.
    EXPECT_EQ(p.statusCode, ListingStatusCode::active);
    EXPECT_EQ(p.monthlyPayment, Decimal(0));
    EXPECT_EQ(p.contextType, ContextType::Property);
    EXPECT_FALSE(p.isRental || p.buildingDoorman || p.loft || p.mediaRoom);
    // These stay without a value rather than becoming 0 or false. The difference matters: 0
    // bedrooms is a real count that is shown as a studio, while no count shows nothing.
    EXPECT_FALSE(p.beds || p.baths || p.sqft || p.listDate || p.location || p.mainImgURL || p.buildingPets);
    EXPECT_TRUE(p.imageList.isEmpty() && p.amenities.isEmpty() && p.similar().isEmpty() && p.exposures.isEmpty());
}

TEST(PropertyReading, AFullDetailAnswer)
{
    const Property p(loadDetail());
    // Stops the test at once when the sample was not loaded, since the checks below would then
    // fail for that one reason.
    ASSERT_EQ(p.objectId(), QStringLiteral("7001"));
    // A whole listing_price wins over the currency text under "price".
    EXPECT_EQ(p.price, Decimal(1250000));
    EXPECT_EQ(p.listingPrice, 1250000);
    // Decimals are compared with decimals read from text, so cents such as 1234.56, which have no
    // exact binary form, are checked without rounding.
    EXPECT_EQ(p.listingPricePerSqFt, Decimal::fromString(u"1250.5"));
    EXPECT_EQ(p.hoaFee, Decimal::fromString(u"1234.56"));
    EXPECT_EQ(p.statusCode, ListingStatusCode::sold);
    EXPECT_EQ(p.baths, 1.5);
    EXPECT_EQ(p.numBaths, 1.5);
    EXPECT_EQ(p.beds, 2);
    EXPECT_EQ(p.numBedrooms, 2.0);
    EXPECT_EQ(p.sqft, 1000);
    EXPECT_EQ(p.rooms, 4);
    EXPECT_EQ(p.propertyTypeCode, 540);
    EXPECT_EQ(p.propertyType, QStringLiteral("Condo"));
    // Empty texts are no address; the first image becomes the main one.
    ASSERT_EQ(p.imageList.size(), 2);
    EXPECT_EQ(p.mainImgURL, QUrl(QStringLiteral("https://img.example/7001/1.jpg")));
    // The list without floor plans is read from a key of its own and may be shorter than the full
    // list, as here with 1 photo against 2.
    EXPECT_EQ(p.imageListWithoutFloorplans.size(), 1);
    EXPECT_EQ(p.addressWithUnit, QStringLiteral("14 Harbor Street #4A"));
    EXPECT_EQ(p.address, QStringLiteral("14 Harbor Street #4A"));
    ASSERT_TRUE(p.location);
    EXPECT_EQ(p.location->lat, 40.7);
    EXPECT_EQ(p.location->lng, -74.0);
    EXPECT_EQ(p.marketingDescription, QStringLiteral("Brightcorner unit"));
    EXPECT_EQ(p.taxBenefit, true);
    EXPECT_EQ(p.buildingPets, true);
    EXPECT_TRUE(p.buildingDoorman && p.buildingElevator && p.mediaRoom && p.loft);
    // "yes" is a truth text for the elevator but not the exact "Yes" the pool asks for.
    EXPECT_FALSE(p.buildingPool);
    EXPECT_TRUE(p.exposures.contains(Property::ExposureType::Northern));
    EXPECT_TRUE(p.views.contains(Property::ViewType::Water));
    EXPECT_TRUE(p.kitchenTypes.contains(Property::KitchenType::EatIn));
    EXPECT_EQ(p.agentName, QStringLiteral("Ada Moor"));
    EXPECT_EQ(p.agentCompany, QStringLiteral("Moor Realty"));
    // The type is stored in the listing's own wording, not as it came: the setter turns "Owner
    // Pays" into LANDLORD, for example.
    EXPECT_EQ(p.commissionType(), QStringLiteral("LANDLORD"));
    EXPECT_EQ(p.isSponsorSale, true);
    EXPECT_EQ(p.buildingShareCount, 350);
    EXPECT_EQ(p.nearbyStations().size(), 1);
    EXPECT_EQ(p.listingHistory.size(), 3);
    // The two newest prices are equal: no price change.
    EXPECT_FALSE(p.lastPriceChangePct());
    // This figure is independent of the change worked out from the history, which has no value
    // here. It is a fraction: -0.0525 means 5.25 percent down.
    EXPECT_EQ(p.pricePercentChange, -0.0525);
    EXPECT_TRUE(p.listDate && p.saleDate);
}

TEST(PropertyReading, FlagTextsKeepTheirOwnRules)
{
    struct Case {
        const char* json;
        bool rooftop, doorman;
    };
    // The two flags read texts differently. The rooftop takes "Yes" in exactly this spelling, so
    // "yes" and "true" leave it off. The doorman takes looser truth texts: "yes", "true" and even
    // " +007", a blank, a sign and zeros before a 7, while "No" and "0" are false. A JSON Boolean
    // is read alike by both.
    const Case cases[] = {
        { R"({"must_have_rooftop": "Yes", "must_have_doorman": "yes"})", true, true },
        { R"({"must_have_rooftop": "yes", "must_have_doorman": "true"})", false, true },
        { R"({"must_have_rooftop": "true", "must_have_doorman": "No"})", false, false },
        { R"({"must_have_rooftop": true, "must_have_doorman": " +007"})", true, true },
        // The numbers 1 and 0 are Booleans for every flag.
        { R"({"must_have_rooftop": 1, "must_have_doorman": "0"})", true, false },
        { R"({"must_have_rooftop": 0, "must_have_doorman": 1})", false, true },
    };
    for (const Case& c : cases) {
        // Adds the row's JSON to a failure message; without it, a failed check in the loop would
        // not tell which row it belongs to.
        SCOPED_TRACE(c.json);
        const Property p(object(c.json));
        EXPECT_EQ(p.buildingRooftop, c.rooftop);
        EXPECT_EQ(p.buildingDoorman, c.doorman);
    }
}

TEST(PropertyReading, ValuesInTheirSeveralForms)
{
    // A numeric code that is known gives its status, and an unrecognised number such as 123 gives
    // "unknown". The text "500" is not read as a code at all, so the default, active, stands.
    EXPECT_EQ(Property(object(R"({"status_code": 999})")).statusCode, ListingStatusCode::listhubDeleted);
    EXPECT_EQ(Property(object(R"({"status_code": 123})")).statusCode, ListingStatusCode::unknown);
    EXPECT_EQ(Property(object(R"({"status_code": "500"})")).statusCode, ListingStatusCode::active);

    EXPECT_EQ(Property(object(R"({"num_bathrooms": 2})")).baths, 2.0);
    // true is a Boolean and not a count, so num_baths is passed over and the text under the short
    // key gives 2.5.
    EXPECT_EQ(Property(object(R"({"num_baths": true, "baths": "2.5"})")).baths, 2.5);
    EXPECT_EQ(Property(object(R"({"beds": "3"})")).beds, 3);
    // A null listing_price counts as absent, which lets the currency text under "price" through;
    // its sign and commas are dropped on the way.
    EXPECT_EQ(Property(object(R"({"listing_price": null, "price": "$1,250,000"})")).price, Decimal(1250000));
    EXPECT_EQ(Property(object(R"({"listing_price": 10.5})")).price, Decimal::fromString(u"10.5"));

    Property p(object(R"({"sqft": 800, "must_have_tax_benefit": "No"})"));
    EXPECT_EQ(p.taxBenefit, false);
    // An area that does not read clears the 800 held before when it comes in a full answer. An
    // emptied text in a partial change behaves differently and keeps the old area.
    p.updateProperty(object(R"({"sqft": "12a", "must_have_tax_benefit": "None"})"));
    EXPECT_FALSE(p.sqft);
    EXPECT_EQ(p.taxBenefit, false);

    // The location falls through an incomplete object to the two texts.
    const Property placed(object(R"({"location": {"lat": 1.0}, "latitude": "40.75", "longitude": "-73.98"})"));
    ASSERT_TRUE(placed.location);
    EXPECT_EQ(placed.location->lat, 40.75);
    EXPECT_EQ(placed.location->lng, -73.98);
    // A plain pair is read with the latitude first and the longitude second.
    const Property listed(object(R"({"location": [40.1, -73.2]})"));
    EXPECT_EQ(listed.location, (Property::Location { 40.1, -73.2 }));

    // "main_img" replaces the first image as the main one.
    const Property pictured(
        object(R"({"image_list_original": ["https://a.example/1.jpg"], "main_img": "https://a.example/m.jpg"})"));
    EXPECT_EQ(pictured.mainImgURL, QUrl(QStringLiteral("https://a.example/m.jpg")));
}

TEST(PropertyReading, RoomCountsThatDoNotRead)
{
    // A count text that is no number gives 0 under the count keys, none under the short keys; a
    // number under a short key is not read at all.
    struct Case {
        // The change applied to a listing that starts with 1 bath and 4 bedrooms; an expected 1.0
        // or 4 therefore means "left alone", and an empty value means "cleared".
        const char* json;
        std::optional<double> baths;
        std::optional<qint64> beds;
    };
    // The rows turn on which key decides. With num_baths "many" and baths "2", the count key is
    // present and wins with 0, so the 2 is never used. With num_baths null the short key is read
    // and gives 2.5. A num_bedrooms of 2.5 is no whole count, so beds "2" decides. Bare numbers
    // under the short keys leave the 1 and the 4 as they were.
    const Case cases[] = {
        { R"({"num_baths": "many", "num_bedrooms": "some"})", 0.0, 0 },
        { R"({"num_baths": "1.5", "num_bedrooms": "3"})", 1.5, 3 },
        { R"({"num_bathrooms": "many"})", 0.0, 4 },
        { R"({"num_baths": "many", "baths": "2"})", 0.0, 4 },
        { R"({"baths": "many", "beds": "some"})", std::nullopt, std::nullopt },
        { R"({"baths": 2.5, "beds": 3})", 1.0, 4 },
        { R"({"num_baths": null, "baths": "2.5", "num_bedrooms": 2.5, "beds": "2"})", 2.5, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The starting counts differ from the values the rows bring, so that keeping, clearing and
        // replacing can be told apart.
        Property p(object(R"({"num_baths": 1, "num_bedrooms": 4})"));
        p.updateProperty(object(c.json));
        EXPECT_EQ(p.baths, c.baths);
        EXPECT_EQ(p.beds, c.beds);
    }
}

TEST(PropertyReading, BooleansAreTrueFalseOneAndZero)
{
    // Each row carries its own way of reading the listing, because the flags under test live in
    // different fields, sets and optionals. One row may check several flags at once and then fails
    // if any of them is wrong.
    struct Case {
        const char* json;
        std::function<bool(const Property&)> field;
        bool expected;
    };
    using K = Property::KitchenType;
    const Case cases[] = {
        { R"({"loft": 1})", [](const Property& p) { return p.loft; }, true },
        { R"({"penthouse": 1, "central_ac": 1, "dishwasher": 1, "full_floor": 1, "multilevel": 1, "playroom": 1})",
            [](const Property& p) {
                // These flags were sent as 1, so the row fails if a single one of them is taken as
                // an ordinary number and ignored.
                return p.penthouse && p.centralAC && p.dishwasher && p.fullFloor && p.multiLevel && p.playroom;
            },
            true },
        // Only true and 1 are Booleans: other numbers and texts set no true-only flag.
        { R"({"loft": 2})", [](const Property& p) { return p.loft; }, false },
        { R"({"loft": "1"})", [](const Property& p) { return p.loft; }, false },
        { R"({"media_room": 1, "package_room": 1, "cold_storage": 1, "concierge": 1})",
            [](const Property& p) { return p.mediaRoom && p.packageRoom && p.coldStorage && p.concierge; }, true },
        { R"({"galley_kitchen": 1, "eat_in_kitchen": 0})",
            [](const Property& p) { return p.kitchenTypes == QSet<K> { K::Galley }; }, true },
        { R"({"north_exposure": 1, "water_view": 1})",
            [](const Property& p) {
                return p.exposures.contains(Property::ExposureType::Northern) && p.views.contains(Property::ViewType::Water);
            },
            true },
        { R"({"must_have_pool": 1, "must_have_elevator": 1, "garden": 1})",
            [](const Property& p) { return p.buildingPool && p.buildingElevator && p.garden; }, true },
        // The Boolean garage key wins over the text one, 0 included.
        { R"({"building_garage": 0, "must_have_garage": "Yes"})", [](const Property& p) { return p.buildingGarage; },
            false },
        { R"({"must_have_garage": 1})", [](const Property& p) { return p.buildingGarage; }, true },
        { R"({"must_allow_pets": 1, "must_have_tax_benefit": 1, "coexclusive": 1})",
            [](const Property& p) {
                // These three are optional Booleans. Comparing with true, instead of just testing
                // them, keeps "known to be false" from passing as a value that is present.
                return p.buildingPets == true && p.taxBenefit == true && p.coexclusive == true;
            },
            true },
        { R"({"must_allow_pets": 0, "coexclusive": 0})",
            [](const Property& p) { return p.buildingPets == false && p.coexclusive == false; }, true },
        { R"({"board_approval": 1, "sponsored": 0})",
            [](const Property& p) { return p.boardApprovalNeeded == true && p.isSponsorSale == false; }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The listing is a temporary, which lives until the end of the full expression and so
        // outlasts the call that reads it.
        EXPECT_EQ(c.field(Property(object(c.json))), c.expected);
    }
    // 0 leaves a true-only flag as it was, as false does.
    Property p(object(R"({"loft": 1, "media_room": 1})"));
    // Both flags are sent as 0, but they obey different rules: the loft can only be switched on by
    // a full answer and stays true, while the media room takes the value it is given.
    p.updateProperty(object(R"({"loft": 0, "media_room": 0})"));
    EXPECT_TRUE(p.loft);
    EXPECT_FALSE(p.mediaRoom);
}

TEST(PropertyReading, ImagesOfTheLargeListOnlyWhenThereAreSome)
{
    // The listing starts with two photos and the first of them as its main image, so a row
    // expecting 2 images and 1.jpg shows that the change was ignored.
    const char* held = R"({"image_list_original": ["https://a.example/1.jpg", "https://a.example/2.jpg"]})";
    struct Case {
        const char* json;
        int images;
        const char* main;
    };
    // An empty list, a single text in place of a list, and a list with a number in it all leave
    // the two photos standing; the 7 spoils the good address next to it. A list of texts is
    // accepted even when none of them is an address, so "not an address" replaces two photos with
    // zero.
    const Case cases[] = {
        { R"({"image_list_large": []})", 2, "https://a.example/1.jpg" },
        { R"({"image_list_large": ["https://b.example/9.jpg", 7]})", 2, "https://a.example/1.jpg" },
        { R"({"image_list_large": "https://b.example/9.jpg"})", 2, "https://a.example/1.jpg" },
        { R"({"image_list_large": ["https://b.example/9.jpg"]})", 1, "https://b.example/9.jpg" },
        // A list of texts none of which is an address empties the photos, and keeps the main one.
        { R"({"image_list_large": ["not an address"]})", 0, "https://a.example/1.jpg" },
        // The main image's text wins; the large list is then not read.
        { R"({"main_img": "https://c.example/m.jpg", "image_list_large": ["https://b.example/9.jpg"]})", 2,
            "https://c.example/m.jpg" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh listing for each row, so that no change carries over into the next one.
        Property p(object(held));
        p.updateProperty(object(c.json));
        EXPECT_EQ(p.imageList.size(), c.images);
        EXPECT_EQ(p.mainImgURL, QUrl(QString::fromLatin1(c.main)));
    }
    // A search hit with an empty large list has no photos either way.
    const Property hit(object(R"({"id": [1], "image_list_large": []})"), true);
    EXPECT_TRUE(hit.imageList.isEmpty());
    // With no photos there is nothing to take a main image from, and it stays without a value.
    EXPECT_FALSE(hit.mainImgURL);
}

TEST(PropertyReading, TheAddressWithTheUnitIsNeverTheAddress)
{
    Property p(object(R"({"id": 1, "address_with_unit": "14 Harbor Street #4A", "nh": "Park"})"));
    EXPECT_EQ(p.addressWithUnit, QStringLiteral("14 Harbor Street #4A"));
    // The text with the unit is kept in its own field and does not fill the plain address.
    EXPECT_FALSE(p.address);
    // It is no address of the record's, but the filter looks in it too, as the listing's rows show it.
    EXPECT_TRUE(p.contains(QStringLiteral("harbor")));
    // The search ignores case: the stored "#4A" is found by "#4a".
    EXPECT_TRUE(p.contains(QStringLiteral("#4a")));
    EXPECT_TRUE(p.contains(QStringLiteral("park")));
    EXPECT_FALSE(p.contains(QStringLiteral("quarry")));
    // The shown address falls back to the text with the unit, since this listing has no plain
    // address yet.
    EXPECT_EQ(p.shownAddress(), QStringLiteral("14 Harbor Street #4A"));

    // The address is put together from two keys: "350 West 42nd Street" and the unit "12B" give
    // "350 West 42nd Street 12B".
    p.updateProperty(object(R"({"address": "350 West 42nd Street", "unit_number": "12B"})"));
    EXPECT_EQ(p.address, QStringLiteral("350 West 42nd Street 12B"));
    // A unit number without an address key next to it builds nothing, so 12B stays and 3C is not
    // appended; only the text with the unit changes.
    p.updateProperty(object(R"({"address_with_unit": "1 Main St #2", "unit_number": "3C"})"));
    EXPECT_EQ(p.address, QStringLiteral("350 West 42nd Street 12B"));
    EXPECT_EQ(p.addressWithUnit, QStringLiteral("1 Main St #2"));
    // When both keys come, the hashed one decides and the plain address is not looked at.
    p.updateProperty(object(R"({"address_with_unit_hashed": "350 W 42nd St", "address": "ignored"})"));
    EXPECT_EQ(p.address, QStringLiteral("350 W 42nd St"));

    // The same separation holds for a search hit, where the text arrives inside a one-element
    // list.
    const Property hit(object(R"({"id": [2], "address_with_unit": ["1 Main St #2"]})"), true);
    EXPECT_EQ(hit.addressWithUnit, QStringLiteral("1 Main St #2"));
    EXPECT_FALSE(hit.address);
}

TEST(PropertyReading, TagsTheTagRecordRefusesAreLeftOut)
{
    // Of the three entries, the second, which has a client_id and no name, is refused and the
    // others close up, so the third becomes index 1. That third one also shows the alternative
    // spelling of the keys: tag_id and text instead of id and name.
    Property p(object(R"({"tags": [{"id": 1, "name": "Loft"}, {"id": 2, "client_id": 9}, {"tag_id": 3, "text": "View"}]})"));
    ASSERT_EQ(p.tags().size(), 2);
    EXPECT_EQ(p.tags()[0]->name, QStringLiteral("Loft"));
    EXPECT_EQ(p.tags()[1]->name, QStringLiteral("View"));
    // Only a list of objects replaces the tags.
    for (const char* json : { R"({"tags": "Loft"})", R"({"tags": [{"name": "A"}, "B"]})", R"({"tags": null})", "{}" }) {
        // None of these forms touches the two tags. A list holding a plain text is refused as a
        // whole, so tag "A" does not get in either.
        SCOPED_TRACE(json);
        p.updateProperty(object(json));
        EXPECT_EQ(p.tags().size(), 2);
    }
    // An empty list is still a list and counts as a real answer: it removes the tags, unlike null
    // or a missing key.
    p.updateProperty(object(R"({"tags": []})"));
    EXPECT_TRUE(p.tags().isEmpty());
}

TEST(PropertyReading, LaterFillsKeepOrGainAsEachFieldDoes)
{
    Property p(object(R"({"loft": true, "media_room": true, "sale_or_rental": "R", "nh": "Harbor"})"));
    // The second answer brings loft as false and says nothing about the media room. The loft stays
    // on regardless, and the media room goes off because a full answer without its key means
    // false. The rental mark survives "S", and the neighbourhood survives a missing key.
    p.updateProperty(object(R"({"loft": false, "sale_or_rental": "S"})"));
    EXPECT_TRUE(p.loft);
    EXPECT_FALSE(p.mediaRoom);
    EXPECT_TRUE(p.isRental);
    EXPECT_EQ(p.neighborhood, QStringLiteral("Harbor"));
}

TEST(PropertyReading, APartialChangeTouchesOnlyItsKeys)
{
    Property p(loadDetail());
    // The count is taken from the sample rather than written down, and must be above 0, or
    // "unchanged" would be true of an empty list as well.
    const qsizetype amenities = p.amenities.size();
    ASSERT_GT(amenities, 0);
    ASSERT_EQ(p.similar().size(), 1);

    // The two emptied texts stand for fields cleared in a form. Each is taken as "no change", so
    // the sample's 1000 and 2 remain.
    p.mergeProperty(object(R"({"marketing_description": "Edited", "sqft": "", "num_bedrooms": ""})"));
    EXPECT_EQ(p.marketingDescription, QStringLiteral("Edited"));
    EXPECT_EQ(p.statusCode, ListingStatusCode::sold);
    EXPECT_EQ(p.amenities.size(), amenities);
    // In a full answer a missing media_room would switch the flag off; in a partial change it has
    // to stay.
    EXPECT_TRUE(p.mediaRoom);
    EXPECT_EQ(p.similar().size(), 1);
    EXPECT_EQ(p.inBuilding().size(), 1);
    // Emptied texts are no change.
    EXPECT_EQ(p.sqft, 1000);
    EXPECT_EQ(p.beds, 2);

    // A partial change does apply the values it names, including false, so here the media room can
    // be switched off.
    p.mergeProperty(object(R"({"status_code": 100, "media_room": false, "sale_or_rental": "R"})"));
    EXPECT_EQ(p.statusCode, ListingStatusCode::active);
    EXPECT_FALSE(p.mediaRoom);
    EXPECT_TRUE(p.isRental);

    // A full answer still follows the answer for the status and the related listings.
    p.updateProperty(object(R"({"id": 7001})"));
    EXPECT_EQ(p.statusCode, ListingStatusCode::active);
    // The full answer has no similar listings and therefore clears them, whereas the partial
    // change above, which did not mention them either, left them in place.
    EXPECT_TRUE(p.similar().isEmpty());
}

// The related lists are made when first asked for: asked before the changes, between them or only
// after them, they end the same.
TEST(PropertyReading, RelatedListingsAskedForLateFollowTheSameChanges)
{
    // Reduces a list to its identifiers, so that both runs can be compared by plain texts in
    // order.
    const auto idsOf = [](const QList<std::shared_ptr<Property>>& listings) {
        QStringList ids;
        for (const auto& listing : listings)
            ids.append(listing->objectId());
        return ids;
    };
    // In the first run the lists have already been read when a change arrives, so what was read
    // has to be replaced. In the second run nothing has been read yet, so the change has to reach
    // the answer that is still waiting. Both have to end alike.
    for (const bool askEarly : { true, false }) {
        SCOPED_TRACE(askEarly);
        Property p(loadDetail());
        if (askEarly)
            ASSERT_EQ(p.similar().size(), 1);
        // A change that says nothing about related listings must not lose them, whether they have
        // been read or are still waiting to be.
        p.mergeProperty(object(R"({"marketing_description": "Edited"})"));
        if (askEarly)
            EXPECT_EQ(idsOf(p.similar()), QStringList { "7002" });
        // One change brings two new similar listings and an empty list for the building. The empty
        // list is a real value and clears the building's listings, and the numbers 9 and 10 come
        // back as text identifiers.
        p.mergeProperty(object(R"({"similar_listings": [{"id": 9}, {"id": 10}], "other_listings_in_building": []})"));
        EXPECT_EQ(idsOf(p.similar()), QStringList({ "9", "10" }));
        EXPECT_TRUE(p.inBuilding().isEmpty());
        p.updateProperty(object(R"({"id": 7001})"));
        EXPECT_TRUE(p.similar().isEmpty());
    }
}

// The unit's histories are read when first asked for: asked before the changes, between them or only
// after them, they end the same, newest first, the entries that are no history skipped.
TEST(PropertyReading, UnitHistoriesAskedForLateFollowTheSameChanges)
{
    QJsonObject answer = object(R"({"id": 7001})");
    // Qt's JSON objects are values, so these are copies. After the change each must be inserted
    // back into its parent, the history into the unit and the unit into the answer, or the new
    // rental would be lost.
    QJsonObject unit = modelfixtures::load("unit_history.json").toObject().value(History::kUnit).toObject();
    QJsonObject history = unit.value(History::kUnitHistory).toObject();
    // A single rental with a date of its own makes it visible if sales and rentals were ever mixed
    // up.
    history.insert(History::kUnitRentals, QJsonArray { QJsonObject { { "sort_date", "2020-01-01" } } });
    unit.insert(History::kUnitHistory, history);
    answer.insert(History::kUnit, unit);
    // The expected list comes from the same parser the listing's histories belong to, so this test
    // is about when they are read, not about how an entry is parsed.
    const QList<History> expected = History::parseUnitHistories(history.value(History::kUnitSales).toArray());
    ASSERT_EQ(expected.size(), 3);
    // The sort dates are enough to show both which entries are there and their order.
    const auto datesOf = [](const QList<History>& histories) {
        QStringList dates;
        for (const History& h : histories)
            dates.append(h.sortDate);
        return dates;
    };
    for (const bool askEarly : { true, false }) {
        SCOPED_TRACE(askEarly);
        // The listing is built anew for each run, because once a list has been asked for it can no
        // longer stand for one that was never read.
        Property p(answer);
        if (askEarly)
            ASSERT_EQ(datesOf(p.unitSaleHistories()), datesOf(expected));
        p.mergeProperty(object(R"({"marketing_description": "Edited"})"));
        EXPECT_EQ(datesOf(p.unitSaleHistories()), datesOf(expected));
        EXPECT_EQ(datesOf(p.unitRentalHistories()), QStringList { "2020-01-01" });
        // A change that brings the sales alone replaces them and keeps the rentals.
        p.mergeProperty(object(R"({"unit": {"history": {"sales": [{"sort_date": "2021-05-05"}, 7]}}})"));
        // The 7 in the new list is no object and is skipped, leaving one sale. Histories differ
        // here from agents or tags, where one wrong element refuses the whole list.
        EXPECT_EQ(datesOf(p.unitSaleHistories()), QStringList { "2021-05-05" });
        EXPECT_EQ(p.unitRentalHistories().size(), 1);
        // A copy reads its own.
        const Property copy = p;
        // The copy is taken after the change, so it has to give the new sale and not the three it
        // replaced.
        EXPECT_EQ(datesOf(copy.unitSaleHistories()), QStringList { "2021-05-05" });
    }
}

TEST(PropertyReading, StationsAskedForLateFollowTheSameChanges)
{
    // A station without a name is written as "?", so it would still show in the comparison instead
    // of vanishing from it.
    const auto namesOf = [](const QList<Station>& stations) {
        QStringList names;
        for (const Station& station : stations)
            names.append(station.name.value_or(QStringLiteral("?")));
        return names;
    };
    const QJsonObject answer = object(
        R"({"id": 7002, "nearby_stations": [{"station_name": "Quay Road", "distance": "0.2"}, {"station_name": "Mill Lane"}]})");
    for (const bool askEarly : { true, false }) {
        SCOPED_TRACE(askEarly);
        Property p(answer);
        if (askEarly)
            ASSERT_EQ(namesOf(p.nearbyStations()), QStringList({ "Quay Road", "Mill Lane" }));
        // A change without stations keeps them; one that brings them replaces them.
        p.mergeProperty(object(R"({"marketing_description": "Edited"})"));
        EXPECT_EQ(namesOf(p.nearbyStations()), QStringList({ "Quay Road", "Mill Lane" }));
        // The copy is made before the stations are replaced. It must go on giving Quay Road and
        // Mill Lane, which shows that the later change to the listing does not reach through to
        // it.
        const Property copy = p;
        p.mergeProperty(object(R"({"nearby_stations": [{"station_name": "Dock Street"}]})"));
        EXPECT_EQ(namesOf(p.nearbyStations()), QStringList { "Dock Street" });
        EXPECT_EQ(namesOf(copy.nearbyStations()), QStringList({ "Quay Road", "Mill Lane" }));
    }
}

// The agents, photo addresses, amenities, sales' parties and price history are read when first asked for:
// asked after every change or only at the end, each follows the same changes to the same end, a copy
// reads its own, and a list of the wrong kind of elements is refused as before.
TEST(PropertyReading, ListsAskedForLateFollowTheSameChanges)
{
    using Describe = std::function<QStringList(const Property&)>;
    // Turns addresses into texts, which keeps the expected results readable as plain string lists.
    const auto urls = [](const QList<QUrl>& list) {
        QStringList texts;
        for (const QUrl& url : list)
            texts.append(url.toString());
        return texts;
    };
    // One change to the listing; merge chooses between a partial change and a full answer, which
    // treat missing keys differently.
    struct Step {
        const char* json;
        bool merge;
    };
    // A row applies its steps in order and then describes the listing as a list of texts. The
    // first step in each row is a full answer, which the check on the copy relies on.
    struct Case {
        const char* name;
        Describe describe;
        QList<Step> steps;
        QStringList expected;
    };
    // Puts the photos, the photos without floor plans and the main photo into one list, with "|"
    // between them. The separators keep an address that moved from one list to another from
    // looking the same, and "-" stands for no main photo.
    const Describe photos = [&](const Property& p) {
        return urls(p.imageList) + QStringList { "|" } + urls(p.imageListWithoutFloorplans) + QStringList { "|" }
            + QStringList { p.mainImgURL ? p.mainImgURL->toString() : QStringLiteral("-") };
    };
    // Lists the amenities by their key, in the listing's own order, which is part of what the rows
    // expect.
    const Describe amenities = [](const Property& p) {
        QStringList types;
        for (const auto& amenity : p.amenities)
            types.append(amenity->type().rawValue());
        return types;
    };
    // Collects only the buyers' names across the sales, so a sale without a named buyer adds
    // nothing to the result.
    const Describe parties = [](const Property& p) {
        QStringList names;
        for (const TransactionParties& sale : p.parties)
            for (const TransactionParty& buyer : sale.buyers)
                names.append(buyer.name.value_or(QStringLiteral("?")));
        return names;
    };
    // Gives the prices in the history's order, followed by the last price change. That change is
    // worked out from the history, so it must be brought up to date together with it.
    const Describe history = [](const Property& p) {
        QStringList prices;
        for (const auto& entry : p.listingHistory)
            prices.append(entry->price ? QString::number(*entry->price) : QStringLiteral("-"));
        prices.append(p.lastPriceChangePct() ? QString::number(*p.lastPriceChangePct()) : QStringLiteral("none"));
        return prices;
    };
    // First names alone tell the agents apart; one without a first name appears as "?".
    const Describe agents = [](const Property& p) {
        QStringList names;
        for (const Agent& agent : p.agents)
            names.append(agent.firstName.value_or(QStringLiteral("?")));
        return names;
    };
    // In the first row Ada and Bea are replaced by Cal, the list with "x" is refused whole, and
    // the last change does not mention agents, so Cal remains. In the history row the price went
    // from 1000000 to 900000, which is -100000 / 1000000, or -10 percent. This figure is in
    // percent, unlike the fraction held in pricePercentChange.
    const Case cases[] = {
        { "agents: a later list replaces them; a list holding a text is refused", agents,
            { { R"({"id": 1, "agents": [{"first_name": "Ada"}, {"first_name": "Bea"}]})", false },
                { R"({"agents": [{"first_name": "Cal"}]})", true }, { R"({"agents": [{"first_name": "Dee"}, "x"]})", true },
                { R"({"marketing_description": "Edited"})", true } },
            { "Cal" } },
        { "agents: an empty list clears them", agents,
            { { R"({"id": 1, "agents": [{"first_name": "Ada"}]})", false }, { R"({"agents": []})", true } }, {} },
        { "photos: a text that is no address is skipped, the main photo is the first address", photos,
            { { R"({"id": 1, "image_list_original": ["", "nope", "https://a.example/1.jpg", "https://a.example/2.jpg"],
                   "image_list_without_floorplans": ["https://a.example/1.jpg"], "main_img": "no address"})",
                false } },
            { "https://a.example/1.jpg", "https://a.example/2.jpg", "|", "https://a.example/1.jpg", "|",
                "https://a.example/1.jpg" } },
        { "photos: a change without photos keeps them; a list holding a number is refused", photos,
            { { R"({"id": 1, "image_list_original": ["https://a.example/1.jpg"]})", false },
                { R"({"marketing_description": "Edited", "main_img": "no address"})", true },
                { R"({"image_list_original": ["https://b.example/1.jpg", 4]})", true } },
            { "https://a.example/1.jpg", "|", "|", "https://a.example/1.jpg" } },
        { "photos: no address at all leaves no main photo", photos,
            { { R"({"id": 1, "image_list_original": ["nope"], "main_img": "no address"})", false } },
            { "|", "|", "-" } },
        { "photos: the search index's list stands in without a main photo; an empty one changes nothing", photos,
            { { R"({"id": 1, "image_list_large": ["https://c.example/1.jpg", "https://c.example/2.jpg"]})", false },
                { R"({"image_list_large": []})", true } },
            { "https://c.example/1.jpg", "https://c.example/2.jpg", "|", "|", "https://c.example/1.jpg" } },
        { "photos: a later full answer replaces them", photos,
            { { R"({"id": 1, "image_list_original": ["https://a.example/1.jpg"]})", false },
                { R"({"id": 1, "image_list_original": ["https://d.example/9.jpg"]})", false } },
            { "https://d.example/9.jpg", "|", "|", "https://d.example/9.jpg" } },
        { "amenities: only the true flags (true, 1, a truth text), in list order", amenities,
            { { R"({"id": 1, "building_pool": "true", "building_gym": false, "building_doorman": 1,
                   "building_elevator": 0})",
                false } },
            { "building_doorman", "building_pool" } },
        { "amenities: a change touches only the flags it names", amenities,
            { { R"({"id": 1, "building_doorman": true, "building_pool": true})", false },
                { R"({"building_pool": false, "building_gym": true})", true } },
            { "building_doorman", "building_gym" } },
        { "amenities: a full answer without them clears them", amenities,
            { { R"({"id": 1, "building_doorman": true})", false }, { R"({"id": 1})", false } }, {} },
        { "parties: a list without one sale's parties keeps those before", parties,
            { { R"({"id": 1, "parties": [{"buyers": [{"name": "Ann"}], "sellers": []}]})", false },
                { R"({"parties": []})", true }, { R"({"parties": [{"buyers": [], "sellers": []}]})", true },
                { R"({"parties": [{"buyers": [{"name": "Bo"}]}, 3]})", true } },
            { "Ann" } },
        { "parties: a list with a sale replaces them", parties,
            { { R"({"id": 1, "parties": [{"buyers": [{"name": "Ann"}], "sellers": []}]})", false },
                { R"({"parties": [{"buyers": [{"name": "Cy"}], "sellers": []}, {"buyers": []}]})", true } },
            { "Cy" } },
        { "history: newest first with the last price change; an empty or mixed list keeps it", history,
            { { R"({"id": 1, "history": [
                   {"id": 1, "price": 1000000, "status_code": 100, "created_at": "2026-02-02T10:00:00.000-0500"},
                   {"id": 2, "price": 900000, "status_code": 240, "created_at": "2026-03-02T10:00:00.000-0500"}]})",
                  false },
                { R"({"history": []})", true }, { R"({"history": [{"id": 3, "price": 5}, "x"]})", true } },
            { "900000", "1000000", "-10" } },
        { "history: a later one replaces it", history,
            { { R"({"id": 1, "history": [{"id": 1, "price": 1000000, "status_code": 100,
                   "created_at": "2026-02-02T10:00:00.000-0500"}]})",
                  false },
                { R"({"history": [{"id": 4, "price": 7, "status_code": 100,
                   "created_at": "2026-04-02T10:00:00.000-0400"}]})",
                    true } },
            { "7", "none" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row runs twice, because a list that was already read and one still waiting to be
        // read take different ways to the same result.
        for (const bool askEarly : { true, false }) {
            SCOPED_TRACE(askEarly);
            Property p;
            // Left empty at first because the copy can be made only after the first step has given
            // the listing something to copy.
            std::optional<Property> copy;
            for (const Step& step : c.steps) {
                if (step.merge)
                    p.mergeProperty(object(step.json));
                else
                    p.updateProperty(object(step.json));
                // The result is thrown away on purpose: the call is there to make the listing read
                // its lists before the next change comes.
                if (askEarly)
                    c.describe(p);
                // True only after the first step, so the copy holds the first answer and none of
                // the later changes.
                if (!copy)
                    copy = p;
            }
            EXPECT_EQ(c.describe(p), c.expected);
            // The copy made after the first answer reads that answer, whatever the record read since.
            Property first;
            // A second listing given just the first answer is the yardstick for the copy. A copy
            // that followed the original's later changes would differ from it in the rows where
            // those changes have an effect.
            first.updateProperty(object(c.steps.first().json));
            EXPECT_EQ(c.describe(*copy), c.describe(first));
        }
    }
}

TEST(PropertyReading, RelatedListingsAreReadOneLevelDeep)
{
    const Property p(loadDetail());
    ASSERT_EQ(p.similar().size(), 1);
    EXPECT_EQ(p.similar()[0]->objectId(), QStringLiteral("7002"));
    EXPECT_EQ(p.similar()[0]->price, Decimal(900000));
    // The related listing is itself a Property, but its own similar listings are not filled in.
    EXPECT_TRUE(p.similar()[0]->similar().isEmpty());
    ASSERT_EQ(p.inBuilding().size(), 1);
    EXPECT_EQ(p.inBuilding()[0]->objectId(), QStringLiteral("7005"));

    // A deeply nested answer neither recurses nor crashes.
    QJsonObject nested { { "id", 1 } };
    // Each round wraps the previous object as the only similar listing of a new one, giving 5000
    // levels around the innermost object. Reading them all by recursion could exhaust the stack;
    // the outermost record still has just one similar listing.
    for (int depth = 0; depth < 5000; ++depth)
        nested = QJsonObject { { "id", depth }, { "similar_listings", QJsonArray { nested } } };
    const Property deep(nested);
    EXPECT_EQ(deep.similar().size(), 1);
}

TEST(PropertyReading, EveryListingOfTheSampleMarketBuilds)
{
    QFile file(testsupport::testDataPath(u"/market/listings.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray listings = QJsonDocument::fromJson(file.readAll()).array();
    // An empty sample would let the loop pass without checking anything.
    ASSERT_FALSE(listings.isEmpty());
    for (const QJsonValue& value : listings) {
        const QJsonObject raw = value.toObject();
        SCOPED_TRACE(raw.value("id").toVariant().toString().toStdString());
        const Property p(raw);
        // "NA" is the identifier of a record that came without a readable one, so each sample
        // listing must have been given a real one.
        EXPECT_NE(p.objectId(), QStringLiteral("NA"));
        // The price is compared only where the sample holds a number, because texts and missing
        // prices go by other rules.
        if (raw.value("listing_price").isDouble()) {
            EXPECT_EQ(p.price.toDouble(), raw.value("listing_price").toDouble());
        }
        if (raw.value("status_code").isDouble()) {
            // Holds in both directions: a code the status type knows must come back as the same
            // number, and one it does not know must have become a status with a different number.
            EXPECT_EQ(int(ListingStatusCode::Value(p.statusCode)) == raw.value("status_code").toInt(),
                ListingStatusCode::fromRawValue(raw.value("status_code").toInt()).has_value());
        }
        // A listing must have a position exactly when its raw record has a location or a latitude.
        EXPECT_EQ(p.location.has_value(), raw.contains("location") || raw.contains("latitude"));
    }
}

TEST(PropertySearchHit, FieldsAsOneElementLists)
{
    // Each field is wrapped in a list as a search index delivers it. Several values are chosen to
    // be dropped: a tax of 0, a text that is no address, and a date without a time.
    const Property p(object(R"({"id": [123], "sale_or_rental": ["R"], "status_code": [999], "hoa_fee": [450],
        "real_estate_tax": [0], "latitude": ["40.75"], "longitude": ["-73.98"], "property_type": ["Co-op"],
        "image_list_large": ["not a url", "https://a.example/1.jpg", "https://a.example/2.jpg"],
        "list_date": ["2018-03-01T12:00:00.000-0500"], "sale_date": ["2018-03-01"], "listing_price": [700000],
        "num_bedrooms": [1], "num_baths": [1.5], "address_with_unit": ["1 Main St"], "coexclusive": [true]})"),
        true);
    EXPECT_EQ(p.objectId(), QStringLiteral("123"));
    EXPECT_TRUE(p.isRental);
    EXPECT_EQ(p.statusCode, ListingStatusCode::listhubDeleted);
    EXPECT_EQ(p.hoaFee, Decimal(450));
    // A tax of 0 is taken as unknown in a search hit, so there is no value rather than a zero.
    EXPECT_FALSE(p.realEstateTax);
    EXPECT_EQ(p.location, (Property::Location { 40.75, -73.98 }));
    EXPECT_EQ(p.propertyType, QStringLiteral("Co-op"));
    EXPECT_EQ(p.propertyTypeValue, PropertyType(PropertyType::coop));
    // Three texts came and one is no address. It is skipped without spoiling the list, and the
    // main image is then the first of the two that remain.
    EXPECT_EQ(p.imageList.size(), 2);
    EXPECT_EQ(p.mainImgURL, QUrl(QStringLiteral("https://a.example/1.jpg")));
    EXPECT_TRUE(p.listDate);
    // The sale date has only a day, "2018-03-01", and does not read, while the list date with time
    // and offset does.
    EXPECT_FALSE(p.saleDate);
    EXPECT_EQ(p.price, Decimal(700000));
    EXPECT_EQ(p.listingPrice, 700000);
    EXPECT_EQ(p.beds, 1);
    EXPECT_EQ(p.baths, 1.5);
    EXPECT_EQ(p.addressWithUnit, QStringLiteral("1 Main St"));
    EXPECT_FALSE(p.address);
    EXPECT_EQ(p.coexclusive, true);

    // The optional fee expresses two different expectations: a figure, or that no fee was taken at
    // all.
    struct Case {
        const char* json;
        const char* id;
        ListingStatusCode status;
        std::optional<double> hoa;
        bool located;
    };
    // Plain values work next to wrapped ones: "abc" is the identifier and "$1,250.50" reads as
    // 1250.5. An empty list gives no identifier, hence "NA". A position needs both halves, so a
    // longitude of "west" or a missing one leaves the listing without any. A lower-case "r" does
    // not make a rental.
    const Case cases[] = {
        { R"({"id": 123, "status_code": [123], "hoa_fee": [0]})", "123", ListingStatusCode::unknown, {}, false },
        { R"({"id": "abc", "hoa_fee": "$1,250.50"})", "abc", ListingStatusCode::active, 1250.5, false },
        { R"({"id": [], "hoa_fee": "fee", "latitude": ["40.75"]})", "NA", ListingStatusCode::active, {}, false },
        { R"({"latitude": ["40.75"], "longitude": ["west"]})", "NA", ListingStatusCode::active, {}, false },
        { R"({"sale_or_rental": ["r"]})", "NA", ListingStatusCode::active, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Property hit(object(c.json), true);
        EXPECT_EQ(hit.objectId(), QString::fromLatin1(c.id));
        EXPECT_EQ(hit.statusCode, c.status);
        // First compares whether a fee is there at all; the amounts are compared only when both
        // exist, so neither optional is read while empty.
        EXPECT_EQ(hit.hoaFee.has_value(), c.hoa.has_value());
        if (c.hoa && hit.hoaFee) {
            EXPECT_EQ(hit.hoaFee->toDouble(), *c.hoa);
        }
        EXPECT_EQ(hit.location.has_value(), c.located);
        EXPECT_FALSE(hit.isRental);
    }
}

TEST(PropertyValues, FieldsByKeyAndCopies)
{
    const Property p(loadDetail());
    EXPECT_EQ(p.value(QStringLiteral("beds")), QVariant(qint64(2)));
    // Both spellings lead to the same whole count. "bedrooms" is no key of the listing and gives
    // an invalid variant, as does a known key whose value is missing.
    EXPECT_EQ(p.value(QStringLiteral("num_bedrooms")), QVariant(qint64(2)));
    EXPECT_FALSE(p.value(QStringLiteral("bedrooms")).isValid());
    EXPECT_EQ(p.value(QStringLiteral("address_with_unit")).toString(), QStringLiteral("14 Harbor Street #4A"));
    EXPECT_EQ(p.value(QStringLiteral("must_have_pool")), QVariant(false));
    // The key asked for is the southern exposure, yet the answer is the list of exposures the
    // listing has, here North, and not a yes or no.
    EXPECT_EQ(p.value(QStringLiteral("south_exposure")).toStringList(), QStringList { QStringLiteral("North") });
    EXPECT_FALSE(Property(object("{}")).value(QStringLiteral("beds")).isValid());
    // Only texts are texts: a form filled from these keys gets nothing to show. The status answers as
    // the status itself, not as its code.
    const QVariant status = p.value(QStringLiteral("status_code"));
    EXPECT_NE(status.typeId(), QMetaType::QString);
    EXPECT_NE(status.typeId(), QMetaType::Int);
    // The cast below reads the variant's raw memory as a ListingStatusCode, which is valid only if
    // the variant really holds that type. The test therefore has to stop here if it does not.
    ASSERT_EQ(status.metaType(), QMetaType::fromType<ListingStatusCode>());
    EXPECT_EQ(*static_cast<const ListingStatusCode*>(status.constData()), ListingStatusCode::sold);
    EXPECT_EQ(status.toString(), QString());

    auto source = std::make_shared<Property>(loadDetail());
    // copy() gives a new record with the plain fields but without the agents and related listings;
    // the sample does have a similar listing, and the twin has none. Copying a Property by
    // assignment or construction is different and keeps its lists.
    const auto twin = source->copy();
    EXPECT_NE(twin.get(), source.get());
    EXPECT_EQ(twin->objectId(), source->objectId());
    EXPECT_EQ(twin->price, source->price);
    EXPECT_EQ(twin->statusCode, ListingStatusCode::sold);
    EXPECT_EQ(twin->address, source->address);
    EXPECT_TRUE(twin->agents.isEmpty() && twin->similar().isEmpty());
    // Changing the source afterwards must not show in the twin, so the price and the address have
    // to be values of its own.
    source->price = Decimal(1);
    source->address = QStringLiteral("moved");
    EXPECT_EQ(twin->price, Decimal(1250000));
    EXPECT_EQ(twin->address, QStringLiteral("14 Harbor Street #4A"));
}

TEST(PropertyCalculator, DefaultMonthlyCosts)
{
    // The loan is 80 percent of the price, 800000. Its monthly payment of 4173.18 plus the fee of
    // 1500 and the tax of 800 makes 6473.18. The shares follow from that total: 1500 / 6473.18 is
    // about 0.2317, 4173.18 / 6473.18 about 0.6447 and 800 / 6473.18 about 0.1236, together the
    // whole.
    const Property p(object(R"({"listing_price": 1000000, "hoa_fee": 1500, "real_estate_tax": 800})"));
    EXPECT_DOUBLE_EQ(p.mortgageAmount, 800000);
    EXPECT_NEAR(p.monthlyMortgagePayment, 4173.18, 0.005);
    EXPECT_NEAR(p.totalMonthlyPayment, 6473.18, 0.005);
    EXPECT_NEAR(p.additionalMonthliesPercentage, 0.2317, 0.0001);
    EXPECT_NEAR(p.monthlyMortgagePaymentPercentage, 0.6447, 0.0001);
    EXPECT_NEAR(p.monthlyTaxesPercentage, 0.1236, 0.0001);
    EXPECT_EQ(p.tax, 800);

    // The fee may also come as a currency text; its sign and comma are dropped and the cents kept.
    // With no tax given, the calculator works with 0.
    const Property bare(object(R"({"listing_price": 1000000, "hoa_fee": "$1,234.56"})"));
    EXPECT_DOUBLE_EQ(bare.additionalMonthlies, 1234.56);
    EXPECT_EQ(bare.tax, 0);

    // The figures are the calculator's double-precision ones, as the calculator screen works them out: a
    // price of tens of millions is kept to the dollar (single precision rounded it to a multiple of 4).
    const Property dear(object(R"({"listing_price": 45000001})"));
    EXPECT_EQ(dear.askingPrice, 45000001.0);

    // Nothing to share out: no share at all. Shares of 0 would say the fee, the loan and the tax each take
    // nothing of a total, and would not add up to the whole; the places that show shares ask for a total
    // first (the summary row's own test).
    const Property empty(object("{}"));
    EXPECT_EQ(empty.totalMonthlyPayment, 0);
    // NaN is not equal to anything, itself included, so it has to be tested with isnan and not by
    // comparison. Code that shows a share must likewise not expect to find 0 here.
    EXPECT_TRUE(std::isnan(empty.additionalMonthliesPercentage));
    EXPECT_TRUE(std::isnan(empty.monthlyMortgagePaymentPercentage));
    EXPECT_TRUE(std::isnan(empty.monthlyTaxesPercentage));
    // A total below 0 (a fee given as a credit) is still shared out, as any other total.
    const Property credited(object(R"({"listing_price": 0, "hoa_fee": -200})"));
    // With a price of 0 there is no loan, so the total is the credit alone. The fee's share is
    // -200 / -200 = 1, and the loan and the tax get 0.
    EXPECT_EQ(credited.totalMonthlyPayment, -200);
    EXPECT_EQ(credited.additionalMonthliesPercentage, 1);
    EXPECT_EQ(credited.monthlyMortgagePaymentPercentage, 0);
    EXPECT_EQ(credited.monthlyTaxesPercentage, 0);

    Property refreshed(object(R"({"listing_price": 100})"));
    // The first price gives a far smaller loan, so 800000 shows that the figures are worked out
    // again when the listing is filled again and not kept from the first time.
    refreshed.updateProperty(object(R"({"listing_price": 1000000})"));
    EXPECT_FLOAT_EQ(refreshed.mortgageAmount, 800000);
}

TEST(PropertyDerived, DaysOnMarket)
{
    const QDateTime now = QDateTime::currentDateTime();
    // A negative number of days puts the list date in the future.
    struct Case {
        int listedDaysAgo;
        ListingStatusCode status;
        std::optional<qint64> days;
    };
    // The listing day itself counts as day 1, so a listing made yesterday has 2 days and one dated
    // tomorrow has 0. An accepted offer goes on counting. A lead or a future listing has no count,
    // even with a list date three days back.
    const Case cases[] = {
        { 0, ListingStatusCode::active, 1 },
        { 1, ListingStatusCode::active, 2 },
        { 1, ListingStatusCode::acceptedOffer, 2 },
        { -1, ListingStatusCode::active, 0 },
        { 3, ListingStatusCode::lead, {} },
        { 3, ListingStatusCode::future, {} },
        { 3, ListingStatusCode::sold, {} }, // no history
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listedDaysAgo);
        Property p;
        p.listDate = now.addDays(-c.listedDaysAgo);
        p.statusCode = c.status;
        EXPECT_EQ(p.daysOnMarket(), c.days);
    }
    Property unlisted;
    // Without a list date there is nothing to count from, although the status is the default,
    // active.
    EXPECT_FALSE(unlisted.daysOnMarket());

    // Sold: from the list date to the oldest closed event at the head of the history.
    Property sold(loadDetail());
    // A sold listing's count ends with its history and not today, so this figure stays the same
    // whenever the test runs.
    EXPECT_EQ(sold.daysOnMarket(), 29);

    // A refresh works the value out again from the new fields.
    Property refreshed(object(R"({"status_code": 100})"));
    // Asking before the refresh matters: the empty result must not be remembered once a list date
    // has come in.
    EXPECT_FALSE(refreshed.daysOnMarket());
    refreshed.updateProperty(object(R"({"status_code": 100, "list_date": "2026-02-02T10:00:00.000-0500"})"));
    EXPECT_TRUE(refreshed.daysOnMarket());
}

TEST(PropertyDerived, TitlesOpenHousesCommissionAndAgent)
{
    Property p;
    // While it is unknown whether the sponsor sells, there is no title at all, not "Resale".
    EXPECT_FALSE(p.sponsorSaleTitle(true));
    p.isSponsorSale = true;
    EXPECT_EQ(p.sponsorSaleTitle(true), QStringLiteral("Sponsor Sale"));
    // Without the argument the wording is "Sponsor Unit"; passing true selects "Sponsor Sale".
    EXPECT_EQ(p.sponsorSaleTitle(), QStringLiteral("Sponsor Unit"));
    p.isSponsorSale = false;
    EXPECT_EQ(p.sponsorSaleTitle(true), QStringLiteral("Resale"));

    struct Change {
        double change;
        ListingStatusCode status;
        std::optional<QString> text;
    };
    // The fraction becomes a percentage, 0.1 giving 10% and -0.0525 giving 5.25%, and the arrow
    // carries the sign. The status chooses what it is compared with: the last ask for a rented
    // listing, the previous price for an active one. No change gives no text.
    const Change changes[] = {
        { 0, ListingStatusCode::active, std::nullopt },
        { 0.1, ListingStatusCode::rented, QStringLiteral("↑ 10% VS. LAST ASK") },
        { -0.0525, ListingStatusCode::active, QStringLiteral("↓ 5.25% VS. PREVIOUS") },
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.change);
        p.pricePercentChange = c.change;
        p.statusCode = c.status;
        EXPECT_EQ(p.pricePercentChangeString(), c.text);
    }

    const QDateTime now = QDateTime::currentDateTime();
    // Makes a visit of one hour from the given start. The times are set directly on an empty
    // record, so no date text has to be read.
    auto openHouse = [](const QDateTime& start) {
        auto one = std::make_shared<OpenHouse>(QJsonObject {});
        one->startTime = start;
        one->endTime = start.addSecs(3600);
        return one;
    };
    Property visits;
    visits.setOpenHouses({ openHouse(now.addDays(-2)) });
    // A visit that is already over is never the next one.
    EXPECT_FALSE(visits.nextOpenHouse);
    const auto first = openHouse(now.addDays(2));
    // The visits come out of order and two start at the same time. The earliest start still to
    // come, two days ahead, has to win over the one listed first.
    visits.setOpenHouses({ openHouse(now.addDays(5)), first, openHouse(now.addDays(2)) });
    ASSERT_TRUE(visits.nextOpenHouse);
    EXPECT_EQ(*visits.nextOpenHouse, Constants::Date::Formatter().openHouseTimeFormat(*first));
    visits.setOpenHouses({ openHouse(now.addDays(1)) });
    // The text already found stays, although the new list holds an earlier visit: setting further
    // visits does not work it out anew once it exists.
    EXPECT_EQ(*visits.nextOpenHouse, Constants::Date::Formatter().openHouseTimeFormat(*first));

    // Known wordings are matched with their exact case: "Co-broke" becomes TENANT, but "co-broke"
    // is stored as it came. "Owner Pays" becomes LANDLORD, and "Collect Your Own Fee" is put in
    // capitals. An empty text is stored as no type.
    const std::pair<std::optional<QString>, std::optional<QString>> types[] = {
        { QStringLiteral("Co-broke"), QStringLiteral("TENANT") },
        { QStringLiteral("co-broke"), QStringLiteral("co-broke") },
        { QStringLiteral("Collect Your Own Fee"), QStringLiteral("COLLECT YOUR OWN FEE") },
        { QStringLiteral("Owner Pays"), QStringLiteral("LANDLORD") },
        { QString(), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& [given, stored] : types) {
        p.setCommissionType(given);
        EXPECT_EQ(p.commissionType(), stored);
    }

    p.setAgentFirstName(QStringLiteral("Ada"));
    // The text "NULL" counts as no last name, and the full name is made only when both halves are
    // there. It appears as soon as a real last name follows.
    p.setAgentLastName(QStringLiteral("NULL"));
    EXPECT_FALSE(p.agentName);
    p.setAgentLastName(QStringLiteral("Moor"));
    EXPECT_EQ(p.agentName, QStringLiteral("Ada Moor"));
    // Emptying the first name does not take back the full name already put together; in the same
    // way, removing the brokerage leaves the company as it was.
    p.setAgentFirstName(QString());
    EXPECT_EQ(p.agentName, QStringLiteral("Ada Moor"));
    p.setBrokerageName(QStringLiteral("Moor Realty"));
    p.setBrokerageName(std::nullopt);
    EXPECT_EQ(p.agentCompany, QStringLiteral("Moor Realty"));
}

TEST(PropertyDisplay, LinesAndWords)
{
    struct Case {
        const char* json;
        std::optional<QString> beds;
        // An empty value here means the line is not checked for this row, not that it should be
        // empty; for the bedrooms an empty value is a real expectation.
        std::optional<QString> info;
    };
    // A count of 0 is shown as a studio, also when the property type is not known, but a townhouse
    // without bedrooms is not called one and its line shows just the price. A price of 0 is
    // written as NA. One bedroom takes the singular.
    const Case cases[] = {
        { R"({"listing_price": 1250000, "num_bedrooms": 2})", QStringLiteral("2 BEDROOMS"),
            QStringLiteral("$1.25M ASKING  |  2 BEDROOMS") },
        { R"({"listing_price": 1250000})", std::nullopt, QStringLiteral("$1.25M ASKING") },
        { R"({"listing_price": 0, "num_bedrooms": 1})", QStringLiteral("1 BEDROOM"),
            QStringLiteral("NA ASKING  |  1 BEDROOM") },
        { R"({"listing_price": 1250000, "num_bedrooms": 0, "property_type": "Single Family Townhouse"})",
            std::nullopt, QStringLiteral("$1.25M ASKING") },
        { R"({"num_bedrooms": 0, "property_type": "Condo"})", QStringLiteral("STUDIO"), std::nullopt },
        { R"({"num_bedrooms": 0})", QStringLiteral("STUDIO"), std::nullopt },
        // A count below zero is no count.
        { R"({"num_bedrooms": -1})", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Property p(object(c.json));
        EXPECT_EQ(p.getBedsString(), c.beds);
        if (c.info) {
            EXPECT_EQ(p.info(), c.info);
        }
    }

    Property p(object(R"({"address_with_unit_hashed": "hashed", "nh": "Harbor", "listing_price": 1250000})"));
    // The hashed address fills the plain address field but is not offered for display here, so the
    // text is empty.
    EXPECT_EQ(p.addressDisplay(), QString());
    EXPECT_EQ(p.recordType(), RecordType::sales);
    EXPECT_EQ(p.neighborhoodString(), QStringLiteral("HARBOR"));
    // The searchable form adds the kind of listing, which lets a search for "harbor sale" find it.
    EXPECT_EQ(p.neighborhoodSearchableString(), QStringLiteral("HARBOR SALE"));
    EXPECT_EQ(p.priceString(), QStringLiteral("$1,250,000"));
    EXPECT_EQ(p.statusCodeString(), ListingStatusCode(ListingStatusCode::active).toString());
    EXPECT_EQ(p.coexclusiveString(), QString()); // nobody signed in

    // Cached until the next fill, which works every text out afresh.
    p.neighborhood = QStringLiteral("Elsewhere");
    // Assigning the field directly does not reach a text already worked out. Code that changes a
    // field by hand will keep showing the old text until the listing is filled again.
    EXPECT_EQ(p.neighborhoodString(), QStringLiteral("HARBOR"));
    p.updateProperty(object(R"({"nh": "Park", "sale_or_rental": "R", "listing_price": 2000})"));
    // For a rental the displayed neighbourhood carries the word RENTAL, while for a sale it is the
    // bare name.
    EXPECT_EQ(p.neighborhoodString(), QStringLiteral("PARK RENTAL"));
    // A rent is a month's.
    EXPECT_EQ(p.priceString(), QStringLiteral("$2,000/MO"));
    EXPECT_EQ(p.recordType(), RecordType::rentals);
    p.setPriceString(std::nullopt);
    // Setting the text to nothing sticks: the getter does not work it out again from the price.
    EXPECT_FALSE(p.priceString());
}

TEST(PropertyDisplay, AttributedCountsTypesAndSearch)
{
    // The three parts can each be missing, but the joined line always exists and is empty when
    // there are no parts.
    struct Case {
        const char* json;
        std::optional<QString> beds, baths, area;
        QString info;
    };
    // Half a bath is written as a fraction sign, 2.5 giving "2½", and 1 takes the singular. A
    // count or an area of 0 is left out, except that no bedrooms under type code 540 reads STUDIO;
    // under 580 it gives nothing. The area carries "Approx." in the co-op row but not in the 580
    // row.
    const Case cases[] = {
        { R"({"num_bedrooms": 3, "num_baths": 2, "sqft": 1250, "property_type": "Co-op"})", QStringLiteral("3  BEDS"),
            QStringLiteral("2  BATHS"), QStringLiteral("Approx. 1,250  FT2"),
            QStringLiteral("3  BEDS    2  BATHS    Approx. 1,250  FT2") },
        { R"({"num_bedrooms": 1, "num_baths": 2.5})", QStringLiteral("1  BED"), QStringLiteral("2½  BATHS"),
            std::nullopt, QStringLiteral("1  BED    2½  BATHS") },
        { R"({"num_bedrooms": 0, "property_type_code": 540, "num_baths": 1, "sqft": 0})", QStringLiteral("STUDIO"),
            QStringLiteral("1  BATH"), std::nullopt, QStringLiteral("STUDIO    1  BATH") },
        { R"({"num_bedrooms": 0, "property_type_code": 580, "num_baths": 0, "sqft": 900})", std::nullopt,
            std::nullopt, QStringLiteral("900  FT2"), QStringLiteral("900  FT2") },
        // A count too large for a whole number is written as the number it is.
        { R"({"num_baths": 1e30})", std::nullopt, QStringLiteral("1e+30  BATHS"), std::nullopt,
            QStringLiteral("1e+30  BATHS") },
        { R"({})", std::nullopt, std::nullopt, std::nullopt, QString() },
    };
    // Drops the styling and keeps the text, while a missing text stays missing instead of turning
    // into an empty one.
    auto plain = [](const std::optional<platform::AttributedString>& text) {
        return text ? std::optional<QString>(text->string()) : std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Property p(object(c.json));
        EXPECT_EQ(plain(p.bedsAttributedString()), c.beds);
        EXPECT_EQ(plain(p.bathsAttributedString()), c.baths);
        EXPECT_EQ(plain(p.squareFootageAttributedString()), c.area);
        // The joined line has four blanks between the parts that exist, so a missing part must not
        // leave its gap behind.
        EXPECT_EQ(p.infoAttributedString().string(), c.info);
    }

    // The label is not always the given text: a rental gets "Rental" added, and "Condop" is shown
    // as "Co-op".
    const std::pair<const char*, std::optional<QString>> types[] = {
        { R"({"property_type": "Condo"})", QStringLiteral("Condo") },
        { R"({"property_type": "Condo", "sale_or_rental": "R"})", QStringLiteral("Condo Rental") },
        { R"({"property_type": "Condop"})", QStringLiteral("Co-op") },
        { R"({})", std::nullopt },
    };
    for (const auto& [json, label] : types) {
        SCOPED_TRACE(json);
        EXPECT_EQ(Property(object(json)).displayPropertyType(), label);
    }

    Property found(object(R"({"listing_price": 1250000, "address_with_unit_hashed": "14 Harbor St", "nh": "Park",
        "num_bedrooms": 2, "num_baths": 2.5})"));
    // The queries reach different texts: the price with or without its sign and commas, the
    // address, the neighbourhood together with the kind of sale, the two counts, and the status.
    // An empty query matches, in contrast to one made only of signs and blanks.
    for (const char* query : { "", "1,250", "$1250000", "harbor st", "PARK SALE", "2 beds", "2.5 baths", "active" }) {
        SCOPED_TRACE(query);
        EXPECT_TRUE(found.contains(QString::fromUtf8(query)));
    }
    EXPECT_FALSE(found.contains(QStringLiteral("rental")));
    // The count has to match as well as the word: this listing has 2 bedrooms, so "3 beds" finds
    // nothing.
    EXPECT_FALSE(found.contains(QStringLiteral("3 beds")));
    // Money signs, separators and blanks alone ask for nothing.
    for (const char* query : { "$", ",", " ", "$,", " $ , $ ", "\n$" }) {
        SCOPED_TRACE(query);
        EXPECT_FALSE(found.contains(QString::fromUtf8(query)));
    }
}

TEST(PropertyArchive, RoundTripKeepsEveryArchivedField)
{
    Property p(loadDetail());
    // A price with cents checks that the archive keeps the exact decimal, and the rental mark is
    // set because the restored listing must have it too.
    p.updateProperty(object(R"({"sale_or_rental": "R", "listing_price": 1250000.25})"));
    p.toCompare = true;
    p.dateAddedToCompareList = modelfixtures::newYork(2026, 4, 1, 9, 30);
    // Two discussions with different identifiers, so that a change of order on the way through the
    // archive would show.
    p.conversations = QList<std::shared_ptr<Conversation>> { std::make_shared<Conversation>(object(R"({"id": "c1"})")),
        std::make_shared<Conversation>(object(R"({"id": "c2"})")) };
    const auto back = modelfixtures::roundTrip(p);
    ASSERT_TRUE(back);
    // Stops before the list is dereferenced; a listing restored without its discussions has no
    // list at all.
    ASSERT_TRUE(back->conversations);
    ASSERT_EQ(back->conversations->size(), 2);
    EXPECT_EQ(back->conversations->at(0)->objectId(), QStringLiteral("c1"));
    EXPECT_EQ(back->conversations->at(1)->objectId(), QStringLiteral("c2"));
    EXPECT_EQ(back->objectId(), p.objectId());
    EXPECT_EQ(back->price, Decimal::fromString(u"1250000.25"));
    EXPECT_EQ(back->listingPricePerSqFt, p.listingPricePerSqFt);
    EXPECT_EQ(back->hoaFee, p.hoaFee);
    EXPECT_EQ(back->monthlyPayment, p.monthlyPayment);
    EXPECT_EQ(back->statusCode, p.statusCode);
    EXPECT_EQ(back->beds, p.beds);
    EXPECT_EQ(back->baths, p.baths);
    EXPECT_EQ(back->sqft, p.sqft);
    EXPECT_EQ(back->buildingPets, p.buildingPets);
    EXPECT_EQ(back->taxBenefit, p.taxBenefit);
    EXPECT_EQ(back->taxDeductible, p.taxDeductible);
    EXPECT_EQ(back->propertyTypeCode, p.propertyTypeCode);
    EXPECT_EQ(back->propertyType, p.propertyType);
    EXPECT_EQ(back->neighborhood, p.neighborhood);
    EXPECT_EQ(back->imageList, p.imageList);
    EXPECT_EQ(back->imageListWithoutFloorplans, p.imageListWithoutFloorplans);
    EXPECT_EQ(back->mainImgURL, p.mainImgURL);
    EXPECT_EQ(back->link, p.link);
    EXPECT_EQ(back->addressWithUnit, p.addressWithUnit);
    EXPECT_EQ(back->address, p.address);
    EXPECT_EQ(back->location, p.location);
    EXPECT_EQ(back->marketingDescription, p.marketingDescription);
    EXPECT_EQ(back->yearBuilt, p.yearBuilt);
    EXPECT_EQ(back->buildingId, p.buildingId);
    EXPECT_EQ(back->realEstateTax, p.realEstateTax);
    EXPECT_EQ(back->taxDeductibleExp, p.taxDeductibleExp);
    EXPECT_EQ(back->agentFirstName(), p.agentFirstName());
    EXPECT_EQ(back->agentLastName(), p.agentLastName());
    EXPECT_EQ(back->agentEmail, p.agentEmail);
    EXPECT_EQ(back->agentPhone, p.agentPhone);
    EXPECT_EQ(back->brokerageName(), p.brokerageName());
    EXPECT_EQ(back->brokerageUrl, p.brokerageUrl);
    EXPECT_TRUE(back->toCompare);
    // The moment the listing joined the compare list is compared as a whole date and time, so a
    // loss of the time of day would be noticed.
    EXPECT_EQ(back->dateAddedToCompareList, p.dateAddedToCompareList);
    EXPECT_TRUE(back->isRental);
    EXPECT_EQ(back->listDate, p.listDate);
    // Pointers to members let one loop compare many flags; the name next to each goes into the
    // failure message, as a pointer would say nothing there.
    const std::pair<bool Property::*, const char*> flags[] = { { &Property::buildingRooftop, "rooftop" },
        { &Property::buildingPool, "pool" }, { &Property::buildingGarage, "garage" },
        { &Property::buildingLaundry, "laundry" }, { &Property::buildingGym, "gym" },
        { &Property::buildingPrewar, "prewar" }, { &Property::buildingElevator, "elevator" },
        { &Property::buildingDoorman, "doorman" }, { &Property::unitLaundry, "unit laundry" },
        { &Property::fireplace, "fireplace" }, { &Property::outdoorSpace, "outdoor" },
        { &Property::newDevelopment, "new development" } };
    for (const auto& [flag, name] : flags) {
        SCOPED_TRACE(name);
        EXPECT_EQ((*back).*flag, p.*flag);
    }

    // Unknown values stay unknown.
    const auto sparse = modelfixtures::roundTrip(Property(object(R"({"id": "s1"})")));
    ASSERT_TRUE(sparse);
    // A missing count must not come back as 0 or a missing flag as false: a restored 0 under
    // bedrooms would turn the listing into a studio, which the check on the bedroom text would
    // catch.
    EXPECT_FALSE(sparse->beds || sparse->baths || sparse->sqft || sparse->listingPricePerSqFt || sparse->buildingPets);
    EXPECT_FALSE(sparse->isRental || sparse->listDate || sparse->toCompare || sparse->conversations);
    EXPECT_EQ(sparse->getBedsString(), std::nullopt);
    // No discussions yet is not the same as discussions never read.
    Property quiet(object(R"({"id": "s2", "recommendations": []})"));
    const auto quietBack = modelfixtures::roundTrip(quiet);
    ASSERT_TRUE(quietBack && quietBack->conversations);
    EXPECT_TRUE(quietBack->conversations->isEmpty());
}

// Listings that once changed on the way through their archive (found by fuzzing the readers): each
// reads back as the same record, archive for archive.
TEST(PropertyArchive, InputsThatBrokeTheRoundTrip)
{
    struct Case
    {
        const char* json;
        bool searchHit;
        // Run on the listing as read and again on the one restored, so both have to satisfy the
        // same expectation.
        std::function<void(const Property&)> check;
    };
    const Case cases[] = {
        // A search-index listing has no monthly payment; its archive holds none, and none comes back.
        { R"({"id": [60], "listing_price": [16125]})", true,
            [](const Property& p) { EXPECT_FALSE(p.monthlyPayment); } },
        // A main image that is no address leaves the first photo as the main image.
        { R"({"id": 1, "image_list_original": ["http://127.0.0.1:18947/photos/listing/1/1.png"], "main_img": "a b"})",
            false,
            [](const Property& p) {
                EXPECT_EQ(p.mainImgURL, QUrl(QStringLiteral("http://127.0.0.1:18947/photos/listing/1/1.png")));
            } },
        // An empty one too: the listing's photos stay shown, and its archive (which holds a main image
        // only when there is one) brings it back the same.
        { R"({"id": 4, "image_list_original": ["http://127.0.0.1:18947/photos/listing/4/1.png"], "main_img": ""})",
            false,
            [](const Property& p) {
                EXPECT_EQ(p.mainImgURL, QUrl(QStringLiteral("http://127.0.0.1:18947/photos/listing/4/1.png")));
            } },
        { R"({"id": 2, "main_img": ""})", false, [](const Property& p) { EXPECT_FALSE(p.mainImgURL); } },
        // A year of five digits is no date: no archive can hold it.
        { R"({"id": [60], "list_date": ["15112-09-16T13:08:00.000+0000"]})", true,
            [](const Property& p) { EXPECT_FALSE(p.listDate); } },
        { R"({"id": 3, "list_date": "15112-09-16T13:08:00.000+0000"})", false,
            [](const Property& p) { EXPECT_FALSE(p.listDate); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Not every input is a search hit; the flag has to go along, because the two readers treat
        // the same keys differently.
        const Property listing(object(c.json), c.searchHit);
        c.check(listing);
        const QByteArray archive = platform::KeyedArchiver::archivedData(listing);
        const auto back = platform::KeyedUnarchiver::unarchivedObject<Property>(archive);
        ASSERT_TRUE(back);
        c.check(*back);
        // Comparing the second archive with the first also covers the fields that the row's own
        // check does not name. Hex keeps the bytes readable when they differ.
        EXPECT_EQ(platform::KeyedArchiver::archivedData(*back).toHex(), archive.toHex());
    }
}

// Counts below zero, from an answer, an edit form or an archive (found by fuzzing the readers), are
// left unknown.
TEST(PropertyReading, CountsBelowZeroAreUnknown)
{
    struct Case
    {
        const char* json;
        bool searchHit;
    };
    // The counts come as numbers, as texts, as a text with a comma and as one-element lists, since
    // each form is read in its own way and has to turn a negative figure away.
    const Case cases[] = {
        { R"({"id": 1, "num_bedrooms": -3, "num_rooms": -1, "sqft": -900})", false },
        { R"({"id": 1, "num_bedrooms": "-3", "sqft": "-1,200"})", false },
        { R"({"id": 1, "beds": "-2"})", false },
        { R"({"id": [1], "num_bedrooms": [-2], "sqft": [-5]})", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Property listing(object(c.json), c.searchHit);
        // numBedrooms is checked next to beds because the count is kept in both fields, and
        // neither may hold the negative figure.
        EXPECT_FALSE(listing.beds || listing.rooms || listing.sqft || listing.numBedrooms);
    }
    Property edited(object(R"({"id": 1, "num_bedrooms": 2, "num_rooms": 4})"));
    // A count below zero clears the 2 and the 4, even in a partial change, where an emptied text
    // would have kept them.
    edited.mergeProperty(object(R"({"num_bedrooms": "-1", "num_rooms": -4})"));
    EXPECT_FALSE(edited.beds || edited.rooms);
    // The values are written straight into an archive. A listing could not be used to make it,
    // since reading already refuses such counts and the archive would hold none.
    const auto archived = modelfixtures::fromArchiveValues<Property>([](platform::KeyedArchiver& archiver) {
        archiver.encodeString(QStringLiteral("1"), QStringLiteral("id"));
        archiver.encodeInteger(-3, QStringLiteral("num_bedrooms"));
        archiver.encodeInteger(-700, QStringLiteral("sqft"));
    });
    ASSERT_TRUE(archived);
    EXPECT_FALSE(archived->beds || archived->sqft);
}

// A listing price beyond the 64-bit range (found by fuzzing the search-index reader), or with a
// fraction, is no whole listing price; the asking price keeps the figure as it came.
TEST(PropertyReading, PricesBeyond64BitsAreNoWholeListingPrice)
{
    // The two results are separate expectations: the asking price exists in each row, the whole
    // listing price only where the figure fits.
    struct Case
    {
        const char* json;
        bool searchHit;
        double price;
        std::optional<qint64> listingPrice;
    };
    // The signed 64-bit range ends at 9223372036854775807, so 9223372036854775808, which is 2 to
    // the 63rd, is one too many. The largest value has no exact double and rounds up to that same
    // power, 0x1p63; the whole price must therefore be taken from the integer and not from the
    // double. The smallest value, minus 2 to the 63rd, is exact. 16125.0 counts as whole, 16125.5
    // does not.
    const Case cases[] = {
        { R"({"id": [1], "listing_price": [7.15e22]})", true, 7.15e22, std::nullopt },
        { R"({"id": [1], "listing_price": [-7.15e22]})", true, -7.15e22, std::nullopt },
        { R"({"id": [1], "listing_price": [9223372036854775808]})", true, 0x1p63, std::nullopt },
        { R"({"id": [1], "listing_price": [1e308]})", true, 1e308, std::nullopt },
        { R"({"id": [1], "listing_price": [16125.5]})", true, 16125.5, std::nullopt },
        { R"({"id": [1], "listing_price": [16125.0]})", true, 16125, 16125 },
        { R"({"id": [1], "listing_price": [9223372036854775807]})", true, 0x1p63, std::numeric_limits<qint64>::max() },
        { R"({"id": [1], "listing_price": [-9223372036854775808]})", true, -0x1p63, std::numeric_limits<qint64>::min() },
        { R"({"id": 1, "listing_price": 7.15e22})", false, 7.15e22, std::nullopt },
        { R"({"id": 1, "listing_price": 9223372036854775807})", false, 0x1p63, std::numeric_limits<qint64>::max() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Property listing(object(c.json), c.searchHit);
        EXPECT_EQ(listing.listingPrice, c.listingPrice);
        // The price is compared as a double, which is why 9223372036854775807 and
        // 9223372036854775808 expect the same figure here.
        EXPECT_EQ(listing.price.toDouble(), c.price);
    }
}

TEST(PropertyArchive, TheDecodedDictionaryAlwaysHoldsTheAlwaysWrittenFlags)
{
    const QStringList alwaysWritten { "must_have_rooftop", "must_have_pool", "building_garage",
        "must_have_building_laundry", "must_have_gym", "must_be_prewar", "must_have_elevator", "must_have_doorman",
        "must_have_unit_laundry", "must_have_fireplace", "must_have_outdoor_space", "new_development", "to_compare" };
    // An archive that lacks them (older or damaged) still decodes them, as false.
    struct IdOnly : platform::Coding {
        // The stand-alone object goes under Property's archive name, because the reader is asked
        // for a root of that class.
        QString archivedClassName() const override { return Property::codingClassName(); }
        void encode(platform::KeyedArchiver& archiver) const override
        {
            archiver.encodeString(QStringLiteral("9"), QStringLiteral("id"));
            // The flag is there, but as a text where a Boolean belongs. It has to decode as false
            // like the missing ones and must not be passed on as a text.
            archiver.encodeString(QStringLiteral("yes"), QStringLiteral("must_have_pool"));
        }
    };
    const auto sparse
        = platform::KeyedUnarchiver::rootReader(platform::KeyedArchiver::archivedData(IdOnly()), Property::codingClassName());
    ASSERT_TRUE(sparse);
    const QJsonObject dict = Property::decodeToDict(*sparse);
    for (const QString& key : alwaysWritten) {
        SCOPED_TRACE(key.toStdString());
        // Comparing with a JSON false also rules out a missing key, which would give an undefined
        // value instead.
        EXPECT_EQ(dict.value(key), QJsonValue(false));
    }
    // The flags that are stored only when known stay unknown.
    EXPECT_FALSE(dict.contains(QStringLiteral("must_allow_pets")));
    EXPECT_FALSE(dict.contains(QStringLiteral("must_have_tax_benefit")));

    Property p(object(R"({"id": 10, "must_have_pool": true, "must_have_doorman": true})"));
    p.toCompare = true;
    const auto full
        = platform::KeyedUnarchiver::rootReader(platform::KeyedArchiver::archivedData(p), Property::codingClassName());
    ASSERT_TRUE(full);
    const QJsonObject written = Property::decodeToDict(*full);
    for (const QString& key : alwaysWritten) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(written.value(key).isBool());
        // Just the three flags set above may be true. The others must be present and false, so a
        // flag stored under its neighbour's key would be found.
        const bool expected = key == u"must_have_pool" || key == u"must_have_doorman" || key == u"to_compare";
        EXPECT_EQ(written.value(key).toBool(), expected);
    }
}

TEST(PropertyOrderings, TotalOrdersWithMissingValuesLast)
{
    // Only the identifier goes through the reader; the other values are set directly, which allows
    // a listing without bedrooms or without a date. The day is one in January 2026.
    auto make = [](const char* id, std::optional<qint64> beds, std::optional<int> day, const char* price) {
        auto p = std::make_shared<Property>(QJsonObject { { "id", id } });
        p->beds = beds;
        if (day)
            p->listDate = modelfixtures::newYork(2026, 1, *day);
        // Decimal::fromString gives an optional that is dereferenced unchecked, so the price text
        // passed in has to be a valid number.
        p->price = *Decimal::fromString(QString::fromLatin1(price));
        return p;
    };
    auto ids = [](const QList<std::shared_ptr<Property>>& list) {
        QStringList out;
        for (const auto& p : list)
            out.append(p->objectId());
        return out.join(u',');
    };
    // The prices 20000001 and 20000000 differ by 1, which single precision cannot tell apart at
    // this size. The listings c and e share a price, b and e have no bedrooms, and b and d have no
    // date, so each ordering meets a tie or a gap.
    const QList<std::shared_ptr<Property>> base { make("a", 1, 5, "20000001"), make("b", std::nullopt, std::nullopt, "950000"),
        make("c", 3, 2, "20000000"), make("d", 2, std::nullopt, "1250000"), make("e", std::nullopt, 9, "20000000") };

    auto list = base;
    Property::sortPropertiesByBedrooms(list, false);
    // From most to fewest bedrooms this is 3, 2 and 1, followed by the two without a count.
    EXPECT_EQ(ids(list), QStringLiteral("c,d,a,b,e"));
    Property::sortPropertiesByBedrooms(list, true);
    // Turning the direction round reverses only the known counts. The listings without one stay at
    // the end, and b stays before e.
    EXPECT_EQ(ids(list), QStringLiteral("a,d,c,b,e"));
    list = base;
    Property::sortPropertiesByDate(list, false);
    // Newest first gives the 9th, the 5th and the 2nd of January, then the two without a date.
    EXPECT_EQ(ids(list), QStringLiteral("e,a,c,b,d"));
    list = base;
    Property::sortPropertiesByPrice(list, true);
    EXPECT_EQ(ids(list), QStringLiteral("b,d,c,e,a"));
    Property::sortPropertiesByPrice(list, false);
    // The descending order is not a mirror image of the ascending one: the equally priced c and e
    // keep the same order in both.
    EXPECT_EQ(ids(list), QStringLiteral("a,c,e,d,b"));

    QList<std::shared_ptr<Property>> empty;
    Property::sortPropertiesByPrice(empty, true);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(PropertyFiles, NamesFromIdentifiersStayInTheirFolder)
{
    // Digits, letters, hyphens and underscores pass unchanged, so ordinary identifiers remain
    // recognisable as file names.
    EXPECT_EQ(Property::safeFileName(QStringLiteral("1001")), QStringLiteral("1001"));
    EXPECT_EQ(Property::safeFileName(QStringLiteral("a-b_C")), QStringLiteral("a-b_C"));
    // Each of these would be unfit as a name: some contain a path separator or a dot, one is
    // empty, and others hold a blank or a letter outside ASCII.
    for (const char* id : { "../x", "a/b", "", ".", "12 3", "\xc3\xa9" }) {
        SCOPED_TRACE(id);
        const QString name = Property::safeFileName(QString::fromUtf8(id));
        // The replacement always has 64 characters, also for the empty identifier, so no listing
        // ends up with an empty file name.
        EXPECT_EQ(name.size(), 64);
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'.'));
    }
}

TEST(PropertyFiles, TheDailyPurgeRemovesOnlyOldMainImages)
{
    testsupport::TempDir dir;
    const QString folder = dir.path();
    // This identifier points to the folder above, so the purge is also tried on a file whose name
    // was made from a replaced identifier.
    const Property listing(object(R"({"id": "../1001"})"));
    EXPECT_TRUE(listing.mainImageFileName().startsWith(QStringLiteral("main_")));
    EXPECT_FALSE(listing.mainImageFileName().contains(u'/'));
    // Only the first two are main images. The others come close: one has a further ending after
    // .png, and two belong to something else in the same folder.
    const QStringList names { listing.mainImageFileName(), QStringLiteral("main_1002.png"), QStringLiteral("user_pic"),
        QStringLiteral("main_1003.png.bak"), QStringLiteral("recom_profile_img7") };
    for (const QString& name : names) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("to_compare")));
    // Its name would qualify, but it lies in the compare list's folder, which the purge must not
    // enter.
    QFile kept(folder + QStringLiteral("/to_compare/main_1.png"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    // "Now" is the files' own time, as the file system wrote it: the purge compares that with the day it is
    // given, and a process clock set apart from the file system's (a run at another date) moves only its own.
    const QFileInfo written(folder + u'/' + listing.mainImageFileName());
    // Not every file system records when a file was made; where that time is missing, the time of
    // the last change takes its place.
    const QDateTime now = written.birthTime().isValid() ? written.birthTime() : written.lastModified();
    EXPECT_EQ(Property::cleanPictures(folder, now), 0);
    // One minute short of a day, 86340 seconds, is still too young to be removed; after two days
    // both main images go, and the result is the number of files removed.
    EXPECT_EQ(Property::cleanPictures(folder, now.addSecs(86400 - 60)), 0);
    EXPECT_EQ(Property::cleanPictures(folder, now.addDays(2)), 2);
    // Sorting by name makes the listing independent of the order in which the file system returns
    // its entries.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left,
        (QStringList { QStringLiteral("main_1003.png.bak"), QStringLiteral("recom_profile_img7"),
            QStringLiteral("to_compare"), QStringLiteral("user_pic") }));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/to_compare/main_1.png")));
    // A folder that does not exist is no failure: nothing is removed and the count is 0.
    EXPECT_EQ(Property::cleanPictures(folder + QStringLiteral("/missing"), now.addDays(2)), 0);
}

TEST(PropertyReading, ClosingStepsKeepWhatTheirKeysDoNotBring)
{
    Property p(object(R"({"board_approval": true, "flip_tax_pct": 2, "commission_type": "Co-broke",
        "number_of_shares": 120, "commission_remarks": "Call first"})"));
    EXPECT_EQ(p.commissionType(), QStringLiteral("TENANT"));
    // This step takes a JSON Boolean and a number, but not their texts: "No" leaves the approval
    // true and "3" leaves the flip tax at 2. The sponsor mark comes as a real false and is taken.
    p.updateBuildingRules(object(R"({"board_approval": "No", "flip_tax_pct": "3", "sponsored": false})"));
    EXPECT_EQ(p.boardApprovalNeeded, true);
    EXPECT_EQ(p.flipTaxPercent, 2.0);
    EXPECT_EQ(p.isSponsorSale, false);
    p.updateBrokerPrivateInformation(object(R"({"commission_type": "", "commission_total": 6})"));
    // An empty commission type is an answer and clears the stored one, while the remarks, whose
    // key is missing, are kept.
    EXPECT_FALSE(p.commissionType());
    EXPECT_EQ(p.totalCommissionPercent, 6.0);
    EXPECT_EQ(p.commissionRemarks, QStringLiteral("Call first"));
    p.updateProperty(object(R"({"id": 1})"));
    // Even a full answer keeps these two when it lacks their keys, unlike the related listings or
    // the amenities, which it would clear.
    EXPECT_EQ(p.buildingShareCount, 120);
    EXPECT_EQ(p.totalCommissionPercent, 6.0);

    // Parties: an empty list or only refused entries keep the earlier ones.
    const char* sale = R"({"parties": [{"buyers": [{"name": "Ann"}], "sellers": [], "price": 5}]})";
    // The sale with Ann as buyer is accepted although its list of sellers is empty; an entry with
    // neither buyers nor sellers, as further down, is refused.
    p.updateParties(object(sale));
    ASSERT_EQ(p.parties.size(), 1);
    p.updateParties(object(R"({"parties": []})"));
    p.updateParties(object(R"({"parties": [{"buyers": [], "sellers": []}]})"));
    EXPECT_EQ(p.parties.size(), 1);
    p.updateListingHistory(object(R"({"history": []})"));
    // An empty history has no entries to take, and none may be made up for it.
    EXPECT_TRUE(p.listingHistory.isEmpty());
}

TEST(PropertyReading, AgentsOfTheListing)
{
    Property p(object(R"({"agents": [
        {"id": 42, "first_name": "Jane", "last_name": "Doe", "email": "jane@moor.example", "phone": "555",
         "agent_image": "https://img.example/jane.png", "brokerage_name": "Moor Realty", "brokerage_id": 3},
        {"id": "43", "first_name": "anna", "last_name": "lee", "initials": ""},
        {"first_name": "", "last_name": "Smith", "brokerage_id": null},
        {"first_name": "Null", "last_name": "NULL"},
        {"email": "only@moor.example"}]})"));
    // Entries with few or unusable names are still agents and keep their place, which the checks
    // by index below depend on.
    ASSERT_EQ(p.agents.size(), 5);
    const Agent& jane = p.agents[0];
    EXPECT_EQ(jane.fullName, QStringLiteral("Jane Doe"));
    EXPECT_EQ(jane.name(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(jane.initials, QStringLiteral("JD"));
    EXPECT_EQ(jane.id, 42);
    EXPECT_EQ(jane.brokerageID, 3);
    EXPECT_EQ(jane.company, QStringLiteral("Moor Realty"));
    EXPECT_EQ(jane.imageURL, QStringLiteral("https://img.example/jane.png"));
    EXPECT_EQ(jane.phone, QStringLiteral("555"));
    // The identifier has to be a number here: the text "43" is not converted and leaves none.
    EXPECT_FALSE(p.agents[1].id);
    // Initials that were given are kept even when empty. Working them out is a separate call,
    // which takes the first letters as they stand, so "anna lee" gives a small "al".
    EXPECT_EQ(p.agents[1].initials, QString());
    EXPECT_EQ(p.agents[1].determineInitials(), QStringLiteral("al"));
    EXPECT_FALSE(p.agents[2].fullName);
    // The full name needs both halves, but name() joins what is there, so an empty first name
    // leaves the joining blank at the front. The initials come from the last name alone.
    EXPECT_EQ(p.agents[2].name(), QStringLiteral(" Smith"));
    EXPECT_EQ(p.agents[2].initials, QStringLiteral("S"));
    EXPECT_FALSE(p.agents[2].brokerageID);
    // Both halves hold the word null in some spelling, which counts as no name, so nothing is put
    // together.
    EXPECT_FALSE(p.agents[3].name());
    EXPECT_FALSE(p.agents[4].name() || p.agents[4].initials);

    // A list with an entry that is not an agent object is not read.
    p.updateProperty(object(R"({"agents": [{"first_name": "Ole"}, "Ida"]})"));
    // The text "Ida" makes the list unfit as a whole, so Ole is not taken either and the earlier
    // five remain.
    EXPECT_EQ(p.agents.size(), 5);
}

TEST(PropertyValues, FeaturesByKind)
{
    Property p(object(R"({"must_have_doorman": true})"));
    EXPECT_TRUE(p.valueForFeature(EntityFeature::Doorman));
    p.toggleFeature(EntityFeature::Doorman);
    EXPECT_FALSE(p.buildingDoorman);
    // The pets rule has three states: unknown, allowed and not allowed. Unknown reads as false, so
    // the first toggle makes it true and the second a definite false; toggling never leads back to
    // unknown.
    ASSERT_FALSE(p.buildingPets);
    EXPECT_FALSE(p.valueForFeature(EntityFeature::Pets));
    p.toggleFeature(EntityFeature::Pets);
    EXPECT_EQ(p.buildingPets, true);
    p.toggleFeature(EntityFeature::Pets);
    EXPECT_EQ(p.buildingPets, false);
    for (auto feature : { EntityFeature::Terrace, EntityFeature::Balcony, EntityFeature::HistoricDistrict }) {
        p.toggleFeature(feature);
        // These kinds have no flag in the listing, so toggling them does nothing and they go on
        // reading as false.
        EXPECT_FALSE(p.valueForFeature(feature));
    }
    // Pairs each kind with the field it must change, so a kind wired to the wrong field is found.
    // The listing was given none of these flags, so one toggle has to turn each of them on.
    const std::pair<EntityFeature, bool Property::*> flags[] = { { EntityFeature::BikeStorage, &Property::buildingBikeStorage },
        { EntityFeature::BuildingLaundry, &Property::buildingLaundry }, { EntityFeature::Elevator, &Property::buildingElevator },
        { EntityFeature::Fireplace, &Property::fireplace }, { EntityFeature::Garage, &Property::buildingGarage },
        { EntityFeature::Garden, &Property::garden }, { EntityFeature::Gym, &Property::buildingGym },
        { EntityFeature::NewDevelopment, &Property::newDevelopment }, { EntityFeature::OutdoorSpace, &Property::outdoorSpace },
        { EntityFeature::Pool, &Property::buildingPool }, { EntityFeature::Prewar, &Property::buildingPrewar },
        { EntityFeature::Rooftop, &Property::buildingRooftop }, { EntityFeature::Storage, &Property::buildingStorage },
        { EntityFeature::UnitLaundry, &Property::unitLaundry } };
    for (const auto& [feature, flag] : flags) {
        SCOPED_TRACE(int(feature));
        p.toggleFeature(feature);
        EXPECT_TRUE(p.*flag);
        EXPECT_TRUE(p.valueForFeature(feature));
    }
}

TEST(PropertyValues, PositionFromMapItemsAndAmenityIcons)
{
    Property p(object(R"({"id": 12})"));
    // Map items hold each coordinate in a list of its own, so their position is read in a
    // different form from the listing's.
    auto item = [](const char* json) { return std::make_shared<MapPropertyItem>(object(json)); };
    p.updateLocation(std::nullopt);
    p.updateLocation(QList<std::shared_ptr<MapPropertyItem>> { item(R"({"id": 11, "location": [[40.1], [-73.1]]})") });
    // Neither a missing list nor an item with another identifier, 11 instead of 12, may place the
    // listing.
    EXPECT_FALSE(p.location);
    p.updateLocation(QList<std::shared_ptr<MapPropertyItem>> { nullptr, item(R"({"id": 11, "location": [[40.1], [-73.1]]})"),
        item(R"({"id": 12, "location": [[40.75], [-73.99]]})") });
    // The search passes over the null entry and the item for 11, and takes the position of the
    // item whose identifier matches.
    EXPECT_EQ(p.location, (Property::Location { 40.75, -73.99 }));
    // A placed listing keeps its position.
    p.updateLocation(QList<std::shared_ptr<MapPropertyItem>> { item(R"({"id": 12, "location": [[1], [2]]})") });
    EXPECT_EQ(p.location, (Property::Location { 40.75, -73.99 }));

    Property amenities(object(R"({"media_room": true, "virtual_doorman": true, "must_have_doorman": true})"));
    const auto with = amenities.amenitiesWithImages();
    const auto without = amenities.amenitiesWithoutImages();
    // The sizes and the loop below belong together: each amenity is in exactly one of the two
    // lists, and nothing is added or lost by the split.
    EXPECT_EQ(with.size() + without.size(), amenities.amenities.size());
    for (const auto& amenity : amenities.amenities)
        EXPECT_NE(with.contains(amenity), without.contains(amenity));
    for (const auto& amenity : with)
        EXPECT_TRUE(amenity->image());
    for (const auto& amenity : without)
        EXPECT_FALSE(amenity->image());
}

TEST(PropertyReading, AmenitiesAreTheListingKeysThatReadAsTrue)
{
    // The state is checked on the way, since an amenity that reads as false must not be in the
    // list at all.
    auto types = [](const Property& p) {
        QStringList keys;
        for (const auto& amenity : p.amenities) {
            EXPECT_EQ(amenity->state(), BoolState::yes);
            keys.append(amenity->type().rawValue());
        }
        return keys;
    };
    // Listing order, whatever the answer's order; texts read as flags; search-only keys are no
    // listing amenities.
    Property p(object(R"({"virtual_doorman": "Yes", "media_room": true, "den": false, "loft": "no",
        "garden": "true", "must_have_doorman": true})"));
    // The keys came in a different order from the one expected here. "no" and false leave the loft
    // and the den out, and must_have_doorman is a search key and adds nothing.
    EXPECT_EQ(types(p), (QStringList { "garden", "media_room", "virtual_doorman" }));

    // A change names only what it changes.
    p.mergeProperty(object(R"({"garden": false, "den": true, "media_room": true})"));
    // The garden goes and the den comes. The den takes its place after the virtual doorman by the
    // fixed order, and the media room, already there, does not appear twice.
    EXPECT_EQ(types(p), (QStringList { "media_room", "virtual_doorman", "den" }));

    // A full answer replaces the list, and one without amenity keys empties it.
    p.updateProperty(object(R"({"loft": true})"));
    // The earlier amenities are gone because this answer does not name them, which is where a full
    // answer differs from the change before it.
    EXPECT_EQ(types(p), (QStringList { "loft" }));
    p.updateProperty(object(R"({"id": 1})"));
    EXPECT_TRUE(p.amenities.isEmpty());
}

TEST(PropertyFiles, CompareFlagFollowsTheCompareFile)
{
    testsupport::TempDir dir;
    // The root is shared by the whole process, so it is put back at the end; otherwise later tests
    // would look into a folder that no longer exists.
    platform::FileLocations::setRoot(dir.path());
    Property p(object(R"({"id": "../1001"})"));
    p.checkForComparisonStatus();
    EXPECT_FALSE(p.toCompare);
    // The compare list's file of the listing: in the documents' "to_compare" folder, by its safe name.
    const QString folder = platform::FileLocations::documents() + QStringLiteral("/to_compare");
    const QString path = folder + u'/' + Property::safeFileName(p.objectId());
    // The path must come from the safe name, since the raw identifier "../1001" would lead out of
    // the folder. An ordinary identifier is used as it stands.
    EXPECT_EQ(Property::comparisonFilePath(p.objectId()), path);
    EXPECT_EQ(Property::comparisonFilePath(QStringLiteral("1001")), folder + QStringLiteral("/1001"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty, because its presence alone marks the listing as being compared.
    file.close();
    p.checkForComparisonStatus();
    EXPECT_TRUE(p.toCompare);
    QFile::remove(path);
    p.checkForComparisonStatus();
    // The flag is also taken back: each check sets it from what is on disk now and does not just
    // switch it on.
    EXPECT_FALSE(p.toCompare);
    platform::FileLocations::setRoot({});
}

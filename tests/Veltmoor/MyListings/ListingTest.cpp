// The new listing's record: its feature flags, what it reads and archives, the saved draft's reader
// and writer, and the features themselves.
#include "Veltmoor/MyListings/Listing.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// Text that does not parse gives an empty object and no error, so a slip in a literal would run as
// "{}".
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(EntityFeature, RawTextsGoBackOnlyExactlyAndEqualityAndHashingFollowThePosition)
{
    // Raw texts match only character for character: case, underscores, doubled spaces and leading
    // spaces all make a text unknown, and nothing is trimmed or folded first.
    const struct
    {
        const char* text;
        std::optional<EntityFeature> feature;
    } cases[] = {
        { "bike storage", EntityFeature::BikeStorage },
        { "Bike storage", std::nullopt },
        { "BIKE STORAGE", std::nullopt },
        { "bike_storage", std::nullopt },
        { "bike  storage", std::nullopt },
        { " gym", std::nullopt },
        { "", std::nullopt },
        { "unit laundry", EntityFeature::UnitLaundry },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntityFeature::fromRawValue(QString::fromLatin1(c.text)), c.feature) << c.text;

    QSet<EntityFeature> seen;
    std::unordered_set<EntityFeature> stdSeen;
    const QList<EntityFeature> all = EntityFeature::allCases();
    // The size pins the number of features, and the loop below then ties each one to its index in
    // this list. Adding or moving a feature changes positions, and with them the hashes.
    ASSERT_EQ(all.size(), 19);
    for (int i = 0; i < all.size(); ++i) {
        const EntityFeature feature = all.at(i);
        EXPECT_EQ(feature.position(), i);
        EXPECT_EQ(EntityFeature::fromRawValue(feature.rawValue()), feature);
        // Equal features must hash alike for both kinds of set. QSet uses qHash and
        // std::unordered_set uses std::hash, so each is filled separately; a set that ended with
        // fewer than 19 members would mean that two features compare equal.
        EXPECT_EQ(qHash(feature), qHash(i));
        seen.insert(feature);
        stdSeen.insert(feature);
    }
    EXPECT_EQ(seen.size(), 19);
    EXPECT_EQ(stdSeen.size(), 19u);
    EXPECT_TRUE(EntityFeature(EntityFeature::Gym) == EntityFeature::Gym);
    EXPECT_FALSE(EntityFeature(EntityFeature::Gym) == EntityFeature(EntityFeature::Pool));
}

TEST(EntityFeature, FeaturesWithoutAPictureOfTheirOwnBorrowOne)
{
    // Two pictures count as the same when they share a cache key or compare equal, so the check
    // holds whether a feature hands out the very same image or an equal one.
    const auto same = [](EntityFeature a, EntityFeature b) {
        return EntityFeature::Image(a).cacheKey() == EntityFeature::Image(b).cacheKey()
            || EntityFeature::Image(a) == EntityFeature::Image(b);
    };
    EXPECT_TRUE(same(EntityFeature::NewDevelopment, EntityFeature::Terrace));
    EXPECT_TRUE(same(EntityFeature::Balcony, EntityFeature::OutdoorSpace));
    EXPECT_TRUE(same(EntityFeature::BuildingLaundry, EntityFeature::UnitLaundry));
}

TEST(Listing, FlagsFollowTheirFeaturesAndFourFeaturesHaveNone)
{
    // Pairs each feature with the field that holds it, so the test reads the field directly as
    // well as through valueForFeature. Going through the methods alone would not notice a feature
    // that is written to and read from the same wrong field. These 15 rows and the 4 features
    // without a flag further down make up all 19.
    const struct
    {
        EntityFeature feature;
        bool Listing::*flag;
    } flagged[] = {
        { EntityFeature::Rooftop, &Listing::buildingRooftop },
        { EntityFeature::Pool, &Listing::buildingPool },
        { EntityFeature::Garage, &Listing::buildingGarage },
        { EntityFeature::BuildingLaundry, &Listing::buildingLaundry },
        { EntityFeature::Gym, &Listing::buildingGym },
        { EntityFeature::Pets, &Listing::buildingPets },
        { EntityFeature::Prewar, &Listing::buildingPrewar },
        { EntityFeature::Elevator, &Listing::buildingElevator },
        { EntityFeature::Doorman, &Listing::buildingDoorman },
        { EntityFeature::Storage, &Listing::buildingStorage },
        { EntityFeature::BikeStorage, &Listing::buildingBikeStorage },
        { EntityFeature::Garden, &Listing::garden },
        { EntityFeature::UnitLaundry, &Listing::unitLaundry },
        { EntityFeature::Fireplace, &Listing::fireplace },
        { EntityFeature::OutdoorSpace, &Listing::outdoorSpace },
    };
    Listing draft;
    // A new listing has the identifier "0", unlike the "NA" of one whose raw data holds no usable
    // identifier.
    EXPECT_EQ(draft.objectId(), QStringLiteral("0"));
    for (const EntityFeature feature : EntityFeature::allCases())
        EXPECT_FALSE(draft.valueForFeature(feature)) << feature.rawValue().toStdString();
    for (const auto& row : flagged) {
        draft.toggleFeature(row.feature);
        EXPECT_TRUE(draft.*row.flag) << row.feature.rawValue().toStdString();
        EXPECT_TRUE(draft.valueForFeature(row.feature));
        // Only its own flag moved.
        EXPECT_EQ(draft.selectedFeatures(), QList<EntityFeature> { row.feature });
        // Switched off again so that the one draft serves every row and the next selectedFeatures
        // holds a single feature.
        draft.toggleFeature(row.feature);
        EXPECT_FALSE(draft.*row.flag);
    }
    for (const EntityFeature feature :
        { EntityFeature::Balcony, EntityFeature::HistoricDistrict, EntityFeature::NewDevelopment, EntityFeature::Terrace }) {
        // Toggling a feature without a flag changes nothing and raises no error, so a caller
        // learns that it was not kept only by asking for its value.
        draft.toggleFeature(feature);
        EXPECT_FALSE(draft.valueForFeature(feature));
        EXPECT_TRUE(draft.selectedFeatures().isEmpty());
    }
    // Outdoor space is offered by both steps and is one flag.
    draft.outdoorSpace = true;
    EXPECT_TRUE(draft.valueForFeature(EntityFeature::OutdoorSpace));
    EXPECT_TRUE(Constants::Features::Building().contains(EntityFeature::OutdoorSpace));
    EXPECT_TRUE(Constants::Features::Unit().contains(EntityFeature::OutdoorSpace));
}

TEST(Listing, RawDataGivesOnlyTheIdentifierAndTheArchiveKeepsOnlyThat)
{
    // A whole number becomes its text, and a text is taken as it stands, even "abc". A missing
    // identifier, a fraction or an array gives "NA". The other keys are ignored: must_have_rooftop
    // is true in the first case and the flag stays off.
    const struct
    {
        const char* raw;
        const char* id;
    } cases[] = {
        { R"({"id": 42, "must_have_rooftop": true, "num_bedrooms": 3})", "42" },
        { R"({"id": "abc"})", "abc" },
        { R"({"must_have_rooftop": true})", "NA" },
        { R"({"id": 4.5})", "NA" },
        { R"({"id": [1]})", "NA" },
    };
    for (const auto& c : cases) {
        const Listing listing(json(c.raw));
        EXPECT_EQ(listing.objectId(), QLatin1String(c.id)) << c.raw;
        EXPECT_FALSE(listing.buildingRooftop);
        EXPECT_TRUE(listing.selectedFeatures().isEmpty());
        EXPECT_FALSE(listing.savedDraft);
    }

    platform::KeyedUnarchiver::registerClass<Listing>();
    Listing listing(json(R"({"id": 7})"));
    // A flag and a saved draft are both set before archiving, so finding neither afterwards shows
    // that the archive dropped them and not that they were never there.
    listing.toggleFeature(EntityFeature::Gym);
    listing.savedDraft = ListingDraft { .id = 7 };
    const auto back = platform::KeyedUnarchiver::unarchivedObject<Listing>(platform::KeyedArchiver::archivedData(listing));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->objectId(), QStringLiteral("7"));
    EXPECT_FALSE(back->buildingGym);
    EXPECT_FALSE(back->savedDraft);
}

TEST(ListingDraft, ReadsTheServersDraftByTheConventionsAndWritesItBack)
{
    // Mixes good and bad values to show what each field accepts. Identifiers may come as numbers
    // or as numeric text, so "31" and "12" are read. In the features, the unknown "moat", the
    // number 4 and the second "doorman" are dropped and the order is kept. Unit fields become
    // text, 950000.0 turning into "950000" and null into an empty text. Of the photos only 5 and
    // "6" remain, since "x", -1 and 7.5 are not positive whole numbers.
    const std::optional<ListingDraft> draft = ListingDraft::fromJSON(json(R"({
        "id": "31", "status": "submitted", "building_id": "12", "address": "1 Harbor Way", "neighborhood": "Old Town",
        "features": ["doorman", "moat", 4, "balcony", "doorman"],
        "unit": {"unit": "4B", "num_bedrooms": 2, "num_baths": "1.5", "listing_price": 950000.0, "sqft": null},
        "description": "Bright", "photos": [5, "6", "x", -1, 7.5], "floorplans": [],
        "updated_at": "2026-12-18T08:01:02.123+0000"})"));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->id, 31);
    EXPECT_EQ(draft->status, ListingDraft::Status::submitted);
    EXPECT_EQ(draft->buildingId, 12);
    EXPECT_EQ(draft->features, (QList<EntityFeature> { EntityFeature::Doorman, EntityFeature::Balcony }));
    EXPECT_EQ(draft->unit.unit, QStringLiteral("4B"));
    EXPECT_EQ(draft->unit.numBedrooms, QStringLiteral("2"));
    EXPECT_EQ(draft->unit.numBaths, QStringLiteral("1.5"));
    EXPECT_EQ(draft->unit.listingPrice, QStringLiteral("950000"));
    EXPECT_EQ(draft->unit.sqft, QString());
    EXPECT_EQ(draft->photos, (QList<qint64> { 5, 6 }));
    ASSERT_TRUE(draft->updatedAt);
    EXPECT_EQ(draft->updatedAt->toUTC(), QDateTime(QDate(2026, 12, 18), QTime(8, 1, 2, 123), Qt::UTC));

    const QJsonObject body = draft->toJSON();
    // The identifier is left out of what is written, so this body alone could not be read back:
    // fromJSON refuses a draft without one.
    EXPECT_FALSE(body.contains("id"));
    EXPECT_EQ(body.value("status"), QLatin1String("submitted"));
    EXPECT_EQ(body.value("building_id").toInteger(), 12);
    EXPECT_EQ(body.value("features").toArray(), (QJsonArray { "doorman", "balcony" }));
    // All eight unit fields are written, although only four arrived with a value.
    EXPECT_EQ(body.value("unit").toObject().size(), 8);
    EXPECT_EQ(body.value("photos").toArray(), (QJsonArray { 5, 6 }));
    // What it writes reads back the same.
    QJsonObject stored = body;
    // Put back by hand, as a stored draft would carry them, so that the comparison below covers
    // every field.
    stored.insert("id", 31);
    stored.insert("updated_at", "2026-12-18T08:01:02.123+0000");
    EXPECT_EQ(ListingDraft::fromJSON(stored), draft);

    for (const char* refused : { R"({})", R"({"id": "x"})", R"({"id": 0})", R"({"id": null})" })
        EXPECT_FALSE(ListingDraft::fromJSON(json(refused))) << refused;
    // Everything else may be missing or of another kind.
    const std::optional<ListingDraft> bare
        = ListingDraft::fromJSON(json(R"({"id": 3, "unit": [], "features": "gym", "building_id": {}, "address": 5})"));
    ASSERT_TRUE(bare);
    // A missing status reads as draft.
    EXPECT_EQ(bare->status, ListingDraft::Status::draft);
    EXPECT_FALSE(bare->buildingId);
    EXPECT_TRUE(bare->features.isEmpty());
    // A number is not turned into text here, unlike in the unit's fields, where the bedrooms sent
    // as 2 became "2".
    EXPECT_EQ(bare->address, QString());
}

TEST(ListingDraft, ItsTitleIsTheAddressWithItsUnit)
{
    // The unit follows the address after a space and gets a "#" unless it already has one.
    // Surrounding spaces are trimmed from the address, and a unit of spaces alone counts as none,
    // so neither leaves a stray space or a lone "#". Without an address the title is just the
    // unit, "#PH".
    const struct
    {
        const char* address;
        const char* unit;
        const char* title;
    } cases[] = {
        { "10 Harbor Street", "4B", "10 Harbor Street #4B" },
        { "10 Harbor Street", "#4B", "10 Harbor Street #4B" },
        { "10 Harbor Street ", "  ", "10 Harbor Street" },
        { "", "PH", "#PH" },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        ListingDraft draft;
        draft.address = QString::fromLatin1(c.address);
        draft.unit.unit = QString::fromLatin1(c.unit);
        EXPECT_EQ(draft.title(), QString::fromLatin1(c.title)) << c.address << " / " << c.unit;
    }
}

TEST(Listing, ReopenedOnASavedDraftItsFeaturesAreOnAndBalconyIsNotKept)
{
    ListingDraft draft;
    draft.id = 9;
    draft.features = { EntityFeature::Gym, EntityFeature::OutdoorSpace, EntityFeature::Balcony };
    const std::shared_ptr<Listing> listing = Listing::fromSavedDraft(draft);
    EXPECT_EQ(listing->objectId(), QStringLiteral("9"));
    // Balcony has no flag on a listing, so of the draft's three features only two are on after
    // reopening.
    EXPECT_EQ(listing->selectedFeatures(), (QList<EntityFeature> { EntityFeature::Gym, EntityFeature::OutdoorSpace }));
    ASSERT_TRUE(listing->savedDraft);
    EXPECT_EQ(listing->savedDraft->id, 9);
}

} // namespace

#include "Veltmoor/Models/Entity.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using modelfixtures::object;

namespace {

std::shared_ptr<Tag> tag(qint64 id, const QString& name)
{
    auto made = std::make_shared<Tag>(name);
    made->id = id;
    return made;
}

QStringList tagNames(const TagList& tags)
{
    QStringList names;
    for (const auto& t : tags)
        names.append(t ? t->name : QStringLiteral("<null>"));
    return names;
}

// A building answer that names the building under both the old and the display keys.
const char* kBuildingJson = R"({"id": 88, "type": "Building", "name": "The Ansonia", "display_name": "The Ansonia",
    "address": "2109 Broadway", "display_address": "2109 Broadway", "tags": [{"id": 3, "name": "Prewar"}]})";

} // namespace

TEST(EntityType, RawValuesAndNames)
{
    EXPECT_EQ(EntityType::fromRawValue(0), EntityType::property);
    EXPECT_EQ(EntityType::fromRawValue(1), EntityType::building);
    EXPECT_FALSE(EntityType::fromRawValue(2));
    EXPECT_FALSE(EntityType::fromRawValue(-1));
    EXPECT_EQ(EntityType(EntityType::property).typeString(), "Listing");
    EXPECT_EQ(EntityType(EntityType::building).typeString(), "Building");
}

TEST(EntityReading, AListingItemWrapsTheListingBuiltFromTheWholeObject)
{
    const Entity item(object(R"({"id": 7001, "type": "Listing", "status_code": 500,
        "address_with_unit": "14 Harbor Street #4A", "marketing_description": "Sunny",
        "main_img": "https://img.example/7001/main.jpg", "tags": [{"id": 1, "name": "Favourites"}]})"));
    EXPECT_EQ(item.type(), EntityType::property);
    ASSERT_TRUE(item.property());
    EXPECT_FALSE(item.building());
    EXPECT_EQ(item.objectId(), "7001");
    EXPECT_EQ(item.recordType(), RecordType::sales);
    EXPECT_EQ(item.status(), ListingStatusCode::sold);
    EXPECT_EQ(item.reportStatus(), ReportListingStatus::sold);
    EXPECT_EQ(item.description(), "Sunny");
    // The address with the unit is the listing's display text, not its address.
    EXPECT_FALSE(item.address());
    EXPECT_EQ(item.mainImgURL(), QUrl("https://img.example/7001/main.jpg"));
    EXPECT_EQ(tagNames(item.tags()), QStringList { "Favourites" });

    const Entity addressed(object(R"({"id": 7002, "type": "Listing", "address_with_unit": "14 Harbor Street #4A",
        "address_with_unit_hashed": "14 Harbor St"})"));
    EXPECT_EQ(addressed.address(), "14 Harbor St");
}

TEST(EntityReading, TagsTheTagRecordRefusesAreLeftOut)
{
    const char* tags = R"("tags": [{"id": 1, "name": "A"}, {"id": 2, "alert": true}, {"tag_id": 3, "text": "C"}])";
    for (const char* kind : { R"("type": "Listing")", R"("type": "Building")" }) {
        SCOPED_TRACE(kind);
        const Entity item(object(QStringLiteral("{\"id\": 5, %1, %2}").arg(kind, tags).toUtf8().constData()));
        EXPECT_EQ(tagNames(item.tags()), (QStringList { "A", "C" }));
    }
}

TEST(EntityReading, ABuildingItemWrapsTheBuildingBuiltFromTheWholeObject)
{
    const Entity item(object(kBuildingJson));
    EXPECT_EQ(item.type(), EntityType::building);
    ASSERT_TRUE(item.building());
    EXPECT_FALSE(item.property());
    EXPECT_EQ(item.objectId(), "88");
    EXPECT_EQ(item.recordType(), RecordType::building);
    // A building has no listing status, so a report files it under off-market.
    EXPECT_EQ(item.status(), ListingStatusCode::unknown);
    EXPECT_EQ(item.reportStatus(), ReportListingStatus::offMarket);
    EXPECT_EQ(item.description(), "");
    EXPECT_EQ(item.address(), "The Ansonia");
    EXPECT_EQ(tagNames(item.tags()), QStringList { "Prewar" });
}

TEST(EntityReading, ABuildingWithoutANameGoesByItsAddress)
{
    const Entity item(object(R"({"id": 89, "type": "Building", "address": "1 Main St", "display_address": "1 Main St"})"));
    EXPECT_EQ(item.address(), "1 Main St");
}

TEST(EntityReading, AnUnknownKindGivesAListingItemThatWrapsNothing)
{
    const char* cases[] = {
        R"({"id": 1, "type": "listing"})",
        R"({"id": 1, "type": "LISTING"})",
        R"({"id": 1, "type": 0})",
        R"({"id": 1, "type": null})",
        R"({"id": 1})",
        R"({"id": 1, "type": "Agent"})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        const Entity item(object(json));
        EXPECT_EQ(item.type(), EntityType::property);
        EXPECT_FALSE(item.property());
        EXPECT_FALSE(item.building());
        EXPECT_EQ(item.objectId(), "");
        EXPECT_TRUE(item.tags().isEmpty());
        EXPECT_EQ(item.recordType(), RecordType::none);
        EXPECT_FALSE(item.mainImgURL());
        EXPECT_EQ(item.status(), ListingStatusCode::unknown);
        EXPECT_EQ(item.reportStatus(), ReportListingStatus::offMarket);
        EXPECT_EQ(item.description(), "");
        EXPECT_FALSE(item.address());
    }
}

TEST(EntityReading, WrappedListingsAnswerForTheirRecord)
{
    // A listing without an identifier is "NA", not the empty text.
    EXPECT_EQ(Entity(std::make_shared<Property>(object(R"({"listing_price": 5})"))).objectId(), "NA");
    // A rental is a rental; an empty tag list is the listing's own.
    const Entity rental(std::make_shared<Property>(object(R"({"id": 2, "sale_or_rental": "R", "tags": []})")));
    EXPECT_EQ(rental.recordType(), RecordType::rentals);
    EXPECT_TRUE(rental.tags().isEmpty());

    // A closed deal falls in its kind's section whatever side its code names: a sale coded rented is
    // among the sales, a rental coded sold among the rentals.
    const struct {
        int code;
        const char* side;
        std::optional<ReportListingStatus> section;
        int shown;
    } statuses[] = {
        { 100, "S", ReportListingStatus::active, 100 },
        { 200, "S", ReportListingStatus::active, 200 },
        { 240, "R", ReportListingStatus::inContract, 240 },
        { 300, "S", ReportListingStatus::offMarket, 300 },
        { 600, "S", ReportListingStatus::offMarket, 600 },
        { 640, "R", ReportListingStatus::offMarket, 640 },
        { 400, "R", ReportListingStatus::rented, 400 },
        { 500, "S", ReportListingStatus::sold, 500 },
        { 400, "S", ReportListingStatus::sold, 500 },
        { 500, "R", ReportListingStatus::rented, 400 },
        { 840, "S", std::nullopt, 850 },
        { 850, "R", std::nullopt, 840 },
        { 25, "S", std::nullopt, 25 },
        { 810, "R", std::nullopt, 810 },
        { 999, "S", std::nullopt, 999 },
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(std::to_string(c.code) + c.side);
        const Entity item(std::make_shared<Property>(
            QJsonObject { { "id", 1 }, { "status_code", c.code }, { "sale_or_rental", c.side } }));
        EXPECT_EQ(item.status(), ListingStatusCode::fromRawValue(c.shown).value());
        EXPECT_EQ(item.reportStatus(), c.section);
    }
}

TEST(EntityTags, AddingAndRemovingWorkOnTheWrappedRecordsOwnList)
{
    auto listing = std::make_shared<Property>(object(R"({"id": 5, "tags": [{"id": 1, "name": "A"}]})"));
    Entity item(listing);
    item.addTag(tag(2, "B"));
    item.addTag(tag(2, "B"));
    EXPECT_EQ(tagNames(listing->tags()), (QStringList { "A", "B", "B" }));
    // Only the first tag with the identifier goes, whatever its name.
    item.removeExistingTag(tag(2, "renamed"));
    EXPECT_EQ(tagNames(listing->tags()), (QStringList { "A", "B" }));
    item.removeExistingTag(tag(99, "A"));
    EXPECT_EQ(tagNames(listing->tags()), (QStringList { "A", "B" }));
    item.removeExistingTag(nullptr);
    EXPECT_EQ(tagNames(listing->tags()), (QStringList { "A", "B" }));
    item.resetTags({ tag(7, "Z"), tag(6, "Y") });
    EXPECT_EQ(tagNames(listing->tags()), (QStringList { "Z", "Y" }));

    auto building = std::make_shared<Building>(object(kBuildingJson));
    Entity buildingItem(building);
    buildingItem.addTag(tag(4, "Doorman"));
    EXPECT_EQ(tagNames(building->tags()), (QStringList { "Prewar", "Doorman" }));
    buildingItem.removeExistingTag(tag(3, ""));
    EXPECT_EQ(tagNames(building->tags()), QStringList { "Doorman" });
}

TEST(EntityTags, AnItemThatWrapsNothingChangesNothing)
{
    Entity nothing(object(R"({"type": "Agent"})"));
    nothing.addTag(tag(1, "A"));
    nothing.resetTags({ tag(1, "A") });
    nothing.removeExistingTag(tag(1, "A"));
    EXPECT_TRUE(nothing.tags().isEmpty());

    // A building item whose building was taken away does not reach for a listing.
    auto listing = std::make_shared<Property>(object(R"({"id": 5})"));
    Entity mismatched(std::make_shared<Building>(object(kBuildingJson)));
    mismatched.setBuilding(nullptr);
    mismatched.setProperty(listing);
    mismatched.addTag(tag(1, "A"));
    EXPECT_TRUE(listing->tags().isEmpty());
}

TEST(EntityCopy, SharesTheRecordButNotTheSelectionOrTheForm)
{
    auto listing = std::make_shared<Property>(object(R"({"id": 5})"));
    Entity source(listing);
    source.photos = { std::make_shared<DMPhoto>("https://img.example/1.jpg") };
    Form form;
    form.elements = { Element(UIType::singleLine, QStringLiteral("listing.sqft"), QStringLiteral("900")) };
    source.setListingEdit(form);

    Entity copied = source.copy();
    EXPECT_EQ(copied.type(), EntityType::property);
    EXPECT_EQ(copied.property(), listing);
    EXPECT_FALSE(copied.listingEdit());
    ASSERT_EQ(copied.photos.size(), 1);
    EXPECT_EQ(copied.photos.first(), source.photos.first());

    copied.addTag(tag(1, "Shared"));
    EXPECT_EQ(tagNames(source.tags()), QStringList { "Shared" });
    copied.isSelected = true;
    EXPECT_FALSE(source.isSelected);
    copied.photos.clear();
    EXPECT_EQ(source.photos.size(), 1);
}

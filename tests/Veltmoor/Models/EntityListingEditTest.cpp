/*
 * Tests how an Entity handles a listing's images and its edit form. The image tests cover the
 * split into photos and floor plans, the dropping of placeholders and the filling of the item's
 * photo lists. The form tests follow a round trip: setupListingEdit fills a form from the listing,
 * listingChanges reduces the form to the values that differ, and mergeListingEdit applies those
 * and returns the keys it rejected. A second path builds a new listing from a form through
 * listingJson. Item and test share one Property by pointer, so a merge is visible through the
 * test's own pointer.
 */
#include "Veltmoor/Models/Entity.h"

#include "ModelFixtures.h"
#include "support/TestSupport.h"
#include "Veltmoor/Extension/ImageCache.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using modelfixtures::object;

namespace {

// This belongs to the default web domain. It counts as a placeholder only while
// VELTMOOR_WEB_DOMAIN does not name another one.
const QString kPlaceholder = QStringLiteral("https://www.veltmoor.com/assets/placeholders/listing.png");

// The listing gets only the full image list and the photos. Nothing names the floor plans, so the
// item has to work them out from the difference.
std::shared_ptr<Property> listingWithImages(const QStringList& all, const QStringList& photos)
{
    return std::make_shared<Property>(QJsonObject { { "id", 7001 },
        { "image_list_original", QJsonArray::fromStringList(all) },
        { "image_list_without_floorplans", QJsonArray::fromStringList(photos) } });
}

// Tests compare addresses when the photo records may be copies, since comparing the lists
// themselves compares pointers.
QStringList urlsOf(const DMPhotoList& photos)
{
    QStringList urls;
    for (const auto& photo : photos)
        urls.append(photo->urlString);
    return urls;
}

// A show sheet as the report wizard describes it: photos, floor plans and keyed texts.
Form showSheet(const QStringList& keys)
{
    // The first two elements have no key: halfWidth takes the photos and fullWidth the floor
    // plans. The keyed texts therefore start at index 2, which several tests rely on.
    Form form;
    form.title = QStringLiteral("Show sheet");
    form.elements.append(Element(UIType::halfWidth, std::nullopt));
    form.elements.append(Element(UIType::fullWidth, std::nullopt));
    for (const QString& key : keys)
        form.elements.append(Element(UIType::singleLine, key));
    return form;
}

// Returns the first match, or null. The pointer leads into the form's own list, so it is valid
// only while the form lives and its elements are not changed. An element without a key does not
// match even an empty key, because an unset optional differs from every text.
const Element* elementWithKey(const Form& form, const QString& key)
{
    for (const Element& element : form.elements)
        if (element.key == key)
            return &element;
    return nullptr;
}

// A sold listing with the fields an edit must not lose.
const char* kSoldListing = R"({"id": 7001, "status_code": 500, "listing_price": 1250000, "sqft": 900,
    "num_bedrooms": 2, "num_baths": 1.5, "media_room": true, "must_have_doorman": true, "building_doorman": true,
    "address_with_unit": "14 Harbor Street #4A", "marketing_description": "Sunny corner unit",
    "list_date": "2026-01-15T10:00:00.000-0500", "year_built": 1925,
    "similar_listings": [{"id": 7002}], "other_listings_in_building": [{"id": 7005}]})";

} // namespace

TEST(EntityPhotos, PhotosAndFloorPlansWithoutPlaceholders)
{
    const struct {
        const char* name;
        QStringList all;
        QStringList photos;
        QStringList expectedPhotos;
        QStringList expectedPlans;
    } cases[] = {
        { "the images that are not photos are floor plans, in list order",
            { "https://img.example/a/plan.png", "https://img.example/a/1.jpg", "https://img.example/a/2.jpg" },
            { "https://img.example/a/1.jpg", "https://img.example/a/2.jpg" },
            { "https://img.example/a/1.jpg", "https://img.example/a/2.jpg" }, { "https://img.example/a/plan.png" } },
        { "a photo's file name under another folder is that photo",
            { "https://img.example/large/1.jpg", "https://img.example/a/plan.png" }, { "https://img.example/a/1.jpg" },
            { "https://img.example/a/1.jpg" }, { "https://img.example/a/plan.png" } },
        { "placeholders are dropped from both lists",
            { "https://img.example/a/1.jpg", kPlaceholder, "https://img.example/a/plan.png" },
            { kPlaceholder, "https://img.example/a/1.jpg" }, { "https://img.example/a/1.jpg" },
            { "https://img.example/a/plan.png" } },
        { "no photos, no floor plans", { "https://img.example/a/plan.png" }, {}, {}, {} },
        { "only placeholder photos, no floor plans", { "https://img.example/a/plan.png", kPlaceholder }, { kPlaceholder },
            {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity item(listingWithImages(c.all, c.photos));
        EXPECT_EQ(item.photoUrlStrings(), c.expectedPhotos);
        EXPECT_EQ(item.floorplanImageUrlStrings(), c.expectedPlans);
        // The QUrl forms are checked by count only; the texts above already fix content and order.
        EXPECT_EQ(item.photoUrls().size(), c.expectedPhotos.size());
        EXPECT_EQ(item.floorplanImageUrls().size(), c.expectedPlans.size());
    }

    // An item that holds a building has neither photos nor floor plans.
    const Entity building(std::make_shared<Building>(object(R"({"id": 3})")));
    EXPECT_TRUE(building.photoUrls().isEmpty());
    EXPECT_TRUE(building.floorplanImageUrls().isEmpty());
}

TEST(EntityPhotos, ThePlaceholderDomainIsASetting)
{
    // With this domain set, the image under cdn.market.test is dropped, while the usual
    // placeholder passes as an ordinary photo.
    qputenv("VELTMOOR_WEB_DOMAIN", "market.test");
    const Entity item(listingWithImages({ "https://img.example/1.jpg" },
        { "https://cdn.market.test/assets/placeholders/x.png", kPlaceholder, "https://img.example/1.jpg" }));
    EXPECT_EQ(item.photoUrlStrings(), (QStringList { kPlaceholder, "https://img.example/1.jpg" }));
    // The environment belongs to the whole process, so the variable must be removed before other
    // tests run. The check below also shows that the marker follows the environment and is not
    // kept from the first use.
    qunsetenv("VELTMOOR_WEB_DOMAIN");
    EXPECT_EQ(Entity::placeholderMarker(), ".veltmoor.com/assets/placeholders/");
}

TEST(EntityPhotos, PhotoRecordsAreNumberedAndStartLoadingTheirImages)
{
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    // A real image on disk lets the load succeed without a network.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    // The address is fully encoded, so a temporary path with spaces or other special characters
    // still forms a valid URL.
    const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);

    // An empty item is enough, because preloadPhotos works from the addresses it is given and not
    // from a listing.
    const Entity item;
    // The last two addresses name files this test does not create, yet each still gets a record.
    // The ids are the positions in the given list, here 0, 1 and 2.
    const DMPhotoList made = item.preloadPhotos({ url, "file:///nowhere/b.png", "file:///nowhere/c.png" });
    ASSERT_EQ(made.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i]->id, i);
        EXPECT_FALSE(made[i]->isSelected);
    }
    EXPECT_EQ(made[0]->urlString, url);
    // The image may arrive after preloadPhotos has returned, so the test waits for the cache,
    // which is asked by the same address text.
    EXPECT_TRUE(testsupport::waitUntil([&] { return ImageCacheExtension::imageFromMemory(url).has_value(); }));
    EXPECT_TRUE(item.preloadPhotos({}).isEmpty());
}

TEST(EntityPhotos, FillingTheListsOnceKeepsTheUsersChoices)
{
    Entity item(listingWithImages({ "file:///x/1.jpg", "file:///x/plan.png" }, { "file:///x/1.jpg" }));
    item.preloadPhotoAndFloorplan();
    ASSERT_EQ(urlsOf(item.photos), QStringList { "file:///x/1.jpg" });
    ASSERT_EQ(urlsOf(item.floorplans), QStringList { "file:///x/plan.png" });
    // Holding the pointer lets the test see whether the second call keeps this very record. A
    // rebuilt list would have the same address but would lose the selection.
    const auto photo = item.photos.first();
    photo->isSelected = true;
    item.preloadPhotoAndFloorplan();
    EXPECT_EQ(item.photos.first(), photo);
    EXPECT_TRUE(item.photos.first()->isSelected);
}

TEST(EntityListingEdit, FillingAFormShowsTheListingsValues)
{
    Entity item(std::make_shared<Property>(object(kSoldListing)));
    // The listing JSON has no images, so the photos in the filled form can come only from the
    // lists set here.
    item.photos = { std::make_shared<DMPhoto>("file:///x/1.jpg"), std::make_shared<DMPhoto>("file:///x/2.jpg") };
    item.floorplans = { std::make_shared<DMPhoto>("file:///x/plan.png") };
    item.photos[1]->isSelected = true;

    // The part after the dot names the field, with or without a prefix: "details.num_baths" and
    // "sqft" both find their values. A name the listing does not have gives an empty text.
    Form form = showSheet({ "listing.address_with_unit", "listing.price", "sqft", "details.num_baths",
        "listing.list_date", "amenities.media_room", "listing.no_such_key" });
    // The keys "" and "." name no field, so these elements keep their own text, as does the one
    // without a key. That differs from an unknown name, whose text becomes empty.
    form.elements.append(Element(UIType::singleLine, QStringLiteral(""), QStringLiteral("kept")));
    form.elements.append(Element(UIType::singleLine, QStringLiteral("."), QStringLiteral("kept too")));
    form.elements.append(Element(UIType::multiLine, std::nullopt, QStringLiteral("no key")));

    const std::optional<Form> filled = item.setupListingEdit(form);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->title, "Show sheet");
    // The fallback text keeps an unset text apart from an empty one. The result of the lookup is
    // used unchecked, so only keys present in the form may be passed.
    auto text = [&](const char* key) { return elementWithKey(*filled, key)->text.value_or("<none>"); };
    EXPECT_EQ(text("listing.address_with_unit"), "14 Harbor Street #4A");
    // Numbers and dates are shown as text, so that handing the form back loses nothing.
    EXPECT_EQ(text("listing.price"), "1250000");
    EXPECT_EQ(text("sqft"), "900");
    EXPECT_EQ(text("details.num_baths"), "1.5");
    // Only the date is shown; the time of day and the offset of the listing's value are left out.
    EXPECT_EQ(text("listing.list_date"), "2026-01-15");
    // The listing has true here, but a Boolean gets no text. An empty text must therefore not be
    // taken as false when the form comes back.
    EXPECT_EQ(text("amenities.media_room"), "");
    EXPECT_EQ(text("listing.no_such_key"), "");
    EXPECT_EQ(text(""), "kept");
    EXPECT_EQ(text("."), "kept too");
    EXPECT_EQ(filled->elements.last().text, "no key");

    // The photo elements hold copies: choosing in the form does not reach the item yet.
    ASSERT_EQ(urlsOf(filled->elements[0].photos), urlsOf(item.photos));
    EXPECT_EQ(urlsOf(filled->elements[1].photos), urlsOf(item.floorplans));
    // This compares pointers: the addresses are equal, but the records are different objects.
    EXPECT_NE(filled->elements[0].photos[0], item.photos[0]);
    EXPECT_TRUE(filled->elements[0].photos[1]->isSelected);
    filled->elements[0].photos[0]->isSelected = true;
    EXPECT_FALSE(item.photos[0]->isSelected);
    // Filling a form does not store it. The item has a listing edit only after setListingEdit.
    EXPECT_FALSE(item.listingEdit());

    EXPECT_FALSE(item.setupListingEdit(std::nullopt));
}

// Without a listing the keyed texts are set to empty, not left unset, and the photo elements stay
// empty.
TEST(EntityListingEdit, WithoutAListingEveryKeyedElementIsEmpty)
{
    const Entity building(std::make_shared<Building>(object(R"({"id": 3})")));
    const std::optional<Form> filled
        = building.setupListingEdit(showSheet({ "listing.address_with_unit", "listing.price" }));
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->elements[2].text, "");
    EXPECT_EQ(filled->elements[3].text, "");
    EXPECT_TRUE(filled->elements[0].photos.isEmpty());
}

TEST(EntityListingEdit, StoringAFormTakesItsPhotoChoicesBack)
{
    Entity item(std::make_shared<Property>(object(R"({"id": 1})")));
    const auto oldPhoto = std::make_shared<DMPhoto>("file:///x/old.jpg");
    item.photos = { oldPhoto };

    // This form has no photo elements, so storing it must leave the item's photos alone rather
    // than clear them.
    Form keyedOnly = showSheet({});
    keyedOnly.elements.clear();
    keyedOnly.elements.append(Element(UIType::singleLine, QStringLiteral("sqft"), QStringLiteral("1")));
    item.setListingEdit(keyedOnly);
    EXPECT_EQ(item.photos, DMPhotoList { oldPhoto });
    EXPECT_TRUE(item.floorplans.isEmpty());

    Form form = showSheet({});
    const DMPhotoList chosen { std::make_shared<DMPhoto>("file:///x/1.jpg"), std::make_shared<DMPhoto>("file:///x/2.jpg") };
    form.elements[0].photos = chosen;
    const DMPhotoList later { std::make_shared<DMPhoto>("file:///x/3.jpg") };
    // A second halfWidth element follows the first, so the form offers two photo lists and the
    // item must settle on one.
    form.elements.append(Element(UIType::halfWidth, std::nullopt));
    form.elements.last().photos = later;
    form.elements[1].photos = { std::make_shared<DMPhoto>("file:///x/plan.png") };
    item.setListingEdit(form);
    // The item holds the form's own photos; the last photo element wins.
    EXPECT_EQ(item.photos, later);
    EXPECT_EQ(item.floorplans, form.elements[1].photos);
    ASSERT_TRUE(item.listingEdit());

    // Removing the stored form does not undo its effect: the photos taken from it stay.
    item.setListingEdit(std::nullopt);
    EXPECT_FALSE(item.listingEdit());
    EXPECT_EQ(item.photos, later);
}

TEST(EntityListingEdit, AnItemFromAFormReadsTheFormsValues)
{
    Form form;
    // The texts are written as a person might type them, with a currency sign, thousands
    // separators and spaces around a number. "$1,250,000" must become 1250000 and " 2.5 " must
    // become 2.5, while "high" is no number for a floor.
    form.elements = { Element(UIType::singleLine, QStringLiteral("subject.address_with_unit"), QStringLiteral("1 Main St #2")),
        Element(UIType::singleLine, QStringLiteral("subject.sqft"), QStringLiteral("1,250")),
        Element(UIType::singleLine, QStringLiteral("subject.num_bedrooms"), QStringLiteral("3")),
        Element(UIType::singleLine, QStringLiteral("subject.listing_price"), QStringLiteral("$1,250,000")),
        Element(UIType::singleLine, QStringLiteral("subject.num_baths"), QStringLiteral(" 2.5 ")),
        Element(UIType::singleLine, QStringLiteral("subject.num_rooms"), QStringLiteral("5")),
        Element(UIType::singleLine, QStringLiteral("subject.hoa_fee"), QStringLiteral("$1,200.50")),
        Element(UIType::singleLine, QStringLiteral("subject.list_date"), QStringLiteral("2026-01-15")),
        Element(UIType::singleLine, QStringLiteral("subject.year_built"), QStringLiteral("")),
        Element(UIType::singleLine, QStringLiteral("subject.floor_number"), QStringLiteral("high")) };

    // The form's texts in the kinds the listing reads: numbers for the price, counts and areas.
    const QJsonObject json = Entity::listingJson(form);
    EXPECT_EQ(json.value("listing_price"), QJsonValue(1250000.0));
    EXPECT_EQ(json.value("sqft"), QJsonValue(1250));
    EXPECT_EQ(json.value("num_bedrooms"), QJsonValue(3));
    EXPECT_EQ(json.value("num_baths"), QJsonValue(2.5));
    EXPECT_EQ(json.value("address_with_unit"), QJsonValue("1 Main St #2"));
    // Empty texts and numbers that do not read are no values.
    EXPECT_FALSE(json.contains("year_built"));
    EXPECT_FALSE(json.contains("floor_number"));

    // Building the item from the form gives it a new listing but does not store the form as its
    // listing edit.
    const Entity item(form);
    EXPECT_EQ(item.type(), EntityType::property);
    ASSERT_TRUE(item.property());
    EXPECT_FALSE(item.building());
    EXPECT_TRUE(item.photos.isEmpty() && item.floorplans.isEmpty());
    EXPECT_FALSE(item.listingEdit());
    EXPECT_EQ(item.property()->addressWithUnit, "1 Main St #2");
    EXPECT_EQ(item.property()->sqft, 1250);
    EXPECT_EQ(item.property()->beds, 3);
    EXPECT_EQ(item.property()->price, platform::Decimal(1250000));
    EXPECT_EQ(item.property()->baths, 2.5);
    EXPECT_EQ(item.property()->rooms, 5);
    EXPECT_EQ(item.property()->hoaFee, platform::Decimal::fromString(u"1200.5"));
    ASSERT_TRUE(item.property()->listDate);
    // The stored value is a point in time, so it is turned into local time before its date is
    // taken. In another zone the same moment could fall on the day before or after.
    EXPECT_EQ(item.property()->listDate->toLocalTime().date(), QDate(2026, 1, 15));
    EXPECT_FALSE(item.property()->yearBuilt);
    EXPECT_FALSE(item.property()->floorNumber);
}

// The short room keys are read by the listing from texts only: an edit under them still reaches it,
// whether the form builds a new listing or changes one.
TEST(EntityListingEdit, EditsUnderTheShortRoomKeysReachTheListing)
{
    Form form;
    form.elements = { Element(UIType::singleLine, QStringLiteral("subject.beds"), QStringLiteral("3")),
        Element(UIType::singleLine, QStringLiteral("subject.baths"), QStringLiteral(" 2.5 ")) };
    const Entity item(form);
    ASSERT_TRUE(item.property());
    EXPECT_EQ(item.property()->beds, 3);
    EXPECT_EQ(item.property()->baths, 2.5);

    // The same JSON is now applied to an existing listing that has one bedroom, which must become
    // 3.
    auto listing = std::make_shared<Property>(QJsonDocument::fromJson(R"({"id": 7, "num_bedrooms": 1})").object());
    listing->updateProperty(Entity::listingJson(form));
    EXPECT_EQ(listing->beds, 3);
    EXPECT_EQ(listing->baths, 2.5);
}

// The show sheet hands a price and a bedroom count under the short keys as the texts the listing reads
// there ("$1500", "2"): a number under those keys is never read, so numbers would lose the edit.
TEST(EntityListingEdit, APriceAndBedroomsUnderTheShortKeysGoAsTheTextsTheListingReads)
{
    // The sold listing starts with a price of 1250000 and 2 bedrooms, so both edits below are real
    // changes.
    auto listing = std::make_shared<Property>(object(kSoldListing));
    Entity item(listing);
    std::optional<Form> form = item.setupListingEdit(showSheet({ "listing.price", "listing.beds" }));
    ASSERT_TRUE(form);
    // Index 2 is the price and index 3 the bedrooms, after the two photo elements.
    form->elements[2].text = QStringLiteral("1500");
    form->elements[3].text = QStringLiteral("4");
    const QJsonObject changes = item.listingChanges(*form);
    EXPECT_EQ(changes, (QJsonObject { { "price", "$1500" }, { "beds", "4" } }));
    listing->updateProperty(changes);
    EXPECT_EQ(listing->price, platform::Decimal(1500));
    EXPECT_EQ(listing->beds, 4);

    // The counterpart: the same values given as numbers leave the price at 1250000 and the
    // bedrooms at 2.
    Property numbers(object(kSoldListing));
    numbers.updateProperty(QJsonObject { { "price", 1500 }, { "beds", 4 } });
    EXPECT_EQ(numbers.price, platform::Decimal(1250000));
    EXPECT_EQ(numbers.beds, 2);
}

TEST(EntityListingEdit, ASubjectListingBuiltFromItsOwnFormKeepsItsValues)
{
    // Each value goes from the listing to text and back into a second listing, so a text form that
    // lost precision or could not be read again would show up here.
    const Entity listing(std::make_shared<Property>(object(kSoldListing)));
    const std::optional<Form> filled = listing.setupListingEdit(showSheet({ "subject.listing_price", "subject.sqft",
        "subject.num_bedrooms", "subject.num_baths", "subject.year_built", "subject.list_date",
        "subject.address_with_unit", "subject.num_rooms" }));
    ASSERT_TRUE(filled);
    const Entity subject(*filled);
    const Property& was = *listing.property();
    const Property& is = *subject.property();
    EXPECT_EQ(is.price, was.price);
    // The fixed number guards against both listings having the same wrong or missing price, which
    // the comparison above would accept.
    EXPECT_EQ(is.price, platform::Decimal(1250000));
    EXPECT_EQ(is.sqft, was.sqft);
    EXPECT_EQ(is.beds, was.beds);
    EXPECT_EQ(is.baths, was.baths);
    EXPECT_EQ(is.yearBuilt, was.yearBuilt);
    EXPECT_EQ(is.addressWithUnit, was.addressWithUnit);
    ASSERT_TRUE(is.listDate);
    EXPECT_EQ(is.listDate->toLocalTime().date(), was.listDate->toLocalTime().date());
    // A count the listing does not know stays unknown rather than becoming 0.
    EXPECT_FALSE(is.rooms);
}

// The form includes status_code and media_room, which a careless merge could overwrite. The empty
// text of media_room counts as no edit, so the flag stays true. The similar listings and the
// amenities must also survive an update that carries no changes.
TEST(EntityListingEdit, HandingBackAnUneditedFormChangesNothing)
{
    auto listing = std::make_shared<Property>(object(kSoldListing));
    Entity item(listing);
    const std::optional<Form> filled = item.setupListingEdit(showSheet({ "listing.address_with_unit", "listing.price",
        "sqft", "num_bedrooms", "num_baths", "list_date", "year_built", "status_code", "media_room" }));
    ASSERT_TRUE(filled);
    EXPECT_TRUE(item.listingChanges(*filled).isEmpty());

    EXPECT_TRUE(item.mergeListingEdit(*filled).isEmpty());
    EXPECT_EQ(listing->statusCode, ListingStatusCode::sold);
    EXPECT_EQ(listing->price, platform::Decimal(1250000));
    EXPECT_EQ(listing->sqft, 900);
    EXPECT_EQ(listing->beds, 2);
    EXPECT_EQ(listing->baths, 1.5);
    EXPECT_TRUE(listing->mediaRoom);
    EXPECT_TRUE(listing->buildingDoorman);
    EXPECT_EQ(listing->similar().size(), 1);
    EXPECT_EQ(listing->inBuilding().size(), 1);
    EXPECT_FALSE(listing->amenities.isEmpty());
}

TEST(EntityListingEdit, AnEditChangesOnlyTheFieldsItTouches)
{
    auto listing = std::make_shared<Property>(object(kSoldListing));
    // The amenity count and the list date are taken before the merge, because the merge changes
    // the same Property that listing points to.
    const qsizetype amenityCount = listing->amenities.size();
    const std::optional<QDateTime> listDate = listing->listDate;
    Entity item(listing);
    std::optional<Form> form = item.setupListingEdit(showSheet({ "listing.address_with_unit", "listing.price", "sqft",
        "num_bedrooms", "num_baths", "list_date", "marketing_description" }));
    ASSERT_TRUE(form);
    // Keys are compared in full, prefix included, so "listing.price" must be written just as it
    // was given to showSheet.
    auto setText = [&](const char* key, const QString& text) {
        for (Element& element : form->elements)
            if (element.key == key)
                element.text = text;
    };
    setText("listing.address_with_unit", "14 Harbor Street #5B");
    setText("listing.price", "$1,195,000");
    setText("sqft", "1,000");
    setText("num_bedrooms", "");     // emptied: left alone
    setText("num_baths", "  1.5 "); // the same value: left alone
    setText("list_date", "2026-02-01");

    const QJsonObject changes = item.listingChanges(*form);
    // QJsonObject returns its keys sorted and without the form's prefix. Of the seven fields four
    // remain: bedrooms were emptied, baths equal the old value and the description was not
    // touched.
    EXPECT_EQ(changes.keys(), (QStringList { "address_with_unit", "list_date", "price", "sqft" }));
    // The empty result means that no key was rejected, not that nothing changed.
    EXPECT_TRUE(item.mergeListingEdit(*form).isEmpty());

    EXPECT_EQ(listing->addressWithUnit, "14 Harbor Street #5B");
    EXPECT_EQ(listing->price, platform::Decimal(1195000));
    EXPECT_EQ(listing->sqft, 1000);
    ASSERT_TRUE(listing->listDate);
    EXPECT_EQ(listing->listDate->toLocalTime().date(), QDate(2026, 2, 1));
    EXPECT_NE(listing->listDate, listDate);
    // What the form did not change stays: a sold comparable stays sold, with its rooms and lists.
    EXPECT_EQ(listing->statusCode, ListingStatusCode::sold);
    EXPECT_EQ(listing->beds, 2);
    EXPECT_EQ(listing->baths, 1.5);
    EXPECT_EQ(listing->marketingDescription, "Sunny corner unit");
    EXPECT_TRUE(listing->mediaRoom);
    EXPECT_EQ(listing->amenities.size(), amenityCount);
    EXPECT_EQ(listing->similar().size(), 1);
    EXPECT_EQ(listing->inBuilding().size(), 1);
}

TEST(EntityListingEdit, NumbersAndDatesThatDoNotReadAreRejectedAndLeaveTheField)
{
    auto listing = std::make_shared<Property>(object(kSoldListing));
    Entity item(listing);
    Form form;
    // "2.5" is refused for bedrooms, which are whole numbers, although the same text is a valid
    // number of baths.
    form.elements = { Element(UIType::singleLine, QStringLiteral("sqft"), QStringLiteral("large")),
        Element(UIType::singleLine, QStringLiteral("num_bedrooms"), QStringLiteral("2.5")),
        Element(UIType::singleLine, QStringLiteral("list_date"), QStringLiteral("next week")),
        Element(UIType::singleLine, QStringLiteral("year_built"), QStringLiteral("1930")) };
    const QStringList rejected = item.mergeListingEdit(form);
    // Rejected keys are returned in the order of the form, unlike the sorted keys of a JSON
    // object.
    EXPECT_EQ(rejected, (QStringList { "sqft", "num_bedrooms", "list_date" }));
    EXPECT_EQ(listing->sqft, 900);
    EXPECT_EQ(listing->beds, 2);
    EXPECT_TRUE(listing->listDate);
    // One unreadable field does not hold back the others: the year is still changed from 1925 to
    // 1930.
    EXPECT_EQ(listing->yearBuilt, 1930);

    // Without a listing there is nothing to change.
    Entity building(std::make_shared<Building>(object(R"({"id": 3})")));
    EXPECT_TRUE(building.listingChanges(form).isEmpty());
    // The form still contains unreadable texts, but without a listing none of them is reported as
    // rejected.
    EXPECT_TRUE(building.mergeListingEdit(form).isEmpty());
}

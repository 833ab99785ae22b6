#pragma once

#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/Models/History.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Models/ReadWhenAsked.h"
#include "Veltmoor/Models/Station.h"
#include "Veltmoor/Models/TaggedRecord.h"
#include "Veltmoor/Models/TransactionParties.h"
#include "Veltmoor/MyListings/EntityFeature.h"
#include "Veltmoor/Network/BaseModel.h"
#include "Veltmoor/People/Agent.h"
#include "Veltmoor/Search/Amenity.h"
#include "VeltmoorUtils/Enums/AmenityType.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Enums/PropertyType.h"
#include "VeltmoorUtils/Enums/RecordType.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"
#include "platform/core/AttributedString.h"
#include "platform/core/Decimal.h"
#include "platform/net/ImageLoader.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class Conversation;
class ExamplePhoto;
class MapPropertyItem;
namespace platform::services {
class PhotoGallery;
}

// A listing as the service describes it: one unit offered for sale or for rent.
//
// A record is read from the listing JSON (updateProperty), from a search-index hit, or from its
// archive; screens hold it by shared pointer and see every later refill of the same object.
class Property : public BaseModel, public std::enable_shared_from_this<Property>
{
public:
    enum class ExposureType { Northern, Southern, Eastern, Western };
    enum class ViewType { CentralPark, Park, Skyline, Water };
    enum class KitchenType { Galley, EatIn };
    friend size_t qHash(ExposureType value, size_t seed = 0) { return ::qHash(int(value), seed); }
    friend size_t qHash(ViewType value, size_t seed = 0) { return ::qHash(int(value), seed); }
    friend size_t qHash(KitchenType value, size_t seed = 0) { return ::qHash(int(value), seed); }
    static QString rawValue(ExposureType value);
    static QString rawValue(ViewType value);
    static QString rawValue(KitchenType value);
    // Exactly the raw texts ("North", "Central Park", "Eat-In"); nothing for any other text.
    static std::optional<ExposureType> exposureFromRawValue(const QString& text);
    static std::optional<ViewType> viewFromRawValue(const QString& text);
    static std::optional<KitchenType> kitchenFromRawValue(const QString& text);

    struct Location {
        double lat = 0;
        double lng = 0;
        friend bool operator==(const Location&, const Location&) = default;
    };

    // One two-column row of the detail screen's "More Info" and "Building Rules" sections.
    struct InfoItem {
        QString itemTitle;
        QString itemValue;
        friend bool operator==(const InfoItem&, const InfoItem&) = default;
    };

    // Listing JSON keys.
    static const QString kBuildingRooftopKey, kBuildingPoolKey, kGarageCodeKey, kBuildingLaundryKey, kBuildingGymKey,
        kBuildingGarageKey, kBuildingPetsKey, kBuildingPrewarKey, kBuildingElevatorKey, kBuildingDoormanKey, kGardenKey,
        kStorageKey, kBicycleStorageKey, kListDateKey, kSaleDateKey, kUnitLaundryKey, kFireplaceKey, kOutdoorSpaceKey,
        kSqFtKey, kTaxBenefitKey, kListingPriceKey, kPriceKey, kListingPricePerSqFtKey, kNumBathsKey, kNumBathroomsKey,
        kBathsKey, kNumBedsKey, kBedsKey, kNumRoomsKey, kPropertyTypeCodeKey, kPropertyTypeKey, kNeighborhoodCodeKey,
        kImageListWithoutFloorplansKey, kMainImgKey, kImageListKey, kLinkKey, kAddressWithUnitKey,
        kAddressWithUnitHashedKey, kLocationKey, kMarketingDescription, kYearBuiltKey, kHOAKey, kBuildingIDKey,
        kConversationsKey, kTaxDeductibleKey, kRealEstateTaxKey, kTaxBenefitDescKey, kAgentFirstNameKey,
        kAgentLastNameKey, kAgentEmailKey, kAgentPhoneKey, kBrokerageName, kBrokerageUrl, kStatusCodeKey,
        kDateAddedToCompareList, kToCompareKey, kAgentPictureKey, kMonthlyPayment, kAgentsKey, kNewDevelopmentKey,
        kSimilarListingsKey, kOtherListingsInBuildingKey, kSaleOrRentalKey, kSlugKey, kCoexclusiveKey,
        kRecordedClosingURLKey, kFloorNumberKey, kLoftKey, kPenthouseKey, kCentralACKey, kDishwasherKey, kFullFloorKey,
        kMultiLevelKey, kPlayroomKey, kMediaRoomKey, kPackageRoomKey, kColdStorageKey, kNearbyStationsKey, kTagsKey,
        kOpenHouseDates, kNextOpenHouseKey, kHistoryKey, kPricePercentChangeKey, kMaxFinancingPercentKey,
        kFlipTaxPercentKey, kFlipTaxAmountKey, kFlipTaxDescriptionKey, kNumberOfSharesKey, kParentsForKidsKey,
        kSublettingAllowedKey, kRentingAllowedKey, kBoardApprovalKey, kLiveInSuperKey, kSponsoredKey, kConciergeKey,
        kBuyerCommissionPercentKey, kCommissionRemarksKey, kCommissionTotalKey, kCommissionTypeKey,
        kNorthernExposureKey, kSouthernExposureKey, kEasternExposureKey, kWesternExposureKey, kCentralParkViewKey,
        kParkViewKey, kSkylineViewKey, kWaterViewKey, kGalleyKitchenKey, kEatInKitchenKey, kPartiesKey;
    // Search-index keys that differ from the listing keys.
    static const QString kESImageListLargeKey, kESNeighborhoodNameKey, kESBrokerageIDKey, kESLongitudeKey,
        kESLatitudeKey, kESOpenHousesKey;

    // The fields asked of the search index for a listing, in the order they are sent.
    static const QStringList& ESRequestFields();

    Property() = default;
    // Every field at its default, the id from "id", then the object read with updateProperty().
    explicit Property(const QJsonObject& rawData);
    // From the "fields" object of a search-index hit, where every value is a list holding the field's
    // value first. Without the flag the object is read as an ordinary listing object.
    Property(const QJsonObject& rawData, bool forElasticsearch);

    // Reads a full listing answer into this record. Keys that are missing leave most fields as they
    // are (so a detail answer refines a results-page record), but the status, the amenity list,
    // the four room flags, the related listings and the monthly payment follow the answer. The
    // cached texts and the days on market are worked out afresh afterwards.
    virtual void updateProperty(const QJsonObject& rawData);
    // Changes only the fields whose keys `changes` holds (an edit form's answer); an empty text
    // counts as "no change".
    void mergeProperty(const QJsonObject& changes);
    // The listing's history from its "history" entries, newest first, and the last price change.
    void updateListingHistoryArray(const QList<QJsonObject>& history);
    // The steps that close a full read; each changes only the fields whose keys bring usable values.
    // A non-empty "history" replaces the history.
    void updateListingHistory(const QJsonObject& rawData);
    void updateBuildingRules(const QJsonObject& rawData);
    // The commission terms agents see.
    void updateBrokerPrivateInformation(const QJsonObject& rawData);
    // "parties": replaced only by a list holding at least one sale's parties.
    void updateParties(const QJsonObject& rawData);

    // The flag that stands for a feature of the new-listing steps; false for features a listing
    // does not keep (balcony, historic district, terrace), which toggling leaves alone.
    bool valueForFeature(EntityFeature feature) const;
    void toggleFeature(EntityFeature feature);

    // Whether the compare list holds this listing's file, written into toCompare.
    void checkForComparisonStatus();
    // Gives a listing without a position the position of the map item with its identifier.
    void updateLocation(const std::optional<QList<std::shared_ptr<MapPropertyItem>>>& withLocationItems);

    // The amenities whose type has an icon, and those whose type has none, in list order.
    QList<std::shared_ptr<Amenity>> amenitiesWithImages() const;
    QList<std::shared_ptr<Amenity>> amenitiesWithoutImages() const;

    const TagList& tags() const { return m_tags; }
    void setTags(const TagList& tags) { m_tags = tags; }

    // --- Field values by server key, copy ---
    // The field named by a listing key in its stored form (QVariant holding bool, qint64, double,
    // QString, QDateTime, QUrl, Decimal as text, ...); an invalid QVariant for an unknown key or an
    // absent value.
    QVariant value(const QString& key) const;
    // The kind of value the listing keeps under a listing key, whether or not it holds one now:
    // what a text typed for that key has to become before the listing reads it.
    enum class ValueKind { other, flag, integer, number, amount, text, date };
    static ValueKind valueKind(const QString& key);
    // A separate record with this one's identity and its summary fields.
    std::shared_ptr<Property> copy() const;

    // --- Calculator defaults ---
    void computeDefaultPropertyCalculatorValues();

    // --- Derived values ---
    std::optional<qint64> daysOnMarket();
    void setDaysOnMarket(std::optional<qint64> days);
    std::optional<QString> sponsorSaleTitle(bool forHeader = false) const;
    std::optional<QString> pricePercentChangeString() const;
    // Stores the list, then fills nextOpenHouse from the earliest future open house when empty.
    void setOpenHouses(const QList<std::shared_ptr<OpenHouse>>& list);
    // The listing's open-house badge ("OH: SUN, JAN 17, 11 AM"), the one rule of every view of it whatever
    // answer it came in: the day and start of the earliest of its open houses still to come by the app's
    // clock (every answer carries the start; not every one the end); without open
    // houses of its own, the service's next-open-house text; none when neither names one.
    std::optional<QString> openHouseBadge() const;
    const std::optional<QString>& commissionType() const { return m_commissionType; }
    void setCommissionType(const std::optional<QString>& type);
    const std::optional<QString>& agentFirstName() const { return m_agentFirstName; }
    void setAgentFirstName(const std::optional<QString>& name);
    const std::optional<QString>& agentLastName() const { return m_agentLastName; }
    void setAgentLastName(const std::optional<QString>& name);
    const std::optional<QString>& brokerageName() const { return m_brokerageName; }
    void setBrokerageName(const std::optional<QString>& name);

    // --- Building rules ---
    // buildingRulesList when set, else the rows of the current building-rule fields.
    QList<InfoItem> buildingRules() const;

    // --- Display texts ---
    QString addressDisplay() const;
    // The address a title or a filter names the listing by: the service's address with the unit, written as
    // every row and header writes it ("#16E"), else `address`. A building's listings and a discussion's carry
    // only the one or join the street and the unit with a blank, so `address` alone left such a listing
    // without a title (its building's kept the bar) or a title without its "#", and unfound by its address.
    std::optional<QString> shownAddress() const;
    std::optional<QString> info() const;
    // The one rule for a price's words, by the listing's kind as shownStatus() is: a rental's amount is a
    // month's rent and says so ("$3,400/MO"), a sale's stands alone; the word beside a price is ASKING or SOLD
    // for a sale, RENT or RENTED for a rental; a column's caption is ASKING PRICE or MONTHLY RENT. Every
    // screen that shows a listing's price takes its words from here.
    QString pricePeriod() const;
    QString withPricePeriod(const QString& amount) const;
    QString priceWord() const;
    QString priceCaption() const;
    void setAgentName();
    std::optional<QString> getBedsString() const;
    RecordType recordType() const;
    std::optional<QString> getPriceString() const;
    QString getNeighborhoodString(bool isForUI = true) const;
    QString getCoexclusiveString() const;
    QString getStatusCodeString() const;
    // Cached on first read until the next updateProperty.
    std::optional<QString> priceString();
    void setPriceString(const std::optional<QString>& text) { m_priceString = text; }
    QString neighborhoodString();
    void setNeighborhoodString(const QString& text) { m_neighborhoodString = text; }
    QString neighborhoodSearchableString();
    QString coexclusiveString();
    QString statusCodeString();
    // Short type label ("Condo", "Co-op Rental"); nothing for types without a label.
    std::optional<QString> displayPropertyType() const;
    std::optional<VisiblePropertyType> visiblePropertyType() const;
    // "Approx. " before the area of co-ops and condops.
    QString sqftPrefix() const;
    std::optional<platform::AttributedString> getBedsAttributedString() const;
    std::optional<platform::AttributedString> getBathsAttributedString() const;
    std::optional<platform::AttributedString> getSquareFootageAttributedString() const;
    platform::AttributedString getInfoAttributedString();
    // Cached on first read until the next updateProperty.
    std::optional<platform::AttributedString> bedsAttributedString();
    std::optional<platform::AttributedString> bathsAttributedString();
    std::optional<platform::AttributedString> squareFootageAttributedString();
    platform::AttributedString infoAttributedString();
    // Whether the listing's price, address, neighborhood, info, status or exclusivity text holds
    // `text` (ignoring case, "$" and ","); an empty text matches every listing.
    bool contains(const QString& text);

    // --- Orderings (total orders: listings without the value come last; stable) ---
    static void sortPropertiesByPrice(QList<std::shared_ptr<Property>>& list, bool isAscending);
    static void sortPropertiesByDate(QList<std::shared_ptr<Property>>& list, bool isAscending);
    static void sortPropertiesByBedrooms(QList<std::shared_ptr<Property>>& list, bool isAscending);

    // --- Archive ---
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Property> fromCoder(platform::KeyedUnarchiver& coder);
    // The archive's keys beside the base record's, each once, in the order they are written.
    static QStringList archivedKeys();
    // The answers' keys each field is read from (the amenities' aside), each once, in the order they are read.
    static QStringList answerKeys();
    // A file name made from the identifier: the identifier itself when it is made of letters,
    // digits, "-" and "_" only, else a hash of it, so no identifier can leave its folder.
    static QString safeFileName(const QString& objectId);
    // The listing's archive file in the compare list's folder (Constants::Path::ToCompare()),
    // named by safeFileName(): the list writes it, checkForComparisonStatus() looks for it.
    static QString comparisonFilePath(const QString& objectId);
    // "main_<safe id>.png": the file of the listing's main image in the documents folder.
    QString mainImageFileName() const;
    // Removes the cached main images of `folder` made more than a day before `now`; nothing else.
    // Answers how many were removed.
    static int cleanPictures(const QString& folder, const QDateTime& now);
    // The daily purge of the documents folder, run when the app becomes active: the old main
    // images are found here and removed on a worker thread.
    static void cleanPictures();

    // --- Images ---
    // One numbered photo per image address, each filled (and refreshed in the open gallery) as
    // its download arrives.
    void preloadImages();
    QList<std::shared_ptr<ExamplePhoto>> propertyGalleryPhotos;
    // The gallery screen showing propertyGalleryPhotos, while it is open; never kept alive here.
    std::weak_ptr<platform::services::PhotoGallery> photosViewController;
    // The main photo, fetched when first asked for: the first call starts the download and answers
    // the photo at once only when the shared cache holds it in memory; later calls answer it once it
    // has arrived. A screen that will need it (the chat header, sharing) asks early with loadThumbImage().
    std::optional<QImage> thumbImage() const;
    // Sets the photo for the current main address (no download then replaces it).
    void setThumbImage(const std::optional<QImage>& image);
    // Starts the download of the main photo for thumbImage(), once per address; nothing without one.
    void loadThumbImage() const;
    // Downloads the main photo into the shared image cache, where cells look it up by address.
    void preloadMainImage(platform::ImagePriority priority = platform::ImagePriority::High);
    // The main photo of every listing of a page, so its rows or cards find them cached.
    static void preloadMainImagesForPropertyList(const QList<std::shared_ptr<Property>>& listings);
    // The main photos of the similar listings, then of the other listings in the building, at low priority.
    void preloadSimilarAndOtherInBuildingImages();
    // The main image file in the documents folder.
    QString mainImagePath() const;
    // The image of that file; nothing when there is none or it holds no image.
    std::optional<QImage> mainImg() const;
    // Writes the image as PNG in one step; nothing (and no file change) without an image.
    void setMainImg(const std::optional<QImage>& image);

    // --- Fields (members kept from the first form of the record) ---
    // Set once a full detail answer has been read into the record.
    bool detailsFullyLoaded = false;
    QList<std::shared_ptr<OpenHouse>> openHouses;
    // Newest first; read from the answer's "history" when first asked for.
    ReadWhenAsked<QList<std::shared_ptr<ListingHistory>>> listingHistory;
    // The price in whole dollars when the answer gives it as a whole number.
    std::optional<qint64> listingPrice;
    // The address as shown: the hashed address, else "address" and "unit_number", else the
    // address with the unit.
    std::optional<QString> address;
    std::optional<double> numBedrooms;
    std::optional<double> numBaths;
    ListingStatusCode statusCode = ListingStatusCode::active;
    // The status as the screens word it: statusCode as a listing of this kind (a sale coded rented reads
    // sold), and a listing off the market with a recorded closing closed as its kind closes (sold, or
    // rented): the record of its closing is shown beside its price, so its price is no ask. A listing on
    // the market (active, accepted offer, in contract, lead, future) keeps its code: the record is of an
    // earlier deal of the home. Every badge, banner, caption and report section takes this, never
    // statusCode itself.
    ListingStatusCode shownStatus() const;
    std::optional<qint64> buildingId;
    std::optional<QString> slug;
    std::optional<QDateTime> listDate;

    // Prices and costs.
    platform::Decimal price = 0;
    std::optional<platform::Decimal> listingPricePerSqFt;
    std::optional<platform::Decimal> monthlyPayment;
    std::optional<platform::Decimal> hoaFee;
    std::optional<qint64> taxDeductible;
    std::optional<qint64> realEstateTax;
    std::optional<QString> taxDeductibleExp;
    // Calculator defaults, in the calculator's double precision (the tax in whole dollars).
    double askingPrice = 0;
    double monthlyTax = 0;
    double additionalMonthlies = 0;
    double monthlyMortgagePayment = 0;
    double mortgageAmount = 0;
    double totalMonthlyPayment = 0;
    qint64 tax = 0;
    double additionalMonthliesPercentage = 0;
    double monthlyMortgagePaymentPercentage = 0;
    double monthlyTaxesPercentage = 0;

    // Building and unit flags.
    bool buildingRooftop = false, buildingPool = false, buildingGarage = false, buildingLaundry = false,
         buildingGym = false, buildingPrewar = false, buildingElevator = false, buildingDoorman = false,
         buildingStorage = false, buildingBikeStorage = false, garden = false, unitLaundry = false, fireplace = false,
         outdoorSpace = false, newDevelopment = false, loft = false, penthouse = false, centralAC = false,
         dishwasher = false, fullFloor = false, multiLevel = false, playroom = false, mediaRoom = false,
         packageRoom = false, coldStorage = false, concierge = false;
    std::optional<qint64> rooms;
    std::optional<qint64> floorNumber;
    QSet<KitchenType> kitchenTypes;
    QSet<ExposureType> exposures;
    QSet<ViewType> views;
    std::optional<QDateTime> saleDate;

    // Building rules and broker terms.
    std::optional<QList<InfoItem>> buildingRulesList;
    std::optional<double> maxFinancingPercent, flipTaxPercent, flipTaxDollarAmount;
    std::optional<QString> flipTaxDescription;
    std::optional<qint64> buildingShareCount;
    std::optional<bool> parentsCanBuyForKids, sublettingAllowed, rentingAllowed, isSponsorSale, hasLiveInSuper,
        boardApprovalNeeded, buildingPets;
    std::optional<QString> nextOpenHouse;
    // The last price change of the current history.
    std::optional<double> lastPriceChangePct() const;
    double pricePercentChange = 0;
    std::optional<double> buyerCommissionPercent;
    std::optional<QString> commissionRemarks;
    std::optional<double> totalCommissionPercent;

    // Agents, brokerage and status.
    // The stations near the listing, read from the answer the first time they are asked for (only the
    // listing's own screen shows them).
    QList<Station>& nearbyStations() { return stations(); }
    const QList<Station>& nearbyStations() const { return stations(); }
    // Read from the answer when first asked for: the listing's own screens show them.
    ReadWhenAsked<QList<Agent>> agents;
    std::optional<QString> agentPhone, agentPictureUrl, brokerageUrl;
    std::optional<qint64> brokerageID;
    std::optional<bool> coexclusive;
    std::optional<double> baths;
    std::optional<qint64> beds;
    std::optional<qint64> sqft;
    std::optional<bool> taxBenefit;
    std::optional<QString> agentName, agentCompany, agentEmail;
    ContextType contextType = ContextType(ContextType::Property);

    // Type, images, address.
    std::optional<PropertyType> propertyTypeValue;
    std::optional<qint64> propertyTypeCode;
    std::optional<QString> propertyType;
    bool isRental = false;
    // The photo addresses, made from the answer's texts when first asked for (rows show the main photo
    // only, which is made while reading).
    ReadWhenAsked<QList<QUrl>> imageList;
    ReadWhenAsked<QList<QUrl>> imageListWithoutFloorplans;
    std::optional<QUrl> mainImgURL;
    std::optional<QString> addressWithUnit;
    std::optional<QString> neighborhood;
    std::optional<Location> location;
    std::optional<qint64> yearBuilt;
    std::optional<qint64> units;
    // The similar listings and the other listings in the building. They are read from the answer when
    // first asked for: a page of fifty listings carries hundreds of them, and only a detail screen
    // shows them.
    QList<std::shared_ptr<Property>>& similar() { return related(m_similar); }
    const QList<std::shared_ptr<Property>>& similar() const { return related(m_similar); }
    QList<std::shared_ptr<Property>>& inBuilding() { return related(m_inBuilding); }
    const QList<std::shared_ptr<Property>>& inBuilding() const { return related(m_inBuilding); }
    bool toCompare = false;
    std::optional<QDateTime> dateAddedToCompareList;
    std::optional<QString> link, marketingDescription, closingURL;
    // The discussions about this listing ("recommendations"); a discussion's subject is the
    // listing through PropertyMessageContext.
    std::optional<QList<std::shared_ptr<Conversation>>> conversations;
    // The unit's recorded sales and rentals, newest first. Read from the answer when first asked for:
    // only a listing's detail screen shows them, and a page of listings carries many.
    QList<History>& unitSaleHistories() { return histories(m_unitSales); }
    const QList<History>& unitSaleHistories() const { return histories(m_unitSales); }
    QList<History>& unitRentalHistories() { return histories(m_unitRentals); }
    const QList<History>& unitRentalHistories() const { return histories(m_unitRentals); }
    bool isSelected = false;
    // The amenity flags that read as true, and the sales' parties: read from the answer when first asked
    // for, as only a listing's detail screen shows them.
    ReadWhenAsked<QList<std::shared_ptr<Amenity>>> amenities;
    ReadWhenAsked<QList<TransactionParties>> parties;

private:
    enum class Mode { full, merge, related };
    // The record's keys, one row each: how a key is read from an answer, what value() answers for it, and
    // how the archive keeps it.
    enum class Kept;
    struct FieldReaders;
    struct Field;
    static const std::vector<Field>& fields();
    static const Field* fieldOf(const QString& key);
    void read(const QJsonObject& rawData, Mode mode);
    void readPhotos(const QJsonObject& rawData);
    void readSearchHit(const QJsonObject& fields);
    void resetCaches();
    static QJsonValue firstValue(const QJsonObject& fields, QStringView key);

    // Where the thumbnail's download leaves the photo; a completion that arrives after the record is
    // gone finds nothing to fill.
    struct Images {
        std::optional<QImage> thumbImage;
        std::optional<QUrl> thumbUrl; // the address the thumbnail was asked for
    };
    // "recommendations" when it is a list of discussion objects.
    static std::optional<QList<std::shared_ptr<Conversation>>> conversationsFrom(const QJsonObject& rawData);

    // A list of short listings, and the answer's entries for it until the list is first asked for.
    struct RelatedListings {
        QList<std::shared_ptr<Property>> listings;
        std::optional<QJsonArray> unread;
    };
    QList<std::shared_ptr<Property>>& related(RelatedListings& list) const;
    mutable RelatedListings m_similar, m_inBuilding;
    // A unit's histories, and the answer's entries for them until they are first asked for.
    struct UnitHistories {
        QList<History> histories;
        std::optional<QJsonArray> unread;
    };
    QList<History>& histories(UnitHistories& list) const;
    mutable UnitHistories m_unitSales, m_unitRentals;
    // The nearby stations, and the answer's entries for them until they are first asked for.
    struct NearbyStations {
        QList<Station> stations;
        std::optional<QJsonArray> unread;
    };
    QList<Station>& stations() const;
    mutable NearbyStations m_stations;

    std::shared_ptr<Images> m_images = std::make_shared<Images>();
    TagList m_tags;
    std::optional<QString> m_commissionType, m_agentFirstName, m_agentLastName, m_brokerageName;
    std::optional<std::optional<qint64>> m_daysOnMarket;
    std::optional<std::optional<QString>> m_priceString;
    std::optional<QString> m_neighborhoodString, m_neighborhoodSearchableString, m_coexclusiveString,
        m_statusCodeString;
    std::optional<std::optional<platform::AttributedString>> m_bedsAttributed, m_bathsAttributed,
        m_squareFootageAttributed;
    std::optional<platform::AttributedString> m_infoAttributed;
};

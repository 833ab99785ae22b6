#pragma once

#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/Models/HistoricalTransaction.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/Station.h"
#include "Veltmoor/Models/TaggedRecord.h"
#include "Veltmoor/Network/BaseModel.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/Views/ExamplePhoto.h"
#include "VeltmoorUtils/Enums/RecordType.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace platform::services {
class PhotoGallery;
}

// A building of the market as the service describes it: its facts, listings, recorded sales and
// their averages, amenity flags, contacts, photos, tax and lot figures, stations, tags and
// discussions. Screens, lists and discussions share one record through std::shared_ptr.
//
// A building is made only from its JSON object (the service's answer, a search-index hit, a tagged
// item, a discussion subject, or the object its archive rebuilds). The main photo is requested as
// the record is built; it arrives later on the main thread.
class Building : public BaseModel, public MessageContext, public std::enable_shared_from_this<Building>
{
public:
    // Building JSON keys.
    static const QString kDobUrl, kDofTaxMapUrl, kDescriptionKey, kSlugKey, kLandmarkKey, kHistoricDistrictKey,
        kTaxClassKey, kNumUnitsKey, kYearBuiltKey, kNumStoriesKey, kLocationKey, kMainImgKey, kBuildingGarageKey,
        kDisplayNameKey, kDisplayAddressKey, kNeighborhoodIdKey, kSectionOfNeighborhoodKey, kNHKey, kNeighborhoodKey,
        kPropertyTypeCodeKey, kSchoolDistrictCodeKey, kCountyCodeKey, kPricePerSqFtKey, kActiveSalesCountKey,
        kPendingListingsCountKey, kActiveRentalsCountKey, kPastListingsKey, kActiveListingsKey, kAverageSalePriceKey,
        kAverageRentKey, kAveragePendingSalePriceKey, kAverageAllSalesPriceKey, kImageListKey, kConversationsKey,
        kTaxBenefitDescKey, kTotalMarketValueKey, kLandMarketValueKey, kBuildingMarketValueKey,
        kLimitationsAndExceptionsKey, kAssessedValueKey, kAnnualTaxKey, kTaxRatesKey, kDimensionsKey,
        kLotDimensionsKey, kBuildingStorageKey, kBuildingRooftopKey, kBuildingPrewarKey, kBuildingPoolKey,
        kBuildingPetsKey, kBuildingLaundryKey, kBuildingGymKey, kBuildingElevatorKey, kBuildingDoormanKey,
        kBuildingBikeStorageKey, kHasOutdoorSpace, kGardenKey, kCornerLotKey, kTaxRateKey, kAreaKey, kLotAreaKey,
        kZoningKey, kZoningSecondaryKey, kBlockAndLotKey, kBuiltFARKey, kMaxAllowedFARKey, kBuildingClassKey,
        kYearLastAlteredKey, kYearsAlteredKey, kBuildingTypeKey, kNearbyStationsKey, kTagsKey, kHistoricalsKey,
        kManagementFirm, kManagementFirmPhone, kManagementFirmAddress, kAccountExecutive, kAccountExecutivePhone,
        kFrontDeskPhone, kArchitect, kDeveloper, kConversionNotes;
    // Keys that only the archive reader asks for.
    static const QString kGarageTypeCodeKey, kPlutoBblKey, kBuildingStyleCodeKey, kZIPKey, kStateKey, kCityKey,
        kExternalCodeKey, kRivCodeKey;

    // The three contact kinds, shown as the titles of the contact rows.
    struct ContactType
    {
        static const QString ManagementFirm;
        static const QString AccountExecutive;
        static const QString FrontDesk;
    };

    struct ContactInformation
    {
        explicit ContactInformation(const QString& contactType)
            : contactType(contactType)
        {
        }
        std::optional<QString> contactType;
        std::optional<QString> name;
        std::optional<QString> phone;
        std::optional<QString> address;

        // How many of name, phone and address are present (an empty text counts); not the kind.
        int fieldCount() const;
    };

    struct Location
    {
        double lat = 0;
        double lng = 0;
        friend bool operator==(const Location&, const Location&) = default;
    };
    // A figure of the tax and valuation records: the previous and the current year's.
    struct ValuePair
    {
        double previous = 0;
        double current = 0;
        friend bool operator==(const ValuePair&, const ValuePair&) = default;
    };
    struct Dimensions
    {
        double width = 0;
        double depth = 0;
        friend bool operator==(const Dimensions&, const Dimensions&) = default;
    };

    // One amenity row of the building screen.
    struct AmenityItem
    {
        QString name;
        QString description;
        std::optional<QImage> thumb; // none when the app's images lack the icon
    };
    // One link of the building-and-lot link row.
    struct LinkPair
    {
        QString title;
        QUrl url;
        friend bool operator==(const LinkPair&, const LinkPair&) = default;
    };
    // One building-and-lot row: a text, or for the row titled "dob_dof" the list of links; a single link, or
    // nothing the screen knows how to show (std::monostate), may come from elsewhere and gives a link row or
    // an empty row.
    struct BuildingAndLotItem
    {
        QString title;
        std::variant<QString, QList<LinkPair>, QUrl, std::monostate> description;
    };

    // Never fails: keys that are missing, null or of another kind leave their fields at their
    // defaults, and bad values from the server never stop the program.
    explicit Building(const QJsonObject& rawData);
    ~Building() override = default;

    // --- Fields ---
    std::optional<QString> dobUrl;
    std::optional<QString> dofTaxMapUrl;
    qint64 activeSalesCount = 0;
    qint64 pendingListingsCount = 0;
    qint64 activeRentalsCount = 0;
    QList<std::shared_ptr<Property>> activeListings;
    QList<std::shared_ptr<Property>> pastListings;
    double averageSalePrice = 0;
    double averagePendingPrice = 0;
    double averageRent = 0;
    double averageAllSalesPrice = 0;
    bool buildingStorage = false;
    bool buildingRooftop = false;
    bool buildingPrewar = false;
    bool buildingPool = false;
    bool buildingPets = false;
    bool buildingLaundry = false;
    bool buildingGym = false;
    bool buildingElevator = false;
    bool buildingDoorman = false;
    bool buildingBikeStorage = false;
    bool hasOutDoorSpace = false;
    bool garden = false;
    bool buildingGarage = false;
    std::optional<bool> newDevelopment;
    double pricePerSqFt = 0;
    ContactInformation managementFirmContactInformation { ContactType::ManagementFirm };
    ContactInformation accountExecutiveContactInformation { ContactType::AccountExecutive };
    ContactInformation frontDeskContactInformation { ContactType::FrontDesk };
    QList<ContactInformation> contactInformation;
    std::optional<QString> buildingDescription;
    std::optional<QString> architect;
    std::optional<QString> developer;
    std::optional<QString> conversionNotes;
    QList<QUrl> imageList;
    // The main photo (and thumbImage(), the same photo), fetched when first asked for: the first call
    // starts the download and answers the photo at once only when the shared cache holds it in memory.
    // A screen that will need it (sharing) asks early with requestMainImage().
    std::optional<QImage> mainImg() const;
    // Sets the photo for the current main address (no download then replaces it); so does setThumbImage().
    void setMainImg(const std::optional<QImage>& image);
    // Starts the download of the main photo, once per address; nothing without one.
    void requestMainImage() const;
    std::optional<QString> taxBenefitExp;
    std::optional<Location> location;
    std::optional<QString> landmark;
    std::optional<QString> historicDistrict;
    std::optional<QString> taxClass;
    std::optional<qint64> numUnits;
    std::optional<qint64> numStories;
    std::optional<qint64> yearBuilt;
    std::optional<QString> displayName;
    std::optional<QString> displayAddress;
    std::optional<qint64> neighborhoodId;
    std::optional<QString> sectionOfNeighborhood;
    std::optional<QString> propertyTypeCode;
    std::optional<QString> schoolDistrictCode;
    std::optional<QString> countyCode;
    std::optional<ValuePair> totalMarketValue;
    std::optional<ValuePair> landMarketValue;
    std::optional<ValuePair> buildingMarketValue;
    std::optional<ValuePair> limitationsAndExemptions;
    std::optional<ValuePair> assessedValue;
    std::optional<ValuePair> annualTax;
    std::optional<ValuePair> taxRates;
    std::optional<qint64> yearLastAltered;
    QList<qint64> yearsAltered;
    std::optional<double> builtFAR;
    std::optional<double> maxAllowedFAR;
    std::optional<QString> buildingClass;
    std::optional<bool> cornerLot;
    std::optional<qint64> area;
    std::optional<qint64> lotArea;
    std::optional<double> taxRate;
    std::optional<Dimensions> dimensions;
    std::optional<Dimensions> lotDimensions;
    std::optional<QString> zoning;
    std::optional<QString> zoningSecondary;
    std::optional<QString> blockAndLot;
    std::optional<QString> buildingType;
    QList<Station> nearbyStations;
    // Newest first: the last sale of the answer comes first.
    QList<std::shared_ptr<HistoricalTransaction>> historicals;
    qint64 averageHistoricalsPriceIfSQFTPresent = 0;
    qint64 historicalsPricePerSF = 0;
    qint64 averageHistoricalsPriceAllNonzeroSales = 0;
    QList<BuildingAndLotItem> buildingAndLotItems;
    std::optional<QList<AmenityItem>> amenitiesItems;
    std::optional<QString> slug;
    // Made by the first buildingRules() and kept.
    std::optional<QList<Property::InfoItem>> buildingRulesList;
    QList<std::shared_ptr<ExamplePhoto>> buildingGalleryPhotos;
    // The gallery viewer that shows this building's photos while it is open; it lapses by itself.
    std::weak_ptr<platform::services::PhotoGallery> photosViewController;

    const TagList& tags() const { return m_tags; }
    void setTags(const TagList& tags) { m_tags = tags; }

    RecordType recordType() const { return RecordType::building; }

    // --- Discussion subject ---
    std::optional<QString> agentName() const override { return m_agentName; }
    std::optional<QString> agentFirstName() const override { return m_agentFirstName; }
    std::optional<QString> agentLastName() const override { return m_agentLastName; }
    std::optional<QString> agentCompany() const override { return m_agentCompany; }
    std::optional<QString> agentEmail() const override { return m_agentEmail; }
    ContextType contextType() const override { return ContextType(ContextType::Building); }
    QString objectId() const override { return BaseModel::objectId(); }
    // displayAddress, or the empty text.
    QString addressDisplay() const override;
    std::optional<QImage> thumbImage() const override;
    void setThumbImage(const std::optional<QImage>& image);
    // getInfoString().
    std::optional<QString> info() const override;
    std::optional<QList<std::shared_ptr<Conversation>>> conversations() const override { return m_conversations; }
    void setConversations(const std::optional<QList<std::shared_ptr<Conversation>>>& conversations) override
    {
        m_conversations = conversations;
    }
    // "/building/" followed by the identifier.
    std::optional<QString> link() const override { return m_link; }
    void setLink(const std::optional<QString>& link) { m_link = link; }
    std::optional<QUrl> mainImgURL() const override { return m_mainImgURL; }
    void setMainImgURL(const std::optional<QUrl>& url) { m_mainImgURL = url; }

    // A new building with this one's identity, name, address, neighbourhood, average sale price,
    // active sales count, main photo address, stories, units, year built and property type code;
    // nothing else is copied.
    std::shared_ptr<Building> copy() const;

    // --- Rows of the building screen ---
    // Remakes the amenity rows from the current fields.
    void recalculateAmenities();
    // The amenity rows, made on first use.
    QList<AmenityItem> amenities();
    // The building-and-lot rows of the current fields (stored by the constructor only).
    QList<BuildingAndLotItem> generateBuildingAndLotItems() const;
    // The name and the neighbourhood, "Harbor House | Midtown"; nothing when neither is known.
    std::optional<QString> getInfoString() const;
    // The rules of the building's first active (else first past) listing, made once and kept even
    // when the listings change.
    QList<Property::InfoItem> buildingRules();

    // --- Photos ---
    // Makes one gallery photo per address of imageList (captioned 1, 2, …) and downloads them.
    void preloadImages();
    // Downloads the main photo into the image cache.
    void preloadMainImage();
    // Asks every active, then every past listing to preload its main photo at low priority.
    void preloadActiveSalesAndPastListingsMainImages();

    // --- Archive ---
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<Building> fromCoder(platform::KeyedUnarchiver& coder);
    // The archive's keys beside the base record's, each once, in the order they are written; and the keys
    // only older archives hold, which are still read.
    static QStringList archivedKeys();
    static QStringList olderArchivedKeys();
    // The answers' keys each field is read from, each once, in the order they are read.
    static QStringList answerKeys();

private:
    // The record's keys, one row each: how a key is read from an answer and how the archive keeps it.
    enum class Kept;
    struct FieldReaders;
    struct Field;
    static const std::vector<Field>& fields();
    // The downloaded main photo. A download still under way writes here, so it never needs the
    // building itself to be alive.
    struct Images
    {
        std::optional<QImage> mainImg;
        std::optional<QImage> thumbImage;
        std::optional<QUrl> requested; // the address the photo was asked for
    };

    void read(const QJsonObject& rawData);
    void readHistoricals(const QList<QJsonObject>& sales);

    TagList m_tags;
    std::optional<QList<std::shared_ptr<Conversation>>> m_conversations;
    std::optional<QString> m_link;
    std::optional<QUrl> m_mainImgURL;
    std::shared_ptr<Images> m_images = std::make_shared<Images>();
    std::optional<QString> m_agentName, m_agentFirstName, m_agentLastName, m_agentCompany, m_agentEmail;
};

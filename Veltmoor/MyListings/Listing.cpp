/*
 * Keeps the chosen features of a listing as separate bools and reaches them through one switch
 * from feature to member, so toggling, reading and collecting the selection share a single
 * mapping. A listing built from a saved draft gets the draft's features switched on, while one
 * built from raw data or an archive starts with them off. The key strings defined here also name
 * the fields that ListingDraft reads and writes as JSON.
 */
#include "Veltmoor/MyListings/Listing.h"

const QString Listing::kBuildingRooftopKey = QStringLiteral("must_have_rooftop");
const QString Listing::kNeighborhoodCodeKey = QStringLiteral("nh");
const QString Listing::kDaysOnMarketKey = QStringLiteral("days_on_market");
const QString Listing::kMarketingDescription = QStringLiteral("marketing_description");
const QString Listing::kESBedroomsKey = QStringLiteral("num_bedrooms");
const QString Listing::kDraftIdKey = QStringLiteral("id");
const QString Listing::kDraftStatusKey = QStringLiteral("status");
const QString Listing::kBuildingIdKey = QStringLiteral("building_id");
const QString Listing::kAddressKey = QStringLiteral("address");
const QString Listing::kNeighborhoodKey = QStringLiteral("neighborhood");
const QString Listing::kFeaturesKey = QStringLiteral("features");
const QString Listing::kUnitKey = QStringLiteral("unit");
const QString Listing::kDescriptionKey = QStringLiteral("description");
const QString Listing::kPhotosKey = QStringLiteral("photos");
const QString Listing::kFloorplansKey = QStringLiteral("floorplans");
const QString Listing::kUpdatedAtKey = QStringLiteral("updated_at");

Listing::Listing(const QJsonObject& rawData)
    : BaseModel(rawData)
{
}

std::shared_ptr<Listing> Listing::fromSavedDraft(const ListingDraft& draft)
{
    auto listing = std::make_shared<Listing>();
    listing->setObjectId(QString::number(draft.id));
    for (const EntityFeature feature : draft.features) {
        // toggleFeature flips, so the check turns it into "switch on": a features list of Pool,
        // Pool would otherwise end with Pool off.
        if (!listing->valueForFeature(feature))
            listing->toggleFeature(feature);
    }
    // The whole draft is kept, so features without a flag, such as Balcony, survive in savedDraft
    // though no flag shows them.
    listing->savedDraft = draft;
    return listing;
}

// The pointer leads into this listing and lives no longer than it does. Null means the feature has
// no flag, and both callers test for that before reading or writing.
bool* Listing::flag(EntityFeature feature)
{
    switch (feature) {
    case EntityFeature::Rooftop:
        return &buildingRooftop;
    case EntityFeature::Pool:
        return &buildingPool;
    case EntityFeature::Garage:
        return &buildingGarage;
    case EntityFeature::BuildingLaundry:
        return &buildingLaundry;
    case EntityFeature::Gym:
        return &buildingGym;
    case EntityFeature::Pets:
        return &buildingPets;
    case EntityFeature::Prewar:
        return &buildingPrewar;
    case EntityFeature::Elevator:
        return &buildingElevator;
    case EntityFeature::Doorman:
        return &buildingDoorman;
    case EntityFeature::Storage:
        return &buildingStorage;
    case EntityFeature::BikeStorage:
        return &buildingBikeStorage;
    case EntityFeature::Garden:
        return &garden;
    case EntityFeature::UnitLaundry:
        return &unitLaundry;
    case EntityFeature::Fireplace:
        return &fireplace;
    case EntityFeature::OutdoorSpace:
        return &outdoorSpace;
    case EntityFeature::Balcony:
    case EntityFeature::HistoricDistrict:
    case EntityFeature::NewDevelopment:
    case EntityFeature::Terrace:
        break;
    }
    return nullptr;
}

void Listing::toggleFeature(EntityFeature feature)
{
    if (bool* value = flag(feature))
        *value = !*value;
}

bool Listing::valueForFeature(EntityFeature feature) const
{
    // flag() is not const because it hands out a writable pointer. The cast lets this const method
    // share its switch, and the result is held as a pointer to const, so nothing is written
    // through it.
    const bool* value = const_cast<Listing*>(this)->flag(feature);
    return value && *value;
}

QList<EntityFeature> Listing::selectedFeatures() const
{
    QList<EntityFeature> selected;
    // Walking the cases, not a record of taps, fixes the order: the order in which features were
    // toggled is not kept.
    for (const EntityFeature feature : EntityFeature::allCases()) {
        if (valueForFeature(feature))
            selected.append(feature);
    }
    return selected;
}

QString Listing::codingClassName()
{
    return QStringLiteral("Veltmoor.Listing");
}

std::shared_ptr<Listing> Listing::fromCoder(platform::KeyedUnarchiver& coder)
{
    // The raw-data constructor leaves savedDraft empty, so a listing read from an archive is no
    // longer tied to its draft.
    return std::make_shared<Listing>(decodeToDict(coder));
}

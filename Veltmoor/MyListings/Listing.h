#pragma once

#include "Veltmoor/MyListings/EntityFeature.h"
#include "Veltmoor/MyListings/ListingDraft.h"
#include "Veltmoor/Network/BaseModel.h"

#include <QStringList>

#include <optional>

// The listing an agent is putting together in the new-listing flow: the features chosen so far, and
// what the flow last stored of it on the server, when it was opened on a saved draft or saved since.
class Listing : public BaseModel
{
public:
    // The listing vocabulary of the service that the flow names.
    static const QString kBuildingRooftopKey;
    static const QString kNeighborhoodCodeKey;
    static const QString kDaysOnMarketKey;
    static const QString kMarketingDescription;
    static const QString kESBedroomsKey;
    // The keys of the saved draft.
    static const QString kDraftIdKey;
    static const QString kDraftStatusKey;
    static const QString kBuildingIdKey;
    static const QString kAddressKey;
    static const QString kNeighborhoodKey;
    static const QString kFeaturesKey;
    static const QString kUnitKey;
    static const QString kDescriptionKey;
    static const QString kPhotosKey;
    static const QString kFloorplansKey;
    static const QString kUpdatedAtKey;

    Listing() = default;
    // Only the identifier is read, from "id"; every feature starts off.
    explicit Listing(const QJsonObject& rawData);
    // A listing reopened on a saved draft: its features on, the draft kept.
    static std::shared_ptr<Listing> fromSavedDraft(const ListingDraft& draft);

    bool buildingRooftop = false;
    bool buildingPool = false;
    bool buildingGarage = false;
    bool buildingLaundry = false;
    bool buildingGym = false;
    bool buildingPets = false;
    bool buildingPrewar = false;
    bool buildingElevator = false;
    bool buildingDoorman = false;
    bool buildingStorage = false;
    bool buildingBikeStorage = false;
    bool garden = false;
    bool unitLaundry = false;
    bool fireplace = false;
    bool outdoorSpace = false;

    // Flips the feature's flag; a feature without one (balcony, historic district, new development,
    // terrace) changes nothing.
    void toggleFeature(EntityFeature feature);
    // The feature's flag; false for a feature without one.
    bool valueForFeature(EntityFeature feature) const;
    // The features whose flags are on, in the order of the cases.
    QList<EntityFeature> selectedFeatures() const;

    // What the server holds of this listing as a draft; none until it is first saved.
    std::optional<ListingDraft> savedDraft;

    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    // Only the identifier is archived, as for every record.
    static std::shared_ptr<Listing> fromCoder(platform::KeyedUnarchiver& coder);

private:
    bool* flag(EntityFeature feature);
};

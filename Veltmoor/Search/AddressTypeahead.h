#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// One building offered while the user types an address: the texts its result row shows, ready made,
// and the address of its picture. Built from one element of the building typeahead's answer.
class AddressTypeahead : public BaseModel
{
public:
    static const QString kIDKey;
    static const QString kDisplayAddressKey;
    static const QString kDisplayNameKey;
    static const QString kNeighborhoodKey;
    static const QString kActiveSalesCountKey;
    static const QString kActiveRentalsCountKey;
    static const QString kBuildingImageURLKey;
    static const QString kBuildingTypeKey;

    // Never fails: a missing key, or one of another JSON kind, leaves its field at the default; the three
    // row texts are always made, possibly empty. Names, addresses and neighborhoods are upper-cased.
    explicit AddressTypeahead(const QJsonObject& rawData);
    // Only the building number; the row texts stay absent and objectId() keeps "0".
    explicit AddressTypeahead(int id);
    // A hit means nothing without its building: there is no empty record.
    AddressTypeahead() = delete;

    // Chosen among the buildings of the building token search; set by that search only.
    bool isTagged = false;
    int id = 0;
    std::optional<QString> displayAddress;
    std::optional<QString> displayName;
    std::optional<QString> addressDescription;
    std::optional<int> activeSalesCount;
    std::optional<int> activeRentalsCount;
    std::optional<QString> listingCountDescription;
    std::optional<QString> neighborhood;
    std::optional<QString> buildingType;
    std::optional<QString> buildingDescription;
    std::optional<QString> buildingImageURL;

    // "2 active sales  |  1 active rental"; a count of zero or less is left out.
    static QString listingsCountText(int activeSalesCount, int activeRentalsCount);
    // The name, then ", ", then the address; either alone when the other is empty.
    static QString addressDescriptionText(const QString& displayAddress, const QString& displayName);
    // A typed or pasted address split into the building's address and the unit written after it
    // ("122 Garrow Avenue #6C", "..., Apt 6C", "... Unit 6C"): the building's part is what the typeahead
    // looks for, the unit ("6C") what its building's listings are filtered to. Without a unit the text
    // stays whole and the unit is empty.
    struct AddressAndUnit
    {
        QString address;
        QString unit;
    };
    static AddressAndUnit splitUnit(const QString& typed);
    // The neighborhood, a blank and the building type; either alone when the other is empty.
    static QString buildingDescriptionText(const QString& neighborhood, const QString& buildingType);

    // Archived like every record: only the identifier is kept, so a record read back has the identifier
    // text, building number 0 and empty row texts.
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<AddressTypeahead> fromCoder(platform::KeyedUnarchiver& coder);
};

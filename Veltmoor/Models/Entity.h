#pragma once

#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorDataModel/DMPhoto.h"
#include "VeltmoorDataModel/Form.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Enums/RecordType.h"
#include "VeltmoorUtils/Enums/ReportListingStatus.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

// The two kinds of item that can be tagged.
class EntityType
{
public:
    enum Value : int { property = 0, building = 1 };

    constexpr EntityType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<EntityType> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    // The kind's name in the tagged-items answers: "Listing" or "Building".
    QString typeString() const;

private:
    Value m_value;
};

inline size_t qHash(EntityType value, size_t seed = 0)
{
    return qHash(int(EntityType::Value(value)), seed);
}

// One taggable item: a listing or a building. The wrapped record is shared with every screen that
// holds it, so a tag added through an item is seen everywhere. Everything the item answers comes
// from the wrapped record at the moment it is asked.
//
// For the report wizard the item also carries the listing's selectable photos and floor plans and
// the listing's edited report form.
class Entity
{
public:
    // A listing item that wraps nothing.
    Entity() = default;
    // An element of the tagged-items answers: the listing's or building's own object with its kind
    // under "type" ("Listing" or "Building", exactly). Any other kind, or none, gives a listing
    // item that wraps nothing.
    explicit Entity(const QJsonObject& rawData);
    explicit Entity(std::shared_ptr<Property> property);
    explicit Entity(std::shared_ptr<Building> building);
    // A listing item whose listing is read from the form's values (the report's subject property).
    explicit Entity(const Form& form);
    // The form's keyed texts as a listing object in the kinds the listing reads: a price, count,
    // size or other amount as a number, a date as a timestamp, texts as they are. Empty texts and
    // numbers or dates that do not read are left out.
    static QJsonObject listingJson(const Form& form);

    // A new item that shares the wrapped record and the photos, with lists of its own and no
    // edited form.
    Entity copy() const;

    EntityType type() const { return m_type; }
    void setType(EntityType type) { m_type = type; }
    std::shared_ptr<Property> property() const { return m_property; }
    void setProperty(std::shared_ptr<Property> property) { m_property = std::move(property); }
    std::shared_ptr<Building> building() const { return m_building; }
    void setBuilding(std::shared_ptr<Building> building) { m_building = std::move(building); }

    // --- Derived values ---
    // The listing's identifier, else the building's, else "".
    QString objectId() const;
    // The building's kind when there is a building, else the listing's, else none.
    RecordType recordType() const;
    // The listing's tags (even when it has none), else the building's, else none.
    TagList tags() const;
    std::optional<QUrl> mainImgURL() const;
    // The listing's status as it is shown (Property::shownStatus()); unknown for anything else.
    ListingStatusCode status() const;
    // The report section of status(); an item without a listing falls under off-market.
    std::optional<ReportListingStatus> reportStatus() const;
    QString description() const;
    // The listing's address, else the building's name, else the building's address.
    std::optional<QString> address() const;

    // --- Tags: always the list of the wrapped record of this item's kind ---
    // Appends the tag; a tag already there is added again.
    void addTag(const std::shared_ptr<Tag>& tag);
    // Removes the first tag with the same identifier; nothing when none has it.
    void removeExistingTag(const std::shared_ptr<Tag>& tag);
    void resetTags(const TagList& tags);

    // --- Report photos and the listing's report form ---
    // The listing's photos without the service's placeholder images.
    QList<QUrl> photoUrls() const;
    QStringList photoUrlStrings() const;
    // The listing's other images (not photos by file name, not placeholders); none when the
    // listing has no photos.
    QList<QUrl> floorplanImageUrls() const;
    QStringList floorplanImageUrlStrings() const;
    // One unchosen photo per address, numbered from 0, each starting to load its image.
    DMPhotoList preloadPhotos(const QStringList& urlStrings) const;
    // Makes the photo and floor-plan lists when they are empty; lists already made keep the
    // user's choices.
    void preloadPhotoAndFloorplan();
    // `form` filled for this listing: photo elements get copies of the photos, floor-plan elements
    // copies of the floor plans, keyed elements the listing's value for their key as text (numbers
    // and dates included, so the user sees what there is). Changes nothing in the item.
    std::optional<Form> setupListingEdit(const std::optional<Form>& form) const;
    // The changes an edited form makes to the listing: the keyed texts that are neither empty nor
    // what setupListingEdit() shows now, in the kind the listing reads under their key. A number
    // or date text that does not read is left out and its key added to `rejectedKeys`.
    QJsonObject listingChanges(const Form& edited, QStringList* rejectedKeys = nullptr) const;
    // Applies listingChanges() to the listing, touching no field the form did not change; returns
    // the keys whose text was not a valid value (none applied for those).
    QStringList mergeListingEdit(const Form& edited);

    const std::optional<Form>& listingEdit() const { return m_listingEdit; }
    // Storing a form takes its photo choices back: the photo and floor-plan lists become the
    // photos of its last photo and floor-plan elements.
    void setListingEdit(const std::optional<Form>& form);

    // The part of the image addresses that marks the service's placeholder images.
    static QString placeholderMarker();

    DMPhotoList photos;
    DMPhotoList floorplans;
    bool isSelected = false;

private:
    EntityType m_type = EntityType::property;
    std::shared_ptr<Building> m_building;
    std::shared_ptr<Property> m_property;
    std::optional<Form> m_listingEdit;
};

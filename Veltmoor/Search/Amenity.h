#pragma once

#include "VeltmoorUtils/Enums/AmenityType.h"
#include "VeltmoorUtils/Enums/BoolState.h"

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One amenity criterion of a search (asked for, refused or left out), or one amenity flag of a listing.
// Shared by its holders; a copied search duplicates its amenities with copy().
class Amenity
{
public:
    // `key` is a raw value of AmenityType (an unknown key gives the type none). A text state reads as
    // yes when it reads as true and as no otherwise; a boolean (or the number 1 or 0) as yes or no;
    // anything else, an absent value included, leaves the amenity out (ignore).
    explicit Amenity(const QString& key, const QJsonValue& state = QJsonValue(QJsonValue::Undefined));
    virtual ~Amenity() = default;

    virtual AmenityType type() const { return m_type; }
    virtual void setType(AmenityType type) { m_type = type; }
    virtual BoolState state() const { return m_state; }
    virtual void setState(BoolState state) { m_state = state; }
    virtual QString name() const { return m_type.toString(); }
    virtual std::optional<QImage> image() const { return m_type.image(); }
    virtual std::shared_ptr<Amenity> copy() const;

    // The raw values of the search amenities (13) and of the listing amenities (49), in display order.
    static QStringList searchKeys();
    static QStringList listingKeys();

    // One amenity per key, in key order, each from the object's value for its key; with
    // `onlyTrueState` only those asked for.
    static QList<std::shared_ptr<Amenity>> parse(
        const QJsonObject& object, const QStringList& forKeys, bool onlyTrueState = false);

    // "must_have_doorman=true"; none when left out.
    std::optional<QString> http() const;
    // {"must_have_doorman": "true"} (texts, not booleans); none when left out.
    std::optional<QJsonObject> json() const;

private:
    Amenity();

    AmenityType m_type = AmenityType::none;
    BoolState m_state = BoolState::ignore;
};

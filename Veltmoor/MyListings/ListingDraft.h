#pragma once

#include "Veltmoor/MyListings/EntityFeature.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A new listing as the server keeps it between sessions of the new-listing flow: the building, the
// features, the unit's figures as typed, the description and the ids of its pictures in their order.
struct ListingDraft
{
    enum class Status { draft, submitted };

    // The unit's figures, as the agent typed them.
    struct Unit
    {
        QString unit;
        QString numBedrooms;
        QString numBaths;
        QString numRooms;
        QString listingPrice;
        QString sqft;
        QString monthlyPayment;
        QString realEstateTax;

        friend bool operator==(const Unit&, const Unit&) = default;
    };

    qint64 id = 0; // 0 until the server has stored it
    Status status = Status::draft;
    std::optional<qint64> buildingId;
    QString address;
    QString neighborhood;
    QList<EntityFeature> features;
    Unit unit;
    QString description;
    QList<qint64> photos;
    QList<qint64> floorplans;
    std::optional<QDateTime> updatedAt;

    // The address with its unit, as a listing's address names it ("10 Harbor Street #4B"); the address
    // alone while no unit is typed.
    QString title() const;

    // "draft" or "submitted".
    static QString statusText(Status status);
    // A draft as the server answers it. Numbers may come as text; a feature or a picture id that
    // cannot be read is left out; a draft without a readable id gives nothing.
    static std::optional<ListingDraft> fromJSON(const QJsonObject& json);
    // The body that stores it (everything but "id" and "updated_at").
    QJsonObject toJSON() const;

    friend bool operator==(const ListingDraft&, const ListingDraft&) = default;
};

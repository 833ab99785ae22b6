#pragma once

#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Models/TaggedRecord.h"
#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A listing as the service describes it.
class Property : public BaseModel
{
public:
    // The fields asked of the search index for a listing, in the order they are sent.
    static const QStringList& ESRequestFields();

    Property() = default;
    // Every field at its default, the id from "id", then the object read with updateProperty().
    explicit Property(const QJsonObject& rawData);
    // From the "fields" object of a search-index hit, where every value is a list holding the field's
    // value first. Without the flag the object is read as an ordinary listing object.
    Property(const QJsonObject& rawData, bool forElasticsearch);

    // Reads the listing keys present in `rawData` into this record; absent keys leave fields as they
    // are, so a detail answer can be merged into a listing read from a results page.
    virtual void updateProperty(const QJsonObject& rawData);
    // The listing's history from its "history" entries (see ListingHistory::historyList).
    void updateListingHistoryArray(const QList<QJsonObject>& history);

    const TagList& tags() const { return m_tags; }
    void setTags(const TagList& tags) { m_tags = tags; }

    // Set once a full detail answer has been read into the record.
    bool detailsFullyLoaded = false;
    QList<std::shared_ptr<OpenHouse>> openHouses;
    QList<std::shared_ptr<ListingHistory>> listingHistory;

    std::optional<qint64> listingPrice;
    std::optional<QString> address;
    std::optional<double> numBedrooms;
    std::optional<double> numBaths;
    std::optional<qint64> statusCode;
    std::optional<qint64> buildingId;
    std::optional<QString> slug;
    std::optional<QString> listDate;

private:
    static QJsonObject firstValues(const QJsonObject& fields);

    TagList m_tags;
};

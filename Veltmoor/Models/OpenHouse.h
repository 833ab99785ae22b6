#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// One scheduled open house of a listing. Every field holds only what its own key gave: the
// display texts are the service's and are never made from the two instants, nor the other way
// round. An absent flag is a third state beside true and false, and the archive keeps it.
class OpenHouse : public BaseModel
{
public:
    static const QString kListingAgentKey;
    static const QString kStartTimeKey;
    static const QString kEndTimeKey;
    static const QString kDateKey;
    static const QString kStartStringKey;
    static const QString kEndStringKey;
    static const QString kPublicKey;
    static const QString kByAppointmentOnlyKey;
    static const QString kRemarksKey;
    static const QString kListingIDKey;
    // Keys of the service's open-house object that the app does not read.
    static const QString kPropertyIDKey;
    static const QString kRetsOpenHouseIDKey;
    static const QString kMLSIDKey;
    static const QString kCreatedAtKey;
    static const QString kUpdatedAtKey;
    static const QString kRebnyIDKey;

    // Times are service timestamps ("2018-06-16T13:00:00.000-0400"); other text leaves them absent.
    explicit OpenHouse(const QJsonObject& rawData);

    std::optional<QString> listingAgentID;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
    std::optional<QString> dateString;
    std::optional<QString> startString;
    std::optional<QString> endString;
    std::optional<bool> isPublic;
    std::optional<bool> byAppointmentOnly;
    std::optional<QString> remarks;
    std::optional<QString> listingID;

    // Keyed archiving of the identifier and every present field (times as dates).
    static QString codingClassName();
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;
    static QJsonObject decodeToDict(const platform::KeyedUnarchiver& coder);
    static std::shared_ptr<OpenHouse> fromCoder(platform::KeyedUnarchiver& coder);
};

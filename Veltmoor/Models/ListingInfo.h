#pragma once

#include <QJsonObject>
#include <QString>

// The listing a unit history belongs to: its identifier (0 when unknown) and display name.
class ListingInfo
{
public:
    static const QString kID;
    static const QString kName;

    ListingInfo() = default;
    explicit ListingInfo(const QJsonObject& rawData);

    qint64 id = 0;
    QString name;

    friend bool operator==(const ListingInfo&, const ListingInfo&) = default;
};

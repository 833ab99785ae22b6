#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A person already discussing an item, as the sharing sheet shows them.
class SharingViewContact
{
public:
    // None unless "email" and "name" are texts; "initials" and "profile_picture" are optional texts.
    static std::optional<SharingViewContact> fromRawData(const QJsonObject& rawData);

    QString email;
    QString name;
    std::optional<QString> initials;
    std::optional<QString> profilePictureURL;
};

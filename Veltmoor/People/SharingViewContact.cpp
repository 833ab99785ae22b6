#include "Veltmoor/People/SharingViewContact.h"

#include "platform/core/Json.h"

std::optional<SharingViewContact> SharingViewContact::fromRawData(const QJsonObject& rawData)
{
    const std::optional<QString> email = platform::json::string(rawData, u"email");
    const std::optional<QString> name = platform::json::string(rawData, u"name");
    if (!email || !name)
        return std::nullopt;
    SharingViewContact contact;
    contact.email = *email;
    contact.name = *name;
    contact.initials = platform::json::string(rawData, u"initials");
    contact.profilePictureURL = platform::json::string(rawData, u"profile_picture");
    return contact;
}

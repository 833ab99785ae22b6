#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class User;

// A client (as an agent sees it) or an agent (as a client sees it): the person and the client group
// the agent keeps them in.
class VeltmoorContact : public BaseModel
{
public:
    // The identifier from "id", the group from "list"."id", the person from the object "user"; a key
    // that is missing (or of another type) leaves its field unset.
    explicit VeltmoorContact(const QJsonObject& rawData);

    std::optional<qint64> groupId;
    std::shared_ptr<User> user;
    // The person's full name, else their e-mail address; empty without a person.
    QString displayName;
};

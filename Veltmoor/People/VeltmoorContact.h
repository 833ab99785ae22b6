#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

class User;

// A client (as an agent sees it) or an agent (as a client sees it): the person and the client group
// the agent keeps them in. The lists show, sort, section and search it by `displayName`.
class VeltmoorContact : public BaseModel
{
public:
    static const QString kIdKey;
    static const QString kUserKey;
    static const QString kListKey;

    // An empty entry for the add forms: a blank person (present, every field at its default) and an
    // empty name.
    VeltmoorContact();
    // The identifier from "id", the group from "list"."id" (a whole number only), the person from the
    // object "user"; a key that is missing (or of another type) leaves its field unset.
    explicit VeltmoorContact(const QJsonObject& rawData);

    std::optional<qint64> groupId;
    // From "has_account": whether the person has an account yet. An invited address without one cannot
    // be written to; absent (an agent's entry, an older service) counts as one that can.
    std::optional<bool> hasAccount;
    // What a client wrote with her invitation to the agent ("note" of a request), as she wrote it.
    QString note;
    bool canBeMessaged() const { return hasAccount.value_or(true); }
    // From "waiting" (a client's agents): the client invited this agent, who has not answered yet. Absent (an
    // agent's entry, an older service) counts as a link both sides took.
    std::optional<bool> waiting;
    bool isWaitingForAnswer() const { return waiting.value_or(false); }
    std::shared_ptr<User> user;
    // Computed once when the record is built; a later change of `user` leaves it as it was.
    QString displayName;

    // The name for the current person: first and last name (a lone last name keeps its leading
    // blank), the first name alone, or the e-mail upper-cased when there is no name at all; empty
    // without a person.
    QString getDisplayName() const;

    // Equal when the names, the people (by identifier, or both absent) and the groups agree; the
    // entries' own identifiers do not count, so one person listed twice in a group is one contact.
    bool isEqual(const VeltmoorContact* other) const;
    friend bool operator==(const VeltmoorContact& a, const VeltmoorContact& b) { return a.isEqual(&b); }

    // "<e-mail> :: <name> " for debug output.
    QString debugDescription() const;

};

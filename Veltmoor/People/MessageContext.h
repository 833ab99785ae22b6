#pragma once

#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/People/Conversation.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace platform {
class ViewController;
} // namespace platform

// What the discussion features need of the subject of a discussion, a listing or a building.
class MessageContext
{
public:
    virtual ~MessageContext() = default;

    virtual std::optional<QString> agentName() const = 0;
    virtual std::optional<QString> agentFirstName() const = 0;
    virtual std::optional<QString> agentLastName() const = 0;
    virtual std::optional<QString> agentCompany() const = 0;
    virtual std::optional<QString> agentEmail() const = 0;
    virtual ContextType contextType() const = 0;
    virtual QString objectId() const = 0;
    virtual QString addressDisplay() const = 0;
    virtual std::optional<QImage> thumbImage() const = 0;
    virtual std::optional<QString> info() const = 0;
    virtual std::optional<QList<std::shared_ptr<Conversation>>> conversations() const = 0;
    virtual void setConversations(const std::optional<QList<std::shared_ptr<Conversation>>>& conversations) = 0;
    virtual std::optional<QString> link() const = 0;
    virtual std::optional<QUrl> mainImgURL() const = 0;

    // The first letter of the agent's first first name and of the last last name, case kept; empty when
    // either name is missing or blank.
    QString agentInitials() const;
    // A listing whose agent has a last name that is not "NA" (any case). Buildings have none.
    bool hasAgent() const;
    // A new detail screen of the subject, not yet shown (the caller owns it): the listing screen for a
    // listing, the building screen (by its number, when the identifier is one) otherwise. None when a
    // listing kind is not backed by a listing record.
    platform::ViewController* relatedViewController() const;
};

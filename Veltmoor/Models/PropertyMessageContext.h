#pragma once

#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/MessageContext.h"

#include <memory>

// A listing as the subject of a discussion. Every answer is read from the listing when asked, and
// the discussions written here are the listing's own, so every holder of the listing sees them.
class PropertyMessageContext : public MessageContext
{
public:
    explicit PropertyMessageContext(std::shared_ptr<Property> listing);

    std::shared_ptr<Property> property() const { return m_listing; }

    std::optional<QString> agentName() const override;
    std::optional<QString> agentFirstName() const override;
    std::optional<QString> agentLastName() const override;
    std::optional<QString> agentCompany() const override;
    std::optional<QString> agentEmail() const override;
    ContextType contextType() const override;
    QString objectId() const override;
    QString addressDisplay() const override;
    std::optional<QImage> thumbImage() const override;
    std::optional<QString> info() const override;
    std::optional<QList<std::shared_ptr<Conversation>>> conversations() const override;
    void setConversations(const std::optional<QList<std::shared_ptr<Conversation>>>& conversations) override;
    std::optional<QString> link() const override;
    std::optional<QUrl> mainImgURL() const override;

private:
    std::shared_ptr<Property> m_listing;
};

#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/ShortContact.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class Label;
} // namespace platform

// One discussion with one person about a listing or a building. So far it names the partner and the
// subject; the messages and the composer come with the discussions.
class ChatViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    // The subject of the discussion.
    std::shared_ptr<MessageContext> context;
    // The discussion to show; none starts a new one.
    std::shared_ptr<Conversation> conversation;
    // The other participant.
    std::optional<ShortContact> chatPartner;

    // "FIRST LAST", else the e-mail, upper-cased; empty without a partner.
    QString partnerText() const;
    // The subject's address, upper-cased; empty without one.
    QString subjectText() const;

    platform::Label* partnerLabel() const { return m_partner; }
    platform::Label* subjectLabel() const { return m_subject; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::Label> m_partner;
    QPointer<platform::Label> m_subject;
};

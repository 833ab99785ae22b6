#pragma once

#include <QString>

class Agent;

// The owner of the agent rows of the contact form: it places calls and keeps the recipients.
class AgentContactCellDelegate
{
public:
    virtual ~AgentContactCellDelegate() = default;
    // The number as shown, the digits to dial and the name of the person called.
    virtual void requestPhoneCall(const QString& phoneNumber, const QString& rawPhoneNumber, const QString& recipient) = 0;
    // The user changed whether this agent receives the message.
    virtual void toggleEmailRecipient(const Agent& agent) = 0;
};

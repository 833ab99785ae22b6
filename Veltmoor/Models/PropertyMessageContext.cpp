/*
 * Answers a discussion's questions about its subject by passing them on to one Property, which the
 * constructor never leaves null. The getters and setConversations() therefore dereference it
 * without a check. The last function belongs to Property itself and builds a list of conversations
 * from a listing's JSON.
 */
#include "Veltmoor/Models/PropertyMessageContext.h"

#include "Veltmoor/People/Conversation.h"

// A null listing is replaced by an empty Property, which is what keeps the unchecked dereferences
// below valid. The test runs before the move, and the body must use m_listing because the
// parameter may already be moved from.
PropertyMessageContext::PropertyMessageContext(std::shared_ptr<Property> listing)
    : m_listing(listing ? std::move(listing) : std::make_shared<Property>())
{
    // The discussion's header shows the listing's photo: asked for now, it is there when it is applied.
    m_listing->loadThumbImage();
}

std::optional<QString> PropertyMessageContext::agentName() const
{
    return m_listing->agentName;
}

std::optional<QString> PropertyMessageContext::agentFirstName() const
{
    return m_listing->agentFirstName();
}

std::optional<QString> PropertyMessageContext::agentLastName() const
{
    return m_listing->agentLastName();
}

std::optional<QString> PropertyMessageContext::agentCompany() const
{
    return m_listing->agentCompany;
}

std::optional<QString> PropertyMessageContext::agentEmail() const
{
    return m_listing->agentEmail;
}

ContextType PropertyMessageContext::contextType() const
{
    return m_listing->contextType;
}

QString PropertyMessageContext::objectId() const
{
    return m_listing->objectId();
}

QString PropertyMessageContext::addressDisplay() const
{
    return m_listing->addressDisplay();
}

std::optional<QImage> PropertyMessageContext::thumbImage() const
{
    return m_listing->thumbImage();
}

std::optional<QString> PropertyMessageContext::info() const
{
    return m_listing->info();
}

std::optional<QList<std::shared_ptr<Conversation>>> PropertyMessageContext::conversations() const
{
    return m_listing->conversations;
}

// The whole value is replaced: nullopt is written to the listing too and does not mean "leave as
// it is".
void PropertyMessageContext::setConversations(const std::optional<QList<std::shared_ptr<Conversation>>>& conversations)
{
    m_listing->conversations = conversations;
}

std::optional<QString> PropertyMessageContext::link() const
{
    return m_listing->link;
}

std::optional<QUrl> PropertyMessageContext::mainImgURL() const
{
    return m_listing->mainImgURL;
}

// All or nothing: a single entry that is not an object discards the entries already read. An empty
// array gives an empty list, while [{}, 5] gives nullopt.
std::optional<QList<std::shared_ptr<Conversation>>> Property::conversationsFrom(const QJsonObject& rawData)
{
    const QJsonValue value = rawData.value(kConversationsKey);
    // A missing key yields an undefined value, so absent, null and wrongly typed conversations all
    // end here.
    if (!value.isArray())
        return std::nullopt;
    QList<std::shared_ptr<Conversation>> list;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        list.append(std::make_shared<Conversation>(entry.toObject()));
    }
    return list;
}

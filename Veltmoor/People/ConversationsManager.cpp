#include "Veltmoor/People/ConversationsManager.h"

#include <memory>

namespace {
std::unique_ptr<ConversationsManager>& instance()
{
    static std::unique_ptr<ConversationsManager> shared;
    return shared;
}
} // namespace

ConversationsManager& ConversationsManager::SharedManager()
{
    auto& shared = instance();
    if (!shared)
        shared.reset(new ConversationsManager);
    return *shared;
}

void ConversationsManager::resetSharedForTesting()
{
    instance().reset();
}

void ConversationsManager::refreshConversations()
{
    ++m_refreshCount;
    m_loaded = false;
}

void ConversationsManager::clearConversations()
{
    m_conversations.reset();
    m_loaded = false;
}

#pragma once

#include "Veltmoor/People/Conversation.h"

#include <QList>

#include <memory>

// One page of discussions and how many pages there are.
struct ConversationListResult
{
    QList<std::shared_ptr<Conversation>> conversations;
    int totalPages = 0;
};

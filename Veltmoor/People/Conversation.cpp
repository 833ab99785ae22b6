#include "Veltmoor/People/Conversation.h"

Conversation::Conversation(const QJsonObject& rawData)
    : BaseModel(rawData)
{
}

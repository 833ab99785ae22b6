#pragma once

#include "Veltmoor/Network/BaseModel.h"

#include <QJsonObject>

// One discussion between an agent and a client about a listing or a building.
class Conversation : public BaseModel
{
public:
    // Never fails: the identifier from "id" as every record reads it.
    explicit Conversation(const QJsonObject& rawData);
};

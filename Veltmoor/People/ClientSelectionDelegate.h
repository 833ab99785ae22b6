#pragma once

#include "platform/ui/Delegate.h"
#include <QString>

// Hears which client the client list, opened as a picker, had chosen.
class ClientSelectionDelegate : public platform::Delegate
{
public:
    virtual ~ClientSelectionDelegate() = default;
    virtual void didSelectClient(const QString& clientID, const QString& email) = 0;
};

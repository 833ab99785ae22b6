#pragma once

#include <QString>

// Hears which client the client list, opened as a picker, had chosen.
class ClientSelectionDelegate
{
public:
    virtual ~ClientSelectionDelegate() = default;
    virtual void didSelectClient(const QString& clientID, const QString& email) = 0;
};

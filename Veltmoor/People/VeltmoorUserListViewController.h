#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/MessageContext.h"

#include <memory>

// The list of the user's clients (a broker's) or agents. So far it holds what the screens that open it
// set: how it leaves, and whether it picks a contact to share `context` with.
class VeltmoorUserListViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    bool shouldPerformFadeDismiss = true;
    bool shareMode = false;
    std::shared_ptr<MessageContext> context;
};

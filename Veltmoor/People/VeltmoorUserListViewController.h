#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ClientSelectionDelegate.h"
#include "Veltmoor/People/MessageContext.h"

#include <memory>

// The contact list. So far it holds what the screens that open it set.
class VeltmoorUserListViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    bool shouldPerformFadeDismiss = true;
    // Lists the contacts to start a discussion about `context` with.
    bool shareMode = false;
    std::shared_ptr<MessageContext> context;
    // In picker mode the chosen client goes here; not owned (the picker's opener outlives it).
    ClientSelectionDelegate* clientSelectionDelegate = nullptr;
};

#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/ShortContact.h"

#include <QPointer>

#include <memory>

// The discussions list: every discussion of the user, or those about one listing or building.
// So far it holds what the screens that open it set.
class MessagesViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    // The subject whose discussions are listed; none lists them all.
    std::shared_ptr<MessageContext> context;
    // The screen that opened the list.
    QPointer<platform::ViewController> parentVC;
    // Set before the list shows: only the discussions with this person are listed.
    std::optional<ShortContact> selectedContact;
    // A list not tied to one listing or building; it offers no button to start one.
    bool allMessages = false;
};

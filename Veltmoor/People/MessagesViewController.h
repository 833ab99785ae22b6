#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/MessageContext.h"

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
};

#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/Agent.h"
#include "Veltmoor/People/MessageContext.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

// The form that writes to a listing's agent. So far it holds what the screens that open it set.
class SendMessageViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    // The listing the message is about.
    std::shared_ptr<MessageContext> context;
    QString sendName;
    QString sendEmail;
    QList<Agent> agents;
    QPointer<platform::ViewController> parentVC;
};

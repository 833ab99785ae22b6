#pragma once

#include "Veltmoor/Models/Entity.h"

#include "platform/ui/ViewController.h"

#include <QList>

// The comparative market report, step by step, over the chosen listings and buildings.
class ReportWizardViewController : public platform::ViewController
{
public:
    using platform::ViewController::ViewController;

    QList<Entity> entities;
};

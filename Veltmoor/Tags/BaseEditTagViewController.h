#pragma once

#include "Veltmoor/Models/Entity.h"

#include "platform/ui/ViewController.h"

#include <QList>

// What the tag-editing screens share: the items being tagged.
class BaseEditTagViewController : public platform::ViewController
{
public:
    using platform::ViewController::ViewController;

    QList<Entity> selectedEntities;
};

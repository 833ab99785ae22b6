#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Tags/BaseEditTagViewController.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

// Adds and removes tags on one or more listings and buildings.
class EditTagsViewController : public BaseEditTagViewController
{
public:
    using BaseEditTagViewController::BaseEditTagViewController;

    QPointer<platform::ViewController> parentVC;
    std::shared_ptr<Property> property;
    std::shared_ptr<Building> building;
    std::optional<EntityType> entityType;
    std::optional<QString> entityID;
    TagList allEntityTags;
};

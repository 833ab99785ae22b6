#pragma once

#include "Veltmoor/Detail/BaseListingDetailViewController.h"

#include <QPointer>

#include <memory>

class Building;

// The building detail screen; it loads the building named by `buildingId`.
class BuildingTableViewController : public BaseListingDetailViewController
{
public:
    using BaseListingDetailViewController::BaseListingDetailViewController;

    QPointer<platform::ViewController> parentVC;
    int buildingId = 0;
    // The building the opening screen has loaded already, shown before the screen's own load.
    std::shared_ptr<Building> preFetchedBuilding;
};

#pragma once

#include "Veltmoor/Detail/BaseListingDetailViewController.h"

#include <QPointer>

// The building detail screen; it loads the building named by `buildingId`.
class BuildingTableViewController : public BaseListingDetailViewController
{
public:
    using BaseListingDetailViewController::BaseListingDetailViewController;

    QPointer<platform::ViewController> parentVC;
    int buildingId = 0;
};

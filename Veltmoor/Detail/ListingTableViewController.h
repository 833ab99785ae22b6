#pragma once

#include "Veltmoor/Detail/BaseListingDetailViewController.h"
#include "Veltmoor/Models/Property.h"

#include <QPointer>

#include <memory>

// The listing detail screen.
class ListingTableViewController : public BaseListingDetailViewController
{
public:
    using BaseListingDetailViewController::BaseListingDetailViewController;

    // The screen that opened this one; not owned.
    QPointer<platform::ViewController> parentVC;
    std::shared_ptr<Property> property;
};

#pragma once

#include "platform/ui/ViewController.h"

// What the listing and building detail screens share.
class BaseListingDetailViewController : public platform::ViewController
{
public:
    using platform::ViewController::ViewController;

    // Whether the screen offers to start a market report with its listing.
    bool enableReportWizard = false;
};

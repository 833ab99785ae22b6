#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

// An empty report screen of the tags storyboard. Reports are configured in the report wizard;
// nothing in the app opens this screen, and its back button does nothing.
class CreateCMAViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    void backButtonTapped();

protected:
    void loadView() override;
};

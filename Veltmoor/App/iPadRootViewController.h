#pragma once

#include "platform/ui/ViewController.h"

// The tablet storyboard's plain root screen, made only by the storyboard under its class name. When
// its view loads, the loading overlay goes.
class iPadRootViewController : public platform::ViewController
{
    Q_OBJECT
public:
    using platform::ViewController::ViewController;

protected:
    void viewDidLoad() override;
};

#pragma once

#include "platform/ui/ViewController.h"

namespace zarhud {

// The HUD window's root screen: a clear view that takes no touch, with the app's orientation rules (portrait on
// the phone, landscape on the tablet) and the default status bar.
class WindowRootViewController : public platform::ViewController
{
    Q_OBJECT

public:
    using ViewController::ViewController;

    int supportedOrientations() const override;
    bool shouldAutorotate() const override { return false; }
    platform::StatusBarStyle preferredStatusBarStyle() const override { return platform::StatusBarStyle::defaultStyle; }
    bool prefersStatusBarHidden() const override { return false; }

protected:
    void loadView() override;
};

} // namespace zarhud

#pragma once

#include "Veltmoor/App/iPadNavigationController.h"

// The tablet shell's full-screen pane: the screens of the full-screen states (compare, the agent's
// listings, discussions).
class FullscreenContainerViewController : public iPadNavigationController
{
    Q_OBJECT
public:
    using iPadNavigationController::iPadNavigationController;
};

#pragma once

#include "Veltmoor/App/iPadNavigationController.h"

// The tablet shell's left pane: whatever the shell presents there (the discussion thread of the
// discussions state, for one).
class LeftPaneContainerViewController : public iPadNavigationController
{
    Q_OBJECT
public:
    using iPadNavigationController::iPadNavigationController;
};

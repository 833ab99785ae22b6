#pragma once

#include "Veltmoor/App/iPadNavigationController.h"

// The tablet shell's inspector pane: the list or detail screen of the current navigation state.
class InspectorViewController : public iPadNavigationController
{
    Q_OBJECT
public:
    using iPadNavigationController::iPadNavigationController;
};

#pragma once

#include "Veltmoor/App/NavigationManager.h"

// One state of the tablet shell's navigation history; so far only its kind.
class InterfaceState
{
public:
    InterfaceState() = default;

    NavigationManager::StateType type = NavigationManager::StateType::default_;
};

#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

#include <memory>

class Property;

// The mortgage calculator of one listing. So far it holds what the screens that open it set.
class CalculatorViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    // The listing whose monthly costs are worked out.
    std::shared_ptr<Property> property;
};

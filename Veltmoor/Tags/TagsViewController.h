#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

// The list of the user's tags.
class TagsViewController : public platform::ViewController
{
public:
    using platform::ViewController::ViewController;

    QPointer<platform::ViewController> parentVC;
};

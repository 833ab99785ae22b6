#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

// The list of the user's tags.
class TagsViewController : public platform::ViewController
{
public:
    using platform::ViewController::ViewController;

    QPointer<platform::ViewController> parentVC;
    // Set by a screen opened from this one whose changes may touch the tags listed here: the next
    // appearance clears it and fetches the tags again.
    bool refetchTags = false;
};

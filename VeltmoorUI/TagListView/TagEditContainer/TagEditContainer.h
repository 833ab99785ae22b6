#pragma once

#include "platform/ui/View.h"

// A plain container that layouts name ("VeltmoorUI.TagEditContainer"); it has no behaviour of its own.
class TagEditContainer : public platform::View
{
    Q_OBJECT

public:
    using platform::View::View;
};

#pragma once

#include "platform/ui/Delegate.h"
class ShortContact;

// Hears the bubbles of the sharing sheet.
class SharingContactCellDelegate : public platform::Delegate
{
public:
    virtual ~SharingContactCellDelegate() = default;
    // The "NEW" bubble.
    virtual void shouldCreateNewDiscussion() = 0;
    // A person's bubble.
    virtual void shouldShowDiscussionsForContact(const ShortContact& contact) = 0;
};

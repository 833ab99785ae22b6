#pragma once

#include "platform/ui/Delegate.h"
namespace platform {
class GestureRecognizer;
} // namespace platform

// Hears a tap anywhere on a message row.
class ChatCellDelegate : public platform::Delegate
{
public:
    virtual ~ChatCellDelegate() = default;
    virtual void chatCellTapped(platform::GestureRecognizer& sender) = 0;
};

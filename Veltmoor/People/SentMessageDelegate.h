#pragma once

#include "platform/ui/Delegate.h"
namespace platform {
class GestureRecognizer;
} // namespace platform

// Hears a tap on the bubble of one of the user's own messages.
class SentMessageDelegate : public platform::Delegate
{
public:
    virtual ~SentMessageDelegate() = default;
    virtual void sentMessageTapped(platform::GestureRecognizer& sender) = 0;
};

#pragma once

namespace platform {
class GestureRecognizer;
} // namespace platform

// Hears a tap anywhere on a message row.
class ChatCellDelegate
{
public:
    virtual ~ChatCellDelegate() = default;
    virtual void chatCellTapped(platform::GestureRecognizer& sender) = 0;
};

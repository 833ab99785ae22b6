#pragma once

#include <QString>

namespace platform {
class TableView;
} // namespace platform

class ChatCell;
class SentMessageDelegate;

// The side of a message bubble; the raw value is the reuse identifier of its cell.
class ChatMessageDirection
{
public:
    enum Value : int { Left, Right };

    constexpr ChatMessageDirection(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // "LeftChatBubbleTableViewCellId" or "RightChatBubbleTableViewCellId".
    QString rawValue() const;
    // A reused cell of this side, or none when the table gives none of that class. A right-hand cell gets
    // `delegate` for taps on its bubble.
    ChatCell* dequeueFor(platform::TableView* tableView, SentMessageDelegate* delegate) const;

private:
    Value m_value;
};

#include "Veltmoor/People/RightChatBubbleTableViewCell.h"

#include "Veltmoor/People/ChatCellDelegate.h"
#include "Veltmoor/People/ChatMessageDirection.h"
#include "Veltmoor/People/SentMessageDelegate.h"

RightChatBubbleTableViewCell::RightChatBubbleTableViewCell(QWidget* parent)
    : ChatCell(ChatMessageDirection(ChatMessageDirection::Right).rawValue(), parent)
{
    setAccessibilityIdentifier(QStringLiteral("RightChatBubbleTableViewCell"));
}

void RightChatBubbleTableViewCell::rightChatCellTapped(platform::GestureRecognizer& sender)
{
    if (chatCellDelegate)
        chatCellDelegate->chatCellTapped(sender);
}

void RightChatBubbleTableViewCell::rightChatBubbleTapped(platform::GestureRecognizer& sender)
{
    if (delegate)
        delegate->sentMessageTapped(sender);
    else if (chatCellDelegate)
        chatCellDelegate->chatCellTapped(sender);
}

void RightChatBubbleTableViewCell::rowTapped(platform::GestureRecognizer& sender, bool onBubble)
{
    if (onBubble)
        rightChatBubbleTapped(sender);
    else
        rightChatCellTapped(sender);
}

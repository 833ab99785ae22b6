/*
 * Builds a chat cell with the left direction and passes a tap on the row to the chat-cell
 * delegate, if one is set.
 */
#include "Veltmoor/People/LeftChatBubbleTableViewCell.h"

#include "Veltmoor/People/ChatCellDelegate.h"
#include "Veltmoor/People/ChatMessageDirection.h"

LeftChatBubbleTableViewCell::LeftChatBubbleTableViewCell(QWidget* parent)
    : ChatCell(ChatMessageDirection(ChatMessageDirection::Left).rawValue(), parent)
{
    setAccessibilityIdentifier(QStringLiteral("LeftChatBubbleTableViewCell"));
}

void LeftChatBubbleTableViewCell::leftChatCellTapped(platform::GestureRecognizer& sender)
{
    if (chatCellDelegate)
        chatCellDelegate->chatCellTapped(sender);
}

// The flag is ignored, so taps on and beside the bubble take the same path.
void LeftChatBubbleTableViewCell::rowTapped(platform::GestureRecognizer& sender, bool)
{
    leftChatCellTapped(sender);
}

#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/People/ChatCell.h"

class SentMessageDelegate;

// A message of the signed-in user, against the right edge; a tap on its bubble offers to delete it.
class RightChatBubbleTableViewCell : public ChatCell
{
    Q_OBJECT

public:
    explicit RightChatBubbleTableViewCell(QWidget* parent = nullptr);

    bool isRightSide() const override { return true; }
    platform::DelegateRef<SentMessageDelegate> delegate;

    void rightChatCellTapped(platform::GestureRecognizer& sender);
    // The sent-message delegate alone when there is one, else the chat-cell delegate.
    void rightChatBubbleTapped(platform::GestureRecognizer& sender);

protected:
    void rowTapped(platform::GestureRecognizer& sender, bool onBubble) override;
};

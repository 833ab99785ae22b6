#pragma once

#include "Veltmoor/People/ChatCell.h"

// A message of the other participant, against the left edge.
class LeftChatBubbleTableViewCell : public ChatCell
{
    Q_OBJECT

public:
    explicit LeftChatBubbleTableViewCell(QWidget* parent = nullptr);

    bool isRightSide() const override { return false; }
    // Any tap on the row goes to the chat-cell delegate.
    void leftChatCellTapped(platform::GestureRecognizer& sender);

protected:
    void rowTapped(platform::GestureRecognizer& sender, bool onBubble) override;
};

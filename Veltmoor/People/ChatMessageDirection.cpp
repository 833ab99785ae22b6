#include "Veltmoor/People/ChatMessageDirection.h"

#include "Veltmoor/People/LeftChatBubbleTableViewCell.h"
#include "Veltmoor/People/RightChatBubbleTableViewCell.h"
#include "Veltmoor/People/SentMessageDelegate.h"
#include "platform/ui/TableView.h"

QString ChatMessageDirection::rawValue() const
{
    return m_value == Left ? QStringLiteral("LeftChatBubbleTableViewCellId") : QStringLiteral("RightChatBubbleTableViewCellId");
}

ChatCell* ChatMessageDirection::dequeueFor(platform::TableView* tableView, SentMessageDelegate* delegate) const
{
    if (!tableView)
        return nullptr;
    platform::TableViewCell* cell = tableView->dequeueReusableCell(rawValue());
    if (m_value == Right) {
        auto* right = dynamic_cast<RightChatBubbleTableViewCell*>(cell);
        if (right)
            right->delegate = delegate;
        return right;
    }
    return dynamic_cast<LeftChatBubbleTableViewCell*>(cell);
}

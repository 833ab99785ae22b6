#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class GestureRecognizer;
class ImageView;
class Label;
class TapGestureRecognizer;
class View;
} // namespace platform

class ChatCellDelegate;
class Comment;
class Conversation;

// A message row of a discussion thread: a header line (a date, or the first message's line) above a
// rounded bubble with the text, and on the tablet the author's round icon with the bubble's corner in
// the column between the bubble and the cell's edge. The two sides differ only in where they stand and
// in the bubble tap of the user's own messages.
class ChatCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    // The bubble's corner radius and the share of the table width a bubble may take.
    static constexpr double bubbleCornerRadius = 15;

    QPointer<platform::Label> messageContentLabel;
    QPointer<platform::View> bubbleContainerView;
    QPointer<platform::View> messageContainerView;
    QPointer<platform::Label> headerLabel;
    QPointer<platform::ImageView> userIcon;
    QPointer<platform::ImageView> chatBubbleCornerImage;
    // The heights and insets of the cell's layout (constraint constants).
    double cellHeaderLabelHeight = 0;
    double bubbleHorizontalEdgeInset = 12;
    double bubbleBottomInset = 4;
    // While false the bubble keeps its bottom where it is (the thread adds a row under it meanwhile).
    bool bubbleBottomInsetActive = true;
    platform::DelegateRef<ChatCellDelegate> chatCellDelegate;

    // Lays the cell out for one message: its text, header, insets and (tablet, last of a run) the
    // author's icon. Sets every view it manages, so a reused cell carries nothing over.
    void setUpAppearance(const Comment& comment, const std::shared_ptr<Conversation>& conversation,
        bool shouldDisplayUserIcon, bool isSameDay, bool isFirstMessage, const std::optional<QString>& chatPartnerName);
    // Fades the icon and the corner away over 0.2 s, then shortens the bottom inset and calls `completion`.
    void updateToHideIcon(std::function<void(bool)> completion);

    virtual bool isRightSide() const = 0;

    void layoutSubviews() override;

protected:
    explicit ChatCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    // A tap on the row, or (right side) on the bubble.
    virtual void rowTapped(platform::GestureRecognizer& sender, bool onBubble) = 0;

private:
    QPointer<platform::TapGestureRecognizer> m_tap;
};

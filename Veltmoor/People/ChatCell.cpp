#include "Veltmoor/People/ChatCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsChat.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/TextMeasure.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QPainter>
#include <QPainterPath>

#include <limits>

namespace Cell = UIConstants::Chat::Cell;

namespace {

QFont messageFont()
{
    return UIFont::named(Constants::Fonts::GloberAdjustedBook, 14).value_or(UIFont::systemFont(14, QFont::Normal));
}

QImage guestImage()
{
    return UIImage::named(QStringLiteral("guest_user")).value_or(QImage());
}

QImage initialsImage(const QString& initials)
{
    return ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), initials);
}

// The little corner that joins a bubble to the icon column, pointing to the cell's edge.
QImage cornerImage(const QColor& color, bool pointsRight)
{
    QImage image(12, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(0, 0);
        path.quadTo(2, 10, 12, 12);
        path.lineTo(0, 12);
    } else {
        path.moveTo(12, 0);
        path.quadTo(10, 10, 0, 12);
        path.lineTo(12, 12);
    }
    path.closeSubpath();
    painter.fillPath(path, color);
    return image;
}

QColor bubbleColor(bool right)
{
    return right ? UIColor::tradewind() : QColor(0xF0, 0xF0, 0xF0);
}

} // namespace

ChatCell::ChatCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    setShowsSeparator(false);
    platform::View* content = contentView();
    headerLabel = new platform::Label(content);
    headerLabel->setFont(Constants::Fonts::regularFont(11));
    headerLabel->setTextColor(QColor(0x99, 0x99, 0x99));
    headerLabel->setTextAlignment(platform::TextAlignment::Center);
    bubbleContainerView = new platform::View(content);
    bubbleContainerView->setCornerRadius(bubbleCornerRadius);
    bubbleContainerView->setClipsToBounds(true);
    messageContainerView = new platform::View(bubbleContainerView);
    messageContentLabel = new platform::Label(messageContainerView);
    messageContentLabel->setNumberOfLines(0);
    messageContentLabel->setFont(messageFont());
    userIcon = new platform::ImageView(content);
    userIcon->setContentMode(platform::ContentMode::scaleAspectFill);
    userIcon->setCornerRadius(Cell::Bubble::Icon::Width / 2);
    userIcon->setClipsToBounds(true);
    chatBubbleCornerImage = new platform::ImageView(content);
    // One recogniser for the whole row: a tap on the bubble is told from a tap beside it by where it
    // lands, so a bubble tap never also counts as a row tap.
    m_tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& tap) {
        const QPointF point = tap.location(bubbleContainerView);
        rowTapped(tap, bubbleContainerView && bubbleContainerView->rect().contains(point.toPoint()));
    });
    addGestureRecognizer(m_tap);
}

void ChatCell::setUpAppearance(const Comment& comment, const std::shared_ptr<Conversation>& conversation,
    bool shouldDisplayUserIcon, bool isSameDay, bool isFirstMessage, const std::optional<QString>& chatPartnerName)
{
    const bool right = isRightSide();
    bubbleContainerView->setBackgroundColor(bubbleColor(right));
    messageContentLabel->setTextColor(right ? Qt::white : QColor(0x33, 0x33, 0x33));
    messageContentLabel->setText(comment.body);
    messageContainerView->setHidden(comment.body.isEmpty());
    bubbleContainerView->setHidden(comment.body.isEmpty());
    bubbleBottomInset = Cell::BottomConstraintHeight(!shouldDisplayUserIcon);
    bubbleBottomInsetActive = true;
    bubbleHorizontalEdgeInset = Cell::Bubble::EdgeInset();
    if (!DeviceManager::sharedInstance().iPhone() && shouldDisplayUserIcon) {
        userIcon->setHidden(false);
        chatBubbleCornerImage->setHidden(false);
        userIcon->setAlpha(1);
        chatBubbleCornerImage->setAlpha(1);
        chatBubbleCornerImage->setImage(cornerImage(bubbleColor(right), right));
        if (comment.userIsOwner) {
            userIcon->cancelImageLoad();
            const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
            const QImage picture = user ? user->image() : QImage();
            if (!picture.isNull())
                userIcon->setImage(picture);
            else if (user && user->initials() && !user->initials()->isEmpty())
                userIcon->setImage(initialsImage(*user->initials()));
            else
                userIcon->setImage(guestImage());
        } else {
            // The partner's face, never the user's: their initials (or the guest picture) stand in
            // until their picture arrives, and stay when it does not.
            const QString initials = chatPartnerName ? utils::getInitials(*chatPartnerName) : QString();
            const QImage placeholder = initials.isEmpty() ? guestImage() : initialsImage(initials);
            const QUrl url = conversation && conversation->profilePictureURL
                ? QUrl(*conversation->profilePictureURL, QUrl::StrictMode)
                : QUrl();
            if (url.isValid() && !url.isRelative())
                ImageViewExtension::sd_setImageWithURLWithFade(userIcon, url, placeholder);
            else {
                userIcon->cancelImageLoad();
                userIcon->setImage(guestImage());
            }
        }
    } else {
        userIcon->setHidden(true);
        chatBubbleCornerImage->setHidden(true);
    }
    double header = 0;
    if (!isSameDay) {
        header = Cell::TimeStamp::Height;
        headerLabel->setText(isFirstMessage ? ChatViewController::firstMessageHeaderText(comment, chatPartnerName)
                                            : Date::formattedRelativeString(comment.updatedDate));
    }
    headerLabel->setHidden(isSameDay);
    cellHeaderLabelHeight = header;
    layoutSubviews();
}

void ChatCell::updateToHideIcon(std::function<void(bool)> completion)
{
    QPointer<ChatCell> self(this);
    platform::animate(
        0.2,
        [self] {
            if (!self)
                return;
            self->userIcon->setAlpha(0);
            self->chatBubbleCornerImage->setAlpha(0);
        },
        [self, completion = std::move(completion)](bool) {
            if (self) {
                self->bubbleBottomInset = Cell::BottomConstraintHeight(true);
                self->layoutSubviews();
            }
            if (completion)
                completion(true);
        });
}

void ChatCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double width = bounds.width();
    const bool right = isRightSide();
    headerLabel->setFrame(QRectF(0, 0, width, cellHeaderLabelHeight));
    // The text wraps at the width the row height was measured at.
    const double textWidth
        = std::max(0.0, width * Cell::WidthProportion - (bubbleHorizontalEdgeInset + Cell::Bubble::HorizontalPadding));
    const QRectF measured = platform::TextMeasure::boundingRect(messageContentLabel->text(), messageContentLabel->font(),
        QSizeF(textWidth, std::numeric_limits<double>::max()), platform::UsesLineFragmentOrigin);
    const double bubbleWidth = std::min(textWidth, std::ceil(measured.width())) + Cell::Bubble::HorizontalPadding;
    const double top = cellHeaderLabelHeight;
    const double bottom = bubbleBottomInsetActive ? bounds.height() - bubbleBottomInset : top + measured.height() + 12;
    const double bubbleHeight = std::max(0.0, bottom - top);
    const double x = right ? width - bubbleHorizontalEdgeInset - bubbleWidth : bubbleHorizontalEdgeInset;
    bubbleContainerView->setFrame(QRectF(x, top, bubbleWidth, bubbleHeight));
    messageContainerView->setFrame(QRectF(0, 0, bubbleWidth, bubbleHeight));
    messageContentLabel->setFrame(QRectF(Cell::Bubble::HorizontalPadding / 2, 6, bubbleWidth - Cell::Bubble::HorizontalPadding,
        std::max(0.0, bubbleHeight - 12)));
    const double iconSide = Cell::Bubble::Icon::Width;
    const double iconX = right ? width - Cell::Bubble::Icon::LeadingSpace - iconSide : Cell::Bubble::Icon::LeadingSpace;
    // The icon's middle sits on the bubble's bottom edge.
    userIcon->setFrame(QRectF(iconX, top + bubbleHeight - iconSide / 2, iconSide, iconSide));
    chatBubbleCornerImage->setFrame(QRectF(right ? x + bubbleWidth - 6 : x - 6, top + bubbleHeight - 12, 12, 12));
}

/*
 * Builds the views of an inbox row once, then fills them for a discussion or turns the row into
 * the one that says nothing was found. Since a row can be reused, both set-up methods settle the
 * hidden state of the views they share, and filling also replaces the texts and the picture. The
 * flag they set decides whether selection tints the row. Layout depends on whether the company
 * line is hidden, so filling ends by asking for a new layout.
 */
#include "Veltmoor/People/MessagesTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/utils.h"
#include "platform/core/DateFormatter.h"
#include "platform/ui/Animation.h"

#include <QHash>

namespace {

// The constructor rounds by half of these sides and the layout sizes by the whole, so both must
// use the same constants for the shapes to stay circles: 52 gives a radius of 26, and 8 gives 4.
constexpr double pictureSide = 52;
constexpr double markerSide = 8;

// The initials avatar of a name: drawn once per set of initials, since every reload of the list
// sets every visible row's picture again and the same few initials come back all the time.
QImage initialsImage(const QString& name)
{
    // Shared by all rows and not locked, so calls must stay on one thread. A QImage shares its
    // pixels by reference count, so copies are cheap and an image already handed out survives the
    // clearing below.
    static QHash<QString, QImage> drawn;
    // The key is the initials, not the name, so two people with the same initials share one
    // drawing.
    const QString initials = utils::getInitials(name);
    auto found = drawn.constFind(initials);
    if (found != drawn.cend())
        return found.value();
    // Two letters of any script keep this small; a bound keeps it small whatever the names hold.
    if (drawn.size() >= 512)
        drawn.clear();
    const QImage image = ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), initials);
    drawn.insert(initials, image);
    return image;
}

} // namespace

MessagesTableViewCell::MessagesTableViewCell(QWidget* parent)
    : platform::TableViewCell(QString(), parent)
{
    // The built-in highlight is off because setSelected colours the content view itself.
    setSelectionStyle(SelectionStyle::none);
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);

    profileImage = new platform::ImageView(content);
    profileImage->setAccessibilityIdentifier(QStringLiteral("messageProfileImage"));
    profileImage->setContentMode(platform::ContentMode::scaleAspectFill);
    profileImage->setClipsToBounds(true);
    profileImage->setCornerRadius(pictureSide / 2);

    auto label = [content](const QString& identifier, const QFont& font, const QColor& colour) {
        auto* made = new platform::Label(QString(), content);
        made->setAccessibilityIdentifier(identifier);
        made->setFont(font);
        made->setTextColor(colour);
        return made;
    };
    nameLabel = label(QStringLiteral("messageName"), Constants::Fonts::semiBoldFont(14), Qt::black);
    companyLabel = label(QStringLiteral("messageCompany"), Constants::Fonts::regularFont(11), QColor(0x8a, 0x8a, 0x8a));
    relatedItemLabel = label(QStringLiteral("messageRelatedItem"), Constants::Fonts::semiBoldFont(11), QColor(0x4a, 0x4a, 0x4a));
    messageLabel = label(QStringLiteral("messagePreview"), Constants::Fonts::regularFont(13), QColor(0x4a, 0x4a, 0x4a));
    timeLabel = label(QStringLiteral("messageTime"), Constants::Fonts::regularFont(11), QColor(0x8a, 0x8a, 0x8a));
    timeLabel->setTextAlignment(platform::TextAlignment::Right);
    noResultsLabel = label(QStringLiteral("noResultsLabel"), Constants::Fonts::semiBoldFont(13), QColor(0x8a, 0x8a, 0x8a));
    noResultsLabel->setText(QStringLiteral("NO DISCUSSIONS FOUND"));
    noResultsLabel->setTextAlignment(platform::TextAlignment::Center);
    noResultsLabel->setHidden(true);

    separator = new platform::View(content);
    separator->setBackgroundColor(QColor(0xe4, 0xe4, 0xe4));
    unreadMarker = new platform::View(content);
    unreadMarker->setAccessibilityIdentifier(QStringLiteral("unreadMarker"));
    unreadMarker->setCornerRadius(markerSide / 2);
    unreadMarker->setBackgroundColor(UIConstants::BaseColors::First());
    unreadMarker->setHidden(true);
}

void MessagesTableViewCell::setUpAsNoResultsCell()
{
    isNoResultsCell = true;
    noResultsLabel->setHidden(false);
    // The views have different classes, and a braced list in a loop needs a single element type,
    // hence the casts to the common base.
    for (platform::View* view : { static_cast<platform::View*>(nameLabel), static_cast<platform::View*>(timeLabel),
             static_cast<platform::View*>(messageLabel), static_cast<platform::View*>(profileImage),
             static_cast<platform::View*>(companyLabel), static_cast<platform::View*>(relatedItemLabel),
             static_cast<platform::View*>(separator), static_cast<platform::View*>(unreadMarker) })
        view->setHidden(true);
}

void MessagesTableViewCell::setUpAppearance(const Conversation& conversation, bool forAllMessages)
{
    isNoResultsCell = false;
    noResultsLabel->setHidden(true);
    // The company line and the unread marker are left out here because their visibility depends on
    // the discussion and is decided below.
    for (platform::View* view : { static_cast<platform::View*>(nameLabel), static_cast<platform::View*>(timeLabel),
             static_cast<platform::View*>(messageLabel), static_cast<platform::View*>(profileImage),
             static_cast<platform::View*>(relatedItemLabel), static_cast<platform::View*>(separator) })
        view->setHidden(false);

    // The tablet fades the dot of an opened row out; a reused row starts from a visible dot again.
    unreadMarker->setAlpha(1);
    // A discussion with no read flag counts as unread, so its dot is shown.
    unreadMarker->setHidden(conversation.read.value_or(false));

    // Must be set before the picture, whose initials are taken from this label's uppercased text.
    nameLabel->setText(conversation.nameToShow ? conversation.nameToShow->toUpper() : QString());
    companyLabel->setText(conversation.companyToShow.value_or(QString()));
    companyLabel->setHidden(companyLabel->text().isEmpty());

    // The last comment supplies the preview. A missing list, an empty list or a dummy last comment
    // falls back to the text made from the discussion.
    const std::shared_ptr<Comment> last
        = conversation.comments && !conversation.comments->isEmpty() ? conversation.comments->last() : nullptr;
    messageLabel->setText(last && !last->isDummy ? last->body : Comment::createDummyBody(conversation));

    // Cleared first, because the branches below may set nothing: no kind, a subject of another
    // class, or a subject without an address would otherwise leave the reused row's old text.
    UILabelExtension::setSuperscriptedText(relatedItemLabel, QString());
    if (conversation.nType) {
        if (*conversation.nType == ContextType::Property) {
            // With its unit ("… #4B"), as the thread's header names it.
            if (auto listing = std::dynamic_pointer_cast<Property>(conversation.subject)) {
                if (const std::optional<QString> shown = listing->shownAddress())
                    UILabelExtension::setSuperscriptedText(relatedItemLabel, shown->toUpper());
            }
        } else if (*conversation.nType == ContextType::Building) {
            if (auto building = std::dynamic_pointer_cast<Building>(conversation.subject)) {
                // The address stands in only when the name is absent; a name that is present but
                // empty is still used.
                const std::optional<QString> named = building->displayName ? building->displayName : building->displayAddress;
                if (named)
                    UILabelExtension::setSuperscriptedText(relatedItemLabel, named->toUpper());
            }
        }
    }

    // Created at the first fill and reused by later ones.
    static const platform::DateFormatter formatter(dateFormat);
    timeLabel->setText(formatter.string(conversation.updatedDate).toUpper());

    // The picture is always set again, so a reused row never keeps another discussion's photo; a
    // discussion without a name shows the placeholder of an empty name.
    const QImage initials = initialsImage(nameLabel->text());
    // Stops a load begun for the row's previous discussion, which could otherwise finish later and
    // cover the new picture.
    profileImage->cancelImageLoad();
    profileImage->setImage(initials);
    std::optional<QUrl> url;
    // The list of all messages shows the picture of the subject; otherwise the row shows the
    // discussion's profile picture.
    if (forAllMessages) {
        if (const std::shared_ptr<MessageContext> subject = conversation.subjectContext())
            url = subject->mainImgURL();
    } else if (conversation.profilePictureURL) {
        // Strict parsing makes a malformed address invalid instead of repairing it, so the check
        // below drops it.
        url = QUrl(*conversation.profilePictureURL, QUrl::StrictMode);
    }
    // An address without a scheme, such as "photos/a.jpg", can be valid yet relative and is
    // skipped too; the initials then stay as the picture.
    if (url && url->isValid() && !url->isRelative())
        ImageViewExtension::sd_setImageWithURLWithFade(profileImage, *url, initials);
    setNeedsLayout();
}

void MessagesTableViewCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
    // The row that reports no discussions stays white even when selected.
    const QColor target = selected && !isNoResultsCell ? Constants::Colors::alabasterColor() : QColor(Qt::white);
    // The animation closure may run after the cell is gone, so it holds a guarded pointer.
    QPointer<platform::View> content(contentView());
    platform::animate(selectionFadeDuration, [content, target] {
        if (content)
            content->setBackgroundColor(target);
    });
}

void MessagesTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double width = bounds.width();
    // The text column starts at 16 + 52 + 14 = 82.
    const double left = 16 + pictureSide + 14;
    const double timeWidth = 84;
    profileImage->setFrame(QRectF(16, (bounds.height() - pictureSide) / 2, pictureSide, pictureSide));
    // The dot spans 4 to 12, inside the margin of 16 to the left of the picture.
    unreadMarker->setFrame(QRectF(4, (bounds.height() - markerSide) / 2, markerSide, markerSide));
    // In a row 320 wide the text gets 320 - 82 - 12 = 226, and the name 226 - 84 = 142, so it ends
    // at 224, just where the time begins. The lower bound of 0 keeps a very narrow row from
    // producing negative widths.
    const double textWidth = std::max(0.0, width - left - 12);
    nameLabel->setFrame(QRectF(left, 12, std::max(0.0, textWidth - timeWidth), 18));
    timeLabel->setFrame(QRectF(width - 12 - timeWidth, 12, timeWidth, 18));
    double y = 31;
    // A hidden company line takes no space: the related item then starts at 31 instead of 46, and
    // the preview at 48 instead of 63.
    if (!companyLabel->isHiddenView()) {
        companyLabel->setFrame(QRectF(left, y, textWidth, 14));
        y += 15;
    }
    relatedItemLabel->setFrame(QRectF(left, y, textWidth, 15));
    y += 17;
    // The preview takes the remaining height, at least 16: in a row 90 high, 19 with a company
    // line and 34 without.
    messageLabel->setFrame(QRectF(left, y, textWidth, std::max(16.0, bounds.height() - y - 8)));
    separator->setFrame(QRectF(left, bounds.height() - 1, width - left, 1));
    // Framed even while hidden, so showing this label needs no layout of its own.
    noResultsLabel->setFrame(bounds);
}

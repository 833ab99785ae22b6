#include "Veltmoor/People/SharingContactCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/People/SharingContactCellDelegate.h"
#include "Veltmoor/People/SharingViewContact.h"
#include "Veltmoor/People/ShortContact.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

SharingContactCell::SharingContactCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    contactImage = new platform::ImageView(contentView());
    contactImage->setContentMode(platform::ContentMode::scaleAspectFill);
    nameLabel = new platform::Label(contentView());
    nameLabel->setFont(Constants::Fonts::semiBoldFont(11));
    nameLabel->setTextColor(Qt::white);
    nameLabel->setTextAlignment(platform::TextAlignment::Center);
    nameLabel->setNumberOfLines(2);
}

void SharingContactCell::replaceTap(void (SharingContactCell::*action)(platform::GestureRecognizer&))
{
    for (platform::GestureRecognizer* recognizer : gestureRecognizers()) {
        removeGestureRecognizer(recognizer);
        recognizer->deleteLater();
    }
    addGestureRecognizer(new platform::TapGestureRecognizer([this, action](platform::GestureRecognizer& tap) { (this->*action)(tap); }));
}

void SharingContactCell::setUpAsAddCell(double width)
{
    replaceTap(&SharingContactCell::newDiscussionCellTapped);
    setAccessibilityIdentifier(QStringLiteral("sharing: NEW"));
    contactImage->cancelImageLoad();
    contactImage->setImage(UIImage::named(QStringLiteral("circle_plus_gray")).value_or(QImage()));
    contactImage->setClipsToBounds(true);
    contactImage->setCornerRadius(width / 2);
    nameLabel->setText(QStringLiteral("NEW"));
    m_width = width;
    setNeedsLayout();
}

void SharingContactCell::setUpAppearance(const SharingViewContact& contact, double width)
{
    replaceTap(&SharingContactCell::contactCellTapped);
    setAccessibilityIdentifier(QStringLiteral("sharing: ") + contact.email);
    contactEmail = contact.email;
    contactName = contact.name;
    contactImage->setBackgroundColor(Qt::transparent);
    contactImage->cancelImageLoad();
    contactImage->setImage(QImage());
    const QImage placeholder = contact.initials
        ? ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), *contact.initials)
        : UIImage::named(QStringLiteral("agent_default_icon")).value_or(QImage());
    if (contact.profilePictureURL) {
        const QUrl url(*contact.profilePictureURL, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            ImageViewExtension::sd_setImageWithURLWithFade(contactImage, url, placeholder);
        else
            contactImage->setImage(placeholder);
    } else {
        contactImage->setImage(placeholder);
    }
    contactImage->setClipsToBounds(true);
    contactImage->setCornerRadius(width / 2);
    nameLabel->setText(contact.name);
    m_width = width;
    setNeedsLayout();
}

void SharingContactCell::newDiscussionCellTapped(platform::GestureRecognizer&)
{
    if (delegate)
        delegate->shouldCreateNewDiscussion();
}

void SharingContactCell::contactCellTapped(platform::GestureRecognizer&)
{
    const QStringList words = contactName.split(u' ', Qt::SkipEmptyParts);
    const QString first = words.value(0);
    const QString last = words.size() > 1 ? words.at(1) : QString();
    if (delegate)
        delegate->shouldShowDiscussionsForContact(ShortContact(contactEmail, first, last));
}

void SharingContactCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double side = m_width > 0 ? std::min(m_width, bounds.width()) : bounds.width();
    contactImage->setFrame(QRectF((bounds.width() - side) / 2, 0, side, side));
    nameLabel->setFrame(QRectF(0, side + 4, bounds.width(), std::max(0.0, bounds.height() - side - 4)));
}

#include "Veltmoor/Detail/DetailTextCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

DetailTextCell::DetailTextCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    cellTitleLabel = new platform::Label(contentView());
    cellDescriptionLabel = new platform::Label(contentView());
    cellDescriptionLabel->setTextAlignment(platform::TextAlignment::Right);
    cellDescriptionLabel->setTextColor(UIColor::grayImage());
    cellDescriptionImageView = new platform::ImageView(contentView());
    centerLabel = new platform::Label(contentView());
    centerLabel->setTextAlignment(platform::TextAlignment::Center);
    centerLabel->setTextColor(UIColor::tradewindLight());
    centerLabel->setHidden(true);
    bottomSeparator = new platform::View(contentView());
    bottomSeparator->setBackgroundColor(QColor(233, 233, 233));
}

void DetailTextCell::showCenterText(const QString& text)
{
    cellTitleLabel->setHidden(true);
    cellDescriptionLabel->setHidden(true);
    centerLabel->setText(text);
    centerLabel->setHidden(false);
}

void DetailTextCell::clearContent()
{
    cellTitleLabel->setText(QString());
    cellDescriptionLabel->setText(QString());
    cellDescriptionImageView->setImage(QImage());
    centerLabel->setText(QString());
    centerLabel->setHidden(true);
    cellTitleLabel->setHidden(false);
    cellDescriptionLabel->setHidden(false);
}

void DetailTextCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const bool icon = !cellDescriptionImageView->image().isNull();
    const double left = icon ? 52 : 20;
    cellDescriptionImageView->setFrame(QRectF(16, (bounds.height() - 24) / 2, 24, 24));
    cellTitleLabel->setFrame(QRectF(left, 0, bounds.width() * 0.6 - left, bounds.height()));
    cellDescriptionLabel->setFrame(QRectF(bounds.width() * 0.5, 0, bounds.width() * 0.5 - 20, bounds.height()));
    centerLabel->setFrame(bounds);
    bottomSeparator->setFrame(QRectF(20, bounds.height() - 0.5, bounds.width() - 40, 0.5));
}

void DetailTextCell::addRowTapAction(std::function<void()> tapped)
{
    // The recogniser belongs to the row and goes with it.
    addGestureRecognizer(
        new platform::TapGestureRecognizer([tapped = std::move(tapped)](platform::GestureRecognizer&) { tapped(); }));
}

#include "Veltmoor/Account/ActionableView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ActionableView::ActionableView(QWidget* parent)
    : platform::View(parent)
{
}

ActionableView::ActionableView(const QString& title, const QString& iconName, QWidget* parent)
    : platform::View(parent)
{
    iconImageView = new platform::ImageView(UIImage::named(iconName).value_or(QImage()), this);
    iconImageView->setContentMode(platform::ContentMode::scaleAspectFit);
    titleLabel = new platform::Label(title, this);
    titleLabel->setFont(Constants::Fonts::semiBoldFont(13));
    titleLabel->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    // The whole row takes the tap, not the label over it.
    iconImageView->setUserInteractionEnabled(false);
    titleLabel->setUserInteractionEnabled(false);
}

void ActionableView::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    if (iconImageView)
        iconImageView->setFrame(QRectF(0, (bounds.height() - 22) / 2, 22, 22));
    if (titleLabel)
        titleLabel->setFrame(QRectF(38, 0, std::max(0.0, bounds.width() - 38), bounds.height()));
}

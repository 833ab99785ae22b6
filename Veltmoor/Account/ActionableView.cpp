/*
 * Draws one tappable row: an icon at the left, a title beside it and, for a positive count, a
 * badge at the right. setCount makes or updates the badge and asks for a layout, and
 * layoutSubviews then gives the title the width that is left.
 */
#include "Veltmoor/Account/ActionableView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

// Leaves icon and title null, which is why layoutSubviews tests both.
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

void ActionableView::setCount(int count)
{
    // A row that never had a positive count gets no badge; once made, the badge is kept and only
    // hidden at 0.
    if (count <= 0 && !countLabel)
        return;
    if (!countLabel) {
        countLabel = new platform::Label(this);
        countLabel->setFont(Constants::Fonts::semiBoldFont(11));
        countLabel->setTextColor(Qt::white);
        countLabel->setBackgroundColor(Constants::Colors::tradewindColor());
        countLabel->setTextAlignment(platform::TextAlignment::Center);
        countLabel->setUserInteractionEnabled(false);
        // Read only here, so the row's own identifier must be set before its first positive count.
        countLabel->setAccessibilityIdentifier(accessibilityIdentifier() + QStringLiteral("Count"));
    }
    countLabel->setText(count > 99 ? QStringLiteral("99+") : QString::number(std::max(0, count)));
    countLabel->setHidden(count <= 0);
    setNeedsLayout();
}

void ActionableView::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    if (iconImageView)
        iconImageView->setFrame(QRectF(0, (bounds.height() - 22) / 2, 22, 22));
    double titleWidth = std::max(0.0, bounds.width() - 38);
    if (countLabel && !countLabel->isHiddenView()) {
        const double height = 20;
        // Text 10 wide gives a badge of 22; shorter text stays at 20, a full circle. In a row 236
        // wide, a badge of 22 cuts the title from 198 to 168.
        const double width = std::max(height, std::ceil(countLabel->sizeThatFits(QSizeF()).width()) + 12);
        countLabel->setFrame(QRectF(bounds.width() - width, (bounds.height() - height) / 2, width, height));
        countLabel->setCornerRadius(height / 2);
        titleWidth = std::max(0.0, titleWidth - width - 8);
    }
    if (titleLabel)
        titleLabel->setFrame(QRectF(38, 0, titleWidth, bounds.height()));
}

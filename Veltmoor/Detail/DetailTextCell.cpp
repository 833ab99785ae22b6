#include "Veltmoor/Detail/DetailTextCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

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
    // The title and the value share the row by what they need: a long title ("BOARD APPROVAL REQUIRED") beside
    // a short value, or a long value (an architect's firm) beside a short title, is shown whole; only when
    // both are long does each take its share and shrink to it, as far as its label lets it.
    const double right = bounds.width() - 20;
    const double gap = 12;
    const double room = std::max(0.0, right - left - gap);
    const auto wanted = [](const platform::Label* label) {
        return label->isHidden() || label->text().isEmpty() ? 0.0 : std::ceil(label->intrinsicContentSize().width());
    };
    const double titleWanted = wanted(cellTitleLabel);
    const double valueWanted = wanted(cellDescriptionLabel);
    double titleWidth = room;
    if (valueWanted > 0) {
        // With room to spare each gets half of it, so that neither is cut by a rounding of its width.
        titleWidth = titleWanted + valueWanted <= room ? titleWanted + (room - titleWanted - valueWanted) / 2
                                                       : room * titleWanted / (titleWanted + valueWanted);
    }
    cellTitleLabel->setFrame(QRectF(left, 0, titleWidth, bounds.height()));
    const double valueLeft = left + titleWidth + gap;
    cellDescriptionLabel->setFrame(QRectF(valueLeft, 0, std::max(0.0, right - valueLeft), bounds.height()));
    centerLabel->setFrame(bounds);
    bottomSeparator->setFrame(QRectF(20, bounds.height() - 0.5, bounds.width() - 40, 0.5));
}

void DetailTextCell::addRowTapAction(std::function<void()> tapped)
{
    // The recogniser belongs to the row and goes with it.
    addGestureRecognizer(
        new platform::TapGestureRecognizer([tapped = std::move(tapped)](platform::GestureRecognizer&) { tapped(); }));
}

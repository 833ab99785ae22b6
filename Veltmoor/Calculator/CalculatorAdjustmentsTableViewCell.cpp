/*
 * Stacks two labels in the content view, title over description, each taking half the height.
 */
#include "Veltmoor/Calculator/CalculatorAdjustmentsTableViewCell.h"

#include "platform/ui/Label.h"

CalculatorAdjustmentsTableViewCell::CalculatorAdjustmentsTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    cellTitleLabel = new platform::Label(contentView());
    cellDescriptionLabel = new platform::Label(contentView());
}

void CalculatorAdjustmentsTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double half = bounds.height() / 2;
    // The labels start 20 from the left and end 20 from the right; a row narrower than 40 gives
    // width zero, not a negative one.
    cellTitleLabel->setFrame(QRectF(20, 0, std::max(0.0, bounds.width() - 40), half));
    cellDescriptionLabel->setFrame(QRectF(20, half, std::max(0.0, bounds.width() - 40), half));
}

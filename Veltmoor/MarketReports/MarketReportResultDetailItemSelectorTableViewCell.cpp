/*
 * Draws one selector row, a coloured disc with a title beside it; the constructor creates both
 * views, layoutSubviews places them, and the table's data source sets the text and colour.
 */
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorTableViewCell.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"

MarketReportResultDetailItemSelectorTableViewCell::MarketReportResultDetailItemSelectorTableViewCell(
    const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    coloredView = new platform::View(QRectF(0, 0, coloredViewFrameWidth, coloredViewFrameWidth), contentView());
    // Half the side of a square view as corner radius, 6 for 12, makes it a circle.
    coloredView->setCornerRadius(coloredViewFrameWidth / 2);
    coloredView->setClipsToBounds(true);
    cellTitleLabel = new platform::Label(contentView());
    cellTitleLabel->setFont(UIFont::semiBoldFont(13));
    cellTitleLabel->setTextColor(QColor(0x21, 0x1F, 0x20));
    cellTitleLabel->setAccessibilityIdentifier(QStringLiteral("pieceTitle"));
}

void MarketReportResultDetailItemSelectorTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    coloredView->setFrame(QRectF(20, (bounds.height() - coloredViewFrameWidth) / 2, coloredViewFrameWidth, coloredViewFrameWidth));
    // Starts 12 after the disc's right edge at 32 and ends 16 before the row's: a row 320 wide
    // gives a title of 260.
    cellTitleLabel->setFrame(QRectF(44, 0, std::max(0.0, bounds.width() - 60), bounds.height()));
}

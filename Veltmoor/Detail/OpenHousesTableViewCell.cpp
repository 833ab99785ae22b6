/*
 * Fills a table row with one open house or with a single centred line, reusing the two labels of
 * the base cell. Both set-ups clear the row first and then set text and visibility, and layout
 * splits the width between day and hours.
 */
#include "Veltmoor/Detail/OpenHousesTableViewCell.h"

#include "Veltmoor/Models/OpenHouse.h"
#include "platform/ui/Label.h"

OpenHousesTableViewCell::OpenHousesTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<OpenHousesTableViewCell>(), parent)
{
    dateLabel = cellTitleLabel;
    timeLabel = cellDescriptionLabel;
    timeLabel->setAdjustsFontSizeToFitWidth(true);
    timeLabel->setMinimumScaleFactor(0.7);
    // The action reads the delegate only when the tap happens, so one set or cleared after
    // construction counts.
    addRowTapAction([this] { cellTapped(); });
}

QString OpenHousesTableViewCell::timeText(
    const std::optional<QString>& startString, const std::optional<QString>& endString)
{
    // A missing start decides first: with no start and an end of "3 PM" the result is still "NA".
    if (!startString)
        return QStringLiteral("NA");
    if (!endString)
        return QStringLiteral("STARTING AT ") + *startString;
    return *startString + QStringLiteral(" \u2013\u00A0") + *endString;
}

void OpenHousesTableViewCell::setUpAppearance(const std::shared_ptr<OpenHouse>& openHouse)
{
    clearContent();
    centerLabel->setHidden(true);
    dateLabel->setHidden(false);
    timeLabel->setHidden(false);
    bottomSeparator->setHidden(false);
    dateLabel->setText(openHouse && openHouse->dateString ? *openHouse->dateString : QStringLiteral("NA"));
    timeLabel->setText(openHouse ? timeText(openHouse->startString, openHouse->endString) : QStringLiteral("NA"));
}

void OpenHousesTableViewCell::setUpCenterLabel(const QString& text)
{
    clearContent();
    bottomSeparator->setHidden(true);
    showCenterText(text);
}

void OpenHousesTableViewCell::cellTapped()
{
    if (OpenHousesTableViewCellDelegate* target = delegate.get())
        target->openHousesCellTapped();
}

void OpenHousesTableViewCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    // The hours take the larger share: "STARTING AT" and a range are longer than a day.
    const QRectF bounds = contentView()->bounds();
    // At a width of 400 the split is 168: the day gets 20 to 168, the hours 168 to 380.
    const double split = bounds.width() * 0.42;
    dateLabel->setFrame(QRectF(20, 0, split - 20, bounds.height()));
    timeLabel->setFrame(QRectF(split, 0, bounds.width() - split - 20, bounds.height()));
}

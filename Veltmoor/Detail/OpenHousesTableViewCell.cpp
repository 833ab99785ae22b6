#include "Veltmoor/Detail/OpenHousesTableViewCell.h"

#include "Veltmoor/Models/OpenHouse.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

OpenHousesTableViewCell::OpenHousesTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<OpenHousesTableViewCell>(), parent)
{
}

void OpenHousesTableViewCell::setUpAppearance(const std::shared_ptr<OpenHouse>& openHouse)
{
    clearContent();
    if (!openHouse)
        return;
    cellTitleLabel->setText(openHouse->dateString.value_or(QString()));
    cellDescriptionLabel->setText(
        openHouse->startString.value_or(QString()) + QStringLiteral(" - ") + openHouse->endString.value_or(QString()));
}

void OpenHousesTableViewCell::setUpCenterLabel(const QString& text)
{
    clearContent();
    showCenterText(text);
}

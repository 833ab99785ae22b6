#include "Veltmoor/Detail/BuildingInfoCellTableViewCell.h"

#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

BuildingInfoCellTableViewCell::BuildingInfoCellTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<BuildingInfoCellTableViewCell>(), parent)
{
    buildingImageView = new platform::ImageView(contentView());
}

void BuildingInfoCellTableViewCell::setUpAppearance(
    const std::shared_ptr<Building>& building, const ShortCurrencyFormatter&)
{
    clearContent();
    if (!building)
        return;
    cellTitleLabel->setText(building->addressDisplay());
}

void BuildingInfoCellTableViewCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    buildingImageView->setFrame(QRectF(20, 20, 60, 60));
}

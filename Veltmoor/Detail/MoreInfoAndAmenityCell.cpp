#include "Veltmoor/Detail/MoreInfoAndAmenityCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

MoreInfoAndAmenityCell::MoreInfoAndAmenityCell(QWidget* parent)
    : DetailTextCell(platform::typeName<MoreInfoAndAmenityCell>(), parent)
{
}

void MoreInfoAndAmenityCell::setUpAppearance(const QString& title, const QImage& cellImage)
{
    cellTitleLabel->setText(title);
    cellDescriptionImageView->setImage(cellImage);
    setNeedsLayout();
}

void MoreInfoAndAmenityCell::setUpAppearance(const QString& title, const QString& cellDescription)
{
    cellTitleLabel->setText(title);
    cellDescriptionLabel->setText(cellDescription);
}

#include "Veltmoor/Detail/SimilarListingTableViewCell.h"

#include "Veltmoor/Models/Property.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

SimilarListingTableViewCell::SimilarListingTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<SimilarListingTableViewCell>(), parent)
{
}

void SimilarListingTableViewCell::setUpAppearanceForProperty(const std::shared_ptr<Property>& property)
{
    clearContent();
    if (!property)
        return;
    cellTitleLabel->setText(property->addressDisplay());
    cellDescriptionLabel->setText(property->priceString().value_or(QString()));
}

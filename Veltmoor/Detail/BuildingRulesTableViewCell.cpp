#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

BuildingRulesTableViewCell::BuildingRulesTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<BuildingRulesTableViewCell>(), parent)
{
}

void BuildingRulesTableViewCell::setUpAppearance(const Property::InfoItem& ruleItem)
{
    cellTitleLabel->setText(ruleItem.itemTitle);
    cellDescriptionLabel->setText(ruleItem.itemValue);
}

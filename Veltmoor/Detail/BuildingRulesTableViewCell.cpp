/*
 * Shows one building rule by writing its title and value into the labels inherited from
 * DetailTextCell, and passes a tap on the row through cellTapped() to the delegate.
 */
#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

BuildingRulesTableViewCell::BuildingRulesTableViewCell(QWidget* parent)
    : DetailTextCell(Constants::CellIdentifiers::BuildingRulesTableViewCellIdentifier, parent)
{
    // The row's two labels are the plain detail row's title and value.
    ruleTitleLabel = cellTitleLabel;
    ruleValueLabel = cellDescriptionLabel;
    addRowTapAction([this] { cellTapped(); });
}

void BuildingRulesTableViewCell::setUpAppearance(const Property::InfoItem& ruleItem)
{
    // toUpper() returns a new string, so the rule item keeps its own case.
    ruleTitleLabel->setText(ruleItem.itemTitle.toUpper());
    ruleValueLabel->setText(ruleItem.itemValue.toUpper());
}

void BuildingRulesTableViewCell::cellTapped()
{
    if (delegate)
        delegate->buildingRulesCellTapped();
}

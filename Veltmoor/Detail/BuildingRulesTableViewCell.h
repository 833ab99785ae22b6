#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

namespace platform {
class ImageView;
class Label;
} // namespace platform

class BuildingRulesTableViewCellDelegate
{
public:
    virtual ~BuildingRulesTableViewCellDelegate() = default;
    virtual void buildingRulesCellTapped() = 0;
};

// One rule of a building (pets, financing, ...): its title on the leading side, its value on the trailing
// side, both in capitals, with a hairline under the row whose visibility the owner sets. A tap anywhere on
// the row goes to the delegate. Reuse keeps the texts: the owner sets them every time it hands the row out.
class BuildingRulesTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BuildingRulesTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> ruleTitleLabel;
    QPointer<platform::Label> ruleValueLabel;
    // Not owned.
    WeakDelegate<BuildingRulesTableViewCellDelegate> delegate;

    // One rule: its title and its value, upper-cased whatever case they come in.
    void setUpAppearance(const Property::InfoItem& ruleItem);
    // Tells the delegate, when there is one.
    void cellTapped();
};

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

// One rule of the building.
class BuildingRulesTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BuildingRulesTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<BuildingRulesTableViewCellDelegate> delegate;

    // One rule: its title and its value.
    void setUpAppearance(const Property::InfoItem& ruleItem);
};

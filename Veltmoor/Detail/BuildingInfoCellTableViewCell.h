#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

class Building;
class ShortCurrencyFormatter;
namespace platform {
class ImageView;
class Label;
} // namespace platform

class BuildingInfoCellDelegate
{
public:
    virtual ~BuildingInfoCellDelegate() = default;
    virtual void showBuildingInfo() = 0;
};

// The building of the listing.
class BuildingInfoCellTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BuildingInfoCellTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<BuildingInfoCellDelegate> delegate;

    QPointer<platform::ImageView> buildingImageView;

    // The building's name and address.
    void setUpAppearance(const std::shared_ptr<Building>& building, const ShortCurrencyFormatter& currencyFormatter);

protected:
    void layoutSubviews() override;
};

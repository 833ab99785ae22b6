#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <QUrl>

#include <memory>
#include <optional>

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

// The card on the listing screen that sums up the listing's building: a round photo, the name and the
// address, a line of sales figures, a line of rental figures and a line of floors, units and year built.
// A tap anywhere on it asks the delegate to open the building.
class BuildingInfoCellTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit BuildingInfoCellTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> buildingImageView;
    QPointer<platform::View> buildingImageViewOutline;
    QPointer<platform::Label> buildingAddressLabel;
    QPointer<platform::Label> buildingNameLabel;
    QPointer<platform::Label> salesLabel;
    QPointer<platform::Label> storiedLabel;
    QPointer<platform::Label> rentalsLabel;
    // Not owned.
    WeakDelegate<BuildingInfoCellDelegate> delegate;

    // The photo the card shows: the main photo, else the first of the building's pictures.
    static std::optional<QUrl> photoURL(const Building& building);
    // The card's tap: tells the delegate, when there is one.
    void showBuildingInfo();
    // Fills every line from the building; `currencyFormatter` writes the average prices. A line with
    // nothing to say is hidden and keeps its older text.
    void setUpAppearance(const std::shared_ptr<Building>& building, ShortCurrencyFormatter& currencyFormatter);

protected:
    void layoutSubviews() override;

private:
    void awakeFromNib();
};

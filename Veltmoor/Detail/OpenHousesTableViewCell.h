#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

class OpenHouse;
namespace platform {
class ImageView;
class Label;
} // namespace platform

class OpenHousesTableViewCellDelegate
{
public:
    virtual ~OpenHousesTableViewCellDelegate() = default;
    virtual void openHousesCellTapped() = 0;
};

// One upcoming open house of the listing.
class OpenHousesTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit OpenHousesTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<OpenHousesTableViewCellDelegate> delegate;

    // One open house: its day and its hours.
    void setUpAppearance(const std::shared_ptr<OpenHouse>& openHouse);
    // One centred line instead of an open house.
    void setUpCenterLabel(const QString& text);
};

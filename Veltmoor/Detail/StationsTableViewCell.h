#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

class Station;
namespace platform {
class ImageView;
class Label;
} // namespace platform

class StationsCellDelegate
{
public:
    virtual ~StationsCellDelegate() = default;
    virtual void stationsCellTapped() = 0;
};

// A subway station near the listing.
class StationsTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit StationsTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<StationsCellDelegate> delegate;

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> distanceLabel;
    QPointer<platform::View> separator;

    // The station's name, its distance and its routes.
    void setUpAppearance(const Station& station);
};

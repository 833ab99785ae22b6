#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QPointer>
#include <QSet>

class Station;
namespace platform {
class Label;
} // namespace platform

class StationsCellDelegate
{
public:
    virtual ~StationsCellDelegate() = default;
    virtual void stationsCellTapped() = 0;
};

// A subway station near the listing or the building: its name, its distance and one round coloured
// badge per route, in one row of badges or, with more routes than a row holds, two.
class StationsTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit StationsTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> distanceLabel;
    QPointer<platform::View> separator;
    // The badges now on the row.
    QSet<platform::View*> stationIcons;
    // More routes than one row of badges holds.
    bool hasTwoRows = false;

    // Not owned.
    WeakDelegate<StationsCellDelegate> delegate;

    // Where the badge of the route at `index` goes, in the row's own coordinates: the column follows
    // the route's place in the list (a route without a badge leaves its gap), routes past one row's
    // worth go to the second row, and there is no third.
    static QRectF badgeFrame(int index, int maxIconsPerRow);

    // The station's name and distance (a missing one leaves its label as it is) and its badges. The
    // row must hold no badges: a new row has none and reuse removes them.
    void setUpAppearance(const Station& station);
    void prepareForReuse() override;
    // What a tap anywhere on the row does: tells the delegate, when there is one.
    void cellTapped();

protected:
    void layoutSubviews() override;
};

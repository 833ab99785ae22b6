#include "Veltmoor/Detail/StationsTableViewCell.h"

#include "Veltmoor/Models/Station.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

StationsTableViewCell::StationsTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<StationsTableViewCell>(), parent)
{
    nameLabel = cellTitleLabel;
    distanceLabel = cellDescriptionLabel;
    separator = bottomSeparator;
}

void StationsTableViewCell::setUpAppearance(const Station& station)
{
    nameLabel->setText(station.name.value_or(QString()) + QStringLiteral("  ") + station.routes.join(u' '));
    distanceLabel->setText(station.distance.value_or(QString()));
}

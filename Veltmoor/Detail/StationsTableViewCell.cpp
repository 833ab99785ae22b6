#include "Veltmoor/Detail/StationsTableViewCell.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Models/Station.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

constexpr double D = UIConstants::Stations::IconDiameter;
constexpr double S = UIConstants::Stations::IconSpacing;

} // namespace

StationsTableViewCell::StationsTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<StationsTableViewCell>(), parent)
{
    nameLabel = cellTitleLabel;
    distanceLabel = cellDescriptionLabel;
    separator = bottomSeparator;
    addRowTapAction([this] { cellTapped(); });
}

QRectF StationsTableViewCell::badgeFrame(int index, int maxIconsPerRow)
{
    const bool firstRow = index < maxIconsPerRow;
    const int column = firstRow ? index : index - maxIconsPerRow;
    const int x = 2 * int(std::trunc(S)) + int(std::trunc(D + S)) * column;
    return QRectF(x, firstRow ? D * 1.5 : D * 2.7, D, D);
}

void StationsTableViewCell::setUpAppearance(const Station& station)
{
    if (station.name) {
        UILabelExtension::setSuperscriptedText(nameLabel, station.name->toUpper());
        nameLabel->setLineBreakMode(platform::LineBreakMode::TruncateTail);
        nameLabel->setAdjustsFontSizeToFitWidth(true);
    }
    if (station.distance)
        distanceLabel->setText(*station.distance);

    const int perRow = UIConstants::Stations::MaxIconsPerRow();
    hasTwoRows = station.routes.size() > perRow;
    const QHash<QString, QColor>& colors = Constants::stationColors();
    QSet<QString> seen;
    for (int index = 0; index < station.routes.size(); ++index) {
        const QString& route = station.routes.at(index);
        const auto color = colors.constFind(route);
        // A route without a colour, or one already shown, leaves its place empty.
        if (color == colors.constEnd() || seen.contains(route))
            continue;
        seen.insert(route);
        auto* badge = new platform::View(badgeFrame(index, perRow), this);
        badge->setCornerRadius(D / 2);
        badge->setBackgroundColor(*color);
        badge->setAccessibilityIdentifier(QStringLiteral("Route ") + route);
        auto* letter = new platform::Label(route, badge);
        letter->setFrame(QRectF(0, 0, D, D));
        letter->setFont(UIFont::named(UIFont::HelveticaBold, 17).value_or(UIFont::systemFont(17, QFont::Bold)));
        letter->setTextAlignment(platform::TextAlignment::Center);
        letter->setTextColor(Constants::blackLetterRoutes().contains(route) ? Qt::black : Qt::white);
        badge->show();
        stationIcons.insert(badge);
    }
}

void StationsTableViewCell::prepareForReuse()
{
    DetailTextCell::prepareForReuse();
    const QSet<platform::View*> badges = stationIcons;
    for (platform::View* badge : badges) {
        stationIcons.remove(badge);
        badge->removeFromSuperview();
        badge->deleteLater();
    }
}

void StationsTableViewCell::cellTapped()
{
    if (StationsCellDelegate* target = delegate.get())
        target->stationsCellTapped();
}

void StationsTableViewCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    // The name and the distance share the line above the badges.
    const QRectF bounds = contentView()->bounds();
    const double left = 2 * std::trunc(S);
    nameLabel->setFrame(QRectF(left, 8, bounds.width() * 0.72 - left, 28));
    distanceLabel->setFrame(QRectF(bounds.width() * 0.72, 8, bounds.width() * 0.28 - left, 28));
}

#pragma once

#include <QColor>
#include <QList>

namespace platform::charts {
class PieChartView;
}

// The ring pies of the calculator: the settings they share and how shares reach them.
namespace PaymentPie {

// A ring with a 0.77 hole and no translucent band, no description, centre text or slice labels,
// turned and highlighted by touch, without a legend.
void configure(platform::charts::PieChartView* pie);
// Gives the pie its slices, colours and starting angle (degrees, 0 at three o'clock, clockwise), and
// grows it in over a second when asked. Shares that are not all finite, or a whole of 0 or less, show
// one full ring in the lightest tint at angle 0 instead: nothing sensible can be shared out.
void show(platform::charts::PieChartView* pie, const QList<double>& shares, const QList<QColor>& colors, double angle,
    bool animate, bool drawable);
// The angle that centres the mortgage slice on nine o'clock: building share b and mortgage share m,
// the building slice first. Without a tax the building slice lands centred on three o'clock.
float monthlyRotation(float buildingShare, float mortgageShare, bool hasTax);

} // namespace PaymentPie

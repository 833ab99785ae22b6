/*
 * Turns a pie view into a ring and hands it slices, colours and a starting angle. Both steps write
 * to the view itself, so show builds on the settings configure left and sets only the entry labels
 * and the angle again. monthlyRotation touches no view; it computes an angle in the form show
 * takes.
 */
#include "Veltmoor/Calculator/PaymentPie.h"

#include "Veltmoor/Constants/UIConstantsReports.h"
#include "platform/ui/charts/PieChartView.h"

#include <cmath>
#include <memory>

namespace PaymentPie {

void configure(platform::charts::PieChartView* pie)
{
    pie->holeRadiusPercent = 0.77;
    pie->transparentCircleRadiusPercent = 0;
    pie->descriptionText = QString();
    pie->drawCenterTextEnabled = true;
    pie->drawHoleEnabled = true;
    pie->rotationAngle = 0;
    pie->rotationEnabled = true;
    pie->highlightPerTapEnabled = true;
    pie->drawEntryLabelsEnabled = false;
    pie->legendEnabled = false;
    pie->holeColor = Qt::transparent;
}

void show(platform::charts::PieChartView* pie, const QList<double>& shares, const QList<QColor>& colors, double angle,
    bool animate, bool drawable)
{
    using namespace platform::charts;
    ChartDataSet set;
    set.drawValuesEnabled = false;
    // One NaN or infinite share turns the whole set down, and a caller's false is never raised
    // back to true.
    for (double share : shares)
        drawable = drawable && std::isfinite(share);
    drawable = drawable && std::isfinite(angle);
    if (drawable) {
        for (qsizetype i = 0; i < shares.size(); ++i)
            set.entries.append(ChartDataEntry::bar(double(i), shares.at(i)));
        set.colors = colors;
    } else {
        set.entries.append(ChartDataEntry::bar(0, 1));
        set.colors = { UIConstants::Calculator::Colors::Monthly().last() };
        angle = 0;
    }
    auto data = std::make_shared<ChartData>();
    data->kind = ChartData::Kind::pie;
    data->dataSets.append(set);
    pie->drawEntryLabelsEnabled = false;
    pie->rotationAngle = angle;
    pie->setData(data);
    if (animate)
        pie->animate(1.0);
}

float monthlyRotation(float buildingShare, float mortgageShare, bool hasTax)
{
    if (!hasTax) {
        // A building share of 0.2 gives (0.8 + 1) * 360 / 2 = 324, so its 72 degrees run from 324
        // round to 36.
        const float rest = 1.0f - buildingShare;
        const float turns = rest + 1.0f;
        const float degrees = turns * 360.0f;
        return degrees / 2.0f;
    }
    // Shares of 0.2 and 0.6 give 540 - 72 - 108 = 360: the mortgage slice then runs from 72 to 288
    // degrees, centred on 180.
    const float building = 360.0f * buildingShare;
    const float mortgage = 180.0f * mortgageShare;
    const float start = 540.0f - building;
    return start - mortgage;
}

} // namespace PaymentPie

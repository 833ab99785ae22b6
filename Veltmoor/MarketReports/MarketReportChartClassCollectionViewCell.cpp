/*
 * Draws a rounded button for one chart class and passes its tap to the delegate. The constructor
 * builds the views once, and setUpAppearance then fills them and may run again when the cell is
 * reused. Both setters call layoutSubviews directly, so the new frames are in place when they
 * return.
 */
#include "Veltmoor/MarketReports/MarketReportChartClassCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

MarketReportChartClassCollectionViewCell::MarketReportChartClassCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    chartClassButton = new platform::View(contentView());
    chartClassButtonBorder = new platform::View(chartClassButton);
    chartClassButtonBorder->setBackgroundColor(Qt::white);
    chartClassButtonBorder->setBorderWidth(1);
    chartClassButtonBorder->setBorderColor(QColor(0xDD, 0xDD, 0xDD));
    chartClassButtonColorLayer = new platform::View(chartClassButton);
    chartClassButtonColorLayer->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
    // Created after the border and the fill, the label lies above them and spans the whole button,
    // so a recogniser on it catches taps anywhere on the button.
    chartClassButtonLabel = new platform::Label(QString(), chartClassButton);
    chartClassButtonLabel->setTextAlignment(platform::TextAlignment::Center);
    chartClassButtonLabel->setTextColor(QColor(0x21, 0x1F, 0x20));
    chartClassButtonLabel->setFont(Constants::Fonts::semiBoldFont(15));
    chartClassButtonLabel->setUserInteractionEnabled(true);
}

void MarketReportChartClassCollectionViewCell::setUpAppearance(ChartListingType forChartClass)
{
    chartClass = forChartClass;
    chartClassButtonLabel->setAccessibilityIdentifier(chartClass.description());
    // Must come before the radii, which are read from the frames: a button 40 high gets 20, and
    // its fill, inset by 4 on each side, is 32 high and gets 16.
    layoutSubviews();
    for (platform::View* view : { chartClassButton.data(), chartClassButtonBorder.data(), chartClassButtonColorLayer.data() })
        view->setCornerRadius(view->frame().height() / 2);
    // A reused button keeps one recogniser: the last configuration's.
    for (platform::GestureRecognizer* old : chartClassButtonLabel->gestureRecognizers())
        chartClassButtonLabel->removeGestureRecognizer(old);
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            cellTapped();
    });
    chartClassButtonLabel->addGestureRecognizer(tap);
    chartClassButtonLabel->setText(chartClass.buttonTitle());
}

void MarketReportChartClassCollectionViewCell::cellTapped()
{
    if (delegate)
        delegate->chartClassSelected(chartClass);
}

void MarketReportChartClassCollectionViewCell::setButtonOffset(double offset)
{
    chartClassButtonHeightConstraint = offset;
    layoutSubviews();
}

void MarketReportChartClassCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double height = std::max(0.0, bounds.height() - 8);
    // In a cell 48 high the button is 40 high and starts at 4. The offset moves it down, or up
    // when negative, and leaves its height alone, despite the field's name.
    chartClassButton->setFrame(QRectF(0, 4 + chartClassButtonHeightConstraint, bounds.width(), height));
    const QRectF body = chartClassButton->bounds();
    chartClassButtonBorder->setFrame(body);
    chartClassButtonColorLayer->setFrame(body.adjusted(4, 4, -4, -4));
    chartClassButtonLabel->setFrame(body);
}

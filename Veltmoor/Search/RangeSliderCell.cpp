#include "Veltmoor/Search/RangeSliderCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Label.h"

namespace {

// The card's metrics: the slider keeps this much room under it, its labels this high, this far above it.
constexpr double kSliderBottomSpacing = 20;
constexpr double kLabelHeight = 14;
constexpr double kLabelSpacing = 7;

} // namespace

RangeSliderCell::RangeSliderCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    bgView = new platform::View(QRectF(0, 0, 335, 85), contentView());
    bgView->setBackgroundColor(Qt::white);
    bgView->setClipsToBounds(true);
    // Stacked as the card shows them: the slider at the back, each label above it.
    rangeSlider = new VLRangeSlider(QRectF(0, 25, 335, 40), bgView);
    rangeSlider->rangeColor = Constants::Colors::searchTableViewControllerSelectedColor();
    minLabel = new platform::Label(bgView);
    maxLabel = new platform::Label(bgView);
    for (platform::Label* label : { minLabel, maxLabel }) {
        label->setFont(Constants::Fonts::semiBold12Font());
        label->setTextColor(UIColor::gray96());
    }
    maxLabel->setTextAlignment(platform::TextAlignment::Right);
    viewSource = this;
}

void RangeSliderCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const QRectF card = bgView->bounds();
    const double sliderHeight = rangeSlider->intrinsicContentSize().height();
    const double sliderTop = card.height() - kSliderBottomSpacing - sliderHeight;
    rangeSlider->setFrame(QRectF(0, sliderTop, card.width(), sliderHeight));
    const double labelTop = sliderTop - kLabelSpacing - kLabelHeight;
    minLabel->setFrame(QRectF(0, labelTop, card.width() / 2, kLabelHeight));
    maxLabel->setFrame(QRectF(card.width() / 2, labelTop, card.width() / 2, kLabelHeight));
}

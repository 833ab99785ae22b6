#include "Veltmoor/Search/RangeSliderCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Label.h"

RangeSliderCell::RangeSliderCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    bgView = new platform::View(QRectF(0, 0, 335, 85), contentView());
    bgView->setBackgroundColor(Qt::white);
    bgView->setClipsToBounds(true);
    minLabel = new platform::Label(bgView);
    maxLabel = new platform::Label(bgView);
    for (platform::Label* label : { minLabel, maxLabel }) {
        label->setFont(Constants::Fonts::semiBold12Font());
        label->setTextColor(UIColor::gray96());
    }
    maxLabel->setTextAlignment(platform::TextAlignment::Right);
    rangeSlider = new VLRangeSlider(QRectF(0, 30, 335, 40), bgView);
    viewSource = this;
}

void RangeSliderCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const double width = bgView->frame().width();
    minLabel->setFrame(QRectF(0, 4, width / 2, 20));
    maxLabel->setFrame(QRectF(width / 2, 4, width / 2, 20));
    rangeSlider->setFrame(QRectF(0, 30, width, 40));
}

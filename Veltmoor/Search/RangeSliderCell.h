#pragma once

#include "Veltmoor/Search/VLRangeSlider.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"

namespace platform {
class Label;
} // namespace platform

// A row with a two-knob slider and a label above each end: the lower bound left, the upper right.
class RangeSliderCell : public BaseSearchTableViewCell, public BaseSearchTableViewCellViewSource
{
    Q_OBJECT

public:
    explicit RangeSliderCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    VLRangeSlider* rangeSlider = nullptr;
    platform::Label* minLabel = nullptr;
    platform::Label* maxLabel = nullptr;
    platform::View* bgView = nullptr;

    platform::View* getContainerView() override { return bgView; }
    std::optional<int> getBottomPadding() override { return 0; }

protected:
    void layoutSubviews() override;
};

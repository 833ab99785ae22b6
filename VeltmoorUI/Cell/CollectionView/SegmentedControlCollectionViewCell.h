#pragma once

#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"
#include "VeltmoorUtils/Enums/BoolState.h"

#include <functional>

class UnselectSegmentedControl;

// The yes/no report row as a collection item.
class SegmentedControlCollectionViewCell : public BaseReportCollectionViewCell
{
    Q_OBJECT

public:
    explicit SegmentedControlCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    int selectedSegmentIndex = -1;
    std::function<void(BoolState)> selectClosure;
    UnselectSegmentedControl* segmentedControl = nullptr;

    void awakeFromNib() override;
    void setupSubview() override;
    void setUpAppearance(const QString& title, BoolState state);
    void segmentedControlValueChanged(UnselectSegmentedControl* sender);
};

#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"
#include "VeltmoorUtils/Enums/AmenityType.h"
#include "VeltmoorUtils/Enums/BoolState.h"

#include <QColor>

#include <optional>

class UnselectSegmentedControl;

class AmenityCollectionViewCellDelegate : public platform::Delegate
{
public:
    virtual ~AmenityCollectionViewCellDelegate() = default;
    virtual void amenity(AmenityType amenity, BoolState wasSetToState) = 0;
};

// One amenity filter: its name and a yes/no control; tapping the chosen answer again clears it.
class AmenityCollectionViewCell : public BaseReportCollectionViewCell
{
    Q_OBJECT

public:
    static QColor segmentControlGrayColor();

    explicit AmenityCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    UnselectSegmentedControl* segmentedControl = nullptr;
    platform::DelegateRef<AmenityCollectionViewCellDelegate> delegate;
    std::optional<AmenityType> amenityType;
    int selectedSegmentIndex = -1;

    void awakeFromNib() override;
    void setupSubview() override;
    void setUpAppearance(AmenityType forAmenity, BoolState in);
    void segmentedControlValueChanged(UnselectSegmentedControl* sender);
};

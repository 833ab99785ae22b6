#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Cell/CollectionView/AmenityCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionView.h"

#include <utility>

namespace platform {
class GestureRecognizer;
class Label;
} // namespace platform
class AmenityTableViewCell;

class AmenityTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~AmenityTableViewCellDelegate() = default;
    virtual void amenityCellDidSetAmenity(AmenityType amenity, BoolState to) = 0;
    // The footer was tapped: the row asks to be expanded (true) or collapsed.
    virtual void amenityCellWillExpand(AmenityTableViewCell* cell, bool willExpand) = 0;
    // Which amenity line `index` shows, in which state.
    virtual std::pair<AmenityType, BoolState> amenityCellAt(AmenityTableViewCell* cell, int index) = 0;
};

// The search form's amenity row: every search amenity on a line of its own with a yes/no control,
// and a footer that asks for more or fewer. The owner keeps the values and decides the height.
class AmenityTableViewCell : public BaseSearchTableViewCell,
                             public BaseSearchTableViewCellViewSource,
                             public AmenityCollectionViewCellDelegate,
                             public ReusableView,
                             public NibLoadableView,
                             protected platform::CollectionViewDataSource,
                             protected platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    static constexpr double bottomViewHeight = 54;
    static constexpr double cellHeight = 52;

    explicit AmenityTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~AmenityTableViewCell() override;
    static void registerNib();

    // Outlets, filled by the nib.
    platform::CollectionView* buttonCollection = nullptr;
    platform::View* containerView = nullptr;
    platform::Label* footerLabel = nullptr;
    platform::View* footerView = nullptr;
    platform::DelegateRef<AmenityTableViewCellDelegate> delegate;

    static double heightOfCell(int numberOfItems);
    static int numberOfItems(bool isExpanded);

    void awakeFromNib() override;
    void configureButtonCollection();
    // Keeps the state and words the footer; the height is the owner's.
    void setExpanded(bool expanded);
    void footerViewTapped(platform::GestureRecognizer* recognizer);
    void prepareForReuse() override;

    platform::View* getContainerView() override { return containerView; }
    std::optional<int> getBottomPadding() override { return 0; }
    void amenity(AmenityType amenity, BoolState wasSetToState) override;

protected:
    void layoutSubviews() override;
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
};

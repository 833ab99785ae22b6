#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/SearchTableViewModel.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/Selection/RangeSelectionView.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"

class RangeSelectionTableViewCell;

class RangeSelectionTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~RangeSelectionTableViewCellDelegate() = default;
    virtual QStringList selectableOptions(RangeSelectionTableViewCell* cell) = 0;
    virtual void rangeSelectionTableViewCellDidSetOptionAt(RangeSelectionTableViewCell* cell, int index) = 0;
    virtual QStringList selectableSubOptions(RangeSelectionTableViewCell* cell, int option) = 0;
    virtual bool rangeSelectionTableViewCellShouldDisplaySubOptionAt(
        RangeSelectionTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual void rangeSelectionTableViewCellDidSetSubOptionAt(
        RangeSelectionTableViewCell* cell, const platform::IndexPath& path, bool toState)
        = 0;
};

// The bedrooms or bathrooms row: a "Minimum" / "Range" selector above five options. After each
// report it redraws its options from its delegate's answers.
class RangeSelectionTableViewCell : public BaseSearchTableViewCell,
                                    public BaseSearchTableViewCellViewSource,
                                    public SlideSelectionViewDeleage,
                                    public ListingSelectionViewDataSource,
                                    public ListingSelectionViewDelegate
{
    Q_OBJECT

public:
    explicit RangeSelectionTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    RangeSelectionCellType cellType = RangeSelectionCellType::none;
    platform::DelegateRef<RangeSelectionTableViewCellDelegate> delegate;
    SlideSelectionView* selectionView() const { return m_selectionView; }
    RangeSelectionView* optionsView() const { return m_optionsView; }

    void setupSubview(int selectedOption);
    static double viewHeight(double viewWidth, const QStringList& suboptionStrings);

    platform::View* getContainerView() override { return m_container; }
    std::optional<int> getBottomPadding() override { return 20; }

    void slideSelectionView(SlideSelectionView* view, int didSelect) override;
    int numberOfItems(ListingSelectionView* view) override;
    QString listingSelectionViewTextAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView* view, const platform::IndexPath& path, bool toState) override;

protected:
    void layoutSubviews() override;

private:
    platform::View* m_container = nullptr;
    SlideSelectionView* m_selectionView = nullptr;
    RangeSelectionView* m_optionsView = nullptr;
};

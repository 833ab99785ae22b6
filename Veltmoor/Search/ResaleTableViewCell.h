#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"

class ResaleTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~ResaleTableViewCellDelegate() = default;
    virtual void resaleTableViewCellDidSet(SearchModel::ResaleFilterValue value) = 0;
    virtual SearchModel::ResaleFilterValue currentResaleFilterValue() = 0;
};

// The resale / sponsor row: one of sponsor sales, resales or either.
class ResaleTableViewCell : public BaseSearchTableViewCell,
                            public BaseSearchTableViewCellViewSource,
                            public ListingSelectionViewDataSource,
                            public ListingSelectionViewDelegate
{
    Q_OBJECT

public:
    explicit ResaleTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::DelegateRef<ResaleTableViewCellDelegate> delegate;
    ListingSelectionView* optionsView() const { return m_options; }
    // Shows the value the delegate holds.
    void setCurrentResaleFilter();

    platform::View* getContainerView() override { return m_options; }
    std::optional<int> getBottomPadding() override { return 20; }

    int numberOfItems(ListingSelectionView* view) override;
    QString listingSelectionViewTextAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView* view, const platform::IndexPath& path, bool toState) override;

private:
    ListingSelectionView* m_options = nullptr;
};

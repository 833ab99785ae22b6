#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"

#include <QFont>
#include <QSizeF>
#include <QStringList>

class ListingSelectionTableViewCell;

class ListingSelectionTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~ListingSelectionTableViewCellDelegate() = default;
    virtual bool listingSelectionTableViewCellShouldDisplaySelectionAt(
        ListingSelectionTableViewCell* cell, const platform::IndexPath& path) = 0;
    virtual void listingSelectionTableViewCellDidSetSelectionAt(
        ListingSelectionTableViewCell* cell, const platform::IndexPath& path, bool toState) = 0;
    virtual int numberOfOptions(ListingSelectionTableViewCell* cell) = 0;
    virtual QString listingSelectionTableViewCellSelectionAt(
        ListingSelectionTableViewCell* cell, const platform::IndexPath& path) = 0;
};

// A search-form row whose content is a multiple-choice option grid under the title; it passes the
// grid's questions and the user's choices to its own delegate.
class ListingSelectionTableViewCell : public BaseSearchTableViewCell,
                                      public BaseSearchTableViewCellViewSource,
                                      public ListingSelectionViewDataSource,
                                      public ListingSelectionViewDelegate,
                                      public ReusableView,
                                      public NibLoadableView
{
    Q_OBJECT

public:
    explicit ListingSelectionTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    ListingSelectionView* listingSelectionView = nullptr;
    platform::View* bottomView = nullptr;
    platform::DelegateRef<ListingSelectionTableViewCellDelegate> delegate;

    void awakeFromNib() override;
    void reloadData();
    // The title band and the grid; the size is not consulted.
    static double viewHeight(double viewWidth, const QStringList& selectionStrings, const QFont& font,
        const QSizeF& maxSize = QSizeF());

    platform::View* getContainerView() override { return bottomView; }
    std::optional<int> getBottomPadding() override { return 20; }
    QString accessibilityPrefixTitle(BaseView* view) override;

    int numberOfItems(ListingSelectionView* view) override;
    QString listingSelectionViewTextAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView* view, const platform::IndexPath& path, bool toState) override;
};

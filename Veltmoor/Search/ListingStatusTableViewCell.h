#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"

#include <QDateTime>

#include <functional>
#include <optional>

class ListingStatusTableViewCell;

class ListingStatusTableViewCellDelegate : public platform::Delegate
{
public:
    using DateCompletion = std::function<void(const std::optional<QDateTime>&, bool)>;
    virtual ~ListingStatusTableViewCellDelegate() = default;
    virtual bool listingStatusTableViewCellShouldDisplayVisibleListingStatusAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual void listingStatusTableViewCellDidSetListingStatusAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path, bool toState)
        = 0;
    virtual int numberOfStatuses(ListingStatusTableViewCell* cell) = 0;
    virtual QString listingStatusTableViewCellStatusAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual bool listingStatusTableViewCellShouldDisplayActivityTypeAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual void listingStatusTableViewCellDidSetActivityTypeAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path, bool toState)
        = 0;
    virtual int numberOfActivityTypes(ListingStatusTableViewCell* cell) = 0;
    virtual QString listingStatusTableViewCellActivityTypeAt(
        ListingStatusTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual void listingStatusTableViewCellRequiresDate(
        ListingStatusTableViewCell* cell, DateCompletion completion, bool isMinimum)
        = 0;
    virtual void listingStatusTableViewCellDidSetDate(
        ListingStatusTableViewCell* cell, const std::optional<QDateTime>& date, bool isMinimum)
        = 0;
};

// The listing-status row: a grid of statuses, a "From" / "To" pair for the activity period and a
// grid of activity types.
class ListingStatusTableViewCell : public BaseSearchTableViewCell,
                                   public BaseSearchTableViewCellViewSource,
                                   public ListingSelectionViewDataSource,
                                   public ListingSelectionViewDelegate,
                                   public MinMaxViewDelegate
{
    Q_OBJECT

public:
    explicit ListingStatusTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::DelegateRef<ListingStatusTableViewCellDelegate> delegate;
    MinMaxView* minMaxView() const { return m_minMaxView; }
    ListingSelectionView* statusView() const { return m_statusView; }
    ListingSelectionView* activityView() const { return m_activityView; }

    void reloadData();
    static double viewHeight(double viewWidth, const QStringList& statusStrings, const QStringList& activityStrings);
    // Asks the owner for a date for one end and writes the answer into that field.
    void requestDate(bool isMinimum);

    platform::View* getContainerView() override { return m_container; }
    std::optional<int> getBottomPadding() override { return 20; }

    int numberOfItems(ListingSelectionView* view) override;
    QString listingSelectionViewTextAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView* view, const platform::IndexPath& path, bool toState) override;
    // Typed dates: the minimum when it reads as a date, else the maximum when it does; other text is kept
    // in its field and not reported.
    void minMaxView(const std::optional<QString>& didUpdateMin, const std::optional<QString>& max) override;
    void minMaxView(bool didSelectMinimum) override { requestDate(didSelectMinimum); }
    // The grids' accessibility prefixes, by their tags, in place of the row's title.
    QString accessibilityPrefixTitle(BaseView* view) override;

protected:
    void layoutSubviews() override;

private:
    double gridHeight(ListingSelectionView* view, int count);

    platform::View* m_container = nullptr;
    ListingSelectionView* m_statusView = nullptr;
    MinMaxView* m_minMaxView = nullptr;
    ListingSelectionView* m_activityView = nullptr;
};

#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/SearchTableHeaderView.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"

#include <QPointer>

class LocationSearchTableViewCell;

// The form's side of the location row: the header's questions and events with the cell as sender.
class LocationSearchTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~LocationSearchTableViewCellDelegate() = default;
    virtual void locationSearchTableViewCellShouldBeginSearch(LocationSearchTableViewCell* cell, TagListViewType type)
        = 0;
    virtual void locationSearchTableViewCellWillAnimateToHeight(
        LocationSearchTableViewCell* cell, double height, bool isExpanded, int row)
        = 0;
    virtual int locationSearchTableViewCellNumberOfTags(LocationSearchTableViewCell* cell, TagListViewType type) = 0;
    virtual std::optional<QString> locationSearchTableViewCellTagAt(
        LocationSearchTableViewCell* cell, const platform::IndexPath& path, TagListViewType type)
        = 0;
    virtual std::optional<QColor> locationSearchTableViewCellColorAt(
        LocationSearchTableViewCell* cell, int row, TagListViewType type)
        = 0;
    virtual TagViewMode locationSearchTableViewCellTagViewModeAt(
        LocationSearchTableViewCell* cell, const platform::IndexPath& path, TagListViewType type)
        = 0;
    virtual void locationSearchTableViewCellRemoveTagAt(
        LocationSearchTableViewCell* cell, int row, TagListViewType type)
        = 0;
    virtual void locationSearchTableViewCellDidSelect(LocationSearchTableViewCell* cell, int row, TagListViewType type)
        = 0;
};

// The LOCATION row of the search form: the location header under the row title.
class LocationSearchTableViewCell : public BaseSearchTableViewCell,
                                    public BaseSearchTableViewCellViewSource,
                                    public SearchTypeDelegate
{
    Q_OBJECT

public:
    explicit LocationSearchTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~LocationSearchTableViewCell() override;

    QPointer<SearchTableHeaderView> searchTableHeaderView;
    platform::DelegateRef<LocationSearchTableViewCellDelegate> delegate;

    void awakeFromNib() override;
    void reloadTagContainers(bool isExpanded);
    static double tagCollectionViewHeightForWidth(double width, const QStringList& tags,
        const QList<TagViewMode>& modes, const QSizeF& maxTagSize, bool isExpanded);

    platform::View* getContainerView() override;
    std::optional<int> getBottomPadding() override { return static_cast<int>(TagListView::bottomPadding); }

    void searchTableHeaderViewShouldBeginSearch(SearchTableHeaderView* view, TagListViewType type) override;
    void searchTableHeaderViewWillAnimateToHeight(SearchTableHeaderView* view, double height, bool isExpanded) override;
    int searchTableHeaderViewNumberOfTags(SearchTableHeaderView* view, TagListViewType type) override;
    std::optional<QString> searchTableHeaderViewTagAt(
        SearchTableHeaderView* view, const platform::IndexPath& path, TagListViewType type) override;
    std::optional<QColor> searchTableHeaderViewColorAt(
        SearchTableHeaderView* view, int row, TagListViewType type) override;
    TagViewMode searchTableHeaderViewTagViewModeAt(
        SearchTableHeaderView* view, const platform::IndexPath& path, TagListViewType type) override;
    void searchTableHeaderViewRemoveTagAt(SearchTableHeaderView* view, int row, TagListViewType type) override;
    void searchTableHeaderViewDidSelect(SearchTableHeaderView* view, int row, TagListViewType type) override;

protected:
    void layoutSubviews() override;
};

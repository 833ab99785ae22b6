#include "Veltmoor/Search/LocationSearchTableViewCell.h"

LocationSearchTableViewCell::LocationSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    awakeFromNib();
}

void LocationSearchTableViewCell::awakeFromNib()
{
    BaseSearchTableViewCell::awakeFromNib();
    if (!searchTableHeaderView)
        searchTableHeaderView = new SearchTableHeaderView(QRectF(0, 0, 335, 158), contentView());
    searchTableHeaderView->delegate = this;
    viewSource = this;
}

void LocationSearchTableViewCell::reloadTagContainers(bool isExpanded)
{
    searchTableHeaderView->reloadTagContainers(isExpanded);
}

double LocationSearchTableViewCell::tagCollectionViewHeightForWidth(
    double width, const QStringList& tags, const QList<TagViewMode>& modes, const QSizeF& maxTagSize, bool isExpanded)
{
    return SearchTableHeaderView::viewHeightForWidth(width, tags, modes, maxTagSize, isExpanded);
}

LocationSearchTableViewCell::~LocationSearchTableViewCell()
{
    // The header first: the card it lends the row goes with it, lists and all, before the row's own views.
    delete searchTableHeaderView.data();
}

platform::View* LocationSearchTableViewCell::getContainerView()
{
    return searchTableHeaderView->tagListContainerView();
}

void LocationSearchTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    // Once the row has placed the header's card under its title, the header holds nothing to show and must
    // not lie over the card.
    if (searchTableHeaderView)
        searchTableHeaderView->setHidden(searchTableHeaderView->tagListContainerView()
            && searchTableHeaderView->tagListContainerView()->parent() != searchTableHeaderView);
}

void LocationSearchTableViewCell::searchTableHeaderViewShouldBeginSearch(SearchTableHeaderView*, TagListViewType type)
{
    if (delegate)
        delegate->locationSearchTableViewCellShouldBeginSearch(this, type);
}

void LocationSearchTableViewCell::searchTableHeaderViewWillAnimateToHeight(
    SearchTableHeaderView*, double height, bool isExpanded)
{
    if (delegate)
        delegate->locationSearchTableViewCellWillAnimateToHeight(this, height + titleViewHeight, isExpanded, tag());
}

int LocationSearchTableViewCell::searchTableHeaderViewNumberOfTags(SearchTableHeaderView*, TagListViewType type)
{
    return delegate ? delegate->locationSearchTableViewCellNumberOfTags(this, type) : 0;
}

std::optional<QString> LocationSearchTableViewCell::searchTableHeaderViewTagAt(
    SearchTableHeaderView*, const platform::IndexPath& path, TagListViewType type)
{
    return delegate ? delegate->locationSearchTableViewCellTagAt(this, path, type) : std::nullopt;
}

std::optional<QColor> LocationSearchTableViewCell::searchTableHeaderViewColorAt(
    SearchTableHeaderView*, int row, TagListViewType type)
{
    return delegate ? delegate->locationSearchTableViewCellColorAt(this, row, type) : std::nullopt;
}

TagViewMode LocationSearchTableViewCell::searchTableHeaderViewTagViewModeAt(
    SearchTableHeaderView*, const platform::IndexPath& path, TagListViewType type)
{
    return delegate ? delegate->locationSearchTableViewCellTagViewModeAt(this, path, type)
                    : TagViewMode(TagViewMode::labelAndButton);
}

void LocationSearchTableViewCell::searchTableHeaderViewRemoveTagAt(
    SearchTableHeaderView*, int row, TagListViewType type)
{
    if (delegate)
        delegate->locationSearchTableViewCellRemoveTagAt(this, row, type);
}

void LocationSearchTableViewCell::searchTableHeaderViewDidSelect(SearchTableHeaderView*, int row, TagListViewType type)
{
    if (delegate)
        delegate->locationSearchTableViewCellDidSelect(this, row, type);
}

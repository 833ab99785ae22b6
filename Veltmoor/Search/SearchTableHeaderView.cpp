#include "Veltmoor/Search/SearchTableHeaderView.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Accessibility.h"

#include <algorithm>

namespace {

// The white card the three lists lie in. A row may place it under its own title, away from the header, so
// it lays the lists out itself, at its own width, wherever it is.
class TagListContainerView : public platform::View
{
public:
    TagListContainerView(const QRectF& frame, SearchTableHeaderView* header)
        : platform::View(frame, header)
        , m_header(header)
    {
    }

protected:
    void layoutSubviews() override
    {
        if (m_header)
            m_header->layoutTagLists();
        platform::View::layoutSubviews();
    }

private:
    QPointer<SearchTableHeaderView> m_header;
};

} // namespace

SearchTableHeaderView::SearchTableHeaderView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    m_tagListContainerView = new TagListContainerView(QRectF(0, 0, frame.width(), frame.height()), this);
    m_tagListContainerView->setBackgroundColor(Qt::white);
    m_neighborhoodsTagListView = new TagListView(QRectF(0, 0, frame.width(), tagListViewHeight));
    m_customBoundariesTagListView = new TagListView(QRectF(0, 0, frame.width(), tagListViewHeight));
    m_buildingsTagListView = new TagListView(QRectF(0, 0, frame.width(), tagListViewHeight));
    configureTagListView(m_neighborhoodsTagListView, TagListViewType::neighborhoods);
    configureTagListView(m_customBoundariesTagListView, TagListViewType::customBoundaries);
    configureTagListView(m_buildingsTagListView, TagListViewType::buildings);
    setBackgroundColor(Qt::transparent);
}

QString SearchTableHeaderView::title(TagListViewType type)
{
    switch (type) {
    case TagListViewType::neighborhoods:
        return QStringLiteral("NEIGHBORHOODS");
    case TagListViewType::customBoundaries:
        return QStringLiteral("CUSTOM BOUNDARIES");
    case TagListViewType::buildings:
        return QStringLiteral("BUILDINGS");
    case TagListViewType::streets:
        return QStringLiteral("STREETS");
    case TagListViewType::none:
        break;
    }
    return {};
}

void SearchTableHeaderView::configureTagListView(TagListView* list, TagListViewType type)
{
    if (type == TagListViewType::none)
        return;
    list->setBackgroundColor(Qt::white);
    list->setTitle(title(type));
    list->set(TagListViewMode(TagListViewMode::buttonAddition));
    list->set(UIColor::tradewindLight());
    Q_ASSERT(list->addButton);
    list->addButton->setAccessibilityIdentifier(QStringLiteral("Add Button: ") + title(type));
    platform::Accessibility::setName(list->addButton, QStringLiteral("Add ") + title(type));
    list->delegate = this;
    list->dataSource = this;
    list->setSeparatorHidden(true);
    list->type = type;
    list->setParent(m_tagListContainerView);
    list->show();
}

TagListView* SearchTableHeaderView::tagListView(TagListViewType type) const
{
    switch (type) {
    case TagListViewType::neighborhoods:
        return m_neighborhoodsTagListView;
    case TagListViewType::customBoundaries:
        return m_customBoundariesTagListView;
    case TagListViewType::buildings:
        return m_buildingsTagListView;
    default:
        return nullptr;
    }
}

void SearchTableHeaderView::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    m_neighborhoodsTagListView->isCollectionViewExpanded = expanded;
}

void SearchTableHeaderView::reloadTagContainers(bool isExpanded)
{
    if (!delegate)
        return;
    setExpanded(isExpanded);
    for (TagListView* list : { m_neighborhoodsTagListView, m_customBoundariesTagListView, m_buildingsTagListView }) {
        const bool hasTags = delegate->searchTableHeaderViewNumberOfTags(this, list->type) > 0;
        if (list != m_neighborhoodsTagListView)
            list->isCollectionViewExpanded = true;
        // The list takes its height now as well as after the reload: the row is measured for the lists'
        // full heights, and a list left at its starting height would clip its bubbles until then.
        list->update(list->viewHeight());
        list->adjustHeightAfter(0, false);
        list->reloadData(false);
        list->updateHeaderSubviews(hasTags);
    }
    setNeedsLayout();
    if (m_tagListContainerView)
        m_tagListContainerView->setNeedsLayout();
}

double SearchTableHeaderView::viewHeightForWidth(
    double width, const QStringList& tags, const QList<TagViewMode>& modes, const QSizeF& maxTagSize, bool isExpanded)
{
    if (!isExpanded)
        return tagListViewHeight;
    // A list is never shorter than its starting height, also without tokens (the bare header line
    // would measure 35): the row keeps room for that and the padding under it.
    return std::max(TagListView::heightForWidth(width, tags, modes, maxTagSize, TagListViewMode::buttonAddition),
        TagListView::defaultHeight + TagListView::bottomPadding);
}

SearchTableHeaderView::~SearchTableHeaderView()
{
    // A container placed elsewhere still holds this header's lists: it goes with the header.
    if (m_tagListContainerView && m_tagListContainerView->parent() != this)
        delete m_tagListContainerView.data();
}

double SearchTableHeaderView::layoutTagLists()
{
    if (!m_tagListContainerView)
        return 0;
    // The lists keep the heights they give themselves; each starts 19 points under the one above.
    const double width = m_tagListContainerView->frame().width();
    double y = 0;
    for (TagListView* list : { m_neighborhoodsTagListView, m_customBoundariesTagListView, m_buildingsTagListView }) {
        if (y > 0)
            y += TagListView::bottomPadding;
        const bool resized = list->frame().width() != width;
        list->setFrame(QRectF(0, y, width, list->frame().height()));
        if (resized) {
            // A new width can move bubbles onto another line: the list measures itself again at it,
            // as the row was measured.
            list->layoutIfNeeded();
            list->update(list->viewHeight());
        }
        y += list->frame().height();
    }
    return y;
}

void SearchTableHeaderView::layoutSubviews()
{
    // Inside the header the container spans it and is as high as its lists; placed elsewhere, whoever
    // placed it sizes it.
    if (m_tagListContainerView && m_tagListContainerView->parent() == this) {
        m_tagListContainerView->setFrame(QRectF(0, 0, frame().width(), m_tagListContainerView->frame().height()));
        m_tagListContainerView->setFrame(QRectF(0, 0, frame().width(), layoutTagLists()));
    }
    platform::View::layoutSubviews();
}

int SearchTableHeaderView::tagListViewNumberOfItems(TagListView* tagListView, int)
{
    return delegate ? delegate->searchTableHeaderViewNumberOfTags(this, tagListView->type) : 0;
}

std::optional<QString> SearchTableHeaderView::tagListViewTextAt(
    TagListView* tagListView, const platform::IndexPath& path)
{
    return delegate ? delegate->searchTableHeaderViewTagAt(this, path, tagListView->type) : std::nullopt;
}

TagViewMode SearchTableHeaderView::tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path)
{
    return delegate ? delegate->searchTableHeaderViewTagViewModeAt(this, path, tagListView->type)
                    : TagViewMode(TagViewMode::labelAndButton);
}

std::optional<QColor> SearchTableHeaderView::tagListViewColorAt(TagListView* tagListView, int row)
{
    return delegate ? delegate->searchTableHeaderViewColorAt(this, row, tagListView->type) : std::nullopt;
}

void SearchTableHeaderView::tagListViewRemoveTagAtRow(TagListView* tagListView, int row)
{
    if (delegate)
        delegate->searchTableHeaderViewRemoveTagAt(this, row, tagListView->type);
}

void SearchTableHeaderView::tagListViewWillAnimateToHeight(TagListView*, double height, bool)
{
    // The row follows the header's state, not the list's own.
    if (delegate)
        delegate->searchTableHeaderViewWillAnimateToHeight(this, height, m_isExpanded);
}

void SearchTableHeaderView::tagListViewAddButtonTouched(TagListView* tagListView, platform::Button*)
{
    if (delegate)
        delegate->searchTableHeaderViewShouldBeginSearch(this, tagListView->type);
}

void SearchTableHeaderView::tagListViewDidSelect(TagListView* tagListView, int row)
{
    if (delegate)
        delegate->searchTableHeaderViewDidSelect(this, row, tagListView->type);
}

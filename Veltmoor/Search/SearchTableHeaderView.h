#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Enums/TagListViewType.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <optional>

class SearchTableHeaderView;

// What the location header asks and reports, each with the list it concerns.
class SearchTypeDelegate : public platform::Delegate
{
public:
    virtual ~SearchTypeDelegate() = default;
    virtual void searchTableHeaderViewShouldBeginSearch(SearchTableHeaderView* view, TagListViewType type) = 0;
    virtual void searchTableHeaderViewWillAnimateToHeight(SearchTableHeaderView* view, double height, bool isExpanded)
        = 0;
    virtual int searchTableHeaderViewNumberOfTags(SearchTableHeaderView* view, TagListViewType type) = 0;
    virtual std::optional<QString> searchTableHeaderViewTagAt(
        SearchTableHeaderView* view, const platform::IndexPath& path, TagListViewType type)
        = 0;
    virtual std::optional<QColor> searchTableHeaderViewColorAt(
        SearchTableHeaderView* view, int row, TagListViewType type)
        = 0;
    virtual TagViewMode searchTableHeaderViewTagViewModeAt(
        SearchTableHeaderView* view, const platform::IndexPath& path, TagListViewType type)
        = 0;
    virtual void searchTableHeaderViewRemoveTagAt(SearchTableHeaderView* view, int row, TagListViewType type) = 0;
    virtual void searchTableHeaderViewDidSelect(SearchTableHeaderView* view, int row, TagListViewType type) = 0;
};

// The location criteria of the search being edited as three token lists, one under the other:
// NEIGHBORHOODS, CUSTOM BOUNDARIES and BUILDINGS. It keeps no location data: its delegate answers the
// lists and hears what the user does with them.
class SearchTableHeaderView : public platform::View, public TagListViewDataSource, public TagListViewDelegate
{
    Q_OBJECT

public:
    static constexpr double tagListViewHeight = TagListView::defaultHeight;

    explicit SearchTableHeaderView(const QRectF& frame = QRectF(0, 0, 335, 158), QWidget* parent = nullptr);
    ~SearchTableHeaderView() override;

    platform::DelegateRef<SearchTypeDelegate> delegate;
    // The white card holding the lists; a row may place it under its title.
    platform::View* tagListContainerView() const { return m_tagListContainerView; }
    TagListView* neighborhoodsTagListView() const { return m_neighborhoodsTagListView; }
    TagListView* customBoundariesTagListView() const { return m_customBoundariesTagListView; }
    TagListView* buildingsTagListView() const { return m_buildingsTagListView; }
    // The list of a type; none for streets and none.
    TagListView* tagListView(TagListViewType type) const;

    bool isExpanded() const { return m_isExpanded; }
    // Only the neighborhoods list follows the header's state; the other two always show every row.
    void setExpanded(bool expanded);

    void reloadTagContainers(bool isExpanded);
    static double viewHeightForWidth(double width, const QStringList& tags, const QList<TagViewMode>& modes,
        const QSizeF& maxTagSize, bool isExpanded);
    // The title the header gives a list type.
    static QString title(TagListViewType type);
    // Lays the lists out one under the other across the container's width; gives their height.
    double layoutTagLists();

    int tagListViewNumberOfItems(TagListView* tagListView, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView* tagListView, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path) override;
    std::optional<QColor> tagListViewColorAt(TagListView* tagListView, int row) override;
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void tagListViewWillAnimateToHeight(TagListView* tagListView, double height, bool isExpanded) override;
    void tagListViewAddButtonTouched(TagListView* tagListView, platform::Button* button) override;
    void tagListViewDidSelect(TagListView* tagListView, int row) override;

protected:
    void layoutSubviews() override;

private:
    void configureTagListView(TagListView* list, TagListViewType type);

    bool m_isExpanded = false;
    QPointer<platform::View> m_tagListContainerView;
    TagListView* m_neighborhoodsTagListView = nullptr;
    TagListView* m_customBoundariesTagListView = nullptr;
    TagListView* m_buildingsTagListView = nullptr;
};

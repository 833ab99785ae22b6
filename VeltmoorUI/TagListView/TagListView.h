#pragma once

#include "VeltmoorUtils/Enums/TagListViewMode.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QString>

#include <optional>

namespace platform {
class TextField;
}
class TagListView;

// What the list shows: it keeps no tags of its own and asks again at every reload.
class TagListViewDataSource
{
public:
    virtual ~TagListViewDataSource() = default;
    virtual int tagListViewNumberOfItems(TagListView* tagListView, int section) = 0;
    virtual std::optional<QString> tagListViewTextAt(TagListView* tagListView, const platform::IndexPath& path) = 0;
    virtual TagViewMode tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path) = 0;
};

// What the list reports.
class TagListViewDelegate
{
public:
    virtual ~TagListViewDelegate() = default;
    // The remove button of the bubble at `row` was touched.
    virtual void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) = 0;
    // The inline search field's text changed (to the text passed).
    virtual void tagListViewSearch(TagListView* /*tagListView*/, const QString& /*text*/) { }
};

// Tags as rounded bubbles wrapped left to right in a collection view; in the typeAddition mode an inline
// search field follows the tags as the last item.
class TagListView : public platform::View, private platform::CollectionViewDataSource, private platform::CollectionViewDelegate
{

public:
    static constexpr double defaultCellHeight = 25;
    static constexpr double minimumInteritemSpacing = 6;
    static constexpr double minimumLineSpacing = 10;
    static constexpr double textTagCellWidth = 181;

    explicit TagListView(QWidget* parent = nullptr);
    ~TagListView() override;

    TagListViewDataSource* dataSource = nullptr;
    TagListViewDelegate* delegate = nullptr;

    platform::CollectionView* collectionView() const { return m_collectionView; }
    TagListViewMode mode() const { return m_mode; }
    void set(TagListViewMode mode);
    QColor tagColor() const { return m_tagColor; }
    void set(const QColor& tagColor);
    bool separatorHidden() const { return m_separatorHidden; }
    void setSeparatorHidden(bool hidden);

    // The inline search field's text.
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // The inline search field while it is on screen.
    platform::TextField* searchTextField() const;
    void setTextFieldPlaceholder(const std::optional<QString>& placeholder) { m_placeholder = placeholder; }

    // The number of tags last reported.
    int numberOfItems() const { return m_numberOfItems; }
    void reloadData();
    // Removes the bubble of a tag the data source no longer reports.
    void deleteTag(int row);

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath& path) override;
    bool isSearchItem(const platform::IndexPath& path) const;
    QString textAt(int row);

    platform::CollectionView* m_collectionView = nullptr;
    TagListViewMode m_mode = TagListViewMode::none;
    QColor m_tagColor;
    bool m_separatorHidden = false;
    QString m_searchText;
    std::optional<QString> m_placeholder;
    int m_numberOfItems = 0;
};

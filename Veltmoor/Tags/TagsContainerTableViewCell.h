#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableViewCell.h"

#include <QColor>
#include <QPointer>

#include <optional>

namespace platform {
class Label;
}
class TagsContainerTableViewCell;

// Feeds the tags-container row its bubbles.
class TagsContainerTableViewCellDataSource
{
public:
    virtual ~TagsContainerTableViewCellDataSource() = default;
    virtual int tagsContainerTableViewCellNumberOfItems(TagsContainerTableViewCell* cell, int section) = 0;
    virtual std::optional<QString> tagsContainerTableViewCellTextAt(
        TagsContainerTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual TagViewMode tagsContainerTableViewCellTagViewModeAt(
        TagsContainerTableViewCell* cell, const platform::IndexPath& path)
        = 0;
    virtual std::optional<QColor> tagsContainerTableViewCellColorAt(TagsContainerTableViewCell* cell, int index) = 0;
};

// The first row of the detail screens: the item's tags as removable bubbles, at most two rows of
// them, or a short message while the item has none.
class TagsContainerTableViewCell : public platform::TableViewCell, private TagListViewDataSource
{
    Q_OBJECT

public:
    static constexpr double topHeight = 37;
    static constexpr double minBottomHeight = 20;
    static constexpr double leadingOffset = 10;
    static constexpr double trailingOffset = 40;

    explicit TagsContainerTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<TagsContainerTableViewCellDataSource> dataSource;
    QPointer<TagListView> tagListView;
    QPointer<platform::Label> messageLabel;

    // Refills the bubbles from the data source.
    void reloadData(bool animated = false);

protected:
    void layoutSubviews() override;

private:
    int tagListViewNumberOfItems(TagListView* tagListView, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView* tagListView, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path) override;
    std::optional<QColor> tagListViewColorAt(TagListView* tagListView, int row) override;
    platform::Label* m_titleLabel;
};

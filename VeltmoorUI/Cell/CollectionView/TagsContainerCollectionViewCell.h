#pragma once

#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QColor>
#include <QStringList>

namespace platform {
class Label;
}

// The user's tags as a block of coloured bubbles in the report wizard, or a placeholder text when
// there are none. The owner hands the texts, bubble modes and colours over together.
class TagsContainerCollectionViewCell : public platform::CollectionViewCell,
                                        public ReusableView,
                                        public NibLoadableView,
                                        public TagListViewDataSource
{
    Q_OBJECT

public:
    static constexpr double leadingOffset = 10;
    static constexpr double trailingOffset = 40;

    explicit TagsContainerCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    platform::Label* placeholderLabel = nullptr;
    TagListView* tagListView = nullptr;

    QStringList tags;
    QList<TagViewMode> modes;
    QList<QColor> colors;

    virtual void awakeFromNib();
    // A plain, non-scrolling block of teal bubbles without header or separator.
    virtual void setupSubview();
    void setTags(const QStringList& tags, const QList<TagViewMode>& modes, const QList<QColor>& colors);
    void setPlaceholder(const std::optional<QString>& placeholder);
    void reloadData(bool animated);

    // The list hides itself without tags, so the placeholder behind it shows. Modes and colours
    // the owner did not give read as no mode and the list's own colour.
    int tagListViewNumberOfItems(TagListView* list, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path) override;
    std::optional<QColor> tagListViewColorAt(TagListView*, int row) override;
};

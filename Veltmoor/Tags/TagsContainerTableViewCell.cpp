/*
 * Shows a titled row holding either tag bubbles or a short prompt, depending on how many items its
 * data source counts. The cell stands between two parties: it is the list view's data source, and
 * it passes the list's questions on to its own dataSource, naming itself as the asker. The count
 * decides which of the two views is visible, both in reloadData and again when the list asks for
 * it. With no data source the count is 0, so the prompt shows.
 */
#include "Veltmoor/Tags/TagsContainerTableViewCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"

TagsContainerTableViewCell::TagsContainerTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<TagsContainerTableViewCell>(), parent)
    , m_titleLabel(new platform::Label(QStringLiteral("TAGS"), contentView()))
{
    m_titleLabel->setTextColor(UIColor::grayImage());
    tagListView = new TagListView(contentView());
    tagListView->setBackgroundColor(Qt::transparent);
    tagListView->set(TagListViewMode(TagListViewMode::button));
    tagListView->showHeaderView(false);
    tagListView->set(UIColor::tradewindLight());
    tagListView->dataSource = this;
    messageLabel = new platform::Label(QStringLiteral("Tap to add tags"), contentView());
    messageLabel->setTextColor(UIColor::grayImage());
    messageLabel->setFont(UIFont::semiBoldFont(12));
}

void TagsContainerTableViewCell::reloadData(bool animated)
{
    const int count = dataSource ? dataSource->tagsContainerTableViewCellNumberOfItems(this, 0) : 0;
    messageLabel->setHidden(count > 0);
    tagListView->setHidden(count == 0);
    tagListView->reloadData(animated);
}

void TagsContainerTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    m_titleLabel->setFrame(QRectF(leadingOffset + 5, 8, bounds.width() - 30, 21));
    // In a content area of 320 by 60 the space left is 60 - 37 - 10 = 13, so the floor of 20
    // applies; at a height of 90 it is 43. The width is 320 - 10 - 40 = 270.
    const QRectF below(leadingOffset, topHeight, bounds.width() - leadingOffset - trailingOffset,
        std::max(minBottomHeight, bounds.height() - topHeight - 10));
    tagListView->setFrame(below);
    messageLabel->setFrame(below.adjusted(5, 0, 0, 0));
}

int TagsContainerTableViewCell::tagListViewNumberOfItems(TagListView* asking, int section)
{
    // Every reload decides again between the bubbles and the message.
    const int count = dataSource ? dataSource->tagsContainerTableViewCellNumberOfItems(this, section) : 0;
    // The list is optional here, but the prompt is updated either way.
    if (asking)
        asking->setHidden(count == 0);
    messageLabel->setHidden(count > 0);
    return count;
}

std::optional<QString> TagsContainerTableViewCell::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    return dataSource ? dataSource->tagsContainerTableViewCellTextAt(this, path) : std::nullopt;
}

TagViewMode TagsContainerTableViewCell::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path)
{
    return dataSource ? dataSource->tagsContainerTableViewCellTagViewModeAt(this, path)
                      : TagViewMode(TagViewMode::none);
}

std::optional<QColor> TagsContainerTableViewCell::tagListViewColorAt(TagListView*, int row)
{
    return dataSource ? dataSource->tagsContainerTableViewCellColorAt(this, row) : std::nullopt;
}

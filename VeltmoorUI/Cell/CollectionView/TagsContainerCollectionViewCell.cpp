#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

void TagsContainerCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("TagsContainerCollectionViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            content->setBackgroundColor(Qt::white);
            auto* placeholder = new platform::Label;
            placeholder->setFont(UIFont::regularFont(13));
            placeholder->setTextColor(UIColor::grayImage());
            placeholder->setNumberOfLines(0);
            auto* list = new TagListView;
            content->addSubview(placeholder);
            content->addSubview(list);
            anchors::pinEdges(placeholder, content, { 0, 20, 0, 20 });
            anchors::pinEdges(list, content);
            if (auto* cell = qobject_cast<TagsContainerCollectionViewCell*>(owner)) {
                cell->placeholderLabel = placeholder;
                cell->tagListView = list;
            }
            return content;
        });
}

TagsContainerCollectionViewCell::TagsContainerCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

void TagsContainerCollectionViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("TagsContainerCollectionViewCell"));
    setupSubview();
}

void TagsContainerCollectionViewCell::setupSubview()
{
    tagListView->setBackgroundColor(Qt::white);
    tagListView->dataSource = this;
    tagListView->set(UIColor::tradewindLight());
    tagListView->set(TagListViewMode(TagListViewMode::button));
    tagListView->setSeparatorHidden(true);
    tagListView->collectionView()->setContentInset({ 0, leadingOffset, 0, trailingOffset });
    tagListView->layout->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::leading);
}

void TagsContainerCollectionViewCell::setTags(
    const QStringList& newTags, const QList<TagViewMode>& newModes, const QList<QColor>& newColors)
{
    tags = newTags;
    modes = newModes;
    colors = newColors;
    tagListView->reloadData(true);
}

void TagsContainerCollectionViewCell::setPlaceholder(const std::optional<QString>& placeholder)
{
    placeholderLabel->setText(placeholder.value_or(QString()));
}

void TagsContainerCollectionViewCell::reloadData(bool animated)
{
    tagListView->reloadData(animated);
}

int TagsContainerCollectionViewCell::tagListViewNumberOfItems(TagListView* list, int)
{
    list->setHidden(tags.isEmpty());
    return int(tags.size());
}

std::optional<QString> TagsContainerCollectionViewCell::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= tags.size())
        return std::nullopt;
    return tags.at(path.row);
}

TagViewMode TagsContainerCollectionViewCell::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path)
{
    return modes.value(path.row, TagViewMode::none);
}

std::optional<QColor> TagsContainerCollectionViewCell::tagListViewColorAt(TagListView*, int row)
{
    if (row < 0 || row >= colors.size())
        return std::nullopt;
    return colors.at(row);
}

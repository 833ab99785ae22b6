#include "Veltmoor/Tags/TagContainerTableViewCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"

QFont TagContainerTableViewCell::font()
{
    QFont font = TagView::labelFont();
    font.setPointSizeF(13);
    return font;
}

TagContainerTableViewCell::TagContainerTableViewCell(QWidget* parent)
    : platform::TableViewCell(platform::typeName<TagContainerTableViewCell>(), parent)
{
    tagListView = new TagListView(contentView());
    tagListView->set(TagListViewMode(TagListViewMode::none));
    tagListView->showHeaderView(false);
    tagListView->set(UIColor::grayImage());
    tagListView->dataSource = this;
    button = new platform::Button(platform::Button::Type::system, contentView());
    button->setTitleColor(UIColor::tradewindLight());
    QPointer<TagContainerTableViewCell> self(this);
    button->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self && self->delegate)
            self->delegate->tagContainerTableViewCellTouched(self, self->button);
    });
}

void TagContainerTableViewCell::showButton(bool show)
{
    m_buttonShown = show;
    button->setHidden(!show);
    setNeedsLayout();
}

void TagContainerTableViewCell::setButtonTitle(const QString& title)
{
    button->setTitle(title);
}

QString TagContainerTableViewCell::buttonTitle() const
{
    return button->title(platform::ControlState::normal);
}

void TagContainerTableViewCell::reloadData()
{
    m_tags = delegate ? delegate->tags(this) : QStringList();
    tagListView->reloadData(false);
}

void TagContainerTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double buttonRoom = m_buttonShown ? buttonHeight : 0;
    tagListView->setFrame(
        QRectF(12, buttomOffset, bounds.width() - 24, std::max(0.0, bounds.height() - buttonRoom - 2 * buttomOffset)));
    button->setFrame(QRectF(12, bounds.height() - buttomOffset - buttonRoom, bounds.width() - 24, buttonRoom));
}

int TagContainerTableViewCell::tagListViewNumberOfItems(TagListView*, int)
{
    return int(m_tags.size());
}

std::optional<QString> TagContainerTableViewCell::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= m_tags.size())
        return std::nullopt;
    return m_tags.at(path.row);
}

TagViewMode TagContainerTableViewCell::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath&)
{
    return TagViewMode::labelOnly;
}

std::optional<QFont> TagContainerTableViewCell::tagListViewLabelFontAt(TagListView*, int)
{
    return font();
}

std::optional<QColor> TagContainerTableViewCell::tagListViewColorAt(TagListView*, int)
{
    return QColor(Qt::white);
}

std::optional<QColor> TagContainerTableViewCell::tagListViewLabelTextColorAt(TagListView*, int)
{
    return UIColor::gray96();
}

std::optional<QColor> TagContainerTableViewCell::tagListViewBorderColorAt(TagListView*, int)
{
    return UIColor::lightGray205();
}

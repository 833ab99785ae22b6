/*
 * Lays out a list of text bubbles with an optional button below it, and acts as the bubble list's
 * own data source. reloadData copies the delegate's texts into m_tags, and the list then reads the
 * count and the texts back from that copy through the tagListView methods. The delegate therefore
 * has to be set before reloadData, and later changes on its side show only after another reload.
 * Button presses go out through the same delegate.
 */
#include "Veltmoor/Tags/TagContainerTableViewCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"

#include <algorithm>

QFont TagContainerTableViewCell::font()
{
    // The bubbles get this same font through tagListViewLabelFontAt, so a text measured with it
    // matches the one drawn.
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
    // The closure holds a guarded pointer, so a press handled after the cell is gone finds null
    // and does nothing.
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
    // Without a delegate the copy becomes empty, so a reload also clears the texts of an earlier
    // use.
    m_tags = delegate ? delegate->tags(this) : QStringList();
    tagListView->reloadData(false);
}

void TagContainerTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double width = std::max(0.0, bounds.width() - 24);
    if (!m_buttonShown) {
        // The offset above and below the bubbles, in place of the button.
        const double tags = std::max(0.0, bounds.height() - 2 * buttomOffset);
        // A row 100 high gives the bubbles 52, starting at 24; at 48 or less nothing is left and
        // the list is hidden.
        tagListView->setFrame(QRectF(12, buttomOffset, width, tags));
        tagListView->setHidden(tags <= 0);
        button->setFrame(QRectF(12, bounds.height(), width, 0));
        return;
    }
    // The bubbles from the top, the button under them and the offset under the button. A row closed to the
    // button's height shows the button alone: the bubbles would spill over the rows below it.
    const double tags = std::max(0.0, bounds.height() - buttonHeight - buttomOffset);
    tagListView->setFrame(QRectF(12, 0, width, tags));
    tagListView->setHidden(tags <= 0);
    // A row 200 high gives the bubbles 114 and puts the button from 114 to 176, with 24 below it.
    // At 62 the button starts at the top and fills the row; below that it shrinks with the row.
    button->setFrame(QRectF(12, tags, width, std::min(buttonHeight, bounds.height())));
}

int TagContainerTableViewCell::tagListViewNumberOfItems(TagListView*, int)
{
    return int(m_tags.size());
}

std::optional<QString> TagContainerTableViewCell::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    // The range is checked against the copy, so a path beyond the last reload's texts gets no text
    // instead of an invalid read.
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

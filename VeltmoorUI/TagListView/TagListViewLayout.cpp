// The collection half of the tag list: item counts, cells, bubble sizes, the row limit with its
// "+ N more" bubble, and reloading.
#include "VeltmoorUI/TagListView/TagListView.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Accessibility.h"

#include <QPointer>

#include <cmath>

namespace {

// The reuse identifier cellForItem dequeues with; the cell that comes back must be a
// TagCollectionViewCell, or the row gets no cell.
const QString kTagCell = QStringLiteral("TagCollectionViewCell");

// In these two modes sizeForItem passes each tag's width through size(), which counts rows. The
// other modes keep the measured width and wrap freely.
bool limitsRows(TagListViewMode mode)
{
    return mode == TagListViewMode::buttonAddition || mode == TagListViewMode::button;
}

} // namespace

// The room one row has for bubbles: the collection's width less its own insets and the section's.
// A width of 320 with content insets of 10 and section insets of 5 on each side leaves 290.
double TagListView::collectionViewWidthWithoutSidePaddings() const
{
    const platform::EdgeInsets content = m_collectionView->contentInset();
    const double width = m_collectionView->frame().width() - content.left - content.right;
    const platform::EdgeInsets section = layout->sectionInset();
    return width - section.left - section.right;
}

// Clears the running state that size() carries from one item to the next. A leftover more path
// would make size() treat the new rows as standing before, on or after the old "+ N more" bubble,
// and leftover width would wrap the first row too early.
void TagListView::resetLayoutVariables()
{
    m_moreCellIndexPath.reset();
    m_currentVisibleRow = 0;
    m_collectionViewWidth = collectionViewWidthWithoutSidePaddings();
}

// The height is adjusted in the completion block, so it follows the reload and can use the new
// content. Both blocks hold a QPointer, because the list may be destroyed before they run.
void TagListView::reloadData(bool animated)
{
    resetLayoutVariables();
    QPointer<TagListView> self(this);
    platform::animate(
        0,
        [self] {
            if (self)
                self->m_collectionView->reloadData();
        },
        [self, animated](bool) {
            if (self)
                self->adjustHeightAfter(0.3, animated);
        });
}

// Fresh row state comes first, since reloaded items can be measured again with different widths.
void TagListView::reloadItems(const QList<platform::IndexPath>& paths)
{
    resetLayoutVariables();
    m_collectionView->reloadItems(paths);
}

// m_numberOfItems still holds the count from before the deletion here, so 1 means that the last
// tag is going.
void TagListView::deleteItem(const platform::IndexPath& path)
{
    QList<platform::IndexPath> paths { path };
    // The add bubble goes with the only tag; the search field stays.
    if (m_numberOfItems == 1 && m_mode != TagListViewMode::typeAddition) {
        paths.clear();
        // With one tag in mode buttonAddition the collection holds two items, so last is 1 and the
        // range runs from row 0 to row 1. A row that is not a tag leaves the list empty and
        // nothing is deleted.
        if (path.row < m_numberOfItems) {
            const int last = m_collectionView->numberOfItems(path.section) - 1;
            paths = IndexPathExtension::paths(path.row, last, path.section);
        }
    }
    resetLayoutVariables();
    m_collectionView->deleteItems(paths);
}

// ---- Collection answers

int TagListView::numberOfItems(platform::CollectionView*, int section)
{
    // No data source counts as no tags. With none, only the typing mode keeps an item, its search
    // field at row 0; the add bubble is not offered for an empty list.
    const int n = dataSource ? dataSource->tagListViewNumberOfItems(this, section) : 0;
    if (n <= 0) {
        setNumberOfItems(0);
        return m_mode == TagListViewMode::typeAddition ? 1 : 0;
    }
    setNumberOfItems(n);
    if (m_mode == TagListViewMode::none)
        return n;
    // The row count and remaining width start over here; the more path is cleared when sizeForItem
    // reaches row 0.
    m_currentVisibleRow = 0;
    m_collectionViewWidth = collectionViewWidthWithoutSidePaddings();
    // The extra item is the trailing cell, whose row equals m_numberOfItems: the add bubble or the
    // search field. Mode button has no such item.
    return m_mode == TagListViewMode::button ? n : n + 1;
}

// Prepares the state common to every bubble, then chooses the content by row. Take 10 tags with
// the more bubble at row 4: rows 0 to 3 are tags, row 4 reads "+ 6 more", row 5 is the add bubble
// and rows 6 to 10 are hidden. The more path is set while sizes are computed, so the sizes must be
// known before the cells are filled.
platform::CollectionViewCell* TagListView::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<TagCollectionViewCell*>(collection->dequeueReusableCell(kTagCell, path));
    if (!cell)
        return nullptr;
    cell->delegate = this;
    // The row travels in the cell's tag, so a delegate call that passes only the cell still tells
    // which bubble it was.
    cell->setTag(path.row);
    cell->setHidden(false);
    // The size the layout gave the item (a dequeued cell still has its last item's frame).
    const auto attributes = collection->layoutAttributesForItem(path);
    const QSizeF size = attributes ? attributes->frame.size() : cell->frame().size();
    cell->setCornerRadius(size.height() / 2);
    cell->setClipsToBounds(true);
    cell->setTagSize(size, true, false);
    cell->tagView()->setBackgroundColor(backgroundColor().isValid() ? backgroundColor() : QColor(Qt::transparent));

    if (m_moreCellIndexPath && path.section == m_moreCellIndexPath->section) {
        if (path.row == m_moreCellIndexPath->row) {
            // The order matters: the ordinary setup gives the label the tag's font, then the more
            // setup replaces the text, colour and mode and shows the cell again if the tag had no
            // text.
            setupTagCell(cell, path);
            setupMoreCell(cell, path);
            return cell;
        }
        if (path.row == m_moreCellIndexPath->row + 1) {
            setupLastCell(cell, path);
            return cell;
        }
        // The code still falls through to an ordinary setup, but the cell stays hidden because
        // neither setup below shows it.
        if (path.row > m_moreCellIndexPath->row)
            cell->setHidden(true);
    }
    if (path.row == m_numberOfItems)
        setupLastCell(cell, path);
    else
        setupTagCell(cell, path);
    return cell;
}

TagViewMode TagListView::modeAt(const platform::IndexPath& path)
{
    return dataSource ? dataSource->tagListViewTagViewModeAt(this, path) : TagViewMode(TagViewMode::none);
}

// Fills a bubble from the data source. Cells are reused, so what is set here also replaces what
// the last tag left behind.
void TagListView::setupTagCell(TagCollectionViewCell* cell, const platform::IndexPath& path)
{
    const std::optional<QString> text = dataSource ? dataSource->tagListViewTextAt(this, path) : std::nullopt;
    TagView* tagView = cell->tagView();
    if (!text) {
        // A row without text has no bubble.
        cell->setHidden(true);
        return;
    }
    const TagViewMode mode = modeAt(path);
    tagView->set(mode);
    // The leading icon says what the list holds; a bubble reads its tag's name.
    platform::Accessibility::setName(cell, mode == TagViewMode::image ? QStringLiteral("Tags") : QString());
    // In image mode the text is the name of an image, not something to show, so the label, colour
    // and remove button steps are skipped.
    if (mode == TagViewMode::image) {
        if (const auto image = UIImage::named(*text))
            tagView->button->setImage(*image, platform::ControlState::normal);
        tagView->setAccessibilityIdentifier(QStringLiteral("Tag icon image"));
        tagView->button->setAccessibilityIdentifier(QStringLiteral("Tag icon image"));
        return;
    }
    // The text can only have come from a data source, which is why the calls further down use it
    // without a check.
    const QColor color
        = (dataSource ? dataSource->tagListViewColorAt(this, path.row) : std::nullopt).value_or(m_tagColor);
    tagView->set(*text, Qt::white);
    tagView->setBackgroundColor(color);
    // Set whatever the mode, since a dequeued cell's button may still carry another image; the
    // mode decides whether the button shows.
    if (const auto image = removeBubbleImage())
        tagView->button->setImage(*image, platform::ControlState::normal);
    if (const auto border = dataSource->tagListViewBorderColorAt(this, path.row)) {
        cell->setBorderWidth(1);
        cell->setBorderColor(*border);
    }
    if (const auto font = dataSource->tagListViewLabelFontAt(this, path.row))
        tagView->label->setFont(*font);
    if (const auto textColor = dataSource->tagListViewLabelTextColorAt(this, path.row))
        tagView->label->setTextColor(*textColor);
    const QString colorText = QStringLiteral("tag color: ") + UIColor::toHexString(color);
    tagView->label->setAccessibilityIdentifier(*text);
    tagView->label->setAccessibilityLabel(colorText);
    tagView->setAccessibilityIdentifier(colorText);
    tagView->button->setAccessibilityIdentifier(QStringLiteral("Remove Button: ") + *text);
    platform::Accessibility::setName(tagView->button, QStringLiteral("Remove ") + *text);
}

// The tag at this row is counted too, because the more bubble takes its place: 10 tags with the
// bubble at row 4 give "+ 6 more" for rows 4 to 9.
QString TagListView::moreText(int row) const
{
    return QStringLiteral("+ %1 more").arg(m_numberOfItems - row);
}

void TagListView::setupMoreCell(TagCollectionViewCell* cell, const platform::IndexPath& path)
{
    cell->setHidden(false);
    TagView* tagView = cell->tagView();
    tagView->set(TagViewMode(TagViewMode::labelOnly));
    tagView->set(moreText(path.row), Qt::white);
    tagView->setBackgroundColor(UIColor::tradewindLight());
}

// Fills the cell after the tags, or the one right after the more bubble.
void TagListView::setupLastCell(TagCollectionViewCell* cell, const platform::IndexPath& path)
{
    TagView* tagView = cell->tagView();
    switch (m_mode) {
    case TagListViewMode::typeAddition: {
        tagView->set(TagViewMode(TagViewMode::textOnly));
        platform::TextField* field = tagView->textField();
        // The text is put back from the list's own copy, as a reload may hand the field to a new
        // or reused cell.
        field->setText(m_searchText);
        if (m_placeholder)
            field->setPlaceholder(*m_placeholder);
        // A request for focus is used once. The flag is cleared before the focus is scheduled, so
        // setting the cell up again does not ask twice, and the QPointer covers a field destroyed
        // in the meantime.
        if (activateSearchTextField) {
            activateSearchTextField = false;
            QPointer<platform::TextField> target(field);
            platform::AnimationClock::schedule(
                10,
                [target] {
                    if (target)
                        target->becomeFirstResponder();
                },
                field);
        }
        field->setAccessibilityIdentifier(QStringLiteral("Tag Cell: Search Text Field"));
        // The field reaches from where its cell stands to the end of the row.
        const auto attributes = m_collectionView->layoutAttributesForItem(path);
        const double left = attributes ? attributes->frame.left() : cell->frame().left();
        const double rowEnd = m_collectionView->contentSize().width();
        // With a content width of 300 and a cell starting at 180 the field gets 120. stretchesToX
        // keeps the row end in the cell, so later layout passes widen it again.
        textTagCellSize.setWidth(std::max(0.0, rowEnd - left));
        cell->stretchesToX = rowEnd;
        // Undoes the rounding and clipping that cellForItem gave the cell, since the field is no
        // bubble.
        tagView->setCornerRadius(0);
        tagView->setClipsToBounds(false);
        cell->setCornerRadius(0);
        cell->setClipsToBounds(false);
        break;
    }
    case TagListViewMode::buttonAddition: {
        tagView->set(TagViewMode(TagViewMode::buttonOnly));
        if (const auto image = addTagImage())
            tagView->button->setImage(*image, platform::ControlState::normal);
        if (!titleLabel->text().isEmpty()) {
            tagView->button->setAccessibilityIdentifier(QStringLiteral("Add Button: ") + titleLabel->text());
            platform::Accessibility::setName(tagView->button, QStringLiteral("Add ") + titleLabel->text());
        }
        break;
    }
    // Reached in mode button for the row after the more bubble, which shows nothing.
    default:
        tagView->set(TagViewMode(TagViewMode::none));
        break;
    }
}

// ---- Sizes

QSizeF TagListView::sizeOfTagCell(const platform::IndexPath& path)
{
    const std::optional<QString> text = dataSource ? dataSource->tagListViewTextAt(this, path) : std::nullopt;
    if (!text)
        return QSizeF(0, 0);
    const QFont font = dataSource->tagListViewLabelFontAt(this, path.row).value_or(UIFont::boldFont(11));
    const double t = textWidth(*text, font, QSizeF(frame().width(), defaultCellHeight));
    switch (modeAt(path)) {
    case TagViewMode::labelOnly:
        return QSizeF(t + TagView::getLabelOnlyPadding(), defaultCellHeight);
    case TagViewMode::labelAndButton:
        return QSizeF(t + TagView::getLabelAndButtonPadding(), defaultCellHeight);
    case TagViewMode::image: {
        const auto image = UIImage::named(*text);
        // An image that cannot be found gives a bubble of no width.
        return QSizeF(image ? image->deviceIndependentSize().width() : 0, defaultCellHeight);
    }
    default:
        return QSizeF(t, defaultCellHeight);
    }
}

// The caller picks the font: size() passes the tag's own font for the bubble itself, and the
// default bold one when it only reserves room.
QSizeF TagListView::sizeOfMoreTagCell(const platform::IndexPath& path, const QFont& font)
{
    const double t = textWidth(moreText(path.row), font, QSizeF(frame().width(), defaultCellHeight));
    return QSizeF(t + TagView::getLabelOnlyPadding(), defaultCellHeight);
}

std::optional<QSizeF> TagListView::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath& path)
{
    // The layout asks every size once per pass, in order, from the first item: each pass starts the
    // row limit afresh, so a pass after the width changed (a rotation, the tablet's panes) or the
    // insets changed does not run on from the last one.
    if (path.row == 0)
        resetLayoutVariables();
    if (path.row < m_numberOfItems) {
        QSizeF measured = sizeOfTagCell(path);
        // A tag wider than the list is cut to the list's width, so 400 in a list of 320 becomes
        // 320.
        measured.setWidth(std::min(measured.width(), frame().width()));
        return limitsRows(m_mode) ? size(measured, path) : measured;
    }
    if (m_mode == TagListViewMode::typeAddition)
        return textTagCellDefaultSize;
    if (m_mode == TagListViewMode::buttonAddition)
        return size(addTagCellSize, path);
    return QSizeF(0, 0);
}

// Places one item in the running layout and returns its width, possibly narrowed. The answer
// depends on the items before it, so the rows must be asked once each and in order after a reset.
// The path is: items at or after the more bubble, the last tag if it fits, the add bubble,
// wrapping, then the rules of the last permitted row.
QSizeF TagListView::size(const QSizeF& measured, const platform::IndexPath& path)
{
    const double s = minimumInteritemSpacing;
    const double A = m_mode == TagListViewMode::buttonAddition ? addTagCellSize.width() : 0;
    const int n = m_numberOfItems;
    const int r = path.row;
    // A limit of zero or less is treated as one row.
    const int M = std::max(1, maxNumberOfVisibleRows);
    const double w = measured.width();
    const double h = measured.height();
    const QSizeF addBubble = m_mode == TagListViewMode::buttonAddition ? addTagCellSize : QSizeF(0, 0);
    // A reference to the member, so what is subtracted here is still gone when the next item is
    // asked.
    double& W = m_collectionViewWidth;

    if (m_moreCellIndexPath) {
        const int more = m_moreCellIndexPath->row;
        if (r == more) {
            const QFont font = (dataSource ? dataSource->tagListViewLabelFontAt(this, r) : std::nullopt)
                                   .value_or(UIFont::boldFont(11));
            return sizeOfMoreTagCell(path, font);
        }
        // The add bubble right after the more bubble, and the hidden tags beyond it sized like it: the
        // list does not scroll in these modes, so their rows below the last shown one never show.
        if (r > more)
            return addBubble;
        // A row before the more bubble was already measured in this pass, so it gets here only
        // when asked again out of order.
        return QSizeF(0, 0);
    }
    // The last tag needs no more bubble after it, only a gap and the add bubble. With W 100, s 5
    // and A 30 it keeps its width up to 65.
    if (r == n - 1 && w <= W - s - A)
        return measured;
    if (r == n)
        return addBubble;
    // A tag wider than what is left opens a new row at full width. The gap is not counted, as
    // nothing need follow: 50 still fits in 50.
    if (W - w < 0) {
        ++m_currentVisibleRow;
        W = collectionViewWidthWithoutSidePaddings();
    }
    // Rows are counted from 0, so M - 1 is the last one permitted. Rows above it simply fill up.
    if (m_currentVisibleRow < M - 1) {
        W -= w + s;
        return measured;
    }
    if (r == n - 1) {
        // The last tag is narrowed so the add bubble still fits; never below nothing.
        if (W < w + 2 * s + A)
            return QSizeF(std::max(0.0, W - s - A), h);
        return measured;
    }
    // Reserves the more bubble, its gap and the add bubble. Its text counts from this row, one
    // higher than it would at the next, so it never has fewer digits than the text finally shown.
    const double m = sizeOfMoreTagCell(path, UIFont::boldFont(11)).width() + s + A;
    const double next = sizeOfTagCell(platform::IndexPath(path.section, r + 1)).width();
    // Looks one tag ahead, because the more bubble must be placed while there is still room for
    // it. With W 200, w 60, next 50, s 5 and m 105 the sum is -25, so row r + 1 becomes the more
    // bubble. This tag may use up to 90 and keeps its 60; one of 120 would be cut to 90.
    if (W - (w + s) - (next + s) - m < 0) {
        ++m_currentVisibleRow;
        m_moreCellIndexPath = platform::IndexPath(path.section, r + 1);
        return QSizeF(std::max(0.0, std::floor(std::min(W - s - m, w))), h);
    }
    W -= w + s;
    return measured;
}

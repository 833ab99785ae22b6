/*
 * Builds the parts of a tag search screen once and places them again from four stored heights
 * whenever one changes. The setters only store a clamped value and ask for layout; layoutSubviews
 * then derives every frame from those values and the current bounds. Table and strip content come
 * from data sources and delegates handed in from outside, and the apply button reports through
 * applyButtonClosure.
 */
#include "Veltmoor/Tags/TagSearchView.h"

#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace {

constexpr double applyButtonMargin = 20;
constexpr double stripInset = 10;

} // namespace

TagSearchView::TagSearchView(const QRectF& frame, QWidget* parent)
    : platform::View(parent)
{
    setFrame(frame);
    setBackgroundColor(Qt::white);

    tableView = new platform::TableView(platform::TableView::Style::plain, this);
    tableView->setObjectName(QStringLiteral("tagSearchTableView"));
    // No separators under the last row.
    tableView->setTableFooterView(new platform::View);
    tableView->registerCell(cellIdentifier, [] { return new platform::TableViewCell(cellIdentifier); });

    // Sibling views stack in the order they are created: the overlay has to follow the table to
    // cover it, and the apply button comes last so that it floats above the list.
    transparentOverlayView = new platform::View(this);
    // Black at 102 of 255, or 40 % opacity. It starts both hidden and at alpha 0, so whoever shows
    // it has to change both.
    transparentOverlayView->setBackgroundColor(QColor(0, 0, 0, 102));
    transparentOverlayView->setAlpha(0);
    transparentOverlayView->setHidden(true);

    barView = new platform::View(this);
    barView->setBackgroundColor(Qt::white);
    // With a bar height of 0, clipping keeps the bar's content from being drawn over the list.
    barView->setClipsToBounds(true);

    tagContainerView = new TagListView(QRectF(0, 0, frame.width(), m_tagContainerHeight), this);
    tagContainerView->set(TagListViewMode(TagListViewMode::typeAddition));
    tagContainerView->set(UIColor::tradewindLight());
    const QColor listBackground = UIColor::rgb(252, 252, 253);
    if (platform::CollectionView* bubbles = tagContainerView->collectionView())
        bubbles->setBackgroundColor(listBackground);
    tagContainerView->setBackgroundColor(listBackground);

    applyButton = new platform::Button(platform::Button::Type::custom, this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setTitle(QStringLiteral("APPLY"));
    applyButton->setTitleColor(Qt::white);
    applyButton->setTitleFont(UIFont::semiBoldFont(13));
    applyButton->setBackgroundColor(UIColor::tradewindLight());
    applyButton->setAccessibilityIdentifier(QStringLiteral("button: apply"));
    QPointer<TagSearchView> self(this);
    applyButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control* sender) {
        // The closure is looked up at each press, so it may be set or replaced at any time after
        // construction; an empty one is skipped.
        if (self && self->applyButtonClosure)
            self->applyButtonClosure(qobject_cast<platform::Button*>(sender));
    });
}

void TagSearchView::setTagContainerHeight(double height)
{
    // Negative heights count as 0, so layoutSubviews never has to place a part above the one
    // before it.
    m_tagContainerHeight = std::max(0.0, height);
    setNeedsLayout();
}

void TagSearchView::setBarHeight(double height)
{
    m_barHeight = std::max(0.0, height);
    setNeedsLayout();
}

void TagSearchView::setTableGap(double gap)
{
    m_tableGap = std::max(0.0, gap);
    setNeedsLayout();
}

void TagSearchView::setApplyButtonHeight(double height)
{
    m_applyButtonHeight = std::max(0.0, height);
    setNeedsLayout();
}

void TagSearchView::layoutSubviews()
{
    const QRectF b = bounds();
    // The strip's bubbles start at its edge: it sits inset so the leading icon is not cut.
    tagContainerView->setFrame(
        QRectF(stripInset, 0, std::max(0.0, b.width() - 2 * stripInset), m_tagContainerHeight));
    barView->setFrame(QRectF(0, m_tagContainerHeight, b.width(), m_barHeight));
    // The bar's height is not part of this sum, so the gap has to make room for the bar. A strip
    // of 50 with a bar and a gap of 40 starts the list at 90; with a gap of 0 the bar would cover
    // the list's first 40.
    const double tableTop = m_tagContainerHeight + m_tableGap;
    tableView->setFrame(QRectF(0, tableTop, b.width(), std::max(0.0, b.height() - tableTop)));
    // Copied from the list's frame, so this has to come after the list is placed.
    transparentOverlayView->setFrame(tableView->frame());
    // A pill across the bottom with margins, over the list.
    const double buttonHeight = m_applyButtonHeight;
    // In a view 600 high a button of 50 starts at 530 and leaves the margin of 20 under it.
    applyButton->setFrame(QRectF(applyButtonMargin, b.height() - buttonHeight - applyButtonMargin,
        std::max(0.0, b.width() - 2 * applyButtonMargin), buttonHeight));
    // Half the height rounds the ends fully, and has to follow every change of the height.
    applyButton->setCornerRadius(buttonHeight / 2);
}

void TagSearchView::clearSearchText()
{
    if (tagContainerView)
        tagContainerView->clearTextFieldInLastSection();
}

void TagSearchView::setTableViewDelegate(QObject* object)
{
    // Each role is looked up by itself: an object that implements just one of the two interfaces
    // fills that one and sets the other to null. A null object clears both.
    setTableViewDelegate(dynamic_cast<platform::TableViewDataSource*>(object),
        dynamic_cast<platform::TableViewDelegate*>(object));
}

void TagSearchView::setTableViewDelegate(
    platform::TableViewDataSource* dataSource, platform::TableViewDelegate* delegate)
{
    tableView->setDataSource(dataSource);
    tableView->setDelegate(delegate);
}

void TagSearchView::setTagContainerViewDelegate(TagListViewDataSource* dataSource, TagListViewDelegate* delegate)
{
    tagContainerView->dataSource = dataSource;
    tagContainerView->delegate = delegate;
}

void TagSearchView::setTagContainerContentInset(double height)
{
    if (tagContainerView && tagContainerView->collectionView())
        CollectionViewExtension::setTagContainerContentInset(tagContainerView->collectionView(), height);
}

/*
 * Draws a timeline of sections and rows from the answers of its data source and passes taps on to
 * closures set by the host. The collection view asks this class for counts, sizes, cells and
 * headers; each question is turned into one for the data source, and without a data source the
 * list is empty. Sizes and contents are asked for separately, so the data source has to give the
 * same titles to both until the next reload. The selector above the rows reports through a small
 * delegate object, and showing or hiding it moves the top of the rows at the next layout.
 */
#include "Veltmoor/Detail/UnitHistoryListView.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Detail/UnitHistoryCollectionViewCell.h"
#include "Veltmoor/Detail/UnitHistorySectionHeader.h"
#include "Veltmoor/Detail/UnitHistoryView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include <QStringList>

UnitHistoryListView::UnitHistoryListView(QWidget* parent)
    : platform::View(parent)
{
    setBackgroundColor(Qt::white);
    slideSelectionView = new SlideSelectionView(this);
    // All settings are made before the layout is handed to the collection view, because the move
    // leaves this pointer empty.
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    // Headers and rows follow one another without gaps: the detail screen sizes its row as their sum.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({});
    collectionView = new platform::CollectionView(std::move(layout), this);
    collectionView->setBackgroundColor(Qt::white);
    collectionView->setAllowsSelection(false);
    setupSubview();
}

void UnitHistoryListView::setupSubview()
{
    // The hosts call this again each time they configure the list; the set-up itself happens once.
    if (m_setUp)
        return;
    m_setUp = true;
    slideSelectionView->delegate = &m_selectionDelegate;
    QStringList options;
    // The options stand in the order of listingTypeSelections, and slideSelectionViewDidSelect()
    // uses the reported index in that same list, so the two must stay in step.
    for (const ListingTypeClass type : listingTypeSelections)
        options.append(type.toString());
    slideSelectionView->setupSubview(options);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->registerCellClass<UnitHistoryCollectionViewCell>(UnitHistoryCollectionViewCell::identifier);
    collectionView->registerSupplementaryView(platform::CollectionView::elementKindSectionHeader,
        UnitHistorySectionHeader::identifier, [] { return new UnitHistorySectionHeader; });
}

double UnitHistoryListView::estimateCellHeight(const QString& title)
{
    // The title is measured against a fixed width of 168.5, whatever the width of the list. A
    // measured height of up to 18 gives a row of 60; a title that wraps to 29 adds one flat 18,
    // which makes 78.
    const QSizeF measured = CGSize::estimateSize(title, UIFont::regularFont(12), maxTitleLabelSize);
    return measured.height() > defaultTitleLabelHeight ? defaultTitleLabelHeight + UnitHistoryView::defaultHeight
                                                       : UnitHistoryView::defaultHeight;
}

void UnitHistoryListView::showSelectionView(bool show)
{
    m_showSelection = show;
    setNeedsLayout();
}

void UnitHistoryListView::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    // In a view of 375 by 600 the selector is 335 wide and ends at 52; with it shown, the rows
    // start at 72 and are 528 high. The max() calls keep a very small view from giving negative
    // sizes.
    slideSelectionView->setFrame(QRectF(20, 20, std::max(0.0, bounds.width() - 40), 32));
    const double top = m_showSelection ? collectionViewTopOffset : 0;
    const QRectF timeline(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
    // Sizes are worked out again when the frame really changes, not on every layout pass.
    if (collectionView->frame() != timeline) {
        collectionView->setFrame(timeline);
        // Rows and headers take the list's width.
        collectionView->invalidateLayout();
    }
}

int UnitHistoryListView::numberOfSections(platform::CollectionView*)
{
    return dataSource ? dataSource->numberOfSections(this) : 0;
}

int UnitHistoryListView::numberOfItems(platform::CollectionView*, int section)
{
    return dataSource ? dataSource->numberOfItemsInSection(this, section) : 0;
}

platform::CollectionViewCell* UnitHistoryListView::cellForItem(
    platform::CollectionView* view, const platform::IndexPath& path)
{
    if (!dataSource)
        return nullptr;
    auto* cell = dynamic_cast<UnitHistoryCollectionViewCell*>(
        view->dequeueReusableCell(UnitHistoryCollectionViewCell::identifier, path));
    if (!cell)
        return nullptr;
    UnitHistoryView* row = cell->unitHistoryView;
    row->setTag(path.row);
    QPointer<UnitHistoryListView> self(this);
    // The path is captured by value and the closure is replaced each time the cell is filled, so a
    // reused row reports its current event. The host's closure is looked up at the tap and may
    // therefore be set after the rows exist.
    row->buttonClosure = [self, path](platform::Button* button) {
        if (self && self->linkButtonClosure)
            self->linkButtonClosure(button, path);
    };
    // Laid out at its final size first, so the connector is drawn to the row's height.
    if (const auto placed = view->layoutAttributesForItem(path)) {
        cell->setFrame(placed->frame);
        cell->layoutIfNeeded();
    }
    UnitHistoryListViewDataSource* source = dataSource.get();
    const QString date = source->dateLabel(this, path);
    const QString title = source->titleLabel(this, path);
    const QString subtitle = source->subtitleLabel(this, path);
    row->setDate(date, title, subtitle);
    const UnitHistoryVerticalSeparator separator = source->verticalSeparator(this, path);
    row->setConnectorLineViewLineColor(separator.lineColor, separator.circleColor, separator.lineStyle,
        separator.showLine, separator.fillCircle);
    // With no change to show, nothing is called here: the row relies on the reset in
    // prepareForReuse() to have taken away the badge of its former event.
    if (const auto change = source->percentChangeDescription(this, path))
        row->setDescriptionText(change->first, change->second);
    const UnitHistoryButtonTitle button = source->buttonTitle(this, path);
    row->setButtonTitle(button.title, button.enabled);
    row->setButtonColor(button.enabled ? UIColor::tradewindLight() : UIColor::gray233());
    return cell;
}

platform::CollectionReusableView* UnitHistoryListView::viewForSupplementaryElement(
    platform::CollectionView* view, const QString& kind, const platform::IndexPath& path)
{
    if (!dataSource)
        return nullptr;
    if (kind != platform::CollectionView::elementKindSectionHeader) {
        // The list has no footers; asking for one is a mistake of the code, not of the data, and the list
        // goes on without it.
        DebugManager::debug(QStringLiteral("UnitHistoryListView: unexpected supplementary element kind ") + kind);
        return nullptr;
    }
    auto* header = dynamic_cast<UnitHistorySectionHeader*>(
        view->dequeueReusableSupplementaryView(kind, UnitHistorySectionHeader::identifier, path));
    if (!header)
        return nullptr;
    const int section = path.section;
    header->setTag(section);
    const std::optional<QString> title = dataSource->headerTitle(this, section);
    header->setTitle(title);
    // A section without a title gets the short header, whose button must not react to taps.
    header->button()->setEnabled(title.has_value());
    header->setSeparatorColor(dataSource->headerSeparatorColor(this, section));
    header->setVerticalSeparatorColor(dataSource->headerVerticalSeparatorColor(this, section));
    QPointer<UnitHistoryListView> self(this);
    header->buttonClosure = [self](platform::Button* button, int tapped) {
        if (self && self->headerButtonClosure)
            self->headerButtonClosure(button, tapped);
    };
    return header;
}

std::optional<QSizeF> UnitHistoryListView::referenceSizeForHeader(
    platform::CollectionView*, platform::CollectionViewLayout*, int section)
{
    // Asks the same question as viewForSupplementaryElement(), so a header's height agrees with
    // whether it has text. Without a data source the height is that of the empty header.
    const bool titled = dataSource && dataSource->headerTitle(this, section).has_value();
    return QSizeF(frame().width(),
        titled ? UnitHistorySectionHeader::defaultHeaderHeight : UnitHistorySectionHeader::emptyHeaderHeight);
}

std::optional<QSizeF> UnitHistoryListView::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath& path)
{
    if (!dataSource)
        return QSizeF(0, 0);
    return QSizeF(frame().width(), estimateCellHeight(dataSource->titleLabel(this, path)));
}

void UnitHistoryListView::slideSelectionViewDidSelect(int index)
{
    // An index outside the list keeps the former choice, and the host is still told, with the raw
    // value of that choice. Index 1 picks rentals and reports 1.
    selectedListingType = listingTypeSelections.value(index, selectedListingType);
    if (salesRentalsToggleButtonClosure) {
        // A button of its own that no screen shows, as the host's closure expects one.
        platform::Button button;
        // The button lives on the stack and is gone after this call, so the host's closure must
        // not keep the pointer.
        salesRentalsToggleButtonClosure(&button, selectedListingType.rawValue());
    }
}

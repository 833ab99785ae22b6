#include "VeltmoorUI/ListingSelectionView.h"

#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include <algorithm>

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

const QString kOptionCell = QStringLiteral("SelectionCollectionViewCell");

} // namespace

ListingSelectionView::ListingSelectionView(QWidget* parent)
    : BaseView(parent)
{
}

ListingSelectionView::ListingSelectionView(const QRectF& frame, QWidget* parent)
    : BaseView(frame, parent)
{
}

ListingSelectionView::~ListingSelectionView()
{
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

platform::CollectionView* ListingSelectionView::collectionView()
{
    if (!m_collectionView) {
        auto flow = std::make_unique<platform::CollectionViewFlowLayout>();
        flow->setLineAlignment(platform::CollectionViewFlowLayout::LineAlignment::leading);
        flow->setMinimumLineSpacing(BaseSearchTableViewCell::itemLineSpacing);
        flow->setMinimumInteritemSpacing(10);
        m_collectionView = new platform::CollectionView(bounds(), std::move(flow));
        m_collectionView->setDataSource(this);
        m_collectionView->setDelegate(this);
        m_collectionView->setBackgroundColor(Qt::transparent);
    }
    return m_collectionView;
}

void ListingSelectionView::setupSubview(double bottomOffset)
{
    platform::CollectionView* grid = collectionView();
    addSubview(grid);
    UICollectionViewExtension::registerCell<SelectionCollectionViewCell>(grid);
    anchors::removeConstraints(grid);
    anchors::pinEdge(grid, Attribute::left, this);
    anchors::pinEdge(grid, Attribute::right, this);
    anchors::pinEdge(grid, Attribute::top, this);
    anchors::pinEdge(grid, Attribute::bottom, this, -bottomOffset);
}

void ListingSelectionView::reloadData()
{
    collectionView()->reloadData();
}

void ListingSelectionView::setCollectionViewPadding(double left, double right)
{
    collectionView()->setContentInset({ 0, left, 0, right });
}

void ListingSelectionView::select(bool, SelectionCollectionViewCell*, const platform::IndexPath&) { }

double ListingSelectionView::collectionViewHeight(
    double viewWidth, const QStringList& texts, const QFont& font, double buttonWidthRatio)
{
    QList<double> widths;
    widths.reserve(texts.size());
    for (const QSizeF& size : UICollectionViewExtension::estimateCellSizes(texts, font))
        widths << std::max(size.width(), size.height()) * buttonWidthRatio;
    const double rows = UICollectionViewExtension::numberOfRows(viewWidth, widths);
    return rows * BaseSearchTableViewCell::itemHeight + (rows - 1) * BaseSearchTableViewCell::itemLineSpacing;
}

double ListingSelectionView::viewHeight(
    double viewWidth, const QStringList& texts, const QFont& font, double buttonWidthRatio)
{
    return collectionViewHeight(viewWidth, texts, font, buttonWidthRatio)
        + BaseSearchTableViewCell::baseViewBottomSpacing;
}

int ListingSelectionView::numberOfItems(platform::CollectionView*, int)
{
    return dataSource ? std::max(0, dataSource->numberOfItems(this)) : 0;
}

platform::CollectionViewCell* ListingSelectionView::cellForItem(
    platform::CollectionView* grid, const platform::IndexPath& path)
{
    if (!dataSource)
        return nullptr;
    auto* cell = dynamic_cast<SelectionCollectionViewCell*>(grid->dequeueReusableCell(kOptionCell, path));
    if (!cell)
        return nullptr;
    const QString text = dataSource->listingSelectionViewTextAt(this, path);
    const bool selected = dataSource->listingSelectionViewIsItemSelectedAt(this, path);
    if (selected)
        select(true, cell, path);
    cell->configure(text, selected, selectType, accessibilityPrefix());
    return cell;
}

std::optional<QSizeF> ListingSelectionView::sizeForItem(
    platform::CollectionView* grid, platform::CollectionViewLayout* layout, const platform::IndexPath& path)
{
    if (!dataSource)
        return QSizeF(0, 0);
    grid->setScrollEnabled(grid->frame().height() < layout->contentSize().height());
    const double width = UICollectionViewExtension::sizeOfCell(
        dataSource->listingSelectionViewTextAt(this, path), UIFont::semiBoldFont(12))
                             .width();
    if (delegate)
        return QSizeF(std::max(width, BaseSearchTableViewCell::itemHeight) * delegate->buttonWidthRatio(this),
            BaseSearchTableViewCell::itemHeight);
    return QSizeF(width, BaseSearchTableViewCell::itemHeight);
}

void ListingSelectionView::didSelectItem(platform::CollectionView* grid, const platform::IndexPath& path)
{
    grid->deselectItem(path, false);
    if (!delegate || !dataSource)
        return;
    if (path.row < 0 || path.row >= numberOfItems(grid, 0))
        return;
    if (selectType == SelectType::single && seletedIndexPath) {
        if (auto* previous = dynamic_cast<SelectionCollectionViewCell*>(grid->cellForItem(*seletedIndexPath)))
            previous->setCellSelected(false, selectType);
        seletedIndexPath.reset();
    }
    const bool current = dataSource->listingSelectionViewIsItemSelectedAt(this, path);
    if (!delegate->listingSelectionViewShouldSelect(this, path, !current))
        return;
    if (auto* cell = dynamic_cast<SelectionCollectionViewCell*>(grid->cellForItem(path)))
        cell->setCellSelected(!current, selectType);
    seletedIndexPath = path;
}

#include "Veltmoor/Detail/SortPanelCollectionViewController.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Detail/SortOptionCollectionViewCell.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"

SortPanelCollectionViewController::SortPanelCollectionViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void SortPanelCollectionViewController::loadView()
{
    // One column of full-width rows with no gaps: the presenter sizes the popover to 39 points a row.
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    // A hairline keeps the white panel apart from the white rows it lies over.
    root->setBorderWidth(1);
    root->setBorderColor(Constants::Colors::gray233());
    platform::Accessibility::setName(root, QStringLiteral("Sort by"));
    m_collectionView = new platform::CollectionView(std::move(layout), root);
    // Clear, so the panel's white and its hairline show through.
    m_collectionView->setBackgroundColor(Qt::transparent);
    m_collectionView->registerCellClass<SortOptionCollectionViewCell>(reuseIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    setView(root);
}

void SortPanelCollectionViewController::viewDidLayoutSubviews()
{
    if (!m_collectionView)
        return;
    const QRectF bounds = view()->bounds();
    if (m_collectionView->frame() != bounds) {
        m_collectionView->setFrame(bounds);
        // The rows are as wide as the panel.
        m_collectionView->invalidateLayout();
    }
}

int SortPanelCollectionViewController::numberOfItems(platform::CollectionView*, int)
{
    return int(sortOptions.size());
}

platform::CollectionViewCell* SortPanelCollectionViewController::cellForItem(
    platform::CollectionView* view, const platform::IndexPath& path)
{
    platform::CollectionViewCell* dequeued = view->dequeueReusableCell(reuseIdentifier, path);
    auto* cell = qobject_cast<SortOptionCollectionViewCell*>(dequeued);
    if (!cell) {
        delete dequeued;
        return new platform::CollectionViewCell;
    }
    const QString title = sortOptions.value(path.row);
    if (cell->label)
        cell->label->setText(title);
    const bool current = path.row == selectedIndex;
    cell->selectCell(current);
    cell->setProperty("isAccessibilityElement", true);
    cell->setAccessibilityIdentifier(
        (current ? QStringLiteral("Collection View Cell Selected: ") : QStringLiteral("Collection View Cell: "))
        + title);
    return cell;
}

void SortPanelCollectionViewController::didSelectItem(platform::CollectionView*, const platform::IndexPath& path)
{
    if (delegate)
        delegate->sortPanelCollectionViewController(this, path.row);
}

std::optional<QSizeF> SortPanelCollectionViewController::sizeForItem(
    platform::CollectionView* view, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    return QSizeF(view->bounds().width(), Constants::CellHeights::SortOptionCollectionViewCell);
}

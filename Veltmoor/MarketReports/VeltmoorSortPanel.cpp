#include "Veltmoor/MarketReports/VeltmoorSortPanel.h"

#include "Veltmoor/MarketReports/VeltmoorSortPanelCollectionViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"

VeltmoorSortPanel::VeltmoorSortPanel(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setupSubview();
    setSortOptions({});
}

void VeltmoorSortPanel::setupSubview()
{
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setSectionInset({});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    contentView = new platform::View(this);
    collectionView = new platform::CollectionView(frame(), std::move(layout), contentView);
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    collectionView->setScrollEnabled(false);
    collectionView->registerCellClass<VeltmoorSortPanelCollectionViewCell>(VeltmoorSortPanelCollectionViewCell::Identifier);
}

void VeltmoorSortPanel::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    contentView->setFrame(bounds);
    collectionView->setFrame(QRectF(0, 30, bounds.width(), std::max(0.0, bounds.height() - 34)));
}

void VeltmoorSortPanel::setSortOptions(const QList<std::shared_ptr<SortOption>>& options)
{
    m_sortOptions = options;
    m_rows.clear();
    m_rows.append(std::make_shared<SortOption>());
    m_rows.append(options);
    collectionView->reloadData();
    collectionView->reloadData();
}

void VeltmoorSortPanel::closeButtonWasTouched(platform::Button* button)
{
    if (closeButtonTouched)
        closeButtonTouched(button);
}

platform::CollectionViewCell* VeltmoorSortPanel::cellForItem(platform::CollectionView* view, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<VeltmoorSortPanelCollectionViewCell*>(
        view->dequeueReusableCell(VeltmoorSortPanelCollectionViewCell::Identifier, path));
    if (!cell)
        return new platform::CollectionViewCell;
    const int index = path.item();
    cell->configure(index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr, index == 0);
    // The cell is reused: its close action is set anew, never added twice.
    cell->button->removeTargets(platform::ControlEvent::touchUpInside);
    QPointer<platform::Button> button = cell->button;
    cell->button->addTarget(platform::ControlEvent::touchUpInside, [this, button](platform::Control*) {
        closeButtonWasTouched(button);
    }, this);
    UIViewExtension::showSeparatorLine(cell, true, UIColor::paleGrey(), 0, false);
    cell->setBackgroundColor(Qt::white);
    return cell;
}

std::optional<QSizeF> VeltmoorSortPanel::sizeForItem(
    platform::CollectionView* view, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    return QSizeF(view->frame().width(), 43);
}

void VeltmoorSortPanel::didSelectItem(platform::CollectionView* view, const platform::IndexPath& path)
{
    if (delegate && path.item() >= 0 && path.item() < m_rows.size())
        delegate->sortPanel(this, m_rows.at(path.item()));
    view->reloadData();
}

#include "Veltmoor/Search/RangeSelectionTableViewCell.h"

#include "VeltmoorUtils/Extension/UIFont.h"

RangeSelectionTableViewCell::RangeSelectionTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    m_container = new platform::View(QRectF(0, 0, 335, 120), contentView());
    m_container->setBackgroundColor(Qt::white);
    m_selectionView = new SlideSelectionView(QRectF(0, 0, 335, 32), m_container);
    m_selectionView->delegate = this;
    m_selectionView->baseDelegate = this;
    m_optionsView = new RangeSelectionView(QRectF(0, 42, 335, 80), m_container);
    m_optionsView->dataSource = this;
    m_optionsView->delegate = this;
    m_optionsView->baseDelegate = this;
    m_optionsView->setupSubview(0);
    viewSource = this;
}

void RangeSelectionTableViewCell::setupSubview(int selectedOption)
{
    m_selectionView->setupSubview(delegate ? delegate->selectableOptions(this) : QStringList());
    m_selectionView->setCurrentSelection(selectedOption);
    m_optionsView->reloadData();
}

double RangeSelectionTableViewCell::viewHeight(double viewWidth, const QStringList& suboptionStrings)
{
    return titleViewHeight + 32 + 10
        + ListingSelectionView::viewHeight(
            viewWidth, suboptionStrings, UIFont::semiBoldFont(12), BaseSearchTableViewCell::buttonWidthRatio);
}

void RangeSelectionTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const double width = m_container->frame().width();
    m_selectionView->setFrame(QRectF(0, 0, width, 32));
    m_optionsView->setFrame(QRectF(0, 42, width, std::max(0.0, m_container->frame().height() - 42)));
}

void RangeSelectionTableViewCell::slideSelectionView(SlideSelectionView*, int didSelect)
{
    if (delegate)
        delegate->rangeSelectionTableViewCellDidSetOptionAt(this, didSelect);
    m_optionsView->reloadData();
}

int RangeSelectionTableViewCell::numberOfItems(ListingSelectionView*)
{
    return delegate ? static_cast<int>(delegate->selectableSubOptions(this, m_selectionView->selectedIndex).size()) : 0;
}

QString RangeSelectionTableViewCell::listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path)
{
    const QStringList texts
        = delegate ? delegate->selectableSubOptions(this, m_selectionView->selectedIndex) : QStringList();
    return path.row >= 0 && path.row < texts.size() ? texts[path.row] : QString();
}

bool RangeSelectionTableViewCell::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView*, const platform::IndexPath& path)
{
    return delegate && delegate->rangeSelectionTableViewCellShouldDisplaySubOptionAt(this, path);
}

bool RangeSelectionTableViewCell::listingSelectionViewShouldSelect(
    ListingSelectionView*, const platform::IndexPath& path, bool toState)
{
    if (!delegate)
        return false;
    delegate->rangeSelectionTableViewCellDidSetSubOptionAt(this, path, toState);
    m_optionsView->reloadData();
    return true;
}

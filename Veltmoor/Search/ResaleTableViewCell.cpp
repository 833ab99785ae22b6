#include "Veltmoor/Search/ResaleTableViewCell.h"

ResaleTableViewCell::ResaleTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    m_options = new ListingSelectionView(QRectF(0, 0, 335, 32), contentView());
    m_options->setBackgroundColor(Qt::white);
    m_options->dataSource = this;
    m_options->delegate = this;
    m_options->baseDelegate = this;
    m_options->setupSubview(0);
    viewSource = this;
}

void ResaleTableViewCell::setCurrentResaleFilter()
{
    m_options->reloadData();
}

int ResaleTableViewCell::numberOfItems(ListingSelectionView*)
{
    return static_cast<int>(SearchModel::ResaleFilterValue::DefaultValues().size());
}

QString ResaleTableViewCell::listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path)
{
    const auto values = SearchModel::ResaleFilterValue::DefaultValues();
    return path.row >= 0 && path.row < values.size() ? values[path.row].toString() : QString();
}

bool ResaleTableViewCell::listingSelectionViewIsItemSelectedAt(ListingSelectionView*, const platform::IndexPath& path)
{
    const auto values = SearchModel::ResaleFilterValue::DefaultValues();
    return delegate && path.row >= 0 && path.row < values.size()
        && delegate->currentResaleFilterValue() == values[path.row];
}

bool ResaleTableViewCell::listingSelectionViewShouldSelect(ListingSelectionView*, const platform::IndexPath& path, bool)
{
    const auto values = SearchModel::ResaleFilterValue::DefaultValues();
    if (!delegate || path.row < 0 || path.row >= values.size())
        return false;
    // One value at a time: a tap on the chosen one keeps it.
    delegate->resaleTableViewCellDidSet(values[path.row]);
    m_options->reloadData();
    return false;
}

#include "Veltmoor/Search/PropertyTypeTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsSearchTable.h"
#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"

PropertyTypeTableViewCell::PropertyTypeTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    m_container = new platform::View(QRectF(0, 0, 335, 120), contentView());
    m_container->setBackgroundColor(Qt::white);
    m_selector = new SlideSelectionView(QRectF(0, 0, 335, 32), m_container);
    m_selector->delegate = this;
    m_selector->baseDelegate = this;
    QStringList titles;
    for (ListingTypeClass type : listingTypeSelections)
        titles.append(type.toString());
    m_selector->setupSubview(titles);
    m_chips = new ListingSelectionView(QRectF(0, 42, 335, 80), m_container);
    m_chips->dataSource = this;
    m_chips->delegate = this;
    m_chips->baseDelegate = this;
    m_chips->setupSubview(0);
    viewSource = this;
}

void PropertyTypeTableViewCell::setCurrentListingType(ListingTypeClass type)
{
    m_listingType = type;
    m_selector->setCurrentSelection(type == ListingTypeClass::sales ? 0 : 1);
}

QList<VisiblePropertyType> PropertyTypeTableViewCell::visiblePropertyTypes() const
{
    return m_listingType == ListingTypeClass::sales ? VisiblePropertyType::SalesTypes()
                                                    : VisiblePropertyType::RentalsTypes();
}

bool PropertyTypeTableViewCell::isChosen(VisiblePropertyType type) const
{
    // A chip stands for each of its codes: the search holding any one of them chooses it.
    return std::any_of(selectedPropertyTypeCodes.begin(), selectedPropertyTypeCodes.end(),
        [&](PropertyType code) { return VisiblePropertyType::fromPropertyType(code) == type; });
}

double PropertyTypeTableViewCell::numberOfRows(double viewWidth, const QList<std::optional<QString>>& propertyTypes)
{
    QStringList titles;
    for (const auto& title : propertyTypes) {
        if (title)
            titles.append(*title);
    }
    QList<double> widths;
    for (const QSizeF& size : UICollectionViewExtension::estimateCellSizes(
             titles, UIFont::semiBoldFont(12), UIConstants::SearchTable::Cell::maxCellSize))
        widths.append(size.width() * UIConstants::SearchTable::Cell::buttonWidthRatio);
    return UICollectionViewExtension::numberOfRows(viewWidth, widths);
}

void PropertyTypeTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    const double width = m_container->frame().width();
    m_selector->setFrame(QRectF(0, 0, width, 32));
    m_chips->setFrame(QRectF(0, 42, width, std::max(0.0, m_container->frame().height() - 42)));
}

void PropertyTypeTableViewCell::slideSelectionView(SlideSelectionView*, int didSelect)
{
    if (didSelect < 0 || didSelect >= listingTypeSelections.size())
        return;
    m_listingType = listingTypeSelections.at(didSelect);
    if (delegate)
        delegate->propertyTypeCellShouldSetSalesButtonsToHidden(m_listingType == ListingTypeClass::rentals);
}

int PropertyTypeTableViewCell::numberOfItems(ListingSelectionView*)
{
    return static_cast<int>(visiblePropertyTypes().size());
}

QString PropertyTypeTableViewCell::listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path)
{
    const auto types = visiblePropertyTypes();
    return path.row >= 0 && path.row < types.size() ? types[path.row].toString() : QString();
}

bool PropertyTypeTableViewCell::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView*, const platform::IndexPath& path)
{
    const auto types = visiblePropertyTypes();
    return path.row >= 0 && path.row < types.size() && isChosen(types[path.row]);
}

bool PropertyTypeTableViewCell::listingSelectionViewShouldSelect(
    ListingSelectionView*, const platform::IndexPath& path, bool toState)
{
    const auto types = visiblePropertyTypes();
    if (path.row < 0 || path.row >= types.size())
        return false;
    // The chosen codes are the search's: the owner records the tap and hands the codes back.
    if (delegate) {
        for (PropertyType code : types[path.row].PropertyTypes())
            delegate->propertyTypeCellDidSetPropertyType(code, toState);
    }
    return true;
}

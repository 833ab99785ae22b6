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
    m_selector->setupSubview({ QStringLiteral("Sales"), QStringLiteral("Rentals") });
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
    const QList<PropertyType> codes = type.PropertyTypes();
    return !codes.isEmpty() && std::all_of(codes.begin(), codes.end(), [&](PropertyType code) {
        return selectedPropertyTypeCodes.contains(code);
    });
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
    if (delegate)
        delegate->propertyTypeCellShouldSetSalesButtonsToHidden(didSelect == 1);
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
    for (PropertyType code : types[path.row].PropertyTypes()) {
        if (toState)
            selectedPropertyTypeCodes.insert(code);
        else
            selectedPropertyTypeCodes.remove(code);
        if (delegate)
            delegate->propertyTypeCellDidSetPropertyType(code, toState);
    }
    return true;
}

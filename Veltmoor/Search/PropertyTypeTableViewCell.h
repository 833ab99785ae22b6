#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "VeltmoorUI/ListingSelectionView.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "VeltmoorUtils/Enums/PropertyType.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"

#include <QSet>

class PropertyTypeTableViewCell;

class PropertyTypeTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~PropertyTypeTableViewCellDelegate() = default;
    // Once per code of a chip the user turned on or off.
    virtual void propertyTypeCellDidSetPropertyType(PropertyType type, bool toState) = 0;
    // True when the user chose rentals, false for sales.
    virtual void propertyTypeCellShouldSetSalesButtonsToHidden(bool hidden) = 0;
};

// The property-type row: a sales / rentals selector above the chips of that kind's types.
class PropertyTypeTableViewCell : public BaseSearchTableViewCell,
                                  public BaseSearchTableViewCellViewSource,
                                  public SlideSelectionViewDeleage,
                                  public ListingSelectionViewDataSource,
                                  public ListingSelectionViewDelegate
{
    Q_OBJECT

public:
    explicit PropertyTypeTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::DelegateRef<PropertyTypeTableViewCellDelegate> delegate;
    // The search's codes, as its owner last gave them; a tap reports codes and leaves these alone.
    QSet<PropertyType> selectedPropertyTypeCodes;
    // The selector's options, in order.
    const QList<ListingTypeClass> listingTypeSelections { ListingTypeClass::sales, ListingTypeClass::rentals };
    void setCurrentListingType(ListingTypeClass type);
    ListingTypeClass currentListingType() const { return m_listingType; }
    platform::CollectionView* collectionView() const { return m_chips->collectionView(); }
    ListingSelectionView* chipsView() const { return m_chips; }
    SlideSelectionView* selectorView() const { return m_selector; }
    // The chips shown, in order, and those shown chosen.
    QList<VisiblePropertyType> visiblePropertyTypes() const;
    bool isChosen(VisiblePropertyType type) const;

    // The chip lines the titles need at that width.
    static double numberOfRows(double viewWidth, const QList<std::optional<QString>>& propertyTypes);

    platform::View* getContainerView() override { return m_container; }
    std::optional<int> getBottomPadding() override { return 20; }

    void slideSelectionView(SlideSelectionView* view, int didSelect) override;
    int numberOfItems(ListingSelectionView* view) override;
    QString listingSelectionViewTextAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewIsItemSelectedAt(ListingSelectionView* view, const platform::IndexPath& path) override;
    bool listingSelectionViewShouldSelect(
        ListingSelectionView* view, const platform::IndexPath& path, bool toState) override;

protected:
    void layoutSubviews() override;

private:
    ListingTypeClass m_listingType = ListingTypeClass::sales;
    platform::View* m_container = nullptr;
    SlideSelectionView* m_selector = nullptr;
    ListingSelectionView* m_chips = nullptr;
};

#pragma once

#include "Veltmoor/Detail/TaxInfoItem.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <optional>

class Building;
namespace platform {
class NumberFormatter;
}

class ValuationCellDelegate
{
public:
    virtual ~ValuationCellDelegate() = default;
    virtual void valuationCellTapped() = 0;
};

// The tax and valuation row of a building: a heading line over the columns, then land, building and total
// market value, limitations and exemptions, assessed value, tax rate and annual property tax, each as its
// previous and current figure ("NA" where the building has none). A tap anywhere goes to the delegate.
class ValuationCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit ValuationCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<ValuationCellDelegate> delegate;

    // The heading line, then one item per figure in the order above.
    QPointer<TaxInfoItem> headingItem;
    QPointer<TaxInfoItem> landMarketValueTaxInfoItem;
    QPointer<TaxInfoItem> buildingMarketValueTaxInfoItem;
    QPointer<TaxInfoItem> marketValueTaxInfoItem;
    QPointer<TaxInfoItem> limitationsAndExemptionsTaxInfoItem;
    QPointer<TaxInfoItem> assessedValueTaxInfoItem;
    QPointer<TaxInfoItem> taxRateTaxInfoItem;
    QPointer<TaxInfoItem> annualPropertyTaxTaxInfoItem;

    void awakeFromNib();
    void cellTapped();
    // Both figures of a pair as texts, previous first; none when there is no pair or either has no text.
    // Whole dollars when no formatter is given.
    static std::optional<TaxInfoItem::Pair> formatTuple(
        const std::optional<Building::ValuePair>& tuple, const platform::NumberFormatter* formatter = nullptr);
    void setValues(const Building& building);

protected:
    void layoutSubviews() override;

private:
    QList<TaxInfoItem*> items() const;
};

#pragma once

#include "Veltmoor/Detail/TaxInfoItem.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>

class Building;

class ValuationCellDelegate
{
public:
    virtual ~ValuationCellDelegate() = default;
    virtual void valuationCellTapped() = 0;
};

// The tax and valuation row of a building: a heading line over the columns, then land, building and total
// market value, limitations and exemptions, assessed value, tax rate and annual property tax, each as its
// current and previous figure ("NA" where the building has none). A tap anywhere goes to the delegate.
class ValuationCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit ValuationCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<ValuationCellDelegate> delegate;

    // The heading line, then one item per figure in the order above.
    QPointer<TaxInfoItem> headingItem;
    QPointer<TaxInfoItem> landMarketValueItem, buildingMarketValueItem, totalMarketValueItem,
        limitationsAndExemptionsItem, assessedValueItem, taxRateItem, annualTaxItem;

    void setValues(const Building& building);
    void cellTapped();

protected:
    void layoutSubviews() override;

private:
    QList<TaxInfoItem*> items() const;
};

#include "Veltmoor/Calculator/ValuationCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Extension/PercentFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <functional>

namespace {

TaxInfoItem* item(QWidget* parent, const QString& field, bool bold = false, bool bottomBorder = false)
{
    auto* made = new TaxInfoItem(QRectF(), parent);
    made->fieldLabelText = field;
    made->showBoth = true;
    made->bold = bold;
    made->bottomBorder = bottomBorder;
    made->awakeFromNib();
    return made;
}

std::optional<TaxInfoItem::Pair> pair(
    const std::optional<Building::ValuePair>& value, const std::function<QString(double)>& text)
{
    if (!value)
        return std::nullopt;
    return TaxInfoItem::Pair { text(value->previous), text(value->current) };
}

// Short amounts ("$8.35M"): two figures side by side leave each column a sixth of the row.
QString money(double amount)
{
    return ShortCurrencyFormatter().string(amount).value_or(QString());
}

QString percent(double rate)
{
    return PercentFormatter().string(rate).value_or(QString());
}

} // namespace

ValuationCell::ValuationCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::ValuationCellIdentifier, parent)
{
    headingItem = item(contentView(), QString(), true, true);
    headingItem->currentLabelText = QStringLiteral("Current");
    headingItem->previousLabelText = QStringLiteral("Previous");
    headingItem->awakeFromNib();
    landMarketValueItem = item(contentView(), QStringLiteral("Land Market Value"));
    buildingMarketValueItem = item(contentView(), QStringLiteral("Building Market Value"));
    totalMarketValueItem = item(contentView(), QStringLiteral("Total Market Value"), true, false);
    limitationsAndExemptionsItem = item(contentView(), QStringLiteral("Limitations & Exemptions"));
    assessedValueItem = item(contentView(), QStringLiteral("Assessed Value"));
    taxRateItem = item(contentView(), QStringLiteral("Tax Rate"));
    annualTaxItem = item(contentView(), QStringLiteral("Annual Property Tax"), true, false);
    for (TaxInfoItem* figure : items().mid(1))
        figure->setValue(std::nullopt);
    addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer&) { cellTapped(); }));
}

QList<TaxInfoItem*> ValuationCell::items() const
{
    return { headingItem.data(), landMarketValueItem.data(), buildingMarketValueItem.data(),
        totalMarketValueItem.data(), limitationsAndExemptionsItem.data(), assessedValueItem.data(), taxRateItem.data(),
        annualTaxItem.data() };
}

void ValuationCell::setValues(const Building& building)
{
    landMarketValueItem->setValue(pair(building.landMarketValue, money));
    buildingMarketValueItem->setValue(pair(building.buildingMarketValue, money));
    totalMarketValueItem->setValue(pair(building.totalMarketValue, money));
    limitationsAndExemptionsItem->setValue(pair(building.limitationsAndExemptions, money));
    assessedValueItem->setValue(pair(building.assessedValue, money));
    taxRateItem->setValue(pair(building.taxRates, percent));
    annualTaxItem->setValue(pair(building.annualTax, money));
}

void ValuationCell::cellTapped()
{
    if (delegate)
        delegate->valuationCellTapped();
}

void ValuationCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const QList<TaxInfoItem*> lines = items();
    // The lines share the row evenly; their columns keep the rows' 20-point margins.
    const double height = (bounds.height() - 16) / double(lines.size());
    double y = 8;
    for (TaxInfoItem* line : lines) {
        line->setFrame(QRectF(12, y, std::max(0.0, bounds.width() - 32), height));
        y += height;
    }
}

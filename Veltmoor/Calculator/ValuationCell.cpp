/*
 * Builds a table cell from a stack of TaxInfoItem lines and fills them from a Building. The
 * constructor makes the lines once and leaves the figures without a value; setValues() can then
 * run again for another building, since it overwrites the values and the tax class label in place.
 * items() fixes the order from top to bottom, on which the constructor's setup loop and
 * layoutSubviews() both rely, so a new line has to be added there as well as created.
 */
#include "Veltmoor/Calculator/ValuationCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/NumberFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// The fields are set first so that awakeFromNib() finds them in place. The constructor calls it
// once more for the heading, whose column titles are set after this returns.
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

// Whole-dollar amounts run long ("$25,168,096"): a figure shrinks into its column rather than lose digits.
void shrinkToFit(TaxInfoItem* line)
{
    for (platform::Label* label : { line->currentLabel.data(), line->previousLabel.data() }) {
        // An item may lack either label; the one that exists is still set up.
        if (!label)
            continue;
        label->setAdjustsFontSizeToFitWidth(true);
        // Half size is the floor: a 16-point figure goes no lower than 8 points.
        label->setMinimumScaleFactor(0.5);
    }
}

} // namespace

ValuationCell::ValuationCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::ValuationCellIdentifier, parent)
{
    headingItem = item(contentView(), QString(), true, true);
    headingItem->currentLabelText = QStringLiteral("Current");
    headingItem->previousLabelText = QStringLiteral("Previous");
    headingItem->awakeFromNib();
    landMarketValueTaxInfoItem = item(contentView(), QStringLiteral("Land Market Value"));
    buildingMarketValueTaxInfoItem = item(contentView(), QStringLiteral("Building Market Value"));
    marketValueTaxInfoItem = item(contentView(), QStringLiteral("Total Market Value"), true, false);
    limitationsAndExemptionsTaxInfoItem = item(contentView(), QStringLiteral("Limitations & Exemptions"));
    assessedValueTaxInfoItem = item(contentView(), QStringLiteral("Assessed Value"));
    taxRateTaxInfoItem = item(contentView(), QStringLiteral("Tax Rate"));
    annualPropertyTaxTaxInfoItem = item(contentView(), QStringLiteral("Annual Property Tax"), true, false);
    // mid(1) leaves out the heading, whose columns hold titles and not figures.
    for (TaxInfoItem* figure : items().mid(1)) {
        shrinkToFit(figure);
        figure->setValue(std::nullopt);
    }
    awakeFromNib();
}

void ValuationCell::awakeFromNib()
{
    // A call adds one more recognizer, and the constructor already makes that call. The weak
    // pointer turns a tap that arrives after the cell is gone into nothing.
    QPointer<ValuationCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    }));
}

QList<TaxInfoItem*> ValuationCell::items() const
{
    return { headingItem.data(), landMarketValueTaxInfoItem.data(), buildingMarketValueTaxInfoItem.data(),
        marketValueTaxInfoItem.data(), limitationsAndExemptionsTaxInfoItem.data(), assessedValueTaxInfoItem.data(),
        taxRateTaxInfoItem.data(), annualPropertyTaxTaxInfoItem.data() };
}

std::optional<TaxInfoItem::Pair> ValuationCell::formatTuple(
    const std::optional<Building::ValuePair>& tuple, const platform::NumberFormatter* formatter)
{
    if (!tuple)
        return std::nullopt;
    const FullCurrencyFormatter currency;
    // A reference, not a copy: currency is a local declared beforehand so that it outlives both
    // string() calls.
    const platform::NumberFormatter& used = formatter ? *formatter : currency;
    const std::optional<QString> previous = used.string(tuple->previous);
    const std::optional<QString> current = used.string(tuple->current);
    if (!previous || !current)
        return std::nullopt;
    return TaxInfoItem::Pair { *previous, *current };
}

void ValuationCell::setValues(const Building& building)
{
    // A new whole-dollar formatter for each amount, as each row formats on its own.
    landMarketValueTaxInfoItem->setValue(formatTuple(building.landMarketValue));
    buildingMarketValueTaxInfoItem->setValue(formatTuple(building.buildingMarketValue));
    marketValueTaxInfoItem->setValue(formatTuple(building.totalMarketValue));
    limitationsAndExemptionsTaxInfoItem->setValue(formatTuple(building.limitationsAndExemptions));
    assessedValueTaxInfoItem->setValue(formatTuple(building.assessedValue));
    // Rates come as fractions (0.12345) and read as percentages with three decimals, in the user's locale.
    platform::NumberFormatter percent(platform::NumberFormatter::Style::Percent);
    percent.setMinimumFractionDigits(3);
    percent.setMaximumFractionDigits(3);
    // The formatter is used just during the call, so a local is enough. In an English locale
    // 0.12345 reads 12.345%, and 0.1 reads 10.000% because of the minimum of three decimals.
    taxRateTaxInfoItem->setValue(formatTuple(building.taxRates, &percent));
    taxRateTaxInfoItem->setLabel(QStringLiteral("TAX RATE (CLASS ") + building.taxClass.value_or(QString()) + u')');
    annualPropertyTaxTaxInfoItem->setValue(formatTuple(building.annualTax));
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
    // 8 points stay free above the first line and below the last. A row 176 points high gives its
    // eight lines (176 - 16) / 8 = 20 points each, from 8 to 168.
    double y = 8;
    for (TaxInfoItem* line : lines) {
        // A row 375 points wide gives lines of 343, from 12 to 355. max() keeps a row narrower
        // than 32 points from producing a negative width.
        line->setFrame(QRectF(12, y, std::max(0.0, bounds.width() - 32), height));
        y += height;
    }
}

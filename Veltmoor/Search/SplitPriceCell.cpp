/*
 * Shows one search range as a table row, with a title on the left and the lower and upper value in
 * two columns to its right. setUpFor writes the placeholder into both value labels, then picks the
 * title and the range for the requested type and overwrites what the search has set. Prices and
 * dates go through separate helpers because they treat a half-set range differently. Positions are
 * worked out apart from the content, in layoutSubviews.
 */
#include "Veltmoor/Search/SplitPriceCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "platform/ui/Label.h"

namespace {

// Short prices as the search form writes them ($2,000, $500k, $2.5M); main thread only.
ShortCurrencyFormatter& currencyFormatter()
{
    static ShortCurrencyFormatter formatter;
    return formatter;
}

void showPrice(platform::Label* label, qint64 value, qint64 openEnd)
{
    if (!label)
        return;
    if (value == openEnd) {
        label->setText(SplitPriceCell::PlaceholderText);
        return;
    }
    // When the formatter returns no text the label goes blank, which differs from the placeholder
    // of an open end.
    label->setText(currencyFormatter().string(double(value)).value_or(QString()));
}

// Both bounds must be set for the range to be shown at all; the picker's ends read as open.
void showPriceRange(SplitPriceCell& cell, const VLRange<qint64>& range)
{
    // Returning here leaves the labels untouched, so they keep the placeholders setUpFor has
    // already written, even if one bound is set.
    if (!range.min || !range.max)
        return;
    showPrice(cell.minPriceLabel, *range.min, PriceRangeViewController::minPrice);
    showPrice(cell.maxPriceLabel, *range.max, PriceRangeViewController::maxFeaturePrice);
}

void showDate(platform::Label* label, const std::optional<QDateTime>& date)
{
    // Each date stands alone: with only a start date, the first label shows it and the second
    // shows the placeholder.
    if (label)
        label->setText(date ? Date::asString(*date) : SplitPriceCell::PlaceholderText);
}

} // namespace

SplitPriceCell::SplitPriceCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    auto* content = contentView();
    titleLabel = new platform::Label(content);
    titleLabel->setFont(Constants::Fonts::cellTitleFont());
    minPriceLabel = new platform::Label(content);
    maxPriceLabel = new platform::Label(content);
    for (platform::Label* value : { minPriceLabel.data(), maxPriceLabel.data() }) {
        value->setFont(Constants::Fonts::regular12Font());
        value->setTextColor(Constants::Colors::gray96());
        value->setTextAlignment(platform::TextAlignment::Center);
    }
}

void SplitPriceCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double padding = 20;
    // The width inside the padding is split into four columns, two for the title and one for each
    // value. At 360 wide a column is 80: the title starts at 20, the lower value at 180 and the
    // upper at 260, ending at 340. Below 40 the clamp stops the width from going negative.
    const double column = std::max(0.0, (bounds.width() - 2 * padding) / 4);
    if (titleLabel)
        titleLabel->setFrame(QRectF(padding, 0, 2 * column, bounds.height()));
    if (minPriceLabel)
        minPriceLabel->setFrame(QRectF(padding + 2 * column, 0, column, bounds.height()));
    if (maxPriceLabel)
        maxPriceLabel->setFrame(QRectF(padding + 3 * column, 0, column, bounds.height()));
}

void SplitPriceCell::setUpFor(CellType type, const SearchModel& searchModel)
{
    // A reused cell may still show another row's values, and showPriceRange can return without
    // writing, so both labels are reset first.
    for (platform::Label* value : { minPriceLabel.data(), maxPriceLabel.data() }) {
        if (value)
            value->setText(PlaceholderText);
    }
    switch (type) {
    case CellType::monthlies:
        if (titleLabel)
            titleLabel->setText(QStringLiteral("MONTHLIES"));
        showPriceRange(*this, searchModel.monthlies());
        break;
    case CellType::openHouses:
        if (titleLabel)
            titleLabel->setText(QStringLiteral("OPEN HOUSES"));
        showDate(minPriceLabel, searchModel.openHouseRange().min);
        showDate(maxPriceLabel, searchModel.openHouseRange().max);
        break;
    case CellType::askingPricePerSquareFoot:
        if (titleLabel)
            UILabelExtension::setSuperscriptedText(titleLabel, QStringLiteral("Asking Price per ft²").toUpper());
        showPriceRange(*this, searchModel.askingPriceSqFt());
        break;
    }
}

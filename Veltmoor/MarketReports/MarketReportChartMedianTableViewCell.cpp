/*
 * Compares the median of a search with that of the whole market and puts the result into words.
 * updateCellContent checks the two figures, chooses a formatter, works out the relation and passes
 * both figures to showFigure, which counts them up or writes them at once. If the figures cannot
 * be compared, showEmptyState swaps the five labels for a message, and the next good update swaps
 * them back. fromNib has to build the labels before layoutChart or an update can use them.
 */
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"

#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/Label.h"

#include <climits>
#include <cmath>

namespace {

constexpr double relationFontSize = 46;

platform::Label* makeLabel(platform::View* parent, const QString& text, double size, const QColor& color)
{
    auto* label = new platform::Label(text, parent);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setTextColor(color);
    QFont font = label->font();
    font.setPointSizeF(size);
    label->setFont(font);
    label->setAdjustsFontSizeToFitWidth(true);
    return label;
}

// Counts a label up from 0 to a figure's whole part, or writes the figure at once where there is
// nothing to count (a whole part of 0), it is past what a count can hold, or the figure is in feet (the
// count writes through the plain number formatter, which knows no feet and inches).
void showFigure(
    platform::Label* label, double figure, const platform::NumberFormatter& formatter, bool feet, bool animated)
{
    const double whole = std::trunc(figure);
    // The count takes int bounds, and converting a double outside the range of int is undefined,
    // hence the two limits.
    if (animated && !feet && whole != 0 && whole >= INT_MIN && whole <= INT_MAX) {
        UILabelExtension::changeFormattedNumberWithOdometerEffect(
            label, 0, int(whole), formatter, UIConstants::chartAnimationSpeed);
        return;
    }
    // An animated figure appears as its whole part here too, as a count would leave it: 0.75 is
    // written as 0 when animated and as 0.75 when not.
    const double shown = animated ? whole : figure;
    // The cast is unchecked, so feet may be true only when the formatter really is a
    // FootFormatter. The caller derives the flag from the optional that holds one.
    const std::optional<QString> text
        = feet ? static_cast<const FootFormatter&>(formatter).string(shown) : formatter.string(shown);
    label->setText(text.value_or(QString()));
}

} // namespace

MarketReportChartMedianTableViewCell::MarketReportChartMedianTableViewCell(QWidget* parent)
    : MarketReportChartBaseTableViewCell(parent)
{
}

MarketReportChartMedianTableViewCell* MarketReportChartMedianTableViewCell::fromNib()
{
    auto* cell = new MarketReportChartMedianTableViewCell;
    platform::View* panel = cell->makeBackground();
    const QColor dark(0x21, 0x1F, 0x20);
    cell->forThisSearchLabel = makeLabel(panel, QStringLiteral("MEDIAN FOR THIS SEARCH"), 11, Qt::gray);
    cell->bigPriceLabel = makeLabel(panel, QString(), 40, dark);
    cell->relationTextLabel = makeLabel(panel, QString(), relationFontSize, dark);
    cell->ofWhatLabel = makeLabel(panel, QStringLiteral("THE MEDIAN OF THE WHOLE MARKET"), 11, Qt::gray);
    cell->smallPriceLabel = makeLabel(panel, QString(), 20, dark);
    cell->nothingToSeeContainer = new platform::View(panel);
    cell->nothingToSeeContainer->setHidden(true);
    auto* nothing
        = makeLabel(cell->nothingToSeeContainer, QStringLiteral("NOT ENOUGH DATA FOR A MEDIAN"), 13, Qt::gray);
    nothing->setObjectName(QStringLiteral("nothingToSee"));
    cell->awakeFromNib();
    return cell;
}

void MarketReportChartMedianTableViewCell::layoutChart(const QRectF& area)
{
    const double margin = 12;
    const double width = area.width() - 2 * margin;
    const double h = area.height();
    double y = area.top() + h * 0.06;
    // Each row takes its share of the height, followed by a gap of 4%. With a height of 200 the
    // first row starts 12 down and is 16 high, so the second starts at 36. The last row ends at
    // 94%, so the shares have room to spare but must stay below 100% with the gaps.
    const std::pair<platform::Label*, double> rows[] = { { forThisSearchLabel, 0.08 }, { bigPriceLabel, 0.22 },
        { relationTextLabel, 0.2 }, { ofWhatLabel, 0.08 }, { smallPriceLabel, 0.14 } };
    for (const auto& [label, share] : rows) {
        label->setFrame(QRectF(area.left() + margin, y, width, h * share));
        y += h * share + h * 0.04;
    }
    nothingToSeeContainer->setFrame(QRectF(area.left() + margin, area.top() + margin, width, h - 2 * margin));
    // The message has no member of its own and is found by the object name given in fromNib; the
    // two names must stay equal.
    if (auto* nothing = nothingToSeeContainer->findChild<platform::Label*>(QStringLiteral("nothingToSee")))
        nothing->setFrame(QRectF(0, (h - 2 * margin) / 2 - 12, width, 24));
}

// Leaves the old texts in the hidden labels. updateCellContent writes new ones before they matter
// again.
void MarketReportChartMedianTableViewCell::showEmptyState()
{
    for (platform::Label* label : { bigPriceLabel.data(), relationTextLabel.data(), ofWhatLabel.data(),
             smallPriceLabel.data(), forThisSearchLabel.data() })
        label->setHidden(true);
    nothingToSeeContainer->setHidden(false);
}

void MarketReportChartMedianTableViewCell::updateCellContent(
    const std::shared_ptr<MedianChartModel>& model, bool animated, const platform::IndexPath& path)
{
    updateBaseChartCellContent(model, animated, path);
    if (!model || !model->values.contains(QStringLiteral("all"))
        || !model->values.contains(QStringLiteral("filtered"))) {
        showEmptyState();
        return;
    }
    const double all = model->values.value(QStringLiteral("all"));
    const double filtered = model->values.value(QStringLiteral("filtered"));
    // -1 marks a figure the service could not work out: one missing figure is nothing to compare.
    // Nor is a market median of 0 against another figure: there is no ratio to tell, and "$0" for the
    // whole market would be a figure nobody can trust.
    if (all == -1 || filtered == -1 || !std::isfinite(all) || !std::isfinite(filtered) || (all == 0 && filtered != 0)) {
        showEmptyState();
        return;
    }
    // The cell may come from an update that had nothing to compare, so the empty state is undone
    // explicitly.
    for (platform::Label* label : { bigPriceLabel.data(), relationTextLabel.data(), ofWhatLabel.data(),
             smallPriceLabel.data(), forThisSearchLabel.data() })
        label->setHidden(false);
    nothingToSeeContainer->setHidden(true);

    // Storage for the one formatter that gets chosen. The pointer below refers into one of these,
    // so they are declared outside the branches that fill them.
    std::optional<FullCurrencyFormatter> currency;
    std::optional<FootFormatter> feetAndInches;
    std::optional<SimpleDecimalFormatter> decimal;
    const platform::NumberFormatter* formatter = nullptr;
    // Everything but town houses is shown as money. For town houses the selected element's label
    // decides: one with "width" in it, in upper or lower case, is shown in feet and inches, and
    // the rest as plain decimals.
    if (model->chartListingType != ChartListingType::townHouses) {
        formatter = &currency.emplace();
    } else if (const auto element = model->chartSelectionElement();
               element && element->label.toLower().contains(QStringLiteral("width"))) {
        formatter = &feetAndInches.emplace();
    } else {
        formatter = &decimal.emplace();
    }
    const bool feet = feetAndInches.has_value();

    QString relation;
    double size = relationFontSize;
    // The search as a whole percentage of the market: 450000 against 500000 gives 90, which reads
    // "10% BELOW".
    const double ratio = std::round(100 * filtered / all);
    // Tested before the ratio is used, because two zeros are equal but their ratio is not a
    // number.
    if (filtered == all) {
        relation = QStringLiteral("EQUAL TO");
    } else if (std::isfinite(ratio)) {
        // The ratio is already rounded, so this takes in 99 and 100. 502 against 500 is 100.4,
        // rounds to 100 and counts as about equal, while 101 reads "1% ABOVE" and 98 reads "2%
        // BELOW". The longer wording gets two thirds of the font size.
        if (ratio >= 99 && ratio < 101) {
            relation = QStringLiteral("ABOUT EQUAL TO");
            size = relationFontSize * 2 / 3;
        } else if (ratio > 100) {
            relation = QString::number(ratio - 100, 'f', 0) + QStringLiteral("% ABOVE");
        } else {
            relation = QString::number(100 - ratio, 'f', 0) + QStringLiteral("% BELOW");
        }
    }
    // Set on every update with figures, since an earlier one may have left the smaller size
    // behind.
    QFont font = relationTextLabel->font();
    font.setPointSizeF(size);
    relationTextLabel->setFont(font);

    showFigure(bigPriceLabel, filtered, *formatter, feet, animated);
    showFigure(smallPriceLabel, all, *formatter, feet, animated);
    relationTextLabel->setText(relation);
    relationTextLabel->setTextColor(UIConstants::Charts::Median::Colors::Sequence().value(0));
}

#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/NADecimalFormatter.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr double pieceHeight = 32;
constexpr double titleHeight = 44;

} // namespace

MarketReportChartBaseTableViewCell::MarketReportChartBaseTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    titleLabel = new platform::Label(contentView());
    detailsButton = new platform::Button(QStringLiteral("DETAILS"), platform::Button::Type::custom, contentView());
    detailsButton->setTitleColor(UIColor::tradewind());
    detailsButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) {
        if (detailsTapped)
            detailsTapped(this);
    });
}

void MarketReportChartBaseTableViewCell::setUpAppearance(const std::shared_ptr<ChartBaseModel>& chart)
{
    chartModel = chart;
    detailQueries = piecesOf(chart);
    titleLabel->setText(chart ? chart->title.toUpper() : QString());
    for (const QPointer<platform::Button>& button : std::as_const(pieceButtons))
        delete button.data();
    pieceButtons.clear();
    for (const DetailQuery& piece : std::as_const(detailQueries)) {
        auto* button = new platform::Button(piece.chartPieceTitle, platform::Button::Type::custom, contentView());
        button->setTitleColor(piece.chartPieceColor.isValid() ? piece.chartPieceColor : UIColor::grayImage());
        button->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::left);
        button->addTarget(platform::ControlEvent::touchUpInside, [this, piece](platform::Control*) {
            if (pieceTapped)
                pieceTapped(piece);
        });
        button->show();
        pieceButtons.append(button);
    }
    setNeedsLayout();
}

void MarketReportChartBaseTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    titleLabel->setFrame(QRectF(16, 0, bounds.width() - 120, titleHeight));
    detailsButton->setFrame(QRectF(bounds.width() - 100, 0, 84, titleHeight));
    double y = titleHeight;
    for (const QPointer<platform::Button>& button : std::as_const(pieceButtons)) {
        button->setFrame(QRectF(16, y, bounds.width() - 32, pieceHeight));
        y += pieceHeight;
    }
}

std::shared_ptr<platform::charts::ValueFormatter> MarketReportChartBaseTableViewCell::FormatterFromString(
    const std::optional<QString>& format)
{
    using platform::charts::ValueFormatter;
    if (!format)
        return ValueFormatter::wrapping(std::make_shared<SimpleDecimalFormatter>());
    if (*format == u"dollar")
        return ValueFormatter::wrapping(std::make_shared<ShortCurrencyFormatter>());
    if (*format == u"width" || *format == u"feet")
        return ValueFormatter::wrapping(std::make_shared<FootFormatter>());
    return ValueFormatter::wrapping(std::make_shared<NADecimalFormatter>());
}

QList<DetailQuery> MarketReportChartBaseTableViewCell::piecesOf(const std::shared_ptr<ChartBaseModel>& chart)
{
    QList<DetailQuery> pieces;
    auto add = [&pieces](const QColor& color, const QString& title, const QJsonObject& query, double count) {
        pieces.append(DetailQuery { color, title.toUpper(), query, count > 0 });
    };
    if (const auto pie = std::dynamic_pointer_cast<PieChartModel>(chart)) {
        const bool binary = pie->cellType == CellType::twoPiecePie;
        const QStringList titles = pie->legendTexts(!binary);
        const QList<QColor>& colors = binary ? pie->binaryColors : pie->colors;
        for (qsizetype i = 0; i < pie->values.size(); ++i)
            add(colors.value(i % std::max<qsizetype>(1, colors.size())), titles.at(i), pie->values.at(i).detailQuery,
                pie->values.at(i).value);
    } else if (const auto bars = std::dynamic_pointer_cast<BarChartModel>(chart)) {
        const QList<QColor> colors = bars->colors();
        const QStringList titles = bars->legendTexts();
        for (qsizetype i = 0; i < bars->values.size(); ++i)
            add(colors.value(i % std::max<qsizetype>(1, colors.size())), titles.at(i), bars->values.at(i).detailQuery,
                bars->values.at(i).value);
    } else if (const auto places = std::dynamic_pointer_cast<MultipleBarChartModel>(chart)) {
        const QList<QColor> colors = UIConstants::Charts::Colors::Location();
        const QStringList titles = places->legendTexts();
        for (qsizetype i = 0; i < titles.size(); ++i)
            add(colors.value(i % std::max<qsizetype>(1, colors.size())), titles.at(i), places->values.at(i).detailQuery,
                places->values.at(i).value);
    } else if (const auto periods = std::dynamic_pointer_cast<StackedBarChartModel>(chart)) {
        for (const StackedBarChartValue& value : periods->values)
            add(UIConstants::BaseColors::FirstChart(), value.key, value.detailQuery, value.totalValue);
    } else if (const auto premium = std::dynamic_pointer_cast<PremiumTypeChartModel>(chart)) {
        const QStringList groups = premium->topLegendTexts();
        const QStringList metrics = premium->bottomLegendTexts();
        for (qsizetype i = 0; i < premium->values.size(); ++i) {
            const PremiumForListingChartModelValue& value = premium->values.at(i);
            const QString metric = metrics.at(i);
            // The first legend group is the bar at x 0: the group with the feature (the last bucket) across
            // the market, the listing itself (the first bucket) for one listing.
            const bool market = std::dynamic_pointer_cast<PremiumChartModel>(chart) != nullptr;
            const QJsonObject& firstQuery = market ? value.secondDetailQuery : value.firstDetailQuery;
            const QJsonObject& secondQuery = market ? value.firstDetailQuery : value.secondDetailQuery;
            add(premium->colors.value(0), groups.value(0) + QStringLiteral(" ") + metric, firstQuery,
                market ? value.secondValue : value.firstValue);
            add(premium->colors.value(1), groups.value(1) + QStringLiteral(" ") + metric, secondQuery,
                market ? value.firstValue : value.secondValue);
        }
    }
    return pieces;
}

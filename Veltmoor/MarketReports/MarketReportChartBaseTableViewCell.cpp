#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"

#include "Veltmoor/MarketReports/ChartBaseModel.h"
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
    detailQueries = chart ? chart->detailQueries() : QList<DetailQuery>();
    titleLabel->setText(chart ? chart->title().toUpper() : QString());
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

/*
 * Draws a bordered panel with a centred title for a chart that has no cell of its own. fromNib
 * builds the panel and both labels; a tile starts with the creation title, setUpAsBetaChart turns
 * it into a beta tile, and prepareForReuse turns it back.
 */
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/Label.h"

MarketReportChartPlaceholderTableViewCell::MarketReportChartPlaceholderTableViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

MarketReportChartPlaceholderTableViewCell* MarketReportChartPlaceholderTableViewCell::fromNib()
{
    auto* cell = new MarketReportChartPlaceholderTableViewCell;
    cell->m_panel = new platform::View(cell->contentView());
    cell->m_panel->setBackgroundColor(QColor(0xF4, 0xF4, 0xF4));
    cell->m_panel->setBorderWidth(UIConstants::Charts::Cell::BorderThickness);
    cell->m_panel->setBorderColor(QColor(0xDD, 0xDD, 0xDD));
    cell->m_panel->setCornerRadius(4);
    cell->cellTitleLabel = new platform::Label(nibTitle, cell->m_panel);
    cell->cellTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    cell->cellTitleLabel->setTextColor(QColor(0x21, 0x1F, 0x20));
    cell->cellTitleLabel->setNumberOfLines(2);
    cell->cellTitleLabel->setAdjustsFontSizeToFitWidth(true);
    // Without a configured font the label keeps its default one.
    if (const auto font = UIConstants::Charts::Cell::Header::Font::Title())
        cell->cellTitleLabel->setFont(*font);
    cell->betaChartLabel = new platform::Label(QStringLiteral("BETA"), cell->m_panel);
    cell->betaChartLabel->setTextAlignment(platform::TextAlignment::Center);
    cell->betaChartLabel->setTextColor(Qt::white);
    cell->betaChartLabel->setBackgroundColor(QColor(0x05, 0xC7, 0xF2));
    cell->betaChartLabel->setCornerRadius(3);
    cell->betaChartLabel->setHidden(true);
    return cell;
}

void MarketReportChartPlaceholderTableViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    // The panel and the labels are made together in fromNib, so a missing panel means there are no
    // labels to place either.
    if (!m_panel)
        return;
    const QRectF tile = contentView()->bounds();
    const double side = 2 * UIConstants::Charts::Cell::Header::HorizontalInset;
    const double top = UIConstants::Charts::Cell::Header::VerticalInset;
    // A tile smaller than its insets gives an empty panel instead of a negative size.
    m_panel->setFrame(
        QRectF(side, top, std::max(0.0, tile.width() - 2 * side), std::max(0.0, tile.height() - 2 * top)));
    const QRectF panel = m_panel->bounds();
    // The title runs from 30 above the panel's middle to 14 below it, and the mark starts at 20
    // below, so the two stay 6 points apart whatever the panel's height.
    cellTitleLabel->setFrame(QRectF(16, panel.height() / 2 - 30, panel.width() - 32, 44));
    betaChartLabel->setFrame(QRectF(panel.width() / 2 - 30, panel.height() / 2 + 20, 60, 22));
}

// The title and the mark stay until prepareForReuse resets them.
void MarketReportChartPlaceholderTableViewCell::setUpAsBetaChart(const QString& title)
{
    cellTitleLabel->setText(title.toUpper());
    betaChartLabel->setHidden(false);
}

void MarketReportChartPlaceholderTableViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    betaChartLabel->setHidden(true);
    // A tile handed out for a chart being created must not keep an earlier beta chart's title.
    cellTitleLabel->setText(nibTitle);
}

QImage MarketReportChartPlaceholderTableViewCell::snapshotOfChart()
{
    return UIViewExtension::pb_takeSnapshot(contentView());
}

#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QImage>
#include <QPointer>

namespace platform {
class Label;
class View;
} // namespace platform

// The tile of a chart no cell draws: the chart being created, or a beta chart with its title and mark.
class MarketReportChartPlaceholderTableViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit MarketReportChartPlaceholderTableViewCell(QWidget* parent = nullptr);
    static MarketReportChartPlaceholderTableViewCell* fromNib();

    // The title a fresh tile shows while its chart is being created.
    static inline const QString nibTitle = QStringLiteral("CREATING YOUR CHART…");

    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::Label> betaChartLabel;

    void setUpAsBetaChart(const QString& title);
    QImage snapshotOfChart();
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::View> m_panel;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
}

// A row of the chart piece selector: the piece's colour as a small disc and its title.
class MarketReportResultDetailItemSelectorTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double coloredViewFrameWidth = 12;

    explicit MarketReportResultDetailItemSelectorTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::View> coloredView;
    QPointer<platform::Label> cellTitleLabel;

protected:
    void layoutSubviews() override;
};

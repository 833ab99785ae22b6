/*
 * Builds a panel of two centred lines, a heading and a smaller explanation, once at construction
 * from a fixed frame.
 */
#include "Veltmoor/MarketReports/ChartCellNoResultsView.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "platform/ui/Label.h"

ChartCellNoResultsView::ChartCellNoResultsView()
    : platform::View(UIConstants::Charts::Cell::NoResults::Frame.value())
{
    loadViewFromNib();
}

// Each call adds a new content view as a child of this one and points both label members at the
// new labels; the constructor has already made the first.
platform::View* ChartCellNoResultsView::loadViewFromNib()
{
    const QSizeF size = frame().size();
    // Starts at the origin because the frame's own position is relative to the parent of this
    // view.
    auto* content = new platform::View(QRectF(QPointF(0, 0), size), this);
    noResultsLabel = new platform::Label(QStringLiteral("NO RESULTS"), content);
    noResultsMessage
        = new platform::Label(QStringLiteral("NOTHING MATCHES THIS CHART FOR THE CURRENT SEARCH"), content);
    for (platform::Label* label : { noResultsLabel.data(), noResultsMessage.data() }) {
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setTextColor(QColor(0x21, 0x1F, 0x20));
    }
    // Replaces the dark colour the loop gave to both labels.
    noResultsMessage->setTextColor(Qt::gray);
    // The lines sit around the middle with a gap of 4: at a height of 200 the heading spans 74 to
    // 98 and the message 102 to 120.
    const double middle = size.height() / 2;
    noResultsLabel->setFrame(QRectF(8, middle - 26, size.width() - 16, 24));
    noResultsMessage->setFrame(QRectF(8, middle + 2, size.width() - 16, 18));
    if (const auto font = UIConstants::Charts::Cell::NoResults::Font::Title())
        noResultsLabel->setFont(*font);
    noResultsLabel->setAdjustsFontSizeToFitWidth(true);
    if (const auto font = UIConstants::Charts::Cell::NoResults::Font::Message())
        noResultsMessage->setFont(*font);
    noResultsMessage->setAdjustsFontSizeToFitWidth(true);
    setBackgroundColor(UIConstants::Charts::Cell::NoResults::BackgroundColor.value());
    return content;
}

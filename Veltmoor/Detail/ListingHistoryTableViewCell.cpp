/*
 * Shows one history entry as date, price and status in three columns, or one centred message over
 * the same space. The constructor makes the labels once; afterwards setUpAppearance() and
 * setUpCenterLabel() switch their visibility, each undoing what the other left in a reused row. A
 * tap goes through a gesture recogniser to cellTapped() and on to the delegate.
 */
#include "Veltmoor/Detail/ListingHistoryTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

const QString kNA = QStringLiteral("NA");

} // namespace

// Uses the identifier that ListingHistoryViewController registers and dequeues by; the two must
// stay the same.
ListingHistoryTableViewCell::ListingHistoryTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::ListingHistoryTableViewCellIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    platform::View* content = contentView();
    auto label = [content](platform::TextAlignment alignment, const QFont& font, const QColor& color) {
        auto* made = new platform::Label(content);
        made->setTextAlignment(alignment);
        made->setFont(font);
        made->setTextColor(color);
        made->setAdjustsFontSizeToFitWidth(true);
        // Long text may shrink to 0.7 of its size, here from 13 points to 9.1.
        made->setMinimumScaleFactor(0.7);
        return made;
    };
    dateLabel = label(platform::TextAlignment::Left, UIFont::regularFont(13), UIColor::gray51());
    priceLabel = label(platform::TextAlignment::Center, UIFont::semiBoldFont(13), UIColor::gray51());
    statusLabel = label(platform::TextAlignment::Right, UIFont::regularFont(13), UIColor::tradewindLight());
    centerLabel = label(platform::TextAlignment::Center, UIFont::semiBoldFont(13), UIColor::gray51());
    centerLabel->setHidden(true);
    bottomSeparator = new platform::View(content);
    bottomSeparator->setBackgroundColor(UIColor::paleGrey());
    // The closure holds a QPointer, not this, so it does nothing once the cell is gone.
    QPointer<ListingHistoryTableViewCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    }));
}

void ListingHistoryTableViewCell::setUpAppearance(const ListingHistory& history)
{
    centerLabel->setHidden(true);
    if (history.price) {
        priceLabel->setHidden(false);
        priceLabel->setText(Constants::sharedFullCurrencyFormatter().string(double(*history.price)).value_or(QString()));
    } else {
        priceLabel->setHidden(true);
    }
    if (history.remarks) {
        statusLabel->setHidden(false);
        statusLabel->setText(*history.remarks);
    } else if (history.statusCode) {
        statusLabel->setHidden(false);
        statusLabel->setText(history.statusCode->toString());
    } else {
        statusLabel->setHidden(true);
    }
    // Has to come after both choices above, because it reads the visibility they set. With a price
    // and no status the right column stays empty; only with neither does it show NA.
    if (priceLabel->isHiddenView() && statusLabel->isHiddenView()) {
        statusLabel->setHidden(false);
        statusLabel->setText(kNA);
    }
    dateLabel->setHidden(false);
    dateLabel->setText(history.date ? Constants::Date::Formatter().standardStringFrom(*history.date) : kNA);
}

void ListingHistoryTableViewCell::setUpCenterLabel(const QString& text)
{
    dateLabel->setHidden(true);
    priceLabel->setHidden(true);
    statusLabel->setHidden(true);
    centerLabel->setHidden(false);
    centerLabel->setText(text);
}

void ListingHistoryTableViewCell::cellTapped()
{
    // The delegate is held weakly; with none set, or once it is gone, the tap is dropped.
    if (delegate)
        delegate->listingHistoryCellTapped();
}

void ListingHistoryTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double inset = 20;
    // At 320 points wide each column is (320 - 40) / 3, about 93.3, so they start at 20, 113.3 and
    // 206.7 and end at 300. The max() keeps the width from going negative below 40 points.
    const double column = std::max(0.0, (bounds.width() - 2 * inset) / 3);
    dateLabel->setFrame(QRectF(inset, 0, column, bounds.height()));
    priceLabel->setFrame(QRectF(inset + column, 0, column, bounds.height()));
    statusLabel->setFrame(QRectF(inset + 2 * column, 0, column, bounds.height()));
    centerLabel->setFrame(QRectF(inset, 0, std::max(0.0, bounds.width() - 2 * inset), bounds.height()));
    bottomSeparator->setFrame(QRectF(inset, bounds.height() - 1, std::max(0.0, bounds.width() - 2 * inset), 1));
}

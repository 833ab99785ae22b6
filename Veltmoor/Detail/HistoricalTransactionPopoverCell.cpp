/*
 * Shows a single button across a table row, titles it from a count and reports taps on it. A tap
 * runs from the button's gesture recogniser through cellWasTapped() to the delegate, while each
 * layout pass stretches the button over the content view.
 */
#include "Veltmoor/Detail/HistoricalTransactionPopoverCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/TapGestureRecognizer.h"

HistoricalTransactionPopoverCell::HistoricalTransactionPopoverCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::HistoricalTransactionPopoverIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    popoverButton = new platform::Button(platform::Button::Type::custom, contentView());
    popoverButton->setTitleFont(UIFont::semiBoldFont(13));
    popoverButton->setTitleColor(Constants::Colors::tradewindColor());
    // The closure holds the cell weakly, so a tap handled after the cell is destroyed does
    // nothing.
    QPointer<HistoricalTransactionPopoverCell> self(this);
    popoverButton->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellWasTapped();
    }));
}

void HistoricalTransactionPopoverCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    popoverButton->setFrame(contentView()->bounds());
}

void HistoricalTransactionPopoverCell::cellWasTapped()
{
    // Looked up at each tap, so the delegate may be set or replaced after construction.
    if (auto* receiver = delegate.get())
        receiver->historicalTransactionPopoverCellTapped();
}

void HistoricalTransactionPopoverCell::setUpAppearance(int count)
{
    if (count == 0) {
        popoverButton->setTitle(QStringLiteral("No Results").toUpper());
        return;
    }
    // If the formatter returns no text, the button keeps the title it had before.
    if (const std::optional<QString> number = SimpleDecimalFormatter().string(double(count)))
        popoverButton->setTitle((QStringLiteral("View all ") + *number + QStringLiteral(" ACRIS CLOSINGS")).toUpper());
}

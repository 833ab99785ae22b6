#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Button;
}

class HistoricalTransactionPopoverCellDelegate
{
public:
    virtual ~HistoricalTransactionPopoverCellDelegate() = default;
    virtual void historicalTransactionPopoverCellTapped() = 0;
};

// The one-button row that leads from a building to all of its recorded sales ("VIEW ALL 1,234 ACRIS CLOSINGS"),
// or says "NO RESULTS" where there are none. Without a delegate the row answers no taps.
class HistoricalTransactionPopoverCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit HistoricalTransactionPopoverCell(QWidget* parent = nullptr);

    QPointer<platform::Button> popoverButton;
    WeakDelegate<HistoricalTransactionPopoverCellDelegate> delegate;

    void cellWasTapped();
    // The number of recorded sales; 0 shows "NO RESULTS".
    void setUpAppearance(int count);

protected:
    void layoutSubviews() override;
};

#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

namespace platform {
class Label;
}
class ListingHistory;

class ListingHistoryTableViewCellDelegate
{
public:
    virtual ~ListingHistoryTableViewCellDelegate() = default;
    virtual void listingHistoryCellTapped() = 0;
};

// One entry of a listing's price and status history: its date, the price then and a status text (the entry's
// remark on its price change, else its status); or, in their place, one centred message.
class ListingHistoryTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit ListingHistoryTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::View> bottomSeparator;
    QPointer<platform::Label> dateLabel;
    QPointer<platform::Label> priceLabel;
    QPointer<platform::Label> statusLabel;
    QPointer<platform::Label> centerLabel;
    // Not owned.
    WeakDelegate<ListingHistoryTableViewCellDelegate> delegate;

    // Each of the two decides what all four labels show, so a reused row shows only its last filling.
    void setUpAppearance(const ListingHistory& history);
    void setUpCenterLabel(const QString& text);
    void cellTapped();

protected:
    void layoutSubviews() override;
};

#pragma once

#include "Veltmoor/Enums/TextStyle.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

namespace platform {
class StackView;
}
class TransactionParty;
class VeltmoorLabel;

// One buyer or seller of a recorded sale, its name over its address lines, centred; or, as the last row of a
// list, how many more parties that side has ("AND 3 MORE BUYERS").
class TransactionPartyTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit TransactionPartyTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::StackView> componentsStackView;

    void setUpAppearance(const TransactionParty& transactionParty);
    // `partyType` is "BUYER" or "SELLER".
    void setUpForAdditionalTransactions(qint64 count, const QString& partyType);
    // A centred label that shrinks to half its size before it cuts.
    static VeltmoorLabel* styleLabel(TextStyle textWeight, double fontSize, const QString& text);

protected:
    void layoutSubviews() override;

private:
    void add(VeltmoorLabel* label);
    void clear();
};

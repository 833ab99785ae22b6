#include "Veltmoor/Detail/TransactionPartiesTableViewCell.h"

#include "Veltmoor/Models/TransactionParties.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

TransactionPartiesTableViewCell::TransactionPartiesTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<TransactionPartiesTableViewCell>(), parent)
{
}

void TransactionPartiesTableViewCell::setUpAppearance(const TransactionParties& transactionParties, bool multiUnit)
{
    clearContent();
    cellTitleLabel->setText(multiUnit ? QStringLiteral("PARTIES (MULTIPLE UNITS)") : QStringLiteral("PARTIES"));
    cellDescriptionLabel->setText(QString::number(transactionParties.totalParties()));
}

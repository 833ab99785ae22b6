/*
 * A tap runs from the handler registered in the constructor through cellTapped() to the delegate,
 * while both texts are set once at construction and stay fixed.
 */
#include "Veltmoor/Detail/BrokerPrivateTableViewCell.h"

#include "platform/ui/Label.h"

BrokerPrivateTableViewCell::BrokerPrivateTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<BrokerPrivateTableViewCell>(), parent)
{
    cellTitleLabel->setText(QStringLiteral("SHOWING INSTRUCTIONS AND REMARKS"));
    cellDescriptionLabel->setText(QStringLiteral("AGENTS ONLY"));
    addRowTapAction([this] { cellTapped(); });
}

void BrokerPrivateTableViewCell::cellTapped()
{
    if (BrokerPrivateTableViewCellDelegate* target = delegate.get())
        target->brokerPrivateCellTapped();
}

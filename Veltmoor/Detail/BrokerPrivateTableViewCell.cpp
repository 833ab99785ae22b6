#include "Veltmoor/Detail/BrokerPrivateTableViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

BrokerPrivateTableViewCell::BrokerPrivateTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<BrokerPrivateTableViewCell>(), parent)
{
    cellTitleLabel->setText(QStringLiteral("SHOWING INSTRUCTIONS AND REMARKS"));
    cellDescriptionLabel->setText(QStringLiteral("AGENTS ONLY"));
    QPointer<BrokerPrivateTableViewCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->cellTapped();
    }));
}

void BrokerPrivateTableViewCell::cellTapped()
{
    if (BrokerPrivateTableViewCellDelegate* target = delegate.get())
        target->brokerPrivateCellTapped();
}

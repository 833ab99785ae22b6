#include "Veltmoor/Detail/BrokerPrivateTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

BrokerPrivateTableViewCell::BrokerPrivateTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<BrokerPrivateTableViewCell>(), parent)
{
}

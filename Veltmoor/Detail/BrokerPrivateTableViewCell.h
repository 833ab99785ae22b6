#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

class BrokerPrivateTableViewCellDelegate
{
public:
    virtual ~BrokerPrivateTableViewCellDelegate() = default;
    virtual void brokerPrivateCellTapped() = 0;
};

// Information for agents only; its content is its own, nothing fills it.
class BrokerPrivateTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BrokerPrivateTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<BrokerPrivateTableViewCellDelegate> delegate;

    // What a tap anywhere on the row does: tells the delegate, when there is one.
    void cellTapped();
};

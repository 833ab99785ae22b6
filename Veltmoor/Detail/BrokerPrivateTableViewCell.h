#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

namespace platform {
class ImageView;
class Label;
} // namespace platform

class BrokerPrivateTableViewCellDelegate
{
public:
    virtual ~BrokerPrivateTableViewCellDelegate() = default;
    virtual void brokerPrivateCellTapped() = 0;
};

// Information for agents only; its content is its own.
class BrokerPrivateTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit BrokerPrivateTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<BrokerPrivateTableViewCellDelegate> delegate;
};

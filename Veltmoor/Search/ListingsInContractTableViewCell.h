#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Button;
} // namespace platform

// Two check boxes, exclude and include listings in contract, that behave as a radio pair: a tap ticks
// the tapped box and clears the other. The choice is only shown.
class ListingsInContractTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit ListingsInContractTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Button> excludeButton;
    QPointer<platform::Button> includeButton;

    virtual void awakeFromNib();
    void buttonTapped(platform::Button* sender);

protected:
    void layoutSubviews() override;
};

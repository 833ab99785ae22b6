#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
}

// A plain calculator row with a title and a description, for a layout that wants one.
class CalculatorAdjustmentsTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit CalculatorAdjustmentsTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::Label> cellDescriptionLabel;

protected:
    void layoutSubviews() override;
};

#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

class Property;
namespace platform {
class ImageView;
class Label;
} // namespace platform

class CalculatorTableViewCellDelegate
{
public:
    virtual ~CalculatorTableViewCellDelegate() = default;
    virtual void showCalculator() = 0;
};

// The summary of the monthly costs of the listing; it opens the calculator.
class CalculatorTableViewCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit CalculatorTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<CalculatorTableViewCellDelegate> delegate;

    // The listing's monthly payment.
    void setUpAppearance(const std::shared_ptr<Property>& property);
};

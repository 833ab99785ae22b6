#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <memory>

class Property;
namespace platform {
class Label;
namespace charts {
class PieChartView;
}
} // namespace platform

class CalculatorTableViewCellDelegate
{
public:
    virtual ~CalculatorTableViewCellDelegate() = default;
    virtual void showCalculator() = 0;
};

// What owning the listing costs a month: the total in whole dollars and a ring splitting it into the
// HOA fee, the mortgage payment and the tax. A tap anywhere on the row asks for the calculator.
class CalculatorTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit CalculatorTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<CalculatorTableViewCellDelegate> delegate;
    QPointer<platform::charts::PieChartView> chartView;
    QPointer<platform::Label> totalMonthlyPaymentLabel;

    void awakeFromNib();
    // Fills the total and the ring from the listing's default calculator figures.
    void setUpAppearance(const std::shared_ptr<Property>& property);
    void notifyDelegateToShowCalculator();

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_titleLabel;
};

#include "Veltmoor/Calculator/CalculatorTableViewCell.h"

#include "Veltmoor/Models/Property.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

CalculatorTableViewCell::CalculatorTableViewCell(QWidget* parent)
    : DetailTextCell(platform::typeName<CalculatorTableViewCell>(), parent)
{
}

void CalculatorTableViewCell::setUpAppearance(const std::shared_ptr<Property>& property)
{
    clearContent();
    cellTitleLabel->setText(QStringLiteral("MONTHLY PAYMENT"));
    if (property)
        cellDescriptionLabel->setText(QStringLiteral("$") + QString::number(qRound64(property->totalMonthlyPayment)));
}

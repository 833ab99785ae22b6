#include "Veltmoor/Calculator/PropertyCalculatorController.h"

#include "Veltmoor/Calculator/CalculatorFunctions.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString dollars(double amount)
{
    return Constants::sharedFullCurrencyFormatter().string(amount).value_or(QString());
}

QString localized(const char* text)
{
    return QCoreApplication::translate("Calculator", text);
}

QString termText(qint64 term)
{
    return QString::number(term) + u' ' + localized("years");
}

// Whole tenths, truncated: a knob at 0.29 stands for 20 %. The knob's place is counted in its own single
// precision, so that a knob at 0.3 stands for 30 %; the fraction is then exact to double precision.
double downPaymentStep(float value)
{
    const float tenths = value * 10.0f;
    return double(std::trunc(tenths)) / 10.0;
}

QString downPaymentText(double fraction, double downPayment)
{
    const double percent = fraction * 100.0;
    return QString::asprintf("%0.0f%%", percent) + QStringLiteral(" (") + dollars(downPayment)
        + QStringLiteral(")");
}

} // namespace

qint64 PropertyCalculatorController::termValueForSliderValue(float value)
{
    // Each test that holds overwrites the one before, so a shared bound goes to the longer term.
    qint64 term = 30;
    if (value >= 0.0f && value <= 0.125f)
        term = 5;
    if (value >= 0.125f && value <= 0.375f)
        term = 7;
    if (value >= 0.375f && value <= 0.625f)
        term = 10;
    if (value >= 0.625f && value <= 0.875f)
        term = 15;
    if (value >= 0.875f)
        term = 30;
    return term;
}

float PropertyCalculatorController::sliderForTermValue(qint64 term)
{
    switch (term) {
    case 5:
        return 0.0f;
    case 7:
        return 0.25f;
    case 10:
        return 0.5f;
    case 15:
        return 0.75f;
    case 30:
        return 1.0f;
    default:
        return 0.0f;
    }
}

void PropertyCalculatorController::deriveCalculatorFigures()
{
    mortgageAmount = propertySalePrice - propertyDownPayment;
    mortgagePayment = CalculatorFunctions::MonthlyMortgagePayment(propertyInterestRate, mortgageAmount, propertyTerm);
    monthlyPropertyPayment
        = CalculatorFunctions::MonthlyPropertyPayment(mortgagePayment, propertyHoaFee, propertyRealEstateTax);
    const double yearly = mortgagePayment * 12.0;
    totalPayment = yearly * double(propertyTerm);
    totalInterest = totalPayment - mortgageAmount;
}

bool PropertyCalculatorController::salePriceSliderEnabled() const
{
    return propertyOfferPriceMaxValue != propertyOfferPriceMinValue;
}

PropertyCalculatorController::RowState PropertyCalculatorController::rowState(MortgageRow row) const
{
    RowState state;
    switch (row) {
    case MortgageRow::salePrice: {
        state.title = localized("Sale price").toUpper();
        state.subtitle = dollars(propertySalePrice);
        // A listing priced at 0 leaves nothing to slide over: the knob rests at the left end.
        state.enabled = salePriceSliderEnabled();
        if (state.enabled) {
            const double span = propertyOfferPriceMaxValue - propertyOfferPriceMinValue;
            const double knob = (propertySalePrice - propertyOfferPriceMinValue) / span;
            state.knob = std::isfinite(knob) ? float(knob) : 0.0f;
        }
        break;
    }
    case MortgageRow::downPayment:
        state.title = localized("Down payment").toUpper();
        state.subtitle = downPaymentText(propertyDownPaymentPercentage, propertyDownPayment);
        state.knob = float(propertyDownPaymentPercentage);
        state.maximum = 0.9f;
        break;
    case MortgageRow::term:
        state.title = localized("Term").toUpper();
        state.subtitle = termText(propertyTerm);
        state.knob = sliderForTermValue(propertyTerm);
        break;
    case MortgageRow::interestRate:
        state.title = localized("Interest rate").toUpper();
        state.subtitle = QString::asprintf("%0.2f%%", propertyInterestRate);
        state.knob = float(propertyInterestRate / 10.0);
        break;
    }
    return state;
}

float PropertyCalculatorController::applySliderValue(MortgageRow row, float value)
{
    // A knob reports positions within its track; anything else is taken as its nearest end.
    if (!std::isfinite(value))
        value = 0.0f;
    switch (row) {
    case MortgageRow::salePrice: {
        if (!salePriceSliderEnabled())
            return 0.0f;
        const double span = propertyOfferPriceMaxValue - propertyOfferPriceMinValue;
        const double offset = double(value) * span;
        propertySalePrice = propertyOfferPriceMinValue + offset;
        // The down payment follows the new price at the fraction the user chose.
        propertyDownPayment = propertySalePrice * propertyDownPaymentPercentage;
        return value;
    }
    case MortgageRow::downPayment: {
        const double fraction = downPaymentStep(value);
        propertyDownPaymentPercentage = fraction;
        propertyDownPayment = propertySalePrice * fraction;
        return float(fraction);
    }
    case MortgageRow::term:
        propertyTerm = termValueForSliderValue(value);
        return sliderForTermValue(propertyTerm);
    case MortgageRow::interestRate: {
        // Steps of a quarter percent, the knob's place counted in its own single precision.
        const float fortieths = std::trunc(value * 40.0f);
        propertyInterestRate = double(fortieths) / 4.0;
        return fortieths / 40.0f;
    }
    }
    return value;
}

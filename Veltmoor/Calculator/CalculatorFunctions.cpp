#include "Veltmoor/Calculator/CalculatorFunctions.h"

#include <cmath>

float CalculatorFunctions::MonthlyMortgagePayment(float interestRate, float mortgageAmount, qint64 mortgageTerm)
{
    const qint64 months = 12 * mortgageTerm;
    if (interestRate == 0.0f)
        return mortgageAmount / float(months);
    // Two divisions rather than one by 1200: that is the order the figures were always worked out in.
    const float yearly = interestRate / 100.0f;
    const float monthly = yearly / 12.0f;
    const float growth = 1.0f + monthly;
    const float power = powf(growth, float(months));
    const float numerator = monthly * power;
    const float denominator = power - 1.0f;
    const float scaled = mortgageAmount * numerator;
    return scaled / denominator;
}

float CalculatorFunctions::MonthlyPropertyPayment(float monthlyMortgagePayment, float HOAFee, qint64 realEstateTax)
{
    const float withFee = monthlyMortgagePayment + HOAFee;
    return withFee + float(realEstateTax);
}

float CalculatorFunctions::MortgageAmountForDownPaymentPercentage(float price, float downPaymentPercentage)
{
    const float down = price * downPaymentPercentage;
    return price - down;
}

/*
 * Works out a loan from price and down payment, its monthly payment by the annuity formula, and
 * the monthly total.
 */
#include "Veltmoor/Calculator/CalculatorFunctions.h"

#include <cmath>

double CalculatorFunctions::MonthlyMortgagePayment(double interestRate, double mortgageAmount, qint64 mortgageTerm)
{
    const qint64 months = 12 * mortgageTerm;
    // Without interest the formula below would divide zero by zero, so the principal is simply
    // spread over the months.
    if (interestRate == 0.0)
        return mortgageAmount / double(months);
    // Two divisions rather than one by 1200: that is the order the figures were always worked out in.
    const double yearly = interestRate / 100.0;
    const double monthly = yearly / 12.0;
    const double growth = 1.0 + monthly;
    const double power = std::pow(growth, double(months));
    const double numerator = monthly * power;
    const double denominator = power - 1.0;
    const double scaled = mortgageAmount * numerator;
    // For 1000 at 12 percent over one year, monthly is 0.01, power about 1.1268 and the payment
    // about 88.85.
    return scaled / denominator;
}

double CalculatorFunctions::MonthlyPropertyPayment(double monthlyMortgagePayment, double HOAFee, qint64 realEstateTax)
{
    const double withFee = monthlyMortgagePayment + HOAFee;
    return withFee + double(realEstateTax);
}

double CalculatorFunctions::MortgageAmountForDownPaymentPercentage(double price, double downPaymentPercentage)
{
    // A price of 500000 at 0.2 leaves 400000.
    const double down = price * downPaymentPercentage;
    return price - down;
}

#pragma once

#include <QtGlobal>

// The mortgage arithmetic behind every monthly-cost figure of the app. Everything runs in single
// precision one operation at a time (this file is built without floating-point contraction), so a
// figure comes out the same on every processor and the same wherever it is worked out.
class CalculatorFunctions
{
public:
    CalculatorFunctions() = default;

    // The monthly payment of principal and interest of a fixed-rate loan: rate in percent a year,
    // principal in dollars, term in years.
    static float MonthlyMortgagePayment(float interestRate, float mortgageAmount, qint64 mortgageTerm);
    // What owning costs a month: payment plus HOA fee plus tax, in that order.
    static float MonthlyPropertyPayment(float monthlyMortgagePayment, float HOAFee, qint64 realEstateTax);
    // The loan left after a down payment given as a fraction of the price.
    static float MortgageAmountForDownPaymentPercentage(float price, float downPaymentPercentage);
};

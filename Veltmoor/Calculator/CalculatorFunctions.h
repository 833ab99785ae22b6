#pragma once

#include <QtGlobal>

// The mortgage arithmetic behind every monthly-cost figure of the app, in double precision one operation
// at a time (this file is built without floating-point contraction), so a figure comes out the same on
// every processor and the same wherever it is worked out. Single precision is too coarse for the prices
// of this market: its 24 bits left a $45,000,000 listing's payment 23 cents out.
class CalculatorFunctions
{
public:
    CalculatorFunctions() = default;

    // The monthly payment of principal and interest of a fixed-rate loan: rate in percent a year,
    // principal in dollars, term in years.
    static double MonthlyMortgagePayment(double interestRate, double mortgageAmount, qint64 mortgageTerm);
    // What owning costs a month: payment plus HOA fee plus tax, in that order.
    static double MonthlyPropertyPayment(double monthlyMortgagePayment, double HOAFee, qint64 realEstateTax);
    // The loan left after a down payment given as a fraction of the price.
    static double MortgageAmountForDownPaymentPercentage(double price, double downPaymentPercentage);
};

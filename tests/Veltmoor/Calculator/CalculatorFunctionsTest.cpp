// The mortgage arithmetic, the term slider's bands and the slider rows' snapping, worked out in double
// precision, and a listing's default monthly figures, which must equal the calculator's opening ones.
#include "Veltmoor/Calculator/CalculatorFunctions.h"
#include "Veltmoor/Calculator/PropertyCalculatorController.h"
#include "Veltmoor/Models/Property.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Row = PropertyCalculatorController::MortgageRow;

// The calculator of a listing at 1,000,000 as the screen opens it.
PropertyCalculatorController opening(double hoa = 0, qint64 tax = 0)
{
    PropertyCalculatorController figures;
    figures.propertySalePrice = 1'000'000;
    figures.propertyOfferPriceMinValue = 300'000;
    figures.propertyOfferPriceMaxValue = 1'500'000;
    figures.propertyDownPayment = 200'000;
    figures.propertyHoaFee = hoa;
    figures.propertyRealEstateTax = tax;
    figures.deriveCalculatorFigures();
    return figures;
}

} // namespace

TEST(CalculatorFunctions, MonthlyPaymentsInDoublePrecision)
{
    // Exact where the arithmetic is exact.
    EXPECT_EQ(CalculatorFunctions::MonthlyMortgagePayment(0, 360'000, 30), 1000.0);
    EXPECT_EQ(CalculatorFunctions::MonthlyMortgagePayment(4.75, 0, 30), 0.0);
    EXPECT_EQ(CalculatorFunctions::MortgageAmountForDownPaymentPercentage(1'000'000, 0.2), 800'000.0);
    EXPECT_DOUBLE_EQ(CalculatorFunctions::MortgageAmountForDownPaymentPercentage(999'999, 0.2), 799'999.2);
    struct Case
    {
        double rate;
        double principal;
        qint64 term;
        double expected;
    };
    // Single precision gave 4,173.17 for the first and was 23 cents short of the last: its 24 bits hold a
    // price of tens of millions to a few dollars.
    for (const Case& c : { Case { 4.75, 800'000, 30, 4173.1786920249 }, Case { 4.75, 1'000'000, 15, 7778.3191771032 },
             Case { 10, 100'000, 5, 2124.7044711268 }, Case { 4.5, 800'000, 30, 4053.4824786071 },
             Case { 4.75, 36'000'000, 30, 187'793.0411411209 } }) {
        SCOPED_TRACE(testing::Message() << c.rate << "% of " << c.principal << " over " << c.term);
        EXPECT_NEAR(CalculatorFunctions::MonthlyMortgagePayment(c.rate, c.principal, c.term), c.expected, 1e-6);
    }
    // The monthly total adds left to right, the tax last.
    EXPECT_DOUBLE_EQ(CalculatorFunctions::MonthlyPropertyPayment(4173.18, 1200.50, 850), 6223.68);
    // A rate that is not a number gives a payment that is not a number; nothing throws.
    EXPECT_TRUE(std::isnan(CalculatorFunctions::MonthlyMortgagePayment(std::nan(""), 800'000, 30)));
}

TEST(PropertyCalculatorDefaults, ALargeListingsPaymentIsRightToTheCent)
{
    // The market's dearest listings cost tens of millions: each figure the listing shows is to the cent.
    const Property listing(QJsonObject { { "id", 8 }, { "listing_price", 45'000'000 } });
    EXPECT_EQ(listing.mortgageAmount, 36'000'000.0);
    EXPECT_NEAR(listing.monthlyMortgagePayment, 187'793.04, 0.005);
    EXPECT_NEAR(listing.totalMonthlyPayment, 187'793.04, 0.005);
    PropertyCalculatorController calculator;
    calculator.propertySalePrice = 45'000'000;
    calculator.applySliderValue(Row::downPayment, 0.2f);
    calculator.deriveCalculatorFigures();
    EXPECT_EQ(calculator.propertyDownPayment, 9'000'000.0);
    EXPECT_EQ(calculator.mortgagePayment, listing.monthlyMortgagePayment);
}

TEST(CalculatorFunctions, TermSliderBands)
{
    struct Case
    {
        float position;
        qint64 term;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A shared bound goes to the later band; below 0, above 1 and not a number give 30.
    for (const Case& c : { Case { 0, 5 }, Case { 0.1249f, 5 }, Case { 0.125f, 7 }, Case { 0.3f, 7 }, Case { 0.375f, 10 },
             Case { 0.625f, 15 }, Case { 0.8749f, 15 }, Case { 0.875f, 30 }, Case { 1, 30 }, Case { 1.2f, 30 },
             Case { -0.01f, 30 }, Case { nan, 30 } }) {
        EXPECT_EQ(PropertyCalculatorController::termValueForSliderValue(c.position), c.term) << c.position;
    }
    struct Back
    {
        qint64 term;
        float position;
    };
    for (const Back& b : { Back { 5, 0 }, Back { 7, 0.25f }, Back { 10, 0.5f }, Back { 15, 0.75f }, Back { 30, 1 },
             Back { 20, 0 }, Back { 0, 0 } }) {
        EXPECT_EQ(PropertyCalculatorController::sliderForTermValue(b.term), b.position) << b.term;
    }
    // A knob put at its term's place stays on that term.
    for (qint64 term : { 5, 7, 10, 15, 30 })
        EXPECT_EQ(PropertyCalculatorController::termValueForSliderValue(
                      PropertyCalculatorController::sliderForTermValue(term)),
            term);
}

TEST(CalculatorRows, OpeningFigures)
{
    const PropertyCalculatorController figures = opening();
    struct Case
    {
        Row row;
        const char* title;
        const char* subtitle;
        float knob;
        float maximum;
    };
    for (const Case& c : { Case { Row::salePrice, "SALE PRICE", "$1,000,000", 0.5833333f, 1 },
             Case { Row::downPayment, "DOWN PAYMENT", "20% ($200,000)", 0.2f, 0.9f },
             Case { Row::term, "TERM", "30 years", 1, 1 }, Case { Row::interestRate, "INTEREST RATE", "4.75%", 0.475f, 1 } }) {
        const PropertyCalculatorController::RowState state = figures.rowState(c.row);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.subtitle, c.subtitle);
        EXPECT_NEAR(state.knob, c.knob, 1e-6) << c.title;
        EXPECT_EQ(state.maximum, c.maximum) << c.title;
        EXPECT_TRUE(state.enabled);
    }
    EXPECT_EQ(figures.mortgageAmount, 800'000.0);
    EXPECT_NEAR(figures.mortgagePayment, 4173.1786920249, 1e-6);
    EXPECT_NEAR(figures.totalPayment, 1'502'344.33, 0.01);
    EXPECT_NEAR(figures.totalInterest, 702'344.33, 0.01);
    // With an HOA fee and a tax.
    EXPECT_NEAR(opening(1200, 850).monthlyPropertyPayment, 6223.18, 0.005);
}

TEST(CalculatorRows, SliderMovesSnapAndDerive)
{
    struct Case
    {
        Row row;
        float moved;
        const char* subtitle;
        float knob;
        double loan;
        double payment;
        double totalPaid;
    };
    // The five figures after each move: loan, payment, and (through them) total paid and interest.
    const Case cases[] = {
        { Row::downPayment, 0.29f, "20% ($200,000)", 0.2f, 800'000, 4173.1787, 1'502'344.33 },
        { Row::downPayment, 0.9f, "90% ($900,000)", 0.9f, 100'000, 521.6473, 187'793.04 },
        { Row::downPayment, 0.05f, "0% ($0)", 0, 1'000'000, 5216.4734, 1'877'930.41 },
        { Row::interestRate, 0.4749f, "4.50%", 0.45f, 800'000, 4053.4825, 1'459'253.69 },
        { Row::interestRate, 0.475f, "4.75%", 0.475f, 800'000, 4173.1787, 1'502'344.33 },
        { Row::interestRate, 1, "10.00%", 1, 800'000, 7020.5726, 2'527'406.12 },
        // No interest: the loan shared over the months.
        { Row::interestRate, 0.024f, "0.00%", 0, 800'000, 2222.2222, 800'000 },
        { Row::term, 0.3f, "7 years", 0.25f, 800'000, 11213.3892, 941'924.69 },
        { Row::term, 0.95f, "30 years", 1, 800'000, 4173.1787, 1'502'344.33 },
        // The down payment follows the price at its fraction.
        { Row::salePrice, 1, "$1,500,000", 1, 1'200'000, 6259.7680, 2'253'516.49 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << int(c.row) << " to " << c.moved);
        PropertyCalculatorController figures = opening();
        EXPECT_NEAR(figures.applySliderValue(c.row, c.moved), c.knob, 1e-6);
        figures.deriveCalculatorFigures();
        EXPECT_EQ(figures.rowState(c.row).subtitle, c.subtitle);
        EXPECT_NEAR(figures.mortgageAmount, c.loan, 0.01);
        EXPECT_NEAR(figures.mortgagePayment, c.payment, 0.0001);
        EXPECT_NEAR(figures.totalPayment, c.totalPaid, 0.005);
        EXPECT_NEAR(figures.totalInterest, c.totalPaid - c.loan, 0.005);
        if (c.row == Row::salePrice) {
            EXPECT_EQ(figures.rowState(Row::downPayment).subtitle, "20% ($300,000)");
            EXPECT_EQ(figures.propertyDownPayment, 300'000.0f);
        }
    }
}

TEST(CalculatorRows, AListingPricedAtZeroFreezesOnlyTheSalePrice)
{
    PropertyCalculatorController figures;
    figures.propertyOfferPriceMinValue = figures.propertyOfferPriceMaxValue = 0;
    const PropertyCalculatorController::RowState price = figures.rowState(Row::salePrice);
    EXPECT_EQ(price.knob, 0.0f);
    EXPECT_FALSE(price.enabled);
    EXPECT_EQ(price.subtitle, "$0");
    EXPECT_EQ(figures.applySliderValue(Row::salePrice, 0.7f), 0.0f);
    EXPECT_EQ(figures.propertySalePrice, 0.0f);
    // The other three still work, and nothing they show is not a number.
    figures.applySliderValue(Row::downPayment, 0.5f);
    figures.applySliderValue(Row::term, 0.5f);
    figures.applySliderValue(Row::interestRate, 0.5f);
    figures.deriveCalculatorFigures();
    EXPECT_EQ(figures.rowState(Row::downPayment).subtitle, "50% ($0)");
    EXPECT_EQ(figures.rowState(Row::term).subtitle, "10 years");
    EXPECT_EQ(figures.rowState(Row::interestRate).subtitle, "5.00%");
    for (Row row : { Row::downPayment, Row::term, Row::interestRate })
        EXPECT_TRUE(figures.rowState(row).enabled);
    EXPECT_EQ(figures.mortgagePayment, 0.0f);
}

TEST(CalculatorRows, AModalWithoutAListingSpansTheDefaultPrices)
{
    PropertyCalculatorController figures;
    EXPECT_EQ(figures.propertyOfferPriceMinValue, 0.0f);
    EXPECT_EQ(figures.propertyOfferPriceMaxValue, 45'000'000.0f);
    figures.applySliderValue(Row::salePrice, 0.5f);
    EXPECT_EQ(figures.propertySalePrice, 22'500'000.0f);
    EXPECT_EQ(figures.propertyDownPayment, 4'500'000.0f);
}

TEST(PropertyCalculatorDefaults, EqualTheCalculatorsOpeningFigures)
{
    const Property listing(QJsonObject { { "id", 7 }, { "listing_price", 1'000'000 }, { "hoa_fee", 1200 },
        { "real_estate_tax", 850 } });
    const PropertyCalculatorController calculator = opening(1200, 850);
    EXPECT_EQ(listing.mortgageAmount, calculator.mortgageAmount);
    EXPECT_EQ(listing.monthlyMortgagePayment, calculator.mortgagePayment);
    EXPECT_EQ(listing.totalMonthlyPayment, calculator.monthlyPropertyPayment);
    EXPECT_NEAR(listing.totalMonthlyPayment, 6223.18, 0.005);
    EXPECT_EQ(listing.tax, 850);
    EXPECT_NEAR(listing.additionalMonthliesPercentage + listing.monthlyMortgagePaymentPercentage
            + listing.monthlyTaxesPercentage,
        1.0, 1e-6);
}

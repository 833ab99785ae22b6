#pragma once

#include "Veltmoor/Constants/ConstantsValues.h"

#include <QString>
#include <QtGlobal>

// The calculator figures of whatever object owns them, and the rules of the four slider rows over them,
// so that the calculator screen and a calculator embedded elsewhere read, snap and derive alike.
// Amounts, rates and fractions are double precision, a knob's place single; the term and the tax whole
// numbers.
class PropertyCalculatorController
{
public:
    virtual ~PropertyCalculatorController() = default;

    // The rows of the calculator, by their index.
    enum class MortgageRow { salePrice = 0, downPayment = 1, term = 2, interestRate = 3 };
    static constexpr int rowCount = 4;

    // What a slider row shows for the present figures.
    struct RowState
    {
        QString title;
        QString subtitle;
        float knob = 0;
        float maximum = 1;
        bool enabled = true;
    };

    double propertyOfferPriceMinValue = Constants::Calculator::Default::Price::Min;
    double propertyOfferPriceMaxValue = Constants::Calculator::Default::Price::Max;
    double propertySalePrice = 0;
    double propertyDownPayment = 0;
    double propertyDownPaymentPercentage = Constants::Calculator::Default::DownPaymentPercentage;
    qint64 propertyTerm = Constants::Calculator::Default::MortgageTerm;
    double propertyInterestRate = Constants::Calculator::Default::InterestRate;
    double propertyHoaFee = 0;
    qint64 propertyRealEstateTax = 0;
    double mortgageAmount = 0;
    double mortgagePayment = 0;
    double monthlyPropertyPayment = 0;
    double totalPayment = 0;
    double totalInterest = 0;

    // The loan term of a term-slider position: 5, 7, 10, 15 or 30 years (30 below 0 or not a number).
    static qint64 termValueForSliderValue(float value);
    // The knob position of a term; 0 for a term the slider does not offer.
    static float sliderForTermValue(qint64 term);

    // The five derived figures from the sale price, down payment, rate, term, HOA fee and tax.
    void deriveCalculatorFigures();
    // The title, value text, knob and range of a row.
    RowState rowState(MortgageRow row) const;
    // A knob moved to `value`: snaps it to the row's step and sets the figures it stands for. A sale
    // price moved takes the down payment along at its fraction. Answers where the knob now stands.
    float applySliderValue(MortgageRow row, float value);
    // The sale-price knob cannot move when the slider's two ends are the same price.
    bool salePriceSliderEnabled() const;
};

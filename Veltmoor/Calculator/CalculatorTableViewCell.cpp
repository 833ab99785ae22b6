/*
 * Shows a listing's monthly cost as a total and a ring, and reports a tap to a delegate. The
 * constructor builds the labels and the chart, then awakeFromNib attaches the tap and prepares the
 * ring through PaymentPie. setUpAppearance reads figures already held by the Property and works
 * out no payment itself, so it has to be called again when they change.
 */
#include "Veltmoor/Calculator/CalculatorTableViewCell.h"

#include "Veltmoor/Calculator/PaymentPie.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/charts/PieChartView.h"

CalculatorTableViewCell::CalculatorTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::CalculatorTableViewCellIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    m_titleLabel = new platform::Label(QStringLiteral("MONTHLY PAYMENT"), contentView());
    m_titleLabel->setFont(UIFont::semiBoldFont(12));
    m_titleLabel->setTextColor(UIColor::gray(96));
    totalMonthlyPaymentLabel = new platform::Label(contentView());
    totalMonthlyPaymentLabel->setAccessibilityIdentifier(QStringLiteral("totalMonthlyPayment"));
    totalMonthlyPaymentLabel->setFont(UIFont::semiBoldFont(30));
    totalMonthlyPaymentLabel->setTextColor(UIColor::gray(51));
    totalMonthlyPaymentLabel->setAdjustsFontSizeToFitWidth(true);
    totalMonthlyPaymentLabel->setMinimumScaleFactor(0.5);
    chartView = new platform::charts::PieChartView(contentView());
    chartView->setAccessibilityIdentifier(QStringLiteral("monthlyPaymentPie"));
    // Taps on the ring open the calculator like the rest of the row.
    chartView->setAttribute(Qt::WA_TransparentForMouseEvents);
    awakeFromNib();
}

void CalculatorTableViewCell::awakeFromNib()
{
    // The handler holds a weak pointer, so a tap delivered after the row is gone does nothing.
    QPointer<CalculatorTableViewCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->notifyDelegateToShowCalculator();
    }));
    PaymentPie::configure(chartView);
}

void CalculatorTableViewCell::notifyDelegateToShowCalculator()
{
    // The delegate is optional; without one a tap has no effect.
    if (delegate)
        delegate->showCalculator();
}

void CalculatorTableViewCell::setUpAppearance(const std::shared_ptr<Property>& property)
{
    // Without a listing the row keeps whatever it showed before.
    if (!property)
        return;
    const Property& listing = *property;
    totalMonthlyPaymentLabel->setText(
        Constants::sharedFullCurrencyFormatter().string(listing.totalMonthlyPayment).value_or(QString()));
    // The ring's rotation depends on the fee and mortgage shares and on whether there is a tax at
    // all.
    const float angle = PaymentPie::monthlyRotation(float(listing.additionalMonthliesPercentage),
        float(listing.monthlyMortgagePaymentPercentage), listing.tax != 0);
    // The shares go in the order fee, mortgage, tax, and the Monthly colours have to follow that
    // same order. The last argument tells the ring whether there is a total to split.
    PaymentPie::show(chartView,
        { listing.additionalMonthliesPercentage, listing.monthlyMortgagePaymentPercentage,
            listing.monthlyTaxesPercentage },
        UIConstants::Calculator::Colors::Monthly(), double(angle), true, listing.totalMonthlyPayment > 0);
}

void CalculatorTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double inset = 20;
    // The ring is a square limited by the row's height and by two fifths of its width. In a row of
    // 375 by 120 the side is min(96, 150) = 96, so the ring starts at 259; the text is 227 wide
    // and ends at 247, 12 short of it.
    const double side = std::max(0.0, std::min(bounds.height() - 24, bounds.width() * 0.4));
    chartView->setFrame(QRectF(bounds.width() - inset - side, (bounds.height() - side) / 2, side, side));
    const double textWidth = std::max(0.0, bounds.width() - 2 * inset - side - 12);
    const double middle = bounds.height() / 2;
    m_titleLabel->setFrame(QRectF(inset, middle - 34, textWidth, 18));
    totalMonthlyPaymentLabel->setFrame(QRectF(inset, middle - 14, textWidth, 40));
}

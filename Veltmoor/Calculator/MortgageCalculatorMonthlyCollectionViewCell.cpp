/*
 * Draws one chart page of the calculator, either the monthly cost or the cost over the whole term,
 * with a ring and up to five title and figure pairs. setFigures copies the calculator's results
 * into the cell and has to come before either update method, as both read only those copies. The
 * two pages use the same labels, so each update sets the texts, titles and visibility that the
 * other may have changed, then calls layoutSubviews to close up hidden rows.
 */
#include "Veltmoor/Calculator/MortgageCalculatorMonthlyCollectionViewCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Calculator/PaymentPie.h"
#include "Veltmoor/Calculator/PropertyCalculatorController.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/charts/PieChartView.h"

#include <QCoreApplication>

#include <cmath>

namespace {

platform::Label* makeLabel(QWidget* parent, const QFont& font, const QColor& color)
{
    auto* label = new platform::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    // Two lines leave room for titles with a line break, such as the one for the building fee.
    label->setNumberOfLines(2);
    // Figures of many digits shrink rather than lose their ends.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    return label;
}

// A label's text is the whole-dollar text of the amount, or nothing when it has none.
void setDollars(platform::Label* label, double amount)
{
    label->setText(Constants::sharedFullCurrencyFormatter().string(amount).value_or(QString()));
}

QString dollarText(double amount)
{
    return Constants::sharedFullCurrencyFormatter().string(amount).value_or(QString());
}

QString localized(const char* text)
{
    // Qt returns the source text itself when no translation is installed for it.
    return QCoreApplication::translate("Calculator", text);
}

void setShown(std::initializer_list<platform::Label*> labels, bool shown)
{
    // Title and figure are passed together so that they share one state; layoutSubviews tests only
    // the figure and relies on this.
    for (platform::Label* label : labels)
        label->setHidden(!shown);
}

} // namespace

MortgageCalculatorMonthlyCollectionViewCell::MortgageCalculatorMonthlyCollectionViewCell(bool tabletLayout, QWidget* parent)
    : platform::CollectionViewCell(parent)
    , m_tablet(tabletLayout)
{
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);
    const QColor titleColor = UIColor::gray(96);
    const QColor valueColor = UIColor::gray(51);
    const double titleSize = m_tablet ? 11 : 10;
    const double valueSize = m_tablet ? 18 : 15;
    chartView = new platform::charts::PieChartView(content);
    monthlyMortgageTitleLabel = makeLabel(content, UIFont::semiBoldFont(titleSize), titleColor);
    // The total is set 5 points larger than its parts: 23 against 18 in the tablet layout, 20
    // against 15 otherwise.
    monthlyMortgageLabel = makeLabel(content, UIFont::semiBoldFont(valueSize + 5), valueColor);
    mortgagePaymentTitleLabel = makeLabel(content, UIFont::semiBoldFont(titleSize), titleColor);
    mortgagePaymentLabel = makeLabel(content, UIFont::regularFont(valueSize), valueColor);
    taxesTitleLabel = makeLabel(content, UIFont::semiBoldFont(titleSize), titleColor);
    taxesLabel = makeLabel(content, UIFont::regularFont(valueSize), valueColor);
    monthliesTitleLabel = makeLabel(content, UIFont::semiBoldFont(titleSize), titleColor);
    monthiesLabel = makeLabel(content, UIFont::regularFont(valueSize), valueColor);
    mortgageAmountTitleLabel = makeLabel(content, UIFont::semiBoldFont(titleSize), titleColor);
    mortgageAmountLabel = makeLabel(content, UIFont::regularFont(valueSize), valueColor);
    // The layout's own titles; the pages set the others.
    mortgageAmountTitleLabel->setText(QStringLiteral("MORTGAGE AMOUNT"));
    mortgagePaymentTitleLabel->setText(QStringLiteral("MORTGAGE PAYMENT"));
    monthlyMortgageTitleLabel->setText(QStringLiteral("MONTHLY PAYMENT"));
    awakeFromNib();
}

void MortgageCalculatorMonthlyCollectionViewCell::awakeFromNib()
{
    PaymentPie::configure(chartView);
    // A tap lights its slice up; the page itself does nothing with it.
    chartView->setSelectionHandler([](platform::charts::ChartViewBase*, const platform::charts::ChartDataEntry&,
                                       const platform::charts::Highlight&) { });
    // The legend is switched off only on devices other than the phone. This asks the device and
    // not the layout flag given to the constructor.
    if (!DeviceManager::sharedInstance().iPhone())
        chartView->legendEnabled = false;
}

void MortgageCalculatorMonthlyCollectionViewCell::setFigures(const PropertyCalculatorController& figures)
{
    // These are copies and nothing is redrawn here. A later change in the calculator reaches the
    // page only through another setFigures followed by an update.
    propertyHoaFee = figures.propertyHoaFee;
    propertyRealEstateTax = figures.propertyRealEstateTax;
    mortgageAmount = figures.mortgageAmount;
    mortgagePayment = figures.mortgagePayment;
    monthlyPropertyPayment = figures.monthlyPropertyPayment;
    totalPayment = figures.totalPayment;
    totalInterest = figures.totalInterest;
}

void MortgageCalculatorMonthlyCollectionViewCell::setPie(
    const QList<double>& shares, const QList<QColor>& colors, double angle, bool animate)
{
    // The caller supplies finished shares, and the ring is always told that there is a total to
    // show.
    PaymentPie::show(chartView, shares, colors, angle, animate, true);
}

void MortgageCalculatorMonthlyCollectionViewCell::updateCellContentAsMonthly(bool animate)
{
    setDollars(mortgageAmountLabel, double(mortgageAmount));
    setDollars(mortgagePaymentLabel, double(mortgagePayment));
    setDollars(monthlyMortgageLabel, double(monthlyPropertyPayment));
    // The tax goes into monthiesLabel and the building fee into taxesLabel, each with its matching
    // title set beside it. Go by these titles and not by the label names when changing a row; the
    // fee also stands above the tax in the layout.
    setDollars(monthiesLabel, double(propertyRealEstateTax));
    monthliesTitleLabel->setText(QStringLiteral("Taxes").toUpper());
    setDollars(taxesLabel, double(propertyHoaFee));
    taxesTitleLabel->setText(QStringLiteral("Building\nMonthlies").toUpper());
    // A page that showed the lifetime figures before gets its monthly titles back.
    mortgagePaymentTitleLabel->setText(QStringLiteral("MORTGAGE PAYMENT"));
    monthlyMortgageTitleLabel->setText(QStringLiteral("MONTHLY PAYMENT"));
    // A fee or tax of zero takes its row off the page, title included.
    setShown({ taxesLabel, taxesTitleLabel }, propertyHoaFee != 0);
    setShown({ monthiesLabel, monthliesTitleLabel }, propertyRealEstateTax != 0);

    const double total = monthlyPropertyPayment;
    // Shares are fractions of the monthly total, and the tax gets what the other two leave, so the
    // three add up to one. With a fee of 500, a mortgage payment of 3000 and a total of 4000 they
    // are 0.125, 0.75 and 0.125. A total of zero gives no meaningful shares, which is why the ring
    // is also passed total > 0.
    const double building = propertyHoaFee / total;
    const double mortgage = mortgagePayment / total;
    const double rest = 1.0 - building;
    const double taxes = rest - mortgage;
    const float angle = PaymentPie::monthlyRotation(float(building), float(mortgage), propertyRealEstateTax != 0);
    PaymentPie::show(chartView, { building, mortgage, taxes },
        UIConstants::Calculator::Colors::Monthly(), double(angle), animate, total > 0);
    // The rows shown and the length of their texts may have changed, so the frames are worked out
    // again at once.
    layoutSubviews();
}

void MortgageCalculatorMonthlyCollectionViewCell::updateCellContentAsOverall(bool animate)
{
    const double principal = mortgageAmount;
    const double interest = totalInterest;
    const double total = principal + interest;
    // Interest is taken as the remainder, so the two shares fill the ring exactly. A principal of
    // 300,000 with 100,000 of interest gives 0.75 and 0.25.
    const double principalShare = principal / total;
    const double interestShare = 1.0 - principalShare;

    setDollars(mortgageAmountLabel, double(principal));
    // Long whole-dollar texts (a million and up) take the short form beside the ring.
    auto shortened = [this](double amount) {
        // The length of the text decides, not the amount: $999,999 has 8 characters and stays
        // whole, $1,000,000 has 10 and is shortened. The lifetime total and the mortgage amount
        // don't pass through here and keep their full text.
        const QString whole = dollarText(amount);
        return whole.size() > 9 ? shortCurrencyFormatter.string(amount).value_or(QString()) : whole;
    };
    const QString principalText = shortened(double(principal));
    setDollars(monthlyMortgageLabel, double(total));
    monthlyMortgageTitleLabel->setText(localized("LIFETIME PAYMENTS"));
    // The pair that holds the building fee on the monthly page carries the interest here, and the
    // mortgage payment pair carries the principal.
    taxesLabel->setText(shortened(double(interest)));
    taxesTitleLabel->setText(localized("INTEREST"));
    mortgagePaymentLabel->setText(principalText);
    mortgagePaymentTitleLabel->setText(localized("PRINCIPAL"));
    setShown({ monthiesLabel, monthliesTitleLabel }, false);
    // The monthly page hides this pair when there is no building fee, so it has to be brought back
    // for the interest.
    setShown({ taxesLabel, taxesTitleLabel }, true);

    // The angle is half the interest slice: a share of 0.25 spans 90 degrees and gives 45.
    const double degrees = interestShare * 360.0;
    const double angle = degrees / 2.0;
    PaymentPie::show(chartView, { principalShare, interestShare }, UIConstants::Calculator::Colors::Overall(), angle,
        animate, total > 0);
    layoutSubviews();
}

void MortgageCalculatorMonthlyCollectionViewCell::updateConstraintsForDevice()
{
    // The phone keeps the insets it already has; other devices get 20 on every side but the top.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    containerTopConstraint = 0;
    containerBottomConstraint = 20;
    containerLeadingConstraint = 20;
    containerTrailingConstraint = 20;
    layoutSubviews();
}

void MortgageCalculatorMonthlyCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds().adjusted(
        containerLeadingConstraint, containerTopConstraint, -containerTrailingConstraint, -containerBottomConstraint);
    // A cell without a size yet, or smaller than its insets, keeps its old frames.
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // The figures in reading order: the total first, then its parts, then the loan.
    const QList<std::pair<platform::Label*, platform::Label*>> rows = {
        { monthlyMortgageTitleLabel, monthlyMortgageLabel },
        { mortgagePaymentTitleLabel, mortgagePaymentLabel },
        { taxesTitleLabel, taxesLabel },
        { monthliesTitleLabel, monthiesLabel },
        { mortgageAmountTitleLabel, mortgageAmountLabel },
    };
    // Hidden figures close up, so the ones shown stay together.
    QList<std::pair<platform::Label*, platform::Label*>> shown;
    for (const auto& row : rows) {
        if (!row.second->isHiddenView())
            shown.append(row);
    }
    // The ring stands beside the figures only when the area is clearly wider than high. At 500 by
    // 300 the limit is 360, so it does: its side is min(300, 250) = 250 and the figures get the
    // remaining 238 after a gap of 12.
    const bool sideBySide = area.width() > area.height() * 1.2;
    QRectF pieRect;
    QRectF figures;
    if (sideBySide) {
        const double side = std::min(area.height(), area.width() * 0.5);
        pieRect = QRectF(area.left(), area.center().y() - side / 2, side, side);
        figures = QRectF(pieRect.right() + 12, area.top(), area.right() - pieRect.right() - 12, area.height());
    } else {
        figures = QRectF(area.left(), area.top(), area.width(), area.height());
    }
    // Each title and each figure takes the height its text needs at the width it has (a title such as
    // BUILDING over MONTHLIES takes two lines), so that no text runs into the next.
    auto needed = [&figures](platform::Label* label) {
        // The height is measured at the full column width and rounded up, so a fraction of a point
        // can't cut the text. The column is captured by reference; stacking the ring on top later
        // moves it but keeps its width, so heights measured before and after agree.
        return std::ceil(label->sizeThatFits(QSizeF(figures.width(), 0)).height());
    };
    constexpr double rowGap = 6;
    double figuresHeight = 0;
    for (const auto& [title, value] : shown)
        figuresHeight += needed(title) + needed(value);
    // There is one gap fewer than there are rows, and none when no row is shown.
    figuresHeight += rowGap * double(std::max<qsizetype>(0, shown.size() - 1));
    if (!sideBySide) {
        // The ring above the figures takes what they leave, at most a little more than half the page.
        const double side
            = std::max(0.0, std::min({ area.width(), area.height() * 0.55, area.height() - figuresHeight - 8 }));
        // In an area of 320 by 480 with figures 200 high, the side is the least of 320, 264 and
        // 272. The ring is then 264 high and the figures start at 272 with 208 to use.
        pieRect = QRectF(area.center().x() - side / 2, area.top(), side, side);
        figures = QRectF(area.left(), pieRect.bottom() + 8, area.width(), area.bottom() - pieRect.bottom() - 8);
    }
    chartView->setFrame(pieRect);
    // Spare room goes between the rows, up to a row's usual spacing; the block stands centred.
    const double spare = std::max(0.0, figures.height() - figuresHeight);
    // Continuing that example with five rows, the spare 8 is split over four gaps and each grows
    // from 6 to 8. A gap never exceeds 18, and a single row skips the division by zero gaps.
    const double gap = shown.size() > 1 ? rowGap + std::min(spare / double(shown.size() - 1), 12.0) : 0;
    // figuresHeight already contains the basic gaps, so only their widening is added: 200 + 2 * 4
    // = 208.
    const double used = figuresHeight + (gap - rowGap) * double(std::max<qsizetype>(0, shown.size() - 1));
    // Figures taller than their area start at its top edge, as centring them would push the total
    // up out of it.
    double y = figures.top() + std::max(0.0, (figures.height() - used) / 2);
    for (const auto& [title, value] : shown) {
        const double titleHeight = needed(title);
        const double valueHeight = needed(value);
        title->setFrame(QRectF(figures.left(), y, figures.width(), titleHeight));
        value->setFrame(QRectF(figures.left(), y + titleHeight, figures.width(), valueHeight));
        y += titleHeight + valueHeight + gap;
    }
}

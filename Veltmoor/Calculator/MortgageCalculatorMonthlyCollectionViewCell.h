#pragma once

#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

class PropertyCalculatorController;

namespace platform {
class Label;
namespace charts {
class PieChartView;
}
} // namespace platform

// One page of the calculator's chart area: what owning costs a month (mortgage payment, building
// monthlies, taxes) or what the loan costs over its life (principal, interest), as a ring with the
// dollar figures beside it. The host copies seven figures in, then asks for one of the two pages.
class MortgageCalculatorMonthlyCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    // The phone layout puts the ring beside the figures; the tablet's square page puts it above them.
    explicit MortgageCalculatorMonthlyCollectionViewCell(bool tabletLayout = false, QWidget* parent = nullptr);

    QPointer<platform::Label> mortgageAmountLabel;
    QPointer<platform::Label> monthlyMortgageLabel;
    QPointer<platform::Label> mortgagePaymentLabel;
    // Monthly page: the HOA fee; lifetime page: the interest.
    QPointer<platform::Label> taxesLabel;
    QPointer<platform::charts::PieChartView> chartView;
    QPointer<platform::Label> mortgagePaymentTitleLabel;
    QPointer<platform::Label> taxesTitleLabel;
    QPointer<platform::Label> mortgageAmountTitleLabel;
    QPointer<platform::Label> monthlyMortgageTitleLabel;
    // Insets of the page's content, in points.
    double containerLeadingConstraint = 16;
    double containerBottomConstraint = 8;
    double containerTopConstraint = 8;
    double containerTrailingConstraint = 16;
    // Monthly page: the real-estate tax; hidden on the lifetime page.
    QPointer<platform::Label> monthiesLabel;
    QPointer<platform::Label> monthliesTitleLabel;

    double propertyHoaFee = 0;
    qint64 propertyRealEstateTax = 0;
    double mortgageAmount = 0;
    double mortgagePayment = 0;
    double monthlyPropertyPayment = 0;
    double totalPayment = 0;
    double totalInterest = 0;

    void awakeFromNib();
    // Copies the seven figures the pages show from the calculator that owns them.
    void setFigures(const PropertyCalculatorController& figures);
    void updateCellContentAsMonthly(bool animate);
    void updateCellContentAsOverall(bool animate);
    void updateConstraintsForDevice();

    bool tabletLayout() const { return m_tablet; }

protected:
    void layoutSubviews() override;

private:
    void setPie(const QList<double>& shares, const QList<QColor>& colors, double angle, bool animate);

    ShortCurrencyFormatter shortCurrencyFormatter;
    bool m_tablet = false;
};

// The calculator modal and its screen on the phone and the tablet, its chart pages, the slider rows, the
// payment summary row and the building's valuation row, driven through the window, with gallery pictures.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Calculator/CalculatorMortgageChildViewController.h"
#include "Veltmoor/Calculator/CalculatorSliderTableViewCell.h"
#include "Veltmoor/Calculator/CalculatorTableViewCell.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Calculator/MortgageCalculatorMonthlyCollectionViewCell.h"
#include "Veltmoor/Calculator/ValuationCell.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/NavigationItem.h"

#include "support/Gallery.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/charts/PieChartView.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Row = PropertyCalculatorController::MortgageRow;
using platform::charts::PieChartView;

// Builds a listing from JSON alone. A fee or tax that is not given leaves its key out altogether,
// so a test can tell a missing fee (nullopt) from a fee of zero. The id 41 is the one the
// breadcrumb check expects.
std::shared_ptr<Property> listing(double price, std::optional<double> hoa = std::nullopt, std::optional<int> tax = std::nullopt)
{
    QJsonObject json { { "id", 41 }, { "listing_price", price } };
    if (hoa)
        json.insert("hoa_fee", *hoa);
    if (tax)
        json.insert("real_estate_tax", *tax);
    return std::make_shared<Property>(json);
}

// The slice sizes in drawing order: fee, mortgage payment, tax on a monthly ring, and principal,
// interest on a lifetime one. A ring without data gives an empty list, so a comparison fails with
// a message instead of reading a data set that is not there.
QList<double> shares(const PieChartView* pie)
{
    QList<double> values;
    if (pie->data() && !pie->data()->dataSets.isEmpty()) {
        for (const auto& entry : pie->data()->dataSets.first().entries)
            values << entry.y;
    }
    return values;
}

// The colours of the same first data set, behind the same guard as the slice sizes.
QList<QColor> colours(const PieChartView* pie)
{
    return pie->data() && !pie->data()->dataSets.isEmpty() ? pie->data()->dataSets.first().colors : QList<QColor>();
}

// Names the device in failure traces and in picture file names, so the phone's and the tablet's
// picture from one loop do not overwrite each other.
QString deviceName(bool tablet)
{
    return tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
}

// The window point of a slider's track that stands for `position`.
QPointF trackPoint(const platform::Slider* slider, float position)
{
    const QRectF track = slider->trackRect();
    // The search begins at the track's left end, which stays the answer unless some other point
    // comes strictly closer to the wanted value.
    double best = track.left();
    // Finds the place by trial: it steps a quarter of a point at a time, from one knob's width
    // before the track to one after it, and asks the slider what value each x stands for. The
    // helper therefore needs no copy of the slider's own conversion and follows it if that
    // changes.
    for (double x = track.left() - platform::Slider::thumbSize; x <= track.right() + platform::Slider::thumbSize; x += 0.25) {
        // Strictly nearer only: when neighbouring points give the same value, the first one found
        // is kept.
        if (std::abs(slider->valueAt(x) - position) < std::abs(slider->valueAt(best) - position))
            best = x;
    }
    return QPointF(best, track.center().y());
}

// Drags a slider's knob, through the window, to the place of `position`.
void dragSlider(platform::Slider* slider, float position)
{
    // The ends by overshooting them, as a finger does: a point of the track stands for a range of values.
    QPointF to = trackPoint(slider, position);
    // The comparison is with the slider's own maximum, not with 1, because the down payment row
    // ends at 0.9. From there on the target moves one knob's width past the track's right end.
    if (position >= slider->maximumValue())
        to.setX(slider->trackRect().right() + platform::Slider::thumbSize);
    // The press has to land on the knob where it stands now, so its rectangle is read just before
    // the drag. Settling afterwards lets the snapped value and the redrawn labels arrive before
    // the caller checks them.
    uitest::drag(slider, slider->thumbRect().center(), to);
    testsupport::settle();
}

// Shared ground for the screen tests. A test calls useDevice for a bare window, to put single
// cells in, or open for the whole modal, which calls useDevice itself. Either call replaces the
// window, so cells and screens obtained before it must not be used afterwards.
class CalculatorScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept as a member as well as handed to the service, because the tests read the
        // breadcrumbs it collects.
        crashReporter = std::make_shared<networktest::SpyCrashReporter>();
        platform::services::CrashReporter::setShared(crashReporter);
        // The registry is shared by the whole process. Emptying it before registering gives each
        // test the same set of scenes, whatever ran earlier; open depends on them to build the
        // modal.
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        // One test checks which calculator this shared manager holds, so no test may begin with
        // the one left by another.
        OnboardingProcessManager::sharedManager().reset();
    }
    void TearDown() override
    {
        // A plain pointer that is not deleted here; it is cleared before the window goes, so it
        // never points at a destroyed screen.
        root = nullptr;
        fixture.reset();
        // The link test gives the manager a shell that lives in the test's own stack frame and
        // leaves it set, so the pointer is dropped here before another test can reach it.
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::services::CrashReporter::setShared(nullptr);
        DeviceManager::sharedInstance().reset();
    }

    // Can be called again and again within one test, as the loops over both devices do. The old
    // window is destroyed first, then the new profile is set up, and only then is a fresh root
    // controller made in it.
    void useDevice(bool tablet)
    {
        fixture.reset();
        const platform::DeviceProfile profile = tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone();
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        // Reset after the new profile is in place and before the first controller is built, so
        // that nothing made below works from what the shared manager held for the former device.
        DeviceManager::sharedInstance().reset();
        fixture->screen->show(); // clicks reach shown views only
        root = new platform::ViewController;
        fixture->show(root);
    }

    // The modal as each device opens it: presented over a screen on the phone; on the tablet handed to
    // the shell, which shows it in its frame.
    CalculatorViewController* open(std::shared_ptr<Property> property, bool tablet = false)
    {
        // Done for every opening, so a test may open several modals in a row; the former one goes
        // with its window.
        useDevice(tablet);
        platform::NavigationController* stack = nullptr;
        if (tablet) {
            stack = Storyboard::Instantiate::Calculator::iPadEntryVC(property);
            if (!stack)
                return nullptr;
            // Only the size of the frame is used. The modal sits at the root view's origin here,
            // since no shell places it.
            const QRectF frame = UIConstants::iPad::Modal::Calculator::Frame.value();
            // The containment steps go in this order: the child is added, its view is put under
            // the root's view, sized and shown, and didMove closes the sequence.
            root->addChild(stack);
            stack->view()->setParent(root->view());
            stack->view()->setFrame(QRectF(QPointF(0, 0), frame.size()));
            stack->view()->show();
            stack->didMove(root);
        } else {
            stack = qobject_cast<platform::NavigationController*>(StoryboardNames::viewController(
                StoryboardName::calculators, Storyboard::Instantiate::Calculator::NavigationScene));
            if (!stack)
                return nullptr;
            // The phone's scene comes from the storyboard without a listing, so the listing is set
            // by hand here. It has to be there before the modal is presented, because the
            // breadcrumb and the price range are taken from it as the screen loads.
            auto* calculator = qobject_cast<CalculatorViewController*>(stack->viewControllers().value(0));
            calculator->property = std::move(property);
            root->present(stack, false);
        }
        // Lets loading, embedding and layout finish, so callers find filled cells straight away.
        testsupport::settle();
        modalStack = stack;
        return qobject_cast<CalculatorViewController*>(stack->viewControllers().value(0));
    }

    // Uses the enum's value as the row number in section 0, so the order of MortgageRow is also
    // the order on screen. Gives null when the table has no cell for that row or the cell is of
    // another type.
    static CalculatorSliderTableViewCell* row(CalculatorMortgageChildViewController* screen, Row which)
    {
        return dynamic_cast<CalculatorSliderTableViewCell*>(screen->tableView->cellForRow({ 0, int(which) }));
    }
    // The index comes first in the path because each page is a section of its own with a single
    // item, unlike the slider rows, which share section 0.
    static MortgageCalculatorMonthlyCollectionViewCell* page(CalculatorMortgageChildViewController* screen, int index)
    {
        return dynamic_cast<MortgageCalculatorMonthlyCollectionViewCell*>(screen->collectionView->cellForItem({ index, 0 }));
    }

    std::shared_ptr<networktest::SpyCrashReporter> crashReporter;
    std::unique_ptr<uitest::ScreenFixture> fixture;
    platform::ViewController* root = nullptr;
    // Clears itself when the stack is destroyed, which root, a plain pointer, does not. The
    // tablet's pictures are taken from this stack's view.
    QPointer<platform::NavigationController> modalStack;
};

} // namespace

// ---- The chart page

TEST_F(CalculatorScreens, TheMonthlyPageSharesAndTurnsItsRing)
{
    // The cell below is a local that is never put in the window; the device is still chosen first,
    // so that the cell is built under the phone's profile.
    useDevice(false);
    MortgageCalculatorMonthlyCollectionViewCell page;
    page.setFrame(QRectF(0, 0, 390, 290));
    EXPECT_EQ(page.chartView->holeRadiusPercent, 0.77);
    EXPECT_EQ(page.chartView->transparentCircleRadiusPercent, 0);
    EXPECT_FALSE(page.chartView->drawEntryLabelsEnabled);
    EXPECT_TRUE(page.chartView->rotationEnabled);
    EXPECT_TRUE(page.chartView->highlightPerTapEnabled);
    EXPECT_TRUE(page.chartView->descriptionText.isEmpty());
    // One line per mix of fee, tax and payment. The expected shares are parts of the total: with
    // no fee, a payment of 3,500 and a tax of 500 make 4,000, so the slices are 0, 0.875 and
    // 0.125.
    struct Case
    {
        const char* name;
        float hoa;
        qint64 tax;
        float payment;
        QList<double> shares;
        double angle;
        bool hoaShown;
        bool taxShown;
    };
    // The angle centres the payment slice on nine o'clock: 540 less 360 times the fee's share less
    // 180 times the payment's. For shares of 0.2 and 0.7 that is 540 - 72 - 126 = 342, and 342 +
    // 72 + 126 = 540, a full turn past 180. The angle is not brought under 360: the first case
    // expects 382.5.
    const QList<Case> cases = {
        { "no fee", 0, 500, 3500, { 0, 0.875, 0.125 }, 540 - 157.5, false, true },
        { "no tax, a quarter in fees", 1000, 0, 3000, { 0.25, 0.75, 0 }, 315, true, false },
        { "fee, payment and tax", 1000, 500, 3500, { 0.2, 0.7, 0.1 }, 540 - 72 - 126, true, true },
    };
    const QList<QColor> monthly = UIConstants::Calculator::Colors::Monthly();
    // One cell serves all the cases, so what one case hides the next must show again: the tax is
    // hidden in the second case and back in the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.propertyHoaFee = c.hoa;
        page.propertyRealEstateTax = c.tax;
        page.mortgagePayment = c.payment;
        // The cell does not add up the total itself. It is set here, as the screen would set it,
        // and the shares are taken from it.
        page.monthlyPropertyPayment = c.payment + c.hoa + float(c.tax);
        page.mortgageAmount = 800'000;
        page.updateCellContentAsMonthly(false);
        const QList<double> drawn = shares(page.chartView);
        ASSERT_EQ(drawn.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(drawn.at(i), c.shares.at(i), 1e-6) << i;
        EXPECT_NEAR(page.chartView->rotationAngle, c.angle, 1e-3);
        EXPECT_EQ(colours(page.chartView), monthly);
        // The label names mislead: taxesLabel and its title carry the building's fee and depend on
        // it, while monthiesLabel and its title carry the tax. The title texts checked after the
        // loop show the same pairing.
        EXPECT_EQ(page.taxesLabel->isHiddenView(), !c.hoaShown);
        EXPECT_EQ(page.taxesTitleLabel->isHiddenView(), !c.hoaShown);
        EXPECT_EQ(page.monthiesLabel->isHiddenView(), !c.taxShown);
        EXPECT_EQ(page.monthliesTitleLabel->isHiddenView(), !c.taxShown);
        EXPECT_FALSE(page.chartView->data()->dataSets.first().drawValuesEnabled);
    }
    // The texts are those of the last case: 3,500 + 1,000 + 500 = 5,000 in the middle.
    EXPECT_EQ(page.taxesTitleLabel->text(), "BUILDING\nMONTHLIES");
    EXPECT_EQ(page.monthliesTitleLabel->text(), "TAXES");
    EXPECT_EQ(page.monthlyMortgageLabel->text(), "$5,000");
    EXPECT_EQ(page.taxesLabel->text(), "$1,000");
    EXPECT_EQ(page.monthiesLabel->text(), "$500");
    EXPECT_EQ(page.mortgageAmountLabel->text(), "$800,000");
}

// Guards the divisions behind the shares. With a total that is zero, negative or not a number the
// cell must draw one whole slice and still show amounts in dollars.
TEST_F(CalculatorScreens, ANothingToShareOutShowsANeutralRingWithTheDollarTexts)
{
    useDevice(false);
    MortgageCalculatorMonthlyCollectionViewCell page;
    page.setFrame(QRectF(0, 0, 390, 290));
    // Monthly total 0, then a lifetime of nothing: one full ring in the lightest tint at angle 0.
    page.updateCellContentAsMonthly(false);
    EXPECT_EQ(shares(page.chartView), QList<double> { 1 });
    EXPECT_EQ(colours(page.chartView), QList<QColor> { UIConstants::Calculator::Colors::Monthly().last() });
    EXPECT_EQ(page.chartView->rotationAngle, 0);
    EXPECT_EQ(page.monthlyMortgageLabel->text(), "$0");
    // The same untouched cell drawn as the lifetime page: principal and interest both have their
    // initial values and sum to nothing.
    page.updateCellContentAsOverall(false);
    EXPECT_EQ(shares(page.chartView), QList<double> { 1 });
    EXPECT_EQ(page.chartView->rotationAngle, 0);
    EXPECT_EQ(page.mortgagePaymentLabel->text(), "$0");
    // A negative total, and a share that is not a number, never reach the ring either.
    page.monthlyPropertyPayment = -10;
    // Divided as it stands, this would be a share of 5 / -10 = -0.5, which no ring can show.
    page.mortgagePayment = 5;
    page.updateCellContentAsMonthly(false);
    EXPECT_EQ(shares(page.chartView), QList<double> { 1 });
    page.monthlyPropertyPayment = 100;
    // The total is a usable 100 this time, so a check of the total alone would let this through;
    // the shares have to be checked too.
    page.mortgagePayment = std::nanf("");
    page.updateCellContentAsMonthly(false);
    EXPECT_EQ(shares(page.chartView), QList<double> { 1 });
}

TEST_F(CalculatorScreens, TheLifetimePageShortensMillionsAndHidesTheTax)
{
    useDevice(false);
    MortgageCalculatorMonthlyCollectionViewCell page;
    page.setFrame(QRectF(0, 0, 390, 290));
    // The tax and the fee are set although the lifetime page has no use for them: the tax labels
    // must stay hidden all the same, and the fee's label must show the interest.
    page.propertyRealEstateTax = 850;
    page.propertyHoaFee = 1200;
    // The expected short texts come from the application's own formatter, so the test fixes which
    // amounts are shortened and not how the short form is spelled.
    ShortCurrencyFormatter shortened;
    page.mortgageAmount = 1'200'000;
    page.totalInterest = 1'053'512;
    page.updateCellContentAsOverall(false);
    EXPECT_EQ(page.mortgagePaymentLabel->text(), shortened.string(1'200'000).value());
    EXPECT_EQ(page.taxesLabel->text(), shortened.string(1'053'512).value());
    // Only the two slice amounts are shortened. The sum, 1,200,000 + 1,053,512, and the loan stay
    // written out in full even above a million.
    EXPECT_EQ(page.monthlyMortgageLabel->text(), "$2,253,512");
    EXPECT_EQ(page.mortgageAmountLabel->text(), "$1,200,000");
    EXPECT_TRUE(page.monthiesLabel->isHiddenView());
    EXPECT_TRUE(page.monthliesTitleLabel->isHiddenView());
    EXPECT_FALSE(page.taxesLabel->isHiddenView());
    EXPECT_EQ(page.mortgagePaymentTitleLabel->text(), "PRINCIPAL");
    EXPECT_EQ(page.taxesTitleLabel->text(), "INTEREST");
    EXPECT_EQ(page.monthlyMortgageTitleLabel->text(), "LIFETIME PAYMENTS");
    EXPECT_EQ(colours(page.chartView), UIConstants::Calculator::Colors::Overall());

    // Below a million the slice amounts are written in full as well: 400,000 + 351,170 = 751,170.
    page.mortgageAmount = 400'000;
    page.totalInterest = 351'170;
    page.updateCellContentAsOverall(false);
    EXPECT_EQ(page.mortgagePaymentLabel->text(), "$400,000");
    EXPECT_EQ(page.taxesLabel->text(), "$351,170");
    EXPECT_EQ(page.monthlyMortgageLabel->text(), "$751,170");

    // A quarter of interest: the principal centred on nine o'clock.
    page.mortgageAmount = 300;
    page.totalInterest = 100;
    page.updateCellContentAsOverall(false);
    // The principal takes three quarters, or 270 degrees. Starting at 45, its middle lies at 45 +
    // 135 = 180. Both shares are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(shares(page.chartView), (QList<double> { 0.75, 0.25 }));
    EXPECT_EQ(page.chartView->rotationAngle, 45);

    // Drawn again as the monthly page, it takes back its monthly titles.
    page.mortgagePayment = 3000;
    // Cells are reused between pages, so each update must set every title it needs rather than
    // rely on those a new cell starts with.
    page.monthlyPropertyPayment = 5050;
    page.updateCellContentAsMonthly(false);
    EXPECT_EQ(page.mortgagePaymentTitleLabel->text(), "MORTGAGE PAYMENT");
    EXPECT_EQ(page.monthlyMortgageTitleLabel->text(), "MONTHLY PAYMENT");
}

TEST_F(CalculatorScreens, PagesAnimateOnlyWhenAskedAndTheTabletSetsItsInsets)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(deviceName(tablet).toStdString());
        useDevice(tablet);
        MortgageCalculatorMonthlyCollectionViewCell page(tablet);
        page.setFrame(QRectF(0, 0, 400, 400));
        page.monthlyPropertyPayment = page.mortgagePayment = 100;
        // The animation count is read before each step and compared as a difference, so it does
        // not matter whether building the cell already counted one.
        const int before = page.chartView->lastAnimation().count;
        page.updateCellContentAsMonthly(false);
        EXPECT_EQ(page.chartView->lastAnimation().count, before);
        page.updateCellContentAsMonthly(true);
        EXPECT_EQ(page.chartView->lastAnimation().count, before + 1);
        EXPECT_EQ(page.chartView->lastAnimation().yAxisDuration, 1.0);
        // The insets are remembered before the call, because on the phone the call must leave them
        // exactly as they were, whatever their values; only the tablet has fixed ones.
        const double insets[] = { page.containerTopConstraint, page.containerBottomConstraint,
            page.containerLeadingConstraint, page.containerTrailingConstraint };
        page.updateConstraintsForDevice();
        if (tablet) {
            EXPECT_EQ(page.containerTopConstraint, 0);
            EXPECT_EQ(page.containerBottomConstraint, 20);
            EXPECT_EQ(page.containerLeadingConstraint, 20);
            EXPECT_EQ(page.containerTrailingConstraint, 20);
            EXPECT_FALSE(page.chartView->legendEnabled);
        } else {
            EXPECT_EQ(page.containerTopConstraint, insets[0]);
            EXPECT_EQ(page.containerBottomConstraint, insets[1]);
            EXPECT_EQ(page.containerLeadingConstraint, insets[2]);
            EXPECT_EQ(page.containerTrailingConstraint, insets[3]);
        }
    }
}

TEST_F(CalculatorScreens, ASliderRowTakesTheBrandColourAndKeepsItsTextsWhenSelected)
{
    useDevice(false);
    CalculatorSliderTableViewCell cell;
    EXPECT_EQ(cell.cellSlider->minimumTrackTintColor(), UIConstants::BaseColors::First());
    cell.cellTitleLabel->setText(QStringLiteral("TERM"));
    cell.cellSubtitleLabel->setText(QStringLiteral("30 years"));
    cell.cellSlider->setValue(1);
    cell.setSelected(true, false);
    // Selected and then released, once without and once with animation: neither way may reset the
    // texts or move the knob.
    cell.setSelected(false, true);
    EXPECT_EQ(cell.cellTitleLabel->text(), "TERM");
    EXPECT_EQ(cell.cellSubtitleLabel->text(), "30 years");
    EXPECT_EQ(cell.cellSlider->value(), 1.0f);
}

// ---- The modal and its screen

TEST_F(CalculatorScreens, TheModalOpensOnTheListingsFiguresOnBothDevices)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(deviceName(tablet).toStdString());
        // The spy outlives both passes of the loop. Without this the tablet's pass would find the
        // phone's breadcrumb in the list too, and the exact comparison below would fail.
        crashReporter->breadcrumbs.clear();
        CalculatorViewController* modal = open(listing(1'000'000, 1200, 850), tablet);
        ASSERT_TRUE(modal);
        CalculatorMortgageChildViewController* screen = modal->calculator();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->parentVC, modal);
        EXPECT_EQ(crashReporter->breadcrumbs,
            QStringList { QStringLiteral("Navigating to CalculatorViewController, property ID: 41") });
        // The modal makes itself known to the onboarding manager and to its coach marks, yet
        // offers no marks: the count is 0 although the controller and its data source are in
        // place.
        EXPECT_EQ(OnboardingProcessManager::sharedManager().calculatorViewController, modal);
        ASSERT_TRUE(modal->coachMarksController);
        EXPECT_EQ(modal->coachMarksController->dataSource, modal);
        EXPECT_TRUE(modal->coachMarksController->allowOverlayTap);
        EXPECT_EQ(modal->numberOfCoachMarks(modal->coachMarksController.get()), 0);
        EXPECT_EQ(modal->supportedOrientations(),
            tablet ? platform::InterfaceOrientationMask::landscape : platform::InterfaceOrientationMask::portrait);

        // The slider runs from 0.3 to 1.5 times the listing's price. At 1,000,000 the knob
        // therefore stands at (1,000,000 - 300,000) / 1,200,000 = 0.5833, which is checked below.
        EXPECT_EQ(screen->propertyOfferPriceMinValue, 300'000.0f);
        EXPECT_EQ(screen->propertyOfferPriceMaxValue, 1'500'000.0f);
        ASSERT_EQ(screen->tableView->numberOfRows(0), 4);
        // Listed in the order of the rows, because the loop turns its counter directly into a
        // MortgageRow.
        const QStringList subtitles = { "$1,000,000", "20% ($200,000)", "30 years", "4.75%" };
        for (int i = 0; i < 4; ++i) {
            CalculatorSliderTableViewCell* cell = row(screen, Row(i));
            ASSERT_TRUE(cell) << i;
            EXPECT_EQ(cell->cellSubtitleLabel->text(), subtitles.at(i));
        }
        EXPECT_NEAR(row(screen, Row::salePrice)->cellSlider->value(), 0.5833, 1e-4);
        EXPECT_EQ(row(screen, Row::downPayment)->cellSlider->maximumValue(), 0.9f);
        MortgageCalculatorMonthlyCollectionViewCell* monthly = page(screen, 0);
        ASSERT_TRUE(monthly);
        EXPECT_EQ(monthly->tabletLayout(), tablet);
        // The payment of 4,173.18 on a loan of 800,000, plus the fee of 1,200 and the tax of 850;
        // the label rounds the sum to whole dollars.
        EXPECT_NEAR(screen->monthlyPropertyPayment, 6223.17, 0.01);
        EXPECT_EQ(monthly->monthlyMortgageLabel->text(), "$6,223");
        EXPECT_EQ(screen->pageControl->numberOfPages(), 2);
        if (tablet) {
            // On the tablet a page is a square as wide as the collection view. The phone has a
            // header of fixed height instead, its width cut down to whole points.
            const double width = screen->collectionView->bounds().width();
            EXPECT_EQ(screen->sizeForItem(screen->collectionView, nullptr, { 0, 0 }), QSizeF(width, width));
        } else {
            EXPECT_EQ(screen->headerSize(),
                QSizeF(std::floor(screen->view()->bounds().width()), UIConstants::Calculator::Mortgage::Header::Height()));
        }
        testsupport::saveToGallery(tablet ? modalStack->view() : static_cast<QWidget*>(fixture->window),
            QStringLiteral("calculator-%1.png").arg(deviceName(tablet)));
    }
}

// The listing's summary row and the calculator it opens show one set of figures, worked out by the same
// formulas: at prices where single and double precision part by dollars, with fees in cents and taxes,
// the row's total is the monthly page's, to the last digit of what each keeps.
TEST_F(CalculatorScreens, TheSummaryRowAndTheModalShowTheSameFigures)
{
    struct Case
    {
        double price;
        std::optional<double> hoa;
        std::optional<int> tax;
    };
    // The last price, 16,777,217, is the first whole number single precision cannot hold. The
    // first has a fee with cents and a tax; the second leaves the fee out and the third the tax,
    // so missing values are covered as well.
    const Case cases[] = { { 45'000'000, 12'345.67, 41'234 }, { 44'999'999, std::nullopt, 38'000 },
        { 38'888'888, 9'999.99, std::nullopt }, { 999'999, 1'234.56, 850 }, { 16'777'217, 0, 1 } };
    for (bool tablet : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(deviceName(tablet)).arg(c.price, 0, 'f', 0).toStdString());
            const std::shared_ptr<Property> property = listing(c.price, c.hoa, c.tax);
            CalculatorTableViewCell summary;
            summary.setUpAppearance(property);
            CalculatorViewController* modal = open(property, tablet);
            ASSERT_TRUE(modal && modal->calculator());
            CalculatorMortgageChildViewController* screen = modal->calculator();
            // The comparisons have no tolerance on purpose. The listing and the screen each work
            // the figures out, and any difference in formula, order of adding or precision would
            // show here.
            EXPECT_EQ(screen->mortgageAmount, property->mortgageAmount);
            EXPECT_EQ(screen->mortgagePayment, property->monthlyMortgagePayment);
            EXPECT_EQ(screen->monthlyPropertyPayment, property->totalMonthlyPayment);
            MortgageCalculatorMonthlyCollectionViewCell* monthly = page(screen, 0);
            ASSERT_TRUE(monthly);
            EXPECT_EQ(monthly->monthlyMortgageLabel->text(), summary.totalMonthlyPaymentLabel->text());
            EXPECT_EQ(monthly->mortgagePaymentLabel->text(),
                Constants::sharedFullCurrencyFormatter().string(double(property->monthlyMortgagePayment)).value());
            EXPECT_EQ(monthly->mortgageAmountLabel->text(),
                Constants::sharedFullCurrencyFormatter().string(double(property->mortgageAmount)).value());
        }
    }
}

TEST_F(CalculatorScreens, DraggingTheSlidersSnapsAndRedrawsThePageInView)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(deviceName(tablet).toStdString());
        CalculatorViewController* modal = open(listing(1'000'000, 1200, 850), tablet);
        ASSERT_TRUE(modal);
        CalculatorMortgageChildViewController* screen = modal->calculator();
        MortgageCalculatorMonthlyCollectionViewCell* monthly = page(screen, 0);
        ASSERT_TRUE(monthly);
        // Compared again after the drags. A slider sends many values while it moves, and an
        // animated redraw for each would raise this count.
        const int animations = monthly->chartView->lastAnimation().count;

        // The down payment snaps to whole tenths.
        dragSlider(row(screen, Row::downPayment)->cellSlider, 0.29f);
        // The value is cut down to the tenth, not rounded: 0.29 gives 20%, and the knob jumps back
        // to 0.2.
        EXPECT_EQ(row(screen, Row::downPayment)->cellSubtitleLabel->text(), "20% ($200,000)");
        EXPECT_NEAR(row(screen, Row::downPayment)->cellSlider->value(), 0.2, 1e-6);
        // The sale price to its right end: the down payment follows without being touched.
        dragSlider(row(screen, Row::salePrice)->cellSlider, 1.0f);
        EXPECT_EQ(row(screen, Row::salePrice)->cellSubtitleLabel->text(), "$1,500,000");
        EXPECT_EQ(row(screen, Row::downPayment)->cellSubtitleLabel->text(), "20% ($300,000)");
        // The fraction is kept, not the amount: 20% of 1,500,000 is 300,000, which leaves a loan
        // of 1,200,000.
        EXPECT_EQ(screen->mortgageAmount, 1'200'000.0f);
        // The monthly page in view was redrawn at once, without animation.
        EXPECT_EQ(monthly->mortgageAmountLabel->text(), "$1,200,000");
        EXPECT_EQ(monthly->chartView->lastAnimation().count, animations);

        // 15 years at 6.00%, then the lifetime page.
        dragSlider(row(screen, Row::term)->cellSlider, 0.7f);
        // 0.7 lies in the band of 15 years, from 0.625 up to 0.875, and the knob moves to that
        // term's own place at 0.75.
        EXPECT_EQ(row(screen, Row::term)->cellSubtitleLabel->text(), "15 years");
        EXPECT_EQ(row(screen, Row::term)->cellSlider->value(), 0.75f);
        dragSlider(row(screen, Row::interestRate)->cellSlider, 0.61f);
        // The full track is 10%, in steps of a quarter: 0.61 stands for 6.1% and is cut down to
        // 6.00%.
        EXPECT_EQ(row(screen, Row::interestRate)->cellSubtitleLabel->text(), "6.00%");
        EXPECT_NEAR(screen->mortgagePayment, 10'126.29, 0.05);

        const double width = screen->collectionView->bounds().width();
        screen->collectionView->setContentOffset(QPointF(width, 0));
        // Setting the offset is not a finger's scroll, so the end of the scroll is reported to the
        // screen by hand before the page dots are checked.
        screen->scrollViewDidEndDecelerating(screen->collectionView);
        testsupport::settle();
        EXPECT_EQ(screen->pageControl->currentPage(), 1);
        // Fetched only now that the second page has been scrolled into view; the later drag must
        // redraw this very cell.
        MortgageCalculatorMonthlyCollectionViewCell* lifetime = page(screen, 1);
        ASSERT_TRUE(lifetime);
        EXPECT_EQ(lifetime->mortgagePaymentTitleLabel->text(), "PRINCIPAL");
        EXPECT_EQ(screen->currentVisibleChart(), CalculatorMortgageChildViewController::VisibleChart::overall);
        // A move now redraws the lifetime page.
        dragSlider(row(screen, Row::interestRate)->cellSlider, 0.61f);
        EXPECT_EQ(lifetime->monthlyMortgageTitleLabel->text(), "LIFETIME PAYMENTS");
        // The figure in the middle is the loan plus its interest, so it has to agree with the
        // screen's own two values after the move.
        EXPECT_EQ(lifetime->monthlyMortgageLabel->text(),
            Constants::sharedFullCurrencyFormatter().string(double(screen->mortgageAmount + screen->totalInterest)).value());
        testsupport::saveToGallery(tablet ? modalStack->view() : static_cast<QWidget*>(fixture->window),
            QStringLiteral("calculator-lifetime-%1.png").arg(deviceName(tablet)));
    }
}

// A click on a dot turns the pages as a drag does, on both devices: the dot alone lit over the monthly page
// said the other page was in view.
TEST_F(CalculatorScreens, AClickOnADotTurnsThePages)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(deviceName(tablet).toStdString());
        CalculatorViewController* modal = open(listing(1'000'000, 1200, 850), tablet);
        ASSERT_TRUE(modal && modal->calculator());
        CalculatorMortgageChildViewController* screen = modal->calculator();
        const double width = screen->collectionView->bounds().width();
        ASSERT_GT(width, 0);
        ASSERT_EQ(screen->visiblePage(), 0);
        // Forward and then back, so that both dots are tried, each from the other page.
        for (int target : { 1, 0 }) {
            SCOPED_TRACE(target);
            uitest::click(screen->pageControl, screen->pageControl->dotRect(target).center());
            // The turn may need several rounds of events, so the test waits for the exact offset,
            // page number times width, before it looks at the dots and the page.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return screen->collectionView->contentOffset().x() == target * width;
            })) << "offset " << screen->collectionView->contentOffset().x();
            EXPECT_EQ(screen->pageControl->currentPage(), target);
            EXPECT_EQ(screen->visiblePage(), target);
        }
    }
}

TEST_F(CalculatorScreens, PagesFollowTheContentOffsetWithHalvesAwayFromZero)
{
    CalculatorViewController* modal = open(listing(1'000'000));
    ASSERT_TRUE(modal);
    CalculatorMortgageChildViewController* screen = modal->calculator();
    const double width = screen->collectionView->bounds().width();
    ASSERT_GT(width, 0);
    // Exactly half a page is 0.5, which rounds up to the second page; one point less stays on the
    // first.
    screen->collectionView->setContentOffset(QPointF(width / 2, 0));
    EXPECT_EQ(screen->visiblePage(), 1);
    screen->collectionView->setContentOffset(QPointF(width / 2 - 1, 0));
    EXPECT_EQ(screen->visiblePage(), 0);
    // No width yet: the first page.
    screen->collectionView->setFrame(QRectF(0, 0, 0, 0));
    // With no width there is nothing to divide the offset by, and the offset set above is no
    // reason to leave page 0.
    EXPECT_EQ(screen->visiblePage(), 0);
}

TEST_F(CalculatorScreens, AListingPricedAtZeroDisablesOnlyTheSalePrice)
{
    CalculatorViewController* modal = open(listing(0, 500));
    ASSERT_TRUE(modal);
    CalculatorMortgageChildViewController* screen = modal->calculator();
    // A price of zero makes both ends of the price range zero, so no position means anything and
    // the row is disabled.
    platform::Slider* price = row(screen, Row::salePrice)->cellSlider;
    EXPECT_FALSE(price->isEnabled());
    EXPECT_EQ(price->value(), 0.0f);
    // Sent through the window like a real drag, to show that a disabled slider changes neither the
    // price nor its text.
    dragSlider(price, 0.8f);
    EXPECT_EQ(screen->propertySalePrice, 0.0f);
    EXPECT_EQ(row(screen, Row::salePrice)->cellSubtitleLabel->text(), "$0");
    for (Row other : { Row::downPayment, Row::term, Row::interestRate })
        EXPECT_TRUE(row(screen, other)->cellSlider->isEnabled());
    dragSlider(row(screen, Row::term)->cellSlider, 0.3f);
    EXPECT_EQ(row(screen, Row::term)->cellSubtitleLabel->text(), "7 years");
    // The fee alone: the ring is the building's, and every text a number.
    MortgageCalculatorMonthlyCollectionViewCell* monthly = page(screen, 0);
    // With no loan the payment is 0, so the fee of 500 is the whole total and its share, the
    // first, is 1.
    EXPECT_EQ(monthly->monthlyMortgageLabel->text(), "$500");
    EXPECT_EQ(shares(monthly->chartView).value(0), 1.0);
}

TEST_F(CalculatorScreens, AModalWithoutAListingStillLoads)
{
    CalculatorViewController* modal = open(nullptr);
    ASSERT_TRUE(modal);
    // Without a listing the breadcrumb says nil in place of an id, and the price range below is
    // the default one, from 0 to 45,000,000.
    EXPECT_EQ(crashReporter->breadcrumbs,
        QStringList { QStringLiteral("Navigating to CalculatorViewController, property ID: nil") });
    CalculatorMortgageChildViewController* screen = modal->calculator();
    EXPECT_EQ(screen->propertyOfferPriceMinValue, 0.0f);
    EXPECT_EQ(screen->propertyOfferPriceMaxValue, 45'000'000.0f);
    EXPECT_EQ(row(screen, Row::salePrice)->cellSubtitleLabel->text(), "$0");
    // Another segue, or one to another screen, sets nothing.
    platform::ViewController other;
    // The right identifier with the wrong kind of destination. The segue below has it the other
    // way round, a real calculator screen under another identifier. Both conditions must hold
    // before prepare connects anything.
    platform::StoryboardSegue wrong(Constants::SegueIdentifier::CalculatorEmbedSegue, modal, &other, platform::SegueKind::embed);
    modal->prepare(wrong, {});
    CalculatorMortgageChildViewController child;
    platform::StoryboardSegue unrelated(QStringLiteral("ShowSomethingElse"), modal, &child, platform::SegueKind::embed);
    modal->prepare(unrelated, {});
    EXPECT_FALSE(child.parentVC);
    // Neither segue may replace the calculator embedded when the modal loaded.
    EXPECT_EQ(modal->calculator(), screen);
}

TEST_F(CalculatorScreens, ALinkClosesTheModalOnceAndNeverAnotherOne)
{
    // Phone: a link closes the shown modal, animated; after that the modal no longer listens.
    QPointer<CalculatorViewController> modal = open(listing(1'000'000));
    ASSERT_TRUE(modal);
    EXPECT_TRUE(modal->observesUniversalLinks());
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
    // Checked before events are settled: the modal must stop listening as soon as it begins to
    // close, or a second link during the animation would close something again.
    EXPECT_FALSE(modal->observesUniversalLinks());
    testsupport::settle();
    EXPECT_FALSE(root->presentedViewController());

    // Tablet: closed by a tap outside, the modal stays alive in its stack; a later link must not close the
    // shell's next modal in its name.
    struct Shell : NavigationManager::Container
    {
        bool isOffline() const override { return false; }
        void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
        // Only counts the requests. The modals here hang on the test's root and not in this shell,
        // so a closed one stays alive, which is just the state the test needs.
        void hideModalOverlay() override { ++hidden; }
        int hidden = 0;
    } shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    CalculatorViewController* tabletModal = open(listing(1'000'000), true);
    ASSERT_TRUE(tabletModal);
    // The first request to hide. The link posted next must leave the count at 1, although the
    // modal object still exists.
    tabletModal->cancel();
    EXPECT_EQ(shell.hidden, 1);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
    EXPECT_EQ(shell.hidden, 1);
    // A tablet modal still shown closes on a link, once.
    CalculatorViewController* shown = open(listing(1'000'000), true);
    ASSERT_TRUE(shown);
    // Posted twice on purpose: the first link closes the modal and ends its listening, so the
    // count goes from 1 to 2 and no further.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
    EXPECT_EQ(shell.hidden, 2);
}

TEST_F(CalculatorScreens, APhoneModalNoLongerShownIgnoresLinks)
{
    useDevice(false);
    auto* modal = new CalculatorViewController;
    platform::NavigationController stack(modal);
    modal->property = listing(1'000'000);
    // Asking for the views loads them without showing anything. That is enough to start listening,
    // as the assertion below confirms.
    stack.view();
    modal->view();
    testsupport::settle();
    ASSERT_TRUE(modal->observesUniversalLinks());
    // Never presented: nothing to close, and nothing breaks.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
    // Nothing was closed, so the modal goes on listening; it stops only when a link or a cancel
    // really closes it.
    EXPECT_TRUE(modal->observesUniversalLinks());
}

// ---- The payment summary row

TEST_F(CalculatorScreens, TheSummaryRowShowsTheTotalAndTheRing)
{
    useDevice(false);
    struct Case
    {
        const char* name;
        std::shared_ptr<Property> property;
        const char* total;
        int slices;
        double angle;
    };
    // A fee of a third of the payment is a quarter of the total.
    const float payment = listing(1'000'000)->monthlyMortgagePayment;
    // An angle of -1 means that the loop skips it and it is worked out further down. The others
    // follow the monthly ring's rule: the payment alone gives 540 - 180 = 360, the fee alone 540 -
    // 360 = 180. Parts of zero keep their slices, so the number is 3 throughout.
    const QList<Case> cases = {
        { "fee and tax", listing(1'000'000, 1200, 850), "$6,223", 3, -1 },
        { "fee only, a quarter", listing(1'000'000, double(payment) / 3), "$5,564", 3, 315 },
        { "neither", listing(1'000'000), "$4,173", 3, 360 },
        { "fee alone", listing(0, 4123.6), "$4,124", 3, 180 },
    };
    // The rows stand one below the other in a host inside the window, because they are clicked
    // later and clicks reach only shown views. The host's height allows for the four cases.
    auto* host = new platform::View(QRectF(0, 0, 390, 4 * 170), root->view());
    host->setBackgroundColor(Qt::white);
    host->show();
    QList<CalculatorTableViewCell*> rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cell = new CalculatorTableViewCell(host);
        cell->setFrame(QRectF(0, 170 * rows.size(), 390, 170));
        cell->show();
        cell->setUpAppearance(c.property);
        rows << cell;
        EXPECT_EQ(cell->totalMonthlyPaymentLabel->text(), c.total);
        EXPECT_EQ(shares(cell->chartView).size(), c.slices);
        EXPECT_EQ(colours(cell->chartView), UIConstants::Calculator::Colors::Monthly());
        // Unlike the calculator's pages, which animate only when asked, the summary row starts its
        // one-second animation each time it is filled.
        EXPECT_EQ(cell->chartView->lastAnimation().yAxisDuration, 1.0);
        if (c.angle >= 0) {
            EXPECT_NEAR(cell->chartView->rotationAngle, c.angle, 0.01);
        }
    }
    // Without a fee and a tax the ring is the mortgage's alone.
    EXPECT_EQ(shares(rows.at(2)->chartView), (QList<double> { 0, 1, 0 }));
    // With a tax, the mortgage slice is centred on nine o'clock.
    const Property& taxed = *cases.at(0).property;
    // Takes the shares from the listing itself, so the row must draw the listing's own percentages
    // and not work out others.
    EXPECT_NEAR(rows.at(0)->chartView->rotationAngle,
        540 - 360 * taxed.additionalMonthliesPercentage - 180 * taxed.monthlyMortgagePaymentPercentage, 0.01);
    testsupport::saveToGallery(host, QStringLiteral("calculator-summary-rows-phone.png"));

    // A tap without a delegate does nothing; with one, each tap asks once.
    struct Opener : CalculatorTableViewCellDelegate
    {
        void showCalculator() override { ++opened; }
        int opened = 0;
    } opener;
    // This click comes before a delegate is set and must not count, so only the two clicks below,
    // at opposite parts of the row, make up the 2 expected.
    uitest::click(rows.at(0));
    rows.at(0)->delegate = &opener;
    uitest::click(rows.at(0), QPointF(330, 85));
    uitest::click(rows.at(0), QPointF(40, 40));
    testsupport::settle();
    EXPECT_EQ(opener.opened, 2);

    // Nothing to share out: the neutral ring.
    CalculatorTableViewCell empty;
    empty.setUpAppearance(listing(0));
    EXPECT_EQ(shares(empty.chartView), QList<double> { 1 });
    EXPECT_EQ(empty.chartView->rotationAngle, 0);
    EXPECT_EQ(empty.totalMonthlyPaymentLabel->text(), "$0");
}

TEST_F(CalculatorScreens, SummaryRowsOnTheTablet)
{
    // Draws three rows, with fee and tax, with a fee only and with neither, for the picture; the
    // figures themselves are checked in the phone's test.
    useDevice(true);
    auto* host = new platform::View(QRectF(0, 0, 480, 3 * 170), root->view());
    host->setBackgroundColor(Qt::white);
    host->show();
    int index = 0;
    for (const auto& property : { listing(1'000'000, 1200, 850), listing(1'000'000, 1200), listing(1'000'000) }) {
        auto* cell = new CalculatorTableViewCell(host);
        cell->setFrame(QRectF(0, 170 * index++, 480, 170));
        cell->show();
        cell->setUpAppearance(property);
    }
    testsupport::saveToGallery(host, QStringLiteral("calculator-summary-rows-tablet.png"));
}

// ---- The valuation row

TEST_F(CalculatorScreens, TheValuationRowFormatsEachPairAndFitsThePhone)
{
    // Each pair tries one form of input: a single value serves as both years, an empty list gives
    // NA, and a text among the numbers turns the whole pair into NA. Negative amounts appear in
    // brackets, and rates become percentages with three decimals, so 0.10694 reads 10.694%.
    QJsonObject json { { "id", 3 }, { "tax_class", "2" }, { "land_market_value", QJsonArray { 850'000, 912'500 } },
        { "building_market_value", QJsonArray { 1'250'000 } }, { "total_market_value", QJsonArray {} },
        { "limitations_and_exemptions", QJsonArray { -1500, -1500 } },
        { "assessed_value", QJsonArray { "412,000", 420'000 } }, { "tax_rates", QJsonArray { 0.10694, 0.1073 } },
        { "annual_tax", QJsonArray { 25'168'096, 27'000'123 } } };
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(deviceName(tablet).toStdString());
        useDevice(tablet);
        auto* cell = new ValuationCell(root->view());
        cell->setFrame(QRectF(0, 0, tablet ? 480 : 390, 336));
        cell->show();
        cell->setValues(Building(json));
        struct Case
        {
            TaxInfoItem* item;
            const char* previous;
            const char* current;
        };
        for (const Case& c : { Case { cell->landMarketValueTaxInfoItem, "$850,000", "$912,500" },
                 Case { cell->buildingMarketValueTaxInfoItem, "$1,250,000", "$1,250,000" },
                 Case { cell->marketValueTaxInfoItem, "NA", "NA" }, Case { cell->assessedValueTaxInfoItem, "NA", "NA" },
                 Case { cell->limitationsAndExemptionsTaxInfoItem, "($1,500)", "($1,500)" },
                 Case { cell->taxRateTaxInfoItem, "10.694%", "10.730%" },
                 Case { cell->annualPropertyTaxTaxInfoItem, "$25,168,096", "$27,000,123" } }) {
            SCOPED_TRACE(c.item->fieldLabel->text().toStdString());
            EXPECT_EQ(c.item->previousLabel->text(), c.previous);
            EXPECT_EQ(c.item->currentLabel->text(), c.current);
        }
        EXPECT_EQ(cell->taxRateTaxInfoItem->fieldLabel->text(), "TAX RATE (CLASS 2)");
        testsupport::settle();
        // Font shrinking depends on the final column widths, so the cell is laid out before its
        // labels are asked whether they are cut.
        cell->layoutIfNeeded();
        // Long amounts shrink into their columns; none is cut.
        for (platform::Label* label : { cell->annualPropertyTaxTaxInfoItem->currentLabel.data(),
                 cell->annualPropertyTaxTaxInfoItem->previousLabel.data() }) {
            label->layoutIfNeeded();
            EXPECT_FALSE(label->isTruncated()) << label->text().toStdString();
        }
        testsupport::saveToGallery(cell, QStringLiteral("valuation-cell-%1.png").arg(deviceName(tablet)));
    }
    // No class: the title closes at once; a pair whose text the formatter cannot give is none.
    ValuationCell bare;
    bare.setValues(Building(QJsonObject { { "id", 4 } }));
    EXPECT_EQ(bare.taxRateTaxInfoItem->fieldLabel->text(), "TAX RATE (CLASS )");
    // Called directly, without a cell: a pair comes back as two texts, and no pair comes back as
    // no result, not as texts reading NA.
    EXPECT_EQ(ValuationCell::formatTuple(Building::ValuePair { 850'000, 912'500 })->previous, "$850,000");
    EXPECT_FALSE(ValuationCell::formatTuple(std::nullopt));
}



// Every figure of a chart page, title and value, has the room its text needs, and none runs into another
// or into the ring: the two-line BUILDING MONTHLIES title included, on both pages of both devices.
TEST_F(CalculatorScreens, EveryFigureOfAPageHasRoomForItsTextAndOverlapsNothing)
{
    for (bool tablet : { false, true }) {
        CalculatorViewController* modal = open(listing(1'000'000, 1200, 850), tablet);
        ASSERT_TRUE(modal);
        CalculatorMortgageChildViewController* screen = modal->calculator();
        ASSERT_TRUE(screen);
        MortgageCalculatorMonthlyCollectionViewCell* cell = page(screen, 0);
        ASSERT_TRUE(cell);
        // The same cell is redrawn as each page in turn instead of being scrolled to, so one set
        // of label pointers serves both.
        for (bool lifetime : { false, true }) {
            SCOPED_TRACE(QStringLiteral("%1, %2 page").arg(deviceName(tablet), lifetime ? "lifetime" : "monthly").toStdString());
            if (lifetime)
                cell->updateCellContentAsOverall(false);
            else
                cell->updateCellContentAsMonthly(false);
            const QList<std::pair<platform::Label*, platform::Label*>> rows = {
                { cell->monthlyMortgageTitleLabel, cell->monthlyMortgageLabel },
                { cell->mortgagePaymentTitleLabel, cell->mortgagePaymentLabel },
                { cell->taxesTitleLabel, cell->taxesLabel },
                { cell->monthliesTitleLabel, cell->monthiesLabel },
                { cell->mortgageAmountTitleLabel, cell->mortgageAmountLabel },
            };
            // Starts with the ring and grows by each label once it has been checked. Every label
            // is thus compared with the ring and with all labels before it, and each pair of them
            // only once.
            QList<std::pair<QString, QRectF>> placed { { QStringLiteral("ring"), cell->chartView->frame() } };
            // From here to the end of the loop body this name hides the fixture's helper of the
            // same name, so the cell has to be fetched before this point.
            const QRectF page = cell->contentView()->bounds();
            int shownRows = 0;
            for (const auto& [title, value] : rows) {
                // A title is shown and hidden together with its value, so looking at the value is
                // enough to skip the row.
                if (value->isHiddenView())
                    continue;
                ++shownRows;
                for (platform::Label* label : { title, value }) {
                    const QRectF frame = label->frame();
                    SCOPED_TRACE(label->text().toStdString());
                    // Compares the label's height with what its text needs at the width it was
                    // given; half a point is allowed for rounding. This is what catches a two-line
                    // title squeezed into one line.
                    EXPECT_GE(frame.height() + 0.5, label->sizeThatFits(QSizeF(frame.width(), 0)).height());
                    EXPECT_TRUE(page.contains(frame)) << frame.top() << " " << frame.bottom();
                    for (const auto& [name, other] : placed)
                        EXPECT_FALSE(frame.intersects(other)) << "runs into " << name.toStdString();
                    placed.append({ label->text(), frame });
                }
            }
            // Makes sure the checks above really ran: the listing has a fee and a tax, so the
            // monthly page shows all five rows, and the lifetime page loses only the tax.
            EXPECT_EQ(shownRows, lifetime ? 4 : 5);
            if (!lifetime)
                EXPECT_EQ(cell->taxesTitleLabel->text(), QStringLiteral("BUILDING\nMONTHLIES"));
        }
        // Taken after both passes, so the picture shows the cell as it was last drawn, with the
        // lifetime figures.
        testsupport::saveToGallery(tablet ? modalStack->view() : static_cast<QWidget*>(fixture->window),
            QStringLiteral("calculator-figures-%1.png").arg(deviceName(tablet)));
    }
}

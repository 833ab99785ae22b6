// The calculator as the listing detail screen opens it: the payment summary row of a listing for sale from
// the stand-in server, a tap on that row or on the header's monthly figure, the modal over the listing on
// the phone and in the shell's modal pane on the tablet, and the way back.
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Calculator/CalculatorMortgageChildViewController.h"
#include "Veltmoor/Calculator/CalculatorTableViewCell.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/NavigationItem.h"

#include "support/DetailScreenTestBase.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/charts/PieChartView.h"

#include <QJsonDocument>
#include <QApplication>
#include <QTest>

namespace {

using Section = ListingTableViewController::Section;

// A tablet shell that keeps the modal it is handed, as the tablet's modal pane does.
struct ModalShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { ++hidden; }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        modal.reset(screen);
        frames.append(frame);
    }
    std::unique_ptr<platform::ViewController> modal;
    QList<QRectF> frames;
    int hidden = 0;
};

class CalculatorFromListing : public detailtest::DetailScreenTestBase
{
protected:
    ListingTableViewController* open(bool tablet = false)
    {
        navigation.reset();
        fixture.reset();
        const platform::DeviceProfile profile = tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone();
        useDevice(profile);
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        fixture->screen->show(); // clicks reach shown views only
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
        auto listing = std::make_shared<Property>(QJsonDocument::fromJson(detailtest::fixtureBytes("listing.json")).object());
        listing->imageList.clear();
        auto* screen = Storyboard::Instantiate::PropertyInfoTableVC(root, listing);
        navigation->pushViewController(screen, false);
        testsupport::settle();
        EXPECT_TRUE(testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->tableViewContentFullyLoaded;
        }));
        return screen;
    }

    // The summary row, scrolled into view.
    CalculatorTableViewCell* summaryRow(ListingTableViewController* screen)
    {
        const platform::IndexPath path(int(Section::calculator), 0);
        screen->tableView->scrollToRow(path, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        return dynamic_cast<CalculatorTableViewCell*>(screen->tableView->cellForRow(path));
    }

    CalculatorViewController* presentedCalculator(ListingTableViewController* screen)
    {
        auto* stack = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
        return stack ? qobject_cast<CalculatorViewController*>(stack->viewControllers().value(0)) : nullptr;
    }
};

} // namespace

TEST_F(CalculatorFromListing, TheSummaryRowOpensTheModalAndTheListingReloadsOnTheWayBack)
{
    ListingTableViewController* screen = open();
    ASSERT_TRUE(screen->activeSections.contains(Section::calculator));
    CalculatorTableViewCell* row = summaryRow(screen);
    ASSERT_TRUE(row);
    // 2,787,000 with an HOA fee of 2,400 and a tax of 2,373.
    EXPECT_EQ(row->totalMonthlyPaymentLabel->text(),
        Constants::sharedFullCurrencyFormatter().string(double(screen->property->totalMonthlyPayment)).value());
    EXPECT_EQ(row->chartView->data()->dataSets.first().entries.size(), 3);

    uitest::click(row);
    testsupport::settle();
    CalculatorViewController* calculator = presentedCalculator(screen);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->property, screen->property);
    EXPECT_TRUE(screen->showingCalculator);
    ASSERT_TRUE(calculator->calculator());
    // The modal opens on the listing's own figures: the row's total is the monthly page's.
    EXPECT_EQ(calculator->calculator()->monthlyPropertyPayment, screen->property->totalMonthlyPayment);
    EXPECT_EQ(calculator->calculator()->tableView->numberOfRows(0), 4);
    EXPECT_EQ(calculator->navigationItemText->text(), "MORTGAGE CALCULATOR");
    testsupport::saveToGallery(fixture->window, QStringLiteral("calculator-from-listing-phone.png"));

    // The close control, tapped on the modal's bar, returns to the listing, whose row is filled again.
    auto* stack = qobject_cast<platform::NavigationController*>(screen->presentedViewController());
    platform::NavigationBar* bar = stack->navigationBar();
    ASSERT_TRUE(bar);
    QWidget* close = bar->findChild<QWidget*>(QStringLiteral("bar button: close"));
    ASSERT_TRUE(close);
    uitest::click(close);
    testsupport::settle();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(screen->showingCalculator);

    // The header's monthly figure opens it too.
    ASSERT_TRUE(screen->propertyInfoHeaderView);
    screen->tableView->setContentOffset(QPointF(0, 0));
    testsupport::settle();
    uitest::click(screen->propertyInfoHeaderView->monthliesStackView);
    testsupport::settle();
    EXPECT_TRUE(presentedCalculator(screen));
}

TEST_F(CalculatorFromListing, OnTheTabletTheModalGoesToTheShellInItsFrame)
{
    ModalShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ListingTableViewController* screen = open(true);
    screen->showCalculator();
    testsupport::settle();
    ASSERT_EQ(shell.frames.size(), 1);
    EXPECT_EQ(shell.frames.first(), UIConstants::iPad::Modal::Calculator::Frame.value());
    auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
    ASSERT_TRUE(stack);
    auto* calculator = qobject_cast<CalculatorViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->property, screen->property);
    // A tap outside the modal closes it as the close control does.
    calculator->cancel();
    EXPECT_EQ(shell.hidden, 1);
    NavigationManager::sharedInstance().setContainer(nullptr);
}

// The calculator's sliders by keys alone: Tab reaches a slider, and Right and Left move it by a step, the
// figures following as a drag would move them. Before, no key reached a slider (Left and Right turned the
// figures' page instead).
TEST_F(CalculatorFromListing, TabReachesASliderAndTheArrowsMoveItByAStep)
{
    ListingTableViewController* screen = open();
    CalculatorTableViewCell* row = summaryRow(screen);
    ASSERT_TRUE(row);
    uitest::click(row);
    testsupport::settle();
    CalculatorViewController* calculator = presentedCalculator(screen);
    ASSERT_TRUE(calculator && calculator->calculator());
    QWindow* window = uitest::windowHandleOf(fixture->screen.get());
    platform::Slider* slider = nullptr;
    for (int i = 0; i < 20 && !slider; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        testsupport::settle();
        slider = qobject_cast<platform::Slider*>(QApplication::focusWidget());
    }
    ASSERT_TRUE(slider) << "Tab never reached a slider";
    const auto payment = calculator->calculator()->monthlyPropertyPayment;
    const float before = slider->value();
    const Qt::Key toward = before < slider->maximumValue() ? Qt::Key_Right : Qt::Key_Left;
    QTest::keyClick(window, toward);
    testsupport::settle();
    EXPECT_NE(slider->value(), before) << "the arrow did not move the slider";
    EXPECT_EQ(QApplication::focusWidget(), slider) << "the arrow took the focus away";
    QTest::keyClick(window, toward == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right);
    testsupport::settle();
    EXPECT_NEAR(slider->value(), before, (slider->maximumValue() - slider->minimumValue()) / 1000.0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(window, toward);
    testsupport::settle();
    EXPECT_NE(calculator->calculator()->monthlyPropertyPayment, payment) << "the figures did not follow the slider";
}

// The calculator under a hardware keyboard, keys sent to the window as the display sends them: its rows are
// sliders, so Tab finds no field of its own and goes nowhere, and what is typed lands in no field of the
// listing under it (its search field among them); the sliders keep their figures and Escape closes the modal
// as its close control does.
TEST_F(CalculatorFromListing, TabAndTypingOverTheCalculatorReachNoFieldOfTheListingUnderIt)
{
    ListingTableViewController* screen = open();
    CalculatorTableViewCell* row = summaryRow(screen);
    ASSERT_TRUE(row);
    uitest::click(row);
    testsupport::settle();
    CalculatorViewController* calculator = presentedCalculator(screen);
    ASSERT_TRUE(calculator && calculator->calculator());
    const auto texts = [this] {
        QStringList found;
        for (auto* input : fixture->screen.get()->findChildren<QWidget*>())
            if (qobject_cast<platform::TextField*>(input) || qobject_cast<platform::TextView*>(input))
                found << uitest::textOf(input);
        return found;
    };
    const QStringList before = texts();
    const auto payment = calculator->calculator()->monthlyPropertyPayment;
    QWindow* window = uitest::windowHandleOf(fixture->screen.get());
    for (Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
        QTest::keyClick(window, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        testsupport::settle();
        EXPECT_FALSE(platform::TextInput::currentWidget());
        uitest::type(fixture->screen.get(), QStringLiteral("42"));
        testsupport::settle();
    }
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(calculator->calculator()->monthlyPropertyPayment, payment);
    EXPECT_EQ(presentedCalculator(screen), calculator);

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([screen] {
        testsupport::settle();
        return !screen->presentedViewController();
    }));
    EXPECT_FALSE(screen->showingCalculator);
}

// The search form's range and price controls and the screens it opens for them, driven as the form will:
// the two-knob slider, the price ladders and wheels (phone and tablet), the date range screen and the help
// page of the estimated price. Writes gallery/range-slider-*, price-range-* and date-range-* PNGs.
#include "Veltmoor/Account/WebViewViewController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/VLRangeSlider.h"

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "VeltmoorUI/KitTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <QTextBrowser>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using Price = PriceRangeViewController::PriceRangeType;

namespace {

// DeviceManager is reset after the profile is configured, so that iPhone(), which openPrice,
// openDates and Form::close branch on, answers for the new device and not the one before.
void useDevice(const platform::DeviceProfile& profile)
{
    platform::Device::configure(profile);
    DeviceManager::sharedInstance().reset();
}

// The search form's part: it takes the results and closes the screens as the form does.
class Form : public platform::ViewController,
             public PriceRangeViewControllerDelegate,
             public DateRangeViewControllerDelegate
{
public:
    QList<VLRange<qint64>> prices;
    QList<DateRange> dates;
    // When false, the form records results but leaves the screen standing, so a test can submit
    // several times on one screen or look at it after a submission.
    bool closes = true;

    // The range is stored before the screen is closed, so the result does not depend on what
    // closing does to the controller.
    void priceRangeController(PriceRangeViewController* controller, const VLRange<qint64>& range) override
    {
        prices << range;
        close(controller);
    }
    void dateRangeController(DateRangeViewController* controller, const DateRange& range) override
    {
        dates << range;
        close(controller);
    }

private:
    // Closing undoes the way openPrice and openDates opened the screen: dismiss for the stack
    // presented on the phone, pop for the push on the tablet. The controller argument is ignored;
    // the pop takes whatever is on top of the form's stack, so the screen must still be the top
    // one.
    void close(platform::ViewController*)
    {
        if (!closes)
            return;
        if (DeviceManager::sharedInstance().iPhone())
            dismiss(true);
        else if (navigationController())
            navigationController()->popViewController(true);
    }
};

// The tablet shell, as far as the modal pane goes.
class Shell : public NavigationManager::Container
{
public:
    // Counts the requests to close the modal pane. Nothing is really hidden, so the count is the
    // evidence that cancel() went through NavigationManager.
    int overlaysHidden = 0;
    bool isOffline() const override { return false; }
    // Nothing here displays the controller, so it is deleted at once; the caller must not use it
    // afterwards.
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { ++overlaysHidden; }
};

// Holds one window with the form at the root of a navigation stack. Call start() first, since
// openPrice, openDates and shown() use the form and stack it creates. A test that goes through
// several devices resets m_fixture at the end of each round, before the next start().
class RangePickers : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        // The registry is emptied before the scenes are registered, so each test instantiates from
        // the app's own set and not from what an earlier test left.
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        // The clock stands at 15:30 on 10 March 2026. An afternoon hour keeps "now" distinct from
        // both the start and the end of the day, which the date screen's pickers are compared
        // with.
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(15, 30)));
    }
    void TearDown() override
    {
        // The window goes first, while the device profile, the clock and the container its screens
        // may rely on are still in place.
        m_fixture.reset();
        // The container is a local variable of the test that installs it and no longer exists
        // here, so the manager must not carry its pointer into the next test.
        NavigationManager::sharedInstance().setContainer(nullptr);
        // The help page test stores this setting. Left behind, it would spoil the check that the
        // help action does nothing without it.
        platform::PreferenceStore::standard().remove(QStringLiteral("SelvoPriceHelpURL"));
        platform::Clock::reset();
        // Slider and ladder tests build their objects without calling start(), so the phone
        // profile is put back for whichever test runs next.
        useDevice(platform::DeviceProfile::phone());
        kittest::KitTest::TearDown();
    }
    // A window on `profile` whose root is the form in its navigation stack.
    Form* start(const platform::DeviceProfile& profile)
    {
        // The profile is set before anything is built, so the form, its stack and the window all
        // come into being on the chosen device.
        useDevice(profile);
        m_fixture = std::make_unique<uitest::ScreenFixture>(profile);
        m_form = new Form;
        m_navigation = new platform::NavigationController(m_form);
        m_fixture->show(m_navigation);
        return m_form;
    }
    // Opens a price screen as the form will: presented in its own stack on the phone, pushed on the tablet.
    PriceRangeViewController* openPrice(Price type, std::optional<qint64> min = {}, std::optional<qint64> max = {})
    {
        // Returns null when the scene is not registered or has another type, so callers assert the
        // result before using it.
        const bool phone = DeviceManager::sharedInstance().iPhone();
        PriceRangeViewController* screen = nullptr;
        if (phone) {
            auto* stack = dynamic_cast<platform::NavigationController*>(platform::SceneRegistry::shared().instantiate(
                QStringLiteral("Search"), Constants::ViewControllerIdentifiers::PriceRangeNavigationController));
            // On the phone the scene is a navigation stack and the price screen is its top
            // controller. The stack is what gets presented; the screen inside it is what gets
            // configured and returned.
            screen = stack ? dynamic_cast<PriceRangeViewController*>(stack->topViewController()) : nullptr;
            if (!screen)
                return nullptr;
            // Configured before it is presented, because the wheels take their rows from the type
            // and bounds when the view loads.
            configure(screen, type, min, max);
            m_form->present(stack, true);
        } else {
            screen = Storyboard::Instantiate::iPadPriceRangeVC();
            if (!screen)
                return nullptr;
            configure(screen, type, min, max);
            // A screen from the factory counts as modal. Clearing the flag makes its back button
            // pop the form's stack instead of asking the shell to hide the modal pane.
            screen->presentedInModal = false;
            m_navigation->pushViewController(screen, false);
        }
        // The transition is allowed to finish before the screen is returned, so callers can
        // inspect it or take a picture straight away.
        testsupport::settle();
        return screen;
    }
    // An empty min or max means no limit on that side: the minimum wheel then opens on its first
    // row and the maximum wheel on its last.
    void configure(PriceRangeViewController* screen, Price type, std::optional<qint64> min, std::optional<qint64> max)
    {
        screen->priceRangeType = type;
        screen->min = min;
        screen->max = max;
        screen->priceRangeDelegate = m_form;
    }
    // Works like openPrice: a presented stack on the phone, a pushed screen on the tablet, null on
    // failure, and all fields set before the screen is shown. The type is set to openHouse because
    // a new screen starts as generic; the title test relies on it.
    DateRangeViewController* openDates(const DateRange& range)
    {
        DateRangeViewController* screen = nullptr;
        if (DeviceManager::sharedInstance().iPhone()) {
            auto* stack = dynamic_cast<platform::NavigationController*>(platform::SceneRegistry::shared().instantiate(
                QStringLiteral("Search"), QStringLiteral("DateRangeNavigationController")));
            screen = stack ? dynamic_cast<DateRangeViewController*>(stack->topViewController()) : nullptr;
            if (!screen)
                return nullptr;
            screen->delegate = m_form;
            screen->dateRangeType = DateRangeType::openHouse;
            screen->dateRange = range;
            m_form->present(stack, true);
        } else {
            screen = Storyboard::Instantiate::iPadDateRangeVC();
            if (!screen)
                return nullptr;
            screen->delegate = m_form;
            screen->dateRangeType = DateRangeType::openHouse;
            screen->dateRange = range;
            screen->presentedInModal = false;
            m_navigation->pushViewController(screen, false);
        }
        testsupport::settle();
        return screen;
    }
    // What stands on screen now: the presented stack's top on the phone, the form's stack's top on the tablet.
    platform::ViewController* shown() const
    {
        // With nothing presented, the answer is the top of the form's own stack. Comparing shown()
        // with the form therefore means "the screen has closed" on both devices, whether it was
        // dismissed or popped.
        if (auto* presented = m_form->presentedViewController()) {
            if (auto* stack = dynamic_cast<platform::NavigationController*>(presented))
                return stack->topViewController();
            return presented;
        }
        return m_navigation->topViewController();
    }
    // Climbs from the screen through its parents, because the alert may be presented by the
    // enclosing navigation stack and not by the screen itself. Returns null when no level presents
    // an alert.
    AlertController* alertOn(platform::ViewController* screen) const
    {
        for (platform::ViewController* c = screen; c; c = c->parentViewController()) {
            if (auto* alert = dynamic_cast<AlertController*>(c->presentedViewController()))
                return alert;
        }
        return nullptr;
    }
    void gallery(const QString& name, const QString& device)
    {
        // Settled first, so the picture shows the finished state and not a transition.
        testsupport::settle();
        kittest::saveGallery(name, device, { { name, m_fixture->screen.get() } }, m_fixture->screen->width());
    }

    std::unique_ptr<uitest::ScreenFixture> m_fixture;
    // start() replaces both raw pointers. After m_fixture.reset() they belong to the previous
    // window, so nothing should go through them until start() has run again.
    Form* m_form = nullptr;
    platform::NavigationController* m_navigation = nullptr;
};

QString deviceName(const platform::DeviceProfile& profile)
{
    return profile.idiom == platform::UserInterfaceIdiom::pad ? QStringLiteral("tablet") : QStringLiteral("phone");
}

} // namespace

// ---- the slider

TEST_F(RangePickers, SliderBoundsSetTheCurrentValuesAndEveryAssignmentReports)
{
    // Only the frame is given, so the range is the default 0 to 100, and the current minimum is
    // unset, which is not the same as 0.
    VLRangeSlider slider(QRectF(0, 0, 300, 40));
    int changes = 0;
    slider.addTarget(platform::ControlEvent::valueChanged, [&](platform::Control*) { ++changes; });
    EXPECT_EQ(slider.absoluteMinimumValue(), 0);
    EXPECT_EQ(slider.absoluteMaximumValue(), 100);
    EXPECT_FALSE(slider.currentMinimumValue());
    slider.setAbsoluteMaximumValue(10'000);
    // Raising the upper bound moves the current maximum along with it, from 100 to 10,000, and
    // this counts as a single change report.
    EXPECT_EQ(slider.currentMaximumValue(), 10'000);
    EXPECT_EQ(changes, 1);
    slider.setCurrentMaximumValue(10'000); // unchanged, still reported
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(slider.intrinsicContentSize().height(), 40);
}

TEST_F(RangePickers, SliderDragsTheNearerKnobSnapsAtTheEndsAndKeepsTheKnobsApart)
{
    VLRangeSlider slider;
    // The knob width comes from the slider itself, so the geometry below holds for any knob image
    // size.
    const double k = slider.minKnobImageView()->frame().width();
    ASSERT_GT(k, 0);
    // 256 points of travel: the knob centres below are exact.
    const double usable = 256;
    // A knob centre can travel the frame width less one knob width. Adding k to the frame leaves
    // exactly 256 points, so 5,000 of 10,000 lies 128 points along.
    slider.setFrame(QRectF(0, 0, usable + k, 40));
    slider.setAbsoluteMinimumValue(0);
    slider.setAbsoluteMaximumValue(10'000);
    // The bounds are assigned before the current values, because setting the upper bound
    // overwrites the current maximum.
    slider.setCurrentMinimumValue(2'500);
    slider.setCurrentMaximumValue(7'500);
    // Turns a distance in values into a drag distance in points: 5,000 becomes 128. It leaves out
    // the half-knob offset that knobCenterX adds, so it suits movements and not positions.
    const auto toPoints = [&](double value) { return value / 10'000 * usable; };

    // Exactly half-way between the two knobs: the maximum knob moves.
    slider.panBegan(slider.knobCenterX(5'000));
    // The drag works from the value at the time of each movement. Changed to 8,000 after the pan
    // began, the maximum goes to 8,000 + 1,950 = 9,950 and not to 7,500 + 1,950 = 9,450.
    slider.setCurrentMaximumValue(8'000);
    EXPECT_EQ(slider.activeKnob(), slider.maxKnobImageView());
    slider.panChanged(toPoints(1'950)); // to 9,950: within a hundredth of the end
    EXPECT_DOUBLE_EQ(*slider.currentMaximumValue(), 10'000);
    slider.panEnded();
    EXPECT_FALSE(slider.panning());

    // Sets the start for the snapping arithmetic. The range is 10,000, so the snapping distance is
    // 100: 120 stays where it is, while 80 goes to 0.
    slider.setCurrentMinimumValue(2'000);
    slider.panBegan(slider.knobCenterX(2'000));
    EXPECT_EQ(slider.activeKnob(), slider.minKnobImageView());
    EXPECT_TRUE(slider.panning());
    slider.panChanged(-toPoints(1'880)); // to 120: outside the snapping distance
    EXPECT_NEAR(*slider.currentMinimumValue(), 120, 1e-6);
    // Each panChanged is a step from the present value, not a total since panBegan: 120 - 40 = 80.
    slider.panChanged(-toPoints(40)); // to 80: snaps
    EXPECT_DOUBLE_EQ(*slider.currentMinimumValue(), 0);

    // A flick far past an end lands on the end instead of being dropped.
    slider.setCurrentMinimumValue(3'000);
    slider.panChanged(-toPoints(50'000));
    EXPECT_DOUBLE_EQ(*slider.currentMinimumValue(), 0);
    // Touching the upper end picks the maximum knob. Only then is its value lowered to 6,000,
    // which leaves room for the long movement that follows.
    slider.panBegan(slider.knobCenterX(10'000));
    slider.setCurrentMaximumValue(6'000);
    slider.panChanged(toPoints(90'000));
    EXPECT_DOUBLE_EQ(*slider.currentMaximumValue(), 10'000);

    // Towards each other they stop one knob width apart, and apart again is free.
    slider.panBegan(slider.knobCenterX(0));
    slider.panChanged(toPoints(20'000));
    // minValueSpan is one knob width expressed in values, here 10,000 × k / 256. With the maximum
    // at 10,000, the minimum knob stops that far below it however long the drag is.
    EXPECT_NEAR(*slider.currentMinimumValue(), 10'000 - slider.minValueSpan(), 1e-6);
    slider.panChanged(-toPoints(4'000));
    EXPECT_LT(*slider.currentMinimumValue(), 10'000 - slider.minValueSpan());
}

TEST_F(RangePickers, SliderKnobWidthInValuesFollowsTheGeometry)
{
    VLRangeSlider slider(QRectF(0, 0, 300, 40));
    const double k = slider.minKnobImageView()->frame().width();
    // The span is the range times the knob width over the travel. The travel is 300 - k and not
    // 300, because a centre cannot come closer to an edge than half a knob.
    EXPECT_NEAR(slider.minValueSpan(), 100 * k / (300 - k), 1e-9);
    // The snapping distance is a hundredth of the range, so 1 for the default 0 to 100.
    EXPECT_DOUBLE_EQ(slider.valueFudge(), 1);
    // The ends put the knobs wholly inside the bounds.
    EXPECT_DOUBLE_EQ(slider.knobCenterX(0), k / 2);
    EXPECT_DOUBLE_EQ(slider.knobCenterX(100), 300 - k / 2);
}

TEST_F(RangePickers, SliderGallery)
{
    for (const auto& device : kittest::devices()) {
        platform::Device::configure(device.profile);
        const double width = device.profile.portraitSize.width();
        QList<std::pair<QString, QWidget*>> views;
        // Owns the sliders while views holds plain pointers to them. It has to live until
        // saveGallery has drawn them.
        std::vector<std::unique_ptr<VLRangeSlider>> sliders;
        for (const auto& [title, low, high] : { std::tuple { "0 to 10,000 ft², both ends", 0.0, 10'000.0 },
                 std::tuple { "1,200 to 4,500 ft²", 1'200.0, 4'500.0 },
                 std::tuple { "knobs one knob apart", 5'000.0, 5'700.0 } }) {
            auto slider = std::make_unique<VLRangeSlider>(QRectF(0, 0, width - 32, 40));
            // Bounds come first and current values after them; in the other order, setting the
            // upper bound would replace the chosen maximum.
            slider->setAbsoluteMinimumValue(0);
            slider->setAbsoluteMaximumValue(10'000);
            slider->setCurrentMinimumValue(low);
            slider->setCurrentMaximumValue(high);
            slider->setBackgroundColor(Qt::white);
            slider->update();
            views << std::pair { QString::fromUtf8(title), static_cast<QWidget*>(slider.get()) };
            // The plain pointer is taken before the move. Moving the unique_ptr leaves the slider
            // at its address, so the pointer in views stays valid.
            sliders.push_back(std::move(slider));
        }
        kittest::saveGallery(QStringLiteral("range-slider"), device.name, views, width);
    }
}

// ---- the ladders

TEST_F(RangePickers, LaddersHoldTheirStepsAndAreBuiltOnce)
{
    // The ladders can be read without loading the view. They hold plain digits as text; the
    // currency sign and separators appear in rowText.
    PriceRangeViewController screen;
    EXPECT_EQ(screen.absolutePrices().size(), 31);
    EXPECT_EQ(screen.absolutePrices().first(), "250000");
    EXPECT_EQ(screen.absolutePrices().last(), "50000000");
    // The step above 2,500,000, which is why a stored maximum of 2,600,000 lands on row 9 in the
    // next test.
    EXPECT_EQ(screen.absolutePrices().at(10), "3000000");
    EXPECT_EQ(screen.perBed().size(), 18);
    EXPECT_EQ(screen.perBed().last(), "7000000");
    EXPECT_EQ(screen.perSqFt().size(), 20);
    EXPECT_EQ(screen.perSqFt().last(), "5000");
    EXPECT_EQ(screen.monthlies().size(), 20);
    EXPECT_EQ(screen.monthlies().last(), "10000");
    // Equal addresses show that the getter hands out one stored list and does not build a new one
    // per call.
    EXPECT_EQ(&screen.absolutePrices(), &screen.absolutePrices());
}

// The two wheels number their rows differently. On the minimum wheel, row 0 is "no minimum" and
// row n is step n - 1; on the maximum wheel, row n is step n and the row after the last step is
// "no maximum". A minimum of 300,000 falls to 250,000, step 0, and so to row 1.
TEST_F(RangePickers, StoredBoundsSnapDownToTheirRows)
{
    struct Case
    {
        Price type;
        std::optional<qint64> min, max;
        int minRow, maxRow;
    };
    // For asking prices 500,000,000 means no maximum and gives row 31, while 60,000,000 falls to
    // the top step, 50,000,000, at row 30. For monthlies the no-maximum value is 1,000,000, and
    // 500,000,000 falls to the top step, 10,000, at row 19. Amounts under the first step stay on
    // row 0, which reads "No Minimum" on one wheel and $250,000 on the other.
    const QList<Case> cases = {
        { Price::askingPrice, {}, 500'000'000, 0, 31 },
        { Price::askingPrice, {}, 60'000'000, 0, 30 },
        { Price::askingPrice, {}, 100'000, 0, 0 },
        { Price::askingPrice, {}, 2'600'000, 0, 9 },
        { Price::askingPrice, {}, 2'500'000, 0, 9 },
        { Price::askingPrice, 100'000, {}, 0, 31 },
        { Price::askingPrice, 300'000, {}, 1, 31 },
        { Price::askingPrice, 50'000'000, {}, 31, 31 },
        { Price::askingPrice, 90'000'000, std::numeric_limits<qint64>::max(), 31, 31 },
        { Price::askingPrice, std::numeric_limits<qint64>::min(), {}, 0, 31 },
        { Price::monthlies, {}, 1'000'000, 0, 20 },
        { Price::monthlies, {}, 500'000'000, 0, 19 },
    };
    for (const Case& c : cases) {
        // A new screen for each case, because the bounds are turned into rows when the view loads;
        // the fields must be set before loadViewIfNeeded.
        PriceRangeViewController screen;
        screen.priceRangeType = c.type;
        screen.min = c.min;
        screen.max = c.max;
        screen.loadViewIfNeeded();
        // Prints -1 for an absent bound, so a failure names the case that caused it.
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.min.value_or(-1) << " " << c.max.value_or(-1));
        EXPECT_EQ(screen.minimumRow(), c.minRow);
        EXPECT_EQ(screen.maximumRow(), c.maxRow);
    }
}

TEST_F(RangePickers, RowsTurnIntoBoundsAndOnlyOrderedPairsPass)
{
    PriceRangeViewController screen;
    screen.priceRangeType = Price::askingPriceBedroom;
    screen.loadViewIfNeeded();
    // The bedroom ladder has 18 steps, rows 0 to 17, so row 18 is the extra one and yields the
    // type's upper limit.
    EXPECT_EQ(screen.maximumForRow(18), 500'000'000); // no maximum
    EXPECT_EQ(screen.minimumForRow(0), 0);
    // Minimum row 5 and maximum row 4 both stand for step 4, so the pair is equal and passes.
    // Minimum row 6 is step 5, above step 4, and is refused. A minimum row may thus be at most one
    // higher than the maximum row.
    EXPECT_TRUE(screen.acceptsRows(5, 4)); // the same step on both wheels
    EXPECT_FALSE(screen.acceptsRows(6, 4));
    EXPECT_TRUE(screen.acceptsRows(0, 0));
    EXPECT_EQ(screen.rowText(0, PriceRangeViewController::MinMax::min), "No Minimum");
    EXPECT_EQ(screen.rowText(18, PriceRangeViewController::MinMax::max), "No Maximum");
    // The same amount sits on row 1 of the minimum wheel and row 0 of the maximum wheel, because
    // "No Minimum" takes the first place.
    EXPECT_EQ(screen.rowText(1, PriceRangeViewController::MinMax::min), "$250,000");
    EXPECT_EQ(screen.rowText(0, PriceRangeViewController::MinMax::max), "$250,000");
    for (Price type : { Price::askingPriceSqFt, Price::monthlies }) {
        PriceRangeViewController feature;
        feature.priceRangeType = type;
        feature.loadViewIfNeeded();
        // The limit depends on the type and is in place once the view has loaded: 1,000,000 here
        // against 500,000,000 for prices per bedroom. Both ladders have 20 steps, so row 20 is the
        // one without a maximum.
        EXPECT_EQ(feature.maxForType, 1'000'000);
        EXPECT_EQ(feature.maximumForRow(20), 1'000'000);
    }
}

// ---- the price screen, as the form drives it

TEST_F(RangePickers, PhonePriceScreenHandsTheRangeToTheFormWhichDismissesIt)
{
    Form* form = start(platform::DeviceProfile::phone());
    PriceRangeViewController* screen = openPrice(Price::askingPrice, 1'000'000, 5'000'000);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navBarTitleLabel->text(), "ASKING PRICE");
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    // The 31 steps of the ladder and the row without a limit.
    EXPECT_EQ(screen->minimumPricePicker->numberOfRows(0), 32);
    EXPECT_EQ(screen->minimumPricePicker->selectedRow(0), 4); // $1,000,000
    EXPECT_EQ(screen->maximumPricePicker->selectedRow(0), 14); // $5,000,000
    gallery(QStringLiteral("price-range-asking"), QStringLiteral("phone"));

    // Minimum row 2 is step 1, $500,000, and maximum row 20 is step 20, $12,000,000. These differ
    // from the bounds the screen opened with, so the result must come from the wheels.
    screen->minimumPricePicker->selectRow(2, 0);
    screen->maximumPricePicker->selectRow(20, 0);
    screen->done();
    testsupport::settle();
    // From here on only the form is examined, because its delegate method has dismissed the
    // screen.
    ASSERT_EQ(form->prices.size(), 1);
    EXPECT_EQ(form->prices.first(), VLRange<qint64>(500'000, 12'000'000));
    EXPECT_FALSE(form->presentedViewController());
}

TEST_F(RangePickers, InvertedRowsShowTheErrorAndHandNothingOver)
{
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        Form* form = start(profile);
        form->closes = false;
        // A minimum of 5,000,000 opens on row 15 and a maximum of 1,000,000 on row 3. The screen
        // opens with the inverted pair and refuses it only in done().
        PriceRangeViewController* screen = openPrice(Price::askingPrice, 5'000'000, 1'000'000);
        ASSERT_TRUE(screen);
        screen->done();
        testsupport::settle();
        AlertController* alert = alertOn(screen);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), "ERROR");
        EXPECT_EQ(alert->message(), "MAXIMUM MUST BE GREATER THAN MINIMUM!");
        ASSERT_EQ(alert->actions().size(), 1);
        EXPECT_EQ(alert->actions().first()->title(), "OK");
        EXPECT_TRUE(form->prices.isEmpty());
        gallery(QStringLiteral("price-range-error"), deviceName(profile));
        m_fixture.reset();
    }
}

TEST_F(RangePickers, EqualBoundsAndResetAreAccepted)
{
    Form* form = start(platform::DeviceProfile::phone());
    // The form keeps the screen open, so the same wheels can be submitted three times and each
    // result checked in turn.
    form->closes = false;
    PriceRangeViewController* screen = openPrice(Price::askingPriceSqFt);
    ASSERT_TRUE(screen);
    // Both wheels without a limit.
    screen->done();
    ASSERT_EQ(form->prices.size(), 1);
    // Wheels without a limit are handed over as real numbers, 0 and the type's limit, and not as
    // empty bounds.
    EXPECT_EQ(form->prices.last(), VLRange<qint64>(0, 1'000'000));
    // Row 5 of the minimum wheel and row 4 of the maximum wheel are the same step, $900, so the
    // range has equal ends.
    screen->minimumPricePicker->selectRow(5, 0);
    screen->maximumPricePicker->selectRow(4, 0);
    screen->done();
    EXPECT_EQ(form->prices.last(), VLRange<qint64>(900, 900));
    screen->reset();
    testsupport::settle();
    screen->done();
    // reset() has put both wheels back on their rows without a limit, so the next submission gives
    // the full range again.
    EXPECT_EQ(form->prices.last(), VLRange<qint64>(0, 1'000'000));
}

TEST_F(RangePickers, EveryKindOfPriceOnBothDevices)
{
    struct Kind
    {
        Price type;
        const char* title;
        // Rows on each wheel: the steps of the ladder and one more, for instance 18 + 1 = 19 per
        // bed.
        int rows;
    };
    const QList<Kind> kinds = { { Price::askingPrice, "ASKING PRICE", 32 }, { Price::selvoPrice, "SELVOPRICE", 32 },
        { Price::askingPriceBedroom, "ASKING PRICE PER BED", 19 },
        { Price::askingPriceSqFt, "ASKING PRICE PER FT²", 21 }, { Price::monthlies, "MONTHLIES", 21 } };
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        const bool phone = profile.idiom != platform::UserInterfaceIdiom::pad;
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.title);
            Form* form = start(profile);
            PriceRangeViewController* screen = openPrice(kind.type);
            ASSERT_TRUE(screen);
            EXPECT_EQ(screen->navBarTitleLabel->text(), QString::fromUtf8(kind.title));
            EXPECT_EQ(screen->maximumPricePicker->numberOfRows(0), kind.rows);
            // Only the estimated price has a help page. The phone offers it as a right bar button,
            // the tablet as the question icon, so each device is checked in its own way.
            const bool selvo = kind.type == Price::selvoPrice;
            if (phone) {
                EXPECT_EQ(screen->navigationItem()->rightBarButtonItem() != nullptr, selvo);
            } else {
                EXPECT_EQ(screen->questionIcon->isHiddenView(), !selvo);
                ASSERT_TRUE(screen->navigationItem()->leftBarButtonItem());
            }
            if (kind.type == Price::monthlies)
                gallery(QStringLiteral("price-range-monthlies"), deviceName(profile));
            if (kind.type == Price::askingPrice && !phone)
                gallery(QStringLiteral("price-range-asking"), QStringLiteral("tablet"));
            // The minimum wheel still stands on "No Minimum", so row 3 makes an accepted pair for
            // every kind of price.
            screen->maximumPricePicker->selectRow(3, 0);
            screen->done();
            testsupport::settle();
            EXPECT_EQ(form->prices.size(), 1);
            EXPECT_EQ(shown(), form) << "the form closed the screen";
            m_fixture.reset();
        }
    }
}

TEST_F(RangePickers, TabletBackPopsAPushedScreenAndAModalOneClosesThroughTheShell)
{
    Form* form = start(platform::DeviceProfile::tablet());
    PriceRangeViewController* screen = openPrice(Price::askingPrice);
    ASSERT_TRUE(screen);
    // openPrice has marked the screen as not modal, so the back button pops it and shows the form
    // again, with no range handed over.
    screen->navigationItem()->leftBarButtonItem()->trigger();
    testsupport::settle();
    EXPECT_EQ(shown(), form);
    EXPECT_TRUE(form->prices.isEmpty());

    // Declared before the two modal screens, so it is destroyed after them and outlives any call
    // they make to their container.
    Shell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    // This screen keeps the factory's modal setting and is never put in a stack. The test owns it,
    // and cancel() can only show its effect through the shell's counter.
    std::unique_ptr<PriceRangeViewController> modal(Storyboard::Instantiate::iPadPriceRangeVC());
    modal->priceRangeType = Price::monthlies;
    modal->loadViewIfNeeded();
    modal->cancel();
    EXPECT_EQ(shell.overlaysHidden, 1);
    std::unique_ptr<DateRangeViewController> dates(Storyboard::Instantiate::iPadDateRangeVC());
    dates->loadViewIfNeeded();
    dates->cancel();
    // The counter runs on from the price screen, so 2 means that each cancel() closed the pane
    // once.
    EXPECT_EQ(shell.overlaysHidden, 2);
}

TEST_F(RangePickers, AUniversalLinkClosesTheScreensAndAClosedScreenHearsNoMore)
{
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        Form* form = start(profile);
        // A QPointer becomes null when its screen is destroyed, so the variable cannot dangle
        // after the link has closed the screen.
        QPointer<PriceRangeViewController> price = openPrice(Price::askingPrice);
        ASSERT_TRUE(price);
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
        testsupport::settle();
        EXPECT_EQ(shown(), form);
        QPointer<DateRangeViewController> dates = openDates(DateRange());
        ASSERT_TRUE(dates);
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
        testsupport::settle();
        EXPECT_EQ(shown(), form);
        // Deferred deletions are carried out now, so the next notification is posted after the
        // closed screens waiting for deletion are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Another link later must not reach the closed screens (nor a destroyed one).
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::UniversalLinkTapped);
        testsupport::settle();
        // A closed screen that still listened could close something a second time. The form still
        // on show, with no results recorded, rules that out.
        EXPECT_EQ(shown(), form);
        EXPECT_TRUE(form->prices.isEmpty());
        EXPECT_TRUE(form->dates.isEmpty());
        m_fixture.reset();
    }
}

TEST_F(RangePickers, TheHelpPageOpensOnlyWithAnAddressAndReturningKeepsTheWheels)
{
    Form* form = start(platform::DeviceProfile::tablet());
    PriceRangeViewController* screen = openPrice(Price::selvoPrice, {}, 2'000'000);
    ASSERT_TRUE(screen);
    // Without the setting the help action does nothing.
    screen->whatButtonTapped();
    testsupport::settle();
    EXPECT_EQ(shown(), screen);

    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("selvoprice.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<h1>What is SelvoPrice?</h1><p>Our estimate of a home's value.</p>");
    // Closing writes the buffered text to disk; the web screen opens the file by its address and
    // would otherwise find it incomplete.
    page.close();
    // A local file address lets the page load without a network.
    platform::PreferenceStore::standard().setString(
        QStringLiteral("SelvoPriceHelpURL"), QUrl::fromLocalFile(page.fileName()).toString());
    // Both wheels are moved off the rows they opened on. If returning from the help page read the
    // stored bounds again, they would go back to "No Minimum" and $2,000,000 and the last checks
    // would fail.
    screen->maximumPricePicker->selectRow(12, 0);
    screen->minimumPricePicker->selectRow(3, 0);
    screen->whatButtonTapped();
    testsupport::settle();
    auto* web = dynamic_cast<WebViewViewController*>(shown());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->screenTitle, "WHAT IS SELVOPRICE?");
    EXPECT_TRUE(web->shouldHideNoInternetScreenWhenPoppingBack);
    EXPECT_TRUE(web->shouldDisplayNavBack);
    ASSERT_TRUE(web->modalFrame);
    EXPECT_EQ(web->modalFrame->size(), screen->view()->frame().size());
    // The page loads on its own time, so events are processed until it reports that it has
    // finished; its text is read only after that.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return web->hasFinishedLoading();
    }));
    EXPECT_TRUE(web->pageView()->toPlainText().contains(QStringLiteral("Our estimate")));
    web->navigationItem()->leftBarButtonItem()->trigger();
    testsupport::settle();
    EXPECT_EQ(shown(), screen);
    // The rows the user turned to stay.
    EXPECT_EQ(screen->maximumPricePicker->selectedRow(0), 12);
    EXPECT_EQ(screen->minimumPricePicker->selectedRow(0), 3);
    Q_UNUSED(form);
}

// ---- the date range screen

TEST_F(RangePickers, DateRangeOpensFromTheRangeItIsGiven)
{
    // Uses the fixed clock, so the expected days are those of 10 March 2026 whenever the test
    // runs.
    const QDateTime now = platform::Clock::now();
    const platform::Calendar calendar = platform::Calendar::current();
    start(platform::DeviceProfile::phone());
    DateRangeViewController* screen = openDates(DateRange());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navBarTitleLabel->text(), "OPEN HOUSES");
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    // A range with neither end means all dates. The pickers are still filled with the start and
    // end of today, ready for a switch to a date range.
    EXPECT_TRUE(screen->searchByAllDates);
    EXPECT_EQ(screen->rangeMinPicker->date(), calendar.startOfDay(now));
    EXPECT_EQ(screen->rangeMaxPicker->date(), calendar.endOfDay(now));
    EXPECT_TRUE(screen->allDatesButton->isSelected());
    // The opaque overlay covers the choice that is not in force: the date range part here, and the
    // all-dates part once a range is chosen.
    EXPECT_FALSE(screen->rangeSelectionOpaqueOverlay->isHiddenView());
    EXPECT_TRUE(screen->allDatesOpaqueOverlay->isHiddenView());
    gallery(QStringLiteral("date-range-all"), QStringLiteral("phone"));
    m_fixture.reset();
    start(platform::DeviceProfile::tablet());
    ASSERT_TRUE(openDates(DateRange()));
    gallery(QStringLiteral("date-range-all"), QStringLiteral("tablet"));
    m_fixture.reset();

    const QDateTime first = QDateTime(QDate(2026, 4, 2), QTime(0, 0));
    start(platform::DeviceProfile::phone());
    // One given end is enough to open in date range mode. The absent end falls back to today's, as
    // the maximum picker shows.
    screen = openDates(DateRange(first, std::nullopt));
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->searchByAllDates);
    EXPECT_EQ(screen->rangeMinPicker->date(), first);
    EXPECT_EQ(screen->rangeMaxPicker->date(), calendar.endOfDay(now));
    EXPECT_TRUE(screen->rangeSelectionButton->isSelected());
    EXPECT_TRUE(screen->rangeSelectionOpaqueOverlay->isHiddenView());
}

TEST_F(RangePickers, DateRangeSubmitsOnlyAnOrderedPairAndKeepsItsRangeWhenRefused)
{
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        Form* form = start(profile);
        // The form leaves the screen open, so the refused, the equal and the all-dates submissions
        // follow each other on one screen.
        form->closes = false;
        const DateRange given(QDateTime(QDate(2026, 4, 2), QTime(0, 0)), QDateTime(QDate(2026, 4, 9), QTime(0, 0)));
        DateRangeViewController* screen = openDates(given);
        ASSERT_TRUE(screen);
        // An end one second before the start is refused; the range stays as given.
        screen->rangeMinPicker->setDate(QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0)));
        screen->rangeMaxPicker->setDate(QDateTime(QDate(2026, 5, 1), QTime(11, 59, 59)));
        screen->rangeSubmitted();
        testsupport::settle();
        AlertController* alert = alertOn(screen);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), "PLEASE CHOOSE AN END DATE AFTER YOUR START DATE");
        EXPECT_TRUE(form->dates.isEmpty());
        // The pickers were moved to May, but a refused submission does not write them into
        // dateRange, which still holds 2 to 9 April.
        EXPECT_EQ(screen->dateRange, given);
        // The alert is taken away without animation before the next submission, so it no longer
        // stands over the screen.
        alert->dismiss(false);
        testsupport::settle();
        // An end equal to the start is accepted.
        screen->rangeMaxPicker->setDate(QDateTime(QDate(2026, 5, 1), QTime(12, 0, 0)));
        screen->rangeSubmitted();
        ASSERT_EQ(form->dates.size(), 1);
        EXPECT_EQ(form->dates.first().min, form->dates.first().max);
        gallery(QStringLiteral("date-range"), deviceName(profile));
        // All dates reports an open range whatever the pickers show.
        screen->shouldSearchByAllDates();
        testsupport::settle();
        EXPECT_TRUE(screen->searchByAllDates);
        EXPECT_TRUE(screen->allDatesOpaqueOverlay->isHiddenView());
        screen->rangeSubmitted();
        // Both ends are empty although the pickers still show 1 May: the mode decides what is
        // reported, not the pickers.
        EXPECT_EQ(form->dates.last(), DateRange());
        m_fixture.reset();
    }
}

TEST_F(RangePickers, DateRangeIsClosedByTheFormOnBothDevices)
{
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        Form* form = start(profile);
        DateRangeViewController* screen = openDates(DateRange());
        ASSERT_TRUE(screen);
        if (profile.idiom == platform::UserInterfaceIdiom::pad) {
            ASSERT_TRUE(screen->navigationItem()->leftBarButtonItem());
        }
        // The screen opened on all dates, which would report empty ends. After the switch it
        // reports the pickers, which hold the start and end of the same day and so pass the order
        // check.
        screen->shouldSearchByDateRange();
        testsupport::settle();
        screen->rangeSubmitted();
        testsupport::settle();
        ASSERT_EQ(form->dates.size(), 1);
        EXPECT_TRUE(form->dates.first().min && form->dates.first().max);
        EXPECT_EQ(shown(), form);
        m_fixture.reset();
    }
}

TEST_F(RangePickers, TheFactoriesMakeTheScenesTheFormOpens)
{
    // These screens are not handed to a stack or a window, so the test owns them and frees them
    // itself.
    std::unique_ptr<PriceRangeViewController> price(Storyboard::Instantiate::iPadPriceRangeVC());
    std::unique_ptr<DateRangeViewController> dates(Storyboard::Instantiate::iPadDateRangeVC());
    std::unique_ptr<WebViewViewController> web(Storyboard::Instantiate::WebViewVC());
    EXPECT_TRUE(price && dates && web);
    // The default that openPrice has to clear before it pushes the screen on the tablet.
    EXPECT_TRUE(price->presentedInModal);
    EXPECT_EQ(dates->dateRangeType, DateRangeType::generic);
    for (const QString& stack : { Constants::ViewControllerIdentifiers::PriceRangeNavigationController,
             QStringLiteral("DateRangeNavigationController") }) {
        std::unique_ptr<platform::ViewController> made(
            platform::SceneRegistry::shared().instantiate(QStringLiteral("Search"), stack));
        auto* navigation = dynamic_cast<platform::NavigationController*>(made.get());
        ASSERT_TRUE(navigation) << stack.toStdString();
        // With a single controller in the stack, its top is the screen itself, which openPrice and
        // openDates count on when they cast topViewController().
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    }
}

/*
 * Pins the sizes, fonts, timings and frames of chart tiles, the landing screen, map cells and the
 * mortgage calculator on a 375 x 667 phone, and on a small phone and two tablets for metrics that
 * branch on the screen class. The suite configures the shared device once and resets the device
 * manager. A test that needs another screen goes through onDevice(), which swaps the device, runs
 * the check and puts the phone back. The checks run that way read functions, while stored metrics
 * are read on the phone.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstants.h"

#include "platform/ui/Device.h"

#include <gtest/gtest.h>

using namespace UIConstants;

namespace {

// A 375 x 667 phone; stored metrics freeze at their first read, so the profile is set before
// any test reads one.
class UIConstantsChartsTest : public ::testing::Test
{
protected:
    // Also called by onDevice() to put the phone back, so it must restore everything that a device
    // swap changes.
    static void SetUpTestSuite()
    {
        platform::DeviceProfile profile = platform::DeviceProfile::phone();
        profile.portraitSize = QSizeF(375, 667);
        profile.hasNotch = false;
        platform::Device::configure(profile);
        // Comes after configure(), so that the manager measures the new screen and not the one
        // before.
        DeviceManager::sharedInstance().reset();
    }

    // Runs `check` as on another device; functions follow it, stored metrics keep their values.
    static void onDevice(const platform::DeviceProfile& profile, const std::function<void()>& check)
    {
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
        check();
        // Runs even when an ASSERT inside `check` fails, since that returns from the lambda alone.
        // Without this call the tests that follow would run on the other device.
        SetUpTestSuite();
    }

    static platform::DeviceProfile profile(platform::UserInterfaceIdiom idiom, QSizeF size, double scale)
    {
        // The preset supplies the fields that are not set below; any idiom other than phone starts
        // from the tablet preset.
        platform::DeviceProfile p = idiom == platform::UserInterfaceIdiom::phone ? platform::DeviceProfile::phone()
                                                                                 : platform::DeviceProfile::tablet();
        p.portraitSize = size;
        p.scale = scale;
        p.hasNotch = false;
        return p;
    }

    // -1 stands for an absent font, so a missing face shows up as a failed size comparison instead
    // of a read from an empty optional.
    static int size(const std::optional<QFont>& font) { return font ? font->pixelSize() : -1; }
};

} // namespace

TEST_F(UIConstantsChartsTest, ChartTileOnAPhone)
{
    // The numbers below are those of this screen class, so a wrong class stops the test here
    // instead of failing line by line.
    ASSERT_EQ(DeviceManager::sharedInstance().screenType(), platform::ScreenClass::phone);
    EXPECT_EQ(Charts::Cell::Width(), 375);
    EXPECT_EQ(Charts::Cell::Size.value(), QSizeF(375, 375));
    EXPECT_EQ(Charts::Cell::Height.value(), 375);
    EXPECT_EQ(Charts::Cell::Header::Width.value(), 343);
    EXPECT_EQ(Charts::Cell::Header::Height(), 65); // 0.12 × 667 = 80.04, capped
    EXPECT_EQ(Charts::Cell::Header::Frame.value(), QRectF(0, 0, 343, 65));
    EXPECT_EQ(Charts::Cell::NoResults::Width.value(), 341);
    EXPECT_EQ(Charts::Cell::NoResults::Height.value(), 260);
    // Starts where the 65-point header ends and leaves 1 point on either side of the header's 343
    // width: 343 - 2 = 341.
    EXPECT_EQ(Charts::Cell::NoResults::Frame.value(), QRectF(1, 65, 341, 260));
    EXPECT_EQ(Charts::Cell::NoResults::BackgroundColor.value(), QColor(Qt::white));
    // Two legend widths and one spacing add up to the no-results width: 2 × 166.75 + 7.5 = 341.
    EXPECT_DOUBLE_EQ(Charts::Pie::Multiple::Legend::Width.value(), 166.75);
    EXPECT_DOUBLE_EQ(Charts::Pie::Multiple::Legend::Spacing.value(), 7.5);
    // 18 short of the screen's 667 height, so wider than the portrait screen itself. The legend
    // element takes a fifth of it, 649 / 5 = 129.8, in step with MaximumBars.
    EXPECT_EQ(Charts::Bar::ChartArea::Width.value(), 649);
    EXPECT_DOUBLE_EQ(Charts::Bar::Legend::Element::Width.value(), 129.8);
    EXPECT_EQ(Charts::Bar::MaximumBars, 5);
    EXPECT_EQ(Charts::StackedBar::MaximumBars, 12);
}

TEST_F(UIConstantsChartsTest, ChartFontsBySizeClassAndBarCount)
{
    // Seven bars still get 13 and eight drop to 10, so the step lies between them; a call without
    // a count gives the smaller size.
    EXPECT_EQ(size(Charts::Bar::Font::Value(7)), 13);
    EXPECT_EQ(size(Charts::Bar::Font::Value(8)), 10);
    EXPECT_EQ(size(Charts::Bar::Font::Value()), 10);
    EXPECT_EQ(size(Charts::Bar::Font::Legend()), 10);
    EXPECT_EQ(Charts::Bar::Legend::Element::Height(), 14);
    EXPECT_EQ(size(Charts::Cell::Font::Date()), 13);
    EXPECT_EQ(size(Charts::Cell::Header::Font::Title()), 14);
    EXPECT_EQ(size(Charts::Cell::Header::Font::ChartType()), 12);
    EXPECT_EQ(size(Charts::Pie::Font::Value()), 40);
    // 7 × (1 + 2 / n): 21 for one bar, 14 for two, about 8.17 for twelve.
    EXPECT_EQ(size(Charts::StackedBar::Font::Value(1)), 21);
    EXPECT_EQ(size(Charts::StackedBar::Font::Value(12)), 8);
    EXPECT_EQ(size(Charts::TrendsBar::Font::Value(2)), 11); // 11.2
    // No bars at all is taken as one, not a division by zero.
    EXPECT_EQ(size(Charts::StackedBar::Font::Value(0)), 21);
    EXPECT_EQ(size(Charts::TrendsBar::Font::Value(-3)), size(Charts::TrendsBar::Font::Value(1)));

    onDevice(profile(platform::UserInterfaceIdiom::phone, QSizeF(320, 480), 2), [&] {
        ASSERT_EQ(DeviceManager::sharedInstance().screenType(), platform::ScreenClass::smallPhone);
        EXPECT_EQ(size(Charts::Bar::Font::Value(7)), 11);
        EXPECT_EQ(size(Charts::Bar::Font::Value(8)), 9);
        // 9.8 becomes 10, so sizes are rounded to the nearest pixel, not cut off; 11.2 goes down
        // to 11.
        EXPECT_EQ(size(Charts::TrendsBar::Font::Value(2)), 10); // 9.8
        EXPECT_EQ(size(Charts::StackedBar::Font::Value(2)), 11); // 11.2
        EXPECT_EQ(Charts::Pie::Binary::Legend::Element::Height(), 12);
        EXPECT_EQ(size(Charts::Pie::Font::Title()), 10);
        // 0.12 × 480 = 57.6, under the 65 that limits the header on the taller phone.
        EXPECT_DOUBLE_EQ(Charts::Cell::Header::Height(), 0.12 * 480); // below the cap
    });
}

TEST_F(UIConstantsChartsTest, SmallTabletTakesItsOwnHeaderAndPhoneSizedCardFonts)
{
    onDevice(profile(platform::UserInterfaceIdiom::pad, QSizeF(768, 1024), 2), [&] {
        ASSERT_EQ(DeviceManager::sharedInstance().screenType(), platform::ScreenClass::smallTablet);
        // The phone rule would give 65 here, since 0.12 × 1024 is well over the cap; 50 shows that
        // this class has a value of its own.
        EXPECT_EQ(Charts::Cell::Header::Height(), 50);
        EXPECT_EQ(size(Charts::Cell::Header::Font::Title()), 14); // only the full tablet gets 20
        // Smaller than the 13 of the 375-point phone, so this font does not simply grow with the
        // screen.
        EXPECT_EQ(size(Charts::Cell::Font::Date()), 10);
        EXPECT_EQ(size(LandingScreen::Subtitle::First::Font()), 15);
        EXPECT_EQ(size(LandingScreen::Subtitle::Second::Font()), 15);
        EXPECT_EQ(size(Map::Cell::Font::Address()), 15);
        EXPECT_EQ(size(Map::Cell::Font::Neighborhood()), 9);
        EXPECT_EQ(Calculator::Mortgage::Header::Height(), 350);
    });
    // The larger tablet is a separate class: the neighborhood font goes from 9 to 20 and the
    // mortgage header from 350 to 450.
    onDevice(profile(platform::UserInterfaceIdiom::pad, QSizeF(1024, 1366), 2), [&] {
        ASSERT_EQ(DeviceManager::sharedInstance().screenType(), platform::ScreenClass::tablet);
        EXPECT_EQ(size(Charts::Cell::Header::Font::Title()), 20);
        EXPECT_EQ(size(Charts::Cell::Header::Font::ChartType()), 18);
        EXPECT_EQ(size(Map::Cell::Font::Amenities()), 20);
        EXPECT_EQ(size(Map::Cell::Font::Neighborhood()), 20);
        EXPECT_EQ(size(Map::Cell::Font::Price()), 25);
        EXPECT_EQ(size(Map::Cell::Font::Address()), 26);
        EXPECT_EQ(Calculator::Mortgage::Header::Height(), 450);
    });
}

TEST_F(UIConstantsChartsTest, ScreenMetricsOnAPhone)
{
    EXPECT_DOUBLE_EQ(Analytics::EntranceAnimation::FadeDuation.value(), 0.3);
    EXPECT_DOUBLE_EQ(Analytics::EntranceAnimation::PositionDuration.value(), 0.6);
    EXPECT_DOUBLE_EQ(Analytics::EntranceAnimation::Delay.value(), 0.1);
    EXPECT_EQ(Analytics::ChartCreation::Header::Cell::Size.value(), QSizeF(50, 70));
    EXPECT_EQ(Animations::ChartSpeed.value(), 1);
    EXPECT_EQ(Calculator::Mortgage::Header::Height(), 290);
    // Compared with the modal's height and not with a number, as the header is a tenth of whatever
    // that modal comes to on this screen.
    EXPECT_DOUBLE_EQ(
        Calculator::Mortgage::SlidersTable::Header::Height.value(), 0.1 * iPad::Modal::Calculator::Height.value());
    EXPECT_EQ(Calculator::Mortgage::SlidersTable::Footer::Height.value(),
        Calculator::Mortgage::SlidersTable::Header::Height.value());
    // Holds addresses, so the loop reads the stored objects themselves through value() and copies
    // none.
    const std::pair<const Stored<double>*, double> shifts[] = {
        { &LandingScreen::Buildings::First::AnimationShift, 96 },
        { &LandingScreen::Buildings::Second::AnimationShift, 107 },
        { &LandingScreen::Buildings::Third::AnimationShift, 99 },
        { &LandingScreen::Buildings::Fourth::AnimationShift, 155 },
    };
    for (const auto& [shift, expected] : shifts)
        EXPECT_EQ(shift->value(), expected);
    // 0.02 × 667 = 13.34, kept as a fraction, while the spacing is a whole 13.
    EXPECT_DOUBLE_EQ(LandingScreen::Subtitle::TopPadding.value(), 13.34);
    EXPECT_EQ(LandingScreen::Subtitle::Spacing.value(), 13);
    EXPECT_EQ(size(LandingScreen::Subtitle::First::Font()), 12);
    EXPECT_EQ(size(Map::Cell::Font::Price()), 12);
}

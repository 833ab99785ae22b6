/*
 * Supplies the sizes, timings, colours and fonts of several separate screens, choosing by device
 * where they differ. Three tests divide the devices differently: phone against everything else,
 * both tablet classes against the rest, and the full-size tablet alone. Stored values are fixed at
 * their first read on a device, whereas colours, fonts and the mortgage header height are worked
 * out at every call.
 */
#include "Veltmoor/Constants/UIConstantsReports.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"

#include "VeltmoorUtils/Extension/UIFont.h"

namespace {

DeviceManager& device()
{
    return DeviceManager::sharedInstance();
}

std::optional<QFont> book(double size)
{
    return UIFont::named(Constants::Fonts::GloberKernedBook, size);
}

// Takes the colour by value, so the caller's own keeps its alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

double phoneOrTablet(double phone, double tablet)
{
    return device().iPhone() ? phone : tablet;
}

// Counts the small tablet too, unlike isFullTablet() below.
bool isTablet()
{
    const auto type = device().screenType();
    return type == platform::ScreenClass::smallTablet || type == platform::ScreenClass::tablet;
}

} // namespace

namespace UIConstants {

const Stored<double> Analytics::EntranceAnimation::FadeDuation([] { return 0.3; });
const Stored<double> Analytics::EntranceAnimation::PositionDuration([] { return 0.6; });
const Stored<double> Analytics::EntranceAnimation::Delay([] { return 0.1; });

QColor Analytics::ChartCreation::Header::Color()
{
    return BaseColors::First();
}

const Stored<double> Analytics::ChartCreation::Header::Height([] { return 70.0; });
// The Header:: prefix is needed: a bare Height here would name the cell's own metric, whose lambda
// would then lock a mutex already held by value().
const Stored<double> Analytics::ChartCreation::Header::Cell::Height([] { return Header::Height.value(); });
const Stored<double> Analytics::ChartCreation::Header::Cell::Width([] { return 50.0; });
// Here the bare names do mean the cell's own metrics, giving 50 by 70.
const Stored<QSizeF> Analytics::ChartCreation::Header::Cell::Size([] { return QSizeF(Width.value(), Height.value()); });

const Stored<double> Animations::ChartSpeed([] { return 1.0; });

// Ordered from strongest to faintest, and built from the brand colour as it is at the time of the
// call.
QList<QColor> Calculator::Colors::Monthly()
{
    const QColor first = BaseColors::First();
    return { first, withAlpha(first, 0.55), withAlpha(first, 0.3) };
}

QList<QColor> Calculator::Colors::Overall()
{
    const QColor first = BaseColors::First();
    return { first, withAlpha(first, 0.55) };
}

// The modal's height is read inside the lambda, at first use, so these constants don't depend on
// which source file's static objects are built first. Header and footer together take a fifth of
// that height.
const Stored<double> Calculator::Mortgage::SlidersTable::Header::Height(
    [] { return 0.1 * iPad::Modal::Calculator::Height.value(); });
const Stored<double> Calculator::Mortgage::SlidersTable::Footer::Height(
    [] { return 0.1 * iPad::Modal::Calculator::Height.value(); });

// Goes by screen class rather than by measured height, so the result is the same whichever way the
// device is turned, as long as its class stays.
double Calculator::Mortgage::Header::Height()
{
    switch (device().screenType()) {
    case platform::ScreenClass::smallPhone:
        return 216;
    case platform::ScreenClass::phone:
        return 290;
    // The largest phones and the small tablet share one height.
    case platform::ScreenClass::largePhone:
    case platform::ScreenClass::smallTablet:
        return 350;
    case platform::ScreenClass::tablet:
        return 450;
    }
    // Reached only for a value that none of the cases names, which then gets the ordinary phone's
    // height.
    return 290;
}

const Stored<double> LandingScreen::Buildings::First::AnimationShift([] { return phoneOrTablet(96, 200); });
const Stored<double> LandingScreen::Buildings::Second::AnimationShift([] { return phoneOrTablet(107, 150); });
const Stored<double> LandingScreen::Buildings::Third::AnimationShift([] { return phoneOrTablet(99, 150); });
const Stored<double> LandingScreen::Buildings::Fourth::AnimationShift([] { return phoneOrTablet(155, 200); });

// Two percent of the height at the first read: 800 gives 16, and that stays even if the height
// later changes on the same device.
const Stored<double> LandingScreen::Subtitle::TopPadding([] { return 0.02 * device().screenHeight(); });
const Stored<double> LandingScreen::Subtitle::Spacing([] { return phoneOrTablet(13, 20); });

std::optional<QFont> LandingScreen::Subtitle::First::Font()
{
    return book(isTablet() ? 15 : 12);
}

std::optional<QFont> LandingScreen::Subtitle::Second::Font()
{
    return book(isTablet() ? 15 : 12);
}

namespace {
// With this test the small tablet falls in with the phones, so the map card's fonts keep their
// smaller sizes there.
bool isFullTablet()
{
    return device().screenType() == platform::ScreenClass::tablet;
}
} // namespace

std::optional<QFont> Map::Cell::Font::Amenities()
{
    return book(isFullTablet() ? 20 : 12);
}

// Smaller than the amenities' font on most classes, 9 against 12, but equal to it at 20 on the
// full-size tablet.
std::optional<QFont> Map::Cell::Font::Neighborhood()
{
    return book(isFullTablet() ? 20 : 9);
}

std::optional<QFont> Map::Cell::Font::Price()
{
    return book(isFullTablet() ? 25 : 12);
}

std::optional<QFont> Map::Cell::Font::Address()
{
    return book(isFullTablet() ? 26 : 15);
}

} // namespace UIConstants

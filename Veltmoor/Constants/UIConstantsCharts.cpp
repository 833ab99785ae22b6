/*
 * Works out chart sizes, fonts and colours from the device manager's screen figures, the tablet
 * pane widths and the brand colours. Stored sizes build on one another, so reading
 * NoResults::Frame also fixes the tile height and header width it rests on. Functions answer
 * afresh at each call and may therefore move away from a stored size after a screen change. The
 * font functions pass on the result of the lookup by name, so callers must be ready for an empty
 * optional.
 */
#include "Veltmoor/Constants/UIConstantsCharts.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include <algorithm>

namespace {

DeviceManager& device()
{
    return DeviceManager::sharedInstance();
}

bool isSmallScreen()
{
    const auto type = device().screenType();
    return type == platform::ScreenClass::smallPhone || type == platform::ScreenClass::smallTablet;
}

double bySize(double small, double other)
{
    return isSmallScreen() ? small : other;
}

std::optional<QFont> book(double size)
{
    return UIFont::named(Constants::Fonts::GloberKernedBook, size);
}

std::optional<QFont> semiBold(double size)
{
    return UIFont::named(Constants::Fonts::GloberKernedSemiBold, size);
}

std::optional<QFont> light(double size)
{
    return UIFont::named(Constants::Fonts::GloberKernedLight, size);
}

// The value-label size of the stacked and trends bars, worked out in single precision.
double barValueBase(int barCount)
{
    // Raising the count to at least one keeps the division away from zero. One bar gives 7 × 3 =
    // 21, two give 14 and seven give 9; the size nears 7 as bars are added.
    const float bars = static_cast<float>(std::max(barCount, 1));
    return static_cast<double>(7.0f * (1.0f + 2.0f / bars));
}

} // namespace

namespace UIConstants::Charts {

double Cell::Width()
{
    if (device().iPhone())
        return device().screenWidth();
    // Dividing by 2.1 instead of 2 leaves room around the pair: a 690-point pane gives tiles of
    // about 328.6, which together take 657.
    return iPad::Analytics::Width.value() / 2.1;
}

// Size and Height each keep the width found at their own first read, so they agree only if Width()
// answered the same both times.
const Stored<QSizeF> Cell::Size([] {
    const double width = Width();
    return QSizeF(width, width);
});
const Stored<double> Cell::Height([] { return Width(); });

std::optional<QFont> Cell::Font::Date()
{
    return semiBold(bySize(10, 13));
}

// Four insets of 8 take 32 points off the tile: 375 becomes 343.
const Stored<double> Cell::Header::Width([] { return Cell::Width() - 4 * HorizontalInset; });

double Cell::Header::Height()
{
    if (device().screenType() == platform::ScreenClass::smallTablet)
        return 50;
    // The cap takes over at a screen height of about 542; at 500 the header is 60.
    return std::min(0.12 * device().screenHeight(), 65.0);
}

const Stored<QRectF> Cell::Header::Frame([] { return QRectF(0, 0, Width.value(), Height()); });

std::optional<QFont> Cell::Header::Font::Title()
{
    // Only the full-size tablet gets the larger title; a small tablet shares the phones' size, as
    // it does in ChartType().
    return book(device().screenType() == platform::ScreenClass::tablet ? 20 : 14);
}

std::optional<QFont> Cell::Header::Font::ChartType()
{
    return light(device().screenType() == platform::ScreenClass::tablet ? 18 : 12);
}

const Stored<QColor> Cell::NoResults::BackgroundColor([] { return QColor(Qt::white); });
// What remains of the tile under the header, less three vertical insets and both borders: a
// 375-point tile with a 65-point header leaves 375 - 65 - 48 - 2 = 260.
const Stored<double> Cell::NoResults::Height(
    [] { return Cell::Height.value() - Header::Height() - 3 * Header::VerticalInset - 2 * BorderThickness; });
const Stored<double> Cell::NoResults::Width([] { return Header::Width.value() - 2 * BorderThickness; });
const Stored<QRectF> Cell::NoResults::Frame(
    [] { return QRectF(BorderThickness, Header::Height(), Width.value(), Height.value()); });

std::optional<QFont> Cell::NoResults::Font::Title()
{
    return book(18);
}

std::optional<QFont> Cell::NoResults::Font::Message()
{
    return book(12);
}

QList<QColor> Colors::DefaultSequence()
{
    return { BaseColors::FirstChart(), BaseColors::Second(), BaseColors::Third(), BaseColors::Fourth(),
        BaseColors::Fifth() };
}

QList<QColor> Colors::Location()
{
    return { BaseColors::Even(), BaseColors::Odd() };
}

const Stored<double> Bar::ChartArea::Width([] { return device().screenHeight() - 2 * HorizontalInset; });

// Five legend elements fill the chart area: a screen height of 812 gives 794 / 5 = 158.8 for each.
const Stored<double> Bar::Legend::Element::Width([] { return ChartArea::Width.value() / 5; });

double Bar::Legend::Element::Height()
{
    return bySize(12, 14);
}

std::optional<QFont> Bar::Font::Legend()
{
    return book(bySize(8, 10));
}

std::optional<QFont> Bar::Font::Value(int barCount)
{
    // Seven bars still get the large size, 11 or 13; eight, the default count, get 9 or 10.
    const bool many = barCount > 7;
    return book(isSmallScreen() ? (many ? 9 : 11) : (many ? 10 : 13));
}

std::optional<QFont> Bar::Font::Message()
{
    return book(bySize(8, 10));
}

QList<QColor> Bar::Colors::Median()
{
    const QColor normal = BaseColors::Normal();
    // The colours go by position, so the list fits only a chart of exactly five bars with the
    // median third.
    return { normal, normal, BaseColors::Median(), normal, normal };
}

QHash<QString, QColor> Bar::Colors::ForPropertyType()
{
    // QHash compares keys exactly, so look up in lower case; the capitals of StackedBar's legend
    // would find nothing.
    return {
        { QStringLiteral("townhouse"), BaseColors::FirstTownhouse() },
        { QStringLiteral("condo"), BaseColors::Condo() },
        { QStringLiteral("co-op"), BaseColors::Coop() },
    };
}

const Stored<QStringList> StackedBar::Legend::Sequence([] {
    return QStringList { QStringLiteral("CO-OP"), QStringLiteral("CONDO"), QStringLiteral("TOWNHOUSE") };
});

std::optional<QFont> StackedBar::Font::Value(int barCount)
{
    // Twelve bars give about 8.2 on a regular screen and 6.5 on a small one.
    const double base = barValueBase(barCount);
    return book(isSmallScreen() ? base * 0.8 : base);
}

QList<QColor> StackedBar::Colors::Sequence()
{
    return { BaseColors::Coop(), BaseColors::Condo(), BaseColors::FirstTownhouse() };
}

std::optional<QFont> TrendsBar::Font::Value(int barCount)
{
    // Both screen classes are scaled down here, unlike in the stacked bar: a single bar gets 14.7
    // or 16.8 instead of the full 21.
    return book(barValueBase(barCount) * bySize(0.7, 0.8));
}

QList<QColor> Median::Colors::Sequence()
{
    return { BaseColors::FirstChart() };
}

QList<QColor> MultipleBar::Colors::Sequence()
{
    return { BaseColors::FirstChart(), BaseColors::Normal() };
}

double Pie::Binary::Legend::Element::Height()
{
    return bySize(12, 14);
}

QList<QColor> Pie::Binary::Colors()
{
    return { BaseColors::FirstChart(), BaseColors::Normal() };
}

// The cap of 180 applies once the screen height passes 720.
const Stored<double> Pie::Multiple::Legend::Width([] { return std::min(0.25 * device().screenHeight(), 180.0); });
const Stored<double> Pie::Multiple::Legend::Spacing([] { return 0.02 * Cell::Height.value(); });

double Pie::Multiple::Legend::Element::Height()
{
    return bySize(12, 14);
}

QList<QColor> Pie::Multiple::Colors()
{
    return Charts::Colors::DefaultSequence();
}

std::optional<QFont> Pie::Font::Percent()
{
    // The weight changes along with the size, which bySize() alone can't express.
    return isSmallScreen() ? book(12) : semiBold(14);
}

std::optional<QFont> Pie::Font::Value()
{
    return book(bySize(34, 40));
}

std::optional<QFont> Pie::Font::Title()
{
    return isSmallScreen() ? light(10) : book(12);
}

} // namespace UIConstants::Charts

/*
 * Resolves brand colours by walking from the current user to the brokerage, its scheme and one
 * optional member of that scheme, stopping at the first missing link with a fixed fallback. The
 * BaseColors functions differ only in the member pointer and the fallback they pass. Nothing found
 * in the walk is kept, whereas the palette entries are Stored and stay as first read.
 */
#include "Veltmoor/Constants/UIConstantsBrand.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/User/UserManager.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <optional>

namespace {

using ColorField = std::optional<QColor> ColorModel::*;

// The current brokerage's colour in `field`, or `fallback` when any link of user, brokerage,
// scheme and colour is missing.
QColor brandColor(ColorField field, const QColor& fallback)
{
    const auto user = UserManager::sharedManager().currentUser();
    if (!user)
        return fallback;
    const auto brokerage = user->brokerage();
    if (!brokerage)
        return fallback;
    const auto scheme = brokerage->colors();
    if (!scheme)
        return fallback;
    // The member pointer selects one optional colour, so a scheme may be partly filled: with
    // medianColor empty and normalColor set, Median() answers purple while Normal() answers the
    // brokerage's colour.
    const auto& color = (*scheme).*field;
    return color ? *color : fallback;
}

} // namespace

namespace UIConstants {

// Each entry holds a function, not a colour, so nothing here depends on the order in which source
// files initialise their statics.
const Stored<QColor> Charts::Colors::Blue([] { return UIColor::fromHexString(QStringLiteral("#05C7F2")); });
const Stored<QColor> Charts::Colors::Yellow([] { return UIColor::fromHexString(QStringLiteral("#FFD000")); });
const Stored<QColor> Charts::Colors::Red([] { return UIColor::fromHexString(QStringLiteral("#FF3C64")); });
const Stored<QColor> Charts::Colors::Green([] { return UIColor::fromHexString(QStringLiteral("#98FF6B")); });
const Stored<QColor> Charts::Colors::Tradewind([] { return Constants::Colors::tradewindColor(); });
const Stored<QColor> Charts::Colors::Purple([] { return UIColor::fromHexString(QStringLiteral("#9768D1")); });
const Stored<QColor> Charts::Colors::Gray([] { return UIColor::fromHexString(QStringLiteral("#BCBEC0")); });

const Stored<QColor> BaseColors::StandardRed([] { return Constants::Colors::amenityNo(); });

QColor BaseColors::First()
{
    return brandColor(&ColorModel::firstColor, Constants::Colors::brightGreen());
}

QColor BaseColors::FirstChart()
{
    // Shares firstColor with First(); the two part only when it is missing, one turning blue and
    // the other bright green. The fallback is an argument, so it is read even when the brokerage's
    // colour wins.
    return brandColor(&ColorModel::firstColor, Charts::Colors::Blue);
}

QColor BaseColors::Second()
{
    return brandColor(&ColorModel::secondColor, Charts::Colors::Yellow);
}

QColor BaseColors::Third()
{
    return brandColor(&ColorModel::thirdColor, Charts::Colors::Red);
}

QColor BaseColors::Fourth()
{
    return brandColor(&ColorModel::fourthColor, Charts::Colors::Green);
}

QColor BaseColors::Fifth()
{
    return brandColor(&ColorModel::fifthColor, Charts::Colors::Tradewind);
}

QColor BaseColors::Median()
{
    return brandColor(&ColorModel::medianColor, Charts::Colors::Purple);
}

QColor BaseColors::Normal()
{
    return brandColor(&ColorModel::normalColor, Charts::Colors::Gray);
}

// From here on the fallbacks repeat those used above: red as in Third(), gray as in Normal(),
// green as in Fourth(), yellow as in Second(), blue as in FirstChart(). Without a scheme such
// pairs look alike.
QColor BaseColors::FirstTownhouse()
{
    return brandColor(&ColorModel::firstTownhouseColor, Charts::Colors::Red);
}

QColor BaseColors::Odd()
{
    return brandColor(&ColorModel::oddColor, Charts::Colors::Gray);
}

QColor BaseColors::Even()
{
    return brandColor(&ColorModel::evenColor, Charts::Colors::Green);
}

QColor BaseColors::Condo()
{
    return brandColor(&ColorModel::condoColor, Charts::Colors::Yellow);
}

QColor BaseColors::Coop()
{
    return brandColor(&ColorModel::coopColor, Charts::Colors::Blue);
}

} // namespace UIConstants

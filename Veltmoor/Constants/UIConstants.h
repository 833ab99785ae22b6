#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include "platform/ui/Animation.h"

// The app's shared layout metrics and animation durations. Lengths are points, opacities
// fractions, durations seconds. A member read as a plain value is fixed at its first read; a
// member called with parentheses is worked out at every call, with the current screen.
namespace UIConstants {

inline constexpr double CoachMarkAlpha = 0.8;
inline constexpr double NoInternetViewHeight = 30;
inline constexpr double NavigationBarHeight = 44;
inline constexpr double TiltEffectMaxStrength = 5;
inline constexpr double CardSectionTableViewHeight = 170;
inline constexpr double ContactTableViewHeaderHeight = 15;
inline constexpr double TableViewHeaderHeight = 75;
inline constexpr double TableViewTeaserTitleHeight = 50;
inline constexpr double panelRevealAnimationSpeed = 0.3;
inline constexpr double chartAnimationSpeed = 0.4;

// The main screen's bounds at the moment of the call.
double ScreenWidth();
double ScreenHeight();

// A fade over the whole window, for a screen shown or removed without its own animation.
struct LayerTransition
{
    platform::TransitionStyle type = platform::TransitionStyle::crossDissolve;
    double duration = 0;
};
LayerTransition StandardFadeTransition();

} // namespace UIConstants

#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsChat.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"

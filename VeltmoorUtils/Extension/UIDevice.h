#pragma once

#include "VeltmoorUtils/Enums/ScreenType.h"

#include <QString>

// Device and screen queries the layouts and the server's access requests use. Everything is read from the
// platform's device profile (platform::Device), so tests choose phone or tablet, screen and notch. Main thread.
struct UIDevice
{
    UIDevice() = delete;

    // This desktop build stands in for the device simulator.
    static constexpr bool isSimulator = true;
    // The simulated model: the environment's "SIMULATOR_MODEL_IDENTIFIER", else the device profile's model
    // identifier; "" when neither is known.
    static QString modelName();
    // Extra height that layouts give up on phones with a home indicator.
    static constexpr double iPhoneXOrAboveOffset = 34.0;
    // A notched phone: modelName() is one of the listed notched models, or, when no model is known, the
    // profile is a phone with a notch. Any other known identifier gives false.
    static bool isIphoneXOrAbove();
    // modelName() is "iPhone10,3" or "iPhone10,6".
    static bool isIphoneX();
    static bool isiPhone();
    static bool isiPad();
    // The screen's native height in pixels over its native scale is exactly 736.
    static bool isIphone6Plus();
    // The screen class of the running device's profile, as a layout class.
    static ScreenType screenType();
    // The machine field of uname() ("" when it fails).
    static QString typeAsString();
    // The identifier for the vendor as a UUID text; "" when there is none.
    static QString vendorID();
};

#pragma once

#include "Veltmoor/ZarHUD/HUDContentType.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

// One-call front of the shared progress HUD: show, hide or flash it with a content type.
class HUD
{
public:
    HUD() = delete;

    static bool dimsBackground() { return ZarHUD::sharedHUD().dimsBackground(); }
    static void setDimsBackground(bool dims) { ZarHUD::sharedHUD().setDimsBackground(dims); }
    static bool allowsInteraction() { return ZarHUD::sharedHUD().userInteractionOnUnderlyingViewsEnabled(); }
    static void setAllowsInteraction(bool allows)
    {
        ZarHUD::sharedHUD().setUserInteractionOnUnderlyingViewsEnabled(allows);
    }
    static bool isVisible() { return ZarHUD::sharedHUD().isVisible(); }

    // Puts a new view for `content` in the HUD and shows it for at least the default minimum time.
    static void show(const HUDContentType& content);
    // Hides without a fade (held back, and then faded, while the minimum time runs).
    static void hide(ZarHUD::Completion completion);
    static void hide(bool animated, ZarHUD::Completion completion = {});
    static void hideAfterDelay(double delay, ZarHUD::Completion completion);
    // Shows `content` and hides at once, animated: the minimum time keeps it up that long.
    static void flash(const HUDContentType& content);
    static void flash(const HUDContentType& content, double delay, ZarHUD::Completion completion);
};

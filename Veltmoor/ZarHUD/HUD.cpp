#include "Veltmoor/ZarHUD/HUD.h"

void HUD::show(const HUDContentType& content)
{
    ZarHUD::sharedHUD().setContentView(content.makeContentView());
    ZarHUD::sharedHUD().show();
}

void HUD::hide(ZarHUD::Completion completion)
{
    ZarHUD::sharedHUD().hide(false, std::move(completion));
}

void HUD::hide(bool animated, ZarHUD::Completion completion)
{
    ZarHUD::sharedHUD().hide(animated, std::move(completion));
}

void HUD::hideAfterDelay(double delay, ZarHUD::Completion completion)
{
    ZarHUD::sharedHUD().hideAfterDelay(delay, std::move(completion));
}

void HUD::flash(const HUDContentType& content)
{
    show(content);
    hide(true);
}

void HUD::flash(const HUDContentType& content, double delay, ZarHUD::Completion completion)
{
    show(content);
    hideAfterDelay(delay, std::move(completion));
}

#pragma once

// Content views of the progress HUD that move while the HUD shows them. The HUD starts them when it appears
// (and again when the app returns to the foreground) and stops them when it goes.
class ZarHUDAnimating
{
public:
    virtual ~ZarHUDAnimating() = default;
    virtual void startAnimation() = 0;
    // Whether stopAnimation() does anything; views whose motion needs no stopping answer false.
    virtual bool respondsToStopAnimation() const { return true; }
    virtual void stopAnimation() { }
};

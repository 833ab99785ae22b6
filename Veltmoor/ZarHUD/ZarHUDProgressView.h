#pragma once

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

// HUD content with the activity image turning in steps of 30 degrees.
class ZarHUDProgressView : public ZarHUDSquareBaseView, public ZarHUDAnimating
{
    Q_OBJECT

public:
    explicit ZarHUDProgressView(const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);

    static inline const QString animationKey = QStringLiteral("progressAnimation");

    void startAnimation() override;
    // Stops the turning while the HUD is away; the next start begins it again.
    void stopAnimation() override;
};

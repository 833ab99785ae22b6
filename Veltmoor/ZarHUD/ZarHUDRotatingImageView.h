#pragma once

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

// HUD content with any image giving a half turn about its vertical axis every two seconds.
class ZarHUDRotatingImageView : public ZarHUDSquareBaseView, public ZarHUDAnimating
{
    Q_OBJECT

public:
    explicit ZarHUDRotatingImageView(
        const QImage& image = {}, const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);

    static inline const QString animationKey = QStringLiteral("progressAnimation");

    void startAnimation() override;
    void stopAnimation() override;
};

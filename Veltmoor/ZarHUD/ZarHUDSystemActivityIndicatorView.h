#pragma once

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

#include "platform/ui/ActivityIndicator.h"

// HUD content showing the platform's large spinner alone, in black at 80 % opacity.
class ZarHUDSystemActivityIndicatorView : public ZarHUDSquareBaseView, public ZarHUDAnimating
{
    Q_OBJECT

public:
    explicit ZarHUDSystemActivityIndicatorView(QWidget* parent = nullptr);
    explicit ZarHUDSystemActivityIndicatorView(const QRectF& frame, QWidget* parent = nullptr);

    platform::ActivityIndicator* activityIndicatorView() const { return m_indicator; }

    void startAnimation() override;
    // The spinner stops while the HUD is away rather than turning off screen.
    void stopAnimation() override;

protected:
    void layoutSubviews() override;

private:
    void commonInit();

    platform::ActivityIndicator* m_indicator = nullptr;
};

#pragma once

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

#include "platform/ui/ShapeLayer.h"

#include <memory>

// HUD content with two bars that swing from level into a cross when the HUD shows it.
class ZarHUDErrorView : public ZarHUDSquareBaseView, public ZarHUDAnimating
{
    Q_OBJECT

public:
    explicit ZarHUDErrorView(const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);

    std::shared_ptr<platform::ShapeLayer> dashOneLayer() const { return m_dashOne; }
    std::shared_ptr<platform::ShapeLayer> dashTwoLayer() const { return m_dashTwo; }

    static inline const QString dashOneAnimationKey = QStringLiteral("dashOneAnimation");
    static inline const QString dashTwoAnimationKey = QStringLiteral("dashTwoAnimation");

    // An 88 by 88 layer holding one level bar through its middle.
    static std::shared_ptr<platform::ShapeLayer> generateDashLayer();
    // The swing from level to `degrees`, over one second.
    static platform::LayerAnimation rotationAnimation(double degrees);

    void startAnimation() override;
    // Removes the swings; the bars stay crossed.
    void stopAnimation() override;

private:
    std::shared_ptr<platform::ShapeLayer> m_dashOne;
    std::shared_ptr<platform::ShapeLayer> m_dashTwo;
};

#pragma once

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

#include "platform/ui/ShapeLayer.h"

#include <memory>

// HUD content with a check mark that draws itself in 0.35 s when the HUD shows it.
class ZarHUDSuccessView : public ZarHUDSquareBaseView, public ZarHUDAnimating
{
    Q_OBJECT

public:
    explicit ZarHUDSuccessView(const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);

    std::shared_ptr<platform::ShapeLayer> checkmarkShapeLayer() const { return m_checkmark; }

    static inline const QString strokeAnimationKey = QStringLiteral("checkmarkStrokeAnimation");

    void startAnimation() override;
    void stopAnimation() override;

private:
    std::shared_ptr<platform::ShapeLayer> m_checkmark;
};

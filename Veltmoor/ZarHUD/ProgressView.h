#pragma once

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"

#include <QList>

// The launch progress view every HUD of the app shows: house icons in the brokerage's colour, one a second, each
// turning about its vertical axis and giving way to the next at the moment it stands edge-on.
class ProgressView : public ZarHUDSquareBaseView, public ZarHUDAnimating
{
    Q_OBJECT

public:
    explicit ProgressView(const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);
    ~ProgressView() override;

    static constexpr double animationDuration = 1.0;
    static inline const QString stepAnimationKey = QStringLiteral("progressStep");

    platform::ImageView* rotatingImageView() const { return m_rotatingImageView; }
    QList<QImage> images() const { return m_images; }
    int currentImageIndex() const { return m_currentImageIndex; }
    bool shouldContinueAnimation() const { return m_shouldContinueAnimation; }
    // A step is turning now.
    bool isStepRunning() const { return m_stepRunning; }
    // The turn of the icon about its vertical axis, in radians.
    double rotationAngle() const { return m_angle; }

    // A start while a step turns joins that sequence instead of starting a second one beside it.
    void startAnimation() override;
    // The step in flight still turns in its next icon; no step follows it.
    void stopAnimation() override;

    void doAnimationStep();
    // Advances the index, wrapping to the first icon, and answers the icon now due.
    QImage getNextImage();

    // The colour the icons take: the signed-in user's brokerage colour, or the app's green.
    static QColor iconColor();

private:
    void setup();
    void rotateHalf(std::function<void(bool)> completion);
    void rotateOtherHalf(std::function<void(bool)> completion);
    void turn(double to, std::function<void(bool)> completion);

    platform::View* m_rotatingHolder = nullptr;
    platform::ImageView* m_rotatingImageView = nullptr;
    QList<QImage> m_images;
    int m_currentImageIndex = 0;
    bool m_shouldContinueAnimation = true;
    bool m_stepRunning = false;
    double m_angle = 0;
};

#include "Veltmoor/ZarHUD/ProgressView.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/ZarHUD/ZarHUDAnimation.h"
#include "Veltmoor/ZarHUD/ZarHUDAssets.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"

#include <cmath>

using namespace platform;

ProgressView::ProgressView(const QString& title, const QString& subtitle, QWidget* parent)
    : ZarHUDSquareBaseView(QImage(), title, subtitle, parent)
{
    // The icon turns about its own centre, so it sits at the origin of a holder placed where it shows.
    m_rotatingHolder = new View;
    m_rotatingHolder->setFrame(QRectF(0, 0, 88, 88));
    m_rotatingImageView = new ImageView;
    m_rotatingHolder->addSubview(m_rotatingImageView);
    m_rotatingImageView->setFrame(QRectF(0, 0, 88, 88));
    for (const char* name : { "anim_bed", "anim_bath", "anim_wash", "anim_garage", "anim_building" })
        m_images.append(ZarHUDAssets::bundledImage(QString::fromLatin1(name), QSize(176, 176)));
    setup();
    // Going to the background stops the turning where it is; the HUD starts it again on the way back.
    NotificationCenter::defaultCenter().addObserver(this, Application::didEnterBackgroundNotification,
        [this](const Notification&) { ZarHUDAnimation::remove(m_rotatingImageView, stepAnimationKey); });
}

ProgressView::~ProgressView() = default;

QColor ProgressView::iconColor()
{
    return UIConstants::BaseColors::First();
}

void ProgressView::setup()
{
    m_rotatingImageView->setImage(m_images.value(m_currentImageIndex));
    ImageViewExtension::tint(m_rotatingImageView, iconColor());
    m_rotatingImageView->setContentMode(ContentMode::scaleAspectFit);
    addSubview(m_rotatingHolder);
    m_rotatingHolder->setCenter(geometry::center(frame()));
}

void ProgressView::startAnimation()
{
    DebugManager::debug(QStringLiteral("startAnimation()"));
    doAnimationStep();
}

void ProgressView::stopAnimation()
{
    m_shouldContinueAnimation = false;
    DebugManager::debug(QStringLiteral("stopAnimation()"));
}

void ProgressView::doAnimationStep()
{
    m_shouldContinueAnimation = true;
    if (m_stepRunning)
        return;
    m_stepRunning = true;
    rotateHalf([this](bool finished) {
        if (!finished) {
            m_stepRunning = false;
            return;
        }
        const QImage next = getNextImage();
        // Seen from behind after the half turn, a mirrored copy reads the right way round. A missing icon
        // leaves the one before in place.
        if (!next.isNull())
            m_rotatingImageView->setImage(next.mirrored(true, false));
        ImageViewExtension::tint(m_rotatingImageView, iconColor());
        rotateOtherHalf([this](bool finished) {
            m_stepRunning = false;
            if (finished && m_shouldContinueAnimation)
                doAnimationStep();
        });
    });
}

void ProgressView::rotateHalf(std::function<void(bool)> completion)
{
    turn(M_PI / 2, std::move(completion));
}

void ProgressView::rotateOtherHalf(std::function<void(bool)> completion)
{
    turn(M_PI, std::move(completion));
}

void ProgressView::turn(double to, std::function<void(bool)> completion)
{
    const double from = m_angle;
    // The target is the icon's own turn from now on; a turn cut short leaves it there.
    m_angle = to;
    ZarHUDAnimation::rotate(m_rotatingImageView, ZarHUDAnimation::Axis::y, from, to, animationDuration / 2,
        AnimationCurve::easeInOut, stepAnimationKey, [this, to, completion](bool finished) {
            if (!finished)
                m_rotatingImageView->setTransform(ZarHUDAnimation::transform(ZarHUDAnimation::Axis::y, to));
            completion(finished);
        });
}

QImage ProgressView::getNextImage()
{
    if (m_currentImageIndex < m_images.size() - 1)
        ++m_currentImageIndex;
    else
        m_currentImageIndex = 0;
    return m_images.value(m_currentImageIndex);
}

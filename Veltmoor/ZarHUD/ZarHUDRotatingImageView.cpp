/*
 * Starts and stops the eased half turn on whatever image it was given, using one key for both.
 */
#include "Veltmoor/ZarHUD/ZarHUDRotatingImageView.h"

#include "Veltmoor/ZarHUD/ZarHUDAnimation.h"

ZarHUDRotatingImageView::ZarHUDRotatingImageView(
    const QImage& image, const QString& title, const QString& subtitle, QWidget* parent)
    : ZarHUDSquareBaseView(image, title, subtitle, parent)
{
}

void ZarHUDRotatingImageView::startAnimation()
{
    ZarHUDAnimation::add(imageView(), ZarHUDAnimation::Kind::vlRotation, animationKey);
}

void ZarHUDRotatingImageView::stopAnimation()
{
    ZarHUDAnimation::remove(imageView(), animationKey);
    // A stop in mid-turn would otherwise leave the image squeezed or mirrored.
    imageView()->setTransform(QTransform());
}

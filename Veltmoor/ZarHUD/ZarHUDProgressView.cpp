/*
 * Hands the image to the shared rotation driver on start and takes it off again on stop, under the
 * same key.
 */
#include "Veltmoor/ZarHUD/ZarHUDProgressView.h"

#include "Veltmoor/ZarHUD/ZarHUDAnimation.h"
#include "Veltmoor/ZarHUD/ZarHUDAssets.h"

ZarHUDProgressView::ZarHUDProgressView(const QString& title, const QString& subtitle, QWidget* parent)
    : ZarHUDSquareBaseView(ZarHUDAssets::progressActivityImage(), title, subtitle, parent)
{
}

void ZarHUDProgressView::startAnimation()
{
    ZarHUDAnimation::add(imageView(), ZarHUDAnimation::Kind::discreteRotation, animationKey);
}

void ZarHUDProgressView::stopAnimation()
{
    ZarHUDAnimation::remove(imageView(), animationKey);
    // Removal leaves the last step's angle on the view, so the image is set upright here.
    imageView()->setTransform(QTransform());
}

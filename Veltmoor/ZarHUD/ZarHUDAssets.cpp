/*
 * Turns the catalogue's optional result into a plain QImage, so callers test isNull() instead of
 * an optional.
 */
#include "Veltmoor/ZarHUD/ZarHUDAssets.h"

#include "VeltmoorUtils/Extension/UIImage.h"

QImage ZarHUDAssets::bundledImage(const QString& name)
{
    return UIImage::named(name).value_or(QImage());
}

QImage ZarHUDAssets::bundledImage(const QString& name, const QSize& pixelSize)
{
    return UIImage::named(name, pixelSize).value_or(QImage());
}

/*
 * Draws a cluster's item count onto the annotation picture, building a new image on each call. The
 * constructors only hand their lists to the base class; iconForSize() picks the font and picture
 * and leaves the drawing to textToImage().
 */
#include "Veltmoor/Results/MapClusterIconGenerator.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

MapClusterIconGenerator::MapClusterIconGenerator(const QList<int>& buckets)
    : DefaultClusterIconGenerator(buckets)
{
}

MapClusterIconGenerator::MapClusterIconGenerator(const QList<int>& buckets, const QList<QImage>& backgroundImages)
    : DefaultClusterIconGenerator(buckets, backgroundImages)
{
}

MapClusterIconGenerator::MapClusterIconGenerator(const QList<int>& buckets, const QList<QColor>& backgroundColors)
    : DefaultClusterIconGenerator(buckets, backgroundColors)
{
}

QImage MapClusterIconGenerator::iconForSize(quint64 size)
{
    // Falls back to the system font at 12 when the named font cannot be loaded, so the count is
    // still drawn.
    const QFont font
        = UIFont::named(Constants::Fonts::GloberKernedBook, 13).value_or(UIFont::systemFont(12, QFont::Normal));
    const std::optional<QImage> base = UIImage::named(QStringLiteral("map_view_annotation"));
    if (!base)
        return {};
    return textToImage(QString::number(size), *base, font);
}

QImage MapClusterIconGenerator::textToImage(const QString& drawText, const QImage& inImage, const QFont& font)
{
    QImage image(inImage.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    // A new QImage holds uninitialised pixels, which would show through the transparent parts of
    // the picture.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, image.width(), image.height()), inImage);

    const double lineHeight = QFontMetricsF(font).height();
    // For an image 40 high and a line of 15, top is 12.5 and the line would end at 27.5; the
    // rectangle then runs from 12 to 28, so rounding never cuts into the line's height.
    const double top = (image.height() - lineHeight) / 2;
    // The smallest rectangle with whole-number edges around the line.
    const QRectF textRect(QPointF(0, std::floor(top)), QPointF(image.width(), std::ceil(top + lineHeight)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, drawText);
    painter.end();
    return image;
}

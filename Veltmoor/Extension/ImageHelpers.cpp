#include "Veltmoor/Extension/ImageHelpers.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace ImageExtension {

QImage imageWithColor(const QColor& color)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(color);
    return pixel;
}

QImage imageRotatedByDegrees(const QImage& image, double degrees, bool flip)
{
    const QSizeF size = image.size();
    QTransform rotation;
    rotation.rotate(degrees);
    const QRectF bounds = rotation.mapRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    const QSize outputSize(qRound(bounds.width()), qRound(bounds.height()));
    if (outputSize.isEmpty())
        return QImage();

    QImage output(outputSize, QImage::Format_ARGB32_Premultiplied);
    output.fill(Qt::transparent);
    QPainter painter(&output);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(outputSize.width() / 2.0, outputSize.height() / 2.0);
    painter.rotate(degrees);
    painter.scale(flip ? -1 : 1, 1);
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image);
    painter.end();
    return output;
}

QImage image(const QRectF& rect, const QString& initials)
{
    const QSize size(qRound(rect.width()), qRound(rect.height()));
    if (size.isEmpty())
        return QImage();
    const QFont font
        = UIFont::named(Constants::Fonts::GloberKernedLight, 200).value_or(UIFont::systemFont(200, QFont::Light));
    const QFontMetricsF metrics(font);
    const QSizeF textSize = metrics.size(0, initials);

    QImage output(size, QImage::Format_ARGB32_Premultiplied);
    output.fill(QColor(0, 0, 0, 255));
    QPainter painter(&output);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF textRect(
        QPointF((size.width() - textSize.width()) / 2, (size.height() - textSize.height()) / 2), textSize);
    painter.drawText(textRect, Qt::AlignCenter, initials);
    painter.end();
    return output;
}

} // namespace ImageExtension

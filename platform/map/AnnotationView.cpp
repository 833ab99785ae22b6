/*
 * Pairs an annotation with the image drawn for it, and builds the default pin. Sizing and drawing
 * both use the image's size in device-independent points, so a high-density image covers the same
 * area as a plain one.
 */
#include "platform/map/AnnotationView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform::map {

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, const QString& reuseIdentifier)
    : m_annotation(std::move(annotation))
    , m_reuseIdentifier(reuseIdentifier)
{
}

AnnotationView::~AnnotationView() = default;

void AnnotationView::setImage(const QImage& image)
{
    m_image = image;
    // A null image clears the picture but leaves the frame as it was.
    if (!image.isNull())
        setFrame(QRectF(frame().topLeft(), image.deviceIndependentSize()));
    update();
}

void AnnotationView::draw(QPainter& painter, const QRectF& rect)
{
    View::draw(painter, rect);
    if (!m_image.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), m_image.deviceIndependentSize()), m_image);
}

QImage AnnotationView::defaultPinImage()
{
    // Painted on the first call only; later calls return copies that share its pixels.
    static const QImage pin = [] {
        const qreal ratio = 2;
        // 52 by 80 pixels at ratio 2 make 26 by 40 points, and the path below is in points.
        QImage image(QSize(26, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pin;
        pin.moveTo(13, 39);
        // Runs from the tip up the left side, clockwise over a half circle of radius 12, and down
        // the right side.
        pin.cubicTo(13, 39, 1, 22, 1, 13);
        pin.arcTo(QRectF(1, 1, 24, 24), 180, -180);
        pin.cubicTo(25, 22, 13, 39, 13, 39);
        painter.setPen(QPen(QColor(0x9a, 0x1b, 0x12), 1.2));
        painter.setBrush(QColor(0xe5, 0x3b, 0x2f));
        painter.drawPath(pin);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x8c, 0x17, 0x10));
        painter.drawEllipse(QPointF(13, 13), 4.5, 4.5);
        return image;
    }();
    return pin;
}

} // namespace platform::map

/*
 * Draws a check mark over the square content and animates it. The constructor gives the layer its
 * path, stroke style and frame once. Starting and stopping then only add or remove one animation
 * under strokeAnimationKey.
 */
#include "Veltmoor/ZarHUD/ZarHUDSuccessView.h"

using namespace platform;

namespace {
const QColor strokeColor = QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1.0f);
}

ZarHUDSuccessView::ZarHUDSuccessView(const QString& title, const QString& subtitle, QWidget* parent)
    : ZarHUDSquareBaseView(QImage(), title, subtitle, parent)
    , m_checkmark(std::make_shared<ShapeLayer>())
{
    // The points lie in the 88 by 56 space of the frame set below: down to its bottom edge at y
    // 56, then up to its top right corner.
    QPainterPath path(QPointF(4, 27));
    path.lineTo(34, 56);
    path.lineTo(88, 0);
    m_checkmark->setPath(path);
    m_checkmark->setLineCap(Qt::RoundCap);
    m_checkmark->setLineJoin(Qt::RoundJoin);
    m_checkmark->setFillColor(QColor());
    m_checkmark->setStrokeColor(strokeColor);
    m_checkmark->setLineWidth(6);
    addSublayer(m_checkmark);
    // Centred on the view: an 88 by 56 mark around the middle of the square.
    const QSizeF size(88, 56);
    // In a 156 by 156 view the origin is (78 - 44, 78 - 28) = (34, 50).
    m_checkmark->setFrame(QRectF(geometry::center(bounds()) - QPointF(size.width() / 2, size.height() / 2), size));
}

void ZarHUDSuccessView::startAnimation()
{
    LayerAnimation stroke;
    stroke.property = LayerAnimation::Property::strokeEnd;
    stroke.from = 0;
    stroke.to = 1;
    stroke.duration = 0.35;
    stroke.curve = AnimationCurve::linear;
    m_checkmark->addAnimation(strokeAnimationKey, stroke);
}

void ZarHUDSuccessView::stopAnimation()
{
    m_checkmark->removeAnimation(strokeAnimationKey);
}

/*
 * Paints a rectangle with an optional background, mask, rotation and opacity, then lets
 * drawContent() add to it. Setters store the model value and ask the host view to repaint; without
 * a host they just store it. At paint time a running animation's value takes the place of the
 * stored one, which stays untouched.
 */
#include "platform/ui/Layer.h"

#include "platform/ui/View.h"

#include <QPainter>

namespace platform {

// The callback holds `this`, which stays valid because a layer cannot be copied and owns its
// animation set.
Layer::Layer()
    : m_animations(std::make_unique<LayerAnimationSet>([this] { setNeedsDisplay(); }))
{
}

Layer::~Layer() = default;

void Layer::setFrame(const QRectF& frame)
{
    m_frame = frame;
    setNeedsDisplay();
}

QRectF Layer::effectiveFrame() const
{
    if (!m_frame.isEmpty() || !m_host)
        return m_frame;
    return m_host->bounds();
}

void Layer::setHidden(bool hidden)
{
    m_hidden = hidden;
    setNeedsDisplay();
}

void Layer::setOpacity(qreal opacity)
{
    m_opacity = std::clamp<qreal>(opacity, 0, 1);
    setNeedsDisplay();
}

void Layer::setRotation(qreal radians)
{
    m_rotation = radians;
    setNeedsDisplay();
}

void Layer::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    setNeedsDisplay();
}

void Layer::setCornerRadius(qreal radius)
{
    m_cornerRadius = std::max<qreal>(0, radius);
    setNeedsDisplay();
}

void Layer::setMaskPath(const std::optional<QPainterPath>& path)
{
    m_maskPath = path;
    setNeedsDisplay();
}

void Layer::addAnimation(const QString& key, const LayerAnimation& animation)
{
    m_animations->add(key, animation);
}
void Layer::removeAnimation(const QString& key)
{
    m_animations->remove(key);
}
void Layer::removeAllAnimations()
{
    m_animations->removeAll();
}
QStringList Layer::animationKeys() const
{
    return m_animations->keys();
}

View* Layer::host() const
{
    return m_host.data();
}

void Layer::setNeedsDisplay()
{
    if (m_host)
        m_host->update();
}

std::optional<double> Layer::animatedValue(LayerAnimation::Property property) const
{
    return m_animations->value(property);
}

void Layer::paint(QPainter& painter)
{
    if (m_hidden)
        return;
    // Both early returns come before save(), so each save() is matched by the restore() at the
    // end.
    qreal opacity = animatedValue(LayerAnimation::Property::opacity).value_or(m_opacity);
    if (opacity <= 0)
        return;
    QRectF frame = effectiveFrame();
    painter.save();
    // Multiplied, not replaced, so a layer at 0.5 under a painter at 0.8 draws at 0.4.
    painter.setOpacity(painter.opacity() * opacity);
    painter.translate(frame.topLeft());
    qreal rotation = animatedValue(LayerAnimation::Property::rotation).value_or(m_rotation);
    qreal scale = animatedValue(LayerAnimation::Property::scale).value_or(1.0);
    // Moves the origin to the centre, turns and scales, then moves back: a 100 by 40 frame pivots
    // on (50, 20). QPainter takes degrees, hence the conversion.
    if (rotation != 0 || scale != 1) {
        painter.translate(frame.width() / 2, frame.height() / 2);
        painter.rotate(rotation * 180.0 / M_PI);
        painter.scale(scale, scale);
        painter.translate(-frame.width() / 2, -frame.height() / 2);
    }
    QRectF bounds(QPointF(0, 0), frame.size());
    // Set after the transform, so the mask turns and scales with the layer; intersecting keeps the
    // clip already on the painter.
    if (m_maskPath)
        painter.setClipPath(*m_maskPath, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0) {
        QPainterPath p;
        p.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
        painter.fillPath(p, m_backgroundColor);
    }
    drawContent(painter, bounds);
    painter.restore();
}

void Layer::drawContent(QPainter&, const QRectF&) { }

} // namespace platform

#pragma once

#include "platform/ui/LayerAnimation.h"

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace platform {

class View;

// A drawing placed on a view above its background and below its subviews. Subclasses draw gradients and paths.
class Layer
{
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // In the host view's coordinates; an empty frame means the host's bounds.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    QRectF effectiveFrame() const;
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);
    // Rotation (radians) about the centre of the frame.
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal radians);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    // Only the part inside the mask (in the layer's own coordinates) is drawn.
    std::optional<QPainterPath> maskPath() const { return m_maskPath; }
    void setMaskPath(const std::optional<QPainterPath>& path);

    void addAnimation(const QString& key, const LayerAnimation& animation);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    QStringList animationKeys() const;

    View* host() const;
    void setNeedsDisplay();

    // Paints the layer into `painter`, whose origin is the host view's top-left.
    void paint(QPainter& painter);

protected:
    // Draws the content in the layer's own coordinates (origin at the frame's top-left).
    virtual void drawContent(QPainter& painter, const QRectF& bounds);
    std::optional<double> animatedValue(LayerAnimation::Property property) const;

private:
    friend class View;
    QString m_name;
    QRectF m_frame;
    bool m_hidden = false;
    qreal m_opacity = 1;
    qreal m_rotation = 0;
    QColor m_backgroundColor;
    qreal m_cornerRadius = 0;
    std::optional<QPainterPath> m_maskPath;
    QPointer<View> m_host;
    std::unique_ptr<LayerAnimationSet> m_animations;
};

} // namespace platform

#pragma once

#include "platform/ui/Control.h"

namespace platform {

// An on/off switch drawn as the platform's pill with a sliding knob. A tap or a drag across flips it and sends
// valueChanged; setOn() sends nothing.
class Switch : public Control
{
    Q_OBJECT
    Q_PROPERTY(qreal knobPosition READ knobPosition WRITE setKnobPosition)

public:
    static constexpr double defaultWidth = 51;
    static constexpr double defaultHeight = 31;

    explicit Switch(QWidget* parent = nullptr);
    ~Switch() override;

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    QColor onTintColor() const { return m_onTint.isValid() ? m_onTint : QColor(52, 199, 89); }
    void setOnTintColor(const QColor& color);
    QColor thumbTintColor() const { return m_thumbTint.isValid() ? m_thumbTint : QColor(Qt::white); }
    void setThumbTintColor(const QColor& color);

    // 0 = off, 1 = on; moves with the animation.
    qreal knobPosition() const { return m_position; }
    void setKnobPosition(qreal position);

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    bool beginTracking(const QPointF& point) override;
    bool continueTracking(const QPointF& point) override;
    void endTracking(const QPointF& point, bool inside) override;
    void cancelTracking() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    void animateKnob(qreal to, bool animated);

    bool m_on = false;
    qreal m_position = 0;
    QColor m_onTint;
    QColor m_thumbTint;
    QPointF m_pressPoint;
    bool m_dragged = false;
    quint64 m_ticker = 0;
};

} // namespace platform

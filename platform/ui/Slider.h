#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A value between a minimum and a maximum chosen by dragging a thumb along a track. Dragging sends valueChanged
// as the value moves (or once at release when not continuous); setValue() sends nothing.
class Slider : public Control
{
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);
    ~Slider() override;

    float value() const { return m_value; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return m_min; }
    void setMinimumValue(float value);
    float maximumValue() const { return m_max; }
    void setMaximumValue(float value);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    QColor minimumTrackTintColor() const { return m_minTint.isValid() ? m_minTint : tintColor(); }
    void setMinimumTrackTintColor(const QColor& color);
    QColor maximumTrackTintColor() const { return m_maxTint.isValid() ? m_maxTint : QColor(120, 120, 128, 51); }
    void setMaximumTrackTintColor(const QColor& color);
    QColor thumbTintColor() const { return m_thumbTint.isValid() ? m_thumbTint : QColor(Qt::white); }
    void setThumbTintColor(const QColor& color);

    QRectF trackRect() const;
    QRectF thumbRect() const;
    // The value a press at `x` stands for.
    float valueAt(double x) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

    static constexpr double thumbSize = 28;

protected:
    bool beginTracking(const QPointF& point) override;
    bool continueTracking(const QPointF& point) override;
    void endTracking(const QPointF& point, bool inside) override;
    void draw(QPainter& painter, const QRectF& rect) override;
    void tintColorDidChange() override { update(); }

private:
    void moveTo(double x);

    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
    bool m_continuous = true;
    bool m_changedWhileTracking = false;
    double m_grabOffset = 0;
    QColor m_minTint;
    QColor m_maxTint;
    QColor m_thumbTint;
};

} // namespace platform

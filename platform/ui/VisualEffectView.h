#pragma once

#include "platform/ui/View.h"

namespace platform {

// Blurs what lies behind it (its siblings below it and its superview's own drawing) and washes it with the
// effect's tint; subviews go into contentView(). With no effect it draws nothing of its own.
class VisualEffectView : public View
{
    Q_OBJECT

public:
    enum class Effect { none, extraLight, light, dark, regular };

    explicit VisualEffectView(Effect effect = Effect::regular, QWidget* parent = nullptr);
    ~VisualEffectView() override;

    Effect effect() const { return m_effect; }
    void setEffect(Effect effect);
    View* contentView() const { return m_content; }
    double blurRadius() const { return m_radius; }
    void setBlurRadius(double radius);
    // The wash laid over the blurred backdrop.
    QColor tintOverlay() const;

    // A copy of `image` blurred with a radius in pixels.
    static QImage blurred(const QImage& image, double radius);

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    QImage backdrop();

    Effect m_effect;
    View* m_content = nullptr;
    double m_radius = 20;
    bool m_capturing = false;
    // The blurred backdrop of the last drawing, reused while only this view's alpha is animating (a fade
    // over a still screen), so a fade does not blur what lies behind afresh for every frame.
    QImage m_cachedBackdrop;
};

} // namespace platform

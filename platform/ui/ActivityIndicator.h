#pragma once

#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

namespace platform {

// The platform's spinner: twelve fading spokes turning while animating. Stopped, it hides unless told not to.
class ActivityIndicator : public View
{
    Q_OBJECT

public:
    enum class Style { medium, large };

    explicit ActivityIndicator(Style style = Style::medium, QWidget* parent = nullptr);
    ~ActivityIndicator() override;

    Style style() const { return m_style; }
    void setStyle(Style style);
    QColor color() const { return m_color.isValid() ? m_color : QColor(60, 60, 67, 153); }
    void setColor(const QColor& color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer != 0; }
    // Which spoke is brightest now (0…11).
    int phase() const { return m_phase; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    Style m_style;
    QColor m_color;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    AnimationClock::Id m_timer = 0;
};

} // namespace platform

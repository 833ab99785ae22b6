#pragma once

#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace platform {

// A small vector animation: filled ellipses whose scale and opacity follow key frames over one
// cycle. Read from the bundled JSON resource "animations/<name>.json" (or "<name>.json"):
//   {"width": W, "height": H, "duration": seconds,
//    "shapes": [{"center": [x, y], "radius": r, "color": "#rrggbb",
//                "scale": [[t, v], …], "opacity": [[t, v], …]}]}
// with t the fraction 0…1 of the cycle. Anything unreadable gives no animation.
struct VectorAnimation
{
    struct Shape
    {
        QPointF center;
        qreal radius = 0;
        QColor color;
        QList<QPointF> scale; // (t, value), t ascending
        QList<QPointF> opacity;
    };
    QSizeF size;
    double duration = 0; // seconds, above 0
    QList<Shape> shapes;

    static std::shared_ptr<const VectorAnimation> named(const QString& name);
    static std::shared_ptr<const VectorAnimation> fromJson(const QByteArray& json);
    // The value of a key-frame track at `t` (linear between frames; 1 for an empty track).
    static qreal valueAt(const QList<QPointF>& track, qreal t);
};

// Shows a vector animation, fitted into the bounds and centred, and plays it on the animation
// clock. A view without an animation (an unknown name) shows nothing.
class VectorAnimationView : public View
{
    Q_OBJECT

public:
    explicit VectorAnimationView(const QString& name = {}, QWidget* parent = nullptr);
    ~VectorAnimationView() override;

    QString animationName() const { return m_name; }
    void setAnimationName(const QString& name);
    std::shared_ptr<const VectorAnimation> animation() const { return m_animation; }
    void setAnimation(std::shared_ptr<const VectorAnimation> animation);
    bool hasAnimation() const { return m_animation != nullptr; }

    bool loops() const { return m_loops; }
    void setLoops(bool loops) { m_loops = loops; }
    bool isPlaying() const { return m_ticker != 0; }
    void play();
    // Stops and goes back to the first frame.
    void stop();
    // Where the cycle stands, 0…1.
    qreal progress() const { return m_progress; }

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    void tick(double nowMs);

    QString m_name;
    std::shared_ptr<const VectorAnimation> m_animation;
    bool m_loops = false;
    AnimationClock::Id m_ticker = 0;
    double m_startMs = 0;
    qreal m_progress = 0;
};

} // namespace platform

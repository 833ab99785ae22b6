#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <cmath>

namespace platform {

// Insets measured inwards from each edge, in points.
struct EdgeInsets
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    static EdgeInsets uniform(qreal v) { return { v, v, v, v }; }
};

// Corners of a rectangle, combinable for "round only these corners".
enum class Corner : unsigned {
    none = 0,
    topLeft = 1,
    topRight = 2,
    bottomLeft = 4,
    bottomRight = 8,
    all = 15,
};
inline Corner operator|(Corner a, Corner b)
{
    return Corner(unsigned(a) | unsigned(b));
}
inline bool hasCorner(Corner set, Corner c)
{
    return (unsigned(set) & unsigned(c)) != 0;
}

namespace geometry {

inline qreal minX(const QRectF& r)
{
    return r.left();
}
inline qreal midX(const QRectF& r)
{
    return r.left() + r.width() / 2;
}
inline qreal maxX(const QRectF& r)
{
    return r.left() + r.width();
}
inline qreal minY(const QRectF& r)
{
    return r.top();
}
inline qreal midY(const QRectF& r)
{
    return r.top() + r.height() / 2;
}
inline qreal maxY(const QRectF& r)
{
    return r.top() + r.height();
}
inline QPointF center(const QRectF& r)
{
    return { midX(r), midY(r) };
}

inline QRectF inset(const QRectF& r, const EdgeInsets& i)
{
    return QRectF(r.left() + i.left, r.top() + i.top, r.width() - i.left - i.right, r.height() - i.top - i.bottom);
}
inline QRectF inset(const QRectF& r, qreal dx, qreal dy)
{
    return r.adjusted(dx, dy, -dx, -dy);
}

// Rotation about z in radians, as the angle a transform applies to the x axis.
inline QTransform rotation(qreal radians)
{
    QTransform t;
    t.rotateRadians(radians);
    return t;
}
inline QTransform scale(qreal sx, qreal sy)
{
    return QTransform::fromScale(sx, sy);
}
inline QTransform translation(qreal dx, qreal dy)
{
    return QTransform::fromTranslate(dx, dy);
}
inline qreal rotationAngle(const QTransform& t)
{
    return std::atan2(t.m12(), t.m11());
}

// The largest rectangle of `content`'s aspect ratio centred inside `bounds`.
inline QRectF aspectFit(const QSizeF& content, const QRectF& bounds)
{
    if (content.isEmpty() || bounds.isEmpty())
        return QRectF(bounds.center(), QSizeF(0, 0));
    QSizeF s = content.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.center().x() - s.width() / 2, bounds.center().y() - s.height() / 2, s.width(), s.height());
}

} // namespace geometry
} // namespace platform

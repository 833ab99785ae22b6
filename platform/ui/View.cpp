#include "platform/ui/View.h"

#include "platform/core/NotificationCenter.h"

#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ShadowBlur.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiActivity.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtWidgets/private/qwidget_p.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QColor s_defaultTint(0, 122, 255);
bool s_animationsEnabled = true;

// QWidget::render first readies the whole window the widget stands in (pending moves and resizes sent,
// layouts activated, from the top-level all the way down), as a picture taken at any time needs. An
// effect takes its pictures of a view while the window paints, when all that is done: marked as being
// rendered already, the view skips it. Without this, a screen of many rounded or shadowed views walked
// the whole window once for every picture of every one of them. The regions asked for must then be
// given: an empty one paints nothing.
class RenderedWithinPaint
{
public:
    explicit RenderedWithinPaint(QWidget* widget)
        : m_widget(QWidgetPrivate::get(widget))
    {
        m_widget->createExtra();
        m_was = m_widget->extra->inRenderWithPainter;
        m_widget->extra->inRenderWithPainter = true;
    }
    ~RenderedWithinPaint() { m_widget->extra->inRenderWithPainter = m_was; }
    RenderedWithinPaint(const RenderedWithinPaint&) = delete;
    RenderedWithinPaint& operator=(const RenderedWithinPaint&) = delete;

private:
    QWidgetPrivate* m_widget;
    bool m_was = false;
};

} // namespace

// Draws a view with its alpha, transform, shadow and clipping. Installed only while the view needs one of them.
class ViewEffect : public QGraphicsEffect
{
private:
    struct ShadowKey
    {
        QPainterPath path;
        QColor color;
        int blur = 0;
        qreal dpr = 1;
        QSize size;
        QPointF origin;
        bool operator==(const ShadowKey&) const = default;
    };

    struct MaskKey
    {
        QPainterPath clip;
        QSize size;
        qreal dpr = 1;
        QPointF origin;
        bool operator==(const MaskKey&) const = default;
    };

    struct Edge
    {
        QRect rect;
        QImage coverage;
    };

public:
    explicit ViewEffect(View* view)
        : m_view(view)
    {
    }

    void changed() { updateBoundingRect(); }

    // Qt hands the source's rect in whichever coordinates it is working in (the view's own, or its
    // parent's while the parent paints), so the view turns about the centre of that rect.
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        QRectF r = rect;
        if (m_view->shadowVisible()) {
            // The path is in the view's own coordinates, whose origin is the rect's corner.
            QRectF shadow = m_view->shadowPath() ? m_view->shadowPath()->boundingRect().translated(rect.topLeft()) : rect;
            qreal blur = m_view->shadowRadius() * 2;
            r = r.united(shadow.translated(m_view->shadowOffset()).adjusted(-blur, -blur, blur, blur));
        }
        return transformAbout(rect.center()).mapRect(r);
    }

protected:
    void draw(QPainter* painter) override
    {
        // A view that shows nothing is not drawn at all: its picture would be the whole of what it holds.
        // That includes the ends of a fade: the raster engine blends in 256ths of the opacity, so below
        // half a step not one pixel would change, and within half a step of opaque a view that needs no
        // other effect is drawn straight, without a picture of it first.
        const qreal alpha = m_view->presentationAlpha();
        if (painter->opacity() * alpha * 256 < 0.5)
            return;
        const bool opaque = alpha * 256 > 255.5;
        QPainterPath clip;
        bool clipped = false;
        if (m_view->clipsToBounds() && m_view->cornerRadius() > 0) {
            clip = m_view->outlinePath();
            clipped = true;
        }
        if (auto mask = m_view->maskPath()) {
            clip = clipped ? clip.intersected(*mask) : *mask;
            clipped = true;
        }
        const QTransform transform = transformAbout(sourceBoundingRect(Qt::LogicalCoordinates).center());
        // A view that only casts a shadow by a path, whole and unturned, draws straight onto the
        // painter after its shadow: nothing of what it holds goes through a picture of its own (a
        // scrolled list of cards would otherwise draw every card twice on every frame).
        const bool straight = isWholePixelShift(painter->worldTransform());
        if (!clipped && opaque && transform.isIdentity() && straight
            && (!m_view->shadowVisible() || m_view->shadowPath())) {
            if (m_view->shadowVisible()) {
                const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
                const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
                const QSize pixels(qRound(source.width() * dpr), qRound(source.height() * dpr));
                drawShadow(painter, pixels, dpr, source.topLeft(), source.topLeft(), QPixmap());
            }
            renderStraight(painter, QRegion());
            return;
        }
        if (!clipped && opaque && transform.isIdentity() && !m_view->shadowVisible()) {
            drawSource(painter);
            return;
        }
        // A clipped view, whole and unturned at one pixel a point, draws what lies well inside its
        // clip straight onto the painter; only the pieces along the clip's soft edge (a card's rounded
        // corners) go through pictures, cut by the kept coverage.
        const qreal deviceRatio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        if (clipped && opaque && transform.isIdentity() && straight && deviceRatio == 1
            && (!m_view->shadowVisible() || m_view->shadowPath())
            && sourceBoundingRect(Qt::LogicalCoordinates).topLeft() == QPointF(0, 0)) {
            const QSize size = m_view->size();
            keepMask(MaskKey { clip, size, 1, QPointF(0, 0) });
            if (m_edgesWorthIt) {
                if (m_view->shadowVisible())
                    drawShadow(painter, size, 1, QPointF(0, 0), QPointF(0, 0), QPixmap());
                if (!m_inside.isEmpty())
                    renderStraight(painter, m_inside);
                for (const Edge& edge : m_edges) {
                    QImage piece(edge.rect.size(), QImage::Format_ARGB32_Premultiplied);
                    piece.fill(Qt::transparent);
                    {
                        RenderedWithinPaint within(m_view);
                        m_view->render(&piece, QPoint(), QRegion(edge.rect), QWidget::DrawChildren);
                    }
                    QPainter p(&piece);
                    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                    p.drawImage(0, 0, edge.coverage);
                    p.end();
                    painter->drawImage(edge.rect.topLeft(), piece);
                }
                return;
            }
        }
        // Only the part of the view within the area being painted goes into the picture when nothing
        // turns it and no shadow is cast from the picture's whole: a key typed into a field of a large
        // rounded card repaints a few of its pixels, not all of the card and what it holds.
        const QRect part = transform.isIdentity() && straight && !m_view->shadowVisible()
            ? exposedPart(painter)
            : m_view->rect();
        const QPoint offset = part.topLeft();
        QPixmap pm = picture(painter, part);
        if (pm.isNull())
            return;
        painter->save();
        painter->setOpacity(painter->opacity() * alpha);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setTransform(transform, true);
        if (m_view->shadowVisible())
            drawShadow(painter, pm.size(), pm.devicePixelRatio(), QPointF(offset),
                sourceBoundingRect(Qt::LogicalCoordinates).topLeft(), pm);
        if (clipped) {
            // Clip through an image so the rounded edge is smooth. The clip's coverage depends only on
            // the path and the picture's size and place, so it is drawn once and kept while they stay
            // (a scrolled list redraws its rounded cards on every frame).
            // The clip is in the view's own coordinates; the pixmap starts at the source's corner.
            // The coverage is the whole view's, placed where the part starts.
            keepMask(MaskKey { clip, m_view->size() * pm.devicePixelRatio(), pm.devicePixelRatio(),
                sourceBoundingRect(Qt::LogicalCoordinates).topLeft() });
            // The picture is this frame's own: the kept coverage cuts it where it stands, so the
            // coverage itself is never copied.
            QImage img = pm.toImage();
            pm = QPixmap();
            if (img.format() != QImage::Format_ARGB32_Premultiplied)
                img = std::move(img).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter p(&img);
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(QPointF(-offset), m_mask);
            p.end();
            painter->drawImage(offset, img);
        } else {
            painter->drawPixmap(offset, pm);
        }
        painter->restore();
    }

private:
    QTransform transformAbout(const QPointF& centre) const
    {
        const QTransform t = m_view->presentationTransform();
        if (t.isIdentity())
            return t;
        return QTransform::fromTranslate(-centre.x(), -centre.y()) * t
            * QTransform::fromTranslate(centre.x(), centre.y());
    }

    static bool isWholePixelShift(const QTransform& t)
    {
        return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
    }

    // Draws `region` of the view (all of it when empty) and what it holds straight onto the painter.
    // The view is placed from the painter's device corner, as a paint pass places it: a view inside
    // that draws through an effect of its own is then placed and clipped where it stands.
    void renderStraight(QPainter* painter, const QRegion& region)
    {
        const QTransform t = painter->worldTransform();
        const QPoint at(int(t.dx()), int(t.dy()));
        const QRegion area = region.isEmpty() ? QRegion(m_view->rect()) : region;
        painter->save();
        painter->resetTransform();
        // Under a painter that is not opaque, render() goes through a picture of its own first, so that
        // what overlaps inside is blended once: that path readies the window as it always did.
        std::optional<RenderedWithinPaint> within;
        if (painter->opacity() >= 1)
            within.emplace(m_view);
        m_view->render(painter, at + area.boundingRect().topLeft(), area, QWidget::DrawChildren);
        painter->restore();
    }

    // The part of the view (in its own coordinates) that the painter's pass shows: the area being
    // painted, which the paint engine holds in device pixels, mapped back; all of it when the pass
    // paints everything.
    QRect exposedPart(QPainter* painter) const
    {
        const QRect all = m_view->rect();
        const QPaintEngine* engine = painter->paintEngine();
        const QRegion painted = engine ? engine->systemClip() : QRegion();
        bool invertible = false;
        const QTransform toView = painter->deviceTransform().inverted(&invertible);
        if (painted.isEmpty() || !invertible)
            return all;
        return toView.mapRect(QRectF(painted.boundingRect())).toAlignedRect() & all;
    }

    // `part` of the view (all of it by default) and what it holds there, in a picture of that size at
    // the painter's pixel ratio (what sourcePixmap() would give, less the readying of the window and
    // the pixmap cache's copy).
    QPixmap picture(QPainter* painter, const QRect& part)
    {
        if (part.width() <= 0 || part.height() <= 0)
            return {};
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm(part.size() * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        RenderedWithinPaint within(m_view);
        m_view->render(&pm, QPoint(), QRegion(part), QWidget::DrawChildren);
        return pm;
    }

    // Draws the clip's coverage unless the one kept is for `key`; at one pixel a point, also finds
    // what lies fully inside it and the pieces along its soft edge, one per quarter of the view.
    void keepMask(const MaskKey& key)
    {
        if (m_maskKey && *m_maskKey == key)
            return;
        // Views of one shape (a list's rounded cards, a row of tag bubbles) share their coverage: a view
        // made anew finds it worked out already.
        auto& shared = sharedMasks();
        for (auto it = shared.begin(); it != shared.end(); ++it) {
            if (it->key != key)
                continue;
            m_maskKey = key;
            m_mask = it->mask;
            m_edges = it->edges;
            m_inside = it->inside;
            m_edgesWorthIt = it->edgesWorthIt;
            std::rotate(shared.begin(), it, it + 1);
            return;
        }
        workOutMask(key);
        // A card as wide as a phone is shared too (a form or a list made anew finds its cards' masks),
        // within a budget for all of them, so that what is kept stays small beside what is on screen.
        if (qint64(m_mask.sizeInBytes()) > maxSharedMaskBytes)
            return;
        shared.insert(shared.begin(), SharedMask { key, m_mask, m_edges, m_inside, m_edgesWorthIt });
        qint64 bytes = 0;
        for (const SharedMask& kept : shared)
            bytes += kept.mask.sizeInBytes();
        while (shared.size() > maxSharedMasks || (shared.size() > 1 && bytes > maxSharedMasksBytes)) {
            bytes -= shared.back().mask.sizeInBytes();
            shared.pop_back();
        }
    }

    struct SharedMask
    {
        MaskKey key;
        QImage mask;
        std::vector<Edge> edges;
        QRegion inside;
        bool edgesWorthIt = false;
    };
    static constexpr size_t maxSharedMasks = 32;
    static constexpr qint64 maxSharedMaskBytes = 1024 * 1024;
    static constexpr qint64 maxSharedMasksBytes = 4 * 1024 * 1024;
    // The most recently used first.
    static std::vector<SharedMask>& sharedMasks()
    {
        static std::vector<SharedMask> masks;
        return masks;
    }

    void workOutMask(const MaskKey& key)
    {
        QImage mask(key.size, QImage::Format_ARGB32_Premultiplied);
        mask.setDevicePixelRatio(key.dpr);
        mask.fill(Qt::transparent);
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(key.origin);
        p.fillPath(key.clip, Qt::black);
        p.end();
        m_mask = mask;
        m_maskKey = key;
        m_edges.clear();
        m_inside = QRegion();
        m_edgesWorthIt = false;
        if (key.dpr != 1 || key.origin != QPointF(0, 0))
            return;
        const int w = mask.width(), h = mask.height();
        QRect quarters[4];
        std::vector<QRect> full;
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
            int run = -1;
            for (int x = 0; x <= w; ++x) {
                const int a = x < w ? qAlpha(line[x]) : 0;
                if (a == 255) {
                    if (run < 0)
                        run = x;
                    continue;
                }
                if (run >= 0) {
                    full.emplace_back(run, y, x - run, 1);
                    run = -1;
                }
                if (a > 0) {
                    QRect& quarter = quarters[(y >= h / 2) * 2 + (x >= w / 2)];
                    quarter = quarter.united(QRect(x, y, 1, 1));
                }
            }
        }
        QRegion edges;
        qint64 edgeArea = 0;
        for (const QRect& quarter : quarters) {
            if (quarter.isEmpty())
                continue;
            m_edges.push_back(Edge { quarter, mask.copy(quarter) });
            edges += quarter;
            edgeArea += qint64(quarter.width()) * quarter.height();
        }
        QRegion inside;
        inside.setRects(full.data(), int(full.size()));
        m_inside = inside - edges;
        // Pieces covering much of the view cost more than one picture of all of it.
        m_edgesWorthIt = edgeArea * 4 <= qint64(w) * h;
    }

    // The shadow of a picture of `pixels` whose corner stands at `offset` on the painter; the view's
    // own origin stands at `origin`. `pm` (the view's picture) casts it when no path does.
    void drawShadow(QPainter* painter, const QSize& pixels, qreal dpr, const QPointF& offset, const QPointF& origin,
        const QPixmap& pm)
    {
        const int blur = int(std::ceil(m_view->shadowRadius()));
        QSize size = pixels + QSize(4 * blur, 4 * blur) * dpr;
        const std::optional<QPainterPath> path = m_view->shadowPath();
        QPointF pathOrigin = origin - offset;
        // Where the picture's corner stands on the painter.
        QPointF corner = offset;
        if (path) {
            // A path casts a shadow as large as the path, whatever its view's size (an arc cut from a
            // circle three screens wide casts the arc's), from a corner on a whole device pixel.
            const QRectF bounds = path->boundingRect();
            const QPointF topLeft(std::floor(bounds.left() * dpr) / dpr, std::floor(bounds.top() * dpr) / dpr);
            size = QSize(int(std::ceil((bounds.right() - topLeft.x()) * dpr)),
                       int(std::ceil((bounds.bottom() - topLeft.y()) * dpr)))
                + QSize(4 * blur, 4 * blur) * dpr;
            pathOrigin = -topLeft;
            corner = origin + topLeft;
        }
        // A shadow cast by a path does not depend on what the view draws: it is blurred once and
        // reused while the path, colour, radius and size stay (a scrolled list redraws its cards'
        // shadows on every frame).
        const ShadowKey key { path ? *path : QPainterPath(), m_view->shadowColor(), blur, dpr, size, pathOrigin };
        QImage shadow;
        if (path && m_shadowKey && *m_shadowKey == key) {
            shadow = m_shadow;
        } else if (path && findSharedShadow(key, &shadow)) {
            m_shadowKey = key;
            m_shadow = shadow;
        } else {
            QImage shape(size, QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            {
                QPainter p(&shape);
                p.setRenderHint(QPainter::Antialiasing);
                p.scale(dpr, dpr);
                p.translate(2 * blur, 2 * blur);
                if (path) {
                    p.translate(pathOrigin);
                    p.fillPath(*path, m_view->shadowColor());
                } else {
                    p.drawPixmap(0, 0, pm);
                    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                    p.fillRect(QRectF(QPointF(0, 0), QSizeF(pm.size()) / dpr), m_view->shadowColor());
                }
            }
            shadow = shadowBlurred(shape, int(blur * dpr / 2));
            shadow.setDevicePixelRatio(dpr);
            if (path) {
                m_shadowKey = key;
                m_shadow = shadow;
                keepSharedShadow(key, shadow);
            } else {
                m_shadowKey.reset();
                m_shadow = QImage();
            }
        }
        painter->save();
        painter->setOpacity(painter->opacity() * std::clamp<qreal>(m_view->shadowOpacity(), 0, 1));
        painter->drawImage(corner + m_view->shadowOffset() - QPointF(2 * blur, 2 * blur), shadow);
        painter->restore();
    }

    // Views of one shape cast one shadow (the cards of a list, of a form made anew each time it opens):
    // the last few blurred are shared, the most recently used first, as the clip masks are.
    struct SharedShadow
    {
        ShadowKey key;
        QImage shadow;
    };
    static constexpr size_t maxSharedShadows = 16;
    static constexpr qint64 maxSharedShadowBytes = 2 * 1024 * 1024;
    static constexpr qint64 maxSharedShadowsBytes = 8 * 1024 * 1024;
    static std::vector<SharedShadow>& sharedShadows()
    {
        static std::vector<SharedShadow> shadows;
        return shadows;
    }
    static bool findSharedShadow(const ShadowKey& key, QImage* shadow)
    {
        auto& shared = sharedShadows();
        for (auto it = shared.begin(); it != shared.end(); ++it) {
            if (it->key != key)
                continue;
            *shadow = it->shadow;
            std::rotate(shared.begin(), it, it + 1);
            return true;
        }
        return false;
    }
    static void keepSharedShadow(const ShadowKey& key, const QImage& shadow)
    {
        if (qint64(shadow.sizeInBytes()) > maxSharedShadowBytes)
            return;
        auto& shared = sharedShadows();
        shared.insert(shared.begin(), SharedShadow { key, shadow });
        qint64 bytes = 0;
        for (const SharedShadow& kept : shared)
            bytes += kept.shadow.sizeInBytes();
        while (shared.size() > maxSharedShadows || (shared.size() > 1 && bytes > maxSharedShadowsBytes)) {
            bytes -= shared.back().shadow.sizeInBytes();
            shared.pop_back();
        }
    }

    View* m_view;
    std::optional<ShadowKey> m_shadowKey;
    QImage m_shadow;
    std::optional<MaskKey> m_maskKey;
    QImage m_mask;
    std::vector<Edge> m_edges;
    QRegion m_inside;
    bool m_edgesWorthIt = false;
};

View::View(QWidget* parent)
    : QWidget(parent)
{
    init();
}

View::View(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    init();
    setFrame(frame);
}

void View::init()
{
    m_animations = std::make_unique<LayerAnimationSet>([this] {
        updateEffect();
        update();
    });
    setAttribute(Qt::WA_NoSystemBackground);
    if (parentWidget() && parentWidget()->isVisible())
        show();
}

View::~View()
{
    // A screen's root going before its screen (with the stack or the window it stands in; a screen marks its root
    // with the "platform.rootOfLiveScreen" property while it lives): an input inside still editing ends now, while
    // this view and everything in it are whole. Qt deletes the subviews only after this body, and the screen that
    // hears the end (a table reloading its rows, the keyboard's notifications) reads them.
    if (QWidget* editing = TextInput::currentWidget();
        editing && editing != this && isAncestorOf(editing) && property("platform.rootOfLiveScreen").toBool())
        TextInput::endEditing(this, true);
    // From here on this view is going: whoever hears of what its teardown sets off (the keyboard going down
    // with a field inside) must not read it.
    setProperty("platform.tearingDown", true);
    NotificationCenter::defaultCenter().removeObservers(this);
    // The effect reads this view while Qt tears the widget down; take it away first.
    if (m_effect)
        setGraphicsEffect(nullptr);
    detail::viewDestroyed(this);
    m_animations.reset();
    const auto owned = std::exchange(m_constraints, {});
    for (const auto& c : owned) {
        if (c)
            c->m_owner = nullptr;
    }
}

// ---- geometry

QRectF View::frame() const
{
    if (m_modelFrame)
        return *m_modelFrame;
    return QRectF(geometry());
}

void View::setFrame(const QRectF& frame)
{
    if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width())
        || !std::isfinite(frame.height()))
        return;
    detail::willChange(this, AnimatableProperty::frame);
    const bool resized = frame.size() != this->frame().size();
    if (m_modelFrame)
        m_modelFrame = frame; // a new target while a frame animation runs
    applyGeometry(frame);
    if (resized)
        setNeedsLayout();
}

void View::applyGeometry(const QRectF& frame)
{
    QRectF f = frame;
    if (!std::isfinite(f.x()) || !std::isfinite(f.y()) || !std::isfinite(f.width()) || !std::isfinite(f.height()))
        return;
    f.setWidth(std::max<qreal>(0, f.width()));
    f.setHeight(std::max<qreal>(0, f.height()));
    // Widgets sit on whole pixels; rounding the edges (not origin and size apart) keeps neighbours flush.
    int left = qRound(f.left()), top = qRound(f.top()), right = qRound(f.right()), bottom = qRound(f.bottom());
    // A hairline (under a pixel) keeps the pixel it starts in rather than vanishing.
    if (f.width() > 0 && right == left)
        left = int(std::floor(f.left())), right = left + 1;
    if (f.height() > 0 && bottom == top)
        top = int(std::floor(f.top())), bottom = top + 1;
    QRect r(QPoint(left, top), QPoint(right, bottom) - QPoint(1, 1));
    setGeometry(r);
}

void View::setBounds(const QRectF& bounds)
{
    QPointF c = center();
    setFrame(QRectF(c.x() - bounds.width() / 2, c.y() - bounds.height() / 2, bounds.width(), bounds.height()));
}

void View::setCenter(const QPointF& center)
{
    QRectF f = frame();
    f.moveCenter(center);
    setFrame(f);
}

void View::setTransform(const QTransform& transform)
{
    detail::willChange(this, AnimatableProperty::transform);
    m_transform = transform;
    updateEffect();
    update();
}

QTransform View::paintTransform() const
{
    QTransform t = presentationTransform();
    if (t.isIdentity())
        return t;
    QPointF c(width() / 2.0, height() / 2.0);
    return QTransform::fromTranslate(-c.x(), -c.y()) * t * QTransform::fromTranslate(c.x(), c.y());
}

QPointF View::convertPoint(const QPointF& point, const QWidget* to) const
{
    if (!to)
        return mapToGlobal(point);
    return to->mapFromGlobal(mapToGlobal(point));
}

QPointF View::convertPointFrom(const QPointF& point, const QWidget* from) const
{
    if (!from)
        return mapFromGlobal(point);
    return mapFromGlobal(from->mapToGlobal(point));
}

QRectF View::convertRect(const QRectF& rect, const QWidget* to) const
{
    return QRectF(convertPoint(rect.topLeft(), to), rect.size());
}

QRectF View::convertRectFrom(const QRectF& rect, const QWidget* from) const
{
    return QRectF(convertPointFrom(rect.topLeft(), from), rect.size());
}

// ---- appearance

void View::setAlpha(qreal alpha)
{
    if (!std::isfinite(alpha))
        return;
    detail::willChange(this, AnimatableProperty::alpha);
    m_alpha = std::clamp<qreal>(alpha, 0, 1);
    updateMouseTransparency();
    updateEffect();
    update();
}

void View::setHidden(bool hidden)
{
    setVisible(!hidden);
}

void View::setVisible(bool visible)
{
    m_hidden = !visible;
    m_parked = false;
    QWidget::setVisible(visible);
}

void View::parkForReuse()
{
    hide();
    m_parked = true;
}

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (View* v : findChildren<View*>()) {
        if (v->m_tag == tag)
            return v;
    }
    return nullptr;
}

void View::setBackgroundColor(const QColor& color)
{
    detail::willChange(this, AnimatableProperty::backgroundColor);
    m_backgroundColor = color;
    update();
}

void View::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    updateEffect();
    update();
}

void View::setUserInteractionEnabled(bool enabled)
{
    m_userInteraction = enabled;
    updateMouseTransparency();
}

void View::updateMouseTransparency()
{
    // Fully transparent views let touches through, as do views that turned interaction off.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_userInteraction || m_alpha < 0.01);
}

QColor View::baseTintColor() const
{
    if (m_tintColor) {
        auto it = m_presentation.constFind(int(AnimatableProperty::tintColor));
        return it != m_presentation.constEnd() ? it->value<QColor>() : *m_tintColor;
    }
    if (View* s = superview())
        return s->baseTintColor();
    return s_defaultTint;
}

QColor View::tintColor() const
{
    QColor base = baseTintColor();
    if (tintAdjustmentMode() == TintAdjustmentMode::dimmed) {
        // Dimmed tint keeps the lightness but loses the hue.
        int grey = qGray(base.rgb());
        return QColor(grey, grey, grey, base.alpha());
    }
    return base;
}

void View::setTintColor(const std::optional<QColor>& color)
{
    detail::willChange(this, AnimatableProperty::tintColor);
    m_tintColor = color;
    notifyTintChanged();
}

View::TintAdjustmentMode View::tintAdjustmentMode() const
{
    for (const View* v = this; v; v = v->superview()) {
        if (v->m_tintMode != TintAdjustmentMode::automatic)
            return v->m_tintMode;
    }
    return TintAdjustmentMode::normal;
}

void View::setTintAdjustmentMode(TintAdjustmentMode mode)
{
    if (m_tintMode == mode)
        return;
    m_tintMode = mode;
    notifyTintChanged();
}

void View::notifyTintChanged()
{
    tintColorDidChange();
    update();
    for (View* v : subviewViews()) {
        if (!v->m_tintColor || v->m_tintMode == TintAdjustmentMode::automatic)
            v->notifyTintChanged();
    }
}

QColor View::defaultTintColor()
{
    return s_defaultTint;
}
void View::setDefaultTintColor(const QColor& color)
{
    s_defaultTint = color;
}

QImage View::templateImage(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return {};
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    p.end();
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

// ---- layer decoration

void View::setCornerRadius(qreal radius)
{
    if (!std::isfinite(radius))
        return;
    detail::willChange(this, AnimatableProperty::cornerRadius);
    m_cornerRadius = std::max<qreal>(0, radius);
    updateEffect();
    update();
}

void View::setMaskedCorners(Corner corners)
{
    m_maskedCorners = corners;
    updateEffect();
    update();
}

void View::setBorderWidth(qreal width)
{
    m_borderWidth = std::isfinite(width) ? std::max<qreal>(0, width) : 0;
    update();
}

void View::setBorderColor(const QColor& color)
{
    detail::willChange(this, AnimatableProperty::borderColor);
    m_borderColor = color;
    update();
}

void View::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    updateEffect();
}

void View::setShadowOpacity(qreal opacity)
{
    m_shadowOpacity = std::isfinite(opacity) ? std::clamp<qreal>(opacity, 0, 1) : 0;
    updateEffect();
}

void View::setShadowOffset(const QPointF& offset)
{
    m_shadowOffset = offset;
    updateEffect();
}

void View::setShadowRadius(qreal radius)
{
    m_shadowRadius = std::isfinite(radius) ? std::clamp<qreal>(radius, 0, 100) : 0;
    updateEffect();
}

void View::setShadowPath(const std::optional<QPainterPath>& path)
{
    m_shadowPath = path;
    updateEffect();
}

void View::setMaskPath(const std::optional<QPainterPath>& path)
{
    m_maskPath = path;
    updateEffect();
    update();
}

void View::resignFocusWithin()
{
    // The editing input first: in a window that is not active it has no application focus to lose.
    TextInput::endEditing(this, true);
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

bool View::shadowVisible() const
{
    // A view that clips to its bounds clips its own shadow away too.
    return m_shadowOpacity > 0 && m_shadowColor.isValid() && m_shadowColor.alpha() > 0 && !m_clipsToBounds;
}

QPainterPath View::roundedRectPath(const QRectF& rect, qreal radius, Corner corners)
{
    QPainterPath p;
    qreal r = std::min({ radius, rect.width() / 2, rect.height() / 2 });
    if (r <= 0 || corners == Corner::none) {
        p.addRect(rect);
        return p;
    }
    if (corners == Corner::all) {
        p.addRoundedRect(rect, r, r);
        return p;
    }
    const qreal d = 2 * r;
    auto has = [&](Corner c) { return hasCorner(corners, c); };
    p.moveTo(rect.left() + (has(Corner::topLeft) ? r : 0), rect.top());
    if (has(Corner::topRight))
        p.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 90, -90);
    else
        p.lineTo(rect.topRight());
    if (has(Corner::bottomRight))
        p.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    else
        p.lineTo(rect.bottomRight());
    if (has(Corner::bottomLeft))
        p.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 270, -90);
    else
        p.lineTo(rect.bottomLeft());
    if (has(Corner::topLeft))
        p.arcTo(QRectF(rect.left(), rect.top(), d, d), 180, -90);
    else
        p.lineTo(rect.topLeft());
    p.closeSubpath();
    return p;
}

QPainterPath View::outlinePath() const
{
    qreal radius = m_presentation.contains(int(AnimatableProperty::cornerRadius))
        ? m_presentation.value(int(AnimatableProperty::cornerRadius)).toReal()
        : m_cornerRadius;
    return roundedRectPath(QRectF(rect()), radius, m_maskedCorners);
}

void View::addSublayer(const std::shared_ptr<Layer>& layer)
{
    insertSublayer(layer, int(m_sublayers.size()));
}

void View::insertSublayer(const std::shared_ptr<Layer>& layer, int index)
{
    if (!layer)
        return;
    if (layer->m_host)
        layer->m_host->removeSublayer(layer);
    layer->m_host = this;
    m_sublayers.insert(std::clamp<qsizetype>(index, 0, m_sublayers.size()), layer);
    update();
}

void View::removeSublayer(const std::shared_ptr<Layer>& layer)
{
    if (m_sublayers.removeAll(layer) > 0) {
        layer->m_host = nullptr;
        update();
    }
}

void View::addAnimation(const QString& key, const LayerAnimation& animation)
{
    m_animations->add(key, animation);
}
void View::removeAnimation(const QString& key)
{
    m_animations->remove(key);
}
void View::removeAllAnimations()
{
    m_animations->removeAll();
}
QStringList View::animationKeys() const
{
    return m_animations->keys();
}

bool View::needsEffect() const
{
    return presentationAlpha() < 1 || !presentationTransform().isIdentity() || shadowVisible()
        || (m_clipsToBounds && m_cornerRadius > 0) || m_maskPath.has_value();
}

void View::updateEffect()
{
    if (!m_animations)
        return; // during construction or destruction
    if (needsEffect()) {
        if (!m_effect) {
            m_effect = new ViewEffect(this);
            setGraphicsEffect(m_effect);
        }
        m_effect->changed();
        m_effect->update();
    } else if (m_effect) {
        setGraphicsEffect(nullptr); // deletes it
    }
}

// ---- subviews

QList<QWidget*> View::subviews() const
{
    QList<QWidget*> out;
    for (QObject* o : children()) {
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            out << static_cast<QWidget*>(o);
    }
    return out;
}

QList<View*> View::subviewViews() const
{
    QList<View*> out;
    for (QObject* o : children()) {
        if (auto* v = qobject_cast<View*>(o); v && !v->isWindow())
            out << v;
    }
    return out;
}

View* View::superview() const
{
    return qobject_cast<View*>(parentWidget());
}

void View::attachSubview(QWidget* view)
{
    if (!view || view == this || isDescendantOfWidget(this, view))
        return;
    auto* v = qobject_cast<View*>(view);
    QWidget* old = view->parentWidget();
    bool hidden = v ? v->m_hidden : view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (old != this) {
        if (v && v->superview())
            v->removeFromSuperviewKeepingConstraints();
        view->setParent(this);
    }
    view->raise();
    if (!hidden)
        view->show();
    if (v && old != this) {
        v->notifyTintChanged();
        v->didMoveToSuperview();
    }
    setNeedsLayout();
}

bool View::hasScreenBegunToGo(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property("platform.tearingDown").toBool())
            return true;
        // A screen's root carries this mark while its screen lives (ViewController::setView); the nearest
        // root is the screen that holds the widget, whatever the screens around it do.
        if (w->property("platform.rootOfLiveScreen").isValid())
            return w->property("platform.screenGoing").toBool();
    }
    return false;
}

bool View::isDescendantOfWidget(const QWidget* w, const QWidget* ancestor)
{
    for (; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

void View::addSubview(QWidget* view)
{
    attachSubview(view);
}

void View::insertSubview(QWidget* view, int index)
{
    attachSubview(view);
    QList<QWidget*> subs = subviews();
    subs.removeAll(view);
    if (index >= 0 && index < subs.size())
        view->stackUnder(subs[index]);
}

void View::insertSubviewAbove(QWidget* view, QWidget* sibling)
{
    attachSubview(view);
    if (!sibling || sibling->parentWidget() != this || sibling == view)
        return;
    QList<QWidget*> subs = subviews();
    subs.removeAll(view);
    int i = int(subs.indexOf(sibling));
    if (i + 1 < subs.size())
        view->stackUnder(subs[i + 1]);
}

void View::insertSubviewBelow(QWidget* view, QWidget* sibling)
{
    attachSubview(view);
    if (sibling && sibling->parentWidget() == this && sibling != view)
        view->stackUnder(sibling);
}

void View::bringSubviewToFront(QWidget* view)
{
    if (view && view->parentWidget() == this)
        view->raise();
}

void View::sendSubviewToBack(QWidget* view)
{
    if (view && view->parentWidget() == this)
        view->lower();
}

void View::removeFromSuperview()
{
    // Constraints made against the old superview or siblings go with it.
    if (View* s = superview()) {
        for (AnchorConstraint* c : s->constraints()) {
            if (c->involves(this))
                delete c;
        }
    }
    for (AnchorConstraint* c : findChildren<AnchorConstraint*>(Qt::FindDirectChildrenOnly)) {
        if (c->owner() != nullptr && c->owner() != this)
            delete c;
    }
    removeFromSuperviewKeepingConstraints();
}

void View::removeFromSuperviewKeepingConstraints()
{
    QWidget* old = parentWidget();
    if (!old)
        return;
    bool hidden = m_hidden;
    setParent(nullptr);
    m_hidden = hidden; // setParent hides the widget; remember what the caller asked for
    if (auto* s = qobject_cast<View*>(old))
        s->setNeedsLayout();
    didMoveToSuperview();
}

bool View::isDescendantOf(const QWidget* ancestor) const
{
    return isDescendantOfWidget(this, ancestor);
}

// ---- layout

void View::setNeedsLayout()
{
    m_needsLayout = true;
    scheduleLayout();
}

namespace {

// The views waiting for their pass, in the order they asked. One posted call lays them all out: a
// call posted for each view (a screen made anew asks for a hundred or more) cost an allocation, a lock
// and a wake-up of the event loop apiece, and, for each view torn down before its turn, a search of
// the whole queue for what it still had posted.
struct PendingLayouts
{
    QList<QPointer<View>> views;
    bool posted = false;
};

PendingLayouts& pendingLayouts()
{
    static PendingLayouts pending;
    return pending;
}

} // namespace

void View::scheduleLayout()
{
    if (m_layoutScheduled)
        return;
    m_layoutScheduled = true;
    PendingLayouts& pending = pendingLayouts();
    // Where no event loop turns for long (a program that draws offscreen), the views gone meanwhile
    // leave the list now and then.
    if (pending.views.size() >= 4096 && pending.views.size() % 4096 == 0)
        pending.views.removeIf([](const QPointer<View>& view) { return view.isNull(); });
    pending.views.append(this);
    if (pending.posted)
        return;
    pending.posted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &View::layOutPendingViews, Qt::QueuedConnection);
}

void View::layOutPendingViews()
{
    PendingLayouts& pending = pendingLayouts();
    pending.posted = false;
    // Views that ask during the pass wait for the next call, as they waited for a later event before.
    const QList<QPointer<View>> views = std::exchange(pending.views, {});
    for (const QPointer<View>& view : views) {
        if (!view)
            continue;
        view->m_layoutScheduled = false;
        if (view->m_needsLayout)
            view->layoutIfNeeded();
    }
}

void View::layoutIfNeeded()
{
    if (m_needsLayout && !m_inLayout)
        performLayout();
    for (View* v : subviewViews())
        v->layoutIfNeeded();
}

void View::performLayout()
{
    m_needsLayout = false;
    m_inLayout = true;
    UiActivity::laidOut(this);
    Q_EMIT willLayoutSubviews();
    AnchorLayout::apply(this);
    layoutSubviews();
    m_inLayout = false;
    Q_EMIT didLayoutSubviews();
}

QSizeF View::sizeThatFits(const QSizeF&) const
{
    QSizeF s = intrinsicContentSize();
    return QSizeF(s.width() < 0 ? width() : s.width(), s.height() < 0 ? height() : s.height());
}

void View::sizeToFit()
{
    QRectF f = frame();
    f.setSize(sizeThatFits(f.size()));
    setFrame(f);
}

QSizeF View::intrinsicContentSize() const
{
    QSize s = sizeHint();
    return QSizeF(s.width() < 0 ? -1 : s.width(), s.height() < 0 ? -1 : s.height());
}

void View::invalidateIntrinsicContentSize()
{
    updateGeometry();
    if (View* s = superview())
        s->setNeedsLayout();
}

QList<AnchorConstraint*> View::constraints() const
{
    QList<AnchorConstraint*> out;
    for (const auto& c : m_constraints) {
        if (c)
            out << c.data();
    }
    return out;
}

void View::removeConstraints(const QList<AnchorConstraint*>& constraints)
{
    for (AnchorConstraint* c : constraints) {
        if (c && c->owner() == this)
            delete c;
    }
    setNeedsLayout();
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Frames stepped by an animation were laid out once at their target size.
    if (!m_modelFrame)
        setNeedsLayout();
    if (m_effect)
        m_effect->changed();
}

bool View::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        setNeedsLayout(); // a subview's natural size changed
    return QWidget::event(event);
}

// ---- hit testing

bool View::pointInside(const QPointF& point, QEvent*) const
{
    return QRectF(rect()).contains(point);
}

View* View::hitTest(const QPointF& point, QEvent* event)
{
    if (m_hidden || !isVisibleTo(window()) || !m_userInteraction || m_alpha < 0.01)
        return nullptr;
    if (!pointInside(point, event))
        return nullptr;
    QList<View*> subs = subviewViews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        View* v = *it;
        // Into the subview's coordinates, undoing its transform about its centre.
        QPointF local = point - QPointF(v->pos());
        bool invertible = true;
        QTransform inv = v->paintTransform().inverted(&invertible);
        if (!invertible)
            continue;
        if (View* hit = v->hitTest(inv.map(local), event))
            return hit;
    }
    return this;
}

// ---- gestures

void View::addGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!recognizer || m_recognizers.contains(recognizer))
        return;
    if (View* old = recognizer->view())
        old->m_recognizers.removeAll(recognizer);
    recognizer->setParent(this);
    m_recognizers << recognizer;
    recognizer->attach(this);
}

void View::removeGestureRecognizer(GestureRecognizer* recognizer)
{
    if (!recognizer || !m_recognizers.contains(recognizer))
        return;
    m_recognizers.removeAll(recognizer);
    recognizer->deleteLater();
    recognizer->attach(nullptr);
}

QList<GestureRecognizer*> View::gestureRecognizers() const
{
    QList<GestureRecognizer*> out;
    for (const auto& r : m_recognizers) {
        if (r)
            out << r.data();
    }
    return out;
}

// ---- snapshot and accessibility

QImage View::snapshot(qreal scale)
{
    if (!(scale > 0) || width() <= 0 || height() <= 0)
        return {};
    QImage img(QSize(qCeil(width() * scale), qCeil(height() * scale)), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    QPainter p(&img);
    render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return img;
}

void View::setAccessibilityIdentifier(const QString& identifier)
{
    m_accessibilityIdentifier = identifier;
    setObjectName(identifier);
}

View* View::findView(QWidget* root, const QString& accessibilityIdentifier)
{
    QList<View*> all = findViews(root, accessibilityIdentifier);
    return all.isEmpty() ? nullptr : all.first();
}

QList<View*> View::findViews(QWidget* root, const QString& accessibilityIdentifier)
{
    QList<View*> out;
    if (!root)
        return out;
    if (auto* v = qobject_cast<View*>(root); v && v->m_accessibilityIdentifier == accessibilityIdentifier)
        out << v;
    for (View* v : root->findChildren<View*>()) {
        if (v->m_accessibilityIdentifier == accessibilityIdentifier)
            out << v;
    }
    return out;
}

// ---- animation support

bool View::animationsEnabled()
{
    return s_animationsEnabled;
}
void View::setAnimationsEnabled(bool enabled)
{
    s_animationsEnabled = enabled;
}

void View::performWithoutAnimation(const std::function<void()>& changes)
{
    bool was = s_animationsEnabled;
    s_animationsEnabled = false;
    if (changes)
        changes();
    s_animationsEnabled = was;
}

QVariant View::modelValue(AnimatableProperty property) const
{
    switch (property) {
    case AnimatableProperty::frame:
        return frame();
    case AnimatableProperty::alpha:
        return m_alpha;
    case AnimatableProperty::backgroundColor:
        return m_backgroundColor.isValid() ? m_backgroundColor : QColor(Qt::transparent);
    case AnimatableProperty::transform:
        return m_transform;
    case AnimatableProperty::tintColor:
        return m_tintColor.value_or(baseTintColor());
    case AnimatableProperty::borderColor:
        return m_borderColor;
    case AnimatableProperty::cornerRadius:
        return m_cornerRadius;
    }
    return {};
}

QVariant View::presentationValue(AnimatableProperty property) const
{
    if (property == AnimatableProperty::frame)
        return QRectF(geometry());
    auto it = m_presentation.constFind(int(property));
    if (it != m_presentation.constEnd())
        return *it;
    return modelValue(property);
}

void View::setPresentationValue(AnimatableProperty property, const QVariant& value)
{
    if (property == AnimatableProperty::frame) {
        if (!m_modelFrame)
            m_modelFrame = QRectF(geometry());
        applyGeometry(value.toRectF());
        return;
    }
    m_presentation.insert(int(property), value);
    if (property == AnimatableProperty::alpha || property == AnimatableProperty::transform
        || property == AnimatableProperty::cornerRadius)
        updateEffect();
    if (property == AnimatableProperty::tintColor)
        notifyTintChanged();
    update();
}

void View::setModelFrameDuringAnimation(const QRectF& frame)
{
    m_modelFrame = frame;
}

void View::clearPresentationValue(AnimatableProperty property)
{
    if (property == AnimatableProperty::frame) {
        if (m_modelFrame) {
            QRectF target = *m_modelFrame;
            m_modelFrame.reset();
            QSize before = size();
            bool laidOut = !m_needsLayout;
            applyGeometry(target);
            // The target size was laid out when the animation began; do not lay it out again.
            if (laidOut && size() != before)
                m_needsLayout = false;
        }
        return;
    }
    if (m_presentation.remove(int(property)) == 0)
        return;
    if (property == AnimatableProperty::alpha || property == AnimatableProperty::transform
        || property == AnimatableProperty::cornerRadius)
        updateEffect();
    if (property == AnimatableProperty::tintColor)
        notifyTintChanged();
    update();
}

qreal View::presentationAlpha() const
{
    qreal a = m_presentation.contains(int(AnimatableProperty::alpha))
        ? m_presentation.value(int(AnimatableProperty::alpha)).toReal()
        : m_alpha;
    if (m_animations) {
        if (auto v = m_animations->value(LayerAnimation::Property::opacity))
            a = *v;
    }
    return std::clamp<qreal>(a, 0, 1);
}

QTransform View::presentationTransform() const
{
    QTransform t = m_presentation.contains(int(AnimatableProperty::transform))
        ? m_presentation.value(int(AnimatableProperty::transform)).value<QTransform>()
        : m_transform;
    if (m_animations) {
        auto rotation = m_animations->value(LayerAnimation::Property::rotation);
        auto scale = m_animations->value(LayerAnimation::Property::scale);
        auto tx = m_animations->value(LayerAnimation::Property::translationX);
        auto ty = m_animations->value(LayerAnimation::Property::translationY);
        if (rotation || scale || tx || ty) {
            QTransform k;
            k.translate(tx.value_or(0), ty.value_or(0));
            k.rotateRadians(rotation.value_or(0));
            k.scale(scale.value_or(1), scale.value_or(1));
            t = k * t;
        }
    }
    return t;
}

// ---- painting

void View::draw(QPainter&, const QRectF&) { }

void View::paintEvent(QPaintEvent* event)
{
    UiActivity::painted(this, event->rect());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline = outlinePath();
    QColor bg = m_presentation.contains(int(AnimatableProperty::backgroundColor))
        ? m_presentation.value(int(AnimatableProperty::backgroundColor)).value<QColor>()
        : m_backgroundColor;
    if (bg.isValid() && bg.alpha() > 0) {
        // A square view covers whole pixels: its background is a plain rectangle fill, which the raster
        // engine does line by line, where the antialiased path of the same rectangle goes through its
        // rasteriser and, on a large view, through a thread pool on every frame.
        const qreal radius = m_presentation.contains(int(AnimatableProperty::cornerRadius))
            ? m_presentation.value(int(AnimatableProperty::cornerRadius)).toReal()
            : m_cornerRadius;
        if (radius <= 0 || m_maskedCorners == Corner::none)
            p.fillRect(rect(), bg);
        else
            p.fillPath(outline, bg);
    }
    if (!m_sublayers.isEmpty()) {
        p.save();
        if (m_clipsToBounds)
            p.setClipPath(outline, Qt::IntersectClip);
        for (const auto& layer : m_sublayers)
            layer->paint(p);
        p.restore();
    }
    p.save();
    draw(p, QRectF(event->rect()));
    p.restore();
    if (m_borderWidth > 0) {
        QColor c = m_presentation.contains(int(AnimatableProperty::borderColor))
            ? m_presentation.value(int(AnimatableProperty::borderColor)).value<QColor>()
            : m_borderColor;
        // The border lies inside the bounds, as wide as asked (half-point borders included).
        qreal inset = m_borderWidth / 2;
        QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        qreal radius = std::max<qreal>(0, m_cornerRadius - inset);
        p.setPen(QPen(c, m_borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRectPath(r, radius, m_maskedCorners));
    }
}

} // namespace platform

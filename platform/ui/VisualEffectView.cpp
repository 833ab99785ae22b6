/*
 * Captures what lies underneath the view, blurs it, tints it and paints the result beneath the
 * content view. Painting drives it all: draw() asks backdrop() for a picture of the superview's
 * fill and the lower siblings, backdrop() has blurred() soften it, and draw() lays the tint on and
 * keeps the finished picture. While a capture runs, m_capturing stops this view from drawing or
 * starting a second one.
 */
#include "platform/ui/VisualEffectView.h"

#include "platform/ui/Animation.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

namespace platform {

VisualEffectView::VisualEffectView(Effect effect, QWidget* parent)
    : View(parent)
    , m_effect(effect)
{
    m_content = new View(this);
    m_content->show();
}

VisualEffectView::~VisualEffectView() = default;

void VisualEffectView::setEffect(Effect effect)
{
    m_effect = effect;
    update();
}

void VisualEffectView::setBlurRadius(double radius)
{
    // A radius of 0 leaves the backdrop sharp: blurred() then returns its input and backdrop()
    // adds no margin, but the tint is still laid on.
    m_radius = std::max(0.0, radius);
    update();
}

QColor VisualEffectView::tintOverlay() const
{
    switch (m_effect) {
    case Effect::none:
        return Qt::transparent;
    case Effect::extraLight:
        return QColor(255, 255, 255, 204);
    case Effect::light:
        return QColor(255, 255, 255, 140);
    case Effect::dark:
        return QColor(28, 28, 30, 180);
    case Effect::regular:
        return QColor(248, 248, 248, 170);
    }
    return Qt::transparent;
}

void VisualEffectView::layoutSubviews()
{
    m_content->setFrame(bounds());
}

QImage VisualEffectView::blurred(const QImage& image, double radius)
{
    if (image.isNull() || radius <= 0)
        return image;
    // Shrinking first makes a wide blur cheap and smooth; the graphics blur finishes it.
    const double factor = std::clamp(radius / 6.0, 1.0, 8.0);
    // At radius 20 the factor is 3.33, so a 300 pixel side becomes 90 and is blurred with radius
    // 12. At least one pixel must remain each way, or there would be nothing to enlarge again.
    const QSize small = (QSizeF(image.size()) / factor).toSize().expandedTo(QSize(1, 1));
    QImage reduced = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QGraphicsScene scene;
    // The item takes the effect and the scene takes the item, so both go with the scene.
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(reduced));
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius / factor * 2);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(reduced.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        scene.render(&p, QRectF(out.rect()), QRectF(0, 0, reduced.width(), reduced.height()));
    }
    return out.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage VisualEffectView::backdrop()
{
    QWidget* parent = parentWidget();
    if (!parent || m_capturing)
        return {};
    // The superview's own drawing, then each sibling below this view, into an image of our area and a margin.
    m_capturing = true;
    const double margin = m_radius;
    // The margin lets colours just outside the view bleed into its edges. With radius 20, a 200x50
    // view at (10, 100) in a 320x480 parent gives the area (0, 80) 230x90, and the final copy cuts
    // 200x50 out at (10, 20).
    const QRect area
        = geometry().adjusted(-int(margin), -int(margin), int(margin), int(margin)).intersected(parent->rect());
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        if (auto* view = qobject_cast<View*>(parent); view && view->backgroundColor().isValid())
            p.fillRect(image.rect(), view->backgroundColor());
        else if (parent->autoFillBackground() || parent->isWindow())
            p.fillRect(image.rect(), parent->palette().window());
    }
    for (QObject* o : parent->children()) {
        // Qt keeps child widgets in stacking order, so the siblings after this view lie above it
        // and must stay out of the picture.
        if (o == this)
            break;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isVisible() || !w->geometry().intersects(area))
            continue;
        w->render(&image, w->pos() - area.topLeft(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    m_capturing = false;
    const QImage soft = blurred(image, m_radius);
    return soft.copy(QRect(geometry().topLeft() - area.topLeft(), size()));
}

void VisualEffectView::draw(QPainter& painter, const QRectF&)
{
    if (m_capturing || m_effect == Effect::none)
        return;
    const bool fading = isAnimating(this, AnimatableProperty::alpha);
    // Only a running alpha animation reuses the picture, and only at an unchanged size; other
    // draws capture afresh, since what lies behind may have changed.
    if (!fading || m_cachedBackdrop.isNull() || m_cachedBackdrop.size() != size()) {
        const QImage back = backdrop();
        if (back.isNull()) {
            painter.fillRect(bounds(), tintOverlay());
            m_cachedBackdrop = QImage();
            return;
        }
        // The wash goes into the picture once; an opaque picture is then copied, not blended, per frame.
        QImage washed = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&washed);
            p.fillRect(washed.rect(), tintOverlay());
        }
        // The alpha channel may go only when the superview's colour fills the whole picture;
        // otherwise transparent places would turn solid.
        const auto* parentView = qobject_cast<const View*>(parentWidget());
        const bool opaque = parentView && parentView->backgroundColor().isValid()
            && parentView->backgroundColor().alpha() == 255;
        m_cachedBackdrop = opaque ? washed.convertToFormat(QImage::Format_RGB32) : washed;
    }
    painter.drawImage(bounds(), m_cachedBackdrop);
}

} // namespace platform

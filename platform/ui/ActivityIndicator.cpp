#include "platform/ui/ActivityIndicator.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <functional>
#include <limits>

namespace platform {

namespace {

// Tells a spinner when it comes into sight and when it goes out of it, by its own showing and hiding or an
// ancestor's: a spinner nobody sees keeps no timer. One left animating under a hidden view (a list's footer,
// a pane not shown) woke the app twelve times a second behind every screen, for as long as it ran.
class SightWatcher : public QObject
{
public:
    SightWatcher(QWidget* spinner, std::function<void(bool)> seen)
        : QObject(spinner)
        , m_seen(std::move(seen))
    {
        spinner->installEventFilter(this);
    }
    void tell(bool seen) { m_seen(seen); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_seen(true);
        else if (event->type() == QEvent::Hide)
            m_seen(false);
        return false;
    }

private:
    std::function<void(bool)> m_seen;
};

// Animating, out of sight: no timer of the clock's.
constexpr AnimationClock::Id kPaused = std::numeric_limits<AnimationClock::Id>::max();

} // namespace

ActivityIndicator::ActivityIndicator(Style style, QWidget* parent)
    : View(parent)
    , m_style(style)
{
    setUserInteractionEnabled(false);
    const QSizeF s = intrinsicContentSize();
    resize(int(s.width()), int(s.height()));
    setHidden(true);
    new SightWatcher(this, [this](bool seen) {
        if (!m_timer)
            return;
        if (seen && m_timer == kPaused) {
            m_timer = AnimationClock::scheduleRepeating(
                1000.0 / 12,
                [this] {
                    m_phase = (m_phase + 1) % 12;
                    update();
                },
                this);
        } else if (!seen && m_timer != kPaused) {
            AnimationClock::cancel(m_timer);
            m_timer = kPaused;
        }
    });
}

ActivityIndicator::~ActivityIndicator()
{
    // The widget's own teardown hides it, when nothing of the spinner is left to pause.
    const QObjectList kept = children();
    for (QObject* child : kept)
        if (auto* watcher = dynamic_cast<SightWatcher*>(child))
            delete watcher;
    if (m_timer)
        AnimationClock::cancel(m_timer);
}

void ActivityIndicator::setStyle(Style style)
{
    m_style = style;
    invalidateIntrinsicContentSize();
    update();
}

void ActivityIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!isAnimating())
        setHidden(hides);
}

void ActivityIndicator::startAnimating()
{
    setHidden(false);
    if (m_timer)
        return;
    m_timer = kPaused;
    if (!isVisible())
        return;
    for (QObject* child : children())
        if (auto* watcher = dynamic_cast<SightWatcher*>(child))
            watcher->tell(true);
}

void ActivityIndicator::stopAnimating()
{
    if (m_timer)
        AnimationClock::cancel(m_timer);
    m_timer = 0;
    if (m_hidesWhenStopped)
        setHidden(true);
    update();
}

QSizeF ActivityIndicator::sizeThatFits(const QSizeF&) const
{
    return intrinsicContentSize();
}

QSizeF ActivityIndicator::intrinsicContentSize() const
{
    return m_style == Style::large ? QSizeF(37, 37) : QSizeF(20, 20);
}

void ActivityIndicator::draw(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = std::min(width(), height());
    const double outer = size / 2;
    const double inner = outer * 0.48;
    const double thickness = m_style == Style::large ? 3.2 : 2.2;
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        // The spoke at the phase is brightest; those behind it fade.
        const int age = (m_phase - i + 12) % 12;
        QColor c = color();
        c.setAlphaF(c.alphaF() * (1.0 - 0.07 * age));
        painter.setPen(QPen(c, thickness, Qt::SolidLine, Qt::RoundCap));
        const double angle = i * M_PI / 6 - M_PI / 2;
        const double sx = std::cos(angle), sy = std::sin(angle);
        painter.drawLine(
            QPointF(sx * inner, sy * inner), QPointF(sx * (outer - thickness / 2), sy * (outer - thickness / 2)));
    }
}

} // namespace platform

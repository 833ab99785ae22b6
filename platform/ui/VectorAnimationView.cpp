/*
 * Loads key-framed ellipse animations from JSON and plays them in a view. The text is parsed into
 * an immutable VectorAnimation, which named() keeps in a process-wide cache, so views showing the
 * same name share one object. While playing, a ticker on the animation clock turns elapsed time
 * into m_progress and asks for a repaint; draw() then samples the shapes' tracks at that progress.
 * A non-zero m_ticker is what marks a view as playing, so it is reset whenever the ticker is
 * removed during the view's life.
 */
#include "platform/ui/VectorAnimationView.h"

#include "platform/core/FileLocations.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>

namespace platform {

namespace {

// One malformed or backward-running frame discards the whole track, and valueAt() then yields 1
// throughout, so the shape keeps its plain radius or alpha. Equal times are accepted: two frames
// at 0.5 make a jump, with the first one's value holding at exactly 0.5.
QList<QPointF> track(const QJsonValue& value)
{
    QList<QPointF> frames;
    for (const QJsonValue& frame : value.toArray()) {
        const QJsonArray pair = frame.toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            return {};
        if (!frames.isEmpty() && pair[0].toDouble() < frames.last().x())
            return {};
        frames.append(QPointF(pair[0].toDouble(), pair[1].toDouble()));
    }
    return frames;
}

} // namespace

std::shared_ptr<const VectorAnimation> VectorAnimation::fromJson(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return nullptr;
    const QJsonObject root = document.object();
    auto animation = std::make_shared<VectorAnimation>();
    animation->size
        = QSizeF(root.value(QStringLiteral("width")).toDouble(), root.value(QStringLiteral("height")).toDouble());
    animation->duration = root.value(QStringLiteral("duration")).toDouble();
    // Missing numbers read as 0 and are refused here; tick() and draw() divide by these values.
    // The negated form also refuses NaN.
    if (!(animation->size.width() > 0) || !(animation->size.height() > 0) || !(animation->duration > 0))
        return nullptr;
    for (const QJsonValue& value : root.value(QStringLiteral("shapes")).toArray()) {
        const QJsonObject object = value.toObject();
        const QJsonArray center = object.value(QStringLiteral("center")).toArray();
        Shape shape;
        shape.center = QPointF(center.at(0).toDouble(), center.at(1).toDouble());
        shape.radius = object.value(QStringLiteral("radius")).toDouble();
        shape.color = QColor(object.value(QStringLiteral("color")).toString());
        shape.scale = track(object.value(QStringLiteral("scale")));
        shape.opacity = track(object.value(QStringLiteral("opacity")));
        // A bad shape is dropped alone; the rest of the animation still loads.
        if (shape.radius > 0 && shape.color.isValid())
            animation->shapes.append(shape);
    }
    return animation;
}

std::shared_ptr<const VectorAnimation> VectorAnimation::named(const QString& name)
{
    static QHash<QString, std::shared_ptr<const VectorAnimation>> cache;
    if (name.isEmpty() || name.contains(u'/'))
        return nullptr;
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return *found;
    QString path = FileLocations::resource(QStringLiteral("animations/") + name, QStringLiteral("json"));
    if (path.isEmpty())
        path = FileLocations::resource(name, QStringLiteral("json"));
    std::shared_ptr<const VectorAnimation> animation;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        animation = fromJson(file.readAll());
    // Failures are cached as null too, so an unknown name searches the resources only once, and a
    // file that appears later under that name is not picked up.
    cache.insert(name, animation);
    return animation;
}

qreal VectorAnimation::valueAt(const QList<QPointF>& track, qreal t)
{
    if (track.isEmpty())
        return 1;
    if (t <= track.first().x())
        return track.first().y();
    for (qsizetype i = 1; i < track.size(); ++i) {
        const QPointF a = track[i - 1];
        const QPointF b = track[i];
        if (t <= b.x()) {
            const qreal span = b.x() - a.x();
            return span > 0 ? a.y() + (b.y() - a.y()) * (t - a.x()) / span : b.y();
        }
    }
    return track.last().y();
}

VectorAnimationView::VectorAnimationView(const QString& name, QWidget* parent)
    : View(parent)
{
    setAnimationName(name);
}

VectorAnimationView::~VectorAnimationView()
{
    // The ticker's callback captures this view, so it must not outlive it.
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
}

void VectorAnimationView::setAnimationName(const QString& name)
{
    m_name = name;
    m_animation = VectorAnimation::named(name);
    // Playback ends with the old animation; the caller has to call play() again for the new one.
    stop();
}

void VectorAnimationView::setAnimation(std::shared_ptr<const VectorAnimation> animation)
{
    m_name.clear();
    m_animation = std::move(animation);
    stop();
}

void VectorAnimationView::play()
{
    if (!m_animation || m_ticker)
        return;
    // Setting the start back by the progress already made keeps tick() in step with m_progress.
    // After stop() that progress is 0, so the start is simply now.
    m_startMs = AnimationClock::now() - m_progress * m_animation->duration * 1000;
    m_ticker = AnimationClock::addTicker([this](double now) { tick(now); });
}

void VectorAnimationView::stop()
{
    if (m_ticker) {
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    }
    m_progress = 0;
    update();
}

void VectorAnimationView::tick(double nowMs)
{
    if (!m_animation)
        return;
    const double cycleMs = m_animation->duration * 1000;
    double elapsed = std::max(0.0, nowMs - m_startMs);
    // A single run rests at exactly 1, its last frame, where the modulo below would wrap it to 0.
    // When looping with a duration of 2, 5000 ms elapsed leaves 1000 of 2000, a progress of 0.5.
    if (!m_loops && elapsed >= cycleMs) {
        m_progress = 1;
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    } else {
        m_progress = std::fmod(elapsed, cycleMs) / cycleMs;
    }
    update();
}

void VectorAnimationView::draw(QPainter& painter, const QRectF& rect)
{
    View::draw(painter, rect);
    if (!m_animation)
        return;
    const QSizeF box = bounds().size();
    // The smaller ratio fits the whole animation: 100 by 50 in a 200 by 200 view gives min(2, 4) =
    // 2, and the translation below centres it with offsets 0 and 50. Empty bounds give 0 and draw
    // nothing.
    const qreal scale = std::min(box.width() / m_animation->size.width(), box.height() / m_animation->size.height());
    if (!(scale > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(
        (box.width() - m_animation->size.width() * scale) / 2, (box.height() - m_animation->size.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    for (const VectorAnimation::Shape& shape : m_animation->shapes) {
        const qreal radius = shape.radius * VectorAnimation::valueAt(shape.scale, m_progress);
        QColor color = shape.color;
        // Track values are not limited when read, so the product is clamped to the range an alpha
        // may have.
        color.setAlphaF(
            float(std::clamp<qreal>(color.alphaF() * VectorAnimation::valueAt(shape.opacity, m_progress), 0, 1)));
        painter.setBrush(color);
        painter.drawEllipse(shape.center, radius, radius);
    }
    painter.restore();
}

} // namespace platform

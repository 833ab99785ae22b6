/*
 * Runs keyed animations against a shared clock and gives their present value on request. add()
 * stores an entry with its start time, value() samples it whenever the owner paints, and onTick()
 * detects the end, reports changes and queues completions. The ticker exists only while some entry
 * is unfinished, so each change to the entries is followed by updateTicker().
 */
#include "platform/ui/LayerAnimation.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}

} // namespace

double applyCurve(AnimationCurve curve, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    static const QEasingCurve easeInOut = bezier(0.42, 0, 0.58, 1);
    static const QEasingCurve easeIn = bezier(0.42, 0, 1, 1);
    static const QEasingCurve easeOut = bezier(0, 0, 0.58, 1);
    // The curve the on-screen keyboard moves with: a quick start and a long soft landing.
    static const QEasingCurve keyboard = bezier(0.38, 0.7, 0.125, 1);
    switch (curve) {
    case AnimationCurve::linear:
        return t;
    case AnimationCurve::easeIn:
        return easeIn.valueForProgress(t);
    case AnimationCurve::easeOut:
        return easeOut.valueForProgress(t);
    case AnimationCurve::keyboard:
        return keyboard.valueForProgress(t);
    case AnimationCurve::easeInOut:
        break;
    }
    return easeInOut.valueForProgress(t);
}

LayerAnimationSet::LayerAnimationSet(std::function<void()> changed)
    : m_changed(std::move(changed))
{
}

LayerAnimationSet::~LayerAnimationSet()
{
    // The tick callback holds `this`, so it must not outlive the set.
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
}

void LayerAnimationSet::add(const QString& key, const LayerAnimation& animation)
{
    remove(key);
    Entry e { key, animation, AnimationClock::now(), false };
    // With instant animations, a start 1e9 ms in the past lets the onTick() below finish the entry
    // at once. Endless ones have no end to jump to and run as usual.
    if (AnimationClock::isInstant() && std::isfinite(animation.repeatCount))
        e.start = AnimationClock::now() - 1e9; // already over
    m_entries.push_back(std::move(e));
    onTick(AnimationClock::now());
    updateTicker();
}

void LayerAnimationSet::remove(const QString& key)
{
    // `key` may refer to the entry's own string, as it does from removeAll(), so it is not read
    // after the entry is moved out.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == m_entries.end())
        return;
    Entry e = std::move(*it);
    m_entries.erase(it);
    updateTicker();
    if (m_changed)
        m_changed();
    // A finished entry has already had its completion queued with true; only one stopped early
    // reports false.
    if (!e.done && e.animation.completion)
        AnimationClock::post([fn = e.animation.completion] { fn(false); });
}

void LayerAnimationSet::removeAll()
{
    while (!m_entries.empty())
        remove(m_entries.front().key);
}

QStringList LayerAnimationSet::keys() const
{
    QStringList out;
    for (auto& e : m_entries)
        out << e.key;
    return out;
}

double LayerAnimationSet::sample(const Entry& entry, double now, bool* finished)
{
    const auto& a = entry.animation;
    double elapsed = (now - entry.start) / 1000.0 - a.beginDelay;
    *finished = false;
    if (elapsed < 0)
        return a.from;
    // Start 1000, now 1125 and duration 0.25 give elapsed 0.125 and cycle 0.5. A zero duration
    // gives infinity, so a finite animation ends at once.
    double cycle = a.duration > 0 ? elapsed / a.duration : std::numeric_limits<double>::infinity();
    double cycles = a.repeatCount > 0 ? a.repeatCount : 1;
    // There and back takes two cycles per repeat. At cycle 1.25 the whole part is odd, so local
    // 0.25 becomes 0.75 on the way back, and the end value is `from`.
    if (a.autoreverses)
        cycles *= 2, cycle = a.duration > 0 ? elapsed / a.duration : cycle;
    if (std::isfinite(cycles) && cycle >= cycles - 1e-9) {
        *finished = true;
        return a.autoreverses ? a.from : a.to;
    }
    double whole = std::floor(cycle);
    double local = cycle - whole;
    if (a.autoreverses && int(std::fmod(whole, 2.0)) == 1)
        local = 1 - local;
    double p = applyCurve(a.curve, local);
    return a.from + (a.to - a.from) * p;
}

std::optional<double> LayerAnimationSet::value(LayerAnimation::Property property) const
{
    double now = AnimationClock::now();
    // Searched from the newest entry back. Finished entries that were kept still count and sample
    // to their end value.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->animation.property != property)
            continue;
        bool finished = false;
        return sample(*it, now, &finished);
    }
    return std::nullopt;
}

void LayerAnimationSet::onTick(double now)
{
    std::vector<std::function<void(bool)>> completions;
    for (size_t i = 0; i < m_entries.size();) {
        Entry& e = m_entries[i];
        bool finished = false;
        if (!e.done)
            sample(e, now, &finished);
        // Marking the entry done keeps its completion from being queued again on later ticks.
        // After an erase the index stays put, since the next entry has moved into that place.
        if (finished) {
            e.done = true;
            if (e.animation.completion)
                completions.push_back(e.animation.completion);
            if (e.animation.removedOnCompletion) {
                m_entries.erase(m_entries.begin() + long(i));
                continue;
            }
        }
        ++i;
    }
    if (m_changed)
        m_changed();
    updateTicker();
    // Posted last, once the entries and the ticker are settled.
    for (auto& fn : completions)
        AnimationClock::post([fn] { fn(true); });
}

void LayerAnimationSet::updateTicker()
{
    bool running = std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.done; });
    if (running && !m_ticker)
        m_ticker = AnimationClock::addTicker([this](double now) { onTick(now); });
    else if (!running && m_ticker) {
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    }
}

} // namespace platform

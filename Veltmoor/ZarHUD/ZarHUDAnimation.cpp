/*
 * Animates views by setting their transforms from a list of entries that a single clock ticker
 * walks. The static methods build an Entry and hand it to the shared Driver, which keeps at most
 * one entry per view and key. Each tick computes the angle from the elapsed time, so a late tick
 * skips ahead rather than slowing the motion. Completions are called only after their entries have
 * left the list, because they may add or remove animations themselves. A turn started inside the
 * completion of a finished one begins at that one's exact end, so chains do not drift.
 */
#include "Veltmoor/ZarHUD/ZarHUDAnimation.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <cmath>
#include <optional>
#include <vector>

using platform::AnimationClock;
using platform::View;

namespace {

struct Entry
{
    QPointer<View> view;
    // Used only for comparing, never dereferenced; unlike the QPointer it keeps its value after
    // the view is destroyed.
    const View* viewKey = nullptr;
    QString key;
    double start = 0; // clock ms
    std::optional<ZarHUDAnimation::Kind> kind; // repeating; otherwise a one-shot turn
    ZarHUDAnimation::Axis axis = ZarHUDAnimation::Axis::z;
    double from = 0;
    double to = 0;
    double duration = 0; // seconds
    platform::AnimationCurve curve = platform::AnimationCurve::linear;
    std::function<void(bool)> completion;
};

// One ticker for every running HUD rotation; it runs only while there is something to move.
class Driver
{
public:
    static Driver& shared()
    {
        static Driver driver;
        return driver;
    }

    // Time at which a new animation starts: a turn chained from a completion starts where the last one ended.
    double startTime() const { return m_chainTime ? *m_chainTime : AnimationClock::now(); }

    // Takes out the old entry under the same key, then shows the new one's starting pose at once
    // instead of waiting for a tick. The replaced completion runs last, when list and ticker
    // agree, as it may call back into the driver.
    void add(Entry entry)
    {
        purge();
        std::function<void(bool)> replaced = take(entry.viewKey, entry.key);
        m_entries.push_back(std::move(entry));
        apply(m_entries.back(), m_entries.back().start);
        updateTicker();
        if (replaced)
            replaced(false);
    }

    void remove(const View* view, const QString& key)
    {
        purge();
        if (auto completion = take(view, key))
            completion(false);
        updateTicker();
    }

    void removeAll(const View* view)
    {
        purge();
        // Collected first and called after the loop, since a completion that changes m_entries
        // would invalidate the iterator.
        std::vector<std::function<void(bool)>> completions;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->viewKey == view) {
                if (it->completion)
                    completions.push_back(std::move(it->completion));
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        updateTicker();
        for (auto& completion : completions)
            completion(false);
    }

    QStringList keys(const View* view) const
    {
        QStringList result;
        for (const Entry& entry : m_entries) {
            // This method is const and cannot purge, so entries of vanished views are filtered
            // out.
            if (entry.viewKey == view && entry.view)
                result.append(entry.key);
        }
        return result;
    }

private:
    // Entries of views that are gone are dropped unheard: their completions may refer to those views, and a new
    // view may since have taken the same address.
    void purge()
    {
        std::erase_if(m_entries, [](const Entry& entry) { return !entry.view; });
    }

    std::function<void(bool)> take(const View* view, const QString& key)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->viewKey == view && it->key == key) {
                std::function<void(bool)> completion = std::move(it->completion);
                m_entries.erase(it);
                return completion;
            }
        }
        return {};
    }

    static void apply(const Entry& entry, double now)
    {
        if (!entry.view)
            return;
        const double seconds = std::max(0.0, (now - entry.start) / 1000.0);
        if (entry.kind) {
            entry.view->setTransform(ZarHUDAnimation::transform(
                ZarHUDAnimation::axis(*entry.kind), ZarHUDAnimation::angle(*entry.kind, seconds)));
            return;
        }
        // A zero duration goes straight to the end value. A linear turn from 0 to pi over 2 s,
        // seen after 0.5 s, has t = 0.25 and stands at pi/4.
        const double t = entry.duration > 0 ? std::min(1.0, seconds / entry.duration) : 1.0;
        const double value = entry.from + (entry.to - entry.from) * platform::applyCurve(entry.curve, t);
        entry.view->setTransform(ZarHUDAnimation::transform(entry.axis, value));
    }

    void updateTicker()
    {
        if (m_entries.empty() && m_ticker) {
            AnimationClock::removeTicker(m_ticker);
            m_ticker = 0;
        } else if (!m_entries.empty() && !m_ticker) {
            m_ticker = AnimationClock::addTicker([this](double now) { tick(now); });
        }
    }

    void tick(double now)
    {
        struct Finished
        {
            double end;
            std::function<void(bool)> completion;
        };
        std::vector<Finished> finished;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (!it->view) {
                it = m_entries.erase(it); // the view went; nothing is left to tell
                continue;
            }
            apply(*it, now);
            const double end = it->start + it->duration * 1000.0;
            // The small tolerance lets a tick that falls short of the end by rounding alone still
            // finish the turn; repeating entries never finish.
            if (!it->kind && now + 1e-6 >= end) {
                finished.push_back({ end, std::move(it->completion) });
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        updateTicker();
        for (auto& item : finished) {
            if (!item.completion)
                continue;
            // A 300 ms turn started at 1000 ends at 1300 even if the tick comes at 1308. A turn
            // chained here starts at 1300, and the pass below then shows it 8 ms in.
            m_chainTime = item.end;
            item.completion(true);
            m_chainTime.reset();
        }
        // Turns chained from those completions catch up with the present.
        if (!finished.empty()) {
            for (Entry& entry : m_entries)
                apply(entry, now);
        }
    }

    std::vector<Entry> m_entries;
    AnimationClock::Id m_ticker = 0;
    std::optional<double> m_chainTime;
};

} // namespace

void ZarHUDAnimation::add(View* view, Kind kind, const QString& key)
{
    if (!view)
        return;
    Entry entry;
    entry.view = view;
    entry.viewKey = view;
    entry.key = key;
    entry.start = Driver::shared().startTime();
    entry.kind = kind;
    Driver::shared().add(std::move(entry));
}

void ZarHUDAnimation::rotate(View* view, Axis axis, double from, double to, double duration,
    platform::AnimationCurve curve, const QString& key, std::function<void(bool finished)> completion)
{
    if (!view)
        return;
    Entry entry;
    entry.view = view;
    entry.viewKey = view;
    entry.key = key;
    // The chain time is set only while a finished turn's completion runs, so a follow-up turn must
    // be started directly from that completion to join on without a gap.
    entry.start = Driver::shared().startTime();
    entry.axis = axis;
    entry.from = from;
    entry.to = to;
    entry.duration = std::max(0.0, duration);
    entry.curve = curve;
    entry.completion = std::move(completion);
    Driver::shared().add(std::move(entry));
}

void ZarHUDAnimation::remove(View* view, const QString& key)
{
    Driver::shared().remove(view, key);
}

void ZarHUDAnimation::removeAll(View* view)
{
    Driver::shared().removeAll(view);
}

QStringList ZarHUDAnimation::keys(const View* view)
{
    return Driver::shared().keys(view);
}

double ZarHUDAnimation::angle(Kind kind, double seconds)
{
    seconds = std::max(0.0, seconds);
    switch (kind) {
    case Kind::discreteRotation: {
        // At 0.35 s this gives step 3, or 90 degrees. The 1e-9 makes up for divisions such as 0.3
        // / 0.1, which lands just under 3, and the remainder by 12 brings a value rounded up to a
        // full turn back to 0.
        const int step = int(std::floor(std::fmod(seconds, 1.2) / 0.1 + 1e-9)) % 12;
        return step * M_PI / 6;
    }
    case Kind::continuousRotation:
        // At 0.5 s a quarter of the turn is done, so the image is edge-on.
        return std::fmod(seconds, 2.0) / 2.0 * 2 * M_PI;
    case Kind::vlRotation: {
        const double phase = std::fmod(seconds, 2.0);
        // After its first second the half turn is over and the image shows as it stands.
        return phase < 1.0 ? M_PI * platform::applyCurve(platform::AnimationCurve::easeOut, phase) : 0.0;
    }
    }
    return 0;
}

ZarHUDAnimation::Axis ZarHUDAnimation::axis(Kind kind)
{
    return kind == Kind::discreteRotation ? Axis::z : Axis::y;
}

QTransform ZarHUDAnimation::transform(Axis axis, double radians)
{
    if (axis == Axis::z) {
        QTransform t;
        t.rotateRadians(radians);
        return t;
    }
    // At 60 degrees the image is drawn at half its width, and beyond 90 the negative cosine
    // mirrors it.
    const double c = std::cos(radians);
    // Edge-on exactly would make the transform singular; keep a sliver so it stays invertible.
    return QTransform::fromScale(std::abs(c) < 1e-4 ? (c < 0 ? -1e-4 : 1e-4) : c, 1.0);
}

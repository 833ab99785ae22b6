/*
 * Animates View properties by recording what a block of changes touches and then moving the shown
 * value from old to new. While the block runs, detail::willChange() notes the value on screen
 * before each change; startRecorded() then pairs it with the model value and adds an entry to the
 * running list. One shared clock ticker steps that list through tick(), which sets presentation
 * values and clears them at the end, and a Group reports the completion once. transition() stays
 * outside the list: it fades or flips a snapshot over the view with its own ticker. The list and
 * the transaction stack are file-wide and unlocked, so calls belong on one thread.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/AnimationClock.h"

#include <QPainter>
#include <QPointer>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

using Timing = std::function<double(double)>;

// Shared by the animations one call started. The completion gets true only if every one of them
// ran to its end.
struct Group
{
    AnimationCompletion completion;
    int pending = 0;
    bool finished = true;
    bool delivered = false;

    void finishOne(bool ok)
    {
        finished = finished && ok;
        // `delivered` keeps a further call from posting the completion twice once the count has
        // reached zero.
        if (--pending > 0 || delivered)
            return;
        delivered = true;
        // The callback is posted with copies of both values, so it does not depend on the group
        // still existing.
        if (completion)
            AnimationClock::post([fn = completion, f = finished] { fn(f); });
    }
};

// One keyframe's effect on one property.
struct Segment
{
    double start; // fractions of the whole duration
    double end;
    QVariant from;
    QVariant to;
};

struct Running
{
    QPointer<View> view;
    View* key = nullptr; // identity even after the view is gone
    AnimatableProperty property;
    QVariant from;
    QVariant to;
    std::vector<Segment> keyframes;
    double start = 0; // clock ms, after the delay
    double duration = 0; // ms
    Timing timing;
    double repeatCount = 1;
    bool autoreverse = false;
    std::shared_ptr<Group> group;
};

// A property touched during the change block, with the value shown before it. The target is not
// stored, as it is read from the model once the block has run.
struct Record
{
    QPointer<View> view;
    View* key;
    AnimatableProperty property;
    QVariant from;
    std::vector<Segment> keyframes;
};

// What one animate call records. It lives on that call's stack and is reachable through
// s_transactions only while record() runs.
struct Transaction
{
    std::vector<Record> records;
    bool keyframes = false;
    // Inside addKeyframe: the records of that keyframe alone.
    std::vector<Record>* keyframeRecords = nullptr;

    // The result points into the vector, so adding to the list may invalidate it.
    Record* find(std::vector<Record>& list, View* v, AnimatableProperty p)
    {
        for (auto& r : list) {
            if (r.key == v && r.property == p)
                return &r;
        }
        return nullptr;
    }
};

// Open transactions, innermost last; a nested animate call records into its own.
std::vector<Transaction*> s_transactions;
// The running animations by serial, in the order they started. Stepping one calls out (a view that moves places
// what follows it, a layout sets frames, the end of an animation puts the model value on screen), and what it
// calls may start, cancel, finish or destroy any of them, the one being stepped included: a walk over the list
// holds no iterator across a step, it looks the next serial up afresh after each.
using RunningList = std::map<quint64, Running>;
RunningList s_running;
// Serials only grow, so the map's order is the starting order and an entry added during a walk
// lands behind the current ones.
quint64 s_nextSerial = 1;
AnimationClock::Id s_ticker = 0;

// Compares addresses without touching the view. startRecorded() cancels an older entry first, so a
// view and property pair has at most one.
RunningList::iterator findRunning(const View* view, AnimatableProperty property)
{
    return std::find_if(s_running.begin(), s_running.end(),
        [&](const auto& entry) { return entry.second.key == view && entry.second.property == property; });
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QVariant interpolate(const QVariant& from, const QVariant& to, double t)
{
    switch (to.typeId()) {
    case QMetaType::Double:
        return lerp(from.toDouble(), to.toDouble(), t);
    case QMetaType::QRectF: {
        QRectF a = from.toRectF(), b = to.toRectF();
        // A spring can pass its target: a width going from 100 to 0 would be -10 at t = 1.1, so
        // sizes stop at zero.
        return QRectF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), std::max(0.0, lerp(a.width(), b.width(), t)),
            std::max(0.0, lerp(a.height(), b.height(), t)));
    }
    case QMetaType::QColor: {
        QColor a = from.value<QColor>(), b = to.value<QColor>();
        // An unset colour counts as the other colour fully transparent, so the blend changes only
        // alpha and does not pass through black.
        if (!a.isValid())
            a = QColor(b.red(), b.green(), b.blue(), 0);
        if (!b.isValid())
            b = QColor(a.red(), a.green(), a.blue(), 0);
        auto c = [&](double x, double y) { return std::clamp(int(std::lround(lerp(x, y, t))), 0, 255); };
        return QColor(c(a.red(), b.red()), c(a.green(), b.green()), c(a.blue(), b.blue()), c(a.alpha(), b.alpha()));
    }
    case QMetaType::QTransform: {
        // Through rotation, scale and translation, so a half turn turns rather than collapsing through zero.
        QTransform a = from.value<QTransform>(), b = to.value<QTransform>();
        auto decompose = [](const QTransform& m, double& angle, double& sx, double& sy) {
            sx = std::hypot(m.m11(), m.m12());
            angle = std::atan2(m.m12(), m.m11());
            double det = m.m11() * m.m22() - m.m12() * m.m21();
            // Taking the vertical scale from the determinant keeps its sign, so a mirrored
            // transform gets a negative scale instead of losing the mirroring.
            sy = sx != 0 ? det / sx : std::hypot(m.m21(), m.m22());
        };
        double ra, sxa, sya, rb, sxb, syb;
        decompose(a, ra, sxa, sya);
        decompose(b, rb, sxb, syb);
        double dr = rb - ra;
        // Picks the shorter way round: from 170 to -170 degrees the difference of -340 becomes 20.
        // The small margin keeps rounding from reversing an exact half turn.
        while (dr > M_PI + 1e-9)
            dr -= 2 * M_PI;
        while (dr < -M_PI - 1e-9)
            dr += 2 * M_PI;
        QTransform m;
        // Qt applies the last call to a point first, so points are scaled, then rotated, then
        // moved, matching how the parts were taken out.
        m.translate(lerp(a.dx(), b.dx(), t), lerp(a.dy(), b.dy(), t));
        m.rotateRadians(ra + dr * t);
        m.scale(lerp(sxa, sxb, t), lerp(sya, syb, t));
        return m;
    }
    default:
        // Types that cannot be blended hold the old value until t reaches 1.
        return t < 1 ? from : to;
    }
}

void stopTickerIfIdle()
{
    if (s_running.empty() && s_ticker) {
        AnimationClock::removeTicker(s_ticker);
        // Zero marks the ticker as gone, which makes the next startRecorded() add a new one.
        s_ticker = 0;
    }
}

double progressOf(const Running& r, double now, bool* done)
{
    double elapsed = now - r.start;
    *done = false;
    // Still within the delay.
    if (elapsed < 0)
        return 0;
    if (r.duration <= 0) {
        *done = true;
        return 1;
    }
    double cycle = elapsed / r.duration;
    // Going there and back counts as two cycles. An endless repeat makes this infinite, so such an
    // animation never reports done.
    double cycles = r.repeatCount * (r.autoreverse ? 2 : 1);
    if (std::isfinite(cycles) && cycle >= cycles - 1e-9) {
        *done = true;
        return 1;
    }
    double whole = std::floor(cycle);
    double local = cycle - whole;
    // With a duration of 200 and 250 elapsed, cycle is 1.25; the odd whole part means the way
    // back, so 0.25 becomes 0.75.
    if (r.autoreverse && std::fmod(whole, 2.0) == 1)
        local = 1 - local;
    return local;
}

QVariant valueAt(const Running& r, double p)
{
    // Without keyframes the curve shapes the whole run; below it is applied inside each segment.
    if (r.keyframes.empty())
        return interpolate(r.from, r.to, r.timing(p));
    // A value rests before, between and after its keyframes.
    QVariant value = r.keyframes.front().from;
    // Relies on segments being stored in time order, since the walk stops at the first one not yet
    // over. With segments 0 to 0.5 and 0.5 to 1, p = 0.75 passes the first and is halfway through
    // the second.
    for (const Segment& s : r.keyframes) {
        if (p >= s.end) {
            value = s.to;
            continue;
        }
        if (p > s.start) {
            double local = s.end > s.start ? (p - s.start) / (s.end - s.start) : 1;
            value = interpolate(s.from, s.to, r.timing(local));
        }
        break;
    }
    return value;
}

// Takes the animation off the list before anything is called out.
void finish(RunningList::iterator it, bool ok)
{
    Running r = std::move(it->second);
    s_running.erase(it);
    if (r.view)
        r.view->clearPresentationValue(r.property);
    if (r.group)
        r.group->finishOne(ok);
}

void tick(double now)
{
    // The animations that ran when the frame began; one that a step starts was sampled as it started.
    const quint64 last = s_nextSerial - 1;
    for (auto it = s_running.begin(); it != s_running.end() && it->first <= last;) {
        const quint64 serial = it->first;
        Running& r = it->second;
        bool done = false;
        const double p = r.view ? progressOf(r, now, &done) : 0;
        if (!r.view) {
            finish(it, false);
        } else if (done) {
            finish(it, true);
        } else if (now >= r.start || !r.keyframes.empty()) {
            // Both are copied out first, because the call below may remove the entry that `r`
            // refers to.
            View* view = r.view;
            const AnimatableProperty property = r.property;
            view->setPresentationValue(property, valueAt(r, p));
        }
        // Searching by serial works even when the current entry has been erased.
        it = s_running.upper_bound(serial);
    }
    stopTickerIfIdle();
}

// Ends an animation because another value takes over, and its group hears false. The entry leaves
// the list before the view is called, as in finish().
void cancel(View* view, AnimatableProperty property)
{
    if (const auto it = findRunning(view, property); it != s_running.end()) {
        Running r = std::move(it->second);
        s_running.erase(it);
        // Leave what is on screen for the caller to overwrite; the model is set by the caller next.
        if (r.view) {
            if (property == AnimatableProperty::frame) {
                QRectF onScreen = r.view->presentationValue(property).toRectF();
                r.view->setModelFrameDuringAnimation(onScreen);
            }
            r.view->clearPresentationValue(property);
        }
        if (r.group)
            r.group->finishOne(false);
    }
    stopTickerIfIdle();
}

Timing curveTiming(AnimationCurve curve)
{
    return [curve](double t) { return applyCurve(curve, t); };
}

// Returns the position of a damped spring going from 0 to 1. The velocity is the slope at the
// start, in whole distances per second, because `s` is in seconds.
Timing springTiming(double durationS, double damping, double velocity)
{
    // The lower bounds keep omega finite, and damping above 1 is treated as critical.
    const double zeta = std::clamp(damping, 0.01, 1.0);
    const double d = std::max(durationS, 0.01);
    // Stiff enough that the motion has settled to within 0.1% by the end of the duration.
    const double omega = std::log(1000.0) / (zeta * d);
    return [=](double t) {
        // Lands exactly on the target, dropping the small remainder the decay leaves.
        if (t >= 1)
            return 1.0;
        double s = t * d;
        // Critical damping needs its own formula, since `wd` would be zero and is divided by
        // below.
        if (zeta >= 1.0) {
            return 1 - std::exp(-omega * s) * (1 + (omega - velocity) * s);
        }
        double wd = omega * std::sqrt(1 - zeta * zeta);
        return 1
            - std::exp(-zeta * omega * s) * (std::cos(wd * s) + ((zeta * omega - velocity) / wd) * std::sin(wd * s));
    };
}

// Must run after the change block, because the model values it reads are the targets.
void startRecorded(Transaction& tx, double duration, double delay, const AnimationOptions& options, Timing timing,
    AnimationCompletion completion)
{
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // In this mode older animations are still cancelled but no new one starts, so the model values
    // show at once.
    const bool immediate = !View::animationsEnabled() || AnimationClock::isInstant() || (duration <= 0 && delay <= 0);
    std::vector<Running> starts;
    for (Record& rec : tx.records) {
        if (!rec.view)
            continue;
        QVariant to = rec.view->modelValue(rec.property);
        // A keyframed property is kept even if it ends where it began, since it may move in
        // between.
        if (rec.keyframes.empty() && to == rec.from)
            continue;
        // Only one animation moves a property at a time; the older one reports that it did not finish.
        cancel(rec.key, rec.property);
        if (immediate)
            continue;
        Running r;
        r.view = rec.view;
        r.key = rec.key;
        r.property = rec.property;
        r.from = rec.from;
        r.to = to;
        r.keyframes = rec.keyframes;
        // Callers give seconds while the clock counts milliseconds.
        r.start = AnimationClock::now() + std::max(0.0, delay) * 1000.0;
        r.duration = std::max(0.0, duration) * 1000.0;
        r.timing = timing;
        r.repeatCount = options.repeat ? std::numeric_limits<double>::infinity() : 1;
        r.autoreverse = options.autoreverse;
        r.group = group;
        starts.push_back(std::move(r));
    }
    if (immediate || starts.empty()) {
        // Nothing moves: the completion still arrives, after the delay when there is one.
        if (group->completion) {
            // No entry exists to call finishOne(), so the completion is sent from here directly.
            if (immediate || delay <= 0)
                AnimationClock::post([fn = group->completion] { fn(true); });
            else
                AnimationClock::schedule(delay * 1000.0, [fn = group->completion] { fn(true); });
        }
        return;
    }
    // The full count has to be set before any entry can end, or the first one to end would deliver
    // the completion early.
    group->pending = int(starts.size());
    // All on the list before the first start value shows: showing one moves a view, and what that calls out to
    // may take over or stop any of them.
    const quint64 first = s_nextSerial;
    for (Running& r : starts)
        s_running.emplace(s_nextSerial++, std::move(r));
    const quint64 last = s_nextSerial - 1;
    for (auto it = s_running.lower_bound(first); it != s_running.end() && it->first <= last;) {
        const quint64 serial = it->first;
        Running& r = it->second;
        if (r.view) {
            View* view = r.view;
            const AnimatableProperty property = r.property;
            // The start value is shown even during a delay; otherwise the new model value would
            // appear first and then jump back.
            const QVariant from = r.keyframes.empty() ? r.from : r.keyframes.front().from;
            view->setPresentationValue(property, from);
        }
        it = s_running.upper_bound(serial);
    }
    if (!s_ticker)
        s_ticker = AnimationClock::addTicker([](double now) { tick(now); });
    // Samples the first frame without waiting for the clock, and removes the ticker again if
    // nothing is left running.
    tick(AnimationClock::now());
}

// Runs `changes` while recording, lays out what the changes resized, and returns the transaction.
void record(Transaction& tx, const std::function<void()>& changes)
{
    // The stack holds a bare pointer to the caller's local transaction, so it must be popped
    // before that goes out of scope.
    s_transactions.push_back(&tx);
    if (changes)
        changes();
    // Views whose frame changed lay out now, so their subviews move with them.
    for (size_t i = 0; i < tx.records.size(); ++i) {
        // Layout can change more frames and so append records, which this indexed loop then
        // reaches too. The copy stays valid if the vector reallocates.
        Record rec = tx.records[i];
        if (rec.property == AnimatableProperty::frame && rec.view && rec.view->needsLayout())
            rec.view->layoutIfNeeded();
    }
    s_transactions.pop_back();
}

} // namespace

// Only the curve is set. A value without its own case, 0 included, gives easeInOut.
AnimationOptions AnimationOptions::fromCurveValue(int raw)
{
    AnimationOptions o;
    switch (raw) {
    case 1:
        o.curve = AnimationCurve::easeIn;
        break;
    case 2:
        o.curve = AnimationCurve::easeOut;
        break;
    case 3:
        o.curve = AnimationCurve::linear;
        break;
    case 7:
        o.curve = AnimationCurve::keyboard;
        break;
    default:
        o.curve = AnimationCurve::easeInOut;
        break;
    }
    return o;
}

void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion)
{
    animate(duration, 0, AnimationOptions {}, changes, std::move(completion));
}

void animate(double duration, double delay, const AnimationOptions& options, const std::function<void()>& changes,
    AnimationCompletion completion)
{
    Transaction tx;
    record(tx, changes);
    startRecorded(tx, duration, delay, options, curveTiming(options.curve), std::move(completion));
}

void animateSpring(double duration, double delay, double damping, double initialVelocity,
    const AnimationOptions& options, const std::function<void()>& changes, AnimationCompletion completion)
{
    Transaction tx;
    record(tx, changes);
    // NaN or infinity becomes 0, which springTiming() raises to its own minimum; without a delay
    // the change is then immediate.
    double d = std::isfinite(duration) ? duration : 0;
    startRecorded(tx, d, delay, options,
        springTiming(d, std::isfinite(damping) ? damping : 1, std::isfinite(initialVelocity) ? initialVelocity : 0),
        std::move(completion));
}

void animateKeyframes(double duration, double delay, const AnimationOptions& options,
    const std::function<void()>& keyframes, AnimationCompletion completion)
{
    Transaction tx;
    tx.keyframes = true;
    record(tx, keyframes);
    // Keyframes ease within each segment only as the curve asks; linear between them is the default look.
    startRecorded(tx, duration, delay, options, curveTiming(options.curve), std::move(completion));
}

void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& changes)
{
    Transaction* tx = s_transactions.empty() ? nullptr : s_transactions.back();
    // Outside a keyframe animation, or nested in another keyframe, the changes simply run and are
    // recorded by whatever transaction is open.
    if (!tx || !tx->keyframes || tx->keyframeRecords) {
        if (changes)
            changes();
        return;
    }
    std::vector<Record> local;
    // Redirects willChange() to a list of this keyframe's own, so a property that an earlier
    // keyframe touched gets a fresh start value.
    tx->keyframeRecords = &local;
    if (changes)
        changes();
    tx->keyframeRecords = nullptr;
    double start = std::clamp(std::isfinite(relativeStart) ? relativeStart : 0.0, 0.0, 1.0);
    // The end is cut at 1: start 0.8 with duration 0.5 covers 0.8 to 1.
    double end = std::clamp(start + (std::isfinite(relativeDuration) ? relativeDuration : 0.0), start, 1.0);
    for (Record& rec : local) {
        if (!rec.view)
            continue;
        Record* main = tx->find(tx->records, rec.key, rec.property);
        if (!main) {
            tx->records.push_back({ rec.view, rec.key, rec.property, rec.from, {} });
            // Taken after the push, since growing the vector may move its elements.
            main = &tx->records.back();
        }
        main->keyframes.push_back({ start, end, rec.from, rec.view->modelValue(rec.property) });
    }
}

namespace {

// Draws the old look over a view while it changes underneath: fading out, or turning away and back.
class TransitionOverlay : public QWidget
{
public:
    // Being a child of the view, the overlay covers it in its own coordinates and is destroyed
    // along with it.
    TransitionOverlay(View* view, QImage before, TransitionStyle style)
        : QWidget(view)
        , m_before(std::move(before))
        , m_style(style)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(view->rect());
        // Looks for the nearest ancestor with a visible background, which is what should appear
        // beside the picture as it narrows in a flip.
        for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
            if (auto* v = qobject_cast<View*>(w); v && v->backgroundColor().isValid() && v->backgroundColor().alpha()) {
                m_backdrop = v->backgroundColor();
                break;
            }
        }
        if (!m_backdrop.isValid())
            m_backdrop = view->palette().color(QPalette::Window);
    }
    void setAfter(QImage after) { m_after = std::move(after); }
    void setProgress(double p)
    {
        m_progress = p;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_style == TransitionStyle::crossDissolve || m_style == TransitionStyle::none) {
            // Only the old picture is painted; as it fades, the live view underneath shows
            // through.
            p.setOpacity(1 - m_progress);
            p.drawImage(QPointF(0, 0), m_before);
            return;
        }
        // Hides the live view, which would otherwise show around the narrowed picture.
        p.fillRect(rect(), m_backdrop);
        const bool firstHalf = m_progress < 0.5;
        const QImage& img = firstHalf ? m_before : m_after;
        // The absolute cosine is the squeeze factor: 1 at the start, about 0.71 at a quarter, 0 at
        // half and 1 again at the end. The images swap at half, when there is no width or height
        // to see.
        double turn = std::cos(m_progress * M_PI); // 1 → 0 → -1
        double s = std::abs(turn);
        const bool vertical = m_style == TransitionStyle::flipFromTop || m_style == TransitionStyle::flipFromBottom;
        // Moves the origin to the middle so the picture shrinks towards its centre line.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(vertical ? 1 : s, vertical ? s : 1);
        p.translate(-width() / 2.0, -height() / 2.0);
        p.drawImage(QPointF(0, 0), img);
    }

private:
    QImage m_before;
    QImage m_after;
    TransitionStyle m_style;
    QColor m_backdrop;
    double m_progress = 0;
};

} // namespace

void transition(View* view, double duration, const AnimationOptions& options, const std::function<void()>& changes,
    AnimationCompletion completion)
{
    // Written as a negated comparison so that a NaN duration also takes this path. The changes
    // still run and the completion gets true.
    if (!view || !View::animationsEnabled() || AnimationClock::isInstant() || !(duration > 0)) {
        if (changes)
            changes();
        if (completion)
            AnimationClock::post([completion] { completion(true); });
        return;
    }
    // The old look has to be captured before the changes run.
    QImage before = view->snapshot(view->devicePixelRatioF());
    if (changes)
        changes();
    view->layoutIfNeeded();
    auto* overlay = new TransitionOverlay(view, before, options.transition);
    // Flips need a second picture, taken after layout has settled and while the overlay is not yet
    // shown.
    if (options.transition != TransitionStyle::crossDissolve && options.transition != TransitionStyle::none)
        overlay->setAfter(view->snapshot(view->devicePixelRatioF()));
    overlay->raise();
    overlay->show();
    // The view may be destroyed midway and take the overlay with it; the guard then turns null.
    QPointer<TransitionOverlay> guard(overlay);
    const double start = AnimationClock::now();
    const double ms = duration * 1000.0;
    auto timing = curveTiming(options.curve);
    // The callback needs its own id to remove itself, but the id is known only once addTicker
    // returns, so both share this holder.
    auto ticker = std::make_shared<AnimationClock::Id>(0);
    *ticker = AnimationClock::addTicker([=](double now) {
        double t = std::clamp((now - start) / ms, 0.0, 1.0);
        if (guard)
            guard->setProgress(timing(t));
        if (t >= 1 || !guard) {
            AnimationClock::removeTicker(*ticker);
            // Read before the delete, which clears the guard. False means the overlay vanished
            // before the end.
            bool ok = guard;
            delete guard.data();
            if (completion)
                AnimationClock::post([completion, ok] { completion(ok); });
        }
    });
}

void removeAllAnimations(View* view)
{
    // Walks the enum by number up to cornerRadius, so a property placed after it would be left
    // out.
    for (int p = 0; p <= int(AnimatableProperty::cornerRadius); ++p) {
        auto prop = AnimatableProperty(p);
        if (!isAnimating(view, prop))
            continue;
        // Looked up afresh each time, because finish() calls out and the list may have changed.
        // The groups hear false.
        if (const auto it = findRunning(view, prop); it != s_running.end())
            finish(it, false);
    }
    stopTickerIfIdle();
}

bool isAnimating(const View* view, AnimatableProperty property)
{
    return findRunning(view, property) != s_running.end();
}

// Tells whether the widget is being moved, faded or transformed, by itself or through an animated
// ancestor. Animations still waiting out their delay count too.
bool isMoving(const QWidget* widget)
{
    if (!widget)
        return false;
    return std::any_of(s_running.begin(), s_running.end(), [widget](const auto& entry) {
        const Running& r = entry.second;
        // Endless animations are left out, as they would keep the answer true for as long as they
        // run.
        if (!r.view || !std::isfinite(r.repeatCount))
            return false;
        if (r.property != AnimatableProperty::frame && r.property != AnimatableProperty::alpha
            && r.property != AnimatableProperty::transform)
            return false;
        return r.view.data() == widget || r.view->isAncestorOf(widget);
    });
}

bool isOnlyFading(const QWidget* widget)
{
    if (!widget)
        return false;
    bool fading = false;
    for (const auto& entry : s_running) {
        const Running& r = entry.second;
        if (!r.view || !std::isfinite(r.repeatCount))
            continue;
        if (r.property != AnimatableProperty::frame && r.property != AnimatableProperty::alpha
            && r.property != AnimatableProperty::transform)
            continue;
        if (r.view.data() != widget && !r.view->isAncestorOf(widget))
            continue;
        // A single frame or transform animation settles the answer, whatever fades run beside it.
        if (r.property != AnimatableProperty::alpha)
            return false;
        fading = true;
    }
    return fading;
}

namespace detail {

// Has to be called before the property changes, because it saves the value then on screen as the
// starting point.
void willChange(View* view, AnimatableProperty property)
{
    if (s_transactions.empty() || !View::animationsEnabled()) {
        // A change outside any recording takes effect directly, so a running animation must stop
        // driving the property.
        if (isAnimating(view, property))
            cancel(view, property);
        return;
    }
    Transaction* tx = s_transactions.back();
    std::vector<Record>& list = tx->keyframeRecords ? *tx->keyframeRecords : tx->records;
    // The first touch wins: setting a property twice in one block still starts from the value
    // before the block.
    if (tx->find(list, view, property))
        return;
    // Taking the presentation value lets a new animation carry on from where a running one has got
    // to.
    list.push_back({ view, view, property, view->presentationValue(property), {} });
}

bool isRecording()
{
    return !s_transactions.empty();
}

// Matches by address and never uses the view, which is already being torn down.
void viewDestroyed(View* view)
{
    std::vector<std::shared_ptr<Group>> groups;
    std::erase_if(s_running, [&](const auto& entry) {
        if (entry.second.key != view)
            return false;
        // A group appears once for each erased entry, so its pending count drops by the right
        // number.
        groups.push_back(entry.second.group);
        return true;
    });
    // Groups are told only after the erase has finished, so the list is consistent by then.
    for (const auto& group : groups) {
        if (group)
            group->finishOne(false);
    }
    stopTickerIfIdle();
}

} // namespace detail
} // namespace platform

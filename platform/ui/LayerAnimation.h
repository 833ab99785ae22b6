#pragma once

#include "platform/ui/AnimationClock.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear, keyboard };

// Progress 0…1 along a timing curve.
double applyCurve(AnimationCurve curve, double t);

// A keyed animation of one presentation value of a view or layer; it never changes the model value.
struct LayerAnimation
{
    enum class Property { opacity, rotation, scale, strokeStart, strokeEnd, translationX, translationY };
    static constexpr double repeatForever = std::numeric_limits<double>::infinity();

    Property property = Property::opacity;
    double from = 0;
    double to = 1;
    double duration = 0.25; // seconds
    double beginDelay = 0; // seconds
    double repeatCount = 1; // number of cycles; `repeatForever` repeats until removed
    bool autoreverses = false;
    AnimationCurve curve = AnimationCurve::linear;
    // When false the end value stays on screen after the animation ends (until the key is removed).
    bool removedOnCompletion = true;
    std::function<void(bool finished)> completion;
};

// The running keyed animations of one view or layer, sampled on the animation clock.
class LayerAnimationSet
{
public:
    explicit LayerAnimationSet(std::function<void()> changed);
    ~LayerAnimationSet();
    LayerAnimationSet(const LayerAnimationSet&) = delete;
    LayerAnimationSet& operator=(const LayerAnimationSet&) = delete;

    void add(const QString& key, const LayerAnimation& animation);
    void remove(const QString& key);
    void removeAll();
    QStringList keys() const;
    bool isEmpty() const { return m_entries.empty(); }
    // The animated value of `property` now, if an animation drives it (the last added wins).
    std::optional<double> value(LayerAnimation::Property property) const;

private:
    struct Entry
    {
        QString key;
        LayerAnimation animation;
        double start = 0; // clock ms
        bool done = false;
    };
    static double sample(const Entry& entry, double now, bool* finished);
    void onTick(double now);
    void updateTicker();

    std::function<void()> m_changed;
    std::vector<Entry> m_entries;
    AnimationClock::Id m_ticker = 0;
};

} // namespace platform

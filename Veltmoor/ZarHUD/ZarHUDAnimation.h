#pragma once

#include "platform/ui/LayerAnimation.h"

#include <QString>
#include <QStringList>
#include <QTransform>

#include <functional>

namespace platform {
class View;
}

// Rotations of HUD images, run on the animation clock by key. A turn about the vertical axis is drawn as a
// horizontal scale by the cosine of the angle, so a half turn shows the image mirrored; a turn about the z axis is
// a plain rotation. Both act on the view's transform about its centre.
class ZarHUDAnimation
{
public:
    enum class Kind {
        // Twelve jumps of 30 degrees about z, each held 0.1 s: one turn per 1.2 s.
        discreteRotation,
        // A full turn about the vertical axis every 2 s.
        continuousRotation,
        // A half turn about the vertical axis in the first second of every two (easing out), then a rest.
        vlRotation,
    };
    enum class Axis { y, z };

    ZarHUDAnimation() = delete;

    // Runs `kind` on `view` under `key` until removed; an animation already under that key is replaced.
    static void add(platform::View* view, Kind kind, const QString& key);
    // One turn from `from` to `to` radians over `duration` seconds. The completion gets true when the turn
    // reached its end, false when it was removed or replaced first; it is dropped when the view goes.
    static void rotate(platform::View* view, Axis axis, double from, double to, double duration,
        platform::AnimationCurve curve, const QString& key, std::function<void(bool finished)> completion = {});
    static void remove(platform::View* view, const QString& key);
    static void removeAll(platform::View* view);
    static QStringList keys(const platform::View* view);

    // The angle (radians) and axis of a repeating animation `seconds` after it began.
    static double angle(Kind kind, double seconds);
    static Axis axis(Kind kind);
    static QTransform transform(Axis axis, double radians);
};

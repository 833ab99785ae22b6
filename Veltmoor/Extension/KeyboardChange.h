#pragma once

#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <optional>

class QObject;

// What a keyboard-will-change-frame notification tells: the keyboard's end frame and the duration and
// curve of its move, so a screen can move its own views along with it.
struct KeyboardChange
{
    QRectF endFrame;
    double duration = 0;
    int curve = 0;

    // Nothing when one of the three is missing or of another type.
    static std::optional<KeyboardChange> fromUserInfo(const QVariantMap& userInfo);
    // Hands the details of every keyboard-will-change-frame notification to `handler`, for as long as `owner`
    // lives.
    static void observe(QObject* owner, std::function<void(const QVariantMap& userInfo)> handler);

    // Runs `changes` in an animation of the keyboard's duration and curve.
    void animate(std::function<void()> changes) const;
};

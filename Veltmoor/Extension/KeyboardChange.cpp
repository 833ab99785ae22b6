/*
 * Turns the keyboard's frame notifications into a typed value and replays their timing. `observe`
 * passes on the raw details; a handler reads them with `fromUserInfo` and, when that succeeds,
 * calls `animate` on the result to move its own views.
 */
#include "Veltmoor/Extension/KeyboardChange.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>

std::optional<KeyboardChange> KeyboardChange::fromUserInfo(const QVariantMap& userInfo)
{
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    // The stored type is tested, not whether it converts: a text such as "0.25" would convert to a
    // number but is refused, and so is a missing key, whose variant is invalid.
    const auto isNumber = [](const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
        }
    };
    // An integer rectangle is accepted too, as `toRectF` converts it.
    if (!isNumber(duration) || !isNumber(curve)
        || (end.typeId() != QMetaType::QRectF && end.typeId() != QMetaType::QRect))
        return std::nullopt;
    return KeyboardChange { end.toRectF(), duration.toDouble(), curve.toInt() };
}

void KeyboardChange::observe(QObject* owner, std::function<void(const QVariantMap& userInfo)> handler)
{
    // The handler may use `owner` freely: it is not called once the owner is destroyed.
    QPointer<QObject> guard(owner);
    platform::NotificationCenter::defaultCenter().addObserver(owner, platform::Keyboard::willChangeFrameNotification,
        [guard, handler = std::move(handler)](const platform::Notification& notification) {
            if (guard)
                handler(notification.userInfo);
        });
}

void KeyboardChange::animate(std::function<void()> changes) const
{
    platform::animate(duration, 0, platform::AnimationOptions::fromCurveValue(curve), changes);
}

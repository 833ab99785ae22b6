#pragma once

#include <QDateTime>

namespace platform {

// The one source of "now" for code whose result depends on it (ages of listings, cache
// expiry, "today"). Tests fix it; the app leaves it on the system clock.
class Clock
{
public:
    static QDateTime now();
    // Fixes "now" at `instant` until reset(); an invalid instant goes back to the system clock.
    static void setNow(const QDateTime& instant);
    // Moves a fixed "now" forward (or the system clock's offset, when not fixed).
    static void advance(qint64 milliseconds);
    static void reset();
};

} // namespace platform

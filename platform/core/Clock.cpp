/*
 * Answers "now" with a fixed instant while a valid one is set, otherwise with the system time plus
 * an offset, all guarded by one mutex.
 */
#include "platform/core/Clock.h"

#include <QMutex>

namespace platform {

namespace {
QMutex clockMutex;
QDateTime fixedNow;
// Successive advances add up: 500 and then 250 give 750.
qint64 offsetMs = 0;
} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&clockMutex);
    if (fixedNow.isValid())
        return fixedNow;
    return QDateTime::currentDateTime().addMSecs(offsetMs);
}

void Clock::setNow(const QDateTime& instant)
{
    QMutexLocker lock(&clockMutex);
    fixedNow = instant;
}

void Clock::advance(qint64 milliseconds)
{
    QMutexLocker lock(&clockMutex);
    if (fixedNow.isValid())
        fixedNow = fixedNow.addMSecs(milliseconds);
    else
        offsetMs += milliseconds;
}

void Clock::reset()
{
    QMutexLocker lock(&clockMutex);
    fixedNow = QDateTime();
    offsetMs = 0;
}

} // namespace platform

/*
 * Keeps one process-wide flag, set from the environment during static initialisation, which line()
 * checks before printing.
 */
#include "VeltmoorUtils/DebugLog.h"

#include <QByteArray>
#include <QDebug>

namespace {

bool requestedAtStart()
{
    const QByteArray value = qgetenv("VELTMOOR_DEBUG_LOG").trimmed().toLower();
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

bool g_enabled = requestedAtStart();

} // namespace

namespace DebugLog {

bool isEnabled()
{
    return g_enabled;
}

void setEnabled(bool enabled)
{
    g_enabled = enabled;
}

void line(const QString& text)
{
    // Without noquote() Qt would put the text in quotation marks and escape special characters.
    if (g_enabled)
        qDebug().noquote() << text;
}

} // namespace DebugLog

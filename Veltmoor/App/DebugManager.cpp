#include "Veltmoor/App/DebugManager.h"

#include <QByteArray>
#include <QDebug>

namespace {
// Off unless asked for: a debug build is what `scripts/run.sh` starts, and a console full of
// development lines at every start hides what the user should see. VELTMOOR_DEBUG_LOG=1 turns it
// on in any build.
bool debugLogRequested()
{
    const QByteArray value = qgetenv("VELTMOOR_DEBUG_LOG").trimmed().toLower();
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

bool debugEnabled = debugLogRequested();
int lines = 0;
}

void DebugManager::debug(const QString& message)
{
    if (!debugEnabled)
        return;
    qDebug().noquote() << QStringLiteral("DEBUG [#%1]: %2").arg(lines).arg(message);
    ++lines;
}

bool DebugManager::isEnabled() { return debugEnabled; }

void DebugManager::setEnabled(bool enabled) { debugEnabled = enabled; }

int DebugManager::lineCount() { return lines; }

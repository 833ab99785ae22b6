#include "Veltmoor/App/DebugManager.h"

#include "VeltmoorUtils/DebugLog.h"

// Off unless asked for: a debug build is what `scripts/run.sh` starts, and a console full of
// development lines at every start hides what the user should see. The switch is the one of
// DebugLog, which VELTMOOR_DEBUG_LOG=1 turns on in any build.
namespace {
int lines = 0;
}

void DebugManager::debug(const QString& message)
{
    if (!DebugLog::isEnabled())
        return;
    DebugLog::line(QStringLiteral("DEBUG [#%1]: %2").arg(lines).arg(message));
    ++lines;
}

bool DebugManager::isEnabled() { return DebugLog::isEnabled(); }

void DebugManager::setEnabled(bool enabled) { DebugLog::setEnabled(enabled); }

int DebugManager::lineCount() { return lines; }

#include "Veltmoor/App/DebugManager.h"

#include <QDebug>

namespace {
#ifdef NDEBUG
bool debugEnabled = false;
#else
bool debugEnabled = true;
#endif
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

#pragma once

#include <QString>

// The development console: numbered lines, printed only while debug logging is on
// (VELTMOOR_DEBUG_LOG=1 in the environment at start, or a test turning it on). The switch is
// DebugLog's (VeltmoorUtils/DebugLog.h), which the app's other development lines go through too.
class DebugManager
{
public:
    // Prints "DEBUG [#n]: message" and counts the line when the switch is on.
    static void debug(const QString& message);

    // DebugLog's switch: off unless VELTMOOR_DEBUG_LOG asked for it; tests may flip it.
    static bool isEnabled();
    static void setEnabled(bool enabled);
    // Lines printed so far.
    static int lineCount();
};

// Switches for trying the app in another role or with sample data without another account.
// All off in every build; only tests turn them on.
struct Testing
{
    static inline bool ClientCollaboration = false;
    static inline bool AgentContacting = false;
    static inline bool AsBroker = false;
    static inline bool AsClient = false;
    static inline bool AsUnknown = false;
};

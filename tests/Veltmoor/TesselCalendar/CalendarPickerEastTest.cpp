// The month calendar and its picker screen with the device in Kiritimati (UTC+14).
#include <QByteArray>

namespace {
[[maybe_unused]] const bool zoneSet = (qputenv("TZ", QByteArrayLiteral("Pacific/Kiritimati")), true);
}

#define CALENDAR_ZONE "east"
#include "CalendarPickerCases.h"

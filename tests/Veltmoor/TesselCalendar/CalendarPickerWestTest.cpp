// The month calendar and its picker screen with the device in Honolulu (UTC-10); writes the picker galleries.
#include <QByteArray>

namespace {
[[maybe_unused]] const bool zoneSet = (qputenv("TZ", QByteArrayLiteral("Pacific/Honolulu")), true);
}

#define CALENDAR_ZONE "west"
#include "CalendarPickerCases.h"

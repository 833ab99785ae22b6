#pragma once

#include "platform/core/NumberFormatter.h"

// Plain grouped decimal text in the user's locale, always grouped by three with ","
// (12345 is "12,345" whatever the locale's own grouping sign).
class SimpleDecimalFormatter : public platform::NumberFormatter
{
public:
    SimpleDecimalFormatter();
};

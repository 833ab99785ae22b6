#pragma once

#include "platform/core/DateFormatter.h"

// Reads and writes the search index's timestamps ("2018-06-16T13:05:00.000-0400"); locale and
// time zone stay the platform's defaults.
class ElasticsearchDateFormatter : public platform::DateFormatter
{
public:
    ElasticsearchDateFormatter();
    virtual ~ElasticsearchDateFormatter() = default;

protected:
    virtual void setup();
};

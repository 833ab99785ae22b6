#pragma once

#include "platform/core/DateFormatter.h"

// Plain calendar dates ("2018-06-16").
class ISODateFormatter : public platform::DateFormatter
{
public:
    ISODateFormatter();
    virtual ~ISODateFormatter() = default;

protected:
    virtual void setup();
};

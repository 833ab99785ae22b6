#pragma once

#include "platform/core/NumberFormatter.h"

// A value that already is a percentage, written with "%" and at most two fraction digits in
// the user's locale: 12.5 is "12.5%", 0.125 is "0.12%".
class PercentFormatter : public platform::NumberFormatter
{
public:
    PercentFormatter();
    virtual ~PercentFormatter() = default;

protected:
    virtual void setup();
};

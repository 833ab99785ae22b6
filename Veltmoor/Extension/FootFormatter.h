#pragma once

#include "platform/core/NumberFormatter.h"

#include <QString>

#include <optional>

// A length in decimal feet as feet and inches: 10.5 is 10' 6", 10 is 10'. Inches are rounded
// to the nearest whole inch and twelve of them carry into the feet (10.9999 is 11'). Zero and
// values that are not finite are "-".
class FootFormatter : public platform::NumberFormatter
{
public:
    FootFormatter();
    virtual ~FootFormatter() = default;

    std::optional<QString> string(double value) const;

protected:
    virtual void setup();
};

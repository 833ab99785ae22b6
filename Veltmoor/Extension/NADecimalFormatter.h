#pragma once

#include "Veltmoor/Extension/SimpleDecimalFormatter.h"

#include <QString>

#include <optional>

// Chart values: "NA" for a value whose magnitude is below one half (it would print as 0),
// otherwise the plain grouped decimal text. A value that is not a number is "NA" too.
class NADecimalFormatter : public SimpleDecimalFormatter
{
public:
    NADecimalFormatter() = default;

    std::optional<QString> string(double value) const;
};

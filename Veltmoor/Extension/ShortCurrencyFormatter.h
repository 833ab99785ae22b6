#pragma once

#include "platform/core/NumberFormatter.h"

#include <QString>

#include <optional>

// Prices in short form: $950, $150k, $1.25M, $3.4B; zero is "NA" and a value that is not a
// number is "-". The range (and so the suffix) is chosen from the value as it will be printed,
// so a price that rounds up into the next range is written in that range ($1M, never $1,000k).
//
// The fraction digits are rewritten on every call, so one instance must not be shared between
// threads.
class ShortCurrencyFormatter : public platform::NumberFormatter
{
public:
    ShortCurrencyFormatter();

    std::optional<QString> string(double value);
};

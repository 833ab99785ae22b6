#pragma once

#include "platform/core/Text.h"

#include <QString>

#include <algorithm>

namespace StringRangeExtension {

// The text an input will hold once the UTF-16 `range` is replaced (the range clamped to the text).
inline QString replacingCharacters(const QString& text, platform::TextRange range, const QString& replacement)
{
    QString result = text;
    const qsizetype at = std::clamp<qsizetype>(range.location, 0, result.size());
    result.replace(at, std::clamp<qsizetype>(range.length, 0, result.size() - at), replacement);
    return result;
}

} // namespace StringRangeExtension

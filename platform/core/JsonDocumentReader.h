#pragma once

#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

namespace platform::json {

// A JSON text whose top is an object or a list, read in one pass into the same value that
// `QJsonDocument::fromJson` gives, at about half its cost: each object and list is gathered in
// reused buffers and stored at its final size, and an object's keys, when they come sorted, are
// not sorted again.
//
// It reads the JSON that answers are made of: keys in plain ASCII, strings in valid UTF-8 with the
// usual escapes, numbers as JSON writes them, up to 500 levels deep. Anything else (a byte order
// mark, invalid text, a key with escapes or other characters, a lenient escape, a number that does
// not fit a double) gives nothing, and the caller leaves the text to `QJsonDocument::fromJson`,
// which then gives its own answer or its own error. Whatever this gives is what that would give.
std::optional<QJsonValue> readDocument(QByteArrayView text);

// The end of the number that starts at `at`, written as JSON writes numbers
// (-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?), or nullptr when none starts there. What
// follows it is not looked at. `whole`, when given, tells whether the number has no exponent and
// only zeros after its point.
const char* scanNumber(const char* at, const char* end, bool* whole = nullptr);

} // namespace platform::json

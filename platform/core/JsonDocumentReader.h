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

} // namespace platform::json

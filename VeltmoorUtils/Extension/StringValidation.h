#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Date and e-mail checks on typed text; part of the StringExtension helpers (see StringExtensions.h).
namespace StringExtension {

// The start of the day a "MM/dd/yyyy" text names, in the device's locale and time zone; none unless the text
// is exactly 10 characters and a real date (no 13th month, no 30 February).
std::optional<QDateTime> date(const QString& text);
// The empty text (nothing typed yet) is valid; otherwise as date().
bool isValidDate(const QString& text);
// The same check as Validator::isValidEmail(): one rule for every screen.
bool isValidEmail(const QString& text);

} // namespace StringExtension

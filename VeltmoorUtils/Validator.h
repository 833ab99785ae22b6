#pragma once

#include <QList>
#include <QString>

#include <optional>

// Checks of what a user typed. A range is usable only when present with exactly two bounds, the lower first;
// any other range makes every range check false, as does a NaN anywhere.
class Validator
{
public:
    Validator() = default;

    // lo <= value <= hi.
    static bool isValidNumber(double value, const std::optional<QList<double>>& range);
    // lo <= minDouble and maxDouble <= hi. Whether minDouble <= maxDouble is the caller's check: some forms
    // pass the pair in either order on purpose.
    static bool isValidMinNumber(double minDouble, double maxDouble, const std::optional<QList<double>>& range);
    // The text's digit string read as a number (0 when it does not read), then as isValidNumber().
    static bool isValidNumberString(const QString& text, const std::optional<QList<double>>& range);
    // A real "MM/dd/yyyy" date; the empty text is not one.
    static bool isValidDate(const QString& text);
    // The one e-mail check of the app: a local part of letters, digits and . _ % + -, one @, then a domain of
    // at least two labels separated by single points, each of 1 to 63 letters, digits or hyphens that begins
    // and ends with a letter or a digit, the last of 2 or more letters only; the whole text must match.
    static bool isValidEmail(const QString& text);
};

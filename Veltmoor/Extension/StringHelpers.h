#pragma once

#include <QString>

// Text clean-up the app's screens share. Case mapping is locale-independent.
namespace StringExtension {

// Without any "$" and ",": "$1,250,000" is "1250000".
QString filterSpecialCharacters(const QString& text);
// Runs of blanks (U+0020) made one, leading and trailing blanks dropped; tabs and breaks kept.
QString removeExtraSpaces(const QString& text);
// Without leading and trailing white space and line breaks.
QString trimWhiteSpaces(const QString& text);
// Without trailing blanks (U+0020); other trailing white space stays.
QString trimmingTrailingSpaces(const QString& text);
void trimmedTrailingSpaces(QString& text);
// The first character upper-cased and the rest lower-cased: "hELLO wORLD" is "Hello world".
QString titleCased(const QString& text);
void titleCase(QString& text);
// Each blank-separated word title-cased, joined by one blank: "  new   york " is "New York".
QString capitalizingFirstLetter(const QString& text);
void capitalizeFirstLetter(QString& text);

} // namespace StringExtension

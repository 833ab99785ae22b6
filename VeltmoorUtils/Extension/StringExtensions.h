#pragma once

#include <QFont>
#include <QString>

// Text helpers shared by the app and VeltmoorUI. Each is a free function of the text it reads (the receiver
// comes first), in the namespace StringExtension, which the other string headers of this library extend
// (StringNumbers.h, StringValidation.h, Pluralize.h). Texts are counted, offset and cut in user-perceived
// characters (grapheme clusters), never in bytes or UTF-16 units.
namespace StringExtension {

// Number of characters.
int length(const QString& text);
// The characters from `start` to the end. Offsets outside the text are clamped to it.
QString subString(const QString& text, int start);
// `length` characters from `start`; clamped to the text like subString(text, start).
QString subString(const QString& text, int start, int length);
// Character offset of the first occurrence (letter case exact, canonically equivalent sequences equal); -1 when
// absent or when `needle` is empty.
int indexOf(const QString& text, const QString& needle);
bool contains(const QString& text, const QString& needle);
// Space separators (Zs) and tabs removed from both ends; line breaks stay.
QString trim(const QString& text);
// The text read as a flag: true for texts that begin with t, y or a non-zero digit ("yes", "true", "-007").
bool boolValue(const QString& text);
// Every space-separated word lower-cased with its first character upper-cased, joined by single spaces.
QString wordCaps(const QString& text);
// Only the decimal digits (any script), e.g. the number a displayed phone number dials.
QString numericalString(const QString& text);
// ".5", ".25" and ".75" as the glyphs ½, ¼ and ¾ (bath counts: 2.5 shows as 2½).
QString stringByReplacingQuarterFractions(const QString& text);

// Percent-encodings (UTF-8, upper-case hex). A text with no UTF-8 form (a lone surrogate) comes back unchanged.
// For a single value placed in a query: only A-Z a-z 0-9 - . _ ~ stay, so "&", "=" and "+" inside a value can
// neither add nor change a parameter.
QString urlEncode(const QString& text);
// Everything but Unicode letters, marks and numbers encoded.
QString alphanumericsURLEncode(const QString& text);
// Everything but A-Z a-z 0-9 - . _ ~ encoded.
QString urlCustomEncode(const QString& text);

// Height of the text wrapped at `width` in `font` with `kerning` points after every character; not rounded.
double heightWithConstrainedWidth(const QString& text, double width, const QFont& font, double kerning);

} // namespace StringExtension

#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// A span of UTF-16 code units, the unit in which attributed strings and regex matches are addressed.
struct TextRange
{
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype index) const { return index >= location && index < end(); }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

namespace text {

// --- Characters as the user sees them (extended grapheme clusters) ---

int graphemeCount(const QString& text);
QStringList graphemes(const QString& text);
// The first `count` characters; never cuts inside a cluster. Negative counts give the empty text.
QString firstGraphemes(const QString& text, int count);
// Everything after the first `count` characters.
QString dropGraphemes(const QString& text, int count);
// `length` characters from character `offset`; out-of-range offsets and lengths are clamped to the text.
QString graphemeSubstring(const QString& text, int offset, int length);
// UTF-16 offset at which character `graphemeIndex` starts (the text's length for the index just past the end);
// clamped to [0, text.size()].
qsizetype utf16OffsetOfGrapheme(const QString& text, int graphemeIndex);
// Index of the character that contains the UTF-16 offset (graphemeCount for an offset at or past the end).
int graphemeIndexOfUtf16Offset(const QString& text, qsizetype utf16Offset);

// --- Unicode general categories, per code point ---

bool isDecimalDigit(char32_t c); // Nd
bool isSpaceSeparator(char32_t c); // Zs
bool isLetter(char32_t c); // L*
bool isMark(char32_t c); // M*
bool isNumber(char32_t c); // N*
bool isPunctuation(char32_t c); // P*
// The code points of a text; a lone surrogate comes out as itself.
QList<char32_t> codePoints(const QString& text);

// --- Case mapping: full Unicode mappings, the same on every device whatever its language ---

QString toUpper(const QString& text); // "straße" -> "STRASSE"
QString toLower(const QString& text);

// --- Canonical equivalence: a precomposed letter equals the same letter written with a combining mark ---

QString nfc(const QString& text);
QString nfd(const QString& text);
bool canonicallyEqual(const QString& a, const QString& b);
// Orders by code point after canonical decomposition (<0, 0, >0).
int compareCanonical(const QString& a, const QString& b);
// Character (grapheme) offset of the first occurrence of `needle`, matching case exactly and treating canonically
// equivalent sequences as equal; a match must start and end on character boundaries. -1 when absent or empty.
int indexOfCanonical(const QString& haystack, const QString& needle);
bool containsCanonical(const QString& haystack, const QString& needle);

// --- Percent-encoding (UTF-8 bytes, upper-case hex) ---

// Which characters are written as they are; all others are percent-encoded byte by byte.
class AllowedCharacters
{
public:
    // The characters RFC 3986 allows in a query (unreserved, sub-delimiters, ":", "@", "/", "?"). "&", "=" and
    // "+" are NOT encoded by it, so it must not be used for single values of a query: use unreserved() there.
    static AllowedCharacters urlQuery();
    static AllowedCharacters urlFragment(); // the same set as urlQuery()
    static AllowedCharacters urlPath(); // unreserved, sub-delimiters, ":", "@", "/"
    static AllowedCharacters urlHost(); // unreserved, sub-delimiters, ":", "[", "]"
    // Unicode letters, marks and numbers (categories L, M, N, any script); everything else is encoded.
    static AllowedCharacters alphanumerics();
    // The 66 characters A-Z a-z 0-9 - . _ ~ (RFC 3986 unreserved).
    static AllowedCharacters unreserved();
    // Exactly the ASCII characters of `chars`; non-ASCII characters in it are ignored.
    static AllowedCharacters custom(const QString& asciiChars);

    bool allows(char32_t c) const;
    AllowedCharacters& add(const QString& asciiChars);
    AllowedCharacters& remove(const QString& asciiChars);

private:
    bool m_ascii[128] = {};
    bool m_unicodeAlphanumerics = false;
};

// Empty when the text holds a lone surrogate (it has no UTF-8 form).
std::optional<QString> percentEncode(const QString& text, const AllowedCharacters& allowed);

// A plain whole number in base 10: an optional leading "+" or "-" and ASCII digits only, nothing
// else (no spaces, no fraction). None when it is not one or does not fit 64 bits.
std::optional<qint64> parseWholeNumber(const QString& text);
// Empty on a "%" not followed by two hex digits or when the decoded bytes are not valid UTF-8.
std::optional<QString> percentDecode(const QString& text);

// --- Other readings ---

// A text read as a flag: leading whitespace skipped, then one optional sign, then any zeros; true when the next
// character is one of "TtYy" or a digit 1-9. "yes", "true", "1", "-007" are true; "no", "0", "0.5", "" are false.
bool boolValue(const QString& text);

// A random (version 4) UUID, upper case, without braces: "1B4E28BA-2FA1-41D2-883F-0016D3CCA427".
QString uuidString();

// --- Regular expressions (ICU-like: \d, \w, \s and case folding are Unicode-aware) ---

enum RegexOption {
    RegexNoOptions = 0,
    RegexCaseInsensitive = 1,
    RegexDotMatchesNewline = 2,
    RegexMultiline = 4, // ^ and $ at line breaks
};

// An empty optional when the pattern does not compile.
std::optional<QRegularExpression> compileRegex(const QString& pattern, int options = RegexNoOptions);

struct RegexMatch
{
    TextRange range; // UTF-16
    QStringList captures; // captures[0] is the whole match; a group that took no part is an empty text
    QList<TextRange> captureRanges; // location -1 for a group that took no part
};

// True when the pattern matches the whole text (start to end), like a "MATCHES" predicate.
bool matchesWhole(const QString& text, const QString& pattern, int options = RegexNoOptions);
bool matchesWhole(const QString& text, const QRegularExpression& regex);
// True when the pattern matches anywhere in the text.
bool containsMatch(const QString& text, const QString& pattern, int options = RegexNoOptions);
std::optional<RegexMatch> firstMatch(const QString& text, const QString& pattern, int options = RegexNoOptions);
std::optional<RegexMatch> firstMatch(const QString& text, const QRegularExpression& regex);
QList<RegexMatch> allMatches(const QString& text, const QString& pattern, int options = RegexNoOptions);
QList<RegexMatch> allMatches(const QString& text, const QRegularExpression& regex);
// Replaces every non-overlapping match, scanning from the start, by the expanded template: "$n" is the text of
// group n (empty when the group does not exist or took no part), "\x" is the character x (so "\$" is a dollar).
// An invalid pattern leaves the text unchanged.
QString replaceAll(const QString& text, const QString& pattern, const QString& templ, int options = RegexNoOptions);
QString replaceAll(const QString& text, const QRegularExpression& regex, const QString& templ);
// The template expanded for one match.
QString expandTemplate(const QString& templ, const RegexMatch& match);

} // namespace text
} // namespace platform

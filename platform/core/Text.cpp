/*
 * Text helpers over QString's UTF-16 units, with ICU supplying character boundaries, categories
 * and case mapping, and Qt supplying normalization, UTF-8 and regular expressions. The character
 * functions share one list of boundary offsets from boundaries(), and the canonical search builds
 * on them by decomposing one character at a time. Percent-encoding asks an AllowedCharacters set
 * about each code point and writes the rest as UTF-8 bytes. The regex functions taking a pattern
 * compile it and hand over to those taking a QRegularExpression, whose matches toMatch() turns
 * into plain RegexMatch values. The one state kept between calls is a break iterator for each
 * thread.
 */
#include "platform/core/Text.h"

#include <QStringDecoder>
#include <QUuid>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace platform::text {

namespace {

// Both types are 16-bit UTF-16 units, so this is a view and not a copy: the pointer is valid while
// the text lives unchanged.
const UChar* icuChars(const QString& text)
{
    return reinterpret_cast<const UChar*>(text.constData());
}

struct BreakIteratorCloser
{
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening a break iterator loads rules; one per thread is kept and pointed at each new text.
UBreakIterator* characterBreaker()
{
    // The initializer runs once per thread, so a failed open leaves null for the rest of that
    // thread's life; callers must check for it.
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            if (it)
                ubrk_close(it);
            it = nullptr;
        }
        return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(it);
    }();
    return breaker.get();
}

// Offsets (UTF-16) of every character boundary, 0 and text.size() included.
QList<qsizetype> boundaries(const QString& text)
{
    // The list is never empty and has one entry more than there are characters: "e", a combining
    // acute and "x" give 0, 2, 3, which is two characters. An empty text gives just 0.
    QList<qsizetype> result;
    result.append(0);
    if (text.isEmpty())
        return result;
    UBreakIterator* it = characterBreaker();
    UErrorCode status = U_ZERO_ERROR;
    if (it && text.size() <= std::numeric_limits<int32_t>::max())
        ubrk_setText(it, icuChars(text), int32_t(text.size()), &status);
    if (!it || U_FAILURE(status)) {
        // No segmentation available: fall back to code points so nothing ever splits a surrogate pair.
        for (qsizetype i = 0; i < text.size();) {
            i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
            result.append(i);
        }
        return result;
    }
    // ubrk_next() starts behind position 0, which is why 0 was put in beforehand.
    for (int32_t pos = ubrk_next(it); pos != UBRK_DONE; pos = ubrk_next(it))
        result.append(pos);
    ubrk_setText(it, nullptr, 0, &status); // leave no pointer into a text that may go away
    // Callers take the last entry as the text's length, so the list has to end with it.
    if (result.last() != text.size())
        result.append(text.size());
    return result;
}

bool isAsciiHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Call after isAsciiHex() has accepted the character; anything else gives a meaningless number.
// For "f" the result is 102 - 97 + 10 = 15.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return c.unicode() - u'A' + 10;
}

bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            // Step over the low half of a proper pair, or the next round would take it for a lone
            // one.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

QString caseMapped(const QString& text, bool upper)
{
    // The limit, about 536 million units, keeps the buffer lengths within ICU's 32-bit parameters;
    // a longer text comes back as it is.
    if (text.isEmpty() || text.size() > std::numeric_limits<int32_t>::max() / 4)
        return text;
    // Full mappings can grow the text (ß -> SS); try a roomy buffer first, then the size ICU asks for.
    QString out(text.size() + 16, Qt::Uninitialized);
    // Two rounds are enough because an overflow reports the full length needed. Twenty "ß" get a
    // buffer of 36 units, upper-casing needs 40, and the second round runs with exactly 40.
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        // The root locale "" gives the language-independent mappings (no Turkish dotless i and the like).
        const int32_t n = upper ? u_strToUpper(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                              icuChars(text), int32_t(text.size()), "", &status)
                                : u_strToLower(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                    icuChars(text), int32_t(text.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(n);
            continue;
        }
        // A buffer filled to the last unit has no room for a terminator, which ICU reports as a
        // warning; U_FAILURE lets warnings pass. A real failure falls back to Qt's own mapping.
        if (U_FAILURE(status))
            return upper ? text.toUpper() : text.toLower();
        out.resize(n);
        return out;
    }
    return upper ? text.toUpper() : text.toLower();
}

QRegularExpression::PatternOptions patternOptions(int options)
{
    // ICU's engine treats \d, \w, \s and case folding by Unicode properties; so do we.
    QRegularExpression::PatternOptions result = QRegularExpression::UseUnicodePropertiesOption;
    if (options & RegexCaseInsensitive)
        result |= QRegularExpression::CaseInsensitiveOption;
    if (options & RegexDotMatchesNewline)
        result |= QRegularExpression::DotMatchesEverythingOption;
    if (options & RegexMultiline)
        result |= QRegularExpression::MultilineOption;
    return result;
}

// Both lists get an entry for every group of the pattern, so an index is the group's number even
// where a group took no part. "(a)|(b)" on "b" gives the captures "b", "", "b", with location -1
// for group 1.
RegexMatch toMatch(const QRegularExpressionMatch& m)
{
    RegexMatch result;
    result.range = { m.capturedStart(0), m.capturedLength(0) };
    for (int i = 0; i <= m.regularExpression().captureCount(); ++i) {
        const qsizetype start = m.capturedStart(i);
        result.captures.append(start < 0 ? QString() : m.captured(i));
        result.captureRanges.append(start < 0 ? TextRange { -1, 0 } : TextRange { start, m.capturedLength(i) });
    }
    return result;
}

} // namespace

// --- Graphemes ---

int graphemeCount(const QString& text)
{
    // One boundary more than characters, hence the 1 taken off. Each call segments the whole text,
    // so a loop over characters is better served by graphemes().
    return int(boundaries(text).size() - 1);
}

QStringList graphemes(const QString& text)
{
    const QList<qsizetype> b = boundaries(text);
    QStringList result;
    result.reserve(b.size() - 1);
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        result.append(text.mid(b[i], b[i + 1] - b[i]));
    return result;
}

qsizetype utf16OffsetOfGrapheme(const QString& text, int graphemeIndex)
{
    if (graphemeIndex <= 0)
        return 0;
    const QList<qsizetype> b = boundaries(text);
    // With boundaries 0, 2, 3, index 1 gives 2, and index 2, just past the last character, gives
    // the length 3. Anything larger gives the length too.
    return graphemeIndex >= b.size() ? text.size() : b[graphemeIndex];
}

int graphemeIndexOfUtf16Offset(const QString& text, qsizetype utf16Offset)
{
    if (utf16Offset <= 0)
        return 0;
    const QList<qsizetype> b = boundaries(text);
    if (utf16Offset >= text.size())
        return int(b.size() - 1);
    // The last boundary at or before the offset starts the character containing it.
    const auto it = std::upper_bound(b.begin(), b.end(), utf16Offset);
    // With boundaries 0, 2, 3 and offset 1, upper_bound stops at the entry 2, index 1, so the
    // offset belongs to character 0. The early returns above keep the result from falling below 0.
    return int(it - b.begin()) - 1;
}

QString firstGraphemes(const QString& text, int count)
{
    return text.left(utf16OffsetOfGrapheme(text, count));
}

// A count of zero or less drops nothing, and one past the end leaves the empty text.
QString dropGraphemes(const QString& text, int count)
{
    return text.mid(utf16OffsetOfGrapheme(text, count));
}

QString graphemeSubstring(const QString& text, int offset, int length)
{
    if (length <= 0)
        return {};
    const QList<qsizetype> b = boundaries(text);
    const qsizetype last = b.size() - 1;
    const qsizetype from = std::clamp<qsizetype>(offset, 0, last);
    // The end is reckoned from the offset as given, not from the clamped start, so a part before
    // the text uses up length: offset -1 and length 3 on "abcd" give "ab". The offset is widened
    // before the addition because the sum may not fit an int.
    const qsizetype to = std::clamp<qsizetype>(qsizetype(offset) + length, from, last);
    return text.mid(b[from], b[to] - b[from]);
}

// --- Categories ---

bool isDecimalDigit(char32_t c)
{
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool isSpaceSeparator(char32_t c)
{
    return u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

bool isLetter(char32_t c)
{
    // U_GET_GC_MASK gives the category as a single bit, so one test against the combined mask
    // covers every letter category. The mark, number and punctuation tests work alike.
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_L_MASK) != 0;
}

bool isMark(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK) != 0;
}

bool isNumber(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_N_MASK) != 0;
}

bool isPunctuation(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & U_GC_P_MASK) != 0;
}

QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> result;
    // An upper bound: each surrogate pair makes two units into one code point.
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            result.append(c.unicode());
        }
    }
    return result;
}

// --- Case ---

QString toUpper(const QString& text)
{
    return caseMapped(text, true);
}

QString toLower(const QString& text)
{
    return caseMapped(text, false);
}

// --- Canonical equivalence ---

QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString nfd(const QString& text)
{
    return text.normalized(QString::NormalizationForm_D);
}

bool canonicallyEqual(const QString& a, const QString& b)
{
    // Comparing the units first spares identical texts the two decompositions.
    return a == b || nfd(a) == nfd(b);
}

int compareCanonical(const QString& a, const QString& b)
{
    const QString x = nfd(a);
    const QString y = nfd(b);
    if (x.size() > std::numeric_limits<int32_t>::max() || y.size() > std::numeric_limits<int32_t>::max())
        return QString::compare(x, y);
    // The last argument asks for code point order. By plain units, a character above U+FFFF would
    // sort before U+FF01, since its surrogates begin at D800.
    const int32_t r = u_strCompare(icuChars(x), int32_t(x.size()), icuChars(y), int32_t(y.size()), true);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// For "xéy" the decomposed text is x, e, acute, y and the starts are 0, 1, 3, 4. Searching "é"
// finds offset 1 and ends at 3, both boundaries, so the result is 1. Searching "e" also finds 1
// but ends at 2, inside the character, and is passed over.
int indexOfCanonical(const QString& haystack, const QString& needle)
{
    if (needle.isEmpty() || haystack.isEmpty())
        return -1;
    const QString target = nfd(needle);
    // Decompose character by character so every character boundary of the receiver has a known place in the
    // decomposed text; a match has to start and end on such places.
    const QStringList chars = graphemes(haystack);
    QString decomposed;
    QList<qsizetype> starts; // decomposed offset of each character boundary
    starts.reserve(chars.size() + 1);
    for (const QString& c : chars) {
        starts.append(decomposed.size());
        decomposed += nfd(c);
    }
    // The end of the text is a boundary too; without it a match on the last character would be
    // refused.
    starts.append(decomposed.size());
    for (qsizetype from = 0;;) {
        const qsizetype pos = decomposed.indexOf(target, from);
        if (pos < 0)
            return -1;
        const auto startIt = std::lower_bound(starts.begin(), starts.end(), pos);
        if (startIt != starts.end() && *startIt == pos
            && std::binary_search(starts.begin(), starts.end(), pos + target.size()))
            return int(startIt - starts.begin());
        // Move on by one unit rather than by the needle's length, because an acceptable match may
        // overlap the refused one.
        from = pos + 1;
    }
}

bool containsCanonical(const QString& haystack, const QString& needle)
{
    return indexOfCanonical(haystack, needle) >= 0;
}

// --- Percent-encoding ---

AllowedCharacters AllowedCharacters::unreserved()
{
    return custom(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"));
}

AllowedCharacters AllowedCharacters::urlQuery()
{
    return unreserved().add(QStringLiteral("!$&'()*+,;=:@/?"));
}

AllowedCharacters AllowedCharacters::urlFragment()
{
    return urlQuery();
}

// "?" stays out, since in a URL it would end the path and begin the query.
AllowedCharacters AllowedCharacters::urlPath()
{
    return unreserved().add(QStringLiteral("!$&'()*+,;=:@/"));
}

// The square brackets are there for IPv6 literals.
AllowedCharacters AllowedCharacters::urlHost()
{
    return unreserved().add(QStringLiteral("!$&'()*+,;=:[]"));
}

AllowedCharacters AllowedCharacters::alphanumerics()
{
    AllowedCharacters set;
    set.m_unicodeAlphanumerics = true;
    // allows() looks at the table alone for ASCII, so the categories have to be entered here as
    // well. That also lets remove() take single ASCII characters out of this set.
    for (char32_t c = 0; c < 128; ++c)
        set.m_ascii[c] = isLetter(c) || isMark(c) || isNumber(c);
    return set;
}

AllowedCharacters AllowedCharacters::custom(const QString& asciiChars)
{
    AllowedCharacters set;
    set.add(asciiChars);
    return set;
}

// Returns the set itself so that calls can be chained, as the URL sets do on top of unreserved().
AllowedCharacters& AllowedCharacters::add(const QString& asciiChars)
{
    for (QChar c : asciiChars) {
        if (c.unicode() < 128)
            m_ascii[c.unicode()] = true;
    }
    return *this;
}

AllowedCharacters& AllowedCharacters::remove(const QString& asciiChars)
{
    for (QChar c : asciiChars) {
        if (c.unicode() < 128)
            m_ascii[c.unicode()] = false;
    }
    return *this;
}

bool AllowedCharacters::allows(char32_t c) const
{
    if (c < 128)
        return m_ascii[c];
    return m_unicodeAlphanumerics && (isLetter(c) || isMark(c) || isNumber(c));
}

// "%" gets no special treatment: unless the set allows it, it becomes "%25", so encoding an
// already encoded text encodes it a second time.
std::optional<QString> percentEncode(const QString& text, const AllowedCharacters& allowed)
{
    if (hasLoneSurrogate(text))
        return std::nullopt;
    static constexpr char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size();) {
        // Lone surrogates were refused above, so a high one here is followed by its low half, and
        // the pair is encoded as one code point.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const qsizetype width = pair ? 2 : 1;
        const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (allowed.allows(c)) {
            out += QStringView(text).mid(i, width);
        } else {
            const QByteArray bytes = QStringView(text).mid(i, width).toUtf8();
            for (char b : bytes) {
                // char may be signed, and a negative value would index outside the hex table. For
                // "é" the bytes are C3 and A9; C3 splits into 12 and 3, giving "%C3%A9".
                const auto u = static_cast<unsigned char>(b);
                out += QLatin1Char('%');
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xF]);
            }
        }
        i += width;
    }
    return out;
}

// Escapes and the literal runs between them are gathered as bytes and decoded together at the end,
// because one character may be spread over several escapes. "a%C3%A9b" becomes the bytes 61 C3 A9
// 62, which read "aéb". A "+" stays a plus and does not become a space.
std::optional<QString> percentDecode(const QString& text)
{
    if (hasLoneSurrogate(text))
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype literalStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'%')
            continue;
        bytes += QStringView(text).mid(literalStart, i - literalStart).toUtf8();
        // Both digits must lie within the text, so "%4" at the end fails.
        if (i + 2 >= text.size() || !isAsciiHex(text.at(i + 1)) || !isAsciiHex(text.at(i + 2)))
            return std::nullopt;
        bytes.append(char(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2))));
        // Together with the loop's own step this passes the whole escape, so a "%" that was
        // decoded is not read as the start of another.
        i += 2;
        literalStart = i + 1;
    }
    bytes += QStringView(text).mid(literalStart).toUtf8();
    // Keep a leading byte-order mark as a character: the decoded text must be exactly what was encoded.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoder does its work when the result is turned into a QString, so hasError() has to be
    // asked after this line. Being stateless, it counts a sequence cut off at the end, such as a
    // single "%C3", as an error.
    QString decoded = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// --- Readings ---

bool boolValue(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Tabs and space separators are skipped but line breaks are not, so a text starting with a
    // newline reads as false.
    while (i < n && (text.at(i) == u'\t' || text.at(i).category() == QChar::Separator_Space))
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    // In "-007" the sign and the zeros are passed and "7" decides for true; in "0.5" the "."
    // decides for false.
    while (i < n && text.at(i) == u'0')
        ++i;
    if (i >= n)
        return false;
    const QChar c = text.at(i);
    return c == u'T' || c == u't' || c == u'Y' || c == u'y' || (c >= u'1' && c <= u'9');
}

QString uuidString()
{
    // QUuid writes its hex digits in lower case.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// --- Regular expressions ---

std::optional<QRegularExpression> compileRegex(const QString& pattern, int options)
{
    QRegularExpression re(pattern, patternOptions(options));
    if (!re.isValid())
        return std::nullopt;
    return re;
}

// The anchored expression is built anew on each call, with the caller's options carried over. The
// pattern is wrapped in a group, so the anchors hold for every alternative and not just the outer
// ones.
bool matchesWhole(const QString& text, const QRegularExpression& regex)
{
    if (!regex.isValid())
        return false;
    // Anchor the pattern itself: checking that a first match happens to span the text would miss "a|ab" on "ab".
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(regex.pattern()), regex.patternOptions());
    return anchored.isValid() && anchored.match(text).hasMatch();
}

bool matchesWhole(const QString& text, const QString& pattern, int options)
{
    const auto re = compileRegex(pattern, options);
    return re && matchesWhole(text, *re);
}

std::optional<RegexMatch> firstMatch(const QString& text, const QRegularExpression& regex)
{
    if (!regex.isValid())
        return std::nullopt;
    const QRegularExpressionMatch m = regex.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return toMatch(m);
}

std::optional<RegexMatch> firstMatch(const QString& text, const QString& pattern, int options)
{
    const auto re = compileRegex(pattern, options);
    return re ? firstMatch(text, *re) : std::nullopt;
}

bool containsMatch(const QString& text, const QString& pattern, int options)
{
    return firstMatch(text, pattern, options).has_value();
}

// Empty matches are included: "x*" on "ab" gives three, at 0, 1 and 2.
QList<RegexMatch> allMatches(const QString& text, const QRegularExpression& regex)
{
    QList<RegexMatch> result;
    if (!regex.isValid())
        return result;
    for (auto it = regex.globalMatch(text); it.hasNext();)
        result.append(toMatch(it.next()));
    return result;
}

QList<RegexMatch> allMatches(const QString& text, const QString& pattern, int options)
{
    const auto re = compileRegex(pattern, options);
    return re ? allMatches(text, *re) : QList<RegexMatch>();
}

QString expandTemplate(const QString& templ, const RegexMatch& match)
{
    // Entry 0 is the whole match, so this is the highest group number, and "$0" stands for the
    // whole match.
    const qsizetype groups = match.captures.size() - 1;
    QString out;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c == u'\\') {
            // A backslash at the very end has nothing to escape and is kept.
            if (i + 1 < templ.size())
                out += templ.at(++i);
            else
                out += c;
        } else if (c == u'$' && i + 1 < templ.size() && templ.at(i + 1).isDigit() && templ.at(i + 1).unicode() < 128) {
            // The first digit is taken even when no such group exists. With one group, "$3" gives
            // nothing, and "$31" gives "1", since the second digit stays ordinary text.
            qsizetype group = templ.at(++i).unicode() - u'0';
            // Take further digits only while they still name an existing group ("$12" with one group is "$1" + "2").
            while (i + 1 < templ.size() && templ.at(i + 1) >= u'0' && templ.at(i + 1) <= u'9') {
                const qsizetype next = group * 10 + (templ.at(i + 1).unicode() - u'0');
                if (next > groups)
                    break;
                group = next;
                ++i;
            }
            if (group <= groups)
                out += match.captures.at(group);
        } else {
            out += c;
        }
    }
    return out;
}

// Matches are searched in the original text, so inserted text is not scanned again. For "a1b2",
// the pattern "\d" and the template "[$0]", copied goes from 0 to 2 to 4 and the result is
// "a[1]b[2]".
QString replaceAll(const QString& text, const QRegularExpression& regex, const QString& templ)
{
    if (!regex.isValid())
        return text;
    QString out;
    qsizetype copied = 0;
    for (auto it = regex.globalMatch(text); it.hasNext();) {
        const RegexMatch m = toMatch(it.next());
        out += QStringView(text).mid(copied, m.range.location - copied);
        out += expandTemplate(templ, m);
        copied = m.range.end();
    }
    // The rest behind the last match, or the whole text when nothing matched.
    out += QStringView(text).mid(copied);
    return out;
}

QString replaceAll(const QString& text, const QString& pattern, const QString& templ, int options)
{
    const auto re = compileRegex(pattern, options);
    return re ? replaceAll(text, *re, templ) : text;
}

std::optional<qint64> parseWholeNumber(const QString& text)
{
    const qsizetype start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    // Refuses the empty text and a sign standing alone, which also makes at(0) below valid.
    if (text.size() <= start)
        return std::nullopt;
    // toLongLong() would ignore surrounding whitespace, so the digits are checked here first.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // The minus stays in, because the lowest value, -9223372036854775808, has no positive
    // counterpart in 64 bits. 9223372036854775808 without a sign does not fit and gives nothing.
    const qint64 value = (text.at(0) == QLatin1Char('+') ? text.mid(1) : text).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace platform::text

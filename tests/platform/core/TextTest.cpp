/*
 * Exercises the text helpers: graphemes, character categories, case mapping, canonical search,
 * percent encoding, flags, UUIDs, regular expressions and whole numbers. Most tests run a table of
 * inputs through one or more functions, with a trace naming the failing row. The grapheme and
 * canonical search functions count user-perceived characters, while the regex ranges count UTF-16
 * units, so the two kinds of index must not be mixed.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace platform;
using namespace platform::text;

namespace {

const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // man ZWJ woman ZWJ girl
// Two regional indicator letters, U and S, that form one flag; each takes two UTF-16 units.
const QString flagUS = QStringLiteral("\U0001F1FA\U0001F1F8");
const QString eAcuteDecomposed = QStringLiteral("e\u0301");
const QString eAcuteComposed = QStringLiteral("\u00E9");
const QString hangulJamo = QStringLiteral("\u1112\u1161\u11AB"); // 한 written as three conjoining jamo
// A thumbs-up followed by a skin tone modifier, which belongs to the same cluster.
const QString thumbsUpDark = QStringLiteral("\U0001F44D\U0001F3FF");

} // namespace

TEST(TextGraphemes, CountsUserPerceivedCharacters)
{
    struct Case
    {
        QString text;
        int count;
    };
    // Regional indicators pair up from the left, so two flags in a row are four code points but
    // two characters. A carriage return with its line feed counts as one.
    const Case cases[] = {
        { QString(), 0 },
        { QStringLiteral("abc"), 3 },
        { family, 1 },
        { flagUS, 1 },
        { flagUS + flagUS, 2 },
        { eAcuteDecomposed, 1 },
        { eAcuteDecomposed + QStringLiteral("bc"), 3 },
        { hangulJamo, 1 },
        { thumbsUpDark, 1 },
        { QStringLiteral("\r\n"), 1 },
        { QStringLiteral("a") + family + QStringLiteral("b"), 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(graphemeCount(c.text), c.count);
        EXPECT_EQ(graphemes(c.text).size(), c.count);
        // Joining the pieces must give back the input, so splitting may neither drop nor normalize
        // anything.
        EXPECT_EQ(graphemes(c.text).join(QString()), c.text);
    }
}

TEST(TextGraphemes, CuttingNeverSplitsACluster)
{
    // The six clusters have uneven UTF-16 lengths, 1, 8, 4, 2, 3 and 1, so a cut that counted
    // units instead of clusters would show.
    const QString text = QStringLiteral("x") + family + flagUS + eAcuteDecomposed + hangulJamo + QStringLiteral("y");
    ASSERT_EQ(graphemeCount(text), 6);
    const QStringList parts = graphemes(text);
    // The range runs past both ends on purpose: a negative count keeps nothing and a count above 6
    // keeps everything.
    for (int n = -1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const QString head = firstGraphemes(text, n);
        const QString tail = dropGraphemes(text, n);
        EXPECT_EQ(head + tail, text);
        const int kept = std::clamp(n, 0, 6);
        EXPECT_EQ(graphemeCount(head), kept);
        EXPECT_EQ(head, parts.mid(0, kept).join(QString()));
        // The offset of character n is the length of the text before it; for n = 2 that is 1 + 8 =
        // 9 units.
        EXPECT_EQ(utf16OffsetOfGrapheme(text, n), head.size());
    }
    EXPECT_EQ(graphemeSubstring(text, 1, 2), family + flagUS);
    EXPECT_EQ(graphemeSubstring(text, 6, 1), QString());
    EXPECT_EQ(graphemeSubstring(text, 2, 0), QString());
    EXPECT_EQ(graphemeSubstring(text, 4, 100), hangulJamo + QStringLiteral("y")); // clamped at the end
    // The range is clamped after its end is worked out: from -3 a length of 4 reaches up to index
    // 1, which leaves only the first character.
    EXPECT_EQ(graphemeSubstring(text, -3, 4), QStringLiteral("x")); // clamped at the start
}

TEST(TextGraphemes, MapsBetweenCharacterIndexAndUtf16Offset)
{
    // The letter a sits at unit 0, the family fills units 1 to 8 and b sits at unit 9.
    const QString text = QStringLiteral("a") + family + QStringLiteral("b");
    EXPECT_EQ(utf16OffsetOfGrapheme(text, 0), 0);
    EXPECT_EQ(utf16OffsetOfGrapheme(text, 1), 1);
    EXPECT_EQ(utf16OffsetOfGrapheme(text, 2), 1 + family.size());
    EXPECT_EQ(utf16OffsetOfGrapheme(text, 3), text.size());
    EXPECT_EQ(graphemeIndexOfUtf16Offset(text, 0), 0);
    // Each offset in the cluster, even one between the halves of a surrogate pair, maps to the
    // character that contains it.
    for (qsizetype inside = 1; inside <= family.size(); ++inside)
        EXPECT_EQ(graphemeIndexOfUtf16Offset(text, inside), 1) << inside;
    EXPECT_EQ(graphemeIndexOfUtf16Offset(text, 1 + family.size()), 2);
    EXPECT_EQ(graphemeIndexOfUtf16Offset(text, text.size()), 3);
    // An offset past the end gives the character count, the same as the offset of the end itself.
    EXPECT_EQ(graphemeIndexOfUtf16Offset(text, 999), 3);
}

TEST(TextCategories, ClassifiesCodePoints)
{
    struct Case
    {
        char32_t c;
        bool digit, space, letter, mark, number, punct;
    };
    // A decimal digit is also a number, but not the reverse: ½ and the Roman numeral are numbers
    // without being digits. Tab and newline are controls and fall into none of the six classes.
    const Case cases[] = {
        { U'7', true, false, false, false, true, false },
        { U'\u0663', true, false, false, false, true, false }, // Arabic-Indic three
        { U'\u00BD', false, false, false, false, true, false }, // ½ is No, not Nd
        { U'\u2167', false, false, false, false, true, false }, // Roman numeral eight, Nl
        { U' ', false, true, false, false, false, false },
        { U'\u00A0', false, true, false, false, false, false },
        { U'\u3000', false, true, false, false, false, false },
        { U'\t', false, false, false, false, false, false }, // a control, not Zs
        { U'\n', false, false, false, false, false, false },
        { U'a', false, false, true, false, false, false },
        { U'\u00DF', false, false, true, false, false, false },
        { U'\u4E2D', false, false, true, false, false, false },
        { U'\u0301', false, false, false, true, false, false },
        { U'-', false, false, false, false, false, true },
        { U'\u00BF', false, false, false, false, false, true },
        { U'$', false, false, false, false, false, false }, // a symbol
        { U'\U0001F600', false, false, false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(uint32_t(c.c));
        EXPECT_EQ(isDecimalDigit(c.c), c.digit);
        EXPECT_EQ(isSpaceSeparator(c.c), c.space);
        EXPECT_EQ(isLetter(c.c), c.letter);
        EXPECT_EQ(isMark(c.c), c.mark);
        EXPECT_EQ(isNumber(c.c), c.number);
        EXPECT_EQ(isPunctuation(c.c), c.punct);
    }
    // The emoji is stored as two UTF-16 units and must come back as one code point.
    EXPECT_EQ(codePoints(QStringLiteral("a\U0001F600")), (QList<char32_t> { U'a', U'\U0001F600' }));
}

TEST(TextCase, UsesFullLanguageIndependentMappings)
{
    struct Case
    {
        QString in, upper, lower;
    };
    // Mappings can change the length: "straße" grows from 6 to 7 letters in upper case, and the fi
    // ligature becomes two letters. Lower case can depend on position, as a capital sigma turns
    // into U+03C2 at the end of a word and U+03C3 elsewhere.
    const Case cases[] = {
        { QString(), QString(), QString() },
        { QStringLiteral("stra\u00DFe"), QStringLiteral("STRASSE"), QStringLiteral("stra\u00DFe") },
        { QStringLiteral("\uFB01le"), QStringLiteral("FILE"), QStringLiteral("\uFB01le") }, // fi ligature
        { QStringLiteral("Istanbul"), QStringLiteral("ISTANBUL"), QStringLiteral("istanbul") }, // no dotless i
        { QStringLiteral("\u0130"), QStringLiteral("\u0130"), QStringLiteral("i\u0307") },
        { QStringLiteral("\u03A3\u0391\u03A3"), QStringLiteral("\u03A3\u0391\u03A3"),
            QStringLiteral("\u03C3\u03B1\u03C2") }, // final sigma
        { QStringLiteral("caf\u00E9 \U0001F600"), QStringLiteral("CAF\u00C9 \U0001F600"),
            QStringLiteral("caf\u00E9 \U0001F600") },
        { QStringLiteral("\U00010428"), QStringLiteral("\U00010400"), QStringLiteral("\U00010428") }, // Deseret
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(toUpper(c.in), c.upper);
        EXPECT_EQ(toLower(c.in), c.lower);
    }
    // A text long enough that the grown result outruns any small spare room.
    const QString many = QString(QStringLiteral("\u00DF")).repeated(100);
    // Each ß becomes two letters, so 100 characters grow to 200.
    EXPECT_EQ(toUpper(many), QString(QStringLiteral("SS")).repeated(100));
}

TEST(TextCanonical, SearchTreatsEquivalentSequencesAlike)
{
    const QString decomposedCafe = QStringLiteral("cafe\u0301 bar");
    const QString composedCafe = QStringLiteral("caf\u00E9 bar");
    EXPECT_TRUE(canonicallyEqual(decomposedCafe, composedCafe));
    EXPECT_EQ(compareCanonical(decomposedCafe, composedCafe), 0);
    // The needle is composed and the text decomposed, yet they match. The result counts
    // characters, so an accent stored as a separate code point does not shift what follows: "bar"
    // is found at 5 below, although its UTF-16 offset is 6.
    EXPECT_EQ(indexOfCanonical(decomposedCafe, eAcuteComposed), 3);
    EXPECT_EQ(indexOfCanonical(composedCafe, eAcuteDecomposed), 3);
    EXPECT_EQ(indexOfCanonical(eAcuteDecomposed + QStringLiteral("bc"), QStringLiteral("bc")), 1);
    EXPECT_EQ(indexOfCanonical(decomposedCafe, QStringLiteral("bar")), 5);
    // The base letter alone is not the accented character.
    EXPECT_EQ(indexOfCanonical(decomposedCafe, QStringLiteral("cafe")), -1);
    EXPECT_EQ(indexOfCanonical(QStringLiteral("cafe"), QStringLiteral("cafe")), 0);
    EXPECT_EQ(indexOfCanonical(QStringLiteral("Bar"), QStringLiteral("bar")), -1); // case must match
    // An empty needle is never found, unlike in QString::indexOf(), which would return 0.
    EXPECT_EQ(indexOfCanonical(QStringLiteral("abc"), QString()), -1);
    EXPECT_EQ(indexOfCanonical(QString(), QStringLiteral("a")), -1);
    EXPECT_FALSE(containsCanonical(QStringLiteral("abc"), QString()));
    // A match may begin right after a joined emoji cluster, though not inside one.
    EXPECT_TRUE(containsCanonical(family + QStringLiteral("x"), QStringLiteral("x")));
    // Marks in a different but equivalent order.
    EXPECT_TRUE(canonicallyEqual(QStringLiteral("a\u0323\u0302"), QStringLiteral("a\u0302\u0323")));
    // Code point order, not UTF-16 order: U+FF01 sorts before U+1F600 although its UTF-16 unit is larger.
    EXPECT_LT(compareCanonical(QStringLiteral("\uFF01"), QStringLiteral("\U0001F600")), 0);
    // The order follows the decomposed form, where the text starts with a plain "a" and sorts
    // before "b". The composed á is U+00E1 and would sort after it.
    EXPECT_GT(compareCanonical(QStringLiteral("b"), QStringLiteral("a\u0301")), 0);
}

TEST(TextPercent, EncodesUtf8OutsideTheAllowedSet)
{
    // Holds a space, URL delimiters, a percent sign, a letter outside ASCII and a tilde, so that
    // each allowed set leaves its own mark on the result.
    const QString sample = QStringLiteral("a b&c=d+e/f?g%h-\u00E9~");
    struct Case
    {
        const char* name;
        AllowedCharacters set;
        QString expected;
    };
    // The path set encodes "?" where the query and fragment sets do not, and the host set encodes
    // "/" as well. Alphanumerics keeps é as it stands but encodes "-" and "~". The custom set
    // names é, and it is encoded all the same.
    const Case cases[] = {
        { "query", AllowedCharacters::urlQuery(), QStringLiteral("a%20b&c=d+e/f?g%25h-%C3%A9~") },
        { "fragment", AllowedCharacters::urlFragment(), QStringLiteral("a%20b&c=d+e/f?g%25h-%C3%A9~") },
        { "path", AllowedCharacters::urlPath(), QStringLiteral("a%20b&c=d+e/f%3Fg%25h-%C3%A9~") },
        { "host", AllowedCharacters::urlHost(), QStringLiteral("a%20b&c=d+e%2Ff%3Fg%25h-%C3%A9~") },
        { "alphanumerics", AllowedCharacters::alphanumerics(),
            QStringLiteral("a%20b%26c%3Dd%2Be%2Ff%3Fg%25h%2D\u00E9%7E") },
        { "unreserved", AllowedCharacters::unreserved(), QStringLiteral("a%20b%26c%3Dd%2Be%2Ff%3Fg%25h-%C3%A9~") },
        { "custom", AllowedCharacters::custom(QStringLiteral("abc&\u00E9")),
            QStringLiteral("a%20b&c%3D%64%2B%65%2F%66%3F%67%25%68%2D%C3%A9%7E") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(percentEncode(sample, c.set), c.expected);
        // Decoding must restore the sample from every form, including the one where é was left
        // unencoded, so characters outside ASCII pass through unchanged.
        EXPECT_EQ(percentDecode(c.expected), sample);
    }
    // Four-byte characters, other scripts' digits and letters.
    EXPECT_EQ(
        percentEncode(QStringLiteral("\U0001F600"), AllowedCharacters::unreserved()), QStringLiteral("%F0%9F%98%80"));
    // Alphanumerics covers other scripts: the Arabic-Indic digit and the Chinese letter stay,
    // while the emoji becomes four encoded bytes.
    EXPECT_EQ(percentEncode(QStringLiteral("\u0663\u4E2D\U0001F600"), AllowedCharacters::alphanumerics()),
        QStringLiteral("\u0663\u4E2D%F0%9F%98%80"));
    EXPECT_EQ(percentEncode(QString(), AllowedCharacters::urlQuery()), QString());
    // A lone surrogate has no UTF-8 form.
    EXPECT_FALSE(percentEncode(QString(QChar(0xD800)) + QStringLiteral("a"), AllowedCharacters::urlQuery()));
    // Taking "&" out of the query set leaves its other delimiters allowed, which is what a single
    // query value needs if it must not end early at an "&".
    EXPECT_TRUE(AllowedCharacters::urlQuery().remove(QStringLiteral("&")).allows(U'='));
    EXPECT_FALSE(AllowedCharacters::urlQuery().remove(QStringLiteral("&")).allows(U'&'));
}

TEST(TextPercent, DecodingRefusesMalformedInput)
{
    EXPECT_EQ(percentDecode(QStringLiteral("caf%c3%a9")), QStringLiteral("caf\u00E9")); // lower-case hex too
    EXPECT_EQ(percentDecode(QStringLiteral("a+b")), QStringLiteral("a+b")); // plus is not a space here
    EXPECT_EQ(percentDecode(QString()), QString());
    EXPECT_EQ(percentDecode(QStringLiteral("%EF%BB%BFx")), QStringLiteral("\uFEFFx")); // a leading BOM is kept
    const QString malformed[] = {
        QStringLiteral("%"),
        QStringLiteral("abc%"),
        QStringLiteral("abc%4"),
        QStringLiteral("%G0"),
        QStringLiteral("%%20"),
        QStringLiteral("%C3"), // truncated sequence
        QStringLiteral("%C3%28"), // bad continuation
        QStringLiteral("%FF"),
        QStringLiteral("%ED%A0%80"), // an encoded surrogate
        QStringLiteral("%C0%AF"), // overlong slash
        QString(QChar(0xDC00)),
    };
    // One bad escape or byte sequence refuses the whole text; no partly decoded result is
    // returned. In "%%20" the first percent sign is followed by "%2", which is not a pair of hex
    // digits.
    for (const QString& m : malformed) {
        SCOPED_TRACE(m.toStdString());
        EXPECT_FALSE(percentDecode(m).has_value());
    }
}

TEST(TextBool, ReadsTextAsAFlag)
{
    // These fit one rule: skip leading spaces and tabs, then at most one sign, then zeros, and
    // look at the next character. A digit from 1 to 9 or a y or t in either case means true, and
    // what follows is ignored. So "-0007" is true by its 7 and "9lives" by its 9.
    const QSet<QString> truthy = { QStringLiteral("Y"), QStringLiteral("yes"), QStringLiteral("true"),
        QStringLiteral("T"), QStringLiteral("1"), QStringLiteral("9lives"), QStringLiteral("-0007"),
        QStringLiteral("+1"), QStringLiteral("  \tyes"), QStringLiteral("\u00A0true"), QStringLiteral("0001") };
    // The same rule fails here: "0.5" stops at the point, "+-1" has a second sign, a newline is
    // not among the skipped spaces, and an Arabic-Indic digit does not count as one.
    const QSet<QString> falsy = { QString(), QStringLiteral("no"), QStringLiteral("false"), QStringLiteral("0"),
        QStringLiteral("00"), QStringLiteral("0.5"), QStringLiteral("+-1"), QStringLiteral("--1"), QStringLiteral("-"),
        QStringLiteral("   "), QStringLiteral("\ntrue"), QStringLiteral("x1"), QStringLiteral("\u0661") };
    for (const QString& t : truthy)
        EXPECT_TRUE(boolValue(t)) << t.toStdString();
    for (const QString& f : falsy)
        EXPECT_FALSE(boolValue(f)) << f.toStdString();
}

TEST(TextUuid, IsUpperCaseVersionFour)
{
    // The fixed 4 opening the third group is the version, and the 8, 9, A or B opening the fourth
    // is the variant.
    const QRegularExpression shape(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    const QString a = uuidString();
    EXPECT_TRUE(shape.match(a).hasMatch()) << a.toStdString();
    // A second call must give a new value, not a stored one.
    EXPECT_NE(a, uuidString());
}

TEST(TextRegex, WholeTextMatchVersusSearch)
{
    const QString email = QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}");
    struct Case
    {
        QString text;
        bool whole, anywhere;
    };
    // The row ending in a newline needs a strict end anchor: "$" would also match just before a
    // final newline and accept it as a whole match.
    const Case cases[] = {
        { QStringLiteral("jo@example.com"), true, true },
        { QStringLiteral("  jo@example.com"), false, true },
        { QStringLiteral("jo@example.com trailing"), false, true },
        { QStringLiteral("jo@example.com\n"), false, true },
        { QStringLiteral("jo@example"), false, false },
        { QString(), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(matchesWhole(c.text, email), c.whole);
        EXPECT_EQ(containsMatch(c.text, email), c.anywhere);
    }
    // Alternation must not stop at the first alternative that matches a prefix.
    EXPECT_TRUE(matchesWhole(QStringLiteral("ab"), QStringLiteral("a|ab")));
    // Matching respects case unless the option is passed, as the next line does.
    EXPECT_FALSE(matchesWhole(QStringLiteral("FT2"), QStringLiteral("ft(2)")));
    EXPECT_TRUE(matchesWhole(QStringLiteral("FT2"), QStringLiteral("ft(2)"), RegexCaseInsensitive));
    // Unicode-aware classes, as the platform's engine has them.
    EXPECT_TRUE(matchesWhole(QStringLiteral("\u0663"), QStringLiteral("\\d")));
    // Ignoring case has to work beyond ASCII too: É matches é.
    EXPECT_TRUE(matchesWhole(QStringLiteral("\u00C9"), QStringLiteral("\u00E9"), RegexCaseInsensitive));
}

TEST(TextRegex, MatchRangesAndGroups)
{
    const QString text = QStringLiteral("\U0001F600 1st and 22nd ");
    const auto first = firstMatch(text, QStringLiteral("\\d(st|nd|rd|th)\\s"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->range, (TextRange { 3, 4 })); // UTF-16 offsets: the emoji takes two units
    // Entry 0 is the whole match, including the space the pattern requires, and the groups follow
    // from index 1. captureRanges uses the same numbering.
    EXPECT_EQ(first->captures, (QStringList { QStringLiteral("1st "), QStringLiteral("st") }));
    EXPECT_EQ(first->captureRanges.at(1), (TextRange { 4, 2 }));

    const QList<RegexMatch> all = allMatches(text, QStringLiteral("\\d(st|nd|rd|th)\\s"));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.at(1).range, (TextRange { 12, 4 })); // "2nd ", the second digit of 22

    // A group that took no part keeps its slot, with empty text and a location of -1, so group
    // numbers still line up with the pattern. The location is what tells it from a group that
    // matched nothing.
    const auto optional = firstMatch(QStringLiteral("b"), QStringLiteral("(a)?b"));
    ASSERT_TRUE(optional);
    EXPECT_EQ(optional->captures.size(), 2);
    EXPECT_EQ(optional->captures.at(1), QString());
    EXPECT_EQ(optional->captureRanges.at(1).location, -1);
    EXPECT_FALSE(firstMatch(QStringLiteral("abc"), QStringLiteral("x")));
    // An empty match is found before each of the three letters and once at the end, which makes
    // four. The search must step forward after each, or it would never finish.
    EXPECT_EQ(allMatches(QStringLiteral("abc"), QStringLiteral("")).size(), 4); // empty matches advance
}

TEST(TextRegex, ReplaceAllExpandsDollarTemplates)
{
    struct Case
    {
        QString text, pattern, templ;
        int options;
        QString expected;
    };
    // A group number takes only as many digits as the pattern has groups: with one group, "$12" is
    // group 1 followed by a literal 2. A backslash makes the next character literal, and a lone
    // "$" or backslash at the end stands for itself. Only the matched part is replaced, so
    // "nebulae" keeps its last e after the inserted "nebulae". In the last row "a*" matches all of
    // "aaa" and then once more, empty, at the end, giving two dashes.
    const Case cases[] = {
        { QStringLiteral("5ft by 10ft"), QStringLiteral("([0-9])ft"), QStringLiteral("$1'"), 0,
            QStringLiteral("5' by 10'") },
        { QStringLiteral("<b>bold</b> text"), QStringLiteral("<[^>]+>"), QString(), 0, QStringLiteral("bold text") },
        { QStringLiteral("Person"), QStringLiteral("^(p)erson$"), QStringLiteral("$1eople"), RegexCaseInsensitive,
            QStringLiteral("People") },
        { QStringLiteral("BUS"), QStringLiteral("s$"), QStringLiteral("$1ses"), RegexCaseInsensitive,
            QStringLiteral("BUses") }, // no group 1: empty
        { QStringLiteral("cat"), QStringLiteral("$"), QStringLiteral("$1s"), 0, QStringLiteral("cats") },
        { QStringLiteral("man"), QStringLiteral("^(|wo)man$"), QStringLiteral("$1men"), 0, QStringLiteral("men") },
        { QStringLiteral("taxis"), QStringLiteral("(ax)is"), QStringLiteral("$1es"), 0, QStringLiteral("taxes") },
        { QStringLiteral("nebulae"), QStringLiteral("(nebul)a"), QStringLiteral("$1ae"), 0,
            QStringLiteral("nebulaee") },
        { QStringLiteral("a1"), QStringLiteral("(a)(1)"), QStringLiteral("\\$1=$2$"), 0, QStringLiteral("$1=1$") },
        { QStringLiteral("ab"), QStringLiteral("(a)"), QStringLiteral("$12"), 0, QStringLiteral("a2b") },
        { QStringLiteral("ab"), QStringLiteral("(a)"), QStringLiteral("$0$0"), 0, QStringLiteral("aab") },
        { QStringLiteral("ab"), QStringLiteral("(a)"), QStringLiteral("\\\\"), 0, QStringLiteral("\\b") },
        { QStringLiteral("ab"), QStringLiteral("(a)"), QStringLiteral("x\\"), 0, QStringLiteral("x\\b") },
        { QStringLiteral("aaa"), QStringLiteral("a*"), QStringLiteral("-"), 0, QStringLiteral("--") },
    };
    for (const Case& c : cases) {
        // The trace names text, pattern and template, because several rows share the same text.
        SCOPED_TRACE((c.text + QStringLiteral(" / ") + c.pattern + QStringLiteral(" / ") + c.templ).toStdString());
        EXPECT_EQ(replaceAll(c.text, c.pattern, c.templ, c.options), c.expected);
    }
}

TEST(TextRegex, InvalidPatternsNeverMatch)
{
    // Each of these fails to compile: an open group, an open class, a reversed range, a quantifier
    // with nothing to repeat, a group name used twice and a trailing backslash.
    const QString broken[] = { QStringLiteral("("), QStringLiteral("[a-"), QStringLiteral("a{2,1}"),
        QStringLiteral("*"), QStringLiteral("(?<n>a)(?<n>b)"), QStringLiteral("\\") };
    for (const QString& p : broken) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_FALSE(compileRegex(p));
        EXPECT_FALSE(matchesWhole(QStringLiteral("a"), p));
        EXPECT_FALSE(containsMatch(QStringLiteral("a"), p));
        EXPECT_FALSE(firstMatch(QStringLiteral("a"), p));
        EXPECT_TRUE(allMatches(QStringLiteral("a"), p).isEmpty());
        // With a broken pattern the text comes back unchanged, so a caller cannot tell this from a
        // pattern that matched nothing; compileRegex() can.
        EXPECT_EQ(replaceAll(QStringLiteral("a(b"), p, QStringLiteral("x")), QStringLiteral("a(b"));
        // The overloads that take a ready QRegularExpression skip compileRegex(), so they must
        // deal with an invalid object themselves.
        const QRegularExpression invalid(p);
        EXPECT_FALSE(matchesWhole(QStringLiteral("a"), invalid));
        EXPECT_EQ(replaceAll(QStringLiteral("a"), invalid, QStringLiteral("x")), QStringLiteral("a"));
    }
}

TEST(TextNumbers, WholeNumbersAreSignAndDigitsOnly)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> value;
    };
    // The largest qint64 is accepted, and one more is refused instead of being clamped. Leading
    // zeros do not switch to octal, so "007" is 7. Arabic-Indic digits are refused here, although
    // isDecimalDigit() accepts them.
    const Case cases[] = {
        { "422", 422 }, { "+7", 7 }, { "-12", -12 }, { "007", 7 }, { "9223372036854775807", Q_INT64_C(9223372036854775807) },
        { "9223372036854775808", std::nullopt }, { "", std::nullopt }, { "+", std::nullopt }, { " 1", std::nullopt },
        { "1.0", std::nullopt }, { "1e3", std::nullopt }, { "١٢", std::nullopt }, { "--1", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table's text is UTF-8, since one row holds digits outside ASCII.
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text)), c.value);
    }
}

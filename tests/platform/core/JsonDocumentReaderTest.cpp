#include "platform/core/JsonDocumentReader.h"
#include "support/TestPaths.h"

#include <QCborValue>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

using platform::json::readDocument;

namespace {

// Qt's own reading of `text`, or nothing when Qt refuses it.
std::optional<QJsonValue> qtReading(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// Two values alike to the last detail a reader can see: integers stay integers and doubles
// doubles (QJsonValue's == takes 4 and 4.0 as equal), and keys in the same order.
QByteArray exactly(const QJsonValue& value)
{
    return QCborValue::fromJsonValue(value).toCbor();
}

// Every text this reader reads must read as Qt reads it; a text Qt refuses it must leave alone.
void expectAsQt(const QByteArray& text)
{
    const std::optional<QJsonValue> mine = readDocument(text);
    if (!mine)
        return;
    const std::optional<QJsonValue> qt = qtReading(text);
    ASSERT_TRUE(qt.has_value()) << "read what Qt refuses: " << text.left(200).toStdString();
    EXPECT_EQ(exactly(*mine), exactly(*qt)) << text.left(200).toStdString();
}

} // namespace

TEST(JsonDocumentReader, ReadsWhatAnswersAreMadeOfAsQtDoes)
{
    const QByteArray texts[] = {
        R"({})",
        R"([])",
        "  \r\n\t[ 1 , 2 ]\n ",
        R"({"a":1,"b":[],"c":{},"d":[{}],"e":"","f":null,"g":true,"h":false})",
        R"([0,-0,1,-1,12.0,-0.0,0.5,1e2,1E+2,2.5e-3,9223372036854775807,-9223372036854775808,
            9223372036854775808,-9223372036854775809,18446744073709551616,1.0000000000000002,
            123456789012345678901234567890,9007199254740993,4.0e0,1e308,-1.7976931348623157e308])",
        // Keys out of order, and a key given twice: sorted, the last value kept.
        R"({"zeta":1,"alpha":2,"mid":{"b":1,"a":2},"alpha":3,"":4})",
        R"({"k":{"inner":1},"k":[1,2],"k":"last"})",
        // Strings beyond ASCII, and with every escape.
        R"(["Café", "東京", "emoji 🏠", "\"quoted\" \\ \/ \b\f\n\r\t", "\u00e9\u6771\ud83c\udfe0", "\ud800 alone",
            "mixed é \n", "Park & Slope = #1"])",
        // Control characters as they stand, which Qt takes.
        "[\"tab\there\", \"bell\x07\"]",
        R"({"list":[[[[[[[[[[1]]]]]]]]]],"deep":{"a":{"b":{"c":{"d":[{"e":null}]}}}}})",
    };
    for (const QByteArray& text : texts) {
        const std::optional<QJsonValue> mine = readDocument(text);
        ASSERT_TRUE(mine.has_value()) << text.toStdString();
        const std::optional<QJsonValue> qt = qtReading(text);
        ASSERT_TRUE(qt.has_value()) << text.toStdString();
        EXPECT_EQ(exactly(*mine), exactly(*qt)) << text.toStdString();
    }
}

TEST(JsonDocumentReader, LeavesToQtWhatItDoesNotRead)
{
    // Each is either refused by Qt or read by its lenient rules; this reader gives nothing, so the
    // caller's fallback to Qt answers as before.
    const QByteArray texts[] = {
        "",
        "   ",
        "1",
        "\"text\"",
        "\xEF\xBB\xBF{}",
        "{} x",
        "{}{}",
        "[1,]",
        "{\"a\":1,}",
        "[1 2]",
        "{\"a\" 1}",
        "[.5]",
        "[1.]",
        "[+1]",
        "[01]",
        "[-]",
        "[1e]",
        "[1e400]",
        "[1e-400]",
        "[4.9e-324]",
        "[NaN]",
        "[Infinity]",
        "[tru]",
        "[nul]",
        "[\"\\x\"]",
        "[\"\\u12\"]",
        "[\"\\u12G4\"]",
        "{\"caf\xC3\xA9\":1}",
        "{\"a\\\"b\":1}",
        "[\"\xC3\"]",
        "[\"\xC0\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xFF\"]",
        "[\"unterminated",
        "[[[",
        "{\"a\":",
    };
    for (const QByteArray& text : texts)
        EXPECT_FALSE(readDocument(text).has_value()) << text.toStdString();
}

TEST(JsonDocumentReader, NestingBeyondItsDepthIsLeftToQt)
{
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_TRUE(readDocument(nested(400)).has_value());
    EXPECT_FALSE(readDocument(nested(600)).has_value());
    // Qt's own limit: a text deeper than it is refused by Qt, and never read here.
    EXPECT_FALSE(readDocument(nested(2000)).has_value());
}

TEST(JsonDocumentReader, WhatItGivesIsAnOrdinaryValue)
{
    const std::optional<QJsonValue> value = readDocument(R"({"b":{"x":[1,"two",{"three":3}]},"a":"é"})");
    ASSERT_TRUE(value.has_value());
    QJsonObject object = value->toObject();
    EXPECT_EQ(object.keys(), (QStringList { "a", "b" }));
    EXPECT_EQ(object.value("a").toString(), QString::fromUtf8("é"));
    EXPECT_EQ(object.value("b").toObject().value("x").toArray().at(2).toObject().value("three").toInt(), 3);

    // Changed copies detach and leave the reading as it was.
    const QJsonObject original = object;
    object.insert("c", 3);
    object.remove("a");
    QJsonObject inner = object.value("b").toObject();
    inner.insert("y", true);
    object.insert("b", inner);
    EXPECT_EQ(QJsonDocument(original).toJson(QJsonDocument::Compact), QByteArray(R"({"a":"é","b":{"x":[1,"two",{"three":3}]}})"));
    EXPECT_EQ(QJsonDocument(object).toJson(QJsonDocument::Compact), QByteArray(R"({"b":{"x":[1,"two",{"three":3}],"y":true},"c":3})"));
}

namespace {

// A random JSON text: nested objects and lists, keys out of order and repeated, numbers of every
// form, strings with escapes and characters beyond ASCII, and space in random places.
class RandomJson {
public:
    explicit RandomJson(unsigned seed)
        : m_random(seed)
    {
    }

    QByteArray document()
    {
        QByteArray out;
        container(out, 0, pick(2) == 0);
        return out;
    }

private:
    std::mt19937 m_random;

    int pick(int n) { return int(m_random() % unsigned(n)); }

    void space(QByteArray& out)
    {
        static const char* spaces[] = { "", "", "", " ", "\n  ", "\t", "\r\n" };
        out += spaces[pick(7)];
    }

    void container(QByteArray& out, int depth, bool object)
    {
        out += object ? '{' : '[';
        const int count = depth > 4 ? 0 : pick(6);
        static const char* keys[] = { "id", "address", "a", "b", "zeta", "price", "Price", "", "a b", "id" };
        for (int i = 0; i < count; ++i) {
            if (i)
                out += ',';
            space(out);
            if (object) {
                out += '"';
                out += keys[pick(10)];
                out += '"';
                space(out);
                out += ':';
                space(out);
            }
            value(out, depth + 1);
            space(out);
        }
        out += object ? '}' : ']';
    }

    void value(QByteArray& out, int depth)
    {
        static const char* numbers[] = { "0", "-0", "7", "-12", "12.0", "0.25", "-3.5e2", "1e-7", "4E+3",
            "9223372036854775807", "9223372036854775808", "-9223372036854775809", "2.000", "1e19", "-0.0",
            "3.14159265358979323846", "1.7976931348623157e308" };
        static const char* strings[] = { "\"\"", "\"plain\"", "\"Caf\xC3\xA9\"", "\"\\n\\t\\\"\\\\\\/\"",
            "\"\\u00e9\\ud83c\\udfe0\"", "\"\xF0\x9F\x8F\xA0 home\"", "\"a\\u0000b\"", "\"x & y = #z\"" };
        switch (pick(8)) {
        case 0:
        case 1:
            container(out, depth, pick(2) == 0);
            break;
        case 2:
        case 3:
            out += numbers[pick(17)];
            break;
        case 4:
        case 5:
            out += strings[pick(8)];
            break;
        case 6:
            out += pick(2) ? "true" : "false";
            break;
        default:
            out += "null";
            break;
        }
    }
};

} // namespace

TEST(JsonDocumentReader, RandomTextsReadAsQtReadsThem)
{
    RandomJson random(20261219);
    int read = 0;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray text = random.document();
        const std::optional<QJsonValue> mine = readDocument(text);
        ASSERT_TRUE(mine.has_value()) << text.toStdString();
        const std::optional<QJsonValue> qt = qtReading(text);
        ASSERT_TRUE(qt.has_value()) << text.toStdString();
        ASSERT_EQ(exactly(*mine), exactly(*qt)) << text.toStdString();
        ++read;
    }
    EXPECT_EQ(read, 3000);
}

TEST(JsonDocumentReader, DamagedTextsAreReadAsQtReadsThemOrLeftToIt)
{
    // Cuts and changed bytes in valid texts: whatever this reader still reads must be what Qt
    // reads, and nothing Qt refuses may come out of it.
    RandomJson random(7);
    std::mt19937 damage(11);
    static const char bytes[] = { '"', '\\', ',', ':', '[', ']', '{', '}', '0', '-', '.', 'e', ' ', '\x80', '\xC3', 'u' };
    for (int i = 0; i < 3000; ++i) {
        QByteArray text = random.document();
        if (text.size() < 3)
            continue;
        switch (damage() % 3) {
        case 0:
            text.truncate(qsizetype(damage() % unsigned(text.size())));
            break;
        case 1:
            text[qsizetype(damage() % unsigned(text.size()))] = bytes[damage() % sizeof bytes];
            break;
        default:
            text.insert(qsizetype(damage() % unsigned(text.size())), bytes[damage() % sizeof bytes]);
            break;
        }
        expectAsQt(text);
        if (HasFatalFailure())
            return;
    }
}

TEST(JsonDocumentReader, AResultsPageAsTheStandInSendsIt)
{
    QFile file(testsupport::testDataPath(u"/json/results-page.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const std::optional<QJsonValue> mine = readDocument(text);
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(exactly(*mine), exactly(*qtReading(text)));
}

/*
 * Checks the typed reads over QJsonObject, and parsing and serializing of JSON text. The reads
 * share one sample object whose keys name the kind of value they hold. A read that finds another
 * kind, or no entry, gives an empty result instead of converting.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
QJsonObject sample()
{
    // value() throws if the text does not parse, so a broken sample fails the test that asked for
    // it.
    return json::parse(R"({
        "text": "4", "int": 4, "real": 4.5, "wholeReal": 4.0, "big": 9007199254740993,
        "huge": 1e30, "yes": true, "no": false, "one": 1, "zero": 0, "two": 2, "nil": null,
        "list": [1, 2], "objects": [{"a": 1}, {"b": 2}], "mixed": [{"a": 1}, 3],
        "strings": ["a", "b"], "notStrings": ["a", 1], "obj": {"k": "v"}, "empty": []
    })").value().toObject();
}
} // namespace

TEST(Json, EachReadTakesOnlyItsOwnKind)
{
    const QJsonObject o = sample();
    // text only from strings
    EXPECT_EQ(json::string(o, u"text"), QString("4"));
    EXPECT_FALSE(json::string(o, u"int"));
    EXPECT_FALSE(json::string(o, u"nil"));
    EXPECT_FALSE(json::string(o, u"absent"));
    // integers: whole numbers that fit 64 bits, kept exact
    EXPECT_EQ(json::integer(o, u"int"), 4);
    // 4.0 is accepted because its value is whole, while 4.5 below is refused rather than cut to 4.
    EXPECT_EQ(json::integer(o, u"wholeReal"), 4);
    // This is 2^53 + 1, which a double cannot hold; reading it by way of one would give
    // 9007199254740992.
    EXPECT_EQ(json::integer(o, u"big"), Q_INT64_C(9007199254740993));
    EXPECT_FALSE(json::integer(o, u"real"));
    EXPECT_FALSE(json::integer(o, u"huge"));
    EXPECT_FALSE(json::integer(o, u"text"));
    EXPECT_FALSE(json::integer(o, u"yes"));
    // doubles: any number, nothing else
    EXPECT_EQ(json::number(o, u"real"), 4.5);
    EXPECT_EQ(json::number(o, u"int"), 4.0);
    EXPECT_FALSE(json::number(o, u"text"));
    EXPECT_FALSE(json::number(o, u"nil"));
    // booleans: true/false and the numbers 0 and 1
    EXPECT_EQ(json::boolean(o, u"yes"), true);
    EXPECT_EQ(json::boolean(o, u"no"), false);
    EXPECT_EQ(json::boolean(o, u"one"), true);
    EXPECT_EQ(json::boolean(o, u"zero"), false);
    EXPECT_FALSE(json::boolean(o, u"two"));
    EXPECT_FALSE(json::boolean(o, u"text"));
    // containers
    EXPECT_TRUE(json::object(o, u"obj"));
    EXPECT_FALSE(json::object(o, u"list"));
    EXPECT_EQ(json::array(o, u"list")->size(), 2);
    EXPECT_FALSE(json::array(o, u"obj"));
    EXPECT_TRUE(json::isNull(o, u"nil"));
    // A missing key is not a null, so callers can tell "sent as null" from "not sent".
    EXPECT_FALSE(json::isNull(o, u"absent"));
}

TEST(Json, ListsOfObjectsOrTextsAreAllOrNothing)
{
    const QJsonObject o = sample();
    auto objects = json::arrayOfObjects(o, u"objects");
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 2);
    EXPECT_TRUE(objects->at(1).contains("b"));
    // One number among the objects refuses the whole list, so a caller does not get a shortened
    // one. An empty list is still a list, of size 0.
    EXPECT_FALSE(json::arrayOfObjects(o, u"mixed"));
    EXPECT_EQ(json::arrayOfObjects(o, u"empty")->size(), 0);
    EXPECT_EQ(json::arrayOfStrings(o, u"strings"), QStringList({"a", "b"}));
    EXPECT_FALSE(json::arrayOfStrings(o, u"notStrings"));
}

TEST(Json, ParsesFragmentsOnlyWhenAsked)
{
    struct Case { QByteArray text; bool fragment; };
    const Case cases[] = { {"4", true}, {"\"text\"", true}, {"true", true}, {"null", true}, {"  4.5 ", true},
                           {"{}", false}, {"[1]", false} };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // With fragments off, the top level must be an object or an array.
        EXPECT_EQ(json::parse(c.text, false).has_value(), !c.fragment);
        EXPECT_TRUE(json::parse(c.text, true).has_value());
    }
    EXPECT_EQ(json::parse("4", true)->toInteger(), 4);
    // A parsed null is a value, distinct from the empty result that reports a failure.
    EXPECT_TRUE(json::parse("null", true)->isNull());
}

TEST(Json, RefusesBadTextWithAReason)
{
    // Fragments are allowed in this loop, so "4 5" is refused for its trailing text and not for
    // being a bare number.
    const QByteArray cases[] = { "", "{", "[1,]", "4 5", "{\"a\":}", "nul", "\xff\xfe", "] [" };
    for (const QByteArray& text : cases) {
        QString error;
        EXPECT_FALSE(json::parse(text, true, &error)) << text.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Json, SerializesCompactlyIncludingFragments)
{
    EXPECT_EQ(json::serialize(QJsonObject { { "a", 1 } }), QByteArray("{\"a\":1}"));
    EXPECT_EQ(json::serialize(QJsonArray { 1, "x" }), QByteArray("[1,\"x\"]"));
    EXPECT_EQ(json::serialize(QJsonValue("x")), QByteArray("\"x\""));
    EXPECT_EQ(json::serialize(QJsonValue(2.5)), QByteArray("2.5"));
    EXPECT_EQ(json::shortestText(0.1), QString("0.1"));
}

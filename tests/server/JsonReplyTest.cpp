/*
 * Runs `standin::withMembers` over a table of object texts with one fixed list of three members,
 * and compares each result with the exact text expected, or with no result for text that is not a
 * whole object. A result that does come back is also parsed by Qt, so an expected text that was
 * itself malformed JSON would fail too.
 */
#include "http/JsonReply.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

struct MembersCase
{
    const char* name;
    std::string object;
    std::optional<std::string> expected;
};

// Members are set at the top level only: the same names nested inside values, inside strings (with
// escaped quotes and braces) or in arrays are kept as they stand, and every value kind is skipped whole.
TEST(JsonReplyMembers, SetsTopLevelMembersAndKeepsEverythingNested)
{
    // The values are raw JSON text, not plain strings, so a string value carries its own quotes:
    // `"\"Listing\""` stands for the text Listing.
    const std::vector<std::pair<std::string, std::string>> members { { "id", "7" }, { "type", "\"Listing\"" },
        { "tags", "[{\"name\":\"a\"}]" } };
    // The expected texts fix the order as well: members that keep their place come first, then the
    // new ones in the order of `members`. In "replaced and kept" the old id 3 and the empty tags
    // go, price and x stay, and id 7 follows them. White space within a kept member stays, as in
    // `"n" : [ 1 , 2 ]`, while that around it goes.
    const std::vector<MembersCase> cases {
        { "empty", "{}", R"({"id":7,"type":"Listing","tags":[{"name":"a"}]})" },
        { "replaced and kept", R"({"id":3,"price":12.5,"tags":[],"x":null})",
            R"({"price":12.5,"x":null,"id":7,"type":"Listing","tags":[{"name":"a"}]})" },
        { "nested names kept",
            R"({"similar":[{"id":1,"tags":["q"]}],"building":{"type":"Co-op","id":2},"ok":true})",
            R"({"similar":[{"id":1,"tags":["q"]}],"building":{"type":"Co-op","id":2},"ok":true,"id":7,"type":"Listing","tags":[{"name":"a"}]})" },
        { "strings with quotes and braces",
            R"({"d":"say \"}\" and {[","tags":"a,\"b\"","e":"\\"})",
            R"({"d":"say \"}\" and {[","e":"\\","id":7,"type":"Listing","tags":[{"name":"a"}]})" },
        { "white space", " { \"id\" : 3 , \"n\" : [ 1 , 2 ] } ",
            R"({"n" : [ 1 , 2 ],"id":7,"type":"Listing","tags":[{"name":"a"}]})" },
        { "not an object", "[1,2]", std::nullopt },
        { "cut short", R"({"id":3,"n":[1,2)", std::nullopt },
        { "no closing brace", R"({"id":3)", std::nullopt },
        { "empty text", "", std::nullopt },
    };
    for (const MembersCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> got = standin::withMembers(c.object, members);
        EXPECT_EQ(got, c.expected);
        if (got) {
            QJsonParseError error;
            QJsonDocument::fromJson(QByteArray::fromStdString(*got), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << *got;
        }
    }
}

} // namespace

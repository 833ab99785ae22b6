/*
 * Builds tags from JSON literals or from plain text and checks what they hold, with no server or
 * window involved. JSON passes through object() into Tag::fromRawData, whose optional is empty
 * when neither "name" nor "text" holds a string. Type, colour and client name are then read from
 * the tag as derived values. The later tests cover equality with hashing, the update parameters
 * and the raw values of the two enums. The tests share no state, so their order does not matter.
 */
#include "Veltmoor/Tags/Tag.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or whose top level is not an object, comes back as an empty object,
// the same input as the {} row. A literal must therefore be valid JSON for its case to test what
// it shows.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(Tag, ReadsEveryKeyOfTheServer)
{
    const std::optional<Tag> tag = Tag::fromRawData(object(R"({"id": 7, "name": "Lofts", "taggings_count": 3,
        "tagger_id": 17, "alert": true, "client_id": 9, "full_name": "Cara Diaz", "context": "system"})"));
    // Stops the test here when there is no tag, since the lines below dereference the optional.
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->id, 7);
    EXPECT_EQ(tag->name, "Lofts");
    EXPECT_EQ(tag->originalName, "Lofts");
    EXPECT_EQ(tag->taggingsCount, 3);
    // The server sends the number 17; the tag keeps it as text.
    EXPECT_EQ(tag->taggerID, "17");
    EXPECT_TRUE(tag->isAlerted);
    EXPECT_EQ(tag->clientID, 9);
    EXPECT_EQ(tag->clientFullName, "Cara Diaz");
    EXPECT_EQ(tag->context, TagContext::System);
    EXPECT_FALSE(tag->isSelected);
    EXPECT_EQ(tag->type(), TagType::sharedWithClient);
    EXPECT_EQ(tag->clientName(), "Cara Diaz");
    // The colour follows the context while the type follows client_id, so this shared tag is grey
    // because it is also a system tag.
    EXPECT_EQ(tag->color(), UIColor::grayImage());
    EXPECT_EQ(tag->tagViewMode(), TagViewMode::labelAndButton);
}

// The reading rules, one object per case.
TEST(Tag, ReadingTable)
{
    // Rows that expect no tag end after isTag; their remaining fields are value-initialised and
    // never compared.
    struct Case
    {
        const char* json;
        bool isTag;
        QString name;
        // 0 when neither "id" nor "tag_id" gives a whole number: an "id" of 4.5 reads as 0, not 4.
        qint64 id;
        // -1 stands for a count that is absent or not a number, which keeps it apart from a real
        // count.
        qint64 count;
        TagContext context;
        std::optional<QString> tagger;
        bool alerted;
        TagType type;
        // Needs both a client_id and a non-empty full_name; either one alone leaves it empty.
        std::optional<QString> clientName;
    };
    const TagContext standard = TagContext::Standard;
    const TagContext system = TagContext::System;
    const QList<Case> cases {
        { R"({"text": "Pool", "tag_id": 7})", true, "Pool", 7, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": 5, "text": "Loft"})", true, "Loft", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": 5})", false },
        { R"({})", false },
        { R"({"text": ["B"], "id": 3})", false },
        // "id" as text is not read; "tag_id" is.
        { R"({"name": "A", "id": "12", "tag_id": 3})", true, "A", 3, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "id": 4, "tag_id": 3})", true, "A", 4, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "id": 4.5})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "context": "System"})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "context": "system"})", true, "A", 0, -1, system, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "context": 1})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "tagger_id": 42})", true, "A", 0, -1, standard, "42", false, TagType::otherTags, {} },
        { R"({"name": "A", "tagger_id": "42"})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "alert": true})", true, "A", 0, -1, standard, {}, true, TagType::otherTags, {} },
        { R"({"name": "A", "alert": "true"})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "taggings_count": 12})", true, "A", 0, 12, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "taggings_count": "12"})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        { R"({"name": "A", "client_id": 9})", true, "A", 0, -1, standard, {}, false, TagType::sharedWithClient, {} },
        { R"({"name": "A", "client_id": 9, "full_name": ""})", true, "A", 0, -1, standard, {}, false,
            TagType::sharedWithClient, {} },
        { R"({"name": "A", "client_id": 9, "full_name": "Cara"})", true, "A", 0, -1, standard, {}, false,
            TagType::sharedWithClient, "Cara" },
        { R"({"name": "A", "full_name": "Cara"})", true, "A", 0, -1, standard, {}, false, TagType::otherTags, {} },
        // Any text reads as it is.
        { R"({"name": "A&B = #1 🏠 Лофт"})", true, "A&B = #1 🏠 Лофт", 0, -1, standard, {}, false, TagType::otherTags,
            {} },
    };
    for (const Case& c : cases) {
        // Prints the row's JSON with a failure, as all rows share the same assertions.
        SCOPED_TRACE(c.json);
        const std::optional<Tag> tag = Tag::fromRawData(object(c.json));
        ASSERT_EQ(tag.has_value(), c.isTag);
        if (!tag)
            continue;
        EXPECT_EQ(tag->name, c.name);
        // Both names start out the same, whether the text came from "name" or from "text".
        EXPECT_EQ(tag->originalName, c.name);
        EXPECT_EQ(tag->id, c.id);
        EXPECT_EQ(tag->taggingsCount, c.count);
        EXPECT_EQ(tag->context, c.context);
        EXPECT_EQ(tag->taggerID, c.tagger);
        EXPECT_EQ(tag->isAlerted, c.alerted);
        EXPECT_EQ(tag->type(), c.type);
        EXPECT_EQ(tag->clientName(), c.clientName);
        EXPECT_EQ(tag->color(), c.context == TagContext::System ? UIColor::grayImage() : UIColor::tradewindLight());
    }
}

TEST(Tag, MadeOnTheDevice)
{
    const Tag tag(QStringLiteral("Viewing"));
    EXPECT_EQ(tag.id, 0);
    EXPECT_EQ(tag.idString(), "0");
    // A tag made from its text alone counts 1, unlike one read without a count, which has -1.
    EXPECT_EQ(tag.taggingsCount, 1);
    EXPECT_EQ(tag.context, TagContext::Standard);
    EXPECT_EQ(tag.color(), UIColor::tradewindLight());
    EXPECT_FALSE(tag.clientID);
    EXPECT_FALSE(tag.isAlerted);
    EXPECT_EQ(Tag(QStringLiteral("X"), 5).taggingsCount, 5);
    Tag negative(QStringLiteral("N"));
    negative.id = -4;
    EXPECT_EQ(negative.idString(), "-4");
}

TEST(Tag, EqualTagsHashEquallyWhateverTheirIds)
{
    Tag device(QStringLiteral("Pool"));
    Tag server = *Tag::fromRawData(object(R"({"id": 8, "name": "Pool", "taggings_count": 4})"));
    // The copies differ from the server's tag in one field each, so each comparison below tests
    // that field alone.
    Tag three = server;
    three.id = 3;
    Tag system = server;
    system.context = TagContext::System;
    EXPECT_EQ(device, server);
    EXPECT_EQ(three, server);
    EXPECT_NE(system, server);
    // QSet looks for an equal element only among matching hashes, so tags that compare equal must
    // also hash equally.
    EXPECT_EQ(qHash(device), qHash(server));
    // A device-made tag and the server's of the same text meet in a set.
    QSet<Tag> set { device, server, three, system };
    // device, server and three collapse into one element despite ids 0, 8 and 3 and counts 1 and
    // 4; system stays apart by its context, which makes 2.
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(set.contains(Tag(QStringLiteral("Pool"))));
    // originalName, not name, is the identity.
    Tag renamed = server;
    renamed.originalName = QStringLiteral("Pools");
    EXPECT_NE(renamed, server);
}

TEST(Tag, UpdateParametersCarryTheCurrentTextAndAlert)
{
    Tag tag = *Tag::fromRawData(object(R"({"id": 2, "name": "Old"})"));
    // Only originalName changes; name is still "Old", so the "name" parameter below shows which of
    // the two is sent.
    tag.originalName = QStringLiteral("New & better");
    tag.isAlerted = true;
    const QJsonObject params = tag.updateParams();
    // Exactly two keys: the id is not among the parameters.
    EXPECT_EQ(params.size(), 2);
    EXPECT_EQ(params.value("name"), QJsonValue("New & better"));
    EXPECT_EQ(params.value("alert"), QJsonValue(true));
}

TEST(Tag, EnumsTakeOnlyTheirRawValues)
{
    EXPECT_EQ(TagContext::fromRawValue("system"), TagContext(TagContext::System));
    EXPECT_EQ(TagContext::fromRawValue("tag"), TagContext(TagContext::Standard));
    // Matching is case-sensitive and gives an empty optional here, whereas fromRawData falls back
    // to Standard for an unknown context such as "System".
    EXPECT_FALSE(TagContext::fromRawValue("Tag"));
    EXPECT_EQ(TagType::fromRawValue(0), TagType(TagType::sharedWithClient));
    EXPECT_EQ(TagType::fromRawValue(1), TagType(TagType::otherTags));
    // 2 and -1 lie just outside the valid values 0 and 1 on either side.
    EXPECT_FALSE(TagType::fromRawValue(2));
    EXPECT_FALSE(TagType::fromRawValue(-1));
}

} // namespace

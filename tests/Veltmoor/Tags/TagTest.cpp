#include "Veltmoor/Tags/Tag.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(Tag, ReadsEveryKeyOfTheService)
{
    auto tag = Tag::fromRawData(object(R"({"id": 7, "name": "Lofts", "taggings_count": 3, "tagger_id": 17,
        "alert": true, "client_id": 9, "full_name": "Cara Diaz", "context": "system"})"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->objectId(), "7");
    EXPECT_EQ(tag->name(), "Lofts");
    EXPECT_EQ(tag->originalName(), "Lofts");
    EXPECT_EQ(tag->taggingsCount(), 3);
    EXPECT_EQ(tag->taggerId(), 17);
    EXPECT_EQ(tag->alert(), true);
    EXPECT_EQ(tag->clientId(), 9);
    EXPECT_EQ(tag->fullName(), "Cara Diaz");
    EXPECT_EQ(tag->context(), "system");
}

TEST(Tag, NameAndIdentifierFallBackAndOddValuesStayAbsent)
{
    struct Case
    {
        const char* json;
        bool isTag;
        QString name;
        QString id;
    };
    const QList<Case> cases {
        { R"({"text": "Viewing", "tag_id": 12})", true, "Viewing", "12" },
        { R"({"name": "A", "text": "B", "id": "x1", "tag_id": 4})", true, "A", "x1" },
        { R"({"name": "A", "id": null, "tag_id": "4"})", true, "A", "4" },
        { R"({"name": "", "id": 2})", true, "", "2" },
        { R"({"id": 3})", false, "", "" },
        { R"({"name": 5, "text": ["B"]})", false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto tag = Tag::fromRawData(object(c.json));
        ASSERT_EQ(bool(tag), c.isTag);
        if (!tag)
            continue;
        EXPECT_EQ(tag->name(), c.name);
        EXPECT_EQ(tag->objectId(), c.id);
    }
    // Only real booleans and whole numbers count.
    auto loose = Tag::fromRawData(object(R"({"name": "A", "alert": "true", "taggings_count": "3", "tagger_id": 1.5})"));
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->alert());
    EXPECT_FALSE(loose->taggingsCount());
    EXPECT_FALSE(loose->taggerId());
}

} // namespace

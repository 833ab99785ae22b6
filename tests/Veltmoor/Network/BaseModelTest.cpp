/*
 * Checks how a record takes its identifier from JSON, carries it through a keyed archive and is
 * compared by it. Records are built from parsed JSON text; the archive tests then restore them
 * through one shared helper, or open the archive with a root reader to see what was really
 * written. Small subclasses differ in class name, accessor or encoding, so that a test can tell
 * which of these decides the result.
 */
#include "Veltmoor/Network/BaseModel.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

// Text that is not a JSON object gives an empty object and no failure, so a mistyped case would
// look like a record without an identifier.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A record of another class, to check that equality ignores the class.
class OtherRecord : public BaseModel
{
public:
    using BaseModel::BaseModel;
    static QString codingClassName() { return QStringLiteral("Test.OtherRecord"); }
    QString archivedClassName() const override { return codingClassName(); }
};

// A record whose identifier accessor is overridden: encoding goes through the accessor.
class PrefixedRecord : public BaseModel
{
public:
    using BaseModel::BaseModel;
    QString objectId() const override { return "p-" + BaseModel::objectId(); }
};

// Asks for a plain BaseModel whatever the class of the record passed in. The result is null when
// the archive is refused, so callers assert on it before reading.
std::shared_ptr<BaseModel> roundTrip(const BaseModel& record)
{
    return platform::KeyedUnarchiver::unarchivedObject<BaseModel>(platform::KeyedArchiver::archivedData(record));
}

} // namespace

TEST(BaseModel, IdentifierFromJson)
{
    struct Case
    {
        const char* json;
        const char* objectId;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so that case passes only if whole
    // numbers are not read through a double. 12.0 counts as whole, 12.5 does not, and an empty
    // text is kept rather than turned into "NA".
    const QList<Case> cases = {
        { R"({"id": "abc"})", "abc" },
        { R"({"id": ""})", "" },
        { R"({"id": 1234})", "1234" },
        { R"({"id": -17})", "-17" },
        { R"({"id": 12.0})", "12" },
        { R"({"id": 9007199254740993})", "9007199254740993" },
        { R"({"id": 12.5})", "NA" },
        { R"({"id": null})", "NA" },
        { R"({"id": [1]})", "NA" },
        { R"({"id": {"a": 1}})", "NA" },
        { R"({"id": true})", "NA" },
        { R"({})", "NA" },
        { R"({"ID": "abc"})", "NA" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(BaseModel(parse(c.json)).objectId(), QString::fromUtf8(c.objectId));
    }
    // A record made without JSON has "0", which keeps it apart from one whose JSON held no usable
    // identifier.
    EXPECT_EQ(BaseModel().objectId(), QStringLiteral("0"));
    EXPECT_EQ(BaseModel::kObjectIdKey, QStringLiteral("id"));
}

TEST(BaseModel, ArchiveKeepsTheIdentifier)
{
    const BaseModel record(parse(R"({"id": 77})"));
    auto restored = roundTrip(record);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->objectId(), QStringLiteral("77"));

    // The archive holds exactly one text under "id".
    auto reader = platform::KeyedUnarchiver::rootReader(platform::KeyedArchiver::archivedData(record));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->allKeys(), QStringList({ "id" }));
    // The number 77 became text when the record was built, hence the quoted "77" here.
    EXPECT_EQ(BaseModel::decodeToDict(*reader), parse(R"({"id": "77"})"));

    // The accessor decides what is written.
    const PrefixedRecord prefixed(parse(R"({"id": "x"})"));
    auto restoredPrefixed = roundTrip(prefixed);
    ASSERT_TRUE(restoredPrefixed);
    // The prefix appears once: it was written by the accessor, and the restored plain record adds
    // none. A restored PrefixedRecord would answer "p-p-x".
    EXPECT_EQ(restoredPrefixed->objectId(), QStringLiteral("p-x"));
}

TEST(BaseModel, ArchiveWithoutATextIdentifierRestoresAsNA)
{
    // Both local classes keep the archived class name of BaseModel, so the archive is accepted and
    // only the identifier is wrong in kind or absent.
    class Numbered : public BaseModel
    {
    public:
        using BaseModel::BaseModel;
        void encode(platform::KeyedArchiver& archiver) const override { archiver.encodeInteger(5, kObjectIdKey); }
    };
    class Nothing : public BaseModel
    {
    public:
        void encode(platform::KeyedArchiver&) const override { }
    };
    for (auto* record : std::initializer_list<const BaseModel*> { new Numbered, new Nothing }) {
        auto restored = roundTrip(*record);
        ASSERT_TRUE(restored);
        // Both records were made without JSON and so hold "0"; "NA" shows that restoring does not
        // fall back to that default.
        EXPECT_EQ(restored->objectId(), QStringLiteral("NA"));
        auto reader = platform::KeyedUnarchiver::rootReader(platform::KeyedArchiver::archivedData(*record));
        ASSERT_TRUE(reader);
        EXPECT_TRUE(BaseModel::decodeToDict(*reader).isEmpty());
        delete record;
    }
}

TEST(BaseModel, DamagedArchivesGiveNoRecord)
{
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<BaseModel>(QByteArray()));
    // The length is given because the text holds a zero byte, where the constructor would
    // otherwise stop.
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<BaseModel>(QByteArray("\xa1\x00garbage", 9)));
    // Another class's archive is not a BaseModel.
    const OtherRecord other(parse(R"({"id": "1"})"));
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<BaseModel>(platform::KeyedArchiver::archivedData(other)));
}

TEST(BaseModel, EqualityIsByIdentifierAcrossClasses)
{
    const BaseModel a(parse(R"({"id": "42"})"));
    const OtherRecord b(parse(R"({"id": 42})"));
    const BaseModel c(parse(R"({"id": "43"})"));
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(nullptr));
    // Equal records must hash alike, or a QSet or QHash would miss one when looking for the other.
    EXPECT_EQ(qHash(a), qHash(b));

    BaseModel changed(parse(R"({"id": "1"})"));
    changed.setObjectId(QStringLiteral("43"));
    EXPECT_TRUE(changed == c);
}

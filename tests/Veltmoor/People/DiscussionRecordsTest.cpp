// The discussion records: a discussion and its messages read from the service's JSON (kinds, flags,
// identifiers, senders, dates under any device locale, bodies), ordered and given their synthetic first
// message; their archives (every field back, absent values left out, the smaller layout still read); the
// contact records; and what every discussion subject offers (agent initials, the agent test, its screen).
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Contact.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/SharingViewContact.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include "support/NetworkTestSupport.h"

#include <QJsonArray>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

QStringList ids(const std::optional<QList<std::shared_ptr<Comment>>>& comments)
{
    QStringList list;
    for (const auto& comment : comments.value_or(QList<std::shared_ptr<Comment>>()))
        list << comment->objectId();
    return list;
}

// Signs a user in for the length of a test.
struct SignedIn
{
    explicit SignedIn(const QString& email)
    {
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(std::make_shared<User>(
            QJsonObject { { "id", 7 }, { "email", email }, { "first_name", "Ada" }, { "last_name", "Lane" } }));
    }
    ~SignedIn() { UserManager::resetSharedForTesting(); }
};

// A subject with only the agent's names and its kind.
class AgentSubject : public MessageContext
{
public:
    AgentSubject(std::optional<QString> first, std::optional<QString> last, ContextType type = ContextType::Property)
        : m_first(std::move(first))
        , m_last(std::move(last))
        , m_type(type)
    {
    }
    std::optional<QString> agentName() const override { return std::nullopt; }
    std::optional<QString> agentFirstName() const override { return m_first; }
    std::optional<QString> agentLastName() const override { return m_last; }
    std::optional<QString> agentCompany() const override { return std::nullopt; }
    std::optional<QString> agentEmail() const override { return std::nullopt; }
    ContextType contextType() const override { return m_type; }
    QString objectId() const override { return QStringLiteral("1"); }
    QString addressDisplay() const override { return QString(); }
    std::optional<QImage> thumbImage() const override { return std::nullopt; }
    std::optional<QString> info() const override { return std::nullopt; }
    std::optional<QList<std::shared_ptr<Conversation>>> conversations() const override { return std::nullopt; }
    void setConversations(const std::optional<QList<std::shared_ptr<Conversation>>>&) override { }
    std::optional<QString> link() const override { return std::nullopt; }
    std::optional<QUrl> mainImgURL() const override { return std::nullopt; }

private:
    std::optional<QString> m_first;
    std::optional<QString> m_last;
    ContextType m_type;
};

// An archive holding only the few keys an older layout wrote.
class SmallConversationArchive : public platform::Coding
{
public:
    QString archivedClassName() const override { return Conversation::codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override
    {
        archiver.encodeString("42", "id");
        archiver.encodeString("b-9", "broker_id");
        archiver.encodeInteger(1001, "content");
        archiver.encodeBool(true, "read");
        archiver.encodeString("BUILDING", "n_type");
    }
};

} // namespace

// ---- Conversation

TEST(ConversationRecord, KindsFlagsAndIdentifiersAreReadAsTheirTypesSay)
{
    struct Case
    {
        const char* name;
        QJsonObject json;
        std::optional<ContextType> kind;
        QString objectId;
        std::optional<qint64> conversationID;
    };
    const Case cases[] = {
        { "listings", { { "n_type", "LISTINGS" }, { "id", 42 } }, ContextType::Property, "42", 42 },
        { "the older word for listings", { { "n_type", "PROPERTIES" } }, ContextType::Property, "NA", std::nullopt },
        { "a building", { { "n_type", "BUILDING" } }, ContextType::Building, "NA", std::nullopt },
        { "any other word is a listing", { { "n_type", "boat" } }, ContextType::Property, "NA", std::nullopt },
        { "no kind", { { "n_type", 3 } }, std::nullopt, "NA", std::nullopt },
        // A text "id" names the discussion but is not the number the delete call needs.
        { "a text identifier", { { "id", "42" } }, std::nullopt, "42", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversation conversation(c.json);
        EXPECT_EQ(conversation.nType, c.kind);
        EXPECT_EQ(conversation.objectId(), c.objectId);
        EXPECT_EQ(conversation.conversationID, c.conversationID);
        // Flags missing are false, never absent.
        EXPECT_EQ(conversation.read, false);
        EXPECT_EQ(conversation.savedSearch, false);
        EXPECT_EQ(conversation.property, false);
        EXPECT_EQ(conversation.building, false);
        EXPECT_FALSE(conversation.isSender);
    }
}

// An identifier is a whole number that fits 64 bits; one past that range is none, never a wrapped value.
TEST(ConversationRecord, AnIdentifierPastSixtyFourBitsIsNone)
{
    for (const double huge : { 1.11111e23, -1.0e19, 9.3e18 }) {
        SCOPED_TRACE(huge);
        EXPECT_EQ(Conversation(QJsonObject { { "id", huge } }).conversationID, std::nullopt);
        EXPECT_EQ(Comment(QJsonObject { { "id", huge }, { "body", "Hi" } }).id, std::nullopt);
    }
    EXPECT_EQ(Conversation(QJsonObject { { "id", 4.0 } }).conversationID, 4);
    EXPECT_EQ(Comment(QJsonObject { { "id", 4.5 }, { "body", "Hi" } }).id, std::nullopt);
}

TEST(ConversationRecord, TheSenderGivesNameEmailAndCompanyOnlyFromADictionary)
{
    const Conversation full(QJsonObject { { "sender",
        QJsonObject { { "full_name", "Avery Agent" }, { "email", "a@x.com" }, { "company", "Harbour" } } } });
    EXPECT_EQ(full.senderName, "Avery Agent");
    EXPECT_EQ(full.senderEmail, "a@x.com");
    EXPECT_EQ(full.companyName, "Harbour");
    const Conversation nameless(QJsonObject { { "sender", QJsonObject { { "email", "a@x.com" } } } });
    EXPECT_EQ(nameless.senderName, "");
    EXPECT_EQ(nameless.senderEmail, "a@x.com");
    const Conversation flat(QJsonObject { { "sender", "a@x.com" } });
    EXPECT_EQ(flat.senderName, "");
    EXPECT_FALSE(flat.senderEmail);
    EXPECT_FALSE(flat.companyName);
}

TEST(ConversationRecord, MessagesAreOrderedByTheirNumbersAndAnEmptyListStaysAbsent)
{
    auto withComments = [](const QJsonArray& comments) { return Conversation(QJsonObject { { "comments", comments } }); };
    EXPECT_FALSE(withComments(QJsonArray()).comments);
    EXPECT_EQ(ids(withComments(QJsonArray { QJsonObject { { "id", 100 }, { "body", "c" } }, QJsonObject { { "id", 9 }, { "body", "a" } },
                                   QJsonObject { { "id", 10 }, { "body", "b" } } })
                      .comments),
        (QStringList { "9", "10", "100" }));
    // Identifiers that are no numbers follow, keeping their order.
    EXPECT_EQ(ids(withComments(QJsonArray { QJsonObject { { "id", "x" }, { "body", "1" } }, QJsonObject { { "id", "12" }, { "body", "2" } },
                                   QJsonObject { { "body", "3" } }, QJsonObject { { "id", 3 }, { "body", "4" } } })
                      .comments),
        (QStringList { "3", "12", "x", "NA" }));
}

TEST(ConversationRecord, ASubjectWithoutAUsableKindTakesItFromTheFlagsOrIsLeftOut)
{
    const QJsonObject subject { { "id", 77 }, { "address", "1 Main St" } };
    struct Case
    {
        const char* name;
        QJsonObject json;
        const char* expected; // "listing", "building" or "none"
    };
    const Case cases[] = {
        { "kind given", { { "n_type", "BUILDING" }, { "subject", subject } }, "building" },
        { "building flag", { { "is_building", true }, { "subject", subject } }, "building" },
        { "listing flag", { { "is_property", 1 }, { "subject", subject } }, "listing" },
        { "neither", { { "subject", subject } }, "none" },
        { "not a dictionary", { { "n_type", "LISTINGS" }, { "subject", "77" } }, "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Conversation conversation(c.json);
        const QString kind = std::dynamic_pointer_cast<Building>(conversation.subject) ? "building"
            : std::dynamic_pointer_cast<Property>(conversation.subject)                 ? "listing"
                                                                                        : "none";
        EXPECT_EQ(kind, c.expected);
        if (conversation.subject) {
            ASSERT_TRUE(conversation.subjectContext());
            EXPECT_EQ(conversation.subjectContext()->objectId(), "77");
        }
    }
}

TEST(ConversationRecord, DatesReadTheSameUnderEveryDeviceLocale)
{
    const QLocale before;
    struct Case
    {
        const char* locale;
    };
    // Arabic digits and an Islamic calendar preference, Persian, Thai Buddhist, and the plain default.
    for (const char* locale : { "ar_SA", "fa_IR", "th_TH", "en_US" }) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const Conversation conversation(QJsonObject { { "created_at", "2018-05-01 14:30 GMT-04:00" },
            { "updated_at", "2018-05-02 09:05 +0000" } });
        EXPECT_EQ(conversation.createdDate, utc(2018, 5, 1, 18, 30));
        EXPECT_EQ(conversation.updatedDate, utc(2018, 5, 2, 9, 5));
        const Comment comment(QJsonObject { { "body", "x" }, { "created_at_timestamp", "2018-05-01 14:30:15:250 GMT-04:00" },
            { "updated_at_timestamp", "2018-05-01 18:31:00:007 +0000" } });
        EXPECT_EQ(comment.createdDateTimestamp, utc(2018, 5, 1, 18, 30, 15, 250));
        EXPECT_EQ(comment.updatedDateTimestamp, utc(2018, 5, 1, 18, 31, 0, 7));
    }
    QLocale::setDefault(before);
    // Texts that do not match leave the time of reading.
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Conversation dayOnly(QJsonObject { { "created_at", "2018-05-01" } });
    EXPECT_GE(dayOnly.createdDate, start);
    const Comment minuteAsTimestamp(QJsonObject { { "body", "x" }, { "created_at_timestamp", "2018-05-01 14:30 +0000" } });
    EXPECT_GE(minuteAsTimestamp.createdDateTimestamp, start);
}

class SignedInRecords : public networktest::NetworkTestBase
{
};

TEST_F(SignedInRecords, TheSyntheticFirstMessageIsAddedOnceAndOwnedByTheSenderSide)
{
    struct Case
    {
        const char* name;
        std::optional<QString> signedIn;
        bool owner;
    };
    const Case cases[] = {
        { "nobody signed in", std::nullopt, false },
        { "the client reads it", QStringLiteral("cl@x.com"), false },
        { "the agent reads it", QStringLiteral("ag@x.com"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SignedIn> user = c.signedIn ? std::make_unique<SignedIn>(*c.signedIn) : nullptr;
        Conversation conversation(QJsonObject { { "client_email", "cl@x.com" }, { "created_at", "2020-01-02 03:04 +0000" },
            { "sender", QJsonObject { { "full_name", "Avery" } } } });
        conversation.addDummyCommentIfNecessary();
        ASSERT_TRUE(conversation.comments);
        ASSERT_EQ(conversation.comments->size(), 1);
        const Comment& dummy = *conversation.comments->first();
        EXPECT_TRUE(dummy.isDummy);
        EXPECT_EQ(dummy.body, "");
        EXPECT_EQ(dummy.userIsOwner, c.owner);
        EXPECT_EQ(dummy.updatedDate, utc(2020, 1, 2, 3, 4));
        EXPECT_EQ(dummy.senderName, "Avery");
        EXPECT_FALSE(dummy.id);
        conversation.addDummyCommentIfNecessary();
        EXPECT_EQ(conversation.comments->size(), 1);
    }
}

TEST(ConversationRecord, AnArchiveKeepsEveryReadFieldAndReadsBackAnEqualRecord)
{
    const QJsonObject json { { "id", 42 }, { "broker_id", "b-9" }, { "content", 1001 },
        { "sender", QJsonObject { { "full_name", "Avery Agent" }, { "email", "a@x.com" }, { "company", "Harbour" } } },
        { "read", true }, { "is_building", true }, { "n_type", "BUILDING" }, { "profile_picture", "http://p/1.png" },
        { "created_at", "2019-02-03 04:05 +0000" }, { "updated_at", "2019-03-04 05:06 +0000" }, { "client_email", "c@x.com" },
        { "client_name", "Casey" }, { "ago", "2 days ago" }, { "is_sender", true }, { "name_to_show", "Casey Client" },
        { "company_to_show", "Home" }, { "subject", QJsonObject { { "id", 5 } } },
        { "comments", QJsonArray { QJsonObject { { "id", 10 }, { "body", "<b>Hi</b> there" }, { "email", "a@x.com" },
                                      { "user_is_owner", true }, { "sender_name", "Avery" },
                                      { "created_at_timestamp", "2019-02-03 04:05:06:007 +0000" },
                                      { "updated_at", "2019-02-03 04:06 +0000" } },
                          QJsonObject { { "id", 9 }, { "body", "first" } } } } };
    const Conversation original(json);
    const QByteArray archive = platform::KeyedArchiver::archivedData(original);
    const auto back = platform::KeyedUnarchiver::unarchivedObject<Conversation>(archive);
    ASSERT_TRUE(back);
    // Written again, the record gives the same archive: nothing was lost or made up.
    EXPECT_EQ(platform::KeyedArchiver::archivedData(*back).toHex(), archive.toHex());
    EXPECT_EQ(back->conversationID, 42);
    EXPECT_EQ(back->createdDate, utc(2019, 2, 3, 4, 5));
    EXPECT_EQ(back->updatedDate, utc(2019, 3, 4, 5, 6));
    EXPECT_EQ(back->senderEmail, "a@x.com");
    EXPECT_EQ(back->companyName, "Harbour");
    EXPECT_EQ(back->clientEmail, "c@x.com");
    EXPECT_EQ(back->nameToShow, "Casey Client");
    EXPECT_EQ(back->profilePictureURL, "http://p/1.png");
    ASSERT_EQ(ids(back->comments), (QStringList { "9", "10" }));
    const Comment& message = *back->comments->at(1);
    EXPECT_EQ(message.id, 10);
    EXPECT_EQ(message.body, "Hi there");
    EXPECT_TRUE(message.userIsOwner);
    EXPECT_EQ(message.createdDateTimestamp, utc(2019, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(message.updatedDate, utc(2019, 2, 3, 4, 6));
    // The listing that archives its discussions is their subject; it is not archived again.
    EXPECT_FALSE(back->subject);

    // Absent values stay absent.
    const Conversation bare(QJsonObject { { "id", "7" } });
    const auto bareBack = platform::KeyedUnarchiver::unarchivedObject<Conversation>(platform::KeyedArchiver::archivedData(bare));
    ASSERT_TRUE(bareBack);
    EXPECT_FALSE(bareBack->brokerId);
    EXPECT_FALSE(bareBack->nType);
    EXPECT_FALSE(bareBack->content);
    EXPECT_FALSE(bareBack->comments);
    EXPECT_FALSE(bareBack->conversationID);
    EXPECT_EQ(bareBack->objectId(), "7");

    // The smaller layout of older archives still reads.
    const auto small
        = platform::KeyedUnarchiver::unarchivedObject<Conversation>(platform::KeyedArchiver::archivedData(SmallConversationArchive()));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->objectId(), "42");
    EXPECT_EQ(small->brokerId, "b-9");
    EXPECT_EQ(small->content, 1001);
    EXPECT_EQ(small->read, true);
    EXPECT_EQ(small->building, false);
    EXPECT_EQ(small->nType, ContextType::Building);
}

TEST(ConversationRecord, AListingArchivesItsDiscussionsWithTheirMessages)
{
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 3 }, { "address", "1 Main St" },
        { "recommendations", QJsonArray { QJsonObject { { "id", 8 }, { "comments", QJsonArray { QJsonObject { { "id", 2 }, { "body", "x" } } } } } } } });
    const auto back = platform::KeyedUnarchiver::unarchivedObject<Property>(platform::KeyedArchiver::archivedData(*listing));
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->conversations);
    ASSERT_EQ(back->conversations->size(), 1);
    EXPECT_EQ(back->conversations->first()->conversationID, 8);
    EXPECT_EQ(ids(back->conversations->first()->comments), QStringList { "2" });
}

// ---- Comment

TEST(CommentRecord, BodiesSendersOwnershipAndTimesAreReadAsTheirTypesSay)
{
    EXPECT_EQ(Comment(QJsonObject()).objectId(), "NA");
    struct Case
    {
        const char* name;
        QJsonObject json;
        QString body;
        QString email;
        bool owner;
    };
    const Case cases[] = {
        { "tags go, words stay", { { "body", "<p>Hello <b>there</b></p>" } }, "Hello there", "", false },
        { "a '<' to the next '>' goes", { { "body", "a < b and c > d" } }, "a  d", "", false },
        { "'<>' and entities stay", { { "body", "x <> y &amp; z" } }, "x <> y &amp; z", "", false },
        { "the top e-mail wins", { { "body", "x" }, { "email", "top@x" }, { "sender", QJsonObject { { "email", "in@x" } } } }, "x", "top@x", false },
        { "the sender's e-mail", { { "body", "x" }, { "sender", QJsonObject { { "email", "in@x" } } } }, "x", "in@x", false },
        { "owner", { { "body", "x" }, { "user_is_owner", true } }, "x", "", true },
        { "owner as text is not", { { "body", "x" }, { "user_is_owner", "true" } }, "x", "", false },
        // Kept with an empty body rather than dropped: the thread still has its row.
        { "no text body", { { "id", 5 }, { "body", 12 } }, "", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Comment comment(c.json);
        EXPECT_EQ(comment.body, c.body);
        EXPECT_EQ(comment.email, c.email);
        EXPECT_EQ(comment.userIsOwner, c.owner);
    }
    const Comment both(QJsonObject { { "body", "x" }, { "created_at", "2018-05-01 10:00 +0000" },
        { "created_at_timestamp", "2018-05-01 10:00:01:500 +0000" } });
    EXPECT_EQ(both.createdAt, "2018-05-01 10:00:01:500 +0000");
    EXPECT_EQ(both.createdDate, utc(2018, 5, 1, 10, 0));
    EXPECT_EQ(both.createdDateTimestamp, utc(2018, 5, 1, 10, 0, 1, 500));
    EXPECT_FALSE(Comment(QJsonObject { { "id", "5" }, { "body", "x" } }).id);
    EXPECT_EQ(Comment(QJsonObject { { "id", 5 }, { "body", "x" } }).id, 5);
}

TEST(CommentRecord, ALocalMessageKeepsItsTextAsTypedAndHasNoId)
{
    const auto local = Comment::local("2 < 3 and 5 > 4 <b>");
    EXPECT_EQ(local->body, "2 < 3 and 5 > 4 <b>");
    EXPECT_TRUE(local->userIsOwner);
    EXPECT_FALSE(local->id);
}

TEST_F(SignedInRecords, TheSyntheticBodyNamesWhoSentIt)
{
    const QJsonObject json { { "client_email", "cl@x.com" }, { "client_name", "Casey" },
        { "sender", QJsonObject { { "full_name", "Avery" }, { "email", "ag@x.com" } } }, { "created_at", "2020-01-02 12:00 +0000" } };
    const Conversation conversation(json);
    EXPECT_TRUE(Comment::createDummyBody(conversation).startsWith("Sent "));
    EXPECT_FALSE(Comment::createDummyBody(conversation).startsWith("Sent to"));
    {
        SignedIn agent("ag@x.com");
        EXPECT_TRUE(Comment::createDummyBody(conversation).startsWith("Sent to Casey on "));
    }
    {
        SignedIn client("cl@x.com");
        EXPECT_TRUE(Comment::createDummyBody(conversation).startsWith("Sent by Avery on "));
    }
    {
        // Without a client name the sender's own view falls through to the plain form.
        QJsonObject nameless = json;
        nameless.remove("client_name");
        SignedIn agent("ag@x.com");
        EXPECT_FALSE(Comment::createDummyBody(Conversation(nameless)).startsWith("Sent to"));
    }
}

// ---- Contacts

TEST(DiscussionContacts, ShortContactsReadTextsOnlyAndNameThemselves)
{
    const ShortContact read(QJsonObject { { "email", "a@x.com" }, { "first_name", 5 }, { "last_name", "Lane" } });
    EXPECT_EQ(read.email, "a@x.com");
    EXPECT_EQ(read.firstName, "");
    EXPECT_EQ(read.lastName, "Lane");
    const ShortContact empty { QJsonObject() };
    EXPECT_EQ(empty.email + empty.firstName + empty.lastName, "");
    struct Case
    {
        QString first, last, full;
    };
    const Case cases[] = { { "Ada", "Lane", "Ada Lane" }, { "Ada", "", "Ada" }, { "", "Lane", "Lane" }, { "", "", "" },
        { " ", "Lane", "  Lane" } };
    for (const Case& c : cases)
        EXPECT_EQ(ShortContact("e", c.first, c.last).fullName(), c.full) << qPrintable(c.first + "|" + c.last);
    const ShortContact fromUser(User(QJsonObject { { "id", 1 }, { "email", "u@x.com" }, { "first_name", "Uma" } }));
    EXPECT_EQ(fromUser.email, "u@x.com");
    EXPECT_EQ(fromUser.lastName, "");
}

TEST(DiscussionContacts, SharingContactsNeedATextEmailAndName)
{
    EXPECT_FALSE(SharingViewContact::fromRawData(QJsonObject { { "name", "A" } }));
    EXPECT_FALSE(SharingViewContact::fromRawData(QJsonObject { { "email", "a@x" }, { "name", 3 } }));
    const auto bare = SharingViewContact::fromRawData(QJsonObject { { "email", "a@x" }, { "name", "A" } });
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->initials);
    EXPECT_FALSE(bare->profilePictureURL);
    const auto numbered = SharingViewContact::fromRawData(QJsonObject { { "email", "a@x" }, { "name", "A" }, { "initials", 4 } });
    ASSERT_TRUE(numbered);
    EXPECT_FALSE(numbered->initials);
    const Contact mail { "me@x", "Me", { "agent@x" }, "Agent", "", "Hi", "1 Main St" };
    EXPECT_EQ(mail.toEmails, QStringList { "agent@x" });
}

// ---- Subjects

TEST(MessageContextHelpers, InitialsAndTheAgentTestFollowTheNames)
{
    struct Case
    {
        std::optional<QString> first, last;
        QString initials;
    };
    const Case cases[] = {
        { "Ada", "Lane", "AL" },
        { "Mary Ann", "van der Berg", "MB" },
        { "Ada", std::nullopt, "" },
        { "   ", "Lane", "" },
        { "ada", "lane", "al" },
        { QString::fromUtf8("Émile"), QString::fromUtf8("Ørsted"), QString::fromUtf8("ÉØ") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgentSubject(c.first, c.last).agentInitials(), c.initials) << qPrintable(c.first.value_or("-"));
    EXPECT_FALSE(AgentSubject("A", "NA").hasAgent());
    EXPECT_FALSE(AgentSubject("A", "nA").hasAgent());
    EXPECT_TRUE(AgentSubject("A", "Nash").hasAgent());
    EXPECT_TRUE(AgentSubject("A", "").hasAgent());
    EXPECT_FALSE(AgentSubject("A", std::nullopt).hasAgent());
    EXPECT_FALSE(AgentSubject("A", "Lane", ContextType::Building).hasAgent());
}

TEST(MessageContextHelpers, TheRelatedScreenIsTheSubjectsDetail)
{
    Storyboard::registerScenes();
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 3 } });
    const PropertyMessageContext listingContext(listing);
    std::unique_ptr<platform::ViewController> listingScreen(listingContext.relatedViewController());
    auto* listingDetail = dynamic_cast<ListingTableViewController*>(listingScreen.get());
    ASSERT_TRUE(listingDetail);
    EXPECT_EQ(listingDetail->property, listing);
    EXPECT_TRUE(listingDetail->hidesBottomBarWhenPushed());

    auto numbered = std::make_shared<Building>(QJsonObject { { "id", "1234" } });
    std::unique_ptr<platform::ViewController> buildingScreen(numbered->relatedViewController());
    auto* buildingDetail = dynamic_cast<BuildingTableViewController*>(buildingScreen.get());
    ASSERT_TRUE(buildingDetail);
    EXPECT_EQ(buildingDetail->buildingId, 1234);
    auto unnumbered = std::make_shared<Building>(QJsonObject { { "id", "NA" } });
    std::unique_ptr<platform::ViewController> other(unnumbered->relatedViewController());
    ASSERT_TRUE(dynamic_cast<BuildingTableViewController*>(other.get()));
    EXPECT_FALSE(dynamic_cast<BuildingTableViewController*>(other.get())->buildingId);
    // A listing kind that is no listing record opens nothing.
    EXPECT_EQ(AgentSubject("A", "B").relatedViewController(), nullptr);
}

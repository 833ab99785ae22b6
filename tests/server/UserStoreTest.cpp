/*
 * Runs the user store against a real database file in a temporary directory, checking its answers
 * and, in one test, the bytes that reach the disk. The fixture opens and migrates a new database
 * before each test and builds the store on it, so a test starts without accounts. Tests make an
 * account through create, which yields an id and a first token, and then go on with the other
 * calls on that id or token. Some also run SQL on the same database handle, to age a token or to
 * count the rows left behind.
 */
#include "store/UserStore.h"
#include "Migrations.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <thread>
#include <vector>

using standin::Database;
using standin::Secrets;
using standin::UserStore;

namespace {

class UserStoreTest : public ::testing::Test
{
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs on a null db or
    // users. The store hashes at minimal cost, which keeps the many password checks below quick.
    void SetUp() override
    {
        std::string error;
        db = Database::open(path(), error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->migrate(standin::schemaMigrations(), error)) << error;
        users = std::make_unique<UserStore>(*db, Secrets::Cost::Minimal);
    }

    std::string path() const { return dir.filePath("users.sqlite").toStdString(); }

    // Everything on disk: the database file and its write-ahead log.
    QByteArray fileBytes() const
    {
        QByteArray bytes;
        // With write-ahead logging a committed row can still be in the log and not yet in the main
        // file, so a search of one file alone could miss a secret. A file that cannot be opened
        // adds nothing.
        for (const QString& suffix : { QString(), QStringLiteral("-wal") }) {
            QFile file(QString::fromStdString(path()) + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

    // Members are destroyed in reverse order: the store built on *db goes first, then the
    // database, then the directory that holds its file.
    testsupport::TempDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<UserStore> users;
};

} // namespace

TEST_F(UserStoreTest, PasswordsAndTokensAreStoredOnlyAsHashes)
{
    const std::string password = "Plain-Text-Password-91";
    UserStore::Failure failure;
    auto created = users->create({ { "email", "kim@example.com" } }, password, failure);
    ASSERT_TRUE(created) << failure.message;
    // The length matters twice below: a long token cannot turn up in the file by chance, and its
    // first 20 characters are a true prefix and not the whole token.
    ASSERT_GE(created->token.size(), 40u);
    auto second = users->issueToken(created->id);
    ASSERT_TRUE(second);

    const QByteArray bytes = fileBytes();
    ASSERT_TRUE(bytes.contains("kim@example.com")); // the file is really the one written
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(password)));
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(created->token)));
    EXPECT_FALSE(bytes.contains(QByteArray::fromStdString(*second)));
    EXPECT_TRUE(bytes.contains("$argon2id$"));

    EXPECT_EQ(users->authenticate("KIM@example.com ", password), created->id);
    EXPECT_FALSE(users->authenticate("kim@example.com", password + "x"));
    EXPECT_FALSE(users->authenticate("nobody@example.com", password));

    // Both tokens work until revoked; revoking one leaves the other.
    EXPECT_EQ(users->userForToken(created->token), created->id);
    EXPECT_EQ(users->userForToken(*second), created->id);
    EXPECT_TRUE(users->revokeToken(created->token));
    EXPECT_FALSE(users->userForToken(created->token));
    EXPECT_EQ(users->userForToken(*second), created->id);
    EXPECT_FALSE(users->userForToken(""));
    EXPECT_FALSE(users->userForToken(created->token.substr(0, 20)));
}

TEST_F(UserStoreTest, ATokenSignsRequestsForItsLifetimeAfterItsSignInAndNotAfter)
{
    UserStore::Failure failure;
    auto created = users->create({ { "email", "kim@example.com" } }, "a password", failure);
    ASSERT_TRUE(created) << failure.message;
    // Moves a token's issue time into the past. The row is found by the token's hash, since the
    // token itself is not stored, and the time is written as UTC text with milliseconds and a
    // +0000 offset. A negative extraSeconds makes the token younger: the full lifetime with -3600
    // leaves it an hour to live, while 60 puts it a minute past its end.
    auto issuedAgo = [&](const std::string& token, int days, int extraSeconds) {
        const std::string at = QDateTime::currentDateTimeUtc()
                                   .addDays(-days)
                                   .addSecs(-extraSeconds)
                                   .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                                   .toStdString()
            + "+0000";
        ASSERT_TRUE(db->execute(
            "UPDATE auth_tokens SET created_at = ? WHERE token_hash = ?", { at, Secrets::hashToken(token) }));
    };
    const auto young = users->issueToken(created->id);
    ASSERT_TRUE(young);
    issuedAgo(*young, UserStore::kTokenLifetimeDays, -3600);
    EXPECT_EQ(users->userForToken(*young), created->id);
    issuedAgo(created->token, UserStore::kTokenLifetimeDays, 60);
    EXPECT_FALSE(users->userForToken(created->token));
    // A later sign-in takes the user's outlived tokens away.
    ASSERT_TRUE(users->issueToken(created->id));
    // Three tokens were issued: the first has outlived its time, while the young one and the one
    // just issued have not. The last sign-in removed the first, which leaves 2.
    EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM auth_tokens WHERE user_id = ?", { created->id })->integer(0), 2);
}

TEST_F(UserStoreTest, AnUnknownAddressCostsAPasswordCheckAsAKnownOneAndChecksAtOnceAreBounded)
{
    UserStore::Failure failure;
    ASSERT_TRUE(users->create({ { "email", "kim@example.com" } }, "a password", failure)) << failure.message;
    for (const char* email : { "kim@example.com", "nobody@example.com" }) {
        SCOPED_TRACE(email);
        // The counter is compared before and after one attempt, so each address must cost exactly
        // one check; an unknown address answered without a check would show by its speed that it
        // has no account.
        const std::uint64_t before = Secrets::passwordChecks();
        EXPECT_FALSE(users->authenticate(email, "wrong password"));
        EXPECT_EQ(Secrets::passwordChecks(), before + 1);
    }

    // Many sign-ins at once check at most a few passwords at a time (each takes 64 MB at the server's
    // cost); the rest wait their turn and are all answered.
    constexpr int kThreads = 24;
    // A starting gate: each thread counts itself in and spins until all 24 are there, so that
    // their sign-ins really overlap.
    std::atomic<int> ready { 0 };
    std::atomic<int> signedIn { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ++ready;
            while (ready.load() < kThreads) { }
            for (int i = 0; i < 10; ++i) {
                if (users->authenticate("kim@example.com", "a password"))
                    ++signedIn;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 24 threads with 10 sign-ins each make 240, and none may be turned away because the others
    // are busy.
    EXPECT_EQ(signedIn.load(), kThreads * 10);
    EXPECT_LE(Secrets::mostHashesAtOnce(), Secrets::kConcurrentHashes);
}

TEST_F(UserStoreTest, RefusesBadAccountsWithFittingStatuses)
{
    UserStore::Failure failure;
    ASSERT_TRUE(users->create({ { "email", "Lee@Example.com" } }, "pw", failure)) << failure.message;
    struct Case
    {
        const char* name;
        QJsonObject fields;
        std::string password;
        int status;
    };
    const Case cases[] = {
        { "same address, other case", { { "email", "lee@EXAMPLE.COM" } }, "pw", 409 },
        { "same address, spaces around", { { "email", " lee@example.com " } }, "pw", 409 },
        { "no address", {}, "pw", 400 },
        { "address not a text", { { "email", 12 } }, "pw", 400 },
        { "not an address", { { "email", "lee.example.com" } }, "pw", 400 },
        { "empty password", { { "email", "new@example.com" } }, "", 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a status or message left by the case before cannot pass
        // for this one's.
        failure = {};
        EXPECT_FALSE(users->create(c.fields, c.password, failure));
        EXPECT_EQ(failure.status, c.status);
        EXPECT_FALSE(failure.message.empty());
    }
    // Only the first account and its first token remain: the refused calls left no row in either
    // table.
    EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM users")->integer(0), 1);
    EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM auth_tokens")->integer(0), 1);
}

TEST_F(UserStoreTest, TheRecordIsTheDocumentWithItsIdAndNoSecrets)
{
    UserStore::Failure failure;
    // The id, password and authentication_token given here must not be taken over into the record,
    // while ordinary fields and the nested brokerage object must come back as given.
    const QJsonObject fields { { "email", "max@example.com" }, { "id", 999 }, { "password", "in-the-record" },
        { "authentication_token", "forged" }, { "first_name", "Max" }, { "company", "Acme" },
        { "brokerage", QJsonObject { { "id", 3 }, { "name", "Acme Realty" } } } };
    auto created = users->create(fields, "pw", failure);
    ASSERT_TRUE(created) << failure.message;
    auto record = users->record(created->id, "http://127.0.0.1:4000");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value("id").toInteger(), created->id);
    EXPECT_NE(created->id, 999);
    EXPECT_FALSE(record->contains("password"));
    EXPECT_EQ(record->value("authentication_token"), QJsonValue(QString()));
    EXPECT_EQ(record->value("first_name").toString(), "Max");
    EXPECT_EQ(record->value("brokerage").toObject().value("name").toString(), "Acme Realty");
    EXPECT_EQ(record->value("role").toString(), "user");
    EXPECT_EQ(record->value("login_method").toString(), "email");
    EXPECT_TRUE(QDateTime::fromString(record->value("created_at").toString(), "yyyy-MM-ddTHH:mm:ss.zzz+0000").isValid())
        << record->value("created_at").toString().toStdString();
    // No picture given: the generated one, as a full address on the origin asked from.
    EXPECT_EQ(
        record->value("picture").toString(), QString("http://127.0.0.1:4000/api/users/%1/picture").arg(created->id));

    struct Case
    {
        QJsonValue given;
        QString answered;
    };
    // A full address is answered unchanged, while a bare path gets the origin passed to record()
    // put in front of it.
    const Case pictures[] = {
        { "https://cdn.example.com/p.jpg", "https://cdn.example.com/p.jpg" },
        { "", "" },
        { "/api/users/1/picture", "http://127.0.0.1:4000/api/users/1/picture" },
    };
    // Gives each account its own address (p0, p1, p2), since a repeated one would be refused as a
    // duplicate.
    int n = 0;
    for (const Case& c : pictures) {
        SCOPED_TRACE(c.given.toString().toStdString());
        auto user = users->create(
            { { "email", QString("p%1@example.com").arg(n++) }, { "picture", c.given } }, "pw", failure);
        ASSERT_TRUE(user) << failure.message;
        EXPECT_EQ(users->record(user->id, "http://127.0.0.1:4000")->value("picture").toString(), c.answered);
    }
    EXPECT_FALSE(users->record(123456, "http://x"));
}

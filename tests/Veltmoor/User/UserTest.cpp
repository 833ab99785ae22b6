#include "Veltmoor/User/User.h"

#include "UserTestEnvironment.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/net/HttpTransport.h"

#include "support/Settle.h"
#include "support/StandInServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

using usertest::fixture;
using usertest::NotificationCounter;
using usertest::parse;

namespace {

// TEST_F needs a fixture class with the suite's name, so this adds nothing of its own; tests reach
// the base's members, such as crashReporter, directly.
class UserTest : public usertest::UserTestEnvironment
{
};

// Writes whatever values a test wants under a class name of its choice: archives of older
// versions, damaged archives and archives of other builds.
class HandMadeArchive : public platform::Coding
{
public:
    explicit HandMadeArchive(QString className, std::function<void(platform::KeyedArchiver&)> write)
        : m_className(std::move(className))
        , m_write(std::move(write))
    {
    }
    // The name stored in the archive is what ties it to a decoder: when this returns
    // User::codingClassName(), the hand-written keys are decoded by User, although no User wrote
    // them.
    QString archivedClassName() const override { return m_className; }
    void encode(platform::KeyedArchiver& archiver) const override { m_write(archiver); }

private:
    QString m_className;
    // Runs when the archive is encoded, not when the object is built, so anything it captures by
    // reference must still be alive at the archivedData call.
    std::function<void(platform::KeyedArchiver&)> m_write;
};

// Gives null when the bytes are no archive or when User refuses the contents, so callers check the
// pointer before they use it.
std::shared_ptr<User> restore(const QByteArray& data)
{
    return platform::KeyedUnarchiver::unarchivedObject<User>(data);
}

// Writes a set of keys that is enough for User to decode. Tests add one more value on top, so that
// a changed result can be put down to that value alone.
void writeMinimalUser(platform::KeyedArchiver& archiver)
{
    archiver.encodeString(QStringLiteral("5"), QStringLiteral("id"));
    archiver.encodeString(QStringLiteral("a@example.com"), QStringLiteral("email"));
    archiver.encodeString(QStringLiteral("Al"), QStringLiteral("first_name"));
}

} // namespace

TEST_F(UserTest, ReadsEveryFieldOfTheServersUser)
{
    // Must exist before the User is built: the constructor itself posts the notification while it
    // reads the firm's colours, and a counter made later would stay at 0.
    NotificationCounter colorsSet(Constants::NotificationKey::DidSetColors);
    User user(fixture(QStringLiteral("broker")));

    EXPECT_EQ(user.objectId(), QStringLiteral("42"));
    EXPECT_EQ(user.email(), QStringLiteral("Ann.Lee@example.com"));
    EXPECT_EQ(user.firstName(), QStringLiteral("ann"));
    EXPECT_EQ(user.lastName(), QStringLiteral("lee"));
    EXPECT_EQ(user.authToken(), QStringLiteral("tok-42-secret"));
    EXPECT_EQ(user.role(), Role::Broker);
    EXPECT_EQ(user.loginMethod(), LoginMethod::Google);
    // The address is kept as sent, although isAllowedPictureUrl refuses plain http for a host like
    // this one. Reading the field and being allowed to download from it are separate matters.
    EXPECT_EQ(user.imgURL(), QStringLiteral("http://pictures.example/42.png"));
    EXPECT_EQ(user.company(), QStringLiteral("Northgate Realty"));
    EXPECT_EQ(user.phone(), QStringLiteral("+1 212 555 0100"));
    ASSERT_TRUE(user.registrationDate());
    // The expected moment is spelled out in UTC down to the millisecond, so the result does not
    // depend on the time zone of the machine that runs the test.
    EXPECT_EQ(user.registrationDate()->toUTC(), QDateTime(QDate(2018, 3, 5), QTime(19, 22, 10, 123), Qt::UTC));
    // The firm's privileges follow the user's own, repeats kept.
    EXPECT_EQ(user.privileges(),
        QStringList({ QStringLiteral("manage_listings"), QStringLiteral("management_charts"),
            QStringLiteral("manage_listings") }));
    EXPECT_EQ(user.featureFlags(),
        UserManagerFeatureSet({ UserManagerFeature::EntityDetailCharts, UserManagerFeature::SearchAlerts }));
    EXPECT_EQ(user.fullName(), QStringLiteral("Ann Lee (Northgate)"));
    // The server's full name takes precedence here; without it the result would be put together
    // from the first and last names as "ann lee", as the archive test shows.
    EXPECT_EQ(user.userFullName(), QStringLiteral("Ann Lee (Northgate)"));
    EXPECT_EQ(user.initials(), QStringLiteral("AL"));

    ASSERT_NE(user.brokerage(), nullptr);
    EXPECT_EQ(user.brokerage()->objectId(), QStringLiteral("7"));
    EXPECT_EQ(user.brokerage()->shortName(), QStringLiteral("Northgate"));
    ASSERT_NE(user.brokerage()->colors(), nullptr);
    EXPECT_EQ(user.brokerage()->colors()->firstColor, QColor(0x11, 0x22, 0x33));
    EXPECT_FALSE(user.brokerage()->colors()->normalColor); // a number is no colour text
    EXPECT_EQ(colorsSet.count, 1);

    // Only the user manager speaks for the signed-in person: building a record says nothing.
    EXPECT_TRUE(crashReporter->identities.isEmpty());
}

TEST_F(UserTest, MissingAndIllTypedValuesKeepTheStartingValues)
{
    // Runs the same checks on a record whose optional fields are missing and on one whose fields
    // have the wrong type, because both must end in the same starting values.
    for (const auto& raw :
        { parse(R"({"id": 3, "email": "only@example.com"})"), fixture(QStringLiteral("ill_typed")) }) {
        User user(raw);
        EXPECT_TRUE(user.firstName().isEmpty());
        // EXPECT_FALSE on an optional checks that there is no value at all, so an optional holding
        // an empty text would fail. Fields without an absent state, such as the first name, are
        // checked with isEmpty instead.
        EXPECT_FALSE(user.lastName());
        EXPECT_TRUE(user.authToken().isEmpty());
        EXPECT_EQ(user.role(), Role::Unknown);
        EXPECT_EQ(user.loginMethod(), LoginMethod::Unknown);
        EXPECT_TRUE(user.featureFlags().isEmpty());
        EXPECT_FALSE(user.privileges());
        EXPECT_FALSE(user.registrationDate());
        EXPECT_FALSE(user.company());
        EXPECT_FALSE(user.phone());
        EXPECT_FALSE(user.fullName());
        EXPECT_EQ(user.brokerage(), nullptr);
        EXPECT_FALSE(user.initials());
        EXPECT_TRUE(user.userFullName().isEmpty());
    }
    User illTyped(fixture(QStringLiteral("ill_typed")));
    // Checked apart from the loop because the sparse record does carry an id and an e-mail. An id
    // of the wrong type leaves the placeholder "NA", not an empty text.
    EXPECT_EQ(illTyped.objectId(), QStringLiteral("NA"));
    EXPECT_TRUE(illTyped.email().isEmpty());
    EXPECT_TRUE(illTyped.imgURL().isEmpty());
}

TEST_F(UserTest, PrivilegeListsAndFeatureFlags)
{
    struct Case
    {
        const char* json;
        // Keeps "no list was sent" (nullopt) apart from "an empty list was sent" (an empty
        // QStringList).
        std::optional<QStringList> privileges;
    };
    // The user's list comes first and the firm's is appended, so ["a"] and ["b", "a"] give a, b,
    // a. One element that is not text discards its whole list: ["a", null] contributes nothing and
    // just the firm's "b" remains. A bare text in place of a list counts as absent.
    const Case cases[] = {
        { R"({"privileges": ["a"], "brokerage_privileges": ["b", "a"]})", QStringList { "a", "b", "a" } },
        { R"({"brokerage_privileges": ["b"]})", QStringList { "b" } },
        { R"({"privileges": []})", QStringList {} },
        { R"({"privileges": ["a", null], "brokerage_privileges": ["b"]})", QStringList { "b" } },
        { R"({"privileges": "a"})", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(User(parse(c.json)).privileges(), c.privileges);
    }

    // A repeated flag collapses into one entry and an unknown name is skipped without harming its
    // neighbours, but a list that contains a number gives an empty set.
    const std::pair<const char*, UserManagerFeatureSet> flagCases[] = {
        { R"({"user_flag_set": ["detail_modal_charts", "detail_modal_charts", "no_such_flag"]})",
            { UserManagerFeature::EntityDetailCharts } },
        { R"({"user_flag_set": []})", {} },
        { R"({"user_flag_set": ["search_alert_feature", 1]})", {} },
    };
    for (const auto& [json, flags] : flagCases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(User(parse(json)).featureFlags(), flags);
    }
}

TEST_F(UserTest, RoleLoginMethodAndDateTexts)
{
    EXPECT_EQ(User(parse(R"({"role": "user"})")).role(), Role::Client);
    // The capital letter matters: "Broker" is not matched to Role::Broker and falls back to
    // Unknown, without an error.
    EXPECT_EQ(User(parse(R"({"role": "Broker"})")).role(), Role::Unknown);
    EXPECT_EQ(User(parse(R"({"login_method": "email"})")).loginMethod(), LoginMethod::Email);
    EXPECT_EQ(User(parse(R"({"login_method": "facebook"})")).loginMethod(), LoginMethod::Unknown);
    // A text that does not fit the expected form gives no date instead of a partly filled one.
    // That goes for a day without a time, and also for a time with an offset but no fraction of a
    // second.
    EXPECT_FALSE(User(parse(R"({"created_at": "2018-03-05"})")).registrationDate());
    EXPECT_FALSE(User(parse(R"({"created_at": "2018-03-05T14:22:10-0500"})")).registrationDate());
}

TEST_F(UserTest, DisplayNameAndInitials)
{
    struct Case
    {
        const char* json;
        const char* displayName;
        std::optional<QString> initials;
    };
    const Case cases[] = {
        { R"({"first_name": "ann", "last_name": "lee"})", "ann lee", QStringLiteral("AL") },
        // An empty last name still adds the space, but no initial.
        { R"({"first_name": "ann", "last_name": ""})", "ann ", QStringLiteral("A") },
        { R"({"first_name": "ann"})", "ann", QStringLiteral("A") },
        // A full name wins even when empty.
        { R"({"first_name": "ann", "last_name": "lee", "internal_full_name": ""})", "", QStringLiteral("AL") },
        { R"({"last_name": "lee"})", " lee", std::nullopt },
        // Whole characters, not UTF-16 units; upper-casing may lengthen a letter.
        { R"({"first_name": "e\u0301mile", "last_name": "\ud83d\udc69\u200d\ud83d\udcbbdev"})",
            "e\u0301mile \U0001F469\u200D\U0001F4BBdev", QStringLiteral("E\u0301\U0001F469\u200D\U0001F4BB") },
        { R"({"first_name": "\u00dfara"})", "\u00dfara", QStringLiteral("SS") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        User user(parse(c.json));
        // The expected names are narrow literals decoded as UTF-8, so the accented and emoji cases
        // rely on a compiler set to UTF-8 for such literals.
        EXPECT_EQ(user.userFullName(), QString::fromUtf8(c.displayName));
        EXPECT_EQ(user.initials(), c.initials);
    }
}

TEST_F(UserTest, ArchiveKeepsTheRecordButNeverTheToken)
{
    User user(fixture(QStringLiteral("broker")));
    const QByteArray data = platform::KeyedArchiver::archivedData(user);
    ASSERT_FALSE(data.isEmpty());
    // Searches the raw bytes, so the token's text would be found under whatever key it was
    // written; the key itself is checked separately below.
    EXPECT_FALSE(data.contains("tok-42-secret"));
    // Opens the archive without building a User, which lets the test look at the stored keys
    // themselves and not at what decoding makes of them.
    auto reader = platform::KeyedUnarchiver::rootReader(data);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->containsValueForKey(User::kAuthTokenKey));

    auto restored = restore(data);
    ASSERT_NE(restored, nullptr);
    // Equality holds although the token, full name, registration date and feature flags differ
    // after restoring, as the checks below show. Comparing two users therefore does not prove that
    // those fields match, and the archived ones are checked one by one.
    EXPECT_EQ(*restored, user);
    EXPECT_EQ(restored->email(), user.email());
    EXPECT_EQ(restored->firstName(), user.firstName());
    EXPECT_EQ(restored->lastName(), user.lastName());
    EXPECT_EQ(restored->phone(), user.phone());
    EXPECT_EQ(restored->company(), user.company());
    EXPECT_EQ(restored->imgURL(), user.imgURL());
    EXPECT_EQ(restored->role(), Role::Broker);
    EXPECT_EQ(restored->loginMethod(), LoginMethod::Google);
    EXPECT_EQ(restored->privileges(), user.privileges()); // the merged list, not merged twice
    ASSERT_NE(restored->brokerage(), nullptr);
    EXPECT_EQ(restored->brokerage()->name(), user.brokerage()->name());
    EXPECT_EQ(restored->brokerage()->colors()->medianColor, user.brokerage()->colors()->medianColor);
    // What only the server sends is back at its starting value.
    EXPECT_TRUE(restored->authToken().isEmpty());
    EXPECT_FALSE(restored->fullName());
    EXPECT_FALSE(restored->registrationDate());
    EXPECT_TRUE(restored->featureFlags().isEmpty());
    EXPECT_FALSE(restored->brokerage()->shortName());
    // The full name is not archived, so the display name falls back from "Ann Lee (Northgate)" to
    // the first and last names as they were sent.
    EXPECT_EQ(restored->userFullName(), QStringLiteral("ann lee"));
}

TEST_F(UserTest, AbsentPhoneIsArchivedAsNullAndReadsBackAbsent)
{
    User user(parse(R"({"id": 1, "email": "a@example.com", "first_name": "A"})"));
    const QByteArray data = platform::KeyedArchiver::archivedData(user);
    auto reader = platform::KeyedUnarchiver::rootReader(data);
    ASSERT_TRUE(reader);
    // Two kinds of absence are stored differently: a missing phone is written as an explicit null,
    // while a missing last name leaves its key out. Both must read back as no value.
    EXPECT_TRUE(reader->decodeIsNull(User::kPhoneKey));
    EXPECT_FALSE(reader->containsValueForKey(User::kLastNameKey));
    auto restored = restore(data);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->phone());
    EXPECT_FALSE(restored->lastName());
    EXPECT_FALSE(restored->privileges());
}

TEST_F(UserTest, ArchiveOfAnOlderVersionGivesItsToken)
{
    // User no longer writes a token, so an archive that holds one has to be made by hand. Decoding
    // still takes it over, which keeps a person with such an archive from losing the token.
    HandMadeArchive legacy(User::codingClassName(), [](platform::KeyedArchiver& archiver) {
        writeMinimalUser(archiver);
        archiver.encodeString(QStringLiteral("legacy-token"), QStringLiteral("authentication_token"));
    });
    auto restored = restore(platform::KeyedArchiver::archivedData(legacy));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->authToken(), QStringLiteral("legacy-token"));
}

TEST_F(UserTest, ArchivesThatAreNoUserDecodeToNothing)
{
    using Write = std::function<void(platform::KeyedArchiver&)>;
    // E-mail and first name are required. Other fields may be missing, but one that is present
    // with the wrong type rejects the whole user instead of being skipped; a null picture is
    // refused too, unlike a null phone.
    const std::pair<const char*, Write> cases[] = {
        { "no e-mail",
            [](platform::KeyedArchiver& a) { a.encodeString(QStringLiteral("Al"), QStringLiteral("first_name")); } },
        { "no first name",
            [](platform::KeyedArchiver& a) { a.encodeString(QStringLiteral("a@b.c"), QStringLiteral("email")); } },
        { "numeric e-mail",
            [](platform::KeyedArchiver& a) {
                writeMinimalUser(a);
                // The e-mail has already been written as text under this key. The case works
                // because the later value takes its place; the untouched minimal set does decode,
                // as checked after the loop.
                a.encodeInteger(1, QStringLiteral("email"));
            } },
        { "last name not text",
            [](platform::KeyedArchiver& a) {
                writeMinimalUser(a);
                a.encodeInteger(1, QStringLiteral("last_name"));
            } },
        { "picture null",
            [](platform::KeyedArchiver& a) {
                writeMinimalUser(a);
                a.encodeNull(QStringLiteral("picture"));
            } },
        { "role a list",
            [](platform::KeyedArchiver& a) {
                writeMinimalUser(a);
                a.encodeList(QStringList { QStringLiteral("broker") }, QStringLiteral("role"));
            } },
        { "login method a number",
            [](platform::KeyedArchiver& a) {
                writeMinimalUser(a);
                a.encodeBool(true, QStringLiteral("login_method"));
            } },
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        HandMadeArchive archive(User::codingClassName(), write);
        EXPECT_EQ(restore(platform::KeyedArchiver::archivedData(archive)), nullptr);
    }
    // The counterpart to the cases above: the same keys without the bad value do decode, so those
    // nulls come from the value added and not from something else missing in the minimal set.
    HandMadeArchive minimal(User::codingClassName(), writeMinimalUser);
    EXPECT_NE(restore(platform::KeyedArchiver::archivedData(minimal)), nullptr);
    EXPECT_EQ(restore(QByteArray("not an archive")), nullptr);
}

TEST_F(UserTest, FirmOfAnUnknownClassIsLeftOut)
{
    // Stored under a class name that does not lead to a firm on decoding. Unlike a field of the
    // wrong type, this costs the user just its brokerage, not the whole record.
    HandMadeArchive firm(QStringLiteral("Veltmoor_Production.Brokerage"),
        [](platform::KeyedArchiver& archiver) { archiver.encodeString(QStringLiteral("7"), QStringLiteral("id")); });
    // firm is captured by reference and passed on by address, so it has to outlive the
    // archivedData call below, which is when this function runs.
    HandMadeArchive archive(User::codingClassName(), [&firm](platform::KeyedArchiver& archiver) {
        writeMinimalUser(archiver);
        archiver.encodeObject(&firm, QStringLiteral("brokerage"));
    });
    auto restored = restore(platform::KeyedArchiver::archivedData(archive));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->brokerage(), nullptr);
}

TEST_F(UserTest, PictureFileNamesNeverLeaveTheDocumentsFolder)
{
    // Made absolute so that it can be compared as text with the paths built by imagePath.
    const QString documents = QDir(platform::FileLocations::documents()).absolutePath();
    // An id made of letters, digits, underscore and hyphen goes into the file name unchanged: 42
    // becomes user_pic42.png.
    EXPECT_EQ(User(parse(R"({"id": 42})")).imagePath(), documents + QStringLiteral("/user_pic42.png"));
    EXPECT_EQ(User(parse(R"({"id": "Ab_9-z"})")).imagePath(), documents + QStringLiteral("/user_picAb_9-z.png"));

    QSet<QString> names;
    // Ids with other characters, and the empty id, get a name that starts with "user_pic."
    // instead. The dot keeps them apart from plain ids, which contain none; this is why "a.b"
    // belongs in this group as well.
    for (const char* id : { "../../etc/passwd", "a/b", "..", "", "x y", "a.b", "\u00e9", "NA\\x" }) {
        SCOPED_TRACE(id);
        // Built as an object and not parsed from text, so the backslash and the accented letter
        // need no JSON escaping.
        QJsonObject raw { { QStringLiteral("id"), QString::fromUtf8(id) } };
        const QFileInfo file(User(raw).imagePath());
        EXPECT_EQ(file.absolutePath(), documents);
        EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("user_pic.")));
        EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".png")));
        names.insert(file.fileName());
    }
    EXPECT_EQ(names.size(), 8); // one file each
}

TEST_F(UserTest, PicturesComeOnlyFromHttpsOrThisMachine)
{
    // Plain http is accepted just for the loopback hosts, whatever the port. The host must match
    // as a whole: 127.0.0.1.evil.example begins like the loopback address but is refused. A
    // relative or empty address has no scheme to accept.
    const std::pair<const char*, bool> cases[] = {
        { "https://pictures.example/1.png", true },
        { "http://127.0.0.1:8080/p.png", true },
        { "http://localhost/p.png", true },
        { "http://[::1]:9000/p.png", true },
        { "http://pictures.example/1.png", false },
        { "http://127.0.0.1.evil.example/p.png", false },
        { "file:///etc/passwd", false },
        { "ftp://pictures.example/1.png", false },
        { "data:image/png;base64,AAAA", false },
        { "/relative/picture.png", false },
        { "", false },
    };
    for (const auto& [text, allowed] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(User::isAllowedPictureUrl(QUrl(QString::fromLatin1(text))), allowed);
    }
    User user(parse(R"({"id": 1})"));
    // A refused address starts nothing and returns null, so callers have to check the result
    // before they wait on it.
    EXPECT_EQ(user.downloadPicture(QUrl(QStringLiteral("file:///etc/hostname"))), nullptr);
}

TEST_F(UserTest, SettingThePictureWritesTheCacheAndTells)
{
    User user(parse(R"({"id": 9})"));
    EXPECT_TRUE(user.image().isNull());

    NotificationCounter loaded(Constants::NotificationKey::ProfilePictureLoaded);
    // The unusual 8 by 6 size serves as a mark by which the picture is recognised when it is read
    // back.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    user.setImage(picture);
    // Checked without waiting: setImage writes the file and posts the notification before it
    // returns.
    EXPECT_EQ(loaded.count, 1);
    ASSERT_TRUE(QFileInfo::exists(user.imagePath()));
    EXPECT_EQ(user.image().size(), QSize(8, 6));

    // No picture: the file stays and nobody is told.
    user.setImage(QImage());
    EXPECT_EQ(loaded.count, 1);
    EXPECT_TRUE(QFileInfo::exists(user.imagePath()));

    User::removePictureCache();
    EXPECT_FALSE(QFileInfo::exists(user.imagePath()));
    // The user object is still the same one, so an empty result here shows that image() does not
    // go on serving a picture whose file is gone.
    EXPECT_TRUE(user.image().isNull());
}

TEST_F(UserTest, PictureDownloadFromTheServerFillsTheCache)
{
    testsupport::StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const auto account
        = server.createUser({ { "email", "pic@example.com" }, { "first_name", "Pia" }, { "last_name", "Cole" } });
    ASSERT_FALSE(account.id.isEmpty());

    // Has to come before the User, whose constructor starts the download.
    NotificationCounter loaded(Constants::NotificationKey::ProfilePictureLoaded);
    User user(account.user); // its picture address starts the download
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.count == 1; }, 5000));
    EXPECT_FALSE(user.image().isNull());
}

TEST_F(UserTest, FailedOrLateDownloadsLeaveNoPicture)
{
    testsupport::StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const auto account = server.createUser({ { "email", "late@example.com" }, { "first_name", "Lu" } });
    const QUrl picture(account.user.value(QStringLiteral("picture")).toString());
    ASSERT_TRUE(picture.isValid());
    // Built from an id alone, without a picture address, so the constructor starts no download of
    // its own and the two below are the only ones that could post.
    User user(parse(R"({"id": 77})"));
    NotificationCounter loaded(Constants::NotificationKey::ProfilePictureLoaded);

    // An error page is not a picture.
    server.setFault(picture.path(), { { "status", 404 } });
    auto failed = user.downloadPicture(picture);
    ASSERT_NE(failed, nullptr);
    // A failed download still reaches isFinished, so waiting on it ends; the count at the end of
    // the test shows that it told nobody.
    ASSERT_TRUE(testsupport::waitUntil([&] { return failed->isFinished(); }, 5000));

    // A picture that arrives after the cache was removed (a sign-out) is dropped.
    server.setFault(picture.path(), { { "delay_ms", 150 } });
    auto late = user.downloadPicture(picture);
    ASSERT_NE(late, nullptr);
    User::removePictureCache();
    ASSERT_TRUE(testsupport::waitUntil([&] { return late->isFinished(); }, 5000));

    // Checked after both downloads have finished, so one zero covers the error page and the late
    // picture alike.
    EXPECT_EQ(loaded.count, 0);
    EXPECT_FALSE(QFileInfo::exists(user.imagePath()));
}

// A picture put into the cache (the user's own, just saved) is not replaced by an older one whose download
// began before it and answers after it; a download begun after it still fills the cache.
TEST_F(UserTest, ADownloadThatAnswersAfterANewerPictureLeavesTheNewerOne)
{
    testsupport::StandInServer server;
    ASSERT_TRUE(server.isRunning());
    const auto account = server.createUser({ { "email", "newer@example.com" }, { "first_name", "Nia" } });
    const QUrl picture(account.user.value(QStringLiteral("picture")).toString());
    ASSERT_TRUE(picture.isValid());
    User user(parse(R"({"id": 78})"));
    NotificationCounter loaded(Constants::NotificationKey::ProfilePictureLoaded);

    server.holdAnswers(picture.path());
    auto older = user.downloadPicture(picture);
    ASSERT_NE(older, nullptr);
    // Waits until the request has reached the server, so the download has certainly begun before
    // setImage runs. Holding the answer fixes this order without relying on timing.
    ASSERT_TRUE(server.waitUntilHeld(picture.path()));
    QImage saved(8, 6, QImage::Format_RGB32);
    saved.fill(Qt::red);
    user.setImage(saved);
    server.liftFault(picture.path());
    ASSERT_TRUE(testsupport::waitUntil([&] { return older->isFinished(); }));
    // Gives work still pending after the download has finished a chance to run, so that a late
    // overwrite or a second notification would show in the checks below.
    testsupport::settle();
    EXPECT_EQ(user.image().size(), QSize(8, 6)) << "the older download's picture replaced the saved one";
    // The one notification is from setImage; the older download must neither write nor post.
    EXPECT_EQ(loaded.count, 1);

    // Shows that the saved picture does not block the cache for good: this request begins after
    // setImage, so its answer is stored and raises the count to 2.
    auto later = user.downloadPicture(picture);
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.count == 2; }));
    EXPECT_NE(user.image().size(), QSize(8, 6));
}

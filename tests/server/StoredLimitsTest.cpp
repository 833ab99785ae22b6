// What callers may store on the stand-in and in what form: the bounds of every kind of thing a guest or
// a user leaves behind, the one rule for stored text, and body members read by their types.
#include "routes/ListingDraftEndpoints.h"
#include "http/TextRules.h"
#include "VeltmoorServer.h"

#include "support/Slowdown.h"
#include "support/TestSupport.h"

#include "support/InProcessStandIn.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <atomic>
#include <future>
#include <thread>

using standin::VeltmoorServer;

namespace {

using standintest::json;

using standintest::text;

// Encodes a two-by-two image in memory, so the upload tests send a real PNG without needing a file
// on disk. The buffer writes straight into the byte array it was given, which is what gets
// returned.
QByteArray png()
{
    // An image built from a size and a format starts with uninitialised pixels, so the fill is
    // what makes its content defined.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The server on a thread of this process with an empty temporary database (no market: what is
// measured here is what callers store).
class StoredLimits : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for every test, so each one starts its own server on
    // its own directory. The exact row counts below depend on that: a user or tag left by another
    // test would break them.
    void SetUp() override
    {
        standintest::startServer(dir, server);
    }

    // Hands out a new client on every call, so no connection is shared between requests. The
    // uploads that run on several threads at once rely on this; the keep-alive test builds its own
    // client instead.
    httplib::Client client() const { return standintest::client(*server); }

    using Person = standintest::Account;
    // Creates the account through the shared helper and returns its id and token. It adds a row to
    // the users table, which later counts have to include. The email is the part that must differ
    // between two people of one test.
    Person person(const char* email, const char* role = "user")
    {
        return standintest::createUser(
            *server, { { "email", email }, { "password", "a long password" }, { "role", role }, { "first_name", "P" } });
    }

    // Builds the request by hand so that one helper serves every method, with or without a body.
    // An empty token sends no authorization header, which makes the caller a guest, and an empty
    // body sends no content type. The result is false when no answer came, so callers check it
    // before they read the status.
    httplib::Result send(const std::string& method, const std::string& target, const std::string& body,
        const std::string& token = {}, const std::string& type = "application/json") const
    {
        httplib::Request request;
        request.method = method;
        request.path = target;
        request.body = body;
        if (!body.empty())
            request.set_header("Content-Type", type);
        if (!token.empty())
            request.set_header("authorization", token);
        return client().send(request);
    }

    // Reads the first column of the first row, so it serves for MIN(id) as well as COUNT(*). No
    // row at all gives -1, a value no count can have, so a query that returns nothing cannot pass
    // for an empty table.
    std::int64_t count(const std::string& sql, const std::vector<standin::SqlValue>& params = {})
    {
        const auto row = server->database().queryOne(sql, params);
        return row ? row->integer(0) : -1;
    }

    // Checks the one shape all refusals share: the HTTP status is repeated in the body as text, so
    // a 422 must come with "422", next to a false success flag and an error string. The first
    // assertion leaves this helper only, not the calling test, which goes on after a missing
    // answer.
    static void expectRefusal(const httplib::Result& result, int status)
    {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, status) << result->body.substr(0, 300);
        EXPECT_EQ(json(result).value("success"), QJsonValue(false)) << result->body.substr(0, 300);
        EXPECT_EQ(json(result).value("status"), QJsonValue(QString::number(status)));
        EXPECT_TRUE(json(result).value("error").isString());
    }

    // Declared before the server because members are destroyed in reverse order: the server goes
    // first, while the directory holding its database still exists.
    testsupport::TempDir dir;
    std::unique_ptr<VeltmoorServer> server;
};

} // namespace

// The rule itself: characters that never belong in stored text, lines, and lengths in characters as a
// reader counts them.
TEST(TextRules, RefusesControlsAndOverridesAndCountsCharactersAsReadersDo)
{
    using standin::TextRule;
    // A limit of five keeps the samples short. Without the second member the rule is for a single
    // line, so breaks and tabs are refused.
    const TextRule line { 5 };
    // The same length with line breaks and tabs allowed.
    const TextRule lines { 5, true };
    const QString combiningE = QStringLiteral("e\u0301"); // one character, two units
    // Each of the three people lies outside the basic plane and takes two UTF-16 units, and the
    // two joiners take one each: 3 * 2 + 2 = 8. Five families are therefore 40 units, yet fit a
    // limit of five.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character, eight units
    // The forbidden characters are tried under the looser rule for several lines, so the ban on
    // line breaks cannot be what refuses them. The lone surrogate is appended as a QChar because a
    // string literal may not name one by escape.
    const struct
    {
        const char* what;
        QString text;
        TextRule rule;
        bool accepted;
    } cases[] = {
        { "plain", QStringLiteral("Anna"), line, true },
        { "a right-to-left script as written", QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), line, true },
        { "a direction mark", QStringLiteral("a\u200Fb"), line, true },
        { "NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), lines, false },
        { "ESC", QStringLiteral("a\u001B[2Jb"), lines, false },
        { "DEL", QStringLiteral("a\u007Fb"), lines, false },
        { "a C1 control", QStringLiteral("a\u0085b"), lines, false },
        { "a right-to-left override", QStringLiteral("a\u202Eb"), lines, false },
        { "a left-to-right isolate", QStringLiteral("a\u2066b"), lines, false },
        { "half a surrogate pair", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), lines, false },
        { "a line break in one line", QStringLiteral("a\nb"), line, false },
        { "a tab in one line", QStringLiteral("a\tb"), line, false },
        { "a line separator in one line", QStringLiteral("a\u2028b"), line, false },
        { "line breaks and a tab in lines", QStringLiteral("a\r\n\tb"), lines, true },
        { "five characters", QStringLiteral("abcde"), line, true },
        { "six characters", QStringLiteral("abcdef"), line, false },
        { "five accented characters of ten units", combiningE.repeated(5), line, true },
        { "six accented characters", combiningE.repeated(6), line, false },
        { "five emoji families", family.repeated(5), line, true },
        { "far too long to count", QString(1000, QLatin1Char('a')), line, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = standin::textProblem("name", c.text, c.rule);
        // No problem returned means the text was accepted, so the optional is negated before it is
        // compared with the expectation.
        EXPECT_EQ(!problem.has_value(), c.accepted) << problem.value_or("");
        if (problem) {
            // The refusal must quote the member's name, so that a caller sending many members can
            // tell which one was wrong.
            EXPECT_NE(problem->find("\"name\""), std::string::npos) << *problem;
        }
    }
}

// Every route that keeps a text refuses one with control characters or direction overrides, in any
// member at any depth, and keeps nothing of the request.
TEST_F(StoredLimits, TextWithControlCharactersIsRefusedWhereverItComesAndNothingIsKept)
{
    const Person bea = person("bea@example.com", "broker");
    const QString esc = QStringLiteral("Red\u001B[31m");
    const QString nul = QStringLiteral("A") + QChar(0) + QStringLiteral("B");
    const QString rlo = QStringLiteral("gpj.\u202Eexe");
    // Each row places one bad character in an otherwise ordinary request: in nested members, in a
    // top-level one, and once in a member's name rather than its value. The flag decides whether
    // the broker's token goes along or the request is a guest's.
    const struct
    {
        const char* what;
        std::string method;
        std::string target;
        QJsonObject body;
        bool signedIn;
        const char* table; // what must not grow
    } cases[] = {
        { "a name at sign-up", "POST", "/accounts",
            { { "user",
                QJsonObject { { "email", "new@example.com" }, { "password", "secret123" }, { "name", esc } } } },
            false, "users" },
        { "a tag's name", "POST", "/tags/set_tag",
            { { "tag",
                QJsonObject {
                    { "type", "Listing" }, { "id", QJsonArray { "1" } }, { "name", rlo }, { "add", true } } } },
            true, "tags" },
        { "a client's name", "POST", "/api/clients",
            { { "name", nul }, { "email", "cy@example.com" }, { "message", "" }, { "list_id", 0 } }, true, "clients" },
        { "a draft's address", "POST", "/api/listing_drafts", { { "address", esc } }, true, "listing_drafts" },
        { "a member's name", "POST", "/api/listing_drafts", { { QStringLiteral("addr\u001Bess"), "x" } }, true,
            "listing_drafts" },
        { "a prompt's device", "POST", "/api/access_requests/add",
            { { "access_request",
                QJsonObject { { "r_type", "pre-geo" }, { "vendor_id", nul }, { "result", true },
                    { "device_type", "tablet" } } } },
            false, "access_requests" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + c.table;
        // Counted before each request rather than expected to be zero, since the users table
        // already holds the broker.
        const std::int64_t before = count(sql);
        expectRefusal(send(c.method, c.target, text(c.body), c.signedIn ? bea.token : std::string()), 400);
        EXPECT_EQ(count(sql), before);
    }
    // A query item is held to the same rule.
    expectRefusal(client().Get("/api/access_requests/show_pre?r_type=pre-geo&vendor_id=a%1Bb"), 400);

    // A line break is text of several lines, which a message may be.
    const auto message = send("POST", "/api/clients",
        text({ { "name", "Cy" }, { "email", "cy@example.com" }, { "message", "Hello,\n\tthis is Bea" },
            { "list_id", 0 } }),
        bea.token);
    ASSERT_TRUE(message);
    // Integer division accepts any success: 200 / 100 and 201 / 100 are both 2. What matters here
    // is that the text passed, not which success the route answers.
    EXPECT_EQ(message->status / 100, 2) << message->body;
}

// Every text a route keeps is bounded: past the bound a clear refusal, at it the text is kept. A
// password holds what its owner likes and is bounded by its bytes only.
TEST_F(StoredLimits, StoredTextsAreBoundedAndAPasswordOnlyByItsLength)
{
    // Her row is the single user counted after the refused sign-ups; her token serves the searches
    // and tags further down.
    const Person ann = person("ann@example.com");
    const auto signUp = [&](const QString& email, const QString& name, const QString& password) {
        return send("POST", "/accounts",
            text({ { "user", QJsonObject { { "email", email }, { "password", password }, { "name", name } } } }));
    };
    // One past the bound: the same route takes a name of 254 characters below.
    expectRefusal(signUp("a@example.com", QString(255, 'n'), "secret123"), 422);
    // 250 letters and the five of "@x.io" make 255 characters, while the name and password are
    // acceptable, so the address alone causes the refusal.
    expectRefusal(signUp(QString(250, 'e') + "@x.io", "Ann", "secret123"), 422);
    expectRefusal(signUp("b@example.com", "Ann", QString(1025, 'p')), 422);
    // A multi-byte password is measured in bytes: 513 two-byte letters are 1,026 of them.
    expectRefusal(signUp("c@example.com", "Ann", QString(513, QChar(0x00E9))), 422);
    // Only the user created at the start is there, so none of the four refused sign-ups left a
    // row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 1);
    // Holds an escape, a direction override and a tab, each of which a single-line name may not
    // contain. In UTF-8 the odd part is 14 bytes (1 for the escape, 3 for the override, 10 for the
    // rest), so the whole is 1,014, under the refused 1,025.
    const QString oddPassword = QStringLiteral("\u001B\u202E tab\there ") + QString(1000, 'p');
    const auto kept = signUp("d@example.com", QString(254, 'n'), oddPassword);
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->status, 201) << kept->body;
    // Signing in with the same string shows that the unusual characters survived sign-up and are
    // accepted on this route too.
    const auto signedIn = send("POST", "/accounts/sign_in",
        text({ { "user", QJsonObject { { "email", "d@example.com" }, { "password", oddPassword } } } }));
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->status, 200) << signedIn->body;

    // A saved search's name: what the app's inputs allow, never megabytes.
    const auto search = send("POST", "/__admin/searches",
        text({ { "user_id", qint64(ann.id) }, { "states", QJsonArray { QJsonObject { { "name", "Mine" } } } } }));
    ASSERT_TRUE(search && search->status == 201) << (search ? search->body : "no answer");
    const qint64 stateId = json(search).value("ids").toArray().at(0).toInteger();
    // Built from the rule's own constant, so the test follows the bound if it changes; one
    // character more is the shortest name that must fail.
    const QString tooLong(standin::TextRules::kTitle.maxCharacters + 1, 'x');
    expectRefusal(
        send("POST", "/search/rename_saved_search", text({ { "name", tooLong }, { "id", stateId } }), ann.token), 400);
    // 1 << 20 is 1,048,576 characters. A name this large must get the same 400 as one that is a
    // single character too long.
    expectRefusal(send("POST", "/search/rename_saved_search",
                      text({ { "name", QString(1 << 20, 'x') }, { "id", stateId } }), ann.token),
        400);
    expectRefusal(send("PUT", "/api/search/state/" + std::to_string(stateId),
                      text({ { "search_params", QJsonObject {} }, { "name", tooLong } }), ann.token),
        400);
    // Short enough, but a title is a single line, so here the line break is what gets it refused.
    expectRefusal(send("POST", "/api/search/state/" + std::to_string(stateId) + "/save_as",
                      text({ { "search_params", QJsonObject {} }, { "name", "Two\nlines" } }), ann.token),
        400);
    // After four refusals by three routes the search still has its first name. The rename that
    // follows uses exactly the longest name allowed and must succeed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE name = 'Mine'"), 1);
    const auto renamed = send("POST", "/search/rename_saved_search",
        text({ { "name", QString(standin::TextRules::kTitle.maxCharacters, 'x') }, { "id", stateId } }), ann.token);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->status, 200) << renamed->body.substr(0, 300);

    // A tag's name stops where a client list's does, on each route that names a tag.
    const auto setTag = [&](const QString& name) {
        // Sends an empty list of ids, so the tag is created without being put on a listing and no
        // listing has to exist first.
        return send("POST", "/tags/set_tag",
            text({ { "tag",
                QJsonObject { { "type", "Listing" }, { "id", QJsonArray {} }, { "name", name }, { "add", true } } } }),
            ann.token);
    };
    const int longest = standin::TextRules::kListName.maxCharacters;
    // Pins the number itself. The checks around it use the constant and would still pass if the
    // bound were moved by mistake.
    EXPECT_EQ(longest, 200);
    expectRefusal(setTag(QString(longest + 1, 't')), 400);
    const auto tagged = setTag(QString(longest, 't'));
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->status, 200) << tagged->body.substr(0, 300);
    // The source tag exists and its name is at the bound, so the new name, one character longer,
    // is the only thing wrong with the request.
    expectRefusal(send("POST", "/tags/copy_tag/",
                      text({ { "tag",
                          QJsonObject { { "context", "Listing" }, { "name", QString(longest, 't') },
                              { "new_name", QString(longest + 1, 'u') } } } }),
                      ann.token),
        400);
    // The one tag is the one at the bound; neither the refused creation nor the refused copy left
    // another.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tags"), 1);
}

// A guest's searches and a user's unsaved ones go oldest first past their bounds; saved ones stay.
TEST_F(StoredLimits, UnsavedSearchesAreKeptToABoundOldestFirst)
{
    const Person ann = person("ann@example.com");
    standin::Database& db = server->database();
    // Writes rows straight into the table, past the routes that enforce the bounds, and in one
    // transaction so that thousands of inserts stay quick. A null owner makes them a guest's.
    auto fill = [&](const standin::SqlValue& owner, int rows, int isSaved) {
        ASSERT_TRUE(db.transaction([&] {
            // The fraction of the second runs from 100 to 999 and then repeats, so it keeps three
            // digits and the texts sort as times do: row 0 gets .100, row 899 .999 and row 900
            // .100 again. Rows may thus share the oldest time, and the checks below expect the
            // lowest id among them to go first.
            for (int i = 0; i < rows; ++i) {
                if (!db.execute("INSERT INTO search_states (user_id, name, is_saved, alert, created_at, doc) "
                                "VALUES (?, NULL, ?, 0, ?, '{}')",
                        { owner, std::int64_t(isSaved),
                            "2020-01-01T00:00:00." + QString::number(100 + i % 900).toStdString() + "+0000" }))
                    return false;
            }
            return true;
        }));
    };
    // As many as the bounds hold already, each older than any new one.
    fill(nullptr, 5000, 0);
    fill(ann.id, 100, 0);
    // Saved searches come on top of the hundred unsaved ones. If they counted towards the bound,
    // the final count of unsaved rows would fall short of 100.
    fill(ann.id, 3, 1);
    // Both oldest ids are looked up before any request, because afterwards those rows should be
    // gone.
    const std::int64_t oldestGuest = count("SELECT MIN(id) FROM search_states WHERE user_id IS NULL");
    const std::int64_t oldestOwn
        = count("SELECT MIN(id) FROM search_states WHERE user_id = ? AND is_saved = 0", { ann.id });

    // An empty token makes the first round a guest's and the second the user's, so each of the two
    // bounds is passed by one row.
    for (const std::string& token : { std::string(), ann.token }) {
        const auto fresh = send("GET", "/api/search/state?new_search=true", {}, token);
        ASSERT_TRUE(fresh);
        ASSERT_EQ(fresh->status, 200) << fresh->body;
        // The new search must survive its own clean-up: dropping the newcomer would also keep the
        // total right.
        EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE id = ?", { json(fresh).value("id").toInteger() }), 1);
    }
    // 5,000 rows plus one new one, less the oldest, is 5,000 again. The total and the missing
    // oldest id are checked together, since either alone could hold if the wrong row had gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE user_id IS NULL"), 5000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE id = ?", { oldestGuest }), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE user_id = ? AND is_saved = 0", { ann.id }), 100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE id = ?", { oldestOwn }), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM search_states WHERE user_id = ? AND is_saved = 1", { ann.id }), 3);
}

// Guests' other leavings: answers to the prompts are bounded per address, push registrations per user.
TEST_F(StoredLimits, PromptAnswersPerAddressAndPushRegistrationsPerUserAreBounded)
{
    const std::string answer = text({ { "access_request",
        QJsonObject {
            { "r_type", "pre-push" }, { "vendor_id", "v" }, { "result", true }, { "device_type", "phone" } } } });
    // Fifty identical answers from one address are each accepted and stored as a row of their own,
    // so a repeat does not replace the earlier one. The next is refused instead of pushing out an
    // old one.
    for (int i = 0; i < 50; ++i) {
        const auto kept = send("POST", "/api/access_requests/add", answer);
        ASSERT_TRUE(kept && kept->status == 200) << i << ": " << (kept ? kept->body : "no answer");
    }
    expectRefusal(send("POST", "/api/access_requests/add", answer), 429);
    EXPECT_EQ(count("SELECT COUNT(*) FROM access_requests"), 50);

    const Person ann = person("ann@example.com");
    // Every registration succeeds, even past the bound, unlike the prompt answers above: room is
    // made by dropping the oldest. Of twelve devices ten remain, so devices 1 and 2 go and the
    // list runs from 3 to 12.
    for (int device = 1; device <= 12; ++device) {
        const auto registered = send("POST", "/push/token",
            text({ { "token", "ab12cd" }, { "user_id", QString::number(ann.id) }, { "push_type", "alert" },
                { "device_id", QStringLiteral("device-%1").arg(device) } }),
            ann.token);
        ASSERT_TRUE(registered && registered->status == 200) << (registered ? registered->body : "no answer");
    }
    const QJsonArray kept = json(client().Get("/__admin/push/registrations")).value("registrations").toArray();
    // Asserted rather than expected, because taking the first or last element of an empty array is
    // not allowed.
    ASSERT_EQ(kept.size(), 10);
    EXPECT_EQ(kept.first().toObject().value("device_id"), QJsonValue("device-3"));
    EXPECT_EQ(kept.last().toObject().value("device_id"), QJsonValue("device-12"));
    expectRefusal(send("POST", "/push/token",
                      text({ { "token", QString(2000, 'a') }, { "user_id", QString::number(ann.id) },
                          { "push_type", "alert" }, { "device_id", "d" } }),
                      ann.token),
        400);
}

// An agent's drafts hold pictures to a bound per draft and in all, and drafts to a bound; uploads at
// once cannot pass the bound together, and each answered id is the uploader's own picture.
TEST_F(StoredLimits, DraftPicturesAreBoundedPerDraftAndPerAgent)
{
    const Person bea = person("bea@example.com", "broker");
    const Person bo = person("bo@example.com", "broker");
    // Returns 0 when the answer carries no id, which is why both drafts are checked to be above
    // zero before they are used.
    const auto draftOf = [&](const Person& who) {
        return json(send("POST", "/api/listing_drafts", "{}", who.token)).value("id").toInteger();
    };
    const qint64 draft = draftOf(bea);
    const qint64 otherDraft = draftOf(bo);
    ASSERT_GT(draft, 0);
    ASSERT_GT(otherDraft, 0);
    const std::string picture = png().toStdString();
    const auto upload = [&](const Person& who, qint64 id) {
        return send("POST", "/api/listing_drafts/" + std::to_string(id) + "/images?kind=photo", picture, who.token,
            "image/png");
    };

    // More than the bound at once, from two agents: one draft fills exactly, the other's uploads all land.
    std::vector<std::future<std::pair<int, qint64>>> uploads;
    // Two of every three uploads go to the first draft, so the factor 3 / 2 gives it ten more than
    // it can hold. If the bound were 40, there would be 75 uploads: 50 for the first draft, ten
    // too many, and 25 for the other, well within its bound.
    for (int i = 0; i < (standin::kDraftImagesPerDraft + 10) * 3 / 2; ++i) {
        const bool mine = i % 3 != 2;
        // The async policy gives each upload its own thread, so they really overlap. The flag is
        // captured by value because it ends with each round of the loop; the rest is captured by
        // reference and outlives the futures, whose destructors wait for unfinished uploads if an
        // assertion leaves the test early.
        uploads.push_back(std::async(std::launch::async, [&, mine] {
            const auto result = upload(mine ? bea : bo, mine ? draft : otherDraft);
            // The sign carries the owner along with the id: positive for the first agent, negative
            // for the second. A request without an answer gives status 0, which fails the check
            // for 201 below.
            return std::pair { result ? result->status : 0, json(result).value("id").toInteger() * (mine ? 1 : -1) };
        }));
    }
    std::set<qint64> answered;
    int refused = 0;
    for (auto& pending : uploads) {
        const auto [status, id] = pending.get();
        // A full draft is an expected outcome for the surplus uploads, so it is counted and not
        // treated as a failure.
        if (status == 409) {
            ++refused;
            continue;
        }
        ASSERT_EQ(status, 201);
        // A repeat within one agent's ids is caught here. The same id answered to both agents
        // would differ in sign and slip through, but the query below finds it, as a picture
        // belongs to one draft.
        EXPECT_TRUE(answered.insert(id).second) << "id answered twice: " << id;
        const qint64 owner = id > 0 ? draft : otherDraft;
        EXPECT_EQ(
            count("SELECT COUNT(*) FROM listing_draft_images WHERE id = ? AND draft_id = ?", { std::abs(id), owner }),
            1)
            << "answered the picture of another draft: " << id;
    }
    // Exactly the bound, not merely at most: uploads racing each other must neither overshoot it
    // nor be refused while there is still room.
    EXPECT_EQ(count("SELECT COUNT(*) FROM listing_draft_images WHERE draft_id = ?", { draft }),
        standin::kDraftImagesPerDraft);
    EXPECT_GT(refused, 0);
    expectRefusal(upload(bea, draft), 409);

    // All of an agent's pictures together: a new draft cannot take the agent past the total.
    const qint64 second = draftOf(bo);
    // A blob of zeros made inside the database takes the agent to 100 bytes below the total
    // without uploading anything. The pictures already in the other draft count too and use up
    // that rest. The new draft holds a single picture, so its own bound cannot be the cause of the
    // 413.
    ASSERT_TRUE(server->database().execute(
        "INSERT INTO listing_draft_images (draft_id, kind, position, content_type, bytes) VALUES (?, 'photo', NULL, "
        "'image/png', zeroblob(?))",
        { second, standin::kDraftImageBytesPerUser - 100 }));
    expectRefusal(upload(bo, second), 413);

    // And drafts themselves.
    ASSERT_TRUE(server->database().transaction([&] {
        // Starts at 1 because the agent already owns the draft made at the beginning; the loop
        // adds the rest up to the bound, and the next request is the first one past it.
        for (int i = 1; i < standin::kDraftsPerUser; ++i) {
            if (!server->database().execute(
                    "INSERT INTO listing_drafts (owner_id, status, building_id, doc, updated_at, "
                    "updated_ms) VALUES (?, 'draft', NULL, '{}', '', 0)",
                    { bea.id }))
                return false;
        }
        return true;
    }));
    expectRefusal(send("POST", "/api/listing_drafts", "{}", bea.token), 409);
    EXPECT_EQ(count("SELECT COUNT(*) FROM listing_drafts WHERE owner_id = ?", { bea.id }), standin::kDraftsPerUser);
}

// A member of the wrong type is refused with a clear 400, whichever route reads it; numbers may come as
// their text and Booleans as 0 and 1.
TEST_F(StoredLimits, BodyMembersOfTheWrongTypeAreRefused)
{
    // A complete, valid report request. Most report cases spoil one member of it, and the last one
    // sends it untouched, which shows that the spoiled member and nothing else caused the
    // refusals.
    const QJsonObject chart { { "search_index", "listings" }, { "chart_type", "figure" }, { "chart", "median" },
        { "field", "listing_price" }, { "state", QJsonObject { { "search_params", QJsonObject {} } } } };
    // Takes the body by value, so each case changes its own copy and the shared base stays valid
    // for the next.
    auto withMember = [](QJsonObject body, const char* key, const QJsonValue& value) {
        body[QLatin1String(key)] = value;
        return body;
    };
    const QJsonObject search { { "page", 1 }, { "per_page", 5 } };
    // The refused rows give the member the error must mention; the accepted rows leave it null,
    // and it is read only in the branch for refusals.
    const struct
    {
        const char* what;
        std::string target;
        QJsonObject body;
        int status;
        const char* named; // the member the refusal names
    } cases[] = {
        { "a list for a price", "/search/fetch", withMember(search, "price_min", QJsonArray {}), 400, "price_min" },
        { "an object for a price", "/search/fetch", withMember(search, "price_max", QJsonObject {}), 400, "price_max" },
        { "a list for a flag", "/search/fetch", withMember(search, "sponsored", QJsonArray { 1 }), 400, "sponsored" },
        { "a list for the page", "/search/fetch", withMember(search, "page", QJsonArray { 1 }), 400, "page" },
        { "a number for a chart", "/api/report/fetch", withMember(chart, "chart", 123), 400, "chart" },
        { "a list for a field", "/api/report/fetch", withMember(chart, "field", QJsonArray {}), 400, "field" },
        { "a number for a date", "/api/report/fetch", withMember(chart, "date_end", 17), 400, "date_end" },
        { "a list for the state", "/api/report/fetch", withMember(chart, "state", QJsonArray {}), 400, "state" },
        { "a price as text", "/search/fetch", withMember(search, "price_min", "100000"), 200, nullptr },
        { "the page as text", "/search/fetch", withMember(search, "page", "2"), 200, nullptr },
        { "a flag as 1", "/search/fetch", withMember(search, "sponsored", 1), 200, nullptr },
        { "a flag as 0", "/search/fetch", withMember(search, "must_have_doorman", 0), 200, nullptr },
        { "a chart as it should be", "/api/report/fetch", chart, 200, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = send("POST", c.target, text(c.body));
        if (c.status != 200) {
            expectRefusal(result, c.status);
            // A position of -1 means the name does not occur. The status alone would not show that
            // the right member was blamed.
            EXPECT_NE(json(result).value("error").toString().indexOf(QLatin1String(c.named)), -1) << result->body;
        } else {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 200) << result->body.substr(0, 300);
        }
    }
}

// The tags of one item are asked for by a JSON body on a GET, as the contract gives it, or by query
// items; the body is read, and the connection serves the next request.
TEST_F(StoredLimits, TheTagsOfAnItemComeFromAGetsBodyOrItsQuery)
{
    const Person ann = person("ann@example.com");
    ASSERT_EQ(
        client()
            .Post("/__admin/listings", R"([{"id": 101, "status_code": 100, "listing_price": 5}])", "application/json")
            ->status,
        200);
    ASSERT_EQ(send("POST", "/tags/set_tag",
                  text({ { "tag",
                      QJsonObject { { "type", "Listing" }, { "id", QJsonArray { "101" } }, { "name", "Mine" },
                          { "add", true } } } }),
                  ann.token)
                  ->status,
        200);
    // One client kept for all six requests, unlike the fixture's client for each call. On a shared
    // connection, bytes of a body the server left unread would be taken for the start of the next
    // request.
    httplib::Client kept("127.0.0.1", server->port());
    kept.set_keep_alive(true);
    kept.set_read_timeout(60 * testsupport::kWaitScale, 0);
    // Builds a GET that may carry a body, and sets the content type only when there is one.
    auto ask = [&](const std::string& target, const std::string& body) {
        httplib::Request request;
        request.method = "GET";
        request.path = target;
        request.body = body;
        request.set_header("authorization", ann.token);
        if (!body.empty())
            request.set_header("Content-Type", "application/json");
        return kept.send(request);
    };
    // The second round puts a request with a body right after another with a body, an order that a
    // single round does not contain.
    for (int round = 0; round < 2; ++round) {
        // The same question in three forms: everything in the body, everything in the query, and
        // split between them with the id as a number instead of text. All three must find the one
        // tag.
        for (const auto& [target, body] : { std::pair { std::string("/api/v2/tags/tags_for_id"),
                                                text({ { "taggable_id", "101" }, { "type", "Listing" } }) },
                 std::pair { std::string("/api/v2/tags/tags_for_id?taggable_id=101&type=Listing"), std::string() },
                 std::pair {
                     std::string("/api/v2/tags/tags_for_id?type=Listing"), text({ { "taggable_id", 101 } }) } }) {
            SCOPED_TRACE(target + " " + body);
            const auto result = ask(target, body);
            ASSERT_TRUE(result);
            ASSERT_EQ(result->status, 200) << result->body;
            // This route answers with a bare array rather than an object, so it is parsed here
            // directly.
            const QJsonArray tags = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).array();
            ASSERT_EQ(tags.size(), 1);
            EXPECT_EQ(tags.at(0).toObject().value("name"), QJsonValue("Mine"));
        }
    }
}

// The saved-search list is a read: it answers while a write holds the database.
TEST_F(StoredLimits, TheSavedSearchListAnswersWhileAWriteIsUnderWay)
{
    const Person ann = person("ann@example.com");
    ASSERT_EQ(
        send("POST", "/__admin/searches",
            text({ { "user_id", qint64(ann.id) }, { "states", QJsonArray { QJsonObject { { "name", "Mine" } } } } }))
            ->status,
        201);
    // Two signals fix the order: the first tells the test that the write has begun, the second
    // tells the writer that it may finish.
    std::promise<void> writing;
    std::promise<void> done;
    std::shared_future<void> release = done.get_future().share();
    std::thread writer([&] {
        server->database().transaction([&] {
            server->database().execute("UPDATE search_states SET alert = 1");
            // Signalled after the update has run but before the transaction ends, so the list is
            // asked for while the change is made and not yet committed.
            writing.set_value();
            release.wait();
            return true;
        });
    });
    writing.get_future().wait();
    // A guard against a list that waits for the write, shorter than the usual one.
    httplib::Client reader("127.0.0.1", server->port());
    // If the list did wait for the writer, nothing would release it, as the release comes after
    // the answer. The timeout turns that deadlock into a failed test.
    reader.set_read_timeout(10 * testsupport::kWaitScale, 0);
    const auto listed
        = reader.Get("/api/favorites/searches?current_page=1&page_size=1000&order=desc&sort_by=created_at",
            httplib::Headers { { "authorization", ann.token } });
    // Release and join come before the assertions: one that failed earlier would leave the test
    // with the thread still joinable, and destroying it then ends the whole process.
    done.set_value();
    writer.join();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->status, 200) << listed->body;
    EXPECT_EQ(json(listed).value("total").toInt(), 1);
    // What the unfinished write changed is not seen.
    EXPECT_EQ(json(listed).value("searches").toArray().at(0).toObject().value("alert"), QJsonValue(false));
}

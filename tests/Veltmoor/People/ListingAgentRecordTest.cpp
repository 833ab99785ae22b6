// The listing-agent record and the bodies of the two requests that write to listing agents.

#include "Veltmoor/People/Agent.h"
#include "Veltmoor/People/ContactViewModel.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or whose top level is not an object, comes out as an empty object, so
// a typo in a test's JSON looks like a record with no fields rather than an error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Keeps absent and empty apart in the tables: nullptr becomes nullopt, while "" becomes a present,
// empty string.
std::optional<QString> text(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

} // namespace

TEST(ListingAgentRecord, ReadsNamesInitialsAndIdentifiersAsTheServerSendsThem)
{
    struct Case
    {
        const char* json;
        const char* fullName;
        const char* initials;
        // Not the same as fullName. With an empty first name and "Smith", fullName is absent but
        // name() is " Smith" with its leading space; with "Null" and "NULL" it is the other way
        // round.
        const char* name;
        std::optional<qint64> id;
    };
    // Initials take the first visible character of each part, so an emoji joined from several code
    // points stays whole, and initials that were sent win even when empty. Two blanks and one
    // blank, joined by a space, give a fullName of four blanks but no name(). The word null in any
    // case removes name() only when no other part has text. An id must be a whole JSON number:
    // "42" and 4.5 both read as absent.
    const QList<Case> cases {
        { R"({"email": "a@b.example"})", nullptr, nullptr, nullptr, std::nullopt },
        { R"({"first_name": "Jane", "last_name": "Doe", "id": 42})", "Jane Doe", "JD", "Jane Doe", 42 },
        { R"({"first_name": "jane", "last_name": "doe"})", "jane doe", "jd", "jane doe", std::nullopt },
        { R"({"first_name": "Jane", "last_name": "Doe", "initials": ""})", "Jane Doe", "", "Jane Doe", std::nullopt },
        { R"({"first_name": "Null", "last_name": "NULL"})", "Null NULL", "NN", nullptr, std::nullopt },
        { R"({"first_name": "null"})", nullptr, "n", nullptr, std::nullopt },
        { R"({"first_name": "", "last_name": "Smith"})", nullptr, "S", " Smith", std::nullopt },
        { R"({"first_name": "  ", "last_name": " "})", "    ", "  ", nullptr, std::nullopt },
        { R"({"first_name": "null", "last_name": "Smith"})", "null Smith", "nS", "null Smith", std::nullopt },
        { R"({"first_name": "Émile", "last_name": "👩‍💼Ode"})", "Émile 👩‍💼Ode", "É👩‍💼", "Émile 👩‍💼Ode", std::nullopt },
        { R"({"first_name": "Jo", "id": "42"})", nullptr, "J", "Jo", std::nullopt },
        { R"({"last_name": 7, "first_name": ["x"], "id": 4.5})", nullptr, nullptr, nullptr, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Agent agent(object(c.json));
        EXPECT_EQ(agent.fullName, text(c.fullName));
        EXPECT_EQ(agent.initials, text(c.initials));
        EXPECT_EQ(agent.name(), text(c.name));
        EXPECT_EQ(agent.id, c.id);
    }
    // Contact fields as sent; a wrong kind leaves the field absent.
    const Agent full(object(R"({"agent_image": "http://x.example/a.jpg", "brokerage_name": "Harbor Homes",
        "brokerage_id": 9, "email": "ida@agents.example", "phone": "(555) 010-2000", "colour": "red"})"));
    // The value of agent_image ends up in imageURL and that of brokerage_name in company. The
    // unknown key colour does not disturb the fields around it.
    EXPECT_EQ(full.imageURL, text("http://x.example/a.jpg"));
    EXPECT_EQ(full.company, text("Harbor Homes"));
    EXPECT_EQ(full.brokerageID, 9);
    EXPECT_EQ(full.email, text("ida@agents.example"));
    EXPECT_EQ(full.phone, text("(555) 010-2000"));
    // An explicit null counts the same as a missing key, and a phone sent as a number is not
    // turned into text.
    const Agent wrong(object(R"({"brokerage_id": null, "phone": 5550102000, "email": null})"));
    EXPECT_FALSE(wrong.brokerageID);
    EXPECT_FALSE(wrong.phone);
    EXPECT_FALSE(wrong.email);
}

// The current user lives in a shared manager that outlasts a single test, so each test here starts
// and ends signed out.
class ListingAgentRequests : public ::testing::Test
{
protected:
    void SetUp() override { signOut(); }
    void TearDown() override { signOut(); }

    // Also forgets the stored user, which a new manager would read back.
    static void signOut()
    {
        UserManager::sharedManager().logoutCurrentUser();
        // Comes after the logout, which has to reach the manager that still holds the user; the
        // next sharedManager() call then starts without one.
        UserManager::resetSharedForTesting();
    }

    static void signIn(const QString& email, const QString& firstName)
    {
        auto user = std::make_shared<User>(QJsonObject { { "id", 7 }, { "email", email }, { "first_name", firstName },
            { "last_name", "Lee" }, { "role", "Broker" } });
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    // Checks that contact is the only top-level key and returns what is under it. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value; if the key is
    // missing, callers compare against an empty object.
    static QJsonObject contact(const QJsonObject& body)
    {
        EXPECT_EQ(body.keys(), QStringList { "contact" });
        return body.value("contact").toObject();
    }
};

TEST_F(ListingAgentRequests, OneListingBodyCarriesTheCopiesOnlyWhenThereAreAny)
{
    const auto body = [](std::optional<QStringList> cc, QStringList to = { "ida@agents.example" }) {
        return contact(ContactViewModel::singleListingBody(
            "101", "New interest in your listing 12 Elm St", "Hello", "Ann Lee", "ann@x.example", "Ida Park", to, cc));
    };
    const QJsonObject plain = body(std::nullopt);
    // Comparing the whole object also proves that no cc key is present, and that listing_id
    // travels as text, not as a number.
    EXPECT_EQ(plain, (QJsonObject { { "name", "Ann Lee" }, { "addressee_name", "Ida Park" },
                         { "addressee", QJsonArray { "ida@agents.example" } },
                         { "subject", "New interest in your listing 12 Elm St" }, { "message", "Hello" },
                         { "email", "ann@x.example" }, { "listing_id", "101" } }));
    // A list that is present but empty is treated like nullopt: the key is left out, not sent as
    // empty text.
    EXPECT_FALSE(body(QStringList()).contains("cc"));
    // Copies travel as one comma-joined string without spaces, unlike addressee, which is an
    // array.
    EXPECT_EQ(body(QStringList { "x@a.example", "y@a.example" }).value("cc"), "x@a.example,y@a.example");
    // Always an array of addresses, also an empty one.
    EXPECT_EQ(body(std::nullopt, {}).value("addressee"), QJsonArray());
}

TEST_F(ListingAgentRequests, SeveralListingsBodyLeavesTheSendersOwnAddressOutOfTheCopies)
{
    struct Case
    {
        const char* what;
        bool signedIn;
        QStringList cc;
        // nullopt means that the body must have no cc key at all.
        std::optional<QString> sentCc;
    };
    // The own address is matched exactly, so Ann@ stays when ann@ is signed in. The list ann, b, b
    // loses its first entry and is sent as "b,b", and when nothing is left the key goes too.
    const QList<Case> cases {
        { "only the own address", true, { "ann@x.example" }, std::nullopt },
        { "duplicates kept, own address gone", true, { "ann@x.example", "b@x.example", "b@x.example" },
            QStringLiteral("b@x.example,b@x.example") },
        { "another case is another address", true, { "Ann@x.example" }, QStringLiteral("Ann@x.example") },
        { "a guest: only empty entries go", false, { "", "c@x.example" }, QStringLiteral("c@x.example") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not per row, so the guest row would otherwise inherit the user
        // of the row before it.
        signOut();
        if (c.signedIn)
            signIn("ann@x.example", "Ann");
        const QJsonObject sent = contact(ContactViewModel::severalListingsBody({ "12", "34" }, "S", "M", c.cc));
        EXPECT_EQ(sent.value("listing_ids"), "12,34");
        // Only the first name is sent: signIn also sets the last name Lee, yet "Ann" is expected.
        // For a guest, toString() gives "" for a missing key as well as for empty text.
        EXPECT_EQ(sent.value("name").toString(), c.signedIn ? "Ann" : "");
        EXPECT_EQ(sent.value("subject"), "S");
        EXPECT_EQ(sent.value("message"), "M");
        EXPECT_EQ(sent.contains("cc"), c.sentCc.has_value());
        if (c.sentCc) {
            EXPECT_EQ(sent.value("cc").toString(), *c.sentCc);
        }
    }
}

TEST_F(ListingAgentRequests, TheFormsModelStartsWithTheOwnAddressAndRefusesIncompleteInput)
{
    EXPECT_TRUE(ContactViewModel().ccEmails.isEmpty());
    signIn("ann@x.example", "Ann");
    // Built after signIn, because the own address is already expected in the list of a new model.
    ContactViewModel model;
    EXPECT_EQ(model.ccEmails, QStringList { "ann@x.example" });
    EXPECT_EQ(model.ccTagListViewMode(), TagListViewMode::typeAddition);
    // One address gives two modes here, so this list is not one-to-one with ccEmails.
    EXPECT_EQ(model.ccTagViewModes(), (QList<TagViewMode> { TagViewMode::labelOnly, TagViewMode::labelAndButton }));
    model.ccEmails.append("b@x.example");
    // The mode follows the current list: typeAddition with one address, none with two, and
    // typeAddition again once the second is removed.
    EXPECT_EQ(model.ccTagListViewMode(), TagListViewMode::none);
    model.ccEmails.removeLast();
    EXPECT_EQ(model.ccTagListViewMode(), TagListViewMode::typeAddition);

    struct Case
    {
        const char* what;
        std::optional<QString> subject, message;
        QStringList ids;
        bool canSend;
    };
    // Input is not trimmed, so a single space passes as a subject. Absent and empty text are both
    // refused, and so is an empty list of listings.
    const QList<Case> cases {
        { "no listing", "S", "M", {}, false },
        { "empty subject", "", "M", { "1" }, false },
        { "no message", "S", std::nullopt, { "1" }, false },
        { "one space and one character", " ", "M", { "1" }, true },
        { "one emoji", "🏠", "é", { "1" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The model is reused, so every row sets all three inputs and nothing carries over from
        // the row before.
        model.subject = c.subject;
        model.message = c.message;
        model.listingIDs = c.ids;
        EXPECT_EQ(model.canSendEmail(), c.canSend);
        // Rows that can be sent stop here, as the call below would get past the input check and
        // start a real send.
        if (c.canSend)
            continue;
        // Refused at once, before anything goes out.
        int successes = 0;
        std::optional<platform::Error> refusal;
        // Both callbacks capture locals of this loop pass by reference, and the checks follow
        // without waiting, so the refusal has to arrive before the call returns.
        model.sendEmailsToAgents([&] { ++successes; }, [&](const platform::Error& error) { refusal = error; });
        EXPECT_EQ(successes, 0);
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(refusal);
        // The error does not tell which input was missing: all refused rows expect the same code,
        // domain and message.
        EXPECT_EQ(refusal->code, -1);
        EXPECT_EQ(refusal->domain, ViewModelError::domain);
        EXPECT_EQ(refusal->userInfo.value(ViewModelError::messageKey).toString(), ContactViewModel::invalidInputMessage);
    }
}

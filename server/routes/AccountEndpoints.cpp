#include "routes/AccountEndpoints.h"

#include "routes/PeopleEndpoints.h"
#include "seed/PeopleSeed.h"
#include "routes/SavedSearchEndpoints.h"
#include "seed/TagSeed.h"

#include "http/JsonReply.h"
#include "seed/SampleMarketGenerator.h"
#include "store/Secrets.h"
#include "routes/SignInThrottle.h"
#include "http/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <httplib.h>

#include <map>
#include <memory>
#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace standin {

namespace {

constexpr int kMinimumPasswordLength = 6;
// Reset mails to one account within kResetWindow; more are quietly dropped so the endpoint cannot
// be used to flood a mailbox.
constexpr int kResetMailsPerWindow = 3;
constexpr const char* kResetWindow = "-10 minutes";

struct Notice
{
    bool closed = false;
    std::optional<QString> message;
    std::optional<QString> subject;

    QJsonObject toJson() const
    {
        QJsonObject object { { "closed", closed } };
        if (message)
            object["message"] = *message;
        if (subject)
            object["subject"] = *subject;
        return object;
    }
};

Notice currentNotice(Database& db)
{
    Notice notice;
    auto row = db.queryOne("SELECT closed, message, subject FROM service_notice WHERE id = 1");
    if (!row)
        return notice;
    notice.closed = row->integer(0) != 0;
    if (!row->isNull(1))
        notice.message = QString::fromStdString(row->text(1));
    if (!row->isNull(2))
        notice.subject = QString::fromStdString(row->text(2));
    return notice;
}

// While the service is closed every way in answers the notice (a success status: it is an answer the
// app reads, not a failure).
bool answeredClosed(Database& db, httplib::Response& response)
{
    const Notice notice = currentNotice(db);
    if (!notice.closed)
        return false;
    sendJson(response, 200, notice.toJson());
    return true;
}

std::optional<std::int64_t> userIdForEmail(Database& db, const std::string& email)
{
    auto row = db.queryOne("SELECT id FROM users WHERE email_key = ?", { UserStore::emailKey(email) });
    if (!row)
        return std::nullopt;
    return row->integer(0);
}

// The account answer: the user record with a fresh token for this device.
void sendSignedIn(ServerContext& context, const ApiRequest& request, httplib::Response& response, std::int64_t userId,
    int status, std::optional<std::string> token = std::nullopt)
{
    // An address agents invited before it had an account becomes their client as the session starts.
    if (!takeUpInvitations(context, userId)) {
        sendError(response, 500, "The account's invitations could not be taken up; please try again");
        return;
    }
    if (!token)
        token = context.users.issueToken(userId);
    auto record = context.users.record(userId, request.origin());
    if (!token || !record) {
        sendError(response, 500, "The account could not be read");
        return;
    }
    QJsonObject answer = *record;
    answer["authentication_token"] = QString::fromStdString(*token);
    sendJson(response, status, answer);
}

QJsonObject nameFields(const QString& fullName)
{
    const QString name = fullName.simplified();
    const qsizetype space = name.indexOf(QLatin1Char(' '));
    return QJsonObject { { "first_name", space < 0 ? name : name.left(space) },
        { "last_name", space < 0 ? QString() : name.mid(space + 1) } };
}

QString textMember(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Minutes, as the refusals of a sign-in or sign-up past its limit say them.
std::string minutesText(int seconds)
{
    const int minutes = (seconds + 59) / 60;
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

// A turn of the password work for this request, or the busy answer when every turn is taken: a
// flood of sign-ins or sign-ups is answered at once instead of holding the workers in the queue.
std::optional<Secrets::PasswordTurn> passwordTurn(httplib::Response& response)
{
    auto turn = Secrets::PasswordTurn::take();
    if (!turn) {
        response.set_header("Retry-After", "1");
        sendError(response, 503, "The server is busy signing others in; please try again in a moment");
    }
    return turn;
}

void signUp(ServerContext& context, SignUpQuota& quota, const ApiRequest& request, httplib::Response& response)
{
    if (answeredClosed(context.database, response))
        return;
    if (const int wait = quota.wait(request.http.remote_addr)) {
        response.set_header("Retry-After", std::to_string(wait));
        sendError(response, 429, "Too many accounts were made from this network: please try again in " + minutesText(wait));
        return;
    }
    const QJsonObject user = request.body.value("user").toObject();
    const std::string email = textMember(user, "email").trimmed().toStdString();
    const QString password = textMember(user, "password");
    const QString name = textMember(user, "name").simplified();
    if (name.isEmpty()) {
        sendError(response, 422, "Please enter your name");
        return;
    }
    if (!UserStore::isPlausibleEmail(email)) {
        sendError(response, 422, "Please enter a valid e-mail address");
        return;
    }
    if (const auto problem = textProblem("name", name, TextRules::kPersonName)) {
        sendError(response, 422, *problem);
        return;
    }
    if (const auto problem = textProblem("email", QString::fromStdString(email), TextRules::kEmail)) {
        sendError(response, 422, *problem);
        return;
    }
    if (password.size() < kMinimumPasswordLength) {
        sendError(response, 422,
            "The password must be at least " + std::to_string(kMinimumPasswordLength) + " characters long");
        return;
    }
    // Any character a password may hold; only its length is bounded.
    if (password.toUtf8().size() > static_cast<qsizetype>(kMaxPasswordBytes)) {
        sendError(response, 422, "The password may be at most " + std::to_string(kMaxPasswordBytes) + " bytes long");
        return;
    }
    QJsonObject fields = nameFields(name);
    fields["email"] = QString::fromStdString(email);
    fields["internal_full_name"] = name;
    fields["role"] = "user";
    fields["login_method"] = "email";
    const auto turn = passwordTurn(response);
    if (!turn)
        return;
    UserStore::Failure failure;
    auto created = context.users.create(fields, password.toStdString(), failure);
    if (!created) {
        sendError(response, failure.status == 400 ? 422 : failure.status, failure.message);
        return;
    }
    quota.made(request.http.remote_addr);
    sendSignedIn(context, request, response, created->id, 201, created->token);
}

void signIn(ServerContext& context, SignInThrottle& throttle, const ApiRequest& request, httplib::Response& response)
{
    if (answeredClosed(context.database, response))
        return;
    const QJsonObject user = request.body.value("user").toObject();
    const std::string email = textMember(user, "email").trimmed().toStdString();
    const std::string password = textMember(user, "password").toStdString();
    // The turn first: the throttle's own wait for attempts under way is then bounded by the turns.
    const auto turn = passwordTurn(response);
    if (!turn)
        return;
    // Guesses are slowed before any password is checked, the right one too.
    const std::string address = UserStore::emailKey(email);
    if (const int wait = throttle.admit(address, request.http.remote_addr)) {
        response.set_header("Retry-After", std::to_string(wait));
        sendError(response, 429, "Too many failed sign-ins: please try again in " + minutesText(wait));
        return;
    }
    std::optional<std::int64_t> userId;
    {
        // Told how the attempt ended on every way out.
        struct Ending
        {
            SignInThrottle& throttle;
            const std::string& address;
            const std::string& peer;
            const std::optional<std::int64_t>& userId;
            ~Ending() { throttle.finished(address, peer, userId.has_value()); }
        } ending { throttle, address, request.http.remote_addr, userId };
        if (!email.empty() && !password.empty())
            userId = context.users.authenticate(email, password);
    }
    if (!userId) {
        // Never which of the two was wrong.
        sendError(response, 401, "Invalid email or password");
        return;
    }
    sendSignedIn(context, request, response, *userId, 200);
}

// The local identity provider's callback: the token the server was started with (--identity-token)
// stands for its one test account, which is made on the first sign-in. The token comes in the body:
// an address is kept by logs, proxies and histories, so one that carries a token is refused, token
// unread, and nothing signs in; without a configured token this sign-in is refused.
void identityProviderSignIn(ServerContext& context, const ApiRequest& request, httplib::Response& response)
{
    if (request.http.has_param("access_token")) {
        sendError(response, 400, "The access token goes in the request's body, never in its address");
        return;
    }
    const std::string token = textMember(request.body, "access_token").toStdString();
    const std::string& expected = context.identityToken;
    if (expected.empty() || token.size() != expected.size()
        || sodium_memcmp(token.data(), expected.data(), expected.size()) != 0) {
        sendError(response, 401, "The identity provider's token was not accepted");
        return;
    }
    if (answeredClosed(context.database, response))
        return;
    if (auto existing = userIdForEmail(context.database, kLocalIdentityEmail)) {
        sendSignedIn(context, request, response, *existing, 200);
        return;
    }
    QJsonObject fields = nameFields(QString::fromLatin1(kLocalIdentityName));
    fields["email"] = QString::fromLatin1(kLocalIdentityEmail);
    fields["internal_full_name"] = QString::fromLatin1(kLocalIdentityName);
    fields["role"] = "user";
    fields["login_method"] = "google";
    UserStore::Failure failure;
    // The account signs in through the provider only: its password is random and never told.
    auto created = context.users.create(fields, Secrets::newToken(), failure);
    if (!created) {
        // Another request may have made it in the meantime.
        if (auto existing = userIdForEmail(context.database, kLocalIdentityEmail)) {
            sendSignedIn(context, request, response, *existing, 200);
            return;
        }
        sendError(response, failure.status, failure.message);
        return;
    }
    sendSignedIn(context, request, response, created->id, 201, created->token);
}

// Records the reset mail when the address has an account. The answer is the same either way, so it
// never tells which addresses have accounts.
void requestPasswordReset(ServerContext& context, const ApiRequest& request, httplib::Response& response)
{
    std::string email = request.queryValue("email").value_or(std::string());
    if (email.empty())
        email = textMember(request.body, "email").toStdString();
    email = QString::fromStdString(email).trimmed().toStdString();
    if (!UserStore::isPlausibleEmail(email)) {
        sendError(response, 422, "Please enter a valid e-mail address");
        return;
    }
    Database& db = context.database;
    if (auto userId = userIdForEmail(db, email)) {
        const bool stored = db.transaction([&] {
            auto recent = db.queryOne("SELECT COUNT(*) FROM outbox WHERE user_id = ? AND kind = 'password_reset' "
                                      "AND created_at > strftime('%Y-%m-%dT%H:%M:%fZ', 'now', ?)",
                { *userId, std::string(kResetWindow) });
            if (recent && recent->integer(0) >= kResetMailsPerWindow)
                return true;
            const QJsonObject mail { { "to", QJsonArray { QString::fromStdString(email) } },
                { "subject", "Reset password instructions" },
                { "body",
                    "Someone asked for a link to change the password of this account. If it was not you, "
                    "ignore this mail; the password stays as it is." } };
            return db.execute("INSERT INTO outbox (user_id, kind, doc, created_at) VALUES (?, 'password_reset', ?, "
                              "strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
                { *userId, QJsonDocument(mail).toJson(QJsonDocument::Compact).toStdString() });
        });
        if (!stored) {
            sendError(response, 500, "The mail could not be recorded");
            return;
        }
    }
    sendJson(response, 200, QJsonObject { { "success", true } });
}

std::optional<std::string> readFirstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line))
        return std::nullopt;
    const QString trimmed = QString::fromStdString(line).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed.toStdString();
}

} // namespace

std::string demoPasswordPath(const std::string& databasePath)
{
    if (databasePath.empty() || databasePath == ":memory:")
        return std::string();
    return databasePath + ".demo-password";
}

std::string generateReadablePassword()
{
    // No 0/o, 1/l/i: the password is read off a terminal and typed on a phone.
    static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    constexpr uint32_t kAlphabetSize = sizeof(kAlphabet) - 1;
    std::string password;
    for (int group = 0; group < 4; ++group) {
        if (group)
            password += '-';
        for (int i = 0; i < 4; ++i)
            password += kAlphabet[randombytes_uniform(kAlphabetSize)];
    }
    return password;
}

bool seedDemoAccounts(Database& database, UserStore& users, const std::optional<std::string>& configuredPassword,
    const std::string& passwordPath, std::string& error)
{
    struct Demo
    {
        const char* email;
        QJsonObject fields;
    };
    const QJsonObject brokerage = sampleBrokerage(kDemoBrokerageId).value_or(QJsonObject());
    const std::vector<Demo> demos {
        { kDemoAgentEmail,
            QJsonObject { { "first_name", "Avery" }, { "last_name", "Agent" }, { "internal_full_name", "Avery Agent" },
                { "role", "broker" }, { "company", "Veltmoor Realty" }, { "phone", "(555) 010-4242" },
                { "privileges", QJsonArray { "townhouse_charts", "management_charts", "manage_listings" } },
                { "brokerage_privileges", QJsonArray { "search_in_brokerage" } },
                { "user_flag_set", QJsonArray { "search_alert_feature", "detail_modal_charts" } },
                { "brokerage", brokerage } } },
        { kDemoClientEmail,
            QJsonObject { { "first_name", "Casey" }, { "last_name", "Client" },
                { "internal_full_name", "Casey Client" }, { "role", "user" },
                { "user_flag_set", QJsonArray { "search_alert_feature" } } } },
    };

    std::vector<const Demo*> missing;
    for (const Demo& demo : demos) {
        if (!userIdForEmail(database, demo.email))
            missing.push_back(&demo);
    }
    if (missing.empty())
        return true;

    std::string password;
    if (configuredPassword && !configuredPassword->empty()) {
        password = *configuredPassword;
    } else if (auto kept = passwordPath.empty() ? std::nullopt : readFirstLine(passwordPath)) {
        password = *kept;
    } else {
        password = generateReadablePassword();
        if (!passwordPath.empty() && !Secrets::writeOwnerOnlyFile(passwordPath, password, error))
            return false;
    }
    if (password.size() < size_t(kMinimumPasswordLength)) {
        error = "the demo password must be at least " + std::to_string(kMinimumPasswordLength) + " characters long";
        return false;
    }

    std::map<std::string, std::int64_t> createdIds;
    for (const Demo* demo : missing) {
        QJsonObject fields = demo->fields;
        fields["email"] = QString::fromLatin1(demo->email);
        fields["login_method"] = "email";
        UserStore::Failure failure;
        const auto created = users.create(fields, password, failure);
        if (!created) {
            error = "cannot create the demo account " + std::string(demo->email) + ": " + failure.message;
            return false;
        }
        // Only an account made now gets them: one that exists keeps what its user saved or deleted.
        if (!seedDemoSavedSearches(database, created->id, error))
            return false;
        createdIds[demo->email] = created->id;
    }
    // Tags join an account made now; the agent shares one with the demo client, new or not.
    for (const auto& [email, id] : createdIds) {
        const bool agent = email == kDemoAgentEmail;
        std::optional<std::int64_t> client;
        if (agent)
            client = userIdForEmail(database, kDemoClientEmail);
        if (!seedDemoTags(database, id, agent, client, error))
            return false;
    }
    // Clients, groups and discussions join the two demo accounts only when both are new.
    if (createdIds.size() == 2 && !seedDemoPeople(database, users, createdIds.at(kDemoAgentEmail),
            createdIds.at(kDemoClientEmail), error))
        return false;
    return true;
}

void registerAccountEndpoints(Router& router, ServerContext& context)
{
    using Request = const ApiRequest&;
    auto quota = std::make_shared<SignUpQuota>();
    router.add("POST", "/accounts", { Access::Public }, [&context, quota](Request request, httplib::Response& response) {
        signUp(context, *quota, request, response);
    });
    auto throttle = std::make_shared<SignInThrottle>();
    router.add("POST", "/accounts/sign_in", { Access::Public },
        [&context, throttle](Request request, httplib::Response& response) {
            signIn(context, *throttle, request, response);
        });
    router.add("POST", "/accounts/auth/google_oauth2_access_token/callback", { Access::Public },
        [&context](
            Request request, httplib::Response& response) { identityProviderSignIn(context, request, response); });
    router.add("POST", "/accounts/password", { Access::Public },
        [&context](Request request, httplib::Response& response) { requestPasswordReset(context, request, response); });

    // The "version" item is accepted and not read: one notice stands for every version.
    router.add("GET", "/locked", { Access::Public }, [&context](Request, httplib::Response& response) {
        sendJson(response, 200, currentNotice(context.database).toJson());
    });

    router.add("GET", "/__admin/locked", { Access::Admin }, [&context](Request, httplib::Response& response) {
        sendJson(response, 200, currentNotice(context.database).toJson());
    });
    // {"closed": bool, "message"?: text, "subject"?: text} replaces the notice.
    router.add("POST", "/__admin/locked", { Access::Admin }, [&context](Request request, httplib::Response& response) {
        const QJsonValue closed = request.body.value("closed");
        const QJsonValue message = request.body.value("message");
        const QJsonValue subject = request.body.value("subject");
        if (!closed.isBool() || !(message.isUndefined() || message.isString())
            || !(subject.isUndefined() || subject.isString())) {
            sendError(response, 400, "expected {\"closed\": bool, \"message\"?: text, \"subject\"?: text}");
            return;
        }
        auto text = [](const QJsonValue& value) -> SqlValue {
            return value.isString() ? SqlValue(value.toString().toStdString()) : SqlValue(nullptr);
        };
        const bool stored = context.database.execute(
            "INSERT INTO service_notice (id, closed, message, subject) VALUES (1, ?, ?, ?) "
            "ON CONFLICT(id) DO UPDATE SET closed = excluded.closed, message = excluded.message, "
            "subject = excluded.subject",
            { std::int64_t(closed.toBool() ? 1 : 0), text(message), text(subject) });
        if (!stored) {
            sendError(response, 500, "The notice could not be stored");
            return;
        }
        sendJson(response, 200, currentNotice(context.database).toJson());
    });
}

std::vector<Migration> accountMigrations()
{
    return {
        { 6, "service notice", R"sql(
            -- Whether the service is closed to the app, and the notice it shows then.
            CREATE TABLE service_notice (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                closed INTEGER NOT NULL DEFAULT 0,
                message TEXT,
                subject TEXT
            );
        )sql" },
    };
}

} // namespace standin

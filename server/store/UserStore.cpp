/*
 * Keeps accounts in two tables reached through one Database: users holds the address key, the
 * password hash and the account's JSON document, and auth_tokens holds token hashes with their
 * issue times. Signing in runs authenticate and then issueToken, which hands out the plain token
 * while storing its hash; userForToken and revokeToken hash what they are given to find that row
 * again. updateDocument replaces the document whole, and record dresses a copy of it for clients.
 * create and updateDocument explain a refusal through a Failure with an HTTP status, while the
 * lookups answer an empty optional.
 */
#include "store/UserStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

namespace standin {

namespace {

// The fixed width and fixed zone make text order equal time order, which the created_at
// comparisons in SQL depend on. 10:00 at two hours ahead of UTC becomes "...T08:00:00.000+0000";
// the offset can be a literal because toUTC() has run first.
std::string timeText(const QDateTime& time)
{
    // The record's "yyyy-MM-dd'T'HH:mm:ss.SSSZ" form, always in UTC.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString() + "+0000";
}

std::string nowText()
{
    return timeText(QDateTime::currentDateTimeUtc());
}

// Tokens issued before this are past their lifetime (the texts, all in UTC, sort as the times do).
std::string oldestValidIssue()
{
    return timeText(QDateTime::currentDateTimeUtc().addDays(-UserStore::kTokenLifetimeDays));
}

std::optional<QJsonObject> parseDocument(const std::string& text)
{
    // Malformed text gives a null document, for which isObject() is false just as for a top-level
    // array, so both end as nullopt.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

UserStore::UserStore(Database& database, Secrets::Cost passwordCost)
    : m_db(database)
    , m_cost(passwordCost)
{
}

std::string UserStore::emailKey(const std::string& email)
{
    return QString::fromStdString(email).trimmed().toCaseFolded().toStdString();
}

bool UserStore::isPlausibleEmail(const std::string& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    // The length is counted in UTF-8 bytes and tested first, so longer texts are refused without
    // running the pattern.
    return email.size() <= 254 && pattern.match(QString::fromStdString(email).trimmed()).hasMatch();
}

std::string UserStore::picturePath(std::int64_t userId)
{
    // The leading slash matters: record() recognises a server path by it and puts the origin in
    // front.
    return "/api/users/" + std::to_string(userId) + "/picture";
}

std::optional<UserStore::Created> UserStore::create(
    const QJsonObject& fields, const std::string& password, Failure& failure)
{
    const QJsonValue emailValue = fields.value("email");
    const std::string email = emailValue.toString().trimmed().toStdString();
    if (!emailValue.isString() || !isPlausibleEmail(email)) {
        failure = { 400, "\"email\" must be an e-mail address" };
        return std::nullopt;
    }
    if (password.empty()) {
        failure = { 400, "\"password\" must not be empty" };
        return std::nullopt;
    }
    // Hashing is slow by design, so it is done before the transaction opens rather than while the
    // connection is held.
    const auto hash = Secrets::hashPassword(password, m_cost);
    if (!hash) {
        failure = { 500, "The password could not be hashed" };
        return std::nullopt;
    }

    QJsonObject doc = fields;
    for (const char* key : { "id", "password", "authentication_token" })
        doc.remove(key);
    doc["email"] = QString::fromStdString(email);
    // A created_at text from the caller is kept; anything else is replaced by the present time.
    // The same text then goes into the document and the created_at column, so the two agree.
    if (!doc.value("created_at").isString())
        doc["created_at"] = QString::fromStdString(nowText());
    // Presence is tested here, not type: a null role from the caller is stored as it is, and
    // record() later answers "unknown" for it.
    if (!doc.contains("role"))
        doc["role"] = "user";
    if (!doc.contains("login_method"))
        doc["login_method"] = "email";

    Created created;
    bool taken = false;
    // The account and its first token are written in one transaction, and the lambda answers false
    // if either insert fails. `taken` is set just by the first, so a failed token ends as 500 and
    // not as 409.
    const bool ok = m_db.transaction([&] {
        const std::optional<std::int64_t> id
            = m_db.insert("INSERT INTO users (email_key, password_hash, doc, created_at) VALUES (?, ?, ?, ?)",
                { emailKey(email), *hash, QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString(),
                    doc.value("created_at").toString().toStdString() });
        if (!id) {
            // Read while the transaction still holds the connection, before another request's
            // failure can replace it.
            taken = m_db.lastErrorWasConstraint();
            return false;
        }
        created.id = *id;
        auto token = issueToken(created.id);
        if (!token)
            return false;
        created.token = *token;
        return true;
    });
    if (!ok) {
        failure = taken ? Failure { 409, "An account with this e-mail address exists" }
                        : Failure { 500, "The account could not be stored" };
        return std::nullopt;
    }
    return created;
}

const std::string& UserStore::standInHash()
{
    // call_once lets requests that arrive together share one computation. The hashed text is a
    // random token that is kept nowhere, and the cost is the one real passwords get, so checking
    // against it takes the same work.
    std::call_once(m_standInHashMade, [this] {
        m_standInHash = Secrets::hashPassword(Secrets::newToken(), m_cost).value_or(std::string());
    });
    return m_standInHash;
}

std::optional<std::int64_t> UserStore::authenticate(const std::string& email, const std::string& password)
{
    auto row = m_db.queryOne("SELECT id, password_hash FROM users WHERE email_key = ?", { emailKey(email) });
    if (!row) {
        // The result is dropped on purpose; the call is made for the time it takes.
        Secrets::verifyPassword(standInHash(), password);
        return std::nullopt;
    }
    if (!Secrets::verifyPassword(row->text(1), password))
        return std::nullopt;
    return row->integer(0);
}

std::optional<std::string> UserStore::issueToken(std::int64_t userId)
{
    const std::string token = Secrets::newToken();
    // Tidying is not a condition for signing in, so its result is ignored: userForToken tests the
    // age itself. "<" here and ">=" there split the tokens without overlap, so one issued exactly
    // at the limit still counts.
    m_db.execute("DELETE FROM auth_tokens WHERE user_id = ? AND created_at < ?", { userId, oldestValidIssue() });
    if (!m_db.execute("INSERT INTO auth_tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)",
            { Secrets::hashToken(token), userId, nowText() }))
        return std::nullopt;
    return token;
}

std::optional<std::int64_t> UserStore::userForToken(const std::string& token)
{
    if (token.empty())
        return std::nullopt;
    // Through the account itself: a token outlives its account wherever the account's row went without
    // the cascade (a connection with foreign keys off, a restored or hand-edited file), and such a token
    // must stand for nobody.
    auto row = m_db.queryOne("SELECT users.id FROM auth_tokens JOIN users ON users.id = auth_tokens.user_id "
                             "WHERE auth_tokens.token_hash = ? AND auth_tokens.created_at >= ?",
        { Secrets::hashToken(token), oldestValidIssue() });
    if (!row)
        return std::nullopt;
    return row->integer(0);
}

bool UserStore::revokeToken(const std::string& token)
{
    const std::optional<int> removed
        = m_db.executeCounting("DELETE FROM auth_tokens WHERE token_hash = ?", { Secrets::hashToken(token) });
    // An unknown token and a statement without a count both answer false. Age is not looked at, so
    // an expired token that is still stored is removed and answers true.
    return removed.value_or(0) > 0;
}

bool UserStore::updateDocument(std::int64_t userId, const QJsonObject& doc, Failure& failure)
{
    const std::string email = doc.value("email").toString().toStdString();
    if (!isPlausibleEmail(email)) {
        failure = { 400, "\"email\" must be an e-mail address" };
        return false;
    }
    // The key and the document change in one statement, so the key cannot drift from the address
    // inside the document. The password hash and the created_at column stay as they were.
    if (!m_db.execute("UPDATE users SET email_key = ?, doc = ? WHERE id = ?",
            { emailKey(email), QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString(), userId })) {
        failure = m_db.lastErrorWasConstraint() ? Failure { 409, "Another account has this e-mail address" }
                                                : Failure { 500, "The account could not be stored" };
        return false;
    }
    return true;
}

std::optional<QJsonObject> UserStore::document(std::int64_t userId)
{
    auto row = m_db.queryOne("SELECT doc FROM users WHERE id = ?", { userId });
    if (!row)
        return std::nullopt;
    // A document that does not parse as an object looks to callers like an unknown user.
    return parseDocument(row->text(0));
}

bool UserStore::isBroker(std::int64_t userId)
{
    const std::optional<QJsonObject> doc = document(userId);
    return doc && isBrokerRecord(*doc);
}

bool UserStore::isBrokerRecord(const QJsonObject& doc)
{
    // The comparison is exact, so "Broker" does not count, and a missing role reads as an empty
    // text and gives false.
    return doc.value("role").toString() == QLatin1String("broker");
}

std::optional<QJsonObject> UserStore::record(std::int64_t userId, const std::string& origin)
{
    auto doc = document(userId);
    if (!doc)
        return std::nullopt;
    QJsonObject record = *doc;
    record["id"] = static_cast<qint64>(userId);
    // Every key of the record is answered, each with its empty value when the account has none, so
    // a client can tell "none" from an older server's answer. The full name is known from the names.
    if (!record.value("internal_full_name").isString()) {
        // "Ann" and "Lee" give "Ann Lee"; a last name alone gives " Lee", which trimming turns
        // into "Lee"; with neither the result is empty.
        const QString last = record.value("last_name").toString();
        record["internal_full_name"]
            = (record.value("first_name").toString() + (last.isEmpty() ? QString() : QStringLiteral(" ") + last))
                  .trimmed();
    }
    for (const char* key : { "email", "first_name", "last_name", "company", "phone", "login_method", "created_at" }) {
        // The type is tested rather than the presence, so a stored null or number is also answered
        // as an empty text.
        if (!record.value(QLatin1String(key)).isString())
            record[QLatin1String(key)] = QString();
    }
    if (!record.value("role").isString())
        record["role"] = QStringLiteral("unknown");
    for (const char* key : { "privileges", "brokerage_privileges", "user_flag_set" }) {
        if (!record.value(QLatin1String(key)).isArray())
            record[QLatin1String(key)] = QJsonArray();
    }
    if (!record.value("brokerage").isObject())
        record["brokerage"] = QJsonObject();
    // The token is the one thing a record never tells: only a sign-in answers a fresh one.
    record["authentication_token"] = QString();
    // An absent picture and a null one differ: the first gets the generated picture's path, the
    // second is answered as an empty text, meaning none.
    if (!record.contains("picture"))
        record["picture"] = QString::fromStdString(picturePath(userId));
    else if (!record.value("picture").isString())
        record["picture"] = QString();
    const QString picture = record.value("picture").toString();
    // For user 7 the path "/api/users/7/picture" gets the origin in front. A full address or an
    // empty text does not start with a slash and passes unchanged.
    if (picture.startsWith('/'))
        record["picture"] = QString::fromStdString(origin) + picture;
    return record;
}

} // namespace standin

#include "platform/services/SecretMasking.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform::services;

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString secret = QStringLiteral("S3cr3tV4lu3");

QJsonValue json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QString compact(const QJsonValue& value)
{
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(SecretMasking, AccessTokenInUrls)
{
    struct Case
    {
        const char* url;
        const char* masked;
    };
    const Case cases[] = {
        { "https://h/cb?access_token=S3cr3tV4lu3", "https://h/cb?access_token=<redacted>" },
        { "https://h/cb?access_token=S3cr3tV4lu3&search_token=T&major_version=5",
            "https://h/cb?access_token=<redacted>&search_token=T&major_version=5" },
        { "https://h/cb?a=1&access_token=S3cr3tV4lu3&b=2", "https://h/cb?a=1&access_token=<redacted>&b=2" },
        { "https://h/cb?a=1&b=2&access_token=S3cr3tV4lu3", "https://h/cb?a=1&b=2&access_token=<redacted>" },
        { "https://h/cb?access_token=S3cr%2B3t%2FV4lu3%3D%3D&x=1", "https://h/cb?access_token=<redacted>&x=1" },
        { "https://h/cb?access%5Ftoken=S3cr3tV4lu3", "https://h/cb?access%5Ftoken=<redacted>" },
        { "https://h/cb?access%255Ftoken=S3cr3tV4lu3", "https://h/cb?access%255Ftoken=<redacted>" },
        { "https://h/cb?ACCESS_TOKEN=S3cr3tV4lu3", "https://h/cb?ACCESS_TOKEN=<redacted>" },
        { "https://h/cb?access_token=", "https://h/cb?access_token=<redacted>" },
        { "https://h/cb#access_token=S3cr3tV4lu3&state=x", "https://h/cb#access_token=<redacted>&state=x" },
        { "https://h/cb?access_token=S3cr3tV4lu3#frag", "https://h/cb?access_token=<redacted>#frag" },
        { "https://me:S3cr3tV4lu3@h/p?x=1", "https://me:<redacted>@h/p?x=1" },
        // Not credentials: names that merely contain the word, and ordinary items.
        { "https://h/p?my_access_token_count=3&x=access_token", "https://h/p?my_access_token_count=3&x=access_token" },
        { "https://h/search?search_token=ABC&page=1", "https://h/search?search_token=ABC&page=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(maskSecretsInUrl(QString::fromUtf8(c.url)), QString::fromUtf8(c.masked));
    }
    const QUrl url(QStringLiteral("https://h/accounts/auth/callback?access_token=S3cr3tV4lu3&x=1"));
    EXPECT_EQ(maskSecretsInUrl(url), QStringLiteral("https://h/accounts/auth/callback?access_token=<redacted>&x=1"));
}

TEST(SecretMasking, JsonAtAnyDepth)
{
    struct Case
    {
        const char* body;
        const char* masked;
    };
    const Case cases[] = {
        { R"({"authentication_token":"S3cr3tV4lu3","email":"a@b.c"})",
            R"({"authentication_token":"<redacted>","email":"a@b.c"})" },
        { R"({"user":{"email":"a@b.c","password":"S3cr3tV4lu3"}})",
            R"({"user":{"email":"a@b.c","password":"<redacted>"}})" },
        { R"([{"id":1,"authentication_token":"S3cr3tV4lu3"},{"id":2}])",
            R"([{"authentication_token":"<redacted>","id":1},{"id":2}])" },
        { R"({"a":[[{"b":[{"password":"S3cr3tV4lu3"}]}]]})", R"({"a":[[{"b":[{"password":"<redacted>"}]}]]})" },
        // Whatever the value's type, and under names in other cases or longer names.
        { R"({"password":12345,"Password":{"x":"S3cr3tV4lu3"},"password_confirmation":["S3cr3tV4lu3"]})",
            R"({"Password":"<redacted>","password":"<redacted>","password_confirmation":"<redacted>"})" },
        // A link with an access token inside an ordinary text value.
        { R"({"next":"https://h/x?access_token=S3cr3tV4lu3&page=2"})",
            R"({"next":"https://h/x?access_token=<redacted>&page=2"})" },
        { R"({"email":"a@b.c","name":"Pat"})", R"({"email":"a@b.c","name":"Pat"})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const QJsonValue masked = maskSecrets(json(c.body));
        EXPECT_EQ(compact(masked), compact(json(c.masked)));
        EXPECT_FALSE(compact(masked).contains(secret));
    }
}

TEST(SecretMasking, FreeTextWithEmbeddedJsonUrlsAndForms)
{
    struct Case
    {
        const char* text;
        const char* masked;
    };
    const Case cases[] = {
        { R"(Receiving SUCCESSFUL server response from request url https://h/a?access_token=S3cr3tV4lu3&s=1, response: {"email":"a@b.c","authentication_token":"S3cr3tV4lu3"})",
            R"(Receiving SUCCESSFUL server response from request url https://h/a?access_token=<redacted>&s=1, response: {"email":"a@b.c","authentication_token":"<redacted>"})" },
        { R"({"user": {"password" : "S3\"cr3tV4lu3", "email": "x"}})",
            R"({"user": {"password" : "<redacted>", "email": "x"}})" },
        { R"({"password":"ends with backslash \\","x":1})", R"({"password":"<redacted>","x":1})" },
        { R"({"password": null, "authentication_token": 42})",
            R"({"password": "<redacted>", "authentication_token": "<redacted>"})" },
        { R"({"password":{"nested":["S3cr3tV4lu3"]},"x":1})", R"({"password":"<redacted>","x":1})" },
        // JSON quoted inside a JSON text.
        { R"({"body":"{\"password\":\"S3cr3tV4lu3\",\"a\":1}"})",
            R"({"body":"{\"password\":\"<redacted>\",\"a\":1}"})" },
        // Form bodies and header lines.
        { "email=a%40b.c&password=S3cr3tV4lu3&remember=1", "email=a%40b.c&password=<redacted>&remember=1" },
        { "authorization: S3cr3tV4lu3 more\nAccept: application/json",
            "authorization: <redacted>\nAccept: application/json" },
        { "Authorization=S3cr3tV4lu3", "Authorization=<redacted>" },
        // A JSON text cut short still loses the rest of the credential.
        { R"({"password":"S3cr3tV4)", R"({"password":"<redacted>")" },
        { "nothing secret here: 42", "nothing secret here: 42" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString masked = maskSecretsInText(QString::fromUtf8(c.text));
        EXPECT_EQ(masked, QString::fromUtf8(c.masked));
        EXPECT_FALSE(masked.contains(secret));
        // Masking twice changes nothing more.
        EXPECT_EQ(maskSecretsInText(masked), masked);
    }
}

TEST(SecretMasking, AnOpeningCutAnywhereShowsNoPartOfASecret)
{
    // A log keeps only the opening of a long text; wherever the cut falls, no piece of a
    // credential that lies before it may show.
    const QString texts[] = {
        QStringLiteral("GET https://agent:Zq9Wx7Vt5Rs3@h.example/a?x=1 done"),
        QStringLiteral("https://h/a?access_token=Zq9Wx7Vt5Rs3&s=1"),
        QStringLiteral(R"({"listing":{"agent":"a@b.c"},"authentication_token":"Zq9Wx7Vt5Rs3","n":1})"),
        QStringLiteral("authorization: Bearer Zq9Wx7Vt5Rs3\nAccept: */*"),
        QStringLiteral("email=a%40b.c&pass%77ord=Zq9Wx7Vt5Rs3&remember=1"),
    };
    const QString secret = QStringLiteral("Zq9Wx7Vt5Rs3");
    for (const QString& text : texts) {
        for (qsizetype length = 0; length <= text.size() + 1; ++length) {
            SCOPED_TRACE(QStringLiteral("%1 cut at %2").arg(text).arg(length).toStdString());
            const QString masked = maskSecretsInOpening(text, length);
            // Three characters or more of the secret would be a leak.
            for (qsizetype i = 0; i + 3 <= secret.size(); ++i)
                EXPECT_FALSE(masked.contains(secret.mid(i, 3))) << masked.toStdString();
        }
        EXPECT_EQ(maskSecretsInOpening(text, text.size()), maskSecretsInText(text));
    }
    // Texts with nothing that could name a secret come back as they are.
    const QString plain = QStringLiteral(R"({"address":"12 Amberly Street","price":1250000})");
    EXPECT_EQ(maskSecretsInOpening(plain, 10), plain.left(10));
}

TEST(SecretMasking, JsonWithoutSecretsIsLeftAsItIs)
{
    const QJsonObject page = QJsonDocument::fromJson(
        R"({"listings":[{"address":"12 Amberly Street","agent":{"email":"a@b.c"},"photos":["https://h/p%201.jpg"]}],"total":1})")
                                 .object();
    EXPECT_FALSE(maskedSecrets(page).has_value());
    EXPECT_EQ(maskSecrets(page), page);

    QJsonObject withToken = page;
    withToken.insert(QStringLiteral("next"), QStringLiteral("https://h/a?access_token=S3cr3tV4lu3"));
    const std::optional<QJsonValue> masked = maskedSecrets(withToken);
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->toObject().value("next").toString(), QStringLiteral("https://h/a?access_token=<redacted>"));
    EXPECT_EQ(masked->toObject().value("listings"), page.value("listings"));
}

TEST(SecretMasking, VariantsAndHeaders)
{
    const QVariantMap attributes {
        { "url", "https://h/a?access_token=S3cr3tV4lu3" },
        { "parameters",
            QVariantMap { { "user", QVariantMap { { "password", "S3cr3tV4lu3" }, { "email", "a@b.c" } } } } },
        { "list", QVariantList { QVariantMap { { "authentication_token", "S3cr3tV4lu3" } }, 3 } },
        { "json", QVariant::fromValue(json(R"({"password":"S3cr3tV4lu3"})").toObject()) },
        { "bytes", QByteArray("password=S3cr3tV4lu3") },
        { "code", -1001 },
    };
    const QVariantMap masked = maskSecrets(attributes);
    const QString dump = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(masked)).toJson());
    EXPECT_FALSE(dump.contains(secret)) << dump.toStdString();
    EXPECT_EQ(masked["url"].toString(), "https://h/a?access_token=<redacted>");
    EXPECT_EQ(masked["parameters"].toMap()["user"].toMap()["email"].toString(), "a@b.c");
    EXPECT_EQ(masked["code"].toInt(), -1001);

    const QMap<QString, QString> headers { { "Accept", "application/json" }, { "authorization", "S3cr3tV4lu3" },
        { "Authorization", "S3cr3tV4lu3" }, { "Content-Type", "application/json" } };
    const QMap<QString, QString> logged = maskSecretsInHeaders(headers);
    EXPECT_EQ(logged.keys(), (QStringList { "Accept", "Content-Type" }));

    const QList<QPair<QByteArray, QByteArray>> raw { { "AUTHORIZATION", "S3cr3tV4lu3" }, { "Accept", "*/*" } };
    const auto loggedRaw = maskSecretsInHeaders(raw);
    ASSERT_EQ(loggedRaw.size(), 1);
    EXPECT_EQ(loggedRaw[0].first, "Accept");
}

// What every ordinary request carries before it leaves: the root URL, the headers, the search token and
// version items, and the failure attributes for analytics. No server needed.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/NetworkAPI.h"
#include "Veltmoor/Network/RequestErrorLog.h"
#include "platform/net/UrlError.h"

#include "support/NetworkTestSupport.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Has no slash at its end, since the paths added to it below begin with one.
const QString kRoot = QStringLiteral("https://api.veltmoor.example");

// Gives each test the same root URL and application version, so that whole URLs can be compared as
// text.
class NetworkAPIDecoration : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        APIClient::setRootURL(kRoot);
        // The tests expect this version split into major 5, minor 2 and maintenance 1. It is set
        // before the device manager is reset, so that no version read earlier is used.
        QCoreApplication::setApplicationVersion(QStringLiteral("5.2.1"));
        DeviceManager::sharedInstance().resetVersion();
    }
};

TEST_F(NetworkAPIDecoration, SearchTokenAndVersionFollowTheUrlsOwnQuery)
{
    NetworkAPI& api = NetworkAPI::sharedAPI();
    const QString first = api.decoratedURL(kRoot + QStringLiteral("/api/lists"));
    // Read only after a URL was decorated, because decorating must leave a token in the store.
    const std::optional<QString> token
        = platform::PreferenceStore::standard().stringValue(Constants::UserDefaultsKey::tokenKey);
    ASSERT_TRUE(token);
    // The anchors matter, as a match may otherwise lie anywhere in the text. Lower-case digits or
    // braces around the token, as QUuid::toString() gives by default, would fail.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(*token)
                    .hasMatch())
        << token->toStdString();

    // A URL without a query gets "?" before the token, one with a query gets "&". The whole text
    // is compared, so the order of the items counts too.
    EXPECT_EQ(first,
        kRoot + QStringLiteral("/api/lists?search_token=") + *token
            + QStringLiteral("&major_version=5&minor_version=2&maintenance_version=1"));
    EXPECT_EQ(api.decoratedURL(kRoot + QStringLiteral("/search/fetchall?x=1")),
        kRoot + QStringLiteral("/search/fetchall?x=1&search_token=") + *token
            + QStringLiteral("&major_version=5&minor_version=2&maintenance_version=1"));
}

TEST_F(NetworkAPIDecoration, SearchTokenIsMadeOnceAndSurvivesSignOut)
{
    const QString token = NetworkAPI::searchToken();
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(token.size(), 36);
    signIn(QStringLiteral("tok-1"));
    UserManager::sharedManager().logoutCurrentUser();
    EXPECT_EQ(NetworkAPI::searchToken(), token);
    // and it is read from the store, not from memory
    platform::PreferenceStore::resetStandard();
    EXPECT_EQ(NetworkAPI::searchToken(), token);
}

TEST_F(NetworkAPIDecoration, TokenHeaderGoesOnlyToTheServicesOrigin)
{
    NetworkAPI& api = NetworkAPI::sharedAPI();
    const QString own = kRoot + QStringLiteral("/api/user/show");

    auto signedOut = api.requestHeaders(own);
    EXPECT_EQ(signedOut.value(QStringLiteral("Accept")), QStringLiteral("application/json"));
    EXPECT_EQ(signedOut.value(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    // The two content headers go out for a guest as well; the authorization header alone depends
    // on the user.
    EXPECT_FALSE(signedOut.contains(QStringLiteral("authorization")));

    signIn(QStringLiteral("raw token+/="));
    // The token goes out exactly as stored: no scheme word before it, and the space, "+", "/" and
    // "=" are not escaped.
    EXPECT_EQ(api.requestHeaders(own).value(QStringLiteral("authorization")), QStringLiteral("raw token+/="));

    // Each URL looks like the root in a different way: its text in the query, its host as the
    // start of a longer host, another scheme, another port, and its text directly followed by a
    // second address. A search for the root's text would accept the first, and a plain prefix test
    // the second, fourth and fifth, so the parsed origin has to decide.
    const QStringList foreign = {
        QStringLiteral("https://other.example/?u=https://api.veltmoor.example"),
        QStringLiteral("https://api.veltmoor.example.other.example/x"),
        QStringLiteral("http://api.veltmoor.example/x"),
        QStringLiteral("https://api.veltmoor.example:8443/x"),
        QStringLiteral("https://api.veltmoor.examplehttps://other.example/x"),
    };
    for (const QString& url : foreign) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(api.requestHeaders(url).contains(QStringLiteral("authorization")));
    }
}

TEST_F(NetworkAPIDecoration, SignedInWithEmptyTokenStillSendsTheHeader)
{
    signIn(QString());
    if (!UserManager::sharedManager().currentUser())
        GTEST_SKIP() << "the user manager does not keep a user without a token";
    // The fallback "absent" tells a missing header from an empty one; without it both would read
    // as an empty text.
    EXPECT_EQ(NetworkAPI::sharedAPI()
                  .requestHeaders(kRoot + QStringLiteral("/x"))
                  .value(QStringLiteral("authorization"), QStringLiteral("absent")),
        QString());
}

TEST_F(NetworkAPIDecoration, RootURLIsAddedToPathsButNotToOwnURLs)
{
    struct Case
    {
        QString given;
        QString expected;
    };
    // The origin is compared as a URL, not as text: upper case in scheme and host makes no
    // difference, and 443 is the default port of https. A URL taken as the service's own comes
    // back as written, not normalised. Anything else is treated as a path and gets the root in
    // front.
    const Case cases[] = {
        { QStringLiteral("/tags"), kRoot + QStringLiteral("/tags") },
        { kRoot + QStringLiteral("/tags?x=1"), kRoot + QStringLiteral("/tags?x=1") },
        { QStringLiteral("HTTPS://API.VELTMOOR.EXAMPLE/tags"), QStringLiteral("HTTPS://API.VELTMOOR.EXAMPLE/tags") },
        { QStringLiteral("https://api.veltmoor.example:443/t"), QStringLiteral("https://api.veltmoor.example:443/t") },
        // another origin, even one holding the root's text, is not taken as the service
        { QStringLiteral("https://other.example/?u=") + kRoot,
            kRoot + QStringLiteral("https://other.example/?u=") + kRoot },
        { QStringLiteral("https://api.veltmoor.example.evil.example/x"),
            kRoot + QStringLiteral("https://api.veltmoor.example.evil.example/x") },
        { QStringLiteral("http://api.veltmoor.example/x"), kRoot + QStringLiteral("http://api.veltmoor.example/x") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(APIClient::addRootURL(c.given), c.expected);
    }
}

TEST_F(NetworkAPIDecoration, RootWithAPathOwnsOnlyWhatLiesBelowIt)
{
    // The slash at the end is dropped, so that adding "/tags" does not give two. The root is
    // shared state, and SetUp puts kRoot back before the next test of this fixture.
    APIClient::setRootURL(QStringLiteral("https://host.example/api/"));
    EXPECT_EQ(APIClient::rootURL(), QStringLiteral("https://host.example/api"));
    EXPECT_TRUE(APIClient::isRootOrigin(QUrl(QStringLiteral("https://host.example/api/tags"))));
    EXPECT_TRUE(APIClient::isRootOrigin(QUrl(QStringLiteral("https://host.example/api"))));
    // "/apiary" begins with the text "/api", so the root's path must be followed by a slash or by
    // the end.
    EXPECT_FALSE(APIClient::isRootOrigin(QUrl(QStringLiteral("https://host.example/apiary"))));
    EXPECT_FALSE(APIClient::isRootOrigin(QUrl(QStringLiteral("https://host.example/other"))));
    // The path would match, but a relative URL names no scheme or host and so has no origin to
    // compare.
    EXPECT_FALSE(APIClient::isRootOrigin(QUrl(QStringLiteral("/api/tags"))));
}

TEST_F(NetworkAPIDecoration, FailureAttributesForGuestAndSignedInUser)
{
    const platform::Error timeout(platform::UrlError::domain, platform::UrlError::timedOut);
    const QVariantMap guest
        = utils::logInfoForRequestError(kRoot + QStringLiteral("/cb?access_token=SECRET1&x=1"), std::nullopt, timeout);
    // QVariantMap answers its keys in sorted order, which is why the list is alphabetical.
    EXPECT_EQ(guest.keys(),
        (QStringList { QStringLiteral("error_code"), QStringLiteral("parameters"), QStringLiteral("url"),
            QStringLiteral("user_email"), QStringLiteral("user_id") }));
    // The letter "c" is followed by the code with its sign: -1001 gives "c-1001", and 100 further
    // down gives "c100".
    EXPECT_EQ(guest.value(QStringLiteral("error_code")), QStringLiteral("c-1001"));
    EXPECT_EQ(guest.value(QStringLiteral("user_id")), QStringLiteral("UNKNOWN OR GUEST"));
    EXPECT_EQ(guest.value(QStringLiteral("user_email")), QString());
    EXPECT_EQ(guest.value(QStringLiteral("parameters")), QStringLiteral("{}"));
    // The token's value must be gone while x=1 stays, so dropping the whole query would not pass.
    EXPECT_FALSE(guest.value(QStringLiteral("url")).toString().contains(QStringLiteral("SECRET1")));
    EXPECT_TRUE(guest.value(QStringLiteral("url")).toString().contains(QStringLiteral("x=1")));

    signIn(QStringLiteral("tok"), QStringLiteral("bob@example.com"), QStringLiteral("99"));
    // QJsonObject orders its members by key, so the summary lists message, page, password. Each
    // value is replaced by its kind: 2 becomes "number", both texts become "text".
    const QJsonObject body { { QStringLiteral("message"), QStringLiteral("Hi Carol, call me") },
        { QStringLiteral("page"), 2 }, { QStringLiteral("password"), QStringLiteral("hunter2") } };
    const QVariantMap user = utils::logInfoForRequestError(kRoot, body, platform::Error(QStringLiteral("d"), 100));
    EXPECT_EQ(user.value(QStringLiteral("error_code")), QStringLiteral("c100"));
    EXPECT_EQ(user.value(QStringLiteral("user_id")), QStringLiteral("99"));
    EXPECT_EQ(user.value(QStringLiteral("user_email")), QStringLiteral("bob@example.com"));
    // names and kinds only: neither the message nor the password leaves the device
    EXPECT_EQ(user.value(QStringLiteral("parameters")),
        QStringLiteral("{\"message\": text, \"page\": number, \"password\": text}"));
}

} // namespace

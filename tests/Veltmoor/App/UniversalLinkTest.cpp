// Links of the market web site: how a link is made ready for routing, which route and call it
// takes, the hand-over of the loaded record, and where opened URLs go.
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"

#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/LinkRouter.h"
#include "platform/services/IdentitySignIn.h"
#include "platform/services/SocialNetwork.h"

#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Kind = UniversalLinks::Lookup::Kind;
const QString host = QStringLiteral("veltmoor.example");

// Answers true where the identity recorder answers false, so the result of openURL tells which of
// the two was asked.
class RecordingSocialNetwork : public platform::services::SocialNetwork
{
public:
    void didFinishLaunching(const QVariantMap&) override { }
    void activateApp() override { }
    bool handleUrl(const QUrl& url, const QString& source, const QString& annotation) override
    {
        calls << QStringLiteral("social %1 %2 %3").arg(url.toString(), source, annotation);
        return true;
    }
    void logOut() override { }
    QStringList calls;
};

class RecordingIdentitySignIn : public platform::services::IdentitySignIn
{
public:
    void setClientId(const QString&) override { }
    QString clientId() const override { return {}; }
    void setDelegate(platform::services::IdentitySignInDelegate*) override { }
    void signIn(QWidget*, std::function<void(const platform::services::IdentitySignInResult&)>) override { }
    bool handleUrl(const QUrl& url, const QString&, const QString&) override
    {
        calls << QStringLiteral("identity %1").arg(url.toString());
        return false;
    }
    void signOut() override { }
    QStringList calls;
};

// Takes routed links as the phone shell would.
class RecordingHandler : public QObject, public UniversalLinkDelegate
{
public:
    bool handleUniversalLink(const UniversalLink& link) override
    {
        links.append(link);
        return true;
    }
    QList<UniversalLink> links;
};

// Which call a URL (already made ready for routing) leads to, through the app's own routes.
std::optional<UniversalLinks::Lookup> lookupOf(const QString& url)
{
    platform::LinkRouter router;
    std::optional<UniversalLinks::Lookup> found;
    const QStringList patterns = UniversalLinks::routePatterns(host);
    for (int i = 0; i < patterns.size(); ++i) {
        // The call is chosen by position: routePatterns has to list its two slug patterns first
        // and the identifier patterns after them. Another order there would read 1004 in
        // /listings/1004 as a slug, and the table below would fail.
        const bool bySlug = i < 2;
        // Checked here because a pattern the router refuses would leave found empty, which the
        // cases expecting no route would take for a pass.
        EXPECT_TRUE(router.addRoute(patterns.at(i), [&found, bySlug](const platform::RouteMatch& match) {
            found = UniversalLinks::lookupFor(match, bySlug);
        }));
    }
    router.route(QUrl(url));
    return found;
}

TEST(UniversalLinks, LinksOfTheSiteAreMadeHttpsOnTheBareHostWithPathAndQueryKept)
{
    // A port is dropped with the rest of the host part, so :8443 is gone from the building link.
    // In the last pair the path already ends in a slash and gets no second one: /results/ and
    // listing/abc join to /results/listing/abc, and ?q=a then follows the longer path.
    const std::pair<QString, QString> cases[] = {
        { "http://www.veltmoor.example/listings/12", "https://veltmoor.example/listings/12" },
        { "HTTP://Mobile.WWW.Veltmoor.Example/listings/12", "https://veltmoor.example/listings/12" },
        { "https://veltmoor.example/listings/12?ref=veltmoor.example&x=1",
            "https://veltmoor.example/listings/12?ref=veltmoor.example&x=1" },
        { "http://veltmoor.example/listings/12?ref=http://www.veltmoor.example/a",
            "https://veltmoor.example/listings/12?ref=http://www.veltmoor.example/a" },
        { "https://veltmoor.example:8443/building/7", "https://veltmoor.example/building/7" },
        // The site's hash routes continue the path; the query is left alone.
        { "https://veltmoor.example/results#listing/elmstreet4b", "https://veltmoor.example/results/listing/elmstreet4b" },
        { "https://veltmoor.example/results/?q=a#listing/abc", "https://veltmoor.example/results/listing/abc?q=a" },
    };
    for (const auto& [given, expected] : cases) {
        const auto made = UniversalLinks::normalisedWebLink(QUrl(given), host);
        ASSERT_TRUE(made) << given.toStdString();
        EXPECT_EQ(made->toString(), expected) << given.toStdString();
    }
    // Sharing letters with the site's host at its end or start, or naming it in the query, does
    // not make a link the site's. The ftp scheme, a missing scheme, empty text and a malformed
    // address give no link either.
    const QString refused[] = {
        "https://evilveltmoor.example/listings/12",
        "https://veltmoor.example.evil.test/listings/12",
        "https://other.test/listings/12?next=https://veltmoor.example/listings/1",
        "ftp://veltmoor.example/listings/12",
        "veltmoor.example/listings/12",
        "",
        "http://[::1/listings",
    };
    for (const QString& given : refused)
        EXPECT_FALSE(UniversalLinks::normalisedWebLink(QUrl(given), host)) << given.toStdString();
}

TEST(UniversalLinks, RoutesPickTheCallByEntityWordExactly)
{
    struct Case
    {
        QString url;
        std::optional<UniversalLinks::Lookup> expected;
    };
    // Identifiers are digits, so 12a finds no route, and slugs are letters and digits, so elm-4b
    // and elm_4b find none. The slug route for buildings lets more path follow: of
    // /tower1/the-tower/floor/2 just tower1 is kept.
    const Case cases[] = {
        { "https://veltmoor.example/listings/1004", UniversalLinks::Lookup { Kind::listingById, "1004" } },
        { "https://veltmoor.example/building/77", UniversalLinks::Lookup { Kind::buildingById, "77" } },
        { "https://veltmoor.example/results/listing/elm4b", UniversalLinks::Lookup { Kind::listingBySlug, "elm4b" } },
        { "https://veltmoor.example/results/building/tower1", UniversalLinks::Lookup { Kind::buildingBySlug, "tower1" } },
        { "https://veltmoor.example/results/building/tower1/the-tower/floor/2",
            UniversalLinks::Lookup { Kind::buildingBySlug, "tower1" } },
        // The identifier route takes the plural word, the slug routes the singular.
        { "https://veltmoor.example/listing/1004", std::nullopt },
        { "https://veltmoor.example/results/listings/elm4b", std::nullopt },
        { "https://veltmoor.example/Building/77", std::nullopt },
        { "https://veltmoor.example/results/Building/tower1", std::nullopt },
        { "https://veltmoor.example/results/listing/elm-4b", std::nullopt },
        { "https://veltmoor.example/results/listing/elm_4b", std::nullopt },
        { "https://veltmoor.example/listings/12a", std::nullopt },
        { "https://other.test/listings/1004", std::nullopt },
    };
    for (const Case& item : cases)
        EXPECT_EQ(lookupOf(item.url), item.expected) << item.url.toStdString();
}

TEST(UniversalLinks, OnlyTheProvidersOwnRedirectIsItsAnswer)
{
    // The environment belongs to the whole process, so the test takes out what it puts in; a
    // scheme left behind would also hide the client id set below.
    qputenv("VELTMOOR_SIGNIN_REDIRECT_SCHEME", "com.example.apps.signin");
    EXPECT_TRUE(UniversalLinks::isIdentityProviderRedirect(QUrl("com.example.apps.signin:/oauth2redirect?code=1")));
    EXPECT_FALSE(UniversalLinks::isIdentityProviderRedirect(QUrl("fb123://authorize?next=google")));
    EXPECT_FALSE(UniversalLinks::isIdentityProviderRedirect(QUrl("https://google.com/")));
    EXPECT_FALSE(UniversalLinks::isIdentityProviderRedirect(QUrl("com.example.apps.signin.evil:/x")));
    qunsetenv("VELTMOOR_SIGNIN_REDIRECT_SCHEME");
    // Without a setting, the provider's convention: the client id read backwards.
    qputenv("VELTMOOR_SIGNIN_CLIENT_ID", "1234-abc.apps.provider.example");
    // The order of the dotted parts is reversed, not the letters: 1234-abc, apps, provider,
    // example becomes example, provider, apps, 1234-abc, and the hyphen stays inside its part.
    EXPECT_EQ(UniversalLinks::identityProviderRedirectScheme(), QStringLiteral("example.provider.apps.1234-abc"));
    qunsetenv("VELTMOOR_SIGNIN_CLIENT_ID");
}

// Runs a real AppDelegate against a test server and two recording services. A link goes through
// normalisedWebLink and the router to the delegate, and the loaded record comes to the handler
// later, so tests wait before they look.
class LinkRouting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs, so what TearDown
        // does must also work after half a SetUp.
        ASSERT_TRUE(server.isRunning());
        platform::FileLocations::setRoot(dir.path());
        platform::PreferenceStore::resetStandard();
        APIClient::setRootURL(server.rootURL());
        // Set before the routes are registered below, since that call is given the router and no
        // host.
        UniversalLinks::setSiteHost(host);
        platform::services::SocialNetwork::setShared(social);
        platform::services::IdentitySignIn::setShared(identity);
        qputenv("VELTMOOR_SIGNIN_REDIRECT_SCHEME", "com.example.apps.signin");

        const QJsonArray listings { QJsonObject { { "id", 5001 }, { "slug", "elmstreet4b" },
            { "address_with_unit", "12 Elm Street #4B" }, { "listing_price", 950000 }, { "status_code", 200 } } };
        ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(listings).toJson()).status, 200);
        const QJsonArray buildings { QJsonObject { { "id", 6001 }, { "slug", "elmtower" }, { "name", "Elm Tower" } } };
        ASSERT_EQ(server.request("POST", "/__admin/buildings", QJsonDocument(buildings).toJson()).status, 200);

        delegate.registerUniversalLinkRoutes(router);
        delegate.setUniversalLinkHandler(&handler);
    }

    void TearDown() override
    {
        // The delegate goes first, while the handler, the router and the shared services are still
        // there. Left to the members' own destruction, handler and router would go before it, as
        // they are declared later. The reference named delegate must not be used from here on.
        owned.reset();
        qunsetenv("VELTMOOR_SIGNIN_REDIRECT_SCHEME");
        UniversalLinks::setSiteHost({});
        platform::services::SocialNetwork::setShared(nullptr);
        platform::services::IdentitySignIn::setShared(nullptr);
        platform::PreferenceStore::resetStandard();
        platform::FileLocations::setRoot({});
    }

    testsupport::StandInServer server;
    testsupport::TempDir dir;
    std::shared_ptr<RecordingSocialNetwork> social = std::make_shared<RecordingSocialNetwork>();
    std::shared_ptr<RecordingIdentitySignIn> identity = std::make_shared<RecordingIdentitySignIn>();
    std::unique_ptr<AppDelegate> owned = std::make_unique<AppDelegate>();
    // Has to be declared after owned: members are initialised in order, and this binds to what
    // owned points at.
    AppDelegate& delegate = *owned;
    platform::LinkRouter router;
    RecordingHandler handler;
};

TEST_F(LinkRouting, ListingAndBuildingLinksReachTheHandlerWithTheirRecord)
{
    // registerUniversalLinkRoutes fills the router the delegate routes with; launch makes that
    // router, so the test routes through its own one.
    platform::LinkRouter* routed = &router;
    // An ASSERT in a lambda leaves the lambda, not the test; the wait for a new link then fails
    // and stops the test. True from the router tells that a route took the link, not that a record
    // was found.
    auto route = [&](const QString& url) {
        const auto link = UniversalLinks::normalisedWebLink(QUrl(url), host);
        ASSERT_TRUE(link);
        EXPECT_TRUE(routed->route(*link)) << url.toStdString();
    };

    route(QStringLiteral("http://www.veltmoor.example/listings/5001"));
    // The record arrives later from the server. The ASSERT also guards last(), which must not be
    // called on an empty list.
    ASSERT_TRUE(testsupport::waitUntil([&] { return handler.links.size() == 1; }));
    EXPECT_EQ(handler.links.last().type, UniversalLink::UniversalLinkType::Listing);
    ASSERT_TRUE(handler.links.last().entity && handler.links.last().entity->property());
    EXPECT_EQ(handler.links.last().entity->property()->objectId(), QStringLiteral("5001"));

    route(QStringLiteral("https://veltmoor.example/results#listing/elmstreet4b"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return handler.links.size() == 2; }));
    EXPECT_EQ(handler.links.last().entity->property()->objectId(), QStringLiteral("5001"));

    // The slug looked up is elmtower; the elm-tower after it plays no part.
    route(QStringLiteral("https://veltmoor.example/results/building/elmtower/elm-tower"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return handler.links.size() == 3; }));
    EXPECT_EQ(handler.links.last().type, UniversalLink::UniversalLinkType::Building);
    ASSERT_TRUE(handler.links.last().entity && handler.links.last().entity->building());

    route(QStringLiteral("https://veltmoor.example/building/6001"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return handler.links.size() == 4; }));
    EXPECT_EQ(handler.links.last().type, UniversalLink::UniversalLinkType::Building);

    // A listing the server does not know, or a handler that has gone, shows nothing.
    route(QStringLiteral("https://veltmoor.example/listings/999999"));
    // The pattern matches 999999, so the missing record shows only in the answer. Without this
    // wait the count could be checked before the answer came and would prove nothing.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(handler.links.size(), 4);
}

TEST_F(LinkRouting, LinksThatDoNotParseOrMatchAreIgnoredAndAnsweredTrue)
{
    const bool wasEnabled = DebugManager::isEnabled();
    DebugManager::setEnabled(true);
    const int before = DebugManager::lineCount();
    EXPECT_TRUE(delegate.continueUserActivity(QUrl(QStringLiteral("https://other.test/listings/5001"))));
    EXPECT_TRUE(delegate.continueUserActivity(QUrl()));
    delegate.openLinkFromOutside(QUrl(QStringLiteral("not a link")));
    // At least three lines for the three ignored links; more are allowed, as other code may log in
    // between.
    EXPECT_GE(DebugManager::lineCount(), before + 3);
    DebugManager::setEnabled(wasEnabled);
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_TRUE(handler.links.isEmpty());
}

TEST_F(LinkRouting, OpenedUrlsGoToTheProviderOnlyOnItsRedirectScheme)
{
    // False is the identity recorder's own answer handed back. The empty social list below shows
    // that this false does not send the URL on to the social network.
    EXPECT_FALSE(delegate.openURL(QUrl("com.example.apps.signin:/oauth2redirect?code=1"),
        QVariantMap { { AppDelegate::openURLSourceApplicationKey, "browser" } }));
    EXPECT_EQ(identity->calls.size(), 1);
    EXPECT_TRUE(social->calls.isEmpty());

    // Naming the provider anywhere else does not make a link its answer.
    EXPECT_TRUE(delegate.openURL(QUrl("fb123://authorize?next=google"),
        QVariantMap { { AppDelegate::openURLSourceApplicationKey, "browser" }, { AppDelegate::openURLAnnotationKey, 5 } }));
    ASSERT_EQ(social->calls.size(), 1);
    // The annotation 5 is a number, not a text, and arrives as an empty one, which leaves the
    // blank at the end.
    EXPECT_EQ(social->calls.first(), QStringLiteral("social fb123://authorize?next=google browser "));
    EXPECT_EQ(identity->calls.size(), 1);

    // The older entry only ever asks the social network.
    EXPECT_TRUE(delegate.openURL(QUrl("com.example.apps.signin:/x"), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(social->calls.size(), 2);
    EXPECT_EQ(identity->calls.size(), 1);
}

TEST_F(LinkRouting, AHandlerThatIsDestroyedStopsTakingLinks)
{
    auto gone = std::make_unique<RecordingHandler>();
    delegate.setUniversalLinkHandler(gone.get());
    EXPECT_EQ(delegate.universalLinkHandler(), gone.get());
    // The test does not tell the delegate that the handler goes; it has to notice by itself and
    // answer null instead of an old address.
    gone.reset();
    EXPECT_EQ(delegate.universalLinkHandler(), nullptr);
}

} // namespace

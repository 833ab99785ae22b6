/*
 * Registers URL patterns with a LinkRouter and checks which route a link reaches and which
 * parameters it captures. The fixture's handlers append their route number and match to a shared
 * list, so a test sees both the choice and the number of calls. Tests about registration order,
 * pattern syntax and routes added by a handler build a local router, which hides the fixture's
 * own.
 */
#include "platform/net/LinkRouter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class LinkRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Routes 1 and 2 share their beginning and differ in the last component, so a link has to
        // match a pattern to its end, not just its start.
        ASSERT_TRUE(router.addRoute(QStringLiteral("market.example.com/results/:entity([a-zA-Z]+)/:slug([a-zA-Z0-9]+)"),
            [this](const RouteMatch& m) {
                handled.append({ 1, m });
            }));
        ASSERT_TRUE(router.addRoute(
            QStringLiteral("market.example.com/results/:entity([a-zA-Z]+)/:slug([a-zA-Z0-9]+)/:building-name(.*)"),
            [this](const RouteMatch& m) {
                handled.append({ 2, m });
            }));
        ASSERT_TRUE(router.addRoute(
            QStringLiteral("market.example.com/:entity([a-zA-Z]+)/:id([0-9]+)"), [this](const RouteMatch& m) {
                handled.append({ 3, m });
            }));
    }

    // Each entry pairs the number of the route whose handler ran with the match it was given.
    LinkRouter router;
    QList<QPair<int, RouteMatch>> handled;
};

TEST_F(LinkRouterTest, RoutesCaptureTheirComponents)
{
    struct Case
    {
        const char* url;
        int route; // 0: no route
        QHash<QString, QString> parameters;
    };
    // The last component of route 2 may span slashes, giving "the-tower/floor/2", while "/tower9/"
    // with nothing behind it goes to route 1. The host ignores case but has to match whole, so a
    // longer host that merely begins with it is refused. Captured text keeps its case, as
    // "Building" shows, and query and fragment play no part in matching.
    const Case cases[] = {
        { "https://market.example.com/listings/123", 3, { { "entity", "listings" }, { "id", "123" } } },
        { "https://market.example.com/listing/123", 3, { { "entity", "listing" }, { "id", "123" } } },
        { "https://market.example.com/results/listing/ab12CD", 1, { { "entity", "listing" }, { "slug", "ab12CD" } } },
        { "https://market.example.com/results/building/tower9/the-tower/floor/2", 2,
            { { "entity", "building" }, { "slug", "tower9" }, { "building-name", "the-tower/floor/2" } } },
        { "https://market.example.com/results/building/tower9/", 1,
            { { "entity", "building" }, { "slug", "tower9" } } },
        { "https://MARKET.example.com/listings/7?ref=mail#top", 3, { { "entity", "listings" }, { "id", "7" } } },
        { "http://market.example.com/Building/55", 3, { { "entity", "Building" }, { "id", "55" } } },
        // Decoded per component: an encoded letter matches, an encoded slash stays inside its component.
        { "https://market.example.com/results/listing/ab%31", 1, { { "entity", "listing" }, { "slug", "ab1" } } },
        { "https://market.example.com/results/listing/ab%2Fcd", 0, {} },
        { "https://market.example.com/results/listing/ab-cd", 0, {} },
        { "https://market.example.com/results/listing/ab_cd", 0, {} },
        { "https://market.example.com/listings/12a", 0, {} },
        { "https://market.example.com/listings/", 0, {} },
        { "https://market.example.com/listings/123/more", 0, {} },
        { "https://market.example.com/", 0, {} },
        { "https://market.example.com", 0, {} },
        { "https://market.example.com//listings//123", 0, {} },
        { "https://other.example.com/listings/123", 0, {} },
        { "https://market.example.com.evil.test/listings/123", 0, {} },
        { "/listings/123", 0, {} },
        { "", 0, {} },
        { "not a url at all %%%", 0, {} },
        { "https://market.example.com/results/%E2%82%AC/abc", 0, {} },
        { "https://market.example.com/results/listing/%FF%FE", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each link, so the size checked below belongs to this one alone.
        handled.clear();
        const QUrl url(QString::fromUtf8(c.url));
        // match() only looks the route up: after both it and route() have run, the list must hold
        // a single entry.
        const std::optional<RouteMatch> match = router.match(url);
        EXPECT_EQ(router.route(url), c.route != 0);
        if (c.route == 0) {
            EXPECT_FALSE(match.has_value());
            EXPECT_TRUE(handled.isEmpty());
            // There is no match to read from here on, and handled[0] would not exist.
            continue;
        }
        ASSERT_TRUE(match.has_value());
        ASSERT_EQ(handled.size(), 1);
        EXPECT_EQ(handled[0].first, c.route);
        EXPECT_EQ(handled[0].second.parameters, c.parameters);
        // The handler gets the whole link, including a query or fragment that matching ignored.
        EXPECT_EQ(handled[0].second.url, url);
        EXPECT_EQ(match->parameters, c.parameters);
    }
}

TEST_F(LinkRouterTest, TheFirstRegisteredMatchWins)
{
    LinkRouter router;
    QStringList calls;
    // "/listings/9" fits this pattern and the next one, and the earlier registration wins although
    // the later is more specific. "/listings/new" fails both because "new" has no digits, and so
    // reaches the literal.
    ASSERT_TRUE(router.addRoute(
        QStringLiteral("/:entity([a-z]+)/:id([0-9]+)"), [&](const RouteMatch&) { calls << "general"; }));
    ASSERT_TRUE(
        router.addRoute(QStringLiteral("/listings/:id([0-9]+)"), [&](const RouteMatch&) { calls << "specific"; }));
    ASSERT_TRUE(router.addRoute(QStringLiteral("/listings/new"), [&](const RouteMatch&) { calls << "literal"; }));
    router.route(QUrl(QStringLiteral("https://any.host/listings/9")));
    router.route(QUrl(QStringLiteral("https://any.host/listings/new")));
    EXPECT_EQ(calls, QStringList({ "general", "literal" }));
}

TEST_F(LinkRouterTest, PatternsWithoutHostMatchAnyHostAndPatternsCanBeRead)
{
    LinkRouter router;
    // A parameter without parentheses accepts plain text such as "Zz". The empty handlers are
    // enough here because these routes are only matched, never routed.
    EXPECT_TRUE(router.addRoute(QStringLiteral("/a/:x"), {}));
    // The slash at the end of the pattern is not required in the link: "/b/123" still matches.
    EXPECT_TRUE(router.addRoute(QStringLiteral("https://site.test/b/:y([0-9]{2,3})/"), {}));
    // Inside the parentheses a slash does not split the pattern and an escaped parenthesis does
    // not close it, so the expression is read whole and captures "a/b".
    EXPECT_TRUE(router.addRoute(QStringLiteral("/c/:path(a/b|c\\)d)"), {}));
    EXPECT_EQ(router.match(QUrl(QStringLiteral("myapp://whatever/a/Zz")))->parameters.value("x"), "Zz");
    EXPECT_EQ(router.match(QUrl(QStringLiteral("https://site.test/b/123")))->parameters.value("y"), "123");
    // Four digits exceed {2,3}; the expression has to cover the whole component, not just its
    // first three characters.
    EXPECT_FALSE(router.match(QUrl(QStringLiteral("https://site.test/b/1234"))));
    EXPECT_FALSE(router.match(QUrl(QStringLiteral("https://elsewhere.test/b/123"))));
    EXPECT_EQ(router.match(QUrl(QStringLiteral("https://h/c/a/b")))->parameters.value("path"), "a/b");

    // In turn: a group never closed, one never opened, a parameter without a name, an invalid
    // expression inside a closed group, and text after the group.
    const char* broken[] = { "/x/:id([0-9]+", "/x/:id[0-9]+)", "/x/:([0-9]+)", "/x/:id([0-9)", "/x/:id(a)b" };
    for (const char* pattern : broken) {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(router.addRoute(QString::fromLatin1(pattern), {}));
    }
    // The three good patterns count; the five refused ones left nothing behind.
    EXPECT_EQ(router.routeCount(), 3);
}

TEST_F(LinkRouterTest, AHandlerMayRegisterFurtherRoutes)
{
    LinkRouter router;
    int later = 0;
    // Adding 50 routes from within a handler makes it likely that the router's storage grows while
    // that handler is still running, so the router must not depend on the list staying in place
    // during the call.
    router.addRoute(QStringLiteral("/first"), [&](const RouteMatch&) {
        for (int i = 0; i < 50; ++i)
            router.addRoute(QStringLiteral("/later%1").arg(i), [&](const RouteMatch&) { ++later; });
    });
    EXPECT_TRUE(router.route(QUrl(QStringLiteral("https://h/first"))));
    // This route exists only because the call above ran the first handler to its end.
    EXPECT_TRUE(router.route(QUrl(QStringLiteral("https://h/later7"))));
    EXPECT_EQ(later, 1);
}

} // namespace

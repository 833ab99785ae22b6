// A link handed to the app from outside: made ready for routing and routed through the app's link
// patterns. A second line, when there is one, is a route pattern added first, so the pattern
// reader is tried too.
#include "FuzzSupport.h"

#include "Veltmoor/App/UniversalLink.h"
#include "platform/net/LinkRouter.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    UniversalLinks::setSiteHost(QStringLiteral("veltmoor.example"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    const QString linkText = newline < 0 ? text : text.left(newline);
    const QUrl url(linkText);
    (void)UniversalLinks::isIdentityProviderRedirect(url);

    platform::LinkRouter router;
    if (newline >= 0)
        router.addRoute(text.mid(newline + 1), [](const platform::RouteMatch&) {});
    const QStringList patterns = UniversalLinks::routePatterns(UniversalLinks::siteHost());
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        const bool bySlug = i < 2;
        FUZZ_CHECK(router.addRoute(patterns.at(i), [bySlug](const platform::RouteMatch& match) {
            if (const auto lookup = UniversalLinks::lookupFor(match, bySlug))
                FUZZ_CHECK(!lookup->key.isEmpty());
        }));
    }
    router.route(url);
    if (const std::optional<QUrl> link = UniversalLinks::normalisedWebLink(url, UniversalLinks::siteHost())) {
        FUZZ_CHECK(link->scheme() == QLatin1String("https"));
        router.route(*link);
    }
    return 0;
}

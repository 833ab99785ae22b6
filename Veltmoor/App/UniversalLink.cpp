/*
 * Recognises two kinds of incoming URL, links of the web site and answers of the sign-in provider,
 * and prepares the first kind for routing. normalisedWebLink() rewrites a link to https and the
 * bare host, the form that the patterns of routePatterns() begin with, and lookupFor() turns a
 * match into the server call to make.
 */
#include "Veltmoor/App/UniversalLink.h"

#include "Veltmoor/App/BuildSettings.h"

#include "platform/core/PreferenceStore.h"
#include "platform/net/LinkRouter.h"

#include <algorithm>

namespace {

const QString kSiteHostPreference = QStringLiteral("UniversalLinkHost");
const QString kDefaultSiteHost = QStringLiteral("veltmoor.example");

// A static inside the function exists from its first use on; an empty optional means that the
// stored preference decides.
std::optional<QString>& siteHostOverride()
{
    static std::optional<QString> host;
    return host;
}

} // namespace

QString UniversalLink::rawValue(UniversalLinkType type)
{
    return type == UniversalLinkType::Building ? QStringLiteral("building") : QStringLiteral("listing");
}

namespace UniversalLinks {

QString siteHost()
{
    if (siteHostOverride())
        return *siteHostOverride();
    const QString stored
        = platform::PreferenceStore::standard().stringValue(kSiteHostPreference).value_or(QString()).trimmed();
    return stored.isEmpty() ? kDefaultSiteHost : stored.toLower();
}

void setSiteHost(const QString& host)
{
    // A blank host drops the override, which gives the choice back to the preference.
    if (host.trimmed().isEmpty())
        siteHostOverride().reset();
    else
        siteHostOverride() = host.trimmed().toLower();
}

QString identityProviderRedirectScheme()
{
    const QString configured = BuildSettings::value(QStringLiteral("signInRedirectScheme"), "VELTMOOR_SIGNIN_REDIRECT_SCHEME");
    if (!configured.isEmpty())
        return configured;
    // A client id "one.two.three" gives the scheme "three.two.one"; with fewer than two parts
    // there is nothing to reverse and the answer is empty.
    QStringList parts = BuildSettings::signInClientId().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return QString();
    std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char('.'));
}

bool isIdentityProviderRedirect(const QUrl& url)
{
    // An empty scheme must match nothing, or a URL without a scheme would count as an answer while
    // sign-in is not set up.
    const QString scheme = identityProviderRedirectScheme();
    // QUrl keeps schemes in lower case; the provider's scheme is compared the same way.
    return !scheme.isEmpty() && url.isValid() && url.scheme() == scheme.toLower();
}

std::optional<QUrl> normalisedWebLink(const QUrl& url, const QString& host)
{
    if (!url.isValid() || host.isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    const QString linkHost = url.host().toLower();
    const QString siteHost = host.toLower();
    // The added dot keeps out hosts that merely end alike: for "site.example", "m.site.example"
    // passes and "mysite.example" does not.
    if (linkHost != siteHost && !linkHost.endsWith(QLatin1Char('.') + siteHost))
        return std::nullopt;
    QUrl normalised;
    normalised.setScheme(QStringLiteral("https"));
    normalised.setHost(siteHost);
    // The site's own links route in the fragment ("/results#listing/<slug>"): the fragment
    // continues the path. Only the fragment is read that way; the query stays as it is.
    QString path = url.path(QUrl::FullyEncoded);
    const QString fragment = url.fragment(QUrl::FullyEncoded);
    if (!fragment.isEmpty()) {
        // The path "/results" and the fragment "listing/abc" become "/results/listing/abc"; one
        // slash joins them even when both sides or neither bring one.
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += fragment.startsWith(QLatin1Char('/')) ? fragment.mid(1) : fragment;
    }
    normalised.setPath(path, QUrl::TolerantMode);
    // Like the path, the query is read and set in encoded form, so escapes in the link survive the
    // move.
    if (url.hasQuery())
        normalised.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (!normalised.isValid())
        return std::nullopt;
    return normalised;
}

QStringList routePatterns(const QString& host)
{
    return {
        host + QStringLiteral("/results/:entity([a-zA-Z]+)/:slug([a-zA-Z0-9]+)"),
        host + QStringLiteral("/results/:entity([a-zA-Z]+)/:slug([a-zA-Z0-9]+)/:building-name(.*)"),
        host + QStringLiteral("/:entity([a-zA-Z]+)/:id([0-9]+)"),
    };
}

std::optional<Lookup> lookupFor(const platform::RouteMatch& match, bool bySlug)
{
    const QString entity = match.parameters.value(QStringLiteral("entity"));
    const QString key = match.parameters.value(bySlug ? QStringLiteral("slug") : QStringLiteral("id"));
    if (entity.isEmpty() || key.isEmpty())
        return std::nullopt;
    if (entity == QLatin1String("building"))
        return Lookup { bySlug ? Lookup::Kind::buildingBySlug : Lookup::Kind::buildingById, key };
    // The words are not interchangeable: "listings" with a slug gives nothing, and so does
    // "listing" with an identifier.
    if (bySlug && entity == QLatin1String("listing"))
        return Lookup { Lookup::Kind::listingBySlug, key };
    if (!bySlug && entity == QLatin1String("listings"))
        return Lookup { Lookup::Kind::listingById, key };
    return std::nullopt;
}

} // namespace UniversalLinks

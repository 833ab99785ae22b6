#pragma once

#include "Veltmoor/Models/Entity.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace platform {
struct RouteMatch;
} // namespace platform

// A link of the market web site that routing resolved, with the record it names.
struct UniversalLink
{
    enum class UniversalLinkType { Listing, Building };

    UniversalLinkType type = UniversalLinkType::Listing;
    std::optional<Entity> entity;

    // "listing" or "building".
    static QString rawValue(UniversalLinkType type);
};

// The screen that opens routed links: the phone shell or the tablet container.
class UniversalLinkDelegate
{
public:
    virtual ~UniversalLinkDelegate() = default;
    // Whether the screen showed the link; callers do not read the answer.
    virtual bool handleUniversalLink(const UniversalLink& link) = 0;
};

namespace UniversalLinks {

// The market web site's host name: the preference "UniversalLinkHost", else the production site.
QString siteHost();
// Replaces the preference's answer for this run (tests, or a stand-in site).
void setSiteHost(const QString& host);

// The URL scheme the identity provider's sign-in answers come back on: the build setting
// "signInRedirectScheme" (VELTMOOR_SIGNIN_REDIRECT_SCHEME), else the provider's convention, the
// dot-separated client id in reverse order. Empty when neither is known.
QString identityProviderRedirectScheme();
// Whether `url` is an answer of the identity provider's sign-in: its scheme is the redirect
// scheme exactly. Where the word of the provider stands in the URL does not matter.
bool isIdentityProviderRedirect(const QUrl& url);

// A web link of the site made ready for routing: an http or https URL whose host is `host` or one
// of its sub-domains comes back with the https scheme and the bare host, its path and query kept
// and its fragment, when it has one, added to the path as the site's hash routes mean it.
// Anything else is nothing.
std::optional<QUrl> normalisedWebLink(const QUrl& url, const QString& host);

// The route patterns registered for `host`, in the order they are tried.
QStringList routePatterns(const QString& host);

// The server call a matched route asks for.
struct Lookup
{
    enum class Kind { listingBySlug, buildingBySlug, listingById, buildingById };
    Kind kind;
    QString key; // the slug or the identifier text
    bool operator==(const Lookup&) const = default;
};
// What a match of the slug routes (`bySlug`) or of the identifier route loads: the slug routes
// take the entity words "listing" and "building", the identifier route "listings" and "building",
// compared exactly. Any other word or a missing parameter gives nothing.
std::optional<Lookup> lookupFor(const platform::RouteMatch& match, bool bySlug);

} // namespace UniversalLinks

// The application delegate's side of links: the routes of the market web site, the open-URL
// entries and the hand-over of a routed link to the screen that shows it.
#include "Veltmoor/App/AppDelegate.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"

#include "platform/net/LinkRouter.h"
#include "platform/services/IdentitySignIn.h"
#include "platform/services/SocialNetwork.h"

#include <QPointer>
#include <QTimer>

namespace {

QString textOption(const QVariantMap& options, const QString& key)
{
    const QVariant value = options.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

void AppDelegate::registerUniversalLinkRoutes(platform::LinkRouter& router)
{
    const QStringList patterns = UniversalLinks::routePatterns(UniversalLinks::siteHost());
    QPointer<AppDelegate> self = this;
    for (int i = 0; i < patterns.size(); ++i) {
        // The first two routes are by slug, the third by identifier.
        const bool bySlug = i < 2;
        router.addRoute(patterns.at(i), [self, bySlug](const platform::RouteMatch& match) {
            if (self)
                self->handleRoute(match, bySlug);
        });
    }
}

void AppDelegate::handleRoute(const platform::RouteMatch& match, bool bySlug)
{
    const std::optional<UniversalLinks::Lookup> lookup = UniversalLinks::lookupFor(match, bySlug);
    if (!lookup)
        return;
    QPointer<AppDelegate> self = this;
    auto deliver = [self](UniversalLink::UniversalLinkType type, Entity entity) {
        if (!self)
            return;
        UniversalLink link;
        link.type = type;
        link.entity = std::move(entity);
        self->offerUniversalLink(link);
    };
    auto onBuilding = [deliver](APIResponse<std::shared_ptr<Building>> response) {
        if (const auto* building = response.valueIfSuccess(); building && *building)
            deliver(UniversalLink::UniversalLinkType::Building, Entity(*building));
    };
    auto onListing = [deliver](APIResponse<std::shared_ptr<Property>> response) {
        if (const auto* property = response.valueIfSuccess(); property && *property)
            deliver(UniversalLink::UniversalLinkType::Listing, Entity(*property));
    };
    auto& client = APIClient::sharedClient();
    switch (lookup->kind) {
    case UniversalLinks::Lookup::Kind::buildingBySlug:
        client.buildingDetails(lookup->key, true, onBuilding);
        break;
    case UniversalLinks::Lookup::Kind::buildingById:
        client.buildingDetails(lookup->key, false, onBuilding);
        break;
    case UniversalLinks::Lookup::Kind::listingBySlug:
        client.listingBySlug(lookup->key, onListing);
        break;
    case UniversalLinks::Lookup::Kind::listingById:
        client.propertyDetails(lookup->key, onListing);
        break;
    }
}

bool AppDelegate::openURL(const QUrl& url, const QVariantMap& options)
{
    if (m_router)
        m_router->route(url);
    const QString sourceApplication = textOption(options, openURLSourceApplicationKey);
    const QString annotation = textOption(options, openURLAnnotationKey);
    // Only the provider's own redirect goes to it; a link that merely names the provider does not.
    if (UniversalLinks::isIdentityProviderRedirect(url))
        return platform::services::IdentitySignIn::shared().handleUrl(url, sourceApplication, annotation);
    return platform::services::SocialNetwork::shared().handleUrl(url, sourceApplication, annotation);
}

bool AppDelegate::openURL(const QUrl& url, const QString& sourceApplication, const QString& annotation)
{
    return platform::services::SocialNetwork::shared().handleUrl(url, sourceApplication, annotation);
}

bool AppDelegate::continueUserActivity(const QUrl& webpageURL)
{
    const std::optional<QUrl> link = UniversalLinks::normalisedWebLink(webpageURL, UniversalLinks::siteHost());
    if (!link) {
        DebugManager::debug(QStringLiteral("Link ignored: not a link of the site"));
        return true;
    }
    if (m_router && !m_router->route(*link))
        DebugManager::debug(QStringLiteral("Link ignored: no route matches ") + link->path());
    return true;
}

void AppDelegate::openLinkFromOutside(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty()) {
        DebugManager::debug(QStringLiteral("Link ignored: not a URL"));
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        continueUserActivity(url);
    else
        openURL(url, QVariantMap());
}

void AppDelegate::setUniversalLinkHandler(UniversalLinkDelegate* handler)
{
    m_universalLinkHandler = handler;
    m_universalLinkHandlerObject = dynamic_cast<QObject*>(handler);
    m_universalLinkHandlerIsObject = !m_universalLinkHandlerObject.isNull();
    if (!handler || !m_keptUniversalLink)
        return;
    // The handler registers while its screen loads; its window is made key right after.
    QPointer<AppDelegate> self = this;
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_keptUniversalLink || !self->universalLinkHandler())
            return;
        const UniversalLink link = *self->m_keptUniversalLink;
        self->m_keptUniversalLink.reset();
        self->offerUniversalLink(link);
    });
}

void AppDelegate::offerUniversalLink(const UniversalLink& link)
{
    UniversalLinkDelegate* handler = universalLinkHandler();
    if (handler && handler->handleUniversalLink(link))
        return;
    // Refused because the user is signing in: kept for the screen that comes after sign-in.
    if (m_authWindow && m_authWindow->isKeyWindow())
        m_keptUniversalLink = link;
}

UniversalLinkDelegate* AppDelegate::universalLinkHandler() const
{
    if (m_universalLinkHandlerIsObject && !m_universalLinkHandlerObject)
        return nullptr;
    return m_universalLinkHandler;
}

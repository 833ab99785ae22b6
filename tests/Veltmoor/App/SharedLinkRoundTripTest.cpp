// The round trip of a shared link: a link the stand-in gives for a record of its market, opened from
// outside the app, is made ready and routed by the app's own routes, the record is loaded by its slug,
// and the screen that opens links is handed the very record the link was made for.
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"

#include "platform/net/LinkRouter.h"

#include "support/NetworkTestSupport.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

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

class SharedLinkRoundTrip : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        // As the app does when it is started on an API root without a site of its own: the stand-in's
        // links are the site's.
        UniversalLinks::setSiteHost(QUrl(server.rootURL()).host());
        account = server.createUser(QJsonObject { { "email", "ann@example.com" }, { "first_name", "Ann" } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        // Launching makes the delegate's own router; the test routes through one it fills the same way.
        delegate->registerUniversalLinkRoutes(router);
        delegate->setUniversalLinkHandler(&handler);
    }

    void TearDown() override
    {
        delegate.reset();
        UniversalLinks::setSiteHost({});
        NetworkTestBase::TearDown();
    }

    // The first listings of the stand-in's default search, as the signed-in user finds them.
    QJsonArray firstListings(int count)
    {
        const QJsonObject body { { "page", 1 }, { "per_page", count } };
        const auto reply = server.request("POST", "/search/fetch", QJsonDocument(body).toJson(),
            { { "authorization", account.token.toUtf8() }, { "content-type", "application/json" } });
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return QJsonDocument::fromJson(reply.body).array().at(1).toArray();
    }

    // The share link the stand-in gives for a listing, through the app's own call.
    QString shareLink(const QString& listingId)
    {
        std::optional<APIResponse<QString>> answer;
        APIClient::sharedClient().generateSharebleLink(listingId, [&](APIResponse<QString> r) { answer = r; });
        if (!testsupport::waitUntil([&] { return answer.has_value(); }) || !answer->isSuccess()) {
            ADD_FAILURE() << "no share link for listing " << listingId.toStdString();
            return {};
        }
        return answer->value();
    }

    // Opens `url` as a link from outside and answers what the link handler was given for it.
    std::optional<UniversalLink> open(const QString& url)
    {
        const std::optional<QUrl> link = UniversalLinks::normalisedWebLink(QUrl(url), UniversalLinks::siteHost());
        if (!link) {
            ADD_FAILURE() << "not a link of the site: " << url.toStdString();
            return std::nullopt;
        }
        const qsizetype before = handler.links.size();
        if (!router.route(*link)) {
            ADD_FAILURE() << "no route of the app takes " << link->toString().toStdString();
            return std::nullopt;
        }
        if (!testsupport::waitUntil([&] { return handler.links.size() > before; })) {
            ADD_FAILURE() << "nothing opened for " << url.toStdString();
            return std::nullopt;
        }
        return handler.links.last();
    }

    testsupport::StandInServer server { { "--seed", "--seed-size", "60" } };
    testsupport::StandInServer::Account account;
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>();
    platform::LinkRouter router;
    RecordingHandler handler;
};

TEST_F(SharedLinkRoundTrip, AListingsShareLinkOpensThatListing)
{
    const QJsonArray listings = firstListings(4);
    ASSERT_EQ(listings.size(), 4);
    for (const QJsonValue& value : listings) {
        const QJsonObject listing = value.toObject();
        const QString id = QString::number(listing.value("id").toInteger());
        SCOPED_TRACE("listing " + id.toStdString());

        // The link of the share call, and the link the listing screen shares, made of the listing's slug.
        const QString link = shareLink(id);
        EXPECT_TRUE(link.startsWith(server.rootURL() + QStringLiteral("/results#listing/"))) << link.toStdString();
        for (const QString& shared :
            { link, ListingTableViewController::localListingLink(listing.value("slug").toString()) }) {
            const std::optional<UniversalLink> opened = open(shared);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->type, UniversalLink::UniversalLinkType::Listing);
            ASSERT_TRUE(opened->entity && opened->entity->property());
            EXPECT_EQ(opened->entity->property()->objectId(), id);
        }
    }
}

TEST_F(SharedLinkRoundTrip, ABuildingsShareLinkOpensThatBuilding)
{
    const QJsonArray listings = firstListings(2);
    ASSERT_FALSE(listings.isEmpty());
    for (const QJsonValue& value : listings) {
        const QString id = QString::number(value.toObject().value("building_id").toInteger());
        SCOPED_TRACE("building " + id.toStdString());
        std::optional<APIResponse<std::shared_ptr<Building>>> loaded;
        APIClient::sharedClient().buildingDetails(id, false, [&](auto r) { loaded = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }));
        ASSERT_TRUE(loaded->isSuccess() && loaded->value() && loaded->value()->slug);

        const std::optional<UniversalLink> opened
            = open(BuildingTableViewController::localBuildingLink(*loaded->value()->slug));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->type, UniversalLink::UniversalLinkType::Building);
        ASSERT_TRUE(opened->entity && opened->entity->building());
        EXPECT_EQ(opened->entity->building()->objectId(), id);
    }
}

} // namespace

// A listing off the market whose closing is on record reads sold on every view a user meets it on, as the
// window shows them against the stand-in's sample market: 53 Dunmere Lane #16E, an administrator's copy of a
// sale (its code, 850, names no closing) with the record of its closing, in The Amberly's PAST LISTINGS and on
// its own screen, on the tablet and on the phone. Its badge is SOLD and the word beside its price SOLD, never
// ASKING (it read ASKING with no badge where the status was worded by its code alone). No search lists it:
// none of the statuses the search form offers takes that code in, so its building and its own screen are
// where it shows.
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Detail/SimilarListingTableViewCell.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include "support/ScreenFixture.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "TabletShellFixture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Section = BuildingTableViewController::Section;
using Subsection = BuildingTableViewController::Subsection;

const QString kBuildingAddress = QStringLiteral("53 Dunmere Lane");
const QString kListingAddress = QStringLiteral("53 Dunmere Lane #16E");

// The whole sample market, as scripts/run.sh serves it: the smaller markets the other suites seed have no
// such listing. Seeding it takes some ten seconds of a debug build, longer on a loaded machine.
QStringList fullMarket()
{
    return { "--seed", "--demo-password", tabletshell::demoPassword };
}
constexpr int kSeedTimeoutMs = 240000;

// The building and its listing as the stand-in answers them; the listing's identifier. Fails, saying why,
// when the market no longer holds the case.
qint64 pastListingOfTheCase(testsupport::StandInServer& server, int& buildingId)
{
    for (int id = 1; id <= 200; ++id) {
        const QJsonObject building = server.request("GET", QStringLiteral("/building/%1?slug=0").arg(id)).json();
        if (building.value("display_address").toString() != kBuildingAddress)
            continue;
        for (const QJsonValue& value : building.value("past_listings").toArray()) {
            const QJsonObject listing = value.toObject();
            if (listing.value("address_with_unit").toString() != kListingAddress)
                continue;
            EXPECT_EQ(listing.value("status_code").toInt(), 850);
            EXPECT_EQ(listing.value("sale_or_rental").toString(), QStringLiteral("S"));
            EXPECT_FALSE(listing.value("recorded_closing_url").toString().trimmed().isEmpty())
                << "the building's answer carries no record of the listing's closing";
            buildingId = id;
            return listing.value("id").toInteger();
        }
    }
    ADD_FAILURE() << "the sample market has no past listing " << kListingAddress.toStdString() << " in "
                  << kBuildingAddress.toStdString();
    return 0;
}

QString textOf(const QPointer<platform::Label>& label)
{
    return label ? label->text() : QStringLiteral("<none>");
}

bool shows(QWidget* view)
{
    return view && view->isVisible() && !view->window()->isHidden();
}

// The header of the building's listings (CURRENT LISTINGS | PAST LISTINGS, the filter) the table shows.
InfoTableViewHeaderView* listingsHeader(BuildingTableViewController* screen)
{
    for (InfoTableViewHeaderView* header : screen->tableView->findChildren<InfoTableViewHeaderView*>())
        if (shows(header) && header->segmentedControl && header->segmentedControl->numberOfSegments() == 2)
            return header;
    return nullptr;
}

// The listings' header brought into view, PAST LISTINGS clicked through the window and the listing's unit
// typed into the filter, as a user finds it: the row of the listing, once it is the only one.
SimilarListingTableViewCell* pastListingRow(
    BuildingTableViewController* screen, qint64 listingId, const std::function<bool(std::function<bool()>)>& waitFor)
{
    screen->tableView->scrollToRow(
        platform::IndexPath(int(Section::teaser), 0), platform::TableView::ScrollPosition::middle, false);
    InfoTableViewHeaderView* header = nullptr;
    // Found once it is laid out at the table's width, as the user sees it (its halves across the whole row).
    EXPECT_TRUE(waitFor([&] {
        header = listingsHeader(screen);
        return header && header->segmentedControl->width() >= header->width() - 1;
    })) << "the header of the building's listings never showed";
    if (!header || !header->listingPreviewSearchView)
        return nullptr;
    EXPECT_TRUE(testsupport::waitUntilStands(screen, 20000)) << "the building never stood";
    platform::SegmentedControl* halves = header->segmentedControl;
    EXPECT_EQ(halves->titleForSegment(1), QStringLiteral("PAST LISTINGS"));
    uitest::click(halves, halves->segmentRect(1).center());
    EXPECT_TRUE(waitFor([&] { return screen->showingSubsection() == Subsection::past; }))
        << "a click on PAST LISTINGS did not switch the list";

    platform::TextField* filter = header->listingPreviewSearchView->searchTextField;
    EXPECT_TRUE(filter);
    if (!filter)
        return nullptr;
    EXPECT_TRUE(waitFor([&] { return shows(filter); }));
    uitest::click(filter);
    uitest::type(filter, kListingAddress.section(QLatin1Char('#'), 1));
    const bool found = waitFor([&] {
        return screen->previewListings.size() == 1 && screen->previewListings.first()->objectId().toLongLong() == listingId;
    });
    EXPECT_TRUE(found) << "the filter did not leave the listing's row alone";
    if (!found)
        return nullptr;
    SimilarListingTableViewCell* row = nullptr;
    EXPECT_TRUE(waitFor([&] {
        screen->tableView->scrollToRow(
            platform::IndexPath(int(Section::teaser), 0), platform::TableView::ScrollPosition::middle, false);
        row = dynamic_cast<SimilarListingTableViewCell*>(
            screen->tableView->cellForRow(platform::IndexPath(int(Section::teaser), 0)));
        return row && shows(row) && row->addressLabel
            && row->addressLabel->text().contains(kListingAddress, Qt::CaseInsensitive);
    })) << "the listing's row never showed";
    return row;
}

// What the row of the building's PAST LISTINGS says of the listing's state: its badge and its price's word.
void expectTheRowReadsSold(SimilarListingTableViewCell* row)
{
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->listingStatusLabel);
    EXPECT_TRUE(shows(row->listingStatusLabel)) << "the past listing's row shows no badge";
    EXPECT_EQ(row->listingStatusLabel->text(), QStringLiteral("SOLD"));
    for (const platform::Label* label : row->findChildren<platform::Label*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("ASKING"))) << label->text().toStdString();
}

// What the listing's own screen says: the header's badge and the word under its price, once its own record
// (the listing's document, not the building's short form of it) is in.
void expectTheDetailReadsSold(ListingTableViewController* listing)
{
    ASSERT_TRUE(listing);
    PropertyInfoHeaderView* header = listing->propertyInfoHeaderView;
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->statusLabel);
    EXPECT_TRUE(shows(header->statusLabel)) << "the listing's header shows no badge";
    EXPECT_EQ(header->statusLabel->text(), QStringLiteral("SOLD"));
    const QString word = textOf(header->askingPriceSQFTLabel);
    EXPECT_TRUE(word.startsWith(QStringLiteral("SOLD"))) << word.toStdString();
    EXPECT_FALSE(word.contains(QStringLiteral("ASKING"))) << word.toStdString();
    EXPECT_TRUE(shows(header->askingPriceSQFTLabel));
}

bool detailLoaded(ListingTableViewController* listing, qint64 listingId)
{
    return listing && listing->property && listing->property->objectId().toLongLong() == listingId
        && listing->tableViewContentFullyLoaded && !listing->isWaitingForPropertiesAPIResponse
        && listing->propertyInfoHeaderView;
}

// ---- The tablet: the building in the inspector, as SEARCH BY ADDRESS opens it ----

class PastListingSoldOnTheTablet : public tabletshell::HomeShellTest
{
protected:
    static void SetUpTestSuite() { startServer(fullMarket(), kSeedTimeoutMs); }
    platform::ViewController* inspected() const { return container->inspectorViewController(); }
};

TEST_F(PastListingSoldOnTheTablet, TheBuildingsRowAndTheListingReadSold)
{
    int buildingId = 0;
    const qint64 listingId = pastListingOfTheCase(*server, buildingId);
    ASSERT_GT(listingId, 0);
    ASSERT_FALSE(signInDemo(QStringLiteral("agent@veltmoor.example"), tabletshell::demoPassword).isEmpty());
    startHome();
    auto wait = [](std::function<bool()> done) { return waitFor(done, 30000); };

    NavigationManager::sharedInstance().willNavigateToBuilding(buildingId, true);
    BuildingTableViewController* building = nullptr;
    ASSERT_TRUE(waitFor([&] {
        building = qobject_cast<BuildingTableViewController*>(inspected());
        return building && building->building() && !building->building()->pastListings.isEmpty()
            && !ZarHUD::sharedHUD().isVisible();
    }, 30000)) << "the building never stood in the inspector: "
               << (inspected() ? inspected()->metaObject()->className() : "nothing") << " inspected"
               << (building ? (building->isWaitingForAPIResponse ? ", its answer awaited" : ", answered") : "")
               << (ZarHUD::sharedHUD().isVisible() ? ", the progress card up" : "");
    testsupport::settle({ .advanceMs = 1500 });

    SimilarListingTableViewCell* row = pastListingRow(building, listingId, wait);
    ASSERT_TRUE(row);
    expectTheRowReadsSold(row);
    save(QStringLiteral("past-listing-sold-row-tablet.png"));

    uitest::click(row);
    ListingTableViewController* listing = nullptr;
    ASSERT_TRUE(waitFor([&] {
        listing = qobject_cast<ListingTableViewController*>(inspected());
        return detailLoaded(listing, listingId) && !ZarHUD::sharedHUD().isVisible();
    }, 30000)) << "a click on the row did not open the listing in the inspector";
    testsupport::settle({ .advanceMs = 1500 });
    expectTheDetailReadsSold(listing);
    save(QStringLiteral("past-listing-sold-detail-tablet.png"));
}

// ---- The phone: the building pushed, as SEARCH BY ADDRESS pushes it, and the listing pushed over it ----

class PastListingSoldOnThePhone : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer(fullMarket(), kSeedTimeoutMs); }
    void SetUp() override
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    }
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        ZarHUD::sharedHUD().hide(false);
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::NavigationController> navigation;
};

TEST_F(PastListingSoldOnThePhone, TheBuildingsRowAndTheListingReadSold)
{
    int buildingId = 0;
    const qint64 listingId = pastListingOfTheCase(*server, buildingId);
    ASSERT_GT(listingId, 0);
    ASSERT_FALSE(signInDemo(QStringLiteral("agent@veltmoor.example"), tabletshell::demoPassword).isEmpty());
    fixture = std::make_unique<uitest::ScreenFixture>();
    auto* root = new platform::ViewController;
    navigation = std::make_unique<platform::NavigationController>(root);
    fixture->show(navigation.get());
    fixture->screen->show(); // a click reaches shown views only
    auto wait = [](std::function<bool()> done) {
        return testsupport::waitUntil(
            [&] {
                testsupport::settle();
                return done();
            },
            30000);
    };

    BuildingTableViewController* building = Storyboard::Instantiate::BuildingInfoTableVC(root, buildingId);
    ASSERT_TRUE(building);
    navigation->pushViewController(building, true);
    ASSERT_TRUE(wait([&] {
        return building->hasBuildingDetails() && building->building() && !building->isWaitingForAPIResponse
            && !ZarHUD::sharedHUD().isVisible();
    })) << "the building never loaded";

    SimilarListingTableViewCell* row = pastListingRow(building, listingId, wait);
    ASSERT_TRUE(row);
    expectTheRowReadsSold(row);
    EXPECT_TRUE(fixture->screen->grab().save(testsupport::galleryFolder() + "past-listing-sold-row-phone.png"));

    uitest::click(row);
    ListingTableViewController* listing = nullptr;
    ASSERT_TRUE(wait([&] {
        listing = qobject_cast<ListingTableViewController*>(navigation->topViewController());
        return detailLoaded(listing, listingId) && !ZarHUD::sharedHUD().isVisible();
    })) << "a click on the row did not push the listing";
    expectTheDetailReadsSold(listing);
    EXPECT_TRUE(fixture->screen->grab().save(testsupport::galleryFolder() + "past-listing-sold-detail-phone.png"));
}

} // namespace

// The agent's listings grid and the edit screen on a tablet and a phone against the stand-in server;
// the grid is also rendered to gallery/my-listings-*.png and the edit screen to edit-listing-tablet.png.
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/MyListingsCollectionViewCell.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "platform/ui/NavigationItem.h"

#include "MyListingsTestSupport.h"

#include "support/Gallery.h"
#include "support/Settle.h"

namespace {

using mylistingstest::alertOver;
using mylistingstest::MyListingsScreens;
using Tile = MyListingsViewController::Tile;

QString titleOf(platform::Label* label)
{
    return UILabelExtension::superscriptedText(label).value_or(QString());
}

MyListingsCollectionViewCell* tile(MyListingsViewController* grid, int item)
{
    return dynamic_cast<MyListingsCollectionViewCell*>(grid->myListingsCollectionView()->cellForItem({ 0, item }));
}

void tapTile(MyListingsViewController* grid, int item)
{
    MyListingsCollectionViewCell* cell = tile(grid, item);
    ASSERT_TRUE(cell) << "no tile " << item;
    uitest::click(cell);
    testsupport::settle({ .layout = grid->view() });
}

// A tile reused for a listing without an address or neighbourhood keeps nothing of the one before.
TEST(MyListingsTile, AReusedTileShowsOnlyWhatItsNewListingHas)
{
    MyListingsCollectionViewCell cell;
    Property before(QJsonObject { { "id", 1 }, { "listing_price", 900000 } });
    before.address = QStringLiteral("5 Quay Row #2");
    before.neighborhood = QStringLiteral("Harbor");
    cell.configureForListing(before);
    ASSERT_FALSE(titleOf(cell.listingTitleLabel).isEmpty());
    ASSERT_FALSE(cell.neighborhoodLabel->text().isEmpty());
    cell.configureForListing(Property(QJsonObject { { "id", 2 }, { "listing_price", 500000 } }));
    EXPECT_EQ(titleOf(cell.listingTitleLabel), QString());
    EXPECT_EQ(cell.neighborhoodLabel->text(), QString());
}

// A rent reads as one on its tile, as on every other card ("$6,675/MO"); a sale's price has no period.
TEST(MyListingsTile, ARentReadsAsAMonthsRent)
{
    MyListingsCollectionViewCell cell;
    cell.configureForListing(Property(QJsonObject { { "id", 1 }, { "listing_price", 6675 }, { "sale_or_rental", "R" } }));
    EXPECT_EQ(cell.listingPriceLabel->text(), QStringLiteral("$6,675/MO"));
    cell.configureForListing(Property(QJsonObject { { "id", 2 }, { "listing_price", 900000 }, { "sale_or_rental", "S" } }));
    EXPECT_EQ(cell.listingPriceLabel->text(), QStringLiteral("$900,000"));
}

TEST_F(MyListingsScreens, TilesAreTheNewListingTileTheAgentsListingsNewestFirstThenTheDraftsNewestChangeFirst)
{
    storeDraft({ { "address", "1 Older Draft" }, { "neighborhood", "Old Town" },
        { "unit", QJsonObject { { "unit", "4B" }, { "listing_price", "800000" } } } });
    storeDraft({ { "building_id", 500 }, { "address", "10 Harbor St" }, { "status", "submitted" } });
    MyListingsViewController* grid = openGrid(5);
    ASSERT_TRUE(grid);
    EXPECT_EQ(SearchModelManager::sharedManager().currentPropertyIDs, (QList<qint64> { 9101, 9102 }));
    const QList<Tile> tiles { Tile::newListing, Tile::listing, Tile::listing, Tile::draft, Tile::draft, Tile::none };
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(grid->tileAt(i), tiles.at(i)) << i;

    MyListingsCollectionViewCell* first = tile(grid, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->createListingContainerView->isHidden());
    EXPECT_TRUE(first->listingContainerView->isHidden());
    MyListingsCollectionViewCell* listing = tile(grid, 1);
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->createListingContainerView->isHidden());
    EXPECT_EQ(titleOf(listing->listingTitleLabel), QStringLiteral("5 QUAY ROW #2"));
    EXPECT_EQ(listing->listingPriceLabel->text(), QStringLiteral("$1,250,000"));
    EXPECT_TRUE(listing->draftStatusLabel->isHidden());
    // A price of nothing still reads as dollars.
    EXPECT_EQ(tile(grid, 2)->listingPriceLabel->text(), QStringLiteral("$0"));
    MyListingsCollectionViewCell* submitted = tile(grid, 3);
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->draftStatusLabel->text(), QStringLiteral("SUBMITTED"));
    EXPECT_EQ(titleOf(submitted->listingTitleLabel), QStringLiteral("10 HARBOR ST"));
    MyListingsCollectionViewCell* draft = tile(grid, 4);
    EXPECT_EQ(draft->draftStatusLabel->text(), QStringLiteral("DRAFT"));
    // A draft is named as a listing is: its address with its unit.
    EXPECT_EQ(titleOf(draft->listingTitleLabel), QStringLiteral("1 OLDER DRAFT #4B"));
    EXPECT_EQ(draft->neighborhoodLabel->text(), QStringLiteral("OLD TOWN"));
    EXPECT_EQ(draft->listingPriceLabel->text(), QStringLiteral("$800,000"));
    // Every tile stands in its column, the ones of a row not yet full too, and all are one size.
    for (int item = 1; item < 5; ++item) {
        const QRectF above = tile(grid, item % 3)->frame();
        const QRectF here = tile(grid, item)->frame();
        EXPECT_DOUBLE_EQ(here.x(), above.x()) << item;
        EXPECT_EQ(here.size(), first->frame().size()) << item;
    }
    EXPECT_GT(tile(grid, 1)->frame().x(), first->frame().right()) << "columns apart";
    testsupport::saveToGallery(root->view(), QStringLiteral("my-listings-tablet.png"));

    // A listing's tile opens that listing in the edit screen, as a modal of the shell.
    tapTile(grid, 1);
    auto* navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
    ASSERT_TRUE(navigation);
    auto* edit = qobject_cast<EditListingViewController*>(navigation->topViewController());
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->listing);
    EXPECT_EQ(edit->listing->objectId(), QStringLiteral("9101"));
    EXPECT_EQ(shell.presentedFrame, UIConstants::iPad::Modal::EditListing::Frame.value());
    EXPECT_EQ(edit->navigationItem()->title(), QStringLiteral("EDIT LISTING"));
    testsupport::settle({ .layout = edit->view() });
    EXPECT_EQ(titleOf(edit->addressLabel()), QStringLiteral("5 QUAY ROW #2"));
    testsupport::saveToGallery(root->view(), QStringLiteral("edit-listing-tablet.png"));
    // Closing, by its button or by the shell's backdrop, is all it does.
    edit->cancel();
    EXPECT_EQ(shell.modalsClosed, 1);
    EXPECT_EQ(grid->numberOfTiles(), 5);

    // A draft's tile reopens the flow on that draft; the new-listing tile on a new one.
    tapTile(grid, 4);
    navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
    ASSERT_TRUE(navigation);
    auto* flow = qobject_cast<NewListingContainerViewController*>(navigation->topViewController());
    ASSERT_TRUE(flow);
    ASSERT_TRUE(flow->newListing->savedDraft);
    EXPECT_EQ(flow->newListing->savedDraft->address, QStringLiteral("1 Older Draft"));
    EXPECT_EQ(shell.presentedFrame, UIConstants::iPad::Modal::NewListing::Frame.value());
    tapTile(grid, 0);
    navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
    flow = navigation ? qobject_cast<NewListingContainerViewController*>(navigation->topViewController()) : nullptr;
    ASSERT_TRUE(flow);
    EXPECT_FALSE(flow->newListing->savedDraft);
}

TEST_F(MyListingsScreens, AnAgentWithoutListingsAsksForNoneAndSeesOnlyTheNewListingTile)
{
    signInWithRole(QStringLiteral("nobody@agents.example"), QStringLiteral("broker"));
    // Were the listings asked for, this failure would show.
    server.setFault(QStringLiteral("/report/search"), QJsonObject { { "status", 500 } });
    MyListingsViewController* grid = openGrid(1);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(SearchModelManager::sharedManager().currentPropertyIDs.isEmpty());
    EXPECT_FALSE(testsupport::waitUntil([&] { return alertOver(root) != nullptr; }, 500));
    EXPECT_EQ(grid->numberOfTiles(), 1);
    testsupport::saveToGallery(root->view(), QStringLiteral("my-listings-empty-tablet.png"));
}

TEST_F(MyListingsScreens, AFailedLoadKeepsTheTilesAndSaysSoOnce)
{
    storeDraft({ { "address", "1 Kept Draft" } });
    for (const char* path : { "/report/search", "/api/my_listings" }) {
        SCOPED_TRACE(path);
        server.clearFaults();
        server.setFault(QString::fromLatin1(path), QJsonObject { { "status", 500 } });
        MyListingsViewController* grid = openGrid(2);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(root) != nullptr; }, 5000));
        AlertController* alert = alertOver(root);
        const std::unique_ptr<AlertController> expected(Constants::NoConnectivityAlert());
        EXPECT_EQ(screentest::upperTitle(alert), screentest::upperTitle(expected.get()));
        EXPECT_EQ(grid->numberOfTiles(), 2);
        EXPECT_EQ(grid->tileAt(1), Tile::draft);
        alert->platform::ViewController::dismiss(false);
        testsupport::settle();
        // Loading again after the failure brings the listings in.
        server.clearFaults();
        grid->reloadListings();
        EXPECT_TRUE(testsupport::waitUntil([&] { return grid->numberOfTiles() == 4; }, 5000));
    }
}

// The phone has no listing forms: its grid shows the agent's listings and drafts to read, offers no tile that
// would start a form it cannot open, and no tile takes a tap.
TEST_F(MyListingsScreens, OnThePhoneTheGridShowsTheListingsWithoutTheNewListingTileAndNoTileTakesATap)
{
    storeDraft({ { "address", "1 Phone Draft" } });
    useDevice(platform::DeviceProfile::phone());
    MyListingsViewController* grid = openGrid(3);
    ASSERT_TRUE(grid);
    testsupport::saveToGallery(root->view(), QStringLiteral("my-listings-phone.png"));
    EXPECT_FALSE(MyListingsViewController::offersForms());
    EXPECT_FALSE(grid->myListingsCollectionView()->allowsSelection());
    const QList<Tile> tiles { Tile::listing, Tile::listing, Tile::draft, Tile::none };
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(grid->tileAt(i), tiles.at(i)) << i;
    for (int item = 0; item < grid->numberOfTiles(); ++item) {
        MyListingsCollectionViewCell* cell = tile(grid, item);
        ASSERT_TRUE(cell) << item;
        EXPECT_TRUE(cell->listingContainerView->isVisible()) << item;
        EXPECT_FALSE(cell->createListingContainerView->isVisible()) << item;
        tapTile(grid, item);
    }
    EXPECT_EQ(shell.modalsPresented, 0);
    EXPECT_FALSE(alertOver(root));
}

} // namespace

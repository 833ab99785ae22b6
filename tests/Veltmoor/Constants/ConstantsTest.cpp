/*
 * Pins the values the app shares by name: notification and preference keys, screen and cell
 * identifiers, paths, tables, colours, fonts and formatters. Many of them are matched as text
 * elsewhere, so the tests spell out the expected string and stress the ones that differ from their
 * member's name. expectAll() does this for long lists, while tables with an inner order or
 * arithmetic get checks of their own. Some tests change process-wide state, such as the file root,
 * the device profile or the registered fonts, and set it again before they end.
 */
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Extension/PercentFormatter.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/MarketReports/MRConstants.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "Veltmoor/Search/ISODateFormatter.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/FileLocations.h"
#include "platform/ui/Device.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Holds the constant by reference, without a copy, so it has to outlive the check. The reference
// also makes a Pair impossible to assign to: rows can be listed and read, but not overwritten.
struct Pair
{
    const QString& actual;
    const char* expected;
};

// A mismatch does not stop the loop, so one run reports all wrong rows, with the expected text as
// the trace. The expected side is read as Latin-1; a text with other characters needs its own
// check with QStringLiteral, as the fraction symbols have.
void expectAll(const QList<Pair>& pairs)
{
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.expected);
        EXPECT_EQ(pair.actual, QString::fromLatin1(pair.expected));
    }
}

} // namespace

TEST(Constants, NotificationNamesAndUserInfoKeysAreWhatObserversListenFor)
{
    namespace N = Constants::NotificationKey;
    // Sender and observer meet through the text alone. If one side used
    // "DidRemoveSelectedConversation", after the member, and the other "DidRemoveConversation",
    // nothing would fail to compile and the notification would simply not arrive.
    expectAll({
        // Member names that differ from the posted name.
        { N::DidRemoveSelectedConversation, "DidRemoveConversation" },
        { N::AuthenticationFailedWithError, "FailedAuthenticationWithError" },
        { N::prefetchedMapPropertyListUpdated, "prefetchedMapPropertyListUpdatedNotification" },
        // Names other subsystems post or observe.
        { N::DidAddConversation, "DidAddConversation" },
        { N::DidSetColors, "DidSetColors" },
        { N::AuthenticatedSuccessfully, "AuthenticatedSuccessfully" },
        { N::SkippedAuthentication, "SkippedAuthentication" },
        { N::Logout, "Logout" },
        { N::ShowSignIn, "ShowSignIn" },
        { N::ToCompareCountChanged, "ToCompareCountChanged" },
        { N::AppDidBecomeActive, "AppDidBecomeActive" },
        { N::SearchInterfaceWillOpen, "SearchInterfaceWillOpen" },
        { N::ProfilePictureLoaded, "ProfilePictureLoaded" },
        { N::MapAnimationDidComplete, "MapAnimationDidComplete" },
        { N::UniversalLinkTapped, "UniversalLinkTapped" },
        { N::DismissDropdownMenus, "DismissDropdownMenus" },
        { N::ResetPropertiesSelectionForLoadedSearchModel, "ResetPropertiesSelectionForLoadedSearchModel" },
        { N::AddedOrRemovedTags, "AddedOrRemovedTags" },
        { N::NewCommentForMessageViaPushNotification::Name, "NewCommentForMessageViaPushNotification" },
        { N::MessageDeletedViaPushNotification::Name, "MessageDeletedViaPushNotification" },
        // Both push-driven chat notifications carry the conversation under the same key.
        { N::NewCommentForMessageViaPushNotification::MessageID, "MessageID" },
        { N::MessageDeletedViaPushNotification::MessageID, "MessageID" },
        { Constants::UserInfoKey::Error, "Error" },
    });
}

// A stored value is found again only under the exact text it was saved with. Renaming a member is
// harmless, but changing its string makes the saved setting look as if it had never been set.
TEST(Constants, PreferenceKeysMatchWhatEarlierInstallsStored)
{
    // Several texts can't be worked out from the member: HasBeenLoggedOut ends in a 2, KKey is
    // just "k" and tokenKey is "alternateToken".
    expectAll({
        { Constants::UserDefaultsKey::HasBeenLoggedOut, "HasBeenLoggedOut2" },
        { Constants::UserDefaultsKey::SavedSearch, "SavedSearch" },
        { Constants::UserDefaultsKey::KKey, "k" },
        { Constants::UserDefaultsKey::TaxRate, "taxRate" },
        { Constants::UserDefaultsKey::Deduction, "deduction" },
        { Constants::UserDefaultsKey::tourSeen, "tourSeen" },
        { Constants::UserDefaultsKey::tokenKey, "alternateToken" },
        { Constants::PushNotifications::DeviceToken, "DeviceToken" },
        { Constants::PushNotifications::DeviceTokenSavedToBackend, "DeviceTokenSavedToBackend" },
        { Constants::PushNotifications::AlertsEnabled, "AlertsEnabled" },
        { Constants::PushNotifications::UserPrompted, "UserPrompted" },
    });
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own temporary
// directory and sees no folders left by another.
class ConstantsPaths : public ::testing::Test
{
protected:
    void SetUp() override { platform::FileLocations::setRoot(m_dir.path()); }
    // Runs before m_dir is destroyed, so the file locations no longer point at the directory when
    // it goes away.
    void TearDown() override { platform::FileLocations::setRoot(QString()); }
    testsupport::TempDir m_dir;
};

TEST_F(ConstantsPaths, PathsAreDocumentsFollowedByTheirSuffixAndCreateNothing)
{
    const QString documents = platform::FileLocations::documents();
    EXPECT_EQ(Constants::Path::Documents(), documents);
    // Guards the rest of the test: the documents folder must lie inside the temporary directory,
    // not among the real files of whoever runs it.
    EXPECT_TRUE(Constants::Path::Documents().startsWith(m_dir.path()));
    EXPECT_EQ(Constants::Path::Tmp(), platform::FileLocations::temporary());
    EXPECT_EQ(Constants::Path::Forms(), documents + "/forms");
    EXPECT_EQ(Constants::Path::Favourites(), documents + "/favourites");
    EXPECT_EQ(Constants::Path::ToCompare(), documents + "/to_compare");
    // The only path here with two levels. "archive" is the folder that checkArchivePath() creates,
    // and "archive_data" is the name inside it.
    EXPECT_EQ(Constants::Path::Archive(), documents + "/archive/archive_data");
    // Asking for a path must have no side effect on the disk, so code that writes there has to
    // create the folder first. There is no closing slash either, so a caller adds its own before a
    // file name.
    for (const QString& path : { Constants::Path::Forms(), Constants::Path::Favourites(), Constants::Path::ToCompare(),
             Constants::Path::Archive() }) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_FALSE(path.endsWith('/'));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(ConstantsPaths, CheckArchivePathCreatesTheArchiveFolderOnceAndLeavesItAlone)
{
    const QString folder = platform::FileLocations::documents() + "/archive";
    // If the folder were already there, the check after the call would pass without proving
    // anything.
    ASSERT_FALSE(QFileInfo::exists(folder));
    Constants::Path::checkArchivePath();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Only the folder is made. The archive itself stays missing until something is saved, so its
    // absence remains a normal state for a reader.
    EXPECT_FALSE(QFileInfo::exists(Constants::Path::Archive()));

    // Already there: nothing changes, what it holds stays.
    QFile marker(folder + "/kept");
    // Opening for writing is enough to create the empty file. It would be lost if the second call
    // removed the folder and made it anew.
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    Constants::Path::checkArchivePath();
    EXPECT_TRUE(QFileInfo::exists(folder + "/kept"));
}

TEST_F(ConstantsPaths, CheckArchivePathSurvivesAFolderItCannotCreate)
{
    // A file where the documents folder should be: creating the archive folder fails quietly.
    const QString documents = platform::FileLocations::documents();
    // Makes the parent folder, without which the blocking file could not be opened.
    QDir().mkpath(QFileInfo(documents).path());
    // Frees the name in case the documents folder exists, since a file can't take the name of a
    // folder that is still there.
    QDir(documents).removeRecursively();
    QFile blocker(documents);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The call has to return normally although a plain file can't hold a subfolder. Callers get no
    // sign of the failure here and notice it only when they look for the folder.
    Constants::Path::checkArchivePath();
    EXPECT_FALSE(QFileInfo(documents + "/archive").isDir());
}

// These texts have to match the names given to scenes and segues in the storyboards, which the
// compiler can't check.
TEST(Constants, StoryboardSceneAndSegueIdentifiersKeepTheirExceptions)
{
    namespace S = Constants::StoryboardIdentifiers;
    namespace V = Constants::ViewControllerIdentifiers;
    namespace G = Constants::SegueIdentifier;
    // No single rule leads from member to text, so don't build one from the other. Scene
    // identifiers end in Id, ID, Identifier, IdiPad or nothing, and some pairs of members, such as
    // Conversations and conversations, share one text.
    expectAll({
        { S::Authentication, "Auth" },
        { S::Conversations, "Conversations" },
        { S::conversations, "Conversations" },
        { S::Accounts, "Accounts" },
        { S::accounts, "Accounts" },
        { S::contacts, "Contacts" },
        { S::main, "Main" },
        { S::historicalTransactions, "HistoricalTransactions" },
        { S::iPadCalculators, "iPadCalculators" },
        { S::MarketReportsDetail, "MarketReportsDetail" },
        { S::Popover, "Popover" },
        { V::ChartTypeSelectorTableViewController, "ChartTypeSelectorTableViewControllerId" },
        { V::ChatViewController, "ChatViewControllerId" },
        { V::DatePickerViewController, "DatePickerViewControllerIdentifier" },
        { V::MarketReportResultDetailListViewController, "MarketReportResultDetailListViewControllerID" },
        { V::MarketReportHistoricalPeriodSelectorViewControlleriPad,
            "MarketReportHistoricalPeriodSelectorViewControllerIdiPad" },
        { V::PriceRangeViewControlleriPad, "PriceRangeViewControlleriPad" },
        { V::DateRangeViewControlleriPad, "DateRangeViewControlleriPad" },
        { V::SavedSearchesNavigationViewController, "SavedSearchesNavigationController" },
        { V::SavedSearchesTableViewController, "SavedSearchTableViewControllerId" },
        { V::sortPanelCollectionViewController, "SortPanelCollectionViewController" },
        { V::noMessages, "NoMessagesViewControllerId" },
        { V::contactSearch, "ContactSearchViewControllerId" },
        { V::Messages, "MessagesViewControllerId" },
        { V::historicalTransactions, "HistoricalTransactionsViewControllerId" },
        { V::VeltmoorUserListViewController, "VeltmoorUserListViewControllerId" },
        { V::iPhoneRootViewController, "iPhoneRootViewController" },
        { V::ListingTableViewController, "ListingTableViewController" },
        { G::UnwindFromSendMessage, "UnwindFromSendingMessage" },
        { G::ShowRecommendedSavedSearchs, "ShowRecommendedSavedSearchs" },
        { G::ShowNeighbourhoods, "ShowNeighbourhoods" },
        { G::ShowPropertyInfo, "ShowPropertyInfo" },
        { G::ShowSelvoPriceSqFt, "ShowSelvoPriceSqFt" },
        { G::ShowMonthlies, "ShowMonthlies" },
        { G::iPad::AnalyticsEmbed, "iPadAnalyticsPaneEmbedSegue" },
        { G::iPad::InspectorEmbed, "iPadInspectorEmbedSegue" },
        { G::iPad::LeftPaneEmbed, "iPadLeftPaneEmbedSegue" },
        { G::iPad::MapPaneEmbed, "iPadMapPaneEmbedSegue" },
        { G::iPad::NavigationBarEmbed, "iPadNavigationBarEmbedSegue" },
        { G::iPad::FullscreenEmbed, "iPadFullscreenEmbedSegue" },
    });
    // Names are matched case-sensitively.
    EXPECT_NE(S::Conversations, QStringLiteral("conversations"));
}

// A cell has two names that are easy to mix up: the nib it is loaded from and the identifier it is
// reused under. For the building contacts the nib says "BuildingContact" and the reuse identifier
// "BuildingContacts", so one can't stand in for the other.
TEST(Constants, CellAndNibIdentifiersKeepTheirExceptions)
{
    namespace C = Constants::CellIdentifiers;
    namespace N = Constants::NibNames;
    // Texts are compared letter for letter, unusual spellings included. A change to one, such as
    // "MortageCalculatorCellIdenfifier", has to be made at the same time wherever the cell is
    // registered or named.
    expectAll({
        { N::BuildingContactsTableViewCell, "BuildingContactTableViewCell" },
        { N::HistoricalTransactionPopoverCell, "HistoricalTransactionPopoverCell" },
        { N::ChartCellHeader, "ChartCellHeader" },
        { N::MortgageCalculatorMonthlyCollectionViewCelliPad, "MortgageCalculatorMonthlyCollectionViewCelliPad" },
        { C::BuildingContactsTableViewCellIdentifier, "BuildingContactsTableViewCell" },
        { C::EmptyCellIdentifier, "emptyCell" },
        { C::MortageCalculatorCellIdentifier, "MortageCalculatorCellIdenfifier" },
        { C::AddressSearchsCellReuseIdentifier, "AddressSearchCellReuseIdentifier" },
        { C::HistoricalTransactionPopoverIdentifier, "HistoricalTransactionsPopoverIdentifier" },
        { C::ResetFilterTableViewCell, "ResetFilterTableViewCellIdentifier" },
        { C::LocationSearchTableViewCell, "LocationSearchTableViewCellIdentifier" },
        { C::ResaleTableViewCell, "ResaleTableViewCellIdentifier" },
        { C::MortgageCalculatorMonthlyCollectionViewCellIdentifier, "MortgageCalculatorMonthlyCollectionViewCell" },
        { C::MortgageCalculatorMonthlyCollectionViewCellIdentifieriPad,
            "MortgageCalculatorMonthlyCollectionViewCelliPad" },
        { C::AgentContactCellIdentifier, "AgentContactCell" },
        { C::AmenitiesCellIdentifier, "AmenitiesCellId" },
        { C::MoreInfoCellIdentifier, "MoreInfoCellId" },
        { C::NearbyStationsIdentifier, "NearbyStationsId" },
        { C::UserListTableViewCellIdentifier, "UserListTableViewCellReuseId" },
        { C::EditTagsSearchTableViewCellIdentifier, "EditTagsTableViewCellIdentifier" },
        { C::PropertyTeaserIdentifier, "PropertyTeaserIdentifier" },
        { C::PropertyTeaserMoreIdentifier, "PropertyTeaserMoreIdentifier" },
        { C::HistoricalsIdentifier, "HistoricalsIdentifier" },
        { C::RangeSelectionTableViewCell, "RangeSelectionTableViewCell" },
        { Constants::AnnotationIdentifiers::Cluster, "Cluster" },
        { Constants::AnnotationIdentifiers::Pin, "Pin" },
        { MRConstants::MarketReportChartClassCollectionViewCellIdentifier,
            "MarketReportChartClassCollectionViewCellIdentifier" },
        { MRConstants::MarketReportChartClassSubtypeCollectionViewCellReuseId,
            "MarketReportChartClassSubtypeCollectionViewCellReuseId" },
    });
}

TEST(Constants, ChartCellRegistryPairsEveryChartLayoutWithItsReuseIdentifier)
{
    namespace N = Constants::ChartCellNibs;
    // Listed by hand rather than taken from the registry, so a layout that drops out of the
    // registry is noticed.
    const QStringList nibs = { N::MarketReportMultiplePiecePieChartTableViewCell,
        N::MarketReportTwoPiecePieChartTableViewCell, N::MarketReportBarChartTableViewCell,
        N::MarketReportMultipleBarChartTableViewCell, N::MarketReportLineChartTableViewCell,
        N::MarketReportStackedBarChartTableViewCell, N::MarketReportTrendsBarChartTableViewCell,
        N::MarketReportChartMedianTableViewCell, N::MarketReportChartPlaceholderTableViewCell };
    const QHash<QString, QString> registry = N::forRegistry();
    // Together with the contains() checks below this makes the match exact: nine different nibs,
    // all present, leave no room for a tenth entry. A new chart layout needs both the list and
    // this number changed.
    ASSERT_EQ(registry.size(), 9);
    for (const QString& nib : nibs) {
        SCOPED_TRACE(qPrintable(nib));
        // Comes before the lookup because value() returns an empty string for a missing key, which
        // would hide the real cause.
        ASSERT_TRUE(registry.contains(nib));
        // Here a rule does hold: the reuse identifier is the nib name with "ReuseId" added.
        EXPECT_EQ(registry.value(nib), nib + "ReuseId");
    }
    // The same identifier is also declared in MRConstants. Both must agree, or a cell registered
    // under one could not be fetched with the other.
    EXPECT_EQ(
        registry.value(N::MarketReportLineChartTableViewCell), MRConstants::MarketReportLineChartTableViewCellReuseId);
}

TEST(Constants, HeightsAndHeaderTitles)
{
    EXPECT_EQ(Constants::CellHeights::TagsTableViewCell, 54);
    EXPECT_EQ(Constants::CellHeights::SortOptionCollectionViewCell, 39);
    // Five sort options of 39 each take up 195, so a new row height changes the height of a whole
    // list of them.
    EXPECT_EQ(5 * Constants::CellHeights::SortOptionCollectionViewCell, 195);
    EXPECT_EQ(Constants::CellHeights::EntitiesTableViewCell, 274);
    EXPECT_EQ(Constants::CellHeights::EntityTagTableVieCell, 50);
    namespace H = Constants::HeaderTitles;
    // Titles as the user reads them. Some share no word with their member, such as ActiveSales and
    // "Current Listings", so search for the text when looking for a header seen on screen.
    expectAll({
        { H::ActiveSales, "Current Listings" },
        { H::Valuation, "Property Tax" },
        { H::Historicals, "ACRIS Closings" },
        { H::BrokerPrivate, "Broker-Only Info" },
        { H::BuildingAndLot, "Building & Lot" },
        { H::NearbyStations, "Nearby Subway Stations" },
        { H::PropertyAbout, "About This Home" },
        { H::MoreInBuilding, "More In Building" },
    });
}

TEST(Constants, ErrorVocabulary)
{
    EXPECT_EQ(Constants::ErrorDomains::CouldNotParseError, QStringLiteral("CouldNotParseResponseError"));
    EXPECT_EQ(Constants::ErrorDomains::UploadRequestFailed, QStringLiteral("UploadRequestFailed"));
    // An empty code means that the raw number must be refused.
    struct Case
    {
        int raw;
        std::optional<Constants::ErrorCodes> code;
    };
    // Two known codes, then numbers that must not be taken for one: zero, close neighbours such as
    // 90000 and 90004, and a negative value.
    const QList<Case> cases = {
        { 90001, Constants::ErrorCodes::couldNotParseError },
        { 90002, Constants::ErrorCodes::uploadRequestFailed },
        { 0, std::nullopt },
        { 90000, std::nullopt },
        { 90004, std::nullopt },
        { -999, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // Returns an empty optional for a number it does not know, so callers must test the result
        // before reading it.
        const auto code = Constants::ErrorCodes::fromRawValue(c.raw);
        // Stops the test when only one side has a value. Past this line a filled code means that
        // c.code is filled too, so reading *c.code below is valid.
        ASSERT_EQ(code.has_value(), c.code.has_value());
        if (code) {
            EXPECT_EQ(*code, *c.code);
            EXPECT_EQ(code->rawValue(), c.raw);
        }
    }
    // Both sides are wrapped in ErrorCodes so that the comparison uses that type and not its bare
    // values.
    EXPECT_FALSE(Constants::ErrorCodes(Constants::ErrorCodes::couldNotParseError)
        == Constants::ErrorCodes(Constants::ErrorCodes::uploadRequestFailed));
    // Belongs to the HTTP client's own codes. The same number is refused by
    // ErrorCodes::fromRawValue() above, so the two sets must not be mixed.
    EXPECT_EQ(Constants::HTTPClient::ErrorCode::Cancelled, -999);
    // The quoted T in the first pattern stands for the letter itself and is not a date field.
    expectAll({
        { Constants::LogKeys::GeneralRequestError, "GeneralRequestError" },
        { Constants::LogKeys::RequestTimedOut, "RequestTimedOut" },
        { Constants::LogKeys::MemoryWarning, "MemoryWarning" },
        { Constants::API::Elasticsearch::DateFormat, "yyyy-MM-dd'T'HH:mm:ss.SSSZ" },
        { Constants::API::ISO::DateFormat, "yyyy-MM-dd" },
    });
}

TEST(Constants, SubwayRoutesSortColourAndLetterTheirBadges)
{
    // Maps a route to its place in the list, counted from 1 and not from 0.
    const auto& order = Constants::stationOrder();
    // Equal sizes plus the contains() check in the loop mean that the set and the order table hold
    // exactly the same routes.
    EXPECT_EQ(Constants::subwayLines().size(), 23);
    EXPECT_EQ(order.size(), 23);
    for (const QString& line : Constants::subwayLines()) {
        SCOPED_TRACE(qPrintable(line));
        EXPECT_TRUE(order.contains(line));
        EXPECT_TRUE(Constants::stationColors().contains(line));
    }
    EXPECT_LT(order.value("7"), order.value("A"));
    EXPECT_LT(order.value("W"), order.value("J"));
    EXPECT_EQ(order.value("S"), 23);
    EXPECT_EQ(order.value("1"), 1);
    EXPECT_FALSE(Constants::subwayLines().contains("T"));

    // A QSet hands out its values in no fixed order, so they have to be sorted before they can be
    // compared with a text.
    QStringList routes = Constants::subwayLines().values();
    // The table is const here, so order[a] only reads; on a changeable QHash it would insert an
    // entry for an unknown route. Routes must have different places, or their order after sorting
    // would be left open.
    std::sort(routes.begin(), routes.end(), [&](const QString& a, const QString& b) { return order[a] < order[b]; });
    // The letters follow the places 1 to 23: the numbered routes take 1 to 7, A is 8, W is 19, J
    // is 20 and S closes the list at 23.
    EXPECT_EQ(routes.join(""), QStringLiteral("1234567ACEBDFMGNQRWJZLS"));

    // The same four routes as in the N, Q, R, W run of the sorted text. W shares its badge colour
    // with the NQR group, as the next check shows.
    EXPECT_EQ(Constants::blackLetterRoutes(), QSet<QString>({ "N", "Q", "R", "W" }));
    EXPECT_EQ(Constants::stationColors().value("W"), Constants::Colors::subwayNQRColor());
    EXPECT_EQ(UIColor::toHexString(Constants::stationColors().value("A")), QStringLiteral("#003986"));
    EXPECT_EQ(UIColor::toHexString(Constants::stationColors().value("2")), QStringLiteral("#ee352e"));
}

TEST(Constants, NumbersAndTables)
{
    EXPECT_EQ(Constants::Properties::PageSize, 20);
    EXPECT_EQ(Constants::Tags::PageSize, 50);
    EXPECT_EQ(Constants::Conversations::PageSize, 20);
    // A list compares in order, so 580 has to come before 560.
    EXPECT_EQ(Constants::townHouseCodes(), QList<int>({ 580, 560 }));
    EXPECT_EQ(Constants::ContactGroupIDs::AllDefault, -1);
    EXPECT_EQ(Constants::ContactGroupIDs::Ungrouped, -2);

    const QStringList& sections = Constants::TableViewAlphabeticSections();
    // One "#" section plus 26 letters. The fatal check protects the index reads below from a list
    // that is too short.
    ASSERT_EQ(sections.size(), 27);
    EXPECT_EQ(sections.first(), QStringLiteral("#"));
    EXPECT_EQ(sections[1], QStringLiteral("A"));
    EXPECT_EQ(sections.last(), QStringLiteral("Z"));
    EXPECT_EQ(Constants::contactGroups().size(), 11);
    EXPECT_EQ(Constants::contactGroups().value(10), QStringLiteral("Group10"));

    const auto& fractions = Constants::fractions();
    ASSERT_EQ(fractions.size(), 17);
    EXPECT_EQ(fractions.first().symbol, QStringLiteral("⅒"));
    // The value is the rounded 0.833 and not 5 / 6, which is 0.83333 and so on. The exact
    // comparison works because both sides are the same decimal; a computed fraction has to be
    // matched with some tolerance.
    EXPECT_EQ(fractions[14].value, 0.833);
    EXPECT_EQ(fractions.last().symbol, QStringLiteral("1"));
    // The values rise through the table, so code can walk it or search it by value. A new fraction
    // must go in at its sorted place, not at the end.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end(),
        [](const Constants::Fraction& a, const Constants::Fraction& b) { return a.value < b.value; }));

    // The phone's first map rectangle spans the city.
    const auto rect = Constants::Map::InitialRect;
    // On the map plane y grows towards the south, so the origin is the north-west corner and the
    // largest x and y give the south-east one. The rectangle therefore runs from latitude 40.975
    // down to 40.533 and from longitude -74.134 to -73.786.
    const auto northWest = platform::map::coordinateForMapPoint(rect.origin);
    const auto southEast = platform::map::coordinateForMapPoint({ rect.maxX(), rect.maxY() });
    EXPECT_NEAR(northWest.longitude, -74.134, 0.001);
    EXPECT_NEAR(southEast.longitude, -73.786, 0.001);
    EXPECT_NEAR(northWest.latitude, 40.975, 0.001);
    EXPECT_NEAR(southEast.latitude, 40.533, 0.001);
    EXPECT_EQ(Constants::Map::VeltmoorCoordinates.latitude, 40.7237558);
    EXPECT_EQ(Constants::Map::VeltmoorCoordinates.longitude, -74.0026127);

    // Joining the raw values checks content and order in one comparison, and a failure prints the
    // whole list.
    QStringList building;
    for (const EntityFeature& feature : Constants::Features::Building())
        building << feature.rawValue();
    EXPECT_EQ(building.join(","),
        QStringLiteral("bike storage,building laundry,doorman,elevator,garage,garden,gym,outdoor space,pets,pool,"
                       "prewar,rooftop,storage"));
    QStringList unit;
    for (const EntityFeature& feature : Constants::Features::Unit())
        unit << feature.rawValue();
    // "outdoor space" appears in both lists, so a raw value alone does not tell whether a feature
    // belongs to the building or to the unit.
    EXPECT_EQ(unit.join(","), QStringLiteral("unit laundry,outdoor space,balcony,fireplace"));

    // Comparing addresses shows that repeated calls return one object, so a setting changed
    // through it would be seen by its other users.
    EXPECT_EQ(&Constants::sharedDistanceToStationFormatter(), &Constants::sharedDistanceToStationFormatter());
}

TEST(Constants, ScreenMetricsFollowTheDevice)
{
    // The profile is process-wide and is switched while the program runs. The metrics have to be
    // read from the current device on each call; a width remembered from the tablet would fail the
    // last check if the phone's differs.
    platform::Device::configure(platform::DeviceProfile::tablet());
    EXPECT_EQ(Constants::ScreenWidth(), platform::Device::current().screenSize().width());
    EXPECT_EQ(Constants::ScreenHeight(), platform::Device::current().screenSize().height());
    EXPECT_EQ(Constants::StatusBarHeight(), platform::Device::current().statusBarHeight());
    // Also leaves the phone profile in force, so tests that run later in this process don't get
    // the tablet's sizes.
    platform::Device::configure(platform::DeviceProfile::phone());
    EXPECT_EQ(Constants::ScreenWidth(), platform::Device::current().screenSize().width());
}

TEST(Constants, NamedColoursKeepTheirOddities)
{
    namespace C = Constants::Colors;
    // QColor stores channels more finely than 8 bits, so a channel times 255 can land just beside
    // a whole number. Rounding gives the intended value where cutting off could give one less.
    auto rgb255 = [](const QColor& c) {
        return QList<int>({ qRound(c.redF() * 255), qRound(c.greenF() * 255), qRound(c.blueF() * 255) });
    };
    // The three channels differ by one step each, so this is not a pure grey of 249.
    EXPECT_EQ(rgb255(C::gray249()), QList<int>({ 248, 249, 250 }));
    EXPECT_EQ(C::green192(), C::tradewindColor());
    // The address shows that one name is an alias of the other and not a copy, so changing the
    // colour behind it changes both.
    EXPECT_EQ(&C::green192(), &C::tradewindColor());
    EXPECT_EQ(rgb255(C::tradewindColor()), QList<int>({ 55, 210, 190 }));
    EXPECT_EQ(rgb255(C::brightGreen()), QList<int>({ 14, 232, 160 }));
    // Same channels, different opacity: compare alpha as well when telling these two apart.
    EXPECT_EQ(rgb255(C::fadedBrightGreen()), rgb255(C::brightGreen()));
    EXPECT_NEAR(C::fadedBrightGreen().alphaF(), 0.25, 1e-3);
    EXPECT_NEAR(C::brightGreen().alphaF(), 1.0, 1e-3);
    EXPECT_EQ(rgb255(C::amenityNo()), QList<int>({ 188, 100, 100 }));
    EXPECT_EQ(rgb255(C::green68()), QList<int>({ 52, 68, 87 }));
    // From here on several names are checked by address. They have to return the shared colour
    // itself, so that a change to it carries over to the search screen.
    EXPECT_EQ(&C::searchTableViewControllerSelectedColor(), &C::tradewindColor());
    EXPECT_EQ(&C::SearchTableViewController::MultiSelectButton::selectedBackgroundColor(), &C::tradewindColor());
    EXPECT_EQ(&C::SearchTableViewController::MultiSelectButton::deselectedTextColor(), &C::gray96());
    EXPECT_EQ(&C::SearchTableViewController::MultiSelectButton::deselectedBackgroundColor(), &C::gray249());
    EXPECT_EQ(C::SearchTableViewController::MultiSelectButton::selectedTextColor(), QColor(Qt::white));
    EXPECT_NEAR(C::onboardingOverlayBackgoundColor().alphaF(), 0.4, 1e-3);
    EXPECT_NEAR(C::lightBoxDarkBackgoundColor().alphaF(), 0.85, 1e-3);
    EXPECT_NEAR(C::ModalBackground().alphaF(), 0.8, 1e-3);
    // The fraction is 247 / 255, rounded to five places.
    EXPECT_NEAR(C::backroundLightGrayColor().redF(), 0.96863, 1e-4);
    EXPECT_NEAR(C::Core::LightRed().alphaF(), 0.5, 1e-3);
    // The light variant is the red of the same group at half opacity, so what appears on screen
    // depends on the background.
    EXPECT_EQ(rgb255(C::Core::LightRed()), rgb255(C::Core::Red()));
    EXPECT_EQ(UIColor::toHexString(C::royalblueColor()), QStringLiteral("#3875d7"));
    EXPECT_EQ(UIColor::toHexString(C::separatorColor()), QStringLiteral("#f0eff5"));
    EXPECT_EQ(Constants::ColorSets::debugColors().size(), 5);
}

TEST(Constants, FontNamesAndFactories)
{
    // The first text has a hyphen that its member lacks, while the others match. A font is looked
    // up by this text, so the hyphen matters.
    expectAll({
        { Constants::Fonts::GloberAdjustedBook, "GloberAdjusted-Book" },
        { Constants::Fonts::GloberKernedxBold, "GloberKernedxBold" },
        { Constants::Fonts::GloberKernedBook, "GloberKernedBook" },
        { Constants::Fonts::GloberKernedSemiBold, "GloberKernedSemiBold" },
        { Constants::Fonts::GloberRegular, "GloberRegular" },
    });
    // The ready-made fonts share one object where they are the same font.
    EXPECT_EQ(&Constants::Fonts::buttonTitleFont(), &Constants::Fonts::semiBold12Font());
    EXPECT_EQ(&Constants::Fonts::selectedButtonFont(), &Constants::Fonts::semiBold12Font());
    EXPECT_EQ(&Constants::Fonts::deselectedButtonFont(), &Constants::Fonts::semiBold12Font());
    EXPECT_EQ(&Constants::Fonts::cellSubtitleFont(), &Constants::Fonts::regular12Font());
    // Title and subtitle fonts differ by one pixel in size, 13 against 12, and so can't share an
    // object as the ones above do.
    EXPECT_EQ(Constants::Fonts::cellTitleFont().pixelSize(), 13);
    EXPECT_EQ(Constants::Fonts::semiBold12Font().pixelSize(), 12);

    // A missing face falls back to the system font of the factory's weight and the same size.
    UIFont::unregisterAllFaces();
    struct Case
    {
        const char* name;
        QFont font;
        QFont::Weight weight;
    };
    const QList<Case> cases = {
        { "regular", Constants::Fonts::regularFont(11), QFont::Normal },
        { "semibold", Constants::Fonts::semiBoldFont(11), QFont::DemiBold },
        { "bold", Constants::Fonts::boldFont(11), QFont::Bold },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.font, UIFont::systemFont(11, c.weight));
    }
    // Registration is process-wide, so the faces are put back for the tests that follow.
    UIFont::registerBundledFaces();
    // Runs only where the bundled face could be registered; without it this part is skipped rather
    // than failed. It also covers the dereference of named() on the next line.
    if (UIFont::registeredFace(Constants::Fonts::GloberKernedBold)) {
        EXPECT_EQ(Constants::Fonts::boldFont(11), *UIFont::named(Constants::Fonts::GloberKernedBold, 11));
    }
}

TEST(Constants, SharedFormattersAreSingleInstancesWithTheServersPatterns)
{
    // Each pair of calls must give the same address. The formatters are shared, so changing the
    // settings of one at a single place would change the output everywhere it is used.
    EXPECT_EQ(&Constants::sharedFullCurrencyFormatter(), &Constants::sharedFullCurrencyFormatter());
    EXPECT_EQ(&Constants::Percent::Formatter(), &Constants::Percent::Formatter());
    EXPECT_EQ(&Constants::Date::Formatter(), &Constants::Date::Formatter());
    auto& search = Constants::API::Elasticsearch::DateFormatter();
    EXPECT_EQ(&search, &Constants::API::Elasticsearch::DateFormatter());
    // The formatter has to use the published pattern itself, so that texts sent and texts read
    // follow one format.
    EXPECT_EQ(search.dateFormat(), Constants::API::Elasticsearch::DateFormat);
    auto& iso = Constants::API::ISO::DateFormatter();
    EXPECT_EQ(iso.dateFormat(), QStringLiteral("yyyy-MM-dd"));
    const auto day = iso.date(QStringLiteral("2018-06-16"));
    ASSERT_TRUE(day);
    // Parsing and printing again must give the same day, which would fail if a time zone shift
    // moved it across midnight.
    EXPECT_EQ(iso.string(*day), QStringLiteral("2018-06-16"));
    // A day that does not exist is refused and not carried over into March, so callers must be
    // ready for an empty result.
    EXPECT_FALSE(iso.date(QStringLiteral("2018-02-30")));
    const auto stamp = search.date(QStringLiteral("2018-06-16T13:05:00.000-0400"));
    ASSERT_TRUE(stamp);
    // The offset in the text counts: 13:05 at four hours behind UTC is 17:05 UTC. Comparing in UTC
    // keeps the check independent of the time zone of the machine.
    EXPECT_EQ(stamp->toUTC(), QDateTime(QDate(2018, 6, 16), QTime(17, 5), Qt::UTC));
}

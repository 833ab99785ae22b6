/*
 * Fixes the texts by which code refers to screens, so that a mistyped constant stops the build
 * where a mistyped text would only show at run time. The constants are split by what they
 * identify: a group, a screen inside a group, or a transition between screens, with a nested set
 * for the tablet panes. A screen text belongs together with the text of its group, while a
 * transition text stands by itself. There is no logic and no changing state here; being inline,
 * each constant is one object for the whole program, however many sources include the header.
 */
#pragma once

#include <QString>

// Names of screen groups, screens and transitions: the keys under which the screen factory
// makes a screen and the identifiers that screens perform and prepare transitions by. They are
// matched character for character, so the odd spellings stay as they are.
namespace Constants {

// Screen groups (one per feature area).
namespace StoryboardIdentifiers {
// Has the same text as accounts further down. C++ treats the two spellings as separate names, so a
// change of the text has to be made in both or they stop meaning the same group.
inline const QString Accounts = QStringLiteral("Accounts");
// The text is shorter than the name: "Auth", not "Authentication". The lookup goes by the text, so
// building it from the constant's name would miss the group.
inline const QString Authentication = QStringLiteral("Auth");
inline const QString Building = QStringLiteral("Building");
inline const QString Calculators = QStringLiteral("Calculators");
inline const QString Compare = QStringLiteral("Compare");
// A group of its own beside Calculators. Nothing here picks between the two by device; the code
// that uses them has to choose.
inline const QString iPadCalculators = QStringLiteral("iPadCalculators");
inline const QString ListingHistory = QStringLiteral("ListingHistory");
inline const QString MarketReports = QStringLiteral("MarketReports");
// Starts with the whole text of MarketReports, so the two groups can only be told apart by
// comparing complete texts. A prefix test would take this one for the other.
inline const QString MarketReportsDetail = QStringLiteral("MarketReportsDetail");
inline const QString MyListings = QStringLiteral("MyListings");
inline const QString Search = QStringLiteral("Search");
inline const QString Tags = QStringLiteral("Tags");
inline const QString Conversations = QStringLiteral("Conversations");
inline const QString OpenHouses = QStringLiteral("OpenHouses");
inline const QString Property = QStringLiteral("Property");
// Equal in text to Conversations above, so either constant leads to the same group. Keep the pair
// in step when the text changes.
inline const QString conversations = QStringLiteral("Conversations");
inline const QString accounts = QStringLiteral("Accounts");
inline const QString contacts = QStringLiteral("Contacts");
inline const QString main = QStringLiteral("Main");
// ViewControllerIdentifiers has a constant of the same name with a different text. Code that opens
// both namespaces with using directives must still qualify the name, or the compiler reports it as
// ambiguous.
inline const QString historicalTransactions = QStringLiteral("HistoricalTransactions");
inline const QString Popover = QStringLiteral("Popover");
} // namespace StoryboardIdentifiers

// Screens inside their group.
namespace ViewControllerIdentifiers {
// Here the text equals the constant's name, but that is no rule for this list: others add "Id",
// "ID" or "Identifier", or shorten a word. Look the text up rather than deriving it from the name.
inline const QString AddAgentViewController = QStringLiteral("AddAgentViewController");
inline const QString AddClientViewController = QStringLiteral("AddClientViewController");
inline const QString AddressSearchNavigationViewController = QStringLiteral("AddressSearchNavigationViewController");
inline const QString AddressSearchViewController = QStringLiteral("AddressSearchViewController");
inline const QString BuildingTableViewController = QStringLiteral("BuildingTableViewController");
inline const QString ChartTypeSelectorTableViewController = QStringLiteral("ChartTypeSelectorTableViewControllerId");
inline const QString ChatViewController = QStringLiteral("ChatViewControllerId");
inline const QString ClientDetailViewController = QStringLiteral("ClientDetailViewController");
inline const QString ClientGroupSelectionViewController = QStringLiteral("ClientGroupSelectionViewController");
inline const QString ClientGroupsViewController = QStringLiteral("ClientGroupsViewController");
inline const QString CreateCMAViewController = QStringLiteral("CreateCMAViewController");
// Ends in "Identifier", where other entries of this list end in "Id" or have no ending at all.
inline const QString DatePickerViewController = QStringLiteral("DatePickerViewControllerIdentifier");
// The tablet marker is simply the end of the name here. Compare the tablet period selector below,
// whose text puts "Id" before "iPad".
inline const QString DateRangeViewControlleriPad = QStringLiteral("DateRangeViewControlleriPad");
inline const QString EditListingViewController = QStringLiteral("EditListingViewController");
inline const QString EditTagsViewController = QStringLiteral("EditTagsViewController");
inline const QString InviteFriendsViewController = QStringLiteral("InviteFriendsViewController");
inline const QString ListingHistoryViewController = QStringLiteral("ListingHistoryViewController");
inline const QString UnitHistoryListViewController = QStringLiteral("UnitHistoryListViewController");
inline const QString SearchTableViewController = QStringLiteral("SearchTableViewController");
inline const QString MainSearchContainerViewController = QStringLiteral("MainSearchContainerViewController");
inline const QString MainSearchPageViewController = QStringLiteral("MainSearchPageViewController");
inline const QString MarketReportChartReorderViewController
    = QStringLiteral("MarketReportChartReorderViewControllerId");
inline const QString MarketReportHistoricalPeriodSelectorViewController
    = QStringLiteral("MarketReportHistoricalPeriodSelectorViewControllerId");
// The tablet twin of the constant above. Its text is the other one's text plus "iPad", which gives
// the ending "IdiPad"; turning the two parts round would make a text that matches neither.
inline const QString MarketReportHistoricalPeriodSelectorViewControlleriPad
    = QStringLiteral("MarketReportHistoricalPeriodSelectorViewControllerIdiPad");
inline const QString MarketReportsMainViewController = QStringLiteral("MarketReportsMainViewControllerId");
inline const QString MarketReportResultDetailItemSelectorViewController
    = QStringLiteral("MarketReportResultDetailItemSelectorViewControllerId");
// The ending is "ID" with a capital D, unlike the "Id" of its neighbours. Since matching is by
// exact character, evening this out on one side only would break the lookup.
inline const QString MarketReportResultDetailListViewController
    = QStringLiteral("MarketReportResultDetailListViewControllerID");
inline const QString MyListingsViewController = QStringLiteral("MyListingsViewController");
inline const QString NeighborhoodSearchViewController = QStringLiteral("NeighborhoodSearchViewController");
inline const QString NeighborhoodTagListViewController = QStringLiteral("NeighborhoodTagListViewController");
inline const QString CustomBoundaryViewController = QStringLiteral("CustomBoundaryViewController");
inline const QString NewListingBuildingViewController = QStringLiteral("NewListingBuildingViewController");
inline const QString NewListingContainerViewController = QStringLiteral("NewListingContainerViewController");
inline const QString NewListingSubmitViewController = QStringLiteral("NewListingSubmitViewController");
inline const QString NewListingUnitViewController = QStringLiteral("NewListingUnitViewController");
inline const QString OpenHousesViewController = QStringLiteral("OpenHousesViewController");
inline const QString VeltmoorUserListViewController = QStringLiteral("VeltmoorUserListViewControllerId");
inline const QString PriceRangeNavigationController = QStringLiteral("PriceRangeNavigationController");
inline const QString PriceRangeViewControlleriPad = QStringLiteral("PriceRangeViewControlleriPad");
inline const QString PropertyAnalyticsViewController = QStringLiteral("PropertyAnalyticsViewController");
inline const QString PropertiesMapViewController = QStringLiteral("PropertiesMapViewControllerId");
inline const QString PropertiesTableViewController = QStringLiteral("PropertiesTableViewControllerId");
inline const QString ListingTableViewController = QStringLiteral("ListingTableViewController");
inline const QString iPhoneRootViewController = QStringLiteral("iPhoneRootViewController");
// The text drops "View" from the name: it reads "SavedSearchesNavigationController".
inline const QString SavedSearchesNavigationViewController = QStringLiteral("SavedSearchesNavigationController");
// Two differences from the name: "Search" is singular in the text, and "Id" is added at the end.
inline const QString SavedSearchesTableViewController = QStringLiteral("SavedSearchTableViewControllerId");
inline const QString SendMessageViewController = QStringLiteral("SendMessageViewController");
inline const QString SettingsViewController = QStringLiteral("SettingsViewController");
inline const QString ShareTagsViewController = QStringLiteral("ShareTagsViewController");
inline const QString WebViewViewController = QStringLiteral("WebViewViewControllerId");
// From here to historicalTransactions the names are shortened while the texts stay long:
// noMessages, for instance, stands for "NoMessagesViewControllerId".
inline const QString noMessages = QStringLiteral("NoMessagesViewControllerId");
inline const QString contactSearch = QStringLiteral("ContactSearchViewControllerId");
inline const QString Messages = QStringLiteral("MessagesViewControllerId");
inline const QString historicalTransactions = QStringLiteral("HistoricalTransactionsViewControllerId");
// Only the first letter differs between name and text, small in the name and capital in the text,
// which is enough to make them unequal in a comparison.
inline const QString sortPanelCollectionViewController = QStringLiteral("SortPanelCollectionViewController");
} // namespace ViewControllerIdentifiers

// Transitions between screens.
namespace SegueIdentifier {
inline const QString CalculatorEmbedSegue = QStringLiteral("CalculatorEmbedSegue");
inline const QString ChartDropDownEmbedSegue = QStringLiteral("ChartDropDownEmbedSegue");
// Names a transition, not the screen that EditTagsViewController names. Both are plain QString
// values, so passing one for the other compiles, but the texts differ by the leading "Show" and
// would not match.
inline const QString ShowEditTagsViewController = QStringLiteral("ShowEditTagsViewController");
inline const QString ShowPropertyInfo = QStringLiteral("ShowPropertyInfo");
inline const QString ShowBuildingInfo = QStringLiteral("ShowBuildingInfo");
// Spelled with "ou", while the screen constants such as NeighborhoodSearchViewController use "o".
// A search for one spelling does not find the other.
inline const QString ShowNeighbourhoods = QStringLiteral("ShowNeighbourhoods");
// Asking price and Selvo price each have three transitions: the plain one, one ending in "Bedroom"
// and one ending in "SqFt". The six lines mix the two sets, so check both when adding a further
// variant.
inline const QString ShowAskingPrice = QStringLiteral("ShowAskingPrice");
inline const QString ShowSelvoPrice = QStringLiteral("ShowSelvoPrice");
inline const QString ShowAskingPriceBedroom = QStringLiteral("ShowAskingPriceBedroom");
inline const QString ShowAskingPriceSqFt = QStringLiteral("ShowAskingPriceSqFt");
inline const QString ShowSelvoPriceBedroom = QStringLiteral("ShowSelvoPriceBedroom");
inline const QString ShowSelvoPriceSqFt = QStringLiteral("ShowSelvoPriceSqFt");
inline const QString ShowSavedSearchForms = QStringLiteral("ShowSavedSearchForms");
inline const QString ShowBuildingDetails = QStringLiteral("ShowBuildingDetails");
inline const QString ShowOpenHousesPicker = QStringLiteral("ShowOpenHousesPicker");
inline const QString ShowAbout = QStringLiteral("ShowAbout");
inline const QString ShowTour = QStringLiteral("ShowTour");
inline const QString ShowNotifications = QStringLiteral("ShowNotifications");
inline const QString ShowSettings = QStringLiteral("ShowSettings");
inline const QString ShowCalculator = QStringLiteral("ShowCalculator");
inline const QString PresentCalculatorForm = QStringLiteral("PresentCalculatorForm");
inline const QString PropertiesEmbedContainer = QStringLiteral("PropertiesEmbedContainer");
inline const QString ShowPassword = QStringLiteral("ShowPassword");
inline const QString PresentAddComment = QStringLiteral("PresentAddComment");
inline const QString ShowRecommendedSavedSearchs = QStringLiteral("ShowRecommendedSavedSearchs");
inline const QString ShowMyClients = QStringLiteral("ShowMyClients");
inline const QString ShowMessageToAgent = QStringLiteral("ShowMessageToAgent");
inline const QString ShowSharing = QStringLiteral("ShowSharing");
inline const QString ShowSendMessageViewController = QStringLiteral("ShowSendMessageViewController");
inline const QString ShowMonthlies = QStringLiteral("ShowMonthlies");
// The text says "SendingMessage" where the name says "SendMessage". The sharing counterpart below
// has a text equal to its name.
inline const QString UnwindFromSendMessage = QStringLiteral("UnwindFromSendingMessage");
// Back from the discussion-sharing sheet to the screen it covers.
inline const QString UnwindFromSharing = QStringLiteral("UnwindFromSharing");

// Embedded panes of the tablet container.
namespace iPad {
// The texts in this namespace begin with "iPad" and end in "EmbedSegue", parts the constants leave
// out or shorten because the namespace already says them.
inline const QString AnalyticsEmbed = QStringLiteral("iPadAnalyticsPaneEmbedSegue");
// No "Pane" in this text, nor in those of the navigation bar and the fullscreen area; the
// analytics, left and map texts do have it.
inline const QString InspectorEmbed = QStringLiteral("iPadInspectorEmbedSegue");
inline const QString LeftPaneEmbed = QStringLiteral("iPadLeftPaneEmbedSegue");
inline const QString MapPaneEmbed = QStringLiteral("iPadMapPaneEmbedSegue");
inline const QString NavigationBarEmbed = QStringLiteral("iPadNavigationBarEmbedSegue");
inline const QString FullscreenEmbed = QStringLiteral("iPadFullscreenEmbedSegue");
} // namespace iPad
} // namespace SegueIdentifier

} // namespace Constants

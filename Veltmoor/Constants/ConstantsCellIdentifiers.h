/*
 * Gathers strings and numbers in nested namespaces, so that code that registers a cell and code
 * that asks for one can take the name from the same constant. The strings are inline variables, so
 * the sources that include this header share one object for each. They may be filled only during
 * program start, so a static object elsewhere must not rely on them before that. The same constant
 * name can occur in two groups with different texts, so the group matters at each use. The only
 * function belongs to the chart group and links its layouts to reuse identifiers.
 */
#pragma once

#include <QHash>
#include <QString>

// Names of cell layouts (nibs), reuse identifiers of cells and map annotation views, fixed row
// heights and the section titles of the detail screens. Identifiers are matched character for
// character, so the odd spellings stay as they are.
namespace Constants {

// Cell and view layouts.
namespace NibNames {
// In this group the name and the text agree letter for letter, BuildingContactsTableViewCell
// apart. The compiler checks the name but not the text, so a change to the text alone still builds
// and then asks for a different layout at run time.
inline const QString AboutCell = QStringLiteral("AboutCell");
inline const QString AgentContactCell = QStringLiteral("AgentContactCell");
inline const QString AmenityCollectionViewCell = QStringLiteral("AmenityCollectionViewCell");
inline const QString AmenityTableViewCell = QStringLiteral("AmenityTableViewCell");
inline const QString AnalyticsTableViewCell = QStringLiteral("AnalyticsTableViewCell");
inline const QString BrokerPrivateTableViewCell = QStringLiteral("BrokerPrivateTableViewCell");
// The name says Contacts and the text says Contact. The matching reuse identifier in the next
// group is "BuildingContactsTableViewCell", with the s, so the two texts differ by one letter and
// cannot stand in for each other.
inline const QString BuildingContactsTableViewCell = QStringLiteral("BuildingContactTableViewCell");
inline const QString BuildingRulesTableViewCell = QStringLiteral("BuildingRulesTableViewCell");
inline const QString CalculatorSliderTableViewCell = QStringLiteral("CalculatorSliderTableViewCell");
inline const QString CalculatorTableViewCell = QStringLiteral("CalculatorTableViewCell");
inline const QString ChartCellHeader = QStringLiteral("ChartCellHeader");
inline const QString ContactSearchTableViewCell = QStringLiteral("ContactSearchTableViewCell");
inline const QString ContactTableViewCell = QStringLiteral("ContactTableViewCell");
inline const QString FeatureSelectionCollectionViewCell = QStringLiteral("FeatureSelectionCollectionViewCell");
inline const QString HistoricalTransactionPopoverCell = QStringLiteral("HistoricalTransactionPopoverCell");
inline const QString HistoricalTransactionTableViewCell = QStringLiteral("HistoricalTransactionTableViewCell");
inline const QString ListingHistoryTableViewCell = QStringLiteral("ListingHistoryTableViewCell");
inline const QString ListingStatusTableViewCell = QStringLiteral("ListingStatusTableViewCell");
inline const QString LocationSearchTableViewCell = QStringLiteral("LocationSearchTableViewCell");
inline const QString MinMaxTableViewCell = QStringLiteral("MinMaxTableViewCell");
inline const QString ListingStatusCollectionViewCell = QStringLiteral("ListingStatusCollectionViewCell");
inline const QString ListingTypeCollectionViewCell = QStringLiteral("ListingTypeCollectionViewCell");
inline const QString ImageLoaderCollectionViewCell = QStringLiteral("ImageLoaderCollectionViewCell");
inline const QString MessagesTableViewCell = QStringLiteral("MessagesTableViewCell");
// This layout and the subtype one after it are collection cells. Neither has a constant in
// CellIdentifiers, nor a place in the map of ChartCellNibs, which lists table cells only.
inline const QString MarketReportChartClassCollectionViewCell
    = QStringLiteral("MarketReportChartClassCollectionViewCell");
inline const QString MarketReportChartClassSubtypeCollectionViewCell
    = QStringLiteral("MarketReportChartClassSubtypeCollectionViewCell");
inline const QString MoreInfoAndAmenityCell = QStringLiteral("MoreInfoAndAmenityCell");
inline const QString MortgageCalculatorMonthlyCollectionViewCell
    = QStringLiteral("MortgageCalculatorMonthlyCollectionViewCell");
// The text is the previous layout's with iPad added. CellIdentifiers holds the same pair of texts,
// so code that picks a layout by device has to pick the reuse identifier by the same test.
inline const QString MortgageCalculatorMonthlyCollectionViewCelliPad
    = QStringLiteral("MortgageCalculatorMonthlyCollectionViewCelliPad");
inline const QString MyListingsCollectionViewCell = QStringLiteral("MyListingsCollectionViewCell");
inline const QString NavigationButtonCell = QStringLiteral("NavigationButtonCell");
inline const QString OpenHousesTableViewCell = QStringLiteral("OpenHousesTableViewCell");
inline const QString PropertyAnalyticsCalculatorCell = QStringLiteral("PropertyAnalyticsCalculatorCell");
inline const QString PropertyTableViewCell = QStringLiteral("PropertyTableViewCell");
inline const QString PropertyTypeCollectionViewCell = QStringLiteral("PropertyTypeCollectionViewCell");
inline const QString PropertyTypeTableViewCell = QStringLiteral("PropertyTypeTableViewCell");
inline const QString ResaleTableViewCell = QStringLiteral("ResaleTableViewCell");
inline const QString SearchSelectionCollectionViewCell = QStringLiteral("SearchSelectionCollectionViewCell");
inline const QString SharingContactCell = QStringLiteral("SharingContactCell");
inline const QString SimilarListingTableViewCell = QStringLiteral("SimilarListingTableViewCell");
inline const QString StationsTableViewCell = QStringLiteral("StationsTableViewCell");
inline const QString TagsTableViewCell = QStringLiteral("TagsTableViewCell");
inline const QString TextSearchTableViewCell = QStringLiteral("TextSearchTableViewCell");
inline const QString TransactionPartiesTableViewCell = QStringLiteral("TransactionPartiesTableViewCell");
inline const QString TransactionPartyTableViewCell = QStringLiteral("TransactionPartyTableViewCell");
inline const QString ShowMoreTableViewCell = QStringLiteral("ShowMoreTableViewCell");
inline const QString RangeSelectionTableViewCell = QStringLiteral("RangeSelectionTableViewCell");
} // namespace NibNames

// Reuse identifiers of cells and supplementary views.
namespace CellIdentifiers {
// The endings of the texts follow no single rule, so a text cannot be worked out from its
// constant's name. AboutCellIdentifier repeats its name, AgentContactCellIdentifier is
// "AgentContactCell" and AmenitiesCellIdentifier is "AmenitiesCellId". Use the constant instead of
// typing the text.
inline const QString AboutCellIdentifier = QStringLiteral("AboutCellIdentifier");
// The name has Searchs where the text has Search. Anything that spells this identifier out by hand
// must follow the text, "AddressSearchCellReuseIdentifier".
inline const QString AddressSearchsCellReuseIdentifier = QStringLiteral("AddressSearchCellReuseIdentifier");
inline const QString AgentContactCellIdentifier = QStringLiteral("AgentContactCell");
// Equal in name and text to the layout constant. A source that opens both groups with using
// directives cannot write the bare name, because the compiler finds two variables and reports an
// ambiguity; the qualified name avoids that.
inline const QString AmenityCollectionViewCell = QStringLiteral("AmenityCollectionViewCell");
inline const QString AmenityTableViewCell = QStringLiteral("AmenityTableViewCell");
inline const QString AreaCellIdentifier = QStringLiteral("AreaCellIdentifier");
inline const QString AmenitiesCellIdentifier = QStringLiteral("AmenitiesCellId");
inline const QString AskingPriceCellIdentifier = QStringLiteral("AskingPriceCellIdentifier");
inline const QString AnalyticsTableViewCellIdentifier = QStringLiteral("AnalyticsTableViewCellIdentifier");
inline const QString BrokerPrivateTableViewCellIdentifier = QStringLiteral("BrokerPrivateTableViewCellIdentifier");
inline const QString BuildingAndLotCellIdentifier = QStringLiteral("BuildingAndLotCellIdentifier");
inline const QString BuildingInfoCellTableViewCellIdentifier = QStringLiteral("BuildingInfoCellTableViewCellId");
inline const QString BuildingContactsTableViewCellIdentifier = QStringLiteral("BuildingContactsTableViewCell");
inline const QString BuildingRulesTableViewCellIdentifier = QStringLiteral("BuildingRulesTableViewCellIdentifier");
inline const QString BuildingTableViewCellIdentifier = QStringLiteral("BuildingTableViewCellIdentifier");
inline const QString CalculatorSliderTableViewCellIdentifier = QStringLiteral("CalculatorSliderTableViewCellId");
inline const QString CalculatorTableViewCellIdentifier = QStringLiteral("CalculatorTableViewCellIdentifier");
inline const QString ClientGroupSelectionTableViewCellIdentifier
    = QStringLiteral("ClientGroupSelectionTableViewCellIdentifier");
inline const QString ClientGroupsTableViewCellIdentifier = QStringLiteral("ClientGroupsTableViewCellIdentifier");
// Shares its name with a layout constant but not its text: the layout is
// "ContactSearchTableViewCell" and this one adds Id. Both are QString, so taking the wrong group
// compiles, and the difference shows only when the strings are compared. ContactTableViewCell,
// next, has the same text in both groups.
inline const QString ContactSearchTableViewCell = QStringLiteral("ContactSearchTableViewCellId");
inline const QString ContactTableViewCell = QStringLiteral("ContactTableViewCell");
inline const QString DetailPageChartTableViewCellIdentifier = QStringLiteral("DetailPageChartTableViewCellIdentifier");
// Search is in the name only. The text is close to that of TagsTableViewCellIdentifier further
// down, yet the two are separate identifiers.
inline const QString EditTagsSearchTableViewCellIdentifier = QStringLiteral("EditTagsTableViewCellIdentifier");
// Starts with a small letter, and QString compares with case by default, so "EmptyCell" would be a
// different identifier.
inline const QString EmptyCellIdentifier = QStringLiteral("emptyCell");
inline const QString EntityTagTableViewCellIdentifier = QStringLiteral("EntityTagTableViewCellIdentifier");
inline const QString FeatureSelectionCollectionViewCellIdentifier
    = QStringLiteral("FeatureSelectionCollectionViewCellIdentifier");
inline const QString HistoricalsIdentifier = QStringLiteral("HistoricalsIdentifier");
// The text has Transactions in the plural, while this name and the layout
// "HistoricalTransactionPopoverCell" have the singular.
inline const QString HistoricalTransactionPopoverIdentifier = QStringLiteral("HistoricalTransactionsPopoverIdentifier");
inline const QString ImageLoaderCollectionViewCellIdentifier
    = QStringLiteral("ImageLoaderCollectionViewCellIdentifier");
inline const QString ImageLoaderNewImageViewIdentifier = QStringLiteral("ImageLoaderNewImageViewIdentifier");
inline const QString ListingAgentIdentifier = QStringLiteral("ListingAgentIdentifier");
inline const QString ListingHistoryTableViewCellIdentifier = QStringLiteral("ListingHistoryTableViewCellIdentifier");
inline const QString UnitHistoryTableViewCellIdentifier = QStringLiteral("UnitHistoryTableViewCellIdentifier");
inline const QString ListingTypeCollectionViewCell = QStringLiteral("ListingTypeCollectionViewCell");
inline const QString ListingStatusTableViewCell = QStringLiteral("ListingStatusTableViewCell");
inline const QString MinMaxTableViewCell = QStringLiteral("MinMaxTableViewCell");
inline const QString ListingStatusCollectionViewCell = QStringLiteral("ListingStatusCollectionViewCell");
inline const QString MessagesTableViewCellIdentifier = QStringLiteral("MessagesTableViewCellId");
inline const QString MoreInfoAndAmenityCellIdentifier = QStringLiteral("MoreInfoAndAmenityCellId");
inline const QString MoreInfoCellIdentifier = QStringLiteral("MoreInfoCellId");
// The text ends in Idenfifier and has to be matched in that form. A place that writes the usual
// spelling asks for an identifier that is not this one.
inline const QString MortageCalculatorCellIdentifier = QStringLiteral("MortageCalculatorCellIdenfifier");
// Despite the name's ending, the text is the bare cell name, equal to the layout's. The same holds
// for the iPad identifier after it, so the device suffix is all that separates the two.
inline const QString MortgageCalculatorMonthlyCollectionViewCellIdentifier
    = QStringLiteral("MortgageCalculatorMonthlyCollectionViewCell");
inline const QString MortgageCalculatorMonthlyCollectionViewCellIdentifieriPad
    = QStringLiteral("MortgageCalculatorMonthlyCollectionViewCelliPad");
inline const QString MyListingsCollectionViewCellIdentifier = QStringLiteral("MyListingsCollectionViewCellIdentifier");
inline const QString NavigationButtonCellIdentifier = QStringLiteral("NavigationButtonCellIdentifier");
inline const QString NearbyStationsIdentifier = QStringLiteral("NearbyStationsId");
inline const QString OpenHousesTableViewCellIdentifier = QStringLiteral("OpenHousesTableViewCellIdentifier");
inline const QString PropertyAnalyticsCalculatorCellIdentifier
    = QStringLiteral("PropertyAnalyticsCalculatorCellIdentifier");
inline const QString PropertyTableViewCellIdentifier = QStringLiteral("PropertyTableViewCellIdentifier");
inline const QString PropertyTeaserIdentifier = QStringLiteral("PropertyTeaserIdentifier");
inline const QString PropertyTeaserMoreIdentifier = QStringLiteral("PropertyTeaserMoreIdentifier");
inline const QString PropertyTypeCollectionViewCell = QStringLiteral("PropertyTypeCollectionViewCell");
inline const QString PropertyTypeTableViewCell = QStringLiteral("PropertyTypeTableViewCell");
inline const QString ResetFilterTableViewCell = QStringLiteral("ResetFilterTableViewCellIdentifier");
// The name is also that of a layout constant, but the text here ends in Identifier and the
// layout's does not. ResaleTableViewCell, next, works the same way, so for these two the group
// decides which text is used.
inline const QString LocationSearchTableViewCell = QStringLiteral("LocationSearchTableViewCellIdentifier");
inline const QString ResaleTableViewCell = QStringLiteral("ResaleTableViewCellIdentifier");
inline const QString SelectedPropertyCollectionFooterView = QStringLiteral("SelectedPropertyCollectionFooterView");
inline const QString SelectedPropertyCollectionHeaderView = QStringLiteral("SelectedPropertyCollectionHeaderView");
inline const QString SharingContactCellIdentifier = QStringLiteral("SharingContactCellIdentifier");
inline const QString TagsTableViewCellIdentifier = QStringLiteral("TagsTableViewCellIdentifier");
inline const QString TextSearchTableViewCellIdentifier = QStringLiteral("TextSearchTableViewCellIdentifier");
inline const QString TransactionPartiesTableViewCellIdentifier
    = QStringLiteral("TransactionPartiesTableViewCellIdentifier");
inline const QString TransactionPartyTableViewCellIdentifier
    = QStringLiteral("TransactionPartyTableViewCellIdentifier");
// The only text in this group that ends in ReuseId.
inline const QString UserListTableViewCellIdentifier = QStringLiteral("UserListTableViewCellReuseId");
inline const QString ValuationCellIdentifier = QStringLiteral("ValuationCellIdentifier");
inline const QString RangeSelectionTableViewCell = QStringLiteral("RangeSelectionTableViewCell");
} // namespace CellIdentifiers

// Layouts of the market-report chart cells.
namespace ChartCellNibs {
// The constants of this group are the keys of the map from forRegistry. A layout added here does
// not reach the map until it gets a pair there as well, and the compiler does not notice when that
// pair is left out.
inline const QString MarketReportMultiplePiecePieChartTableViewCell
    = QStringLiteral("MarketReportMultiplePiecePieChartTableViewCell");
inline const QString MarketReportTwoPiecePieChartTableViewCell
    = QStringLiteral("MarketReportTwoPiecePieChartTableViewCell");
inline const QString MarketReportBarChartTableViewCell = QStringLiteral("MarketReportBarChartTableViewCell");
inline const QString MarketReportMultipleBarChartTableViewCell
    = QStringLiteral("MarketReportMultipleBarChartTableViewCell");
inline const QString MarketReportLineChartTableViewCell = QStringLiteral("MarketReportLineChartTableViewCell");
inline const QString MarketReportStackedBarChartTableViewCell
    = QStringLiteral("MarketReportStackedBarChartTableViewCell");
inline const QString MarketReportTrendsBarChartTableViewCell
    = QStringLiteral("MarketReportTrendsBarChartTableViewCell");
inline const QString MarketReportChartMedianTableViewCell = QStringLiteral("MarketReportChartMedianTableViewCell");
inline const QString MarketReportChartPlaceholderTableViewCell
    = QStringLiteral("MarketReportChartPlaceholderTableViewCell");

// Each chart cell's layout name mapped to the reuse identifier it is registered under. A new
// map on every call.
QHash<QString, QString> forRegistry();
} // namespace ChartCellNibs

// Reuse identifiers of map annotation views.
namespace AnnotationIdentifiers {
// Two texts keep the two kinds of view apart, so that one made as a cluster is not asked for as a
// pin.
inline const QString Cluster = QStringLiteral("Cluster");
inline const QString Pin = QStringLiteral("Pin");
} // namespace AnnotationIdentifiers

// Row heights in points.
namespace CellHeights {
// Unlike the strings, these numbers are compile-time constants, so they can be used in constant
// expressions and do not depend on what has been set up at program start. A list's height follows
// by multiplying: ten rows of TagsTableViewCell take 10 × 54 = 540 points.
inline constexpr double EntitiesTableViewCell = 274;
// Vie is part of the C++ name, so a use that spells it otherwise does not build. That differs from
// the identifiers, where a wrong text goes unnoticed by the compiler.
inline constexpr double EntityTagTableVieCell = 50;
inline constexpr double TagsTableViewCell = 54;
// One row of the sort-options popover.
inline constexpr double SortOptionCollectionViewCell = 39;
} // namespace CellHeights

// Section titles of the listing and building detail screens, in title case; screens that
// show one in capitals convert it themselves.
namespace HeaderTitles {
// The constant's name and the words on screen can differ: ActiveSales reads "Current Listings" and
// PropertyAbout reads "About This Home". Look at the text when choosing a title.
inline const QString ActiveSales = QStringLiteral("Current Listings");
inline const QString BrokerPrivate = QStringLiteral("Broker-Only Info");
// In capitals this becomes "BUILDING & LOT". The ampersand is a plain character here; a Qt control
// that reads it as a shortcut mark, as QPushButton does, needs it doubled to show it.
inline const QString BuildingAndLot = QStringLiteral("Building & Lot");
inline const QString BuildingRules = QStringLiteral("Building Rules");
inline const QString FeaturesAndAmenities = QStringLiteral("Features & Amenities");
// The first word is already in capitals, so toUpper leaves it alone, but code that lowers all
// letters after the first would turn it into "Acris".
inline const QString Historicals = QStringLiteral("ACRIS Closings");
inline const QString ListingHistory = QStringLiteral("Listing History");
inline const QString UnitHistory = QStringLiteral("Unit History");
inline const QString ManagementAndContacts = QStringLiteral("Management & Contacts");
inline const QString MoreInfo = QStringLiteral("More Info");
inline const QString MoreInBuilding = QStringLiteral("More In Building");
inline const QString NearbyStations = QStringLiteral("Nearby Subway Stations");
inline const QString OpenHouses = QStringLiteral("Open Houses");
inline const QString PastListings = QStringLiteral("Past Listings");
inline const QString PropertyAbout = QStringLiteral("About This Home");
inline const QString SimilarListings = QStringLiteral("Similar Listings");
// Shown as "Property Tax", so a search of the code for the words on screen leads here and not to a
// constant named after tax.
inline const QString Valuation = QStringLiteral("Property Tax");
} // namespace HeaderTitles

} // namespace Constants

#pragma once

#include "Veltmoor/Constants/UIConstantsStored.h"

#include <QFont>
#include <QSizeF>

#include <optional>

// Row, header and grid metrics of the listing and building screens, the result rows, recorded
// sales, transit stations, the results list and the agent's own listings.
namespace UIConstants {

namespace ListingTable {
namespace RowHeight {
double Area(double width);
inline constexpr double StationsOneRow = 83;
inline constexpr double StationsTwoRows = 125;
inline constexpr double Standard = 55;
double Parties(int count, bool hasAdditional);
} // namespace RowHeight
namespace Header {
inline constexpr double BasicInfoHeight = 88;
extern const Stored<double> ImageHeight;
inline constexpr double PriceContainerHeight = 100;
inline constexpr double TitleHeight = 70;
extern const Stored<double> Height;
} // namespace Header
} // namespace ListingTable

namespace BuildingTable {
namespace RowHeight {
double Area(double width);
inline constexpr double StationsOneRow = 83;
inline constexpr double StationsTwoRows = 125;
inline constexpr double Valuation = 336;
inline constexpr double Standard = 55;
// For a management or contact entry with `fieldCount` of name, phone and address present.
double ManagementAndContacts(int fieldCount);
// Any contact record that counts its present fields.
template<typename ContactInformation>
requires requires(const ContactInformation& info)
{
    info.fieldCount();
}
double ManagementAndContacts(const ContactInformation& info)
{
    return ManagementAndContacts(static_cast<int>(info.fieldCount()));
}
} // namespace RowHeight
namespace Header {
inline constexpr double BasicInfoHeight = 88;
inline constexpr double DataContainerHeight = 125;
extern const Stored<double> ImageHeight;
inline constexpr double TitleHeight = 75;
extern const Stored<double> Height;
} // namespace Header
namespace Footer {
extern const Stored<double> Height;
} // namespace Footer
} // namespace BuildingTable

namespace PropertyCell {
double MinX();
namespace Font {
std::optional<QFont> Address();
std::optional<QFont> Neighborhood();
std::optional<QFont> BasicInfo();
std::optional<QFont> ListingsCount();
std::optional<QFont> ListingsCountText();
std::optional<QFont> Price();
std::optional<QFont> PriceText();
std::optional<QFont> ButtonText();
} // namespace Font
} // namespace PropertyCell

namespace HistoricalTransactions {
// Whether the sale names its buyer and its seller (present counts, even when empty).
double RowHeight(bool hasBuyerName, bool hasSellerName);
template<typename HistoricalTransaction>
requires requires(const HistoricalTransaction& t)
{
    t.buyerName.has_value();
    t.sellerName.has_value();
}
double RowHeight(const HistoricalTransaction& forTransaction)
{
    return RowHeight(forTransaction.buyerName.has_value(), forTransaction.sellerName.has_value());
}
} // namespace HistoricalTransactions

namespace Stations {
inline constexpr double IconDiameter = 27;
inline constexpr double IconSpacing = 7.36;
int MaxIconsPerRow();
} // namespace Stations

namespace List {
double RowHeight();
} // namespace List

namespace MyListings {
namespace Cell {
double Width();
extern const Stored<QSizeF> Size;
namespace Font {
std::optional<QFont> Title();
std::optional<QFont> Neighborhood();
std::optional<QFont> Price();
} // namespace Font
} // namespace Cell
namespace NewListing::Features::Cell {
double Width();
extern const Stored<QSizeF> Size;
} // namespace NewListing::Features::Cell
} // namespace MyListings

} // namespace UIConstants

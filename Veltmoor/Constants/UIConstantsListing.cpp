/*
 * Works out heights, widths and fonts for the listing and building screens, mostly from the
 * current device. Plain functions ask DeviceManager at each call and so follow the screen, while
 * the Stored constants run their lambda on the first read and keep the result for that device. The
 * header heights add up other metrics, so reading one also fills in the stored image height. Fonts
 * come back as optionals straight from the lookup, which leaves the fallback to the caller.
 */
#include "Veltmoor/Constants/UIConstantsListing.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"

#include "VeltmoorUtils/Extension/UIFont.h"

namespace {

DeviceManager& device()
{
    return DeviceManager::sharedInstance();
}

// The width the detail screens lay out in: the screen on a phone, the inspector pane on a tablet.
double contentWidth()
{
    return device().iPhone() ? device().screenWidth() : UIConstants::iPad::Inspector::Width.value();
}

// One party of a recorded sale in the parties row.
constexpr double partyHeight = 110;

constexpr double areaRatio = 0.5546666666666666; // 208 / 375

std::optional<QFont> book(double size)
{
    return UIFont::named(Constants::Fonts::GloberKernedBook, size);
}

} // namespace

namespace UIConstants {

// Keeps the map's proportions at a given width: 375 gives 208.
double ListingTable::RowHeight::Area(double width)
{
    return width * areaRatio;
}

// With two parties and the additional strip this is 220 + 130 + 50 = 400; with no parties the
// fixed 130 remains.
double ListingTable::RowHeight::Parties(int count, bool hasAdditional)
{
    return partyHeight * count + 130 + (hasAdditional ? 50 : 0);
}

// Three wide by two high: a phone 375 wide gets 250.
const Stored<double> ListingTable::Header::ImageHeight([] { return 2 * contentWidth() / 3; });
// On that phone 88 + 250 + 100 + 70 = 508. A Stored lambda may read other metrics but not its own,
// because value() holds that metric's non-recursive mutex while the lambda runs.
const Stored<double> ListingTable::Header::Height(
    [] { return BasicInfoHeight + ImageHeight + PriceContainerHeight + TitleHeight; });

double BuildingTable::RowHeight::Area(double width)
{
    return width * areaRatio;
}

// One field fits the standard 55. From two on, every field, the first included, adds 22: two give
// 99 and three give 121.
double BuildingTable::RowHeight::ManagementAndContacts(int fieldCount)
{
    if (fieldCount < 2)
        return Standard;
    return Standard + fieldCount * Standard / 2.5;
}

const Stored<double> BuildingTable::Header::ImageHeight([] { return 2 * contentWidth() / 3; });
const Stored<double> BuildingTable::Header::Height(
    [] { return BasicInfoHeight + ImageHeight + DataContainerHeight + TitleHeight; });
const Stored<double> BuildingTable::Footer::Height([] { return FloatingButton::ContainerHeight; });

// Keeps a strip of 100 at the right edge, so a content width of 375 gives 275.
double PropertyCell::MinX()
{
    return contentWidth() - 100;
}

std::optional<QFont> PropertyCell::Font::Address()
{
    return book(15);
}

std::optional<QFont> PropertyCell::Font::Neighborhood()
{
    return book(11);
}

std::optional<QFont> PropertyCell::Font::BasicInfo()
{
    return book(11);
}

std::optional<QFont> PropertyCell::Font::ListingsCount()
{
    return book(13);
}

std::optional<QFont> PropertyCell::Font::ListingsCountText()
{
    return book(11);
}

std::optional<QFont> PropertyCell::Font::Price()
{
    return book(17);
}

std::optional<QFont> PropertyCell::Font::PriceText()
{
    return UIFont::named(Constants::Fonts::GloberKernedLight, 12);
}

std::optional<QFont> PropertyCell::Font::ButtonText()
{
    return book(11);
}

// The both-names case must be tested first, as its height isn't the sum of the single ones: over
// the bare 50 a buyer adds 25 and a seller 35, but the two together add 50, not 60.
double HistoricalTransactions::RowHeight(bool hasBuyerName, bool hasSellerName)
{
    if (hasBuyerName && hasSellerName)
        return 100;
    if (hasBuyerName)
        return 75;
    if (hasSellerName)
        return 85;
    return 50;
}

// The cast drops the fraction, so only whole icons count: 375 / 45 = 8.33 gives 8.
int Stations::MaxIconsPerRow()
{
    return static_cast<int>(contentWidth() / 45);
}

// Two rows fill the phone's screen less 44, so a height of 812 gives 384; elsewhere three rows
// fill the inspector's height.
double List::RowHeight()
{
    if (device().iPhone())
        return (device().screenHeight() - 44) / 2;
    return iPad::Inspector::Height / 3;
}

// Dividing by 3.1 rather than 3 leaves slack beside three cells: at 1024 each is about 330, with
// some 33 left over.
double MyListings::Cell::Width()
{
    return device().iPhone() ? device().screenWidth() : device().screenWidth() / 3.1;
}

// Square, from Width() at the first read; a later change of screen width on the same device shows
// in Width() but not here.
const Stored<QSizeF> MyListings::Cell::Size([] { return QSizeF(Width(), Width()); });

std::optional<QFont> MyListings::Cell::Font::Title()
{
    return UIFont::named(Constants::Fonts::GloberKernedRegular, 15);
}

std::optional<QFont> MyListings::Cell::Font::Neighborhood()
{
    return book(13);
}

std::optional<QFont> MyListings::Cell::Font::Price()
{
    return book(15);
}

// On a phone 375 wide a cell is about 107, so three fit with about 54 to spare.
double MyListings::NewListing::Features::Cell::Width()
{
    return device().iPhone() ? device().screenWidth() / 3.5 : iPad::Modal::NewListing::Width / 9;
}

const Stored<QSizeF> MyListings::NewListing::Features::Cell::Size([] { return QSizeF(Width(), Width()); });

} // namespace UIConstants

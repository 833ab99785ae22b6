#include "VeltmoorUtils/Enums/ListingStatusCode.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include <array>

namespace {

using Code = ListingStatusCode;
using Banner = UIImage::StatusBanner;
using Visible = VisibleListingStatus;

struct Row
{
    Code::Value code;
    const char* name;
    const char* banner;
    const char* label; // nullptr: no badge
    const char* accessibilityIdentifier;
    std::optional<Banner::Value> image;
    const QColor& (*textColor)();
    const QColor& (*backgroundColor)();
    Visible::Value toVisible;
};

const char* const offMarketCaption = "OFF MARKET";
const char* const offMarketBanner = "OffMarketBanner";

const std::array<Row, 19> rows { {
    { Code::unknown, "Permanently Off Market", offMarketCaption, "POM", offMarketBanner, Banner::OffMarket,
        &UIColor::pomTextColor, &UIColor::pomBgColor, Visible::offMarket },
    { Code::lead, "Lead", "LEAD", "Lead", offMarketBanner, Banner::Lead, &UIColor::leadTextColor, &UIColor::leadBgColor,
        Visible::offMarket },
    { Code::future, "Future", "FUTURE", "Future", offMarketBanner, Banner::Future, &UIColor::futureTextColor,
        &UIColor::futureBgColor, Visible::offMarket },
    { Code::active, "Active", "", nullptr, "", std::nullopt, &UIColor::listedTextColor, &UIColor::listedBgColor,
        Visible::active },
    { Code::acceptedOffer, "Accepted Offer", "Accepted Offer", nullptr, "", std::nullopt, &UIColor::listedTextColor,
        &UIColor::listedBgColor, Visible::inContract },
    { Code::underContract, "In Contract", "IN CONTRACT", "Contract", "InContractBanner", Banner::InContract,
        &UIColor::contractTextColor, &UIColor::contractBgColor, Visible::inContract },
    { Code::expired, "Expired", "PERM OFF MKT", "POM", "POMBanner", Banner::POM, &UIColor::pomTextColor,
        &UIColor::pomBgColor, Visible::expired },
    { Code::rented, "Rented", "RENTED", "Rented", "RentedBanner", Banner::Rented, &UIColor::rentedTextColor,
        &UIColor::rentedBgColor, Visible::soldOrRented },
    { Code::sold, "Sold", "SOLD", "Sold", "SoldBanner", Banner::Sold, &UIColor::soldTextColor, &UIColor::soldBgColor,
        Visible::soldOrRented },
    { Code::permanentlyOffMarket, "Permanently Off Market", "PERM OFF MKT", "POM", "POMBanner", Banner::POM,
        &UIColor::pomTextColor, &UIColor::pomBgColor, Visible::offMarket },
    { Code::temporarilyOffMarket, "Temporarily Off Market", "TEMP OFF MKT", "TOM", "TOMBanner", Banner::TOM,
        &UIColor::tomTextColor, &UIColor::tomBgColor, Visible::offMarket },
    { Code::adminOrphanedActive, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::adminOrphanedAcceptedOffer, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::adminOrphanedUnderContract, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::adminOrphanedExpired, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::adminOrphanedRented, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::adminOrphanedSold, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::adminOrphanedWithdrawn, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
    { Code::listhubDeleted, "", offMarketCaption, nullptr, offMarketBanner, Banner::OffMarket,
        &UIColor::openHouseTextColor, &UIColor::openHouseBgColor, Visible::offMarket },
} };

// Every case has a row, so the look-up always finds one.
const Row& rowOf(Code::Value code)
{
    for (const Row& row : rows) {
        if (row.code == code)
            return row;
    }
    return rows.front();
}

} // namespace

std::optional<ListingStatusCode> ListingStatusCode::fromRawValue(int rawValue)
{
    for (const Row& row : rows) {
        if (int(row.code) == rawValue)
            return ListingStatusCode(row.code);
    }
    return std::nullopt;
}

const QList<ListingStatusCode>& ListingStatusCode::allCases()
{
    static const QList<ListingStatusCode> cases = [] {
        QList<ListingStatusCode> list;
        for (const Row& row : rows)
            list.append(row.code);
        return list;
    }();
    return cases;
}

QString ListingStatusCode::toString() const
{
    return QString::fromUtf8(rowOf(m_value).name);
}

QString ListingStatusCode::bannerText() const
{
    return QString::fromUtf8(rowOf(m_value).banner);
}

std::optional<QString> ListingStatusCode::labelText() const
{
    const char* label = rowOf(m_value).label;
    if (!label)
        return std::nullopt;
    return QString::fromUtf8(label);
}

QString ListingStatusCode::accessibilityIdentifier() const
{
    return QString::fromUtf8(rowOf(m_value).accessibilityIdentifier);
}

std::optional<UIImage::StatusBanner> ListingStatusCode::bannerImageName() const
{
    const auto image = rowOf(m_value).image;
    if (!image)
        return std::nullopt;
    return UIImage::StatusBanner(*image);
}

std::optional<QImage> ListingStatusCode::bannerImage() const
{
    const auto name = bannerImageName();
    if (!name)
        return std::nullopt;
    return UIImage::fromStatus(*name);
}

const QColor& ListingStatusCode::textColor() const
{
    return rowOf(m_value).textColor();
}

const QColor& ListingStatusCode::backgroundColor() const
{
    return rowOf(m_value).backgroundColor();
}

std::optional<VisibleListingStatus> ListingStatusCode::visibleListingStatus() const
{
    for (const VisibleListingStatus& status : VisibleListingStatus::DefaultCodes(true)) {
        if (status.listingStatusCodes().contains(*this))
            return status;
    }
    return std::nullopt;
}

std::optional<ReportListingStatus> ListingStatusCode::reportListingStatus() const
{
    for (const ReportListingStatus& status : ReportListingStatus::DefaultCodes()) {
        if (status.listingStatusCodes().contains(*this))
            return status;
    }
    return std::nullopt;
}

VisibleListingStatus ListingStatusCode::toVisibleStatus() const
{
    return rowOf(m_value).toVisible;
}

ListingStatusCode ListingStatusCode::forKind(ListingTypeClass kind) const
{
    const bool rental = kind == ListingTypeClass::rentals;
    switch (m_value) {
    case rented:
    case sold:
        return rental ? rented : sold;
    case adminOrphanedRented:
    case adminOrphanedSold:
        return rental ? adminOrphanedRented : adminOrphanedSold;
    default:
        return *this;
    }
}

#include "Veltmoor/User/Privilege.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<Privilege, const char*>, 5> privilegeTexts = { {
    { Privilege::TownhouseCharts, "townhouse_charts" },
    { Privilege::ListingManagement, "manage_listings" },
    { Privilege::GlobalListingManagement, "manage_all_listings" },
    { Privilege::ManagementCharts, "management_charts" },
    { Privilege::CanSearchInBrokerage, "search_in_brokerage" },
} };

} // namespace

QString privilegeRawValue(Privilege privilege)
{
    for (const auto& [value, text] : privilegeTexts) {
        if (value == privilege)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<Privilege> privilegeFromRawValue(const QString& text)
{
    for (const auto& [value, raw] : privilegeTexts) {
        if (text == QLatin1String(raw))
            return value;
    }
    return std::nullopt;
}

#pragma once

#include <QString>

#include <optional>

// What a user may do beyond the ordinary, as the server grants it. The server sends the raw
// texts in the user's "privileges" and "brokerage_privileges" lists.
enum class Privilege {
    TownhouseCharts,
    ListingManagement,
    GlobalListingManagement,
    ManagementCharts,
    CanSearchInBrokerage,
};

// "townhouse_charts", "manage_listings", "manage_all_listings", "management_charts",
// "search_in_brokerage".
QString privilegeRawValue(Privilege privilege);
// The privilege whose raw value is exactly `text` (letter case counts), or nothing.
std::optional<Privilege> privilegeFromRawValue(const QString& text);

/*
 * Every check ends in FUZZ_CHECK, which aborts at the first broken condition, so a call that
 * returns has found all its conditions true. Lists are tested for null pointers before the loops
 * that dereference their elements, and that order has to stay. checkBuilding passes its listings
 * to checkProperty one level down, so both entry points stop at a bounded depth.
 */
#pragma once

// The promises a record made from outside text keeps, whatever the text: counts are not
// negative, enumerations hold one of their own raw values, and related records exist.

#include "FuzzSupport.h"

#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "Veltmoor/User/User.h"

namespace fuzz {

template<class T> void checkNotNegative(const std::optional<T>& count)
{
    // An absent count passes, and testing for it first keeps an empty optional from being
    // dereferenced: none and 0 pass, -1 aborts.
    FUZZ_CHECK(!count || *count >= 0);
}

template<class T> void checkAllPresent(const QList<std::shared_ptr<T>>& related)
{
    for (const auto& record : related)
        FUZZ_CHECK(record);
}

// A list read when first asked for: the same promise, once read.
template<class T> void checkAllPresent(const ReadWhenAsked<QList<std::shared_ptr<T>>>& related)
{
    checkAllPresent(related.get());
}

inline void checkProperty(const Property& property, int depth = 0)
{
    // Mapping the raw value back must find an enumerator.
    FUZZ_CHECK(ListingStatusCode::fromRawValue(property.statusCode.rawValue()));
    if (property.propertyTypeValue)
        FUZZ_CHECK(PropertyType::fromRawValue(property.propertyTypeValue->rawValue()));
    checkNotNegative(property.beds);
    checkNotNegative(property.rooms);
    checkNotNegative(property.sqft);
    checkNotNegative(property.units);
    checkAllPresent(property.openHouses);
    checkAllPresent(property.listingHistory);
    checkAllPresent(property.amenities);
    checkAllPresent(property.similar());
    checkAllPresent(property.inBuilding());
    if (property.conversations)
        checkAllPresent(*property.conversations);
    // Listings may refer to each other, so only depth 0 descends; related ones run at depth 1,
    // where their own lists are just null-checked.
    if (depth == 0) {
        for (const auto& related : property.similar())
            checkProperty(*related, depth + 1);
        for (const auto& related : property.inBuilding())
            checkProperty(*related, depth + 1);
    }
}

inline void checkBuilding(const Building& building)
{
    // Compared directly, unlike numUnits and numStories, which may be absent.
    FUZZ_CHECK(building.activeSalesCount >= 0);
    FUZZ_CHECK(building.pendingListingsCount >= 0);
    FUZZ_CHECK(building.activeRentalsCount >= 0);
    checkNotNegative(building.numUnits);
    checkNotNegative(building.numStories);
    checkAllPresent(building.activeListings);
    checkAllPresent(building.pastListings);
    // Starting at 1 skips the listings' own related records.
    for (const auto& listing : building.activeListings)
        checkProperty(*listing, 1);
    for (const auto& listing : building.pastListings)
        checkProperty(*listing, 1);
}

inline void checkUser(const User& user)
{
    checkNotNegative(user.conversationsCount());
}

inline void checkAddressTypeahead(const AddressTypeahead&) { }

} // namespace fuzz

#pragma once

#include "Veltmoor/Network/APIClient.h"

#include <functional>
#include <memory>

class Property;

// What the listing detail screens ask of the service.
class ListingDetailViewModel
{
public:
    // Requests the listing's full record; on the main thread calls successHandler with the listing or
    // errorHandler with the error (a cancellation included). Returns the request handle.
    static APIClient::RequestHandle fetchListingDetail(const QString& listingId,
        std::function<void(std::shared_ptr<Property>)> successHandler,
        std::function<void(const platform::Error&)> errorHandler);
};

#include "Veltmoor/Detail/ListingDetailViewModel.h"

#include "Veltmoor/Models/Property.h"

APIClient::RequestHandle ListingDetailViewModel::fetchListingDetail(const QString& listingId,
    std::function<void(std::shared_ptr<Property>)> successHandler,
    std::function<void(const platform::Error&)> errorHandler)
{
    return APIClient::sharedClient().propertyDetails(listingId,
        [successHandler = std::move(successHandler), errorHandler = std::move(errorHandler)](
            APIResponse<std::shared_ptr<Property>> result) {
            if (result.isSuccess()) {
                if (successHandler)
                    successHandler(result.value());
            } else if (errorHandler) {
                errorHandler(result.error());
            }
        });
}

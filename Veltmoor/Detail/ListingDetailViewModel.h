#pragma once

#include "Veltmoor/Models/History.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Views/BaseViewModel.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Activity;
class Property;

// One listing's unit history as the unit-history lists ask for it: the sales or the rentals of the
// unit, chosen by a toggle that starts from the listing's kind. Also loads a listing by its number for
// the screens that open another listing.
class ListingDetailViewModel : public BaseViewModel
{
public:
    ListingDetailViewModel(std::shared_ptr<Property> property, std::function<void()> reloadClosure,
        std::function<void(const platform::Error&)> errorClosure);

    std::shared_ptr<Property> property;
    ListingTypeClass salesAndRentalsToggleSelection = ListingTypeClass::sales;
    // Kept for the owner; nothing here calls them.
    std::function<void()> reloadClosure;
    std::function<void(const platform::Error&)> errorClosure;

    // The rentals of the unit on the rentals toggle, else its sales; read afresh at every call.
    QList<History> unitHistories() const;

    // Requests listing `listingId` and hands over a new, fully loaded listing numbered by the request,
    // or the error. An answer about another listing is the parse error; a cancelled request reports
    // nothing. Both closures run on the main thread.
    static APIClient::RequestHandle fetchListingDetail(qint64 listingId,
        std::function<void(std::shared_ptr<Property>)> successHandler,
        std::function<void(const platform::Error&)> errorHandler);

    // Sections are histories, rows their activities; callers ask only for those that exist.
    int numberOfUnitHistories() const;
    History unitHistory(int section) const;
    int numberOfActivities(int section) const;
    int totalNumberOfActivities() const;
    Activity unitActivity(const platform::IndexPath& path) const;
    std::optional<QString> unitActivityListingName(int section) const;
    QString dateString(const platform::IndexPath& path) const;
    QString activityTitle(const platform::IndexPath& path) const;
    QString priceString(const platform::IndexPath& path) const;
    std::optional<QString> activityLinkTitle(const platform::IndexPath& path) const;
    std::optional<QString> activityLinkUrlString(const platform::IndexPath& path) const;
    std::optional<std::pair<QString, bool>> activityPercentChangeDescription(const platform::IndexPath& path) const;
};

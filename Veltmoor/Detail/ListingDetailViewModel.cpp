#include "Veltmoor/Detail/ListingDetailViewModel.h"

#include "Veltmoor/Models/Activity.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/Json.h"

ListingDetailViewModel::ListingDetailViewModel(std::shared_ptr<Property> property_,
    std::function<void()> reloadClosure_, std::function<void(const platform::Error&)> errorClosure_)
    : property(std::move(property_))
    , salesAndRentalsToggleSelection(
          property && property->isRental ? ListingTypeClass::rentals : ListingTypeClass::sales)
    , reloadClosure(std::move(reloadClosure_))
    , errorClosure(std::move(errorClosure_))
{
}

QList<History> ListingDetailViewModel::unitHistories() const
{
    if (!property)
        return {};
    return salesAndRentalsToggleSelection == ListingTypeClass::rentals ? property->unitRentalHistories
                                                                       : property->unitSaleHistories;
}

APIClient::RequestHandle ListingDetailViewModel::fetchListingDetail(qint64 listingId,
    std::function<void(std::shared_ptr<Property>)> successHandler,
    std::function<void(const platform::Error&)> errorHandler)
{
    return APIClient::sharedClient().listingDetailsAppend(
        listingId,
        [listingId, successHandler, errorHandler](const QJsonObject& answer) {
            // An answer about another listing must not be shown, tagged or shared as this one.
            if (platform::json::integer(answer, u"id") != listingId) {
                if (errorHandler)
                    errorHandler(APIClient::couldNotParseError(answer));
                return;
            }
            auto listing = std::make_shared<Property>(answer);
            listing->setObjectId(QString::number(listingId));
            listing->detailsFullyLoaded = true;
            if (successHandler)
                successHandler(listing);
        },
        [errorHandler](const platform::Error& error) {
            if (errorHandler)
                errorHandler(error);
        });
}

int ListingDetailViewModel::numberOfUnitHistories() const
{
    return int(unitHistories().size());
}

History ListingDetailViewModel::unitHistory(int section) const
{
    return unitHistories().value(section);
}

int ListingDetailViewModel::numberOfActivities(int section) const
{
    return int(unitHistory(section).activities.size());
}

int ListingDetailViewModel::totalNumberOfActivities() const
{
    int total = 0;
    for (const History& history : unitHistories())
        total += int(history.activities.size());
    return total;
}

Activity ListingDetailViewModel::unitActivity(const platform::IndexPath& path) const
{
    return unitHistory(path.section).activities.value(path.row);
}

std::optional<QString> ListingDetailViewModel::unitActivityListingName(int section) const
{
    return unitHistory(section).listingName();
}

QString ListingDetailViewModel::dateString(const platform::IndexPath& path) const
{
    return unitActivity(path).dateString().value_or(QString());
}

QString ListingDetailViewModel::activityTitle(const platform::IndexPath& path) const
{
    return unitActivity(path).tilteString();
}

QString ListingDetailViewModel::priceString(const platform::IndexPath& path) const
{
    return unitActivity(path).priceString().value_or(QString());
}

std::optional<QString> ListingDetailViewModel::activityLinkTitle(const platform::IndexPath& path) const
{
    const std::optional<Link> link = unitActivity(path).links(0);
    return link ? link->text : std::nullopt;
}

std::optional<QString> ListingDetailViewModel::activityLinkUrlString(const platform::IndexPath& path) const
{
    const std::optional<Link> link = unitActivity(path).links(0);
    return link ? link->urlString : std::nullopt;
}

std::optional<std::pair<QString, bool>> ListingDetailViewModel::activityPercentChangeDescription(
    const platform::IndexPath& path) const
{
    const Activity activity = unitActivity(path);
    const std::optional<QString> text = activity.percentChangeText();
    const std::optional<bool> increase = activity.isPercentChangeIncrease();
    if (!text || !increase)
        return std::nullopt;
    return std::make_pair(*text, *increase);
}

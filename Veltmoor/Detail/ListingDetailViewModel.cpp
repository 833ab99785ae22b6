#include "Veltmoor/Detail/ListingDetailViewModel.h"

#include "Veltmoor/Models/Activity.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/Json.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"

#include <QUrl>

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
    return salesAndRentalsToggleSelection == ListingTypeClass::rentals ? property->unitRentalHistories()
                                                                       : property->unitSaleHistories();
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

UnitHistoryVerticalSeparator ListingDetailViewModel::verticalSeparator(
    const platform::IndexPath& path, const QString& shownObjectId) const
{
    const QList<History> histories = unitHistories();
    const History history = histories.value(path.section);
    const bool lastActivity = path.row == int(history.activities.size()) - 1;
    const bool lastHistory = path.section == int(histories.size()) - 1;
    const bool shownListing = QString::number(history.listingID().value_or(0)) == shownObjectId;
    UnitHistoryVerticalSeparator separator;
    separator.circleColor = shownListing ? UIColor::tradewindLight() : UIColor::lightGray230();
    separator.lineColor = lastActivity ? UIColor::lightGray230() : separator.circleColor;
    separator.lineStyle = lastActivity ? LineStyle::dotted : LineStyle::line;
    separator.showLine = !(lastActivity && lastHistory);
    separator.fillCircle = history.activities.value(path.row).isTerminus;
    return separator;
}

UnitHistoryButtonTitle ListingDetailViewModel::buttonTitle(const platform::IndexPath& path) const
{
    const std::optional<QString> title = activityLinkTitle(path);
    const std::optional<QString> url = activityLinkUrlString(path);
    if (!title || !url)
        return {};
    return { title, !url->isEmpty() };
}

std::optional<QColor> ListingDetailViewModel::headerSeparatorColor(int section)
{
    return section == 0 ? std::nullopt : std::optional<QColor>(UIColor::paleGrey());
}

std::optional<QColor> ListingDetailViewModel::headerVerticalSeparatorColor(int section)
{
    return section == 0 ? std::nullopt : std::optional<QColor>(UIColor::lightGray230());
}

std::optional<qint64> ListingDetailViewModel::listingToOpen(int section, const QString& shownObjectId) const
{
    const std::optional<qint64> listingId = unitHistory(section).listingID();
    if (!listingId || QString::number(*listingId) == shownObjectId)
        return std::nullopt;
    return listingId;
}

bool ListingDetailViewModel::openActivityLink(const std::optional<QString>& urlString)
{
    return urlString && ViewControllerExtension::openWebLink(*urlString);
}

#pragma once

#include "Veltmoor/Detail/UnitHistoryListViewDataSource.h"
#include "Veltmoor/Models/History.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Views/BaseViewModel.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Activity;

// One listing's unit history as the unit-history lists ask for it: the sales or the rentals of the
// unit, chosen by a toggle that starts from the listing's kind; and the wording of the detail's "More Info"
// rows. Also loads a listing by its number for the screens that open another listing.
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

    // ---- The rules both unit-history lists draw by ----
    // The event's node and line: the accent colour for the histories of the listing numbered `shownObjectId`,
    // light grey for the unit's other listings; solid lines within a history, a dotted grey one from each
    // history's last event to the next history; no line under the very last event; filled nodes for events
    // that end a listing.
    UnitHistoryVerticalSeparator verticalSeparator(const platform::IndexPath& path, const QString& shownObjectId) const;
    // The first link's title, enabled when its address is not empty; no title without a link, a title or an
    // address.
    UnitHistoryButtonTitle buttonTitle(const platform::IndexPath& path) const;
    // The first history has no line above its header; every later one has both.
    static std::optional<QColor> headerSeparatorColor(int section);
    static std::optional<QColor> headerVerticalSeparatorColor(int section);
    // The listing a header tap opens: none for a history without a listing or for the listing already shown.
    std::optional<qint64> listingToOpen(int section, const QString& shownObjectId) const;
    // Opens an event's link outside the app when it is an http or https address the system can open; the
    // server sends these, and any other scheme could start another program. False when nothing opened.
    static bool openActivityLink(const std::optional<QString>& urlString);

    // ---- The "More Info" rows ----
    // The rows of the listing's current fields, each a title and its value's text. The commission and
    // building-rule rows are for agents only: other users get the first six kinds of row.
    static QList<Property::InfoItem> moreInfoItemsOf(Property& listing);
    // The rows of `listing`, worked out when first asked for and kept for it until they are worked out again
    // (recalculateMoreInfoItems(), or another listing asked for); none without a listing.
    const QList<Property::InfoItem>& moreInfoItems(const std::shared_ptr<Property>& listing);
    void recalculateMoreInfoItems(const std::shared_ptr<Property>& listing);

private:
    std::shared_ptr<Property> m_moreInfoListing;
    QList<Property::InfoItem> m_moreInfoItems;
};

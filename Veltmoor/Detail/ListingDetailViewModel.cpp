/*
 * Turns a Property into the texts, colours and decisions that the unit-history lists and the "More
 * Info" rows show, and loads a Property by number. The methods that read histories go through
 * unitHistories(), which picks sales or rentals by the toggle, so a new toggle value or property
 * takes effect at the next call. The "More Info" rows work the other way: they are built once for
 * a listing and kept, so a listing changed in place needs recalculateMoreInfoItems() before its
 * rows are read again.
 */
#include "Veltmoor/Detail/ListingDetailViewModel.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/PercentFormatter.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Activity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/Json.h"
#include "platform/core/Localization.h"

#include <QUrl>

// The toggle's initialiser reads the member, since the parameter has been moved from by then. That
// works because property is declared before salesAndRentalsToggleSelection in the class, and
// members are initialised in order of declaration. A null listing starts on sales.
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
    // Without a listing the list is empty, so the counts are 0 and the lookups below fall back to
    // default values.
    if (!property)
        return {};
    return salesAndRentalsToggleSelection == ListingTypeClass::rentals ? property->unitRentalHistories()
                                                                       : property->unitSaleHistories();
}

// Static, and its closures capture copies only, so no view model has to outlive the request.
APIClient::RequestHandle ListingDetailViewModel::fetchListingDetail(qint64 listingId,
    std::function<void(std::shared_ptr<Property>)> successHandler,
    std::function<void(const platform::Error&)> errorHandler)
{
    return APIClient::sharedClient().listingDetailsAppend(
        listingId,
        [listingId, successHandler, errorHandler](const QJsonObject& answer) {
            // An answer about another listing must not be shown, tagged or shared as this one.
            if (platform::json::integer(answer, u"id") != listingId) {
                // Either handler may be left empty; calling an empty std::function would throw.
                if (errorHandler)
                    errorHandler(APIClient::couldNotParseError(answer));
                return;
            }
            auto listing = std::make_shared<Property>(answer);
            // The same decimal text that verticalSeparator() and listingToOpen() build from a
            // history's listing number, so ids can be compared as strings.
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
    // value() gives a default-built History for a section out of range, where at() needs a valid
    // index. The result is a copy, since the list itself is a temporary.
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
    // The text and its direction come as a pair or not at all, so no caller has to draw a change
    // without knowing whether it rose.
    if (!text || !increase)
        return std::nullopt;
    return std::make_pair(*text, *increase);
}

UnitHistoryVerticalSeparator ListingDetailViewModel::verticalSeparator(
    const platform::IndexPath& path, const QString& shownObjectId) const
{
    const QList<History> histories = unitHistories();
    const History history = histories.value(path.section);
    // With 3 events the last row is 2. An empty history gives -1, which no valid row equals.
    const bool lastActivity = path.row == int(history.activities.size()) - 1;
    const bool lastHistory = path.section == int(histories.size()) - 1;
    // A history without a listing number is compared as "0", so it takes the accent colour only if
    // the shown id is "0".
    const bool shownListing = QString::number(history.listingID().value_or(0)) == shownObjectId;
    UnitHistoryVerticalSeparator separator;
    separator.circleColor = shownListing ? UIColor::tradewindLight() : UIColor::lightGray230();
    // Must follow circleColor, which it copies inside a history. Take two histories of 3 events
    // each: row 1 of section 0 gets a solid line in its circle's colour, row 2 a dotted grey one
    // leading to section 1, and row 2 of section 1 has showLine false.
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

// ---- The "More Info" rows ----

namespace {

QString wholeText(qint64 value)
{
    return QString::number(value);
}

QString twoDecimalPercent(double value)
{
    // The value is already in percent, not a fraction: 2.5 becomes "2.50%".
    return QString::asprintf("%.2f", value) + u'%';
}

// The members' names in a fixed order, so the same listing always shows the same text.
template<typename T, std::size_t N> QString setText(const QSet<T>& set, const T (&order)[N])
{
    QStringList names;
    // Walks the array, not the set, because QSet has no defined order. A member missing from the
    // array is left out of the text, so a new enum value must be added to the order passed in.
    for (const T& member : order)
        if (set.contains(member))
            names.append(Property::rawValue(member));
    return names.join(QStringLiteral(", "));
}

QString upperLocalized(const QString& key)
{
    return platform::localized(key, key).toUpper();
}

} // namespace

// Rows appear in the order of the checks below, and a missing field adds none. Position also
// decides who sees a row: what is added above the role check is for everyone, what is added after
// it for agents only.
QList<Property::InfoItem> ListingDetailViewModel::moreInfoItemsOf(Property& listing)
{
    QList<Property::InfoItem> items;
    auto add = [&](const QString& title, const QString& value) { items.append({ title, value }); };
    auto& currency = Constants::sharedFullCurrencyFormatter();
    auto& percent = Constants::Percent::Formatter();

    // Only presence is tested, so 0 days still makes a row.
    if (const auto days = listing.daysOnMarket())
        add(QStringLiteral("DAYS ON MARKET"), wholeText(*days));
    if (listing.hoaFee && *listing.hoaFee != platform::Decimal(0)) {
        if (const auto fee = currency.string(*listing.hoaFee)) {
            // Codes 550 and 530 choose the maintenance wording; another code or none chooses
            // common charges. The coop further down is a separate test on propertyTypeValue, so a
            // change to one does not reach the other.
            const bool coop
                = listing.propertyTypeCode && (*listing.propertyTypeCode == 550 || *listing.propertyTypeCode == 530);
            add(coop ? upperLocalized(QStringLiteral("Monthly Maintenance"))
                     : upperLocalized(QStringLiteral("Monthly Common Charges")),
                *fee);
        }
    }
    if (listing.taxDeductible && *listing.taxDeductible != 0)
        add(platform::localized(QStringLiteral("TAX DEDUCTIBLE"), QStringLiteral("TAX DEDUCTIBLE")),
            wholeText(*listing.taxDeductible) + u'%');
    if (listing.realEstateTax && *listing.realEstateTax != 0) {
        if (const auto taxText = currency.string(platform::Decimal(*listing.realEstateTax)))
            add(upperLocalized(QStringLiteral("Monthly Property Tax")), *taxText);
    }
    if (listing.rooms && *listing.rooms > 0)
        add(QStringLiteral("Number of Rooms"), wholeText(*listing.rooms));
    if (listing.taxDeductibleExp)
        add(QStringLiteral("TAX BENEFIT"), *listing.taxDeductibleExp);

    // The server sends commission terms to agents only; this check keeps them off other users'
    // screens should an answer carry them anyway.
    const UserManager& users = UserManager::sharedManager();
    if (users.currentUserRole() != Role::Broker)
        return items;

    if (listing.buyerCommissionPercent && *listing.buyerCommissionPercent > 0)
        add(QStringLiteral("BUYER'S AGENT COMMISSION"), twoDecimalPercent(*listing.buyerCommissionPercent));
    if (listing.commissionRemarks && !listing.commissionRemarks->isEmpty())
        add(QStringLiteral("COMMISSION NOTES"), *listing.commissionRemarks);
    // Shown only to agents whose brokerage has the listing's brokerage name. The names must match
    // exactly, case included, and a missing user, brokerage or name drops the row.
    if (listing.totalCommissionPercent && *listing.totalCommissionPercent > 0 && listing.brokerageName()) {
        const std::shared_ptr<User> user = users.currentUser();
        const std::shared_ptr<Brokerage> brokerage = user ? user->brokerage() : nullptr;
        if (brokerage && brokerage->name() && *brokerage->name() == *listing.brokerageName())
            add(QStringLiteral("TOTAL COMMISSION"), twoDecimalPercent(*listing.totalCommissionPercent));
    }
    if (listing.commissionType() && !listing.commissionType()->isEmpty())
        add(QStringLiteral("COMMISSION TYPE"), *listing.commissionType());
    // Presence is tested here, not the answer: a known false makes a row too, while an unknown one
    // makes none. The other rows that use toYesNoString() work the same way.
    if (listing.buildingPets)
        add(QStringLiteral("Pets Allowed"), BoolExtension::toYesNoString(*listing.buildingPets));
    if (listing.maxFinancingPercent && *listing.maxFinancingPercent > 0) {
        if (const auto text = percent.string(*listing.maxFinancingPercent))
            add(QStringLiteral("Maximum Financing"), *text);
    }
    // Chooses "Flip Tax" or "Transfer Fee" for the next three rows; a listing without a type gets
    // "Transfer Fee".
    const bool coop = listing.propertyTypeValue
        && (*listing.propertyTypeValue == PropertyType::coop || *listing.propertyTypeValue == PropertyType::condop);
    if (listing.flipTaxPercent && *listing.flipTaxPercent > 0) {
        if (auto text = percent.string(*listing.flipTaxPercent)) {
            // Avoids a doubled sign: "2" becomes "2%", and "2%" stays as it is.
            if (!text->contains(u'%'))
                text->append(u'%');
            add(coop ? QStringLiteral("Flip Tax Percent") : QStringLiteral("Transfer Fee Percent"), *text);
        }
    }
    if (listing.flipTaxDollarAmount && *listing.flipTaxDollarAmount > 0) {
        if (const auto text = currency.string(*listing.flipTaxDollarAmount))
            add(coop ? QStringLiteral("Flip Tax Amount") : QStringLiteral("Transfer Fee Amount"), *text);
    }
    if (listing.flipTaxDescription && !listing.flipTaxDescription->isEmpty()) {
        const QString upper = listing.flipTaxDescription->toUpper();
        // Drops two placeholder texts whatever their case, but only as the whole text: "None." is
        // dropped, while "None. See notes" is shown, in its own casing.
        if (upper != QLatin1String("NONE.") && upper != QLatin1String("--NO--"))
            add(coop ? QStringLiteral("Flip Tax") : QStringLiteral("Transfer Fee"), *listing.flipTaxDescription);
    }
    if (listing.buildingShareCount)
        add(QStringLiteral("Number of Shares"), wholeText(*listing.buildingShareCount));
    if (listing.parentsCanBuyForKids)
        add(QStringLiteral("Parents For Kids"), BoolExtension::toYesNoString(*listing.parentsCanBuyForKids));
    if (listing.sublettingAllowed)
        add(QStringLiteral("Subletting Allowed"), BoolExtension::toYesNoString(*listing.sublettingAllowed));
    if (listing.rentingAllowed)
        add(QStringLiteral("Renting Allowed"), BoolExtension::toYesNoString(*listing.rentingAllowed));
    if (const auto sponsor = listing.sponsorSaleTitle())
        add(*sponsor, QStringLiteral("YES"));
    if (listing.boardApprovalNeeded)
        add(QStringLiteral("Board Approval Required"), BoolExtension::toYesNoString(*listing.boardApprovalNeeded));
    static const Property::KitchenType kitchenOrder[] = { Property::KitchenType::Galley, Property::KitchenType::EatIn };
    static const Property::ExposureType exposureOrder[] = { Property::ExposureType::Northern,
        Property::ExposureType::Southern, Property::ExposureType::Eastern, Property::ExposureType::Western };
    static const Property::ViewType viewOrder[] = { Property::ViewType::CentralPark, Property::ViewType::Park,
        Property::ViewType::Skyline, Property::ViewType::Water };
    if (!listing.kitchenTypes.isEmpty())
        add(QStringLiteral("Kitchen"), setText(listing.kitchenTypes, kitchenOrder));
    if (!listing.exposures.isEmpty())
        add(QStringLiteral("Exposures"), setText(listing.exposures, exposureOrder));
    if (!listing.views.isEmpty())
        add(QStringLiteral("Views"), setText(listing.views, viewOrder));
    if (listing.floorNumber)
        add(QStringLiteral("Floor"), wholeText(*listing.floorNumber));
    return items;
}


const QList<Property::InfoItem>& ListingDetailViewModel::moreInfoItems(const std::shared_ptr<Property>& listing)
{
    // Compares pointers, not contents, so an edit of the same Property keeps the old rows. Before
    // the first listing, a null argument equals the null member and the empty list is returned.
    if (listing != m_moreInfoListing)
        recalculateMoreInfoItems(listing);
    // A reference to the member: the next recalculation replaces what it refers to, so copy the
    // list to keep the rows.
    return m_moreInfoItems;
}

void ListingDetailViewModel::recalculateMoreInfoItems(const std::shared_ptr<Property>& listing)
{
    // Keeping the shared_ptr holds the listing alive, so a later listing cannot get the same
    // address and be taken for this one.
    m_moreInfoListing = listing;
    m_moreInfoItems = listing ? moreInfoItemsOf(*listing) : QList<Property::InfoItem>();
}

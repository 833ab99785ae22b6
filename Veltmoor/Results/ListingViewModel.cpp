#include "Veltmoor/Results/ListingViewModel.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/Json.h"
#include "platform/net/UrlError.h"

#include <cmath>

const QString ListingViewModel::retrieveErrorDomain = QStringLiteral("ERROR: Could not retrieve page");

namespace {

const QString supersededKey = QStringLiteral("superseded");
constexpr int pageSize = 20;
const QString separator = QStringLiteral("  |  ");

platform::Error refusal()
{
    return platform::Error(ListingViewModel::retrieveErrorDomain, 0);
}

} // namespace

void ListingViewModel::setAnnotationProperties(const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    m_annotationProperties = items;
    m_annotationPropertyIDs.clear();
    for (const auto& item : items) {
        if (item && item->itemId)
            m_annotationPropertyIDs.append(*item->itemId);
    }
}

bool ListingViewModel::canRetrievePage(qint64 page) const
{
    return page == 1 || (page >= 2 && page <= totalPages);
}

bool ListingViewModel::isSuperseded(const platform::Error& error)
{
    return isCancellation(error) && error.userInfo.value(supersededKey).toBool();
}

bool ListingViewModel::isCancellation(const platform::Error& error)
{
    return error.domain == platform::UrlError::domain && error.code == platform::UrlError::cancelled;
}

ListingViewModel::Completion ListingViewModel::guarded(quint64 generation, Completion completion)
{
    std::weak_ptr<int> alive = m_alive;
    return [this, alive, generation, completion = std::move(completion)](APIResponse<SearchResults> response) {
        if (alive.expired()) {
            if (completion)
                completion(std::move(response));
            return;
        }
        if (generation != m_generation) {
            // A newer request started before this answer was handled: its page must not land.
            if (completion)
                completion(APIResponse<SearchResults>::error(platform::Error(
                    platform::UrlError::domain, platform::UrlError::cancelled, { { supersededKey, true } })));
            return;
        }
        m_running = false;
        if (completion)
            completion(std::move(response));
    };
}

void ListingViewModel::retrievePage(int page, std::optional<PropertySortingKey> sorting,
    std::shared_ptr<SearchModel> searchModel, Completion completionHandler)
{
    if (!canRetrievePage(page) || !searchModel) {
        if (completionHandler)
            completionHandler(APIResponse<SearchResults>::error(refusal()));
        return;
    }
    const PropertySortingKey sortKey = sorting.value_or(SearchModelManager::sharedManager().currentSort());

    // One request at a time: the running one is overtaken.
    if (fetchRequest)
        fetchRequest->cancel();
    fetchRequest.reset();
    const quint64 generation = ++m_generation;
    m_running = true;
    Completion completion = guarded(generation, std::move(completionHandler));

    const std::shared_ptr<Region> region = Region::sharedInstance();
    if (region && region->citiesCount() != 0) {
        sendRequest(generation, page, sortKey, std::move(searchModel), std::move(completion));
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    Region::initializeRegion([this, alive, generation, page, sortKey, searchModel, completion](bool) mutable {
        if (alive.expired()) {
            completion(APIResponse<SearchResults>::error(
                platform::Error(platform::UrlError::domain, platform::UrlError::cancelled)));
            return;
        }
        if (generation == m_generation && m_cancelledGeneration == generation) {
            completion(APIResponse<SearchResults>::error(
                platform::Error(platform::UrlError::domain, platform::UrlError::cancelled)));
            return;
        }
        if (generation != m_generation) {
            completion(APIResponse<SearchResults>::error(platform::Error())); // turned into the superseded error
            return;
        }
        // Whatever the geography load reports, the page goes out in the sort it was asked in.
        sendRequest(generation, page, sortKey, std::move(searchModel), std::move(completion));
    });
}

void ListingViewModel::sendRequest(quint64 generation, int page, PropertySortingKey sortKey,
    std::shared_ptr<SearchModel> searchModel, Completion completion)
{
    Q_UNUSED(generation);
    if (displayingAnnotationGroup)
        fetchRequest = fetchForAnnotationGroup(page, sortKey, std::move(completion));
    else
        fetchRequest = BaseViewModel::fetch(page, sortKey, *searchModel, std::move(completion));
}

APIClient::RequestHandle ListingViewModel::fetchForAnnotationGroup(
    int page, PropertySortingKey sortKey, Completion completion)
{
    const int offset = (page - 1) * Constants::Properties::PageSize;
    return APIClient::sharedClient().searchPropertiesByID(
        m_annotationPropertyIDs, sortKey, offset, std::move(completion));
}

void ListingViewModel::cancelRequest()
{
    if (!m_running)
        return;
    if (fetchRequest)
        fetchRequest->cancel();
    else
        m_cancelledGeneration = m_generation;
}

// ---- Selection

void ListingViewModel::setProperties(const QList<std::shared_ptr<Property>>& properties, bool selectAll)
{
    for (const auto& property : properties) {
        if (!property)
            continue;
        property->isSelected = selectAll;
        updateHashedID(property->objectId(), selectAll);
    }
    if (reloadClosure)
        reloadClosure();
}

void ListingViewModel::updateHashedID(const QString& id, bool selected)
{
    if (selected)
        hashSelection.insert(id, 0);
    else
        hashSelection.remove(id);
}

QStringList ListingViewModel::hashedIDs() const
{
    return hashSelection.keys();
}

void ListingViewModel::clearHashedSelectedProperties(const QList<std::shared_ptr<Property>>& properties)
{
    setProperties(properties, false);
    hashSelection.clear();
    hashSelection.squeeze();
}

QList<std::shared_ptr<Property>> ListingViewModel::getSelectedProperties(
    const QList<std::shared_ptr<Property>>& from) const
{
    QList<std::shared_ptr<Property>> selected;
    for (const auto& property : from) {
        if (property && hashSelection.contains(property->objectId()))
            selected.append(property);
    }
    return selected;
}

QList<std::shared_ptr<Property>> ListingViewModel::copySelectedProperties(
    const QList<std::shared_ptr<Property>>& from) const
{
    QList<std::shared_ptr<Property>> copies;
    for (const auto& property : getSelectedProperties(from)) {
        if (std::shared_ptr<Property> copy = property->copy())
            copies.append(copy);
    }
    return copies;
}

QList<Entity> ListingViewModel::getSelectedEntities(const QList<std::shared_ptr<Property>>& from) const
{
    QList<Entity> entities;
    for (const auto& property : getSelectedProperties(from))
        entities.append(Entity(property));
    return entities;
}

QList<Entity> ListingViewModel::copySelectedEntities(const QList<std::shared_ptr<Property>>& from) const
{
    QList<Entity> entities;
    for (const auto& property : copySelectedProperties(from))
        entities.append(Entity(property));
    return entities;
}

bool ListingViewModel::isSelected(const Property& property)
{
    return property.isSelected;
}

// ---- Row texts

std::optional<QString> ListingViewModel::address(const Property& property) const
{
    return property.address;
}

QString ListingViewModel::addressAccessibilityID(const Property& property) const
{
    return QStringLiteral("ADDRESS: ") + property.address.value_or(QStringLiteral("N/A")) + u' ' + property.objectId();
}

std::optional<QString> ListingViewModel::neighborhood(const Property& property) const
{
    return property.neighborhood;
}

QString ListingViewModel::neighborhoodAccessibilityID(const Property& property) const
{
    return QStringLiteral("NEIGHBORHOOD: ") + property.neighborhood.value_or(QStringLiteral("N/A")) + u' '
        + property.objectId();
}

std::optional<QString> ListingViewModel::price(const Property& property) const
{
    std::optional<QString> text = Constants::sharedFullCurrencyFormatter().string(property.price);
    if (text && property.isRental && !text->isEmpty())
        *text += QStringLiteral("/MO");
    return text;
}

std::optional<platform::AttributedString> ListingViewModel::priceAttributedSting(const Property& property) const
{
    const std::optional<QString> text = Constants::sharedFullCurrencyFormatter().string(property.price);
    if (!text)
        return std::nullopt;
    platform::AttributedString attributed(*text, StylingExtension::semiBoldAttributes(14, Qt::black));
    if (property.isRental && !text->isEmpty())
        attributed.append(QStringLiteral("/MO"), StylingExtension::semiBoldAttributes(10));
    return attributed;
}

QString ListingViewModel::priceAccessibilityID(const Property& property) const
{
    return QStringLiteral("PRICE: ") + property.price.toString() + u' ' + property.objectId();
}

std::optional<QString> ListingViewModel::bedText(const Property& property)
{
    if (property.beds && *property.beds > 0)
        return QString::number(*property.beds) + QStringLiteral(" BD");
    if (property.propertyTypeCode && !Constants::townHouseCodes().contains(int(*property.propertyTypeCode)))
        return QStringLiteral("STUDIO");
    return std::nullopt;
}

std::optional<QString> ListingViewModel::bathNumberText(const Property& property)
{
    if (!property.baths || !(*property.baths > 0) || !std::isfinite(*property.baths))
        return std::nullopt;
    const double baths = *property.baths;
    if (std::fmod(baths, 1.0) == 0)
        return QString::number(qint64(baths));
    return StringExtension::stringByReplacingQuarterFractions(platform::json::shortestText(baths));
}

std::optional<QString> ListingViewModel::sqftNumberText(const Property& property)
{
    if (!property.sqft)
        return std::nullopt;
    // One formatter for every row: making one costs more than all the row's other texts.
    static const SimpleDecimalFormatter formatter;
    const std::optional<QString> text = formatter.string(double(*property.sqft));
    if (!text || *text == QLatin1String("0"))
        return std::nullopt;
    return text;
}

QString ListingViewModel::basicInfoText(const Property& property)
{
    QString info = bedText(property).value_or(QString());
    auto add = [&info](const QString& part) {
        if (!info.isEmpty())
            info += separator;
        info += part;
    };
    if (const std::optional<QString> baths = bathNumberText(property))
        add(*baths + QStringLiteral(" BA"));
    if (const std::optional<QString> size = sqftNumberText(property))
        add(property.sqftPrefix() + *size + QStringLiteral(" FT2"));
    return info;
}

std::optional<QString> ListingViewModel::exclusiveText(const Property& property)
{
    return exclusiveText(property, QStringLiteral(" EXCLUSIVE"), QStringLiteral(" CO-EXCLUSIVE"));
}

std::optional<QString> ListingViewModel::exclusiveText(
    const Property& property, const QString& exclusiveSuffix, const QString& coexclusiveSuffix)
{
    const UserManager& users = UserManager::sharedManager();
    if (users.currentUserRole() != Role::Broker || !property.brokerageID)
        return std::nullopt;
    const std::shared_ptr<Brokerage> brokerage = users.currentUserBrokerage();
    if (!brokerage || QString::number(*property.brokerageID) != brokerage->objectId() || !brokerage->shortName())
        return std::nullopt;
    return *brokerage->shortName() + (property.coexclusive.value_or(false) ? coexclusiveSuffix : exclusiveSuffix);
}

std::optional<QString> ListingViewModel::bed(const Property& property) const
{
    return bedText(property);
}

std::optional<QString> ListingViewModel::bath(const Property& property) const
{
    const std::optional<QString> number = bathNumberText(property);
    return number ? std::optional<QString>(*number + QStringLiteral(" BA")) : std::nullopt;
}

std::optional<QString> ListingViewModel::sqft(const Property& property) const
{
    const std::optional<QString> size = sqftNumberText(property);
    return size ? std::optional<QString>(property.sqftPrefix() + *size + QStringLiteral(" FT2")) : std::nullopt;
}

QString ListingViewModel::basicInfo(const Property& property) const
{
    return basicInfoText(property);
}

QString ListingViewModel::basicInfoAccessibilityID(const Property& property) const
{
    return QStringLiteral("INFO: ") + basicInfo(property) + u' ' + property.objectId();
}

QString ListingViewModel::status(const Property& property) const
{
    return property.shownStatus().bannerText();
}

std::optional<QString> ListingViewModel::openHouse(const Property& property) const
{
    return property.openHouseBadge();
}

std::optional<QString> ListingViewModel::exclusive(const Property& property) const
{
    return exclusiveText(property);
}

std::optional<QString> ListingViewModel::propertyType(const Property& property) const
{
    std::optional<QString> type = property.displayPropertyType();
    // A kind the visible types do not name (commercial, land, other): the listing's own word for it, as a
    // building's row gives its own, so that the row never names the neighbourhood alone.
    if (!type || type->isEmpty())
        type = property.propertyType ? std::optional<QString>(property.propertyType->trimmed()) : std::nullopt;
    if (!type || type->isEmpty())
        return std::nullopt;
    return type->toUpper();
}

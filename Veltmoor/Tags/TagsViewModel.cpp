/*
 * Fetches the listings and buildings that carry given tags page by page, and turns each item into
 * the texts of its row. A page starts in requestEntitiesPage, goes out through fetchEntities, and
 * its answer is stored by takeEntitiesAnswer before pageAnswered works out the page count from it.
 * Two guards watch over late callbacks: a weak pointer that expires with the model, and a serial
 * number that changes with each new or cancelled page request. The paging state moves separately,
 * through restartPaging, takeNextPage, pageAnswered and pageFailed, so the caller has to take a
 * page number before asking for that page. The row texts hold no state: they read the item's
 * listing or building and fall back to no text.
 */
#include "Veltmoor/Tags/TagsViewModel.h"

#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/EntitiesResponse.h"
#include "VeltmoorUtils/Enums/PropertyType.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"

#include <QJsonArray>

#include <algorithm>
#include <climits>
#include <utility>

TagsViewModel::~TagsViewModel()
{
    // Plain cancelEntitiesRequest would run the completion with true from inside the destructor;
    // this form drops it first.
    forgetEntitiesRequest();
}

QVariantMap TagsViewModel::entitiesParameters(
    int page, int pageSize, const QList<Tag>& tagList, const std::optional<QString>& type) const
{
    QVariantMap parameters { { QStringLiteral("current_page"), page }, { QStringLiteral("page_size"), pageSize },
        { QStringLiteral("sort_by"), EntitySorting::sortByParam(entitySortingKey) },
        { QStringLiteral("order"), EntitySorting::orderParam(entitySortingKey) } };
    // Without a type the key is absent altogether, rather than sent with an empty value.
    if (type)
        parameters.insert(QStringLiteral("type"), *type);
    // Each name is one value of its own "tags[]" pair, encoded once by the query builder, so "&" or "="
    // in a name cannot end it. A name with no encoding (a lone surrogate) is left out rather than sent raw.
    QStringList names;
    for (const Tag& tag : tagList) {
        // The encoding serves only as a test and its result is discarded: the raw name goes into
        // the list, since encoding it here as well would encode it twice.
        if (platform::text::percentEncode(tag.originalName, platform::text::AllowedCharacters::unreserved()))
            names.append(tag.originalName);
    }
    if (!names.isEmpty())
        parameters.insert(QStringLiteral("tags[]"), names);
    return parameters;
}

TagsViewModel::RequestHandle TagsViewModel::fetchEntities(int page, int pageSize, const QList<Tag>& tagList,
    const std::optional<QString>& type, SuccessClosure successClosure, ErrorClosure errorClosure)
{
    // The answer may arrive after the model is gone. The weak pointer is copied into the callback,
    // which can test it without touching this.
    std::weak_ptr<int> alive = m_entitiesAlive;
    return getTaggableItems(
        entitiesParameters(page, pageSize, tagList, type),
        [this, alive, page, successClosure = std::move(successClosure)](const QJsonObject& answer) {
            // This guard covers the success path only. errorClosure is handed on as it is, so a
            // caller whose closure uses the model must bring its own check, as requestEntitiesPage
            // does.
            if (alive.expired())
                return;
            // Stored before successClosure runs, because pageAnswered, called from there, reads
            // the fresh totalEntities.
            takeEntitiesAnswer(page, answer);
            if (successClosure)
                successClosure();
        },
        std::move(errorClosure));
}

void TagsViewModel::takeEntitiesAnswer(int page, const QJsonObject& answer)
{
    auto count = [&answer](const char16_t* key) {
        // A missing count is taken as 0. The clamp keeps each term within int range, so the 64-bit
        // sum below cannot overflow: 2000000000 + 2000000000 makes 4000000000, which is then
        // stored as 2147483647.
        return std::clamp<qint64>(platform::json::integer(answer, key).value_or(0), INT_MIN, INT_MAX);
    };
    // Two counts near the top of the range add up past it: the total saturates instead of wrapping.
    totalEntities = int(std::clamp<qint64>(count(u"total_listings") + count(u"total_buildings"), INT_MIN, INT_MAX));
    // Cleared only now that page 1 has answered, so the earlier items stay in place while the
    // request is out.
    if (page == 1)
        entities.clear();
    // A missing array counts as an empty one: page 1 then leaves entities empty, and a later page
    // adds nothing.
    const QJsonArray taggables = platform::json::array(answer, u"taggables").value_or(QJsonArray());
    for (const QJsonValue& element : taggables) {
        if (!element.isObject())
            continue;
        // An element that gives no entity is skipped without lowering totalEntities, so entities
        // can end up shorter than the server's total.
        if (std::optional<Entity> entity = entityFromRawData(element.toObject()))
            entities.append(*entity);
    }
}

// ---- The page request out

void TagsViewModel::requestEntitiesPage(
    int page, const QList<Tag>& tagList, std::function<void(bool)> completion, PageHandlers handlers)
{
    // Taking a new number makes the callbacks of earlier requests stale: once request 5 is asked
    // for, those made here for request 4 find 4 != 5 and return.
    const quint64 serial = ++m_entitiesSerial;
    // An earlier completion still held here is replaced without being called. Call
    // cancelEntitiesRequest first if it has to hear of the end.
    m_entitiesCompletion = std::move(completion);
    std::weak_ptr<int> alive = m_entitiesAlive;
    m_entitiesRequest = fetchEntities(
        page, tagList,
        [this, alive, serial, page, answered = std::move(handlers.answered)] {
            // The order matters: m_entitiesSerial is a member, so it may be read only once the
            // model is known to be alive.
            if (alive.expired() || serial != m_entitiesSerial)
                return;
            // Released before any handler runs, so hasEntitiesRequestInFlight already says false
            // to them.
            m_entitiesRequest.reset();
            pageAnswered(page);
            if (answered)
                answered(page);
            // The handler is outside code and may have destroyed the model, so the members below
            // need a second check.
            if (alive.expired())
                return;
            // The member is emptied before the call, so a completion that asks for another page
            // can store its own without losing it here. Nothing of the model is touched after the
            // call.
            auto done = std::exchange(m_entitiesCompletion, nullptr);
            if (done)
                done(true);
        },
        [this, alive, serial, failed = std::move(handlers.failed),
            unheard = std::move(handlers.unheardFailure)](const platform::Error& error) {
            if (alive.expired() || serial != m_entitiesSerial)
                return;
            m_entitiesRequest.reset();
            // Steps the paging back before the handlers run, so a retry from one of them gets the
            // same page number again.
            pageFailed();
            if (failed)
                failed();
            if (alive.expired())
                return;
            auto done = std::exchange(m_entitiesCompletion, nullptr);
            const bool cancelled = error.code == Constants::HTTPClient::ErrorCode::Cancelled;
            if (done) {
                // A cancellation is reported as true and a real failure as false. Either way the
                // completion has heard of it, so unheardFailure stays silent.
                done(cancelled);
                return;
            }
            if (!cancelled && unheard)
                unheard(error);
        });
}

void TagsViewModel::cancelEntitiesRequest()
{
    // Raised first, so a callback of the dropped request no longer matches the serial, whatever
    // happens to the request itself.
    ++m_entitiesSerial;
    if (m_entitiesRequest) {
        // Never completes: nothing of its answer reaches the model or the list.
        m_entitiesRequest->cancelWithoutCompletion();
        m_entitiesRequest.reset();
    }
    currentlyFetchingEntities = false;
    // Runs last, when the request, the flag and the stored completion are already cleared. A
    // completion that cancels again therefore finds nothing to call and cannot loop.
    if (auto completion = std::exchange(m_entitiesCompletion, nullptr))
        completion(true);
}

void TagsViewModel::forgetEntitiesRequest()
{
    // Must come before the cancel, which would otherwise find the completion and call it.
    m_entitiesCompletion = nullptr;
    cancelEntitiesRequest();
}

// ---- Paging

int TagsViewModel::calculateMaxPage(int total)
{
    const int size = Constants::Tags::PageSize;
    if (total <= 0)
        return 0;
    // Rounds up by the remainder instead of adding size - 1 first, which could overflow for a
    // total near INT_MAX. With a page size of 20, 45 items give 2 + 1 = 3 pages and 40 give 2.
    return total / size + (total % size ? 1 : 0);
}

void TagsViewModel::restartPaging()
{
    // With 0 asked and 1 allowed, the next takeNextPage returns page 1 even though no count is
    // known yet.
    currentPage = 0;
    maxPage = 1;
    currentlyFetchingEntities = true;
}

std::optional<int> TagsViewModel::takeNextPage()
{
    // After page 1 has answered with a maximum of 3, calls return 2 and 3, then none. An empty
    // result sets the maximum to 0, so page 1 is also the last.
    if (currentPage >= maxPage) {
        maxPage = 1;
        currentlyFetchingEntities = false;
        return std::nullopt;
    }
    currentlyFetchingEntities = true;
    return ++currentPage;
}

void TagsViewModel::pageAnswered(int page)
{
    currentlyFetchingEntities = false;
    // Later pages leave the page count as page 1 set it, even if their answers carry a different
    // total.
    if (page != 1)
        return;
    totalEntitiesForSearch = totalEntities;
    maxPage = calculateMaxPage(totalEntitiesForSearch);
}

void TagsViewModel::pageFailed()
{
    currentlyFetchingEntities = false;
    // If page 3 failed, currentPage goes back to 2 and takeNextPage returns 3 again. The floor of
    // 0 keeps the next page from falling below 1.
    currentPage = std::max(0, currentPage - 1);
}

// ---- Row texts of an item

std::optional<QString> TagsViewModel::openHouse(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::openHouse(*property);
    return std::nullopt;
}

TagsViewModel::StatusTexts TagsViewModel::status(const Entity& entity) const
{
    const auto property = entity.property();
    if (!property)
        return { std::nullopt, std::nullopt, std::nullopt };
    // The label may be absent while both colours are still returned, so the three parts have to be
    // tested separately.
    std::optional<QString> label = property->shownStatus().labelText();
    if (label)
        label = label->toUpper();
    return { label, property->shownStatus().textColor(), property->shownStatus().backgroundColor() };
}

std::optional<QString> TagsViewModel::exclusive(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::exclusive(*property);
    // A building has no text of this kind, so its average sale price takes the place in the row.
    if (const auto building = entity.building())
        return averagePrice(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::buildingAvgPrice(const Entity& entity) const
{
    // Looks at the building alone, unlike exclusive, which prefers the listing's text when there
    // is one.
    if (const auto building = entity.building())
        return averagePrice(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::address(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::address(*property);
    if (const auto building = entity.building())
        return address(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::propertyType(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::propertyType(*property);
    if (const auto building = entity.building())
        return propertyType(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::neighborhood(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::neighborhood(*property);
    if (const auto building = entity.building())
        return neighborhood(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::price(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::price(*property);
    // The price place shows a building's number of active listings; priceAttributedSting makes the
    // same choice for the styled text.
    if (const auto building = entity.building())
        return activeListingCount(*building);
    return std::nullopt;
}

std::optional<platform::AttributedString> TagsViewModel::priceAttributedSting(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::priceAttributedSting(*property);
    if (const auto building = entity.building())
        return activeListingCountAttributedSting(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::bed(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::bed(*property);
    // Buildings reuse the places of a listing's figures: floors for beds here, units for baths,
    // and the year built for the area.
    if (const auto building = entity.building())
        return floors(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::bath(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::bath(*property);
    if (const auto building = entity.building())
        return units(*building);
    return std::nullopt;
}

std::optional<QString> TagsViewModel::sqft(const Entity& entity) const
{
    if (const auto property = entity.property())
        return ListingViewModel::sqft(*property);
    if (const auto building = entity.building())
        return yearBuilt(*building);
    return std::nullopt;
}

// ---- Row texts of a building

std::optional<QString> TagsViewModel::address(const Building& building)
{
    // Only an absent display name falls back to the address; one that is present but empty is
    // returned as it is.
    if (building.displayName)
        return building.displayName;
    return building.displayAddress;
}

std::optional<QString> TagsViewModel::propertyType(const Building& building)
{
    // The service keeps a building's type as the listings' number ("540"): the row names the type it
    // stands for, as a listing's row does ("CONDO"). A code that is no number is shown as it came.
    const std::optional<QString>& code = building.propertyTypeCode;
    if (!code)
        return std::nullopt;
    bool number = false;
    // Spaces around the number are ignored, so " 540 " reads as 540. Digits too large for an int
    // also fail to parse, and the code is then returned unchanged, neither trimmed nor put in
    // capitals.
    const int raw = code->trimmed().toInt(&number);
    if (!number)
        return code;
    const std::optional<PropertyType> type = PropertyType::fromRawValue(raw);
    // A number that matches no PropertyType ends in the same fallback as a type with no visible
    // counterpart.
    const std::optional<VisiblePropertyType> visible
        = type ? VisiblePropertyType::fromPropertyType(*type) : std::nullopt;
    if (visible)
        return visible->toString().toUpper();
    // A kind the listings' types do not show (commercial, land): the building's own word for it.
    if (building.buildingType && !building.buildingType->isEmpty())
        return building.buildingType->toUpper();
    return std::nullopt;
}

std::optional<QString> TagsViewModel::neighborhood(const Building& building)
{
    return building.sectionOfNeighborhood;
}

std::optional<QString> TagsViewModel::averagePrice(const Building& building)
{
    if (!(building.averageSalePrice > 0))
        return std::nullopt;
    FullCurrencyFormatter formatter;
    return formatter.string(building.averageSalePrice);
}

std::optional<platform::AttributedString> TagsViewModel::averagePriceAttributedSting(const Building& building)
{
    FullCurrencyFormatter formatter;
    const std::optional<QString> price = formatter.string(building.averageSalePrice);
    if (!price)
        return std::nullopt;
    platform::AttributedString text(*price, StylingExtension::semiBoldAttributes(17, QColor(Qt::black)));
    text.append(platform::AttributedString(QStringLiteral(" AVG PRICE"), StylingExtension::semiBoldAttributes(12)));
    return text;
}

namespace {

QString activeListingWords(qint64 count)
{
    // pluralize takes an int, so the 64-bit count is capped. Only the choice between singular and
    // plural depends on it, as the number itself is not part of this text.
    const int shown = int(std::min<qint64>(count, INT_MAX));
    return StringExtension::pluralize(QStringLiteral(" ACTIVE LISTING"), shown).toUpper();
}

} // namespace

QString TagsViewModel::activeListingCount(const Building& building)
{
    const qint64 count = building.activeSalesCount;
    if (count <= 0)
        return QString();
    // The number is printed from the full 64-bit count; only the value that picks the plural is
    // capped.
    return StringExtension::pluralize(QString::number(count) + QStringLiteral(" ACTIVE LISTING"),
        int(std::min<qint64>(count, INT_MAX)))
        .toUpper();
}

std::optional<platform::AttributedString> TagsViewModel::activeListingCountAttributedSting(const Building& building)
{
    const qint64 count = building.activeSalesCount;
    if (count <= 0)
        return std::nullopt;
    // Number and words are separate pieces because their sizes differ. The space between them
    // comes from the start of activeListingWords.
    platform::AttributedString text(QString::number(count), StylingExtension::semiBoldAttributes(14, QColor(Qt::black)));
    text.append(platform::AttributedString(activeListingWords(count), StylingExtension::semiBoldAttributes(10)));
    return text;
}

std::optional<QUrl> TagsViewModel::imagesURL(const Building& building)
{
    return building.mainImgURL();
}

std::optional<QString> TagsViewModel::floors(const Building& building)
{
    if (!building.numStories)
        return std::nullopt;
    return QString::number(*building.numStories) + QStringLiteral(" FLOORS");
}

std::optional<QString> TagsViewModel::units(const Building& building)
{
    if (!building.numUnits)
        return std::nullopt;
    return QString::number(*building.numUnits) + QStringLiteral(" UNITS");
}

std::optional<QString> TagsViewModel::yearBuilt(const Building& building)
{
    if (!building.yearBuilt)
        return std::nullopt;
    return QStringLiteral("BUILDING ") + QString::number(*building.yearBuilt);
}

// ---- Selection

void TagsViewModel::setEntities(QList<Entity>& list, bool selectAll)
{
    for (Entity& entity : list) {
        entity.isSelected = selectAll;
        updateHashedID(entity.objectId(), selectAll);
    }
    // Runs after the loop, so a reload sees the whole list already marked.
    if (reloadClosure)
        reloadClosure();
}

void TagsViewModel::clearHashedSelectedEntities(QList<Entity>& list)
{
    setEntities(list, false);
    // The call above removes only the ids of the given list; this also drops those selected from
    // items that are not in it.
    hashSelection.clear();
}

void TagsViewModel::addTag(const Tag& tag)
{
    mutableTags().append(tag);
    // The whole list is sorted again after the append, so the new tag needs no search for its
    // place.
    sortByName(mutableTags());
}

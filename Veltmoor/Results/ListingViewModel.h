#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Views/BaseViewModel.h"
#include "platform/core/AttributedString.h"
#include "platform/core/Error.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class MapPropertyItem;
class Property;
class SearchModel;

// What a results list keeps that is not view state: the pages of a search or of a map cluster's
// listings (an annotation group), the multi-selection kept by listing identifier across pages, and
// the texts of a listing row. The tag screens' view models derive from it.
//
// One request runs at a time: a new page request cancels the running one, and an answer that a newer
// request has overtaken completes with the cancellation error (see isSuperseded()), never with its
// page, so a slow answer for an older search or group cannot land in the list.
class ListingViewModel : public BaseViewModel
{
public:
    using Completion = BaseViewModel::FetchCompletion;

    // The domain of the error a refused page completes with (code 0).
    static const QString retrieveErrorDomain;

    ListingViewModel() = default;

    // When true, pages come from the annotation group's identifiers instead of the search.
    bool displayingAnnotationGroup = false;
    // The page count of the result set shown; every page is allowed until a count is known.
    qint64 totalPages = std::numeric_limits<qint64>::max();

    const QList<qint64>& annotationPropertyIDs() const { return m_annotationPropertyIDs; }
    const QList<std::shared_ptr<MapPropertyItem>>& annotationProperties() const { return m_annotationProperties; }
    // Also rebuilds the identifiers: every item's id in item order, items without one skipped.
    void setAnnotationProperties(const QList<std::shared_ptr<MapPropertyItem>>& items);

    // One key per selected listing, its identifier; the value means nothing.
    QHash<QString, int> hashSelection;
    // Run after every selection change made through setProperties().
    std::function<void()> reloadClosure;
    // The running request, of either kind (search page or annotation-group page).
    APIClient::RequestHandle fetchRequest;

    // Page 1 always (a new search asks for it while the count still is the previous search's),
    // then pages up to totalPages; nothing below 1.
    bool canRetrievePage(qint64 page) const;
    // Fetches `page` of `searchModel` (or of the annotation group) in `sorting` (the search manager's
    // sort when none). Completes exactly once, on the main thread: with the refusal error at once for a
    // refused page or without a search; with the cancellation error when a newer request overtook it.
    // The geography tree is loaded first when it is not yet.
    void retrievePage(int page, std::optional<PropertySortingKey> sorting, std::shared_ptr<SearchModel> searchModel,
        Completion completionHandler);
    // Cancels the running request; it completes with the cancellation error.
    void cancelRequest();
    // True while a request of this view model has not completed yet.
    bool isRequestRunning() const { return m_running; }
    // Whether the error is that of an answer a newer request of the same view model overtook.
    static bool isSuperseded(const platform::Error& error);
    static bool isCancellation(const platform::Error& error);

    // ---- Selection
    void setProperties(const QList<std::shared_ptr<Property>>& properties, bool selectAll);
    void updateHashedID(const QString& id, bool selected);
    QStringList hashedIDs() const;
    int numberOfHashedSelections() const { return int(hashSelection.size()); }
    void clearHashedSelectedProperties(const QList<std::shared_ptr<Property>>& properties);
    // The records of the list that are selected, in list order.
    QList<std::shared_ptr<Property>> getSelectedProperties(const QList<std::shared_ptr<Property>>& from) const;
    QList<std::shared_ptr<Property>> copySelectedProperties(const QList<std::shared_ptr<Property>>& from) const;
    QList<Entity> getSelectedEntities(const QList<std::shared_ptr<Property>>& from) const;
    QList<Entity> copySelectedEntities(const QList<std::shared_ptr<Property>>& from) const;
    static bool isSelected(const Property& property);

    // ---- Row texts; none means the row hides the element
    std::optional<QString> address(const Property& property) const;
    QString addressAccessibilityID(const Property& property) const;
    std::optional<QString> neighborhood(const Property& property) const;
    QString neighborhoodAccessibilityID(const Property& property) const;
    std::optional<QString> price(const Property& property) const;
    std::optional<platform::AttributedString> priceAttributedSting(const Property& property) const;
    QString priceAccessibilityID(const Property& property) const;
    std::optional<QString> bed(const Property& property) const;
    std::optional<QString> bath(const Property& property) const;
    std::optional<QString> sqft(const Property& property) const;
    QString basicInfo(const Property& property) const;
    QString basicInfoAccessibilityID(const Property& property) const;
    QString status(const Property& property) const;
    std::optional<QString> openHouse(const Property& property) const;
    std::optional<QString> exclusive(const Property& property) const;
    std::optional<QString> propertyType(const Property& property) const;

    // The shared pieces of the row texts, also used by the swipeable row.
    // "STUDIO" for a listing without bedrooms whose type code is known and not a town house.
    static std::optional<QString> bedText(const Property& property);
    // The bath count as shown: whole numbers without decimals, quarters as fractions ("2½").
    static std::optional<QString> bathNumberText(const Property& property);
    // The grouped area ("1,250"), none for no area or 0.
    static std::optional<QString> sqftNumberText(const Property& property);
    // Up to three parts joined by "  |  ".
    static QString basicInfoText(const Property& property);
    // "<short name> EXCLUSIVE" or " CO-EXCLUSIVE" for a broker of the listing's brokerage.
    static std::optional<QString> exclusiveText(const Property& property);
    // The same rule with the words the caller shows after the brokerage's short name.
    static std::optional<QString> exclusiveText(
        const Property& property, const QString& exclusiveSuffix, const QString& coexclusiveSuffix);

private:
    // Sends the request for `generation`, once the geography tree is known.
    void sendRequest(quint64 generation, int page, PropertySortingKey sortKey, std::shared_ptr<SearchModel> searchModel,
        Completion completion);
    APIClient::RequestHandle fetchForAnnotationGroup(int page, PropertySortingKey sortKey, Completion completion);
    // The completion that lets only the newest request's answer through.
    Completion guarded(quint64 generation, Completion completion);

    QList<qint64> m_annotationPropertyIDs;
    QList<std::shared_ptr<MapPropertyItem>> m_annotationProperties;
    quint64 m_generation = 0;
    // Set by cancelRequest() while the geography tree loads, before any request was sent.
    quint64 m_cancelledGeneration = 0;
    bool m_running = false;
    // The life token the geography callback checks, so a view model that went is not reached.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

#include "Veltmoor/Search/BuildingSearchViewModel.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Extension/StringHelpers.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/Reachability.h"

#include <QSet>

BuildingSearchViewModel::BuildingSearchViewModel()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_reachabilityObserver = center.addObserver(
        platform::Reachability::changedNotification, [this](const platform::Notification&) { networkStatusChanged(); });
    m_activeObserver = center.addObserver(
        Constants::NotificationKey::AppDidBecomeActive, [this](const platform::Notification&) { networkStatusChanged(); });
}

BuildingSearchViewModel::~BuildingSearchViewModel()
{
    *m_alive = false;
    // Nobody is left to hear the answer.
    if (ongoingRequest)
        ongoingRequest->cancelWithoutCompletion();
}

QStringList BuildingSearchViewModel::tags() const
{
    QStringList names;
    names.reserve(buildings.size());
    for (const Polygon& building : buildings)
        names.append(building.displayName);
    return names;
}

void BuildingSearchViewModel::setSearchResults(const QList<std::shared_ptr<AddressTypeahead>>& results)
{
    m_searchResults = results;
    QSet<qint64> chosen;
    for (const Polygon& building : buildings) {
        if (building.id)
            chosen.insert(*building.id);
    }
    for (const std::shared_ptr<AddressTypeahead>& result : std::as_const(m_searchResults)) {
        if (!result)
            continue;
        if (result->displayAddress)
            StringExtension::trimmedTrailingSpaces(*result->displayAddress);
        result->isTagged = chosen.contains(result->id);
    }
}

void BuildingSearchViewModel::networkStatusChanged()
{
    using Status = platform::Reachability::Status;
    const Status status = platform::Reachability::shared().status();
    currentlyOffline = status == Status::Offline || status == Status::Unknown;
}

void BuildingSearchViewModel::searchTag(
    const QString& query, std::function<void()> reloadData, ErrorClosure errorClosure)
{
    searchKeyword(
        query,
        [this, reloadData = std::move(reloadData)](const QList<std::shared_ptr<AddressTypeahead>>& results) {
            setSearchResults(results);
            if (reloadData)
                reloadData();
        },
        std::move(errorClosure));
}

void BuildingSearchViewModel::searchKeyword(
    const QString& query, ResultsClosure updateResults, ErrorClosure errorClosure)
{
    if (currentlyOffline)
        return;
    currentQuery = query;
    if (ongoingRequest)
        ongoingRequest->cancel();
    std::weak_ptr<bool> alive = m_alive;
    ongoingRequest = APIClient::sharedClient().buildingAddressTypeahead(query,
        [alive, updateResults = std::move(updateResults), errorClosure = std::move(errorClosure)](
            const APIResponse<QList<std::shared_ptr<AddressTypeahead>>>& response) {
            const auto living = alive.lock();
            if (!living || !*living)
                return;
            if (response.isSuccess()) {
                if (updateResults)
                    updateResults(response.value());
            } else if (errorClosure) {
                errorClosure(response.error());
            }
        });
}

void BuildingSearchViewModel::didSelectTag(int position, TagsClosure updateTags, std::function<void(int)> removeAtIndex)
{
    if (position < 0 || position >= m_searchResults.size() || !m_searchResults.at(position))
        return;
    const std::shared_ptr<AddressTypeahead> result = m_searchResults.at(position);
    for (int i = 0; i < buildings.size(); ++i) {
        if (buildings.at(i).id && *buildings.at(i).id == result->id) {
            if (removeAtIndex)
                removeAtIndex(i);
            return;
        }
    }
    result->isTagged = true;
    Polygon building(result->displayAddress.value_or(QString()), {}, UIColor::tradewindLight(),
        TagViewMode::labelAndButton, QString());
    building.id = result->id;
    buildings.append(building);
    if (updateTags)
        updateTags(tags());
}

void BuildingSearchViewModel::removeTag(int position, TagsClosure updateTags)
{
    if (position < 0 || position >= buildings.size())
        return;
    const Polygon removed = buildings.takeAt(position);
    if (removed.id) {
        for (const std::shared_ptr<AddressTypeahead>& result : std::as_const(m_searchResults)) {
            if (result && result->id == *removed.id) {
                result->isTagged = false;
                break;
            }
        }
    }
    if (updateTags)
        updateTags(tags());
}

#pragma once

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Views/BaseViewModel.h"
#include "platform/core/Error.h"
#include "platform/core/NotificationCenter.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

// The model behind the building token picker: the typed text goes to the building typeahead, the hits come
// back marked when their building is already chosen, and tapping a hit adds its building as a token (a
// Polygon without points) or hands back the token to remove. No query goes out while the device is offline.
//
// Every edit of the hits and the chosen buildings happens on the main thread, where the picker reads them,
// and each callback runs after the change it reports.
class BuildingSearchViewModel : public BaseViewModel
{
public:
    using ErrorClosure = std::function<void(const platform::Error&)>;
    using TagsClosure = std::function<void(const QStringList&)>;

    BuildingSearchViewModel();
    ~BuildingSearchViewModel() override;

    // The typeahead request last started; cancelled when the next one starts and when the model goes.
    APIClient::RequestHandle ongoingRequest;
    // The text of the last query sent.
    QString currentQuery;
    // The last reachability check found the device offline (or could not tell).
    bool currentlyOffline = false;
    // The chosen buildings, in the order they were chosen.
    QList<Polygon> buildings;

    // The token texts: the display name of every chosen building, in order.
    QStringList tags() const;
    int numberOfSearchResults() const { return int(m_searchResults.size()); }

    const QList<std::shared_ptr<AddressTypeahead>>& searchResults() const { return m_searchResults; }
    // Replaces the hits; each hit's trailing spaces are cut from its address and it is marked when its
    // building is among the chosen ones.
    void setSearchResults(const QList<std::shared_ptr<AddressTypeahead>>& results);

    // Re-reads the network status.
    void networkStatusChanged();

    // Sends `query`; the answer replaces the hits, then `reloadData` runs. A failure goes to `errorClosure`
    // and leaves the hits as they were. Offline, nothing happens and no callback runs.
    void searchTag(const QString& query, std::function<void()> reloadData, ErrorClosure errorClosure);
    // A tap on hit `position`: when its building is chosen already, `removeAtIndex` gets that token's
    // position (the caller removes it with removeTag); otherwise the building becomes a token and
    // `updateTags` gets the token texts. A position outside the hits does nothing.
    void didSelectTag(int position, TagsClosure updateTags, std::function<void(int)> removeAtIndex);
    // Removes the token at `position`, unmarks the first hit of the same building and hands back the token
    // texts. A position outside the tokens does nothing.
    void removeTag(int position, TagsClosure updateTags);

private:
    using ResultsClosure = std::function<void(const QList<std::shared_ptr<AddressTypeahead>>&)>;
    void searchKeyword(const QString& query, ResultsClosure updateResults, ErrorClosure errorClosure);

    QList<std::shared_ptr<AddressTypeahead>> m_searchResults;
    platform::ObserverToken m_reachabilityObserver;
    platform::ObserverToken m_activeObserver;
    // Answers that arrive after the model is gone find this expired.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

/*
 * Holds what the address step knows: the searched text with its result rows, the two requests that
 * may be running, and the chosen building. The choice is a flag with an id and a neighborhood
 * beside it; editing the address lowers the flag alone, and the public getters hand out the other
 * two only while it is up. The container reads these getters when it collects a draft, and passes
 * a listing in through autopopulate.
 */
#pragma once

#include "Veltmoor/MyListings/Autopopulating.h"
#include "Veltmoor/MyListings/NewListingFeatureGrid.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include <QPointer>

#include <functional>
#include <memory>

class Listing;
class NewListingContainerViewController;

// The first step of the new-listing flow: the agent types the building's address, picks the building
// from the typeahead's list, and switches the building's features on or off. Next goes on once a
// building is chosen.
class NewListingBuildingViewController : public VeltmoorViewController,
                                         public Autopopulating,
                                         private platform::TableViewDataSource,
                                         private platform::TableViewDelegate,
                                         private platform::TextFieldDelegate,
                                         private platform::GestureRecognizerDelegate
{
    Q_OBJECT

public:
    explicit NewListingBuildingViewController(QObject* parent = nullptr);
    ~NewListingBuildingViewController() override;

    NewListingContainerViewController* container() const;

    platform::TableView* tableView() const { return m_tableView; }
    platform::TextField* addressSearchBar() const { return m_addressSearchBar; }
    platform::CollectionView* featureSelectionCollectionView() const { return m_featureGrid.collectionView(); }
    platform::Button* nextButton() const { return m_nextButton; }
    // Stays set after the search is answered, so a non-empty handle does not mean that a search is
    // still running.
    APIClient::RequestHandle addressSearchRequest() const { return m_addressSearchRequest; }
    // Empty unless a building is loading: it is cleared by the answer and by an edit of the
    // address.
    APIClient::RequestHandle buildingRequest() const { return m_buildingRequest; }
    QString currentAddressQuery() const { return m_currentAddressQuery; }
    const QList<std::shared_ptr<AddressTypeahead>>& tableViewDataSourceArray() const { return m_rows; }
    // Every assignment reloads the table.
    void setTableViewDataSourceArray(const QList<std::shared_ptr<AddressTypeahead>>& rows);
    // Becomes true with the answer to the details request, not with the tap on the row.
    bool buildingSelected() const { return m_buildingSelected; }
    const QList<EntityFeature>& featureSelectionCollectionViewDataSourceArray() const { return m_featureGrid.features(); }

    // What the step holds for the draft: the chosen building (none once the address was edited), the
    // address as shown and the building's neighborhood.
    std::optional<qint64> chosenBuildingId() const { return m_buildingSelected ? m_buildingId : std::nullopt; }
    // The text as it stands, chosen or merely typed; empty before the view exists.
    QString addressText() const;
    // Follows the same flag as the id, so a draft never pairs an edited address with the
    // neighborhood of the building chosen before.
    QString chosenNeighborhood() const { return m_buildingSelected ? m_neighborhood : QString(); }

    // Fills the fields from the listing's saved draft, if it has one not yet taken over, and in
    // any case renews the redraw that follows the hiding of the table.
    void autopopulate(const std::shared_ptr<Listing>& forListing) override;

    virtual void nextButtonTapped(QObject* sender = nullptr);
    virtual void addressSearchEdited(QObject* sender);
    virtual void updateSearchResultsWithQuery(const QString& query);
    // Also true before the first search, when there are no rows and no query.
    virtual bool hasSearchResults() const;
    virtual void keyboardWillChangeFrame(const QVariantMap& userInfo);
    virtual void dismissKeyboard(platform::GestureRecognizer* sender);

    // The no-results row, the results and the chosen building's address, as the table shows them.
    static inline const QColor chosenAddressColor = QColor(0x55, 0x55, 0x55);
    static constexpr double rowHeight = 74;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    virtual void configureTableView();
    virtual void configureFeatureSelectionCollectionView();
    virtual void configureTextFields();
    virtual void configureNotifications();

private:
    void hideAddressSearchTable();
    void showAddressSearchTable();
    void chooseBuilding(const std::shared_ptr<AddressTypeahead>& result);
    // Cancels a building that is loading and lowers the flag of one already chosen.
    void withdrawBuilding();

    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    bool textFieldShouldBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldEndEditing(platform::TextField* textField) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;
    bool shouldRecognizeSimultaneously(platform::GestureRecognizer* recognizer, platform::GestureRecognizer*) override;

    // The views belong to the view tree. These guarded pointers turn null when a view is destroyed
    // and own nothing themselves.
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::TextField> m_addressSearchBar;
    QPointer<platform::View> m_addressUnderline;
    QPointer<platform::Button> m_nextButton;
    QPointer<platform::TapGestureRecognizer> m_keyboardDismissGestureRecognizer;
    NewListingFeatureGrid m_featureGrid;
    APIClient::RequestHandle m_addressSearchRequest;
    APIClient::RequestHandle m_buildingRequest;
    QString m_currentAddressQuery;
    QList<std::shared_ptr<AddressTypeahead>> m_rows;
    // Says whether the id and the neighborhood below count. With id 42 chosen and one letter then
    // typed, m_buildingId still holds 42 but chosenBuildingId gives nothing.
    bool m_buildingSelected = false;
    // True from the start of the table's fade-out until it ends or the table is shown again.
    bool m_tableHiding = false;
    std::optional<qint64> m_buildingId;
    QString m_neighborhood;
    // Empty until the first autopopulate, so it is tested before it is called.
    std::function<void()> m_tableHiddenHandler;
    // Used only to recognize a listing already taken over. It is compared and never dereferenced,
    // and it does not keep the listing alive.
    const Listing* m_populatedFrom = nullptr;
    platform::ObserverToken m_keyboardObserver;
};

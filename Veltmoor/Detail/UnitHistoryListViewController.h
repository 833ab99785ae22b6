#pragma once

#include "Veltmoor/Detail/UnitHistoryListView.h"
#include "Veltmoor/Detail/UnitHistoryViewModelDataSource.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <optional>

class ListingDetailViewModel;
class Property;

// "UNIT HISTORY": the whole sale or rental history of a listing's unit as a scrolling timeline, with the
// selector when the unit has both kinds, headers that open the unit's other listings and link buttons that
// open web pages. Nothing is loaded: the histories are those the listing already holds. The opener sets
// `property` before the screen loads.
class UnitHistoryListViewController : public platform::ViewController, public UnitHistoryViewModelDataSource
{
    Q_OBJECT

public:
    explicit UnitHistoryListViewController(QObject* parent = nullptr);
    ~UnitHistoryListViewController() override;

    QPointer<UnitHistoryListView> unitHistoryListView;
    std::shared_ptr<Property> property;
    // Made from `property` on first use; its choice of sales or rentals is this screen's own.
    ListingDetailViewModel& viewModel();

    void setupSubview();

    // Whether the listing's unit has sale and rental histories both: only then is there a choice to show.
    static bool hasBothKinds(const Property* listing);
    // Fetches and opens the listing numbered `listingId` from `screen`; a listing that cannot be loaded brings
    // the connection-error notification. Nothing for none.
    static void openListing(platform::ViewController* screen, std::optional<qint64> listingId);

    // UnitHistoryViewModelDataSource
    ListingDetailViewModel& unitHistoryViewModel() override { return viewModel(); }
    QString unitHistoryShownObjectId() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::unique_ptr<ListingDetailViewModel> m_viewModel;
};

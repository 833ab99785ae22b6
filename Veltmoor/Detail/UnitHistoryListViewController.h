#pragma once

#include "Veltmoor/Detail/UnitHistoryListView.h"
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
class UnitHistoryListViewController : public platform::ViewController, public UnitHistoryListViewDataSource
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

    // UnitHistoryListViewDataSource
    int numberOfSections(UnitHistoryListView* view) override;
    int numberOfItemsInSection(UnitHistoryListView* view, int section) override;
    QString dateLabel(UnitHistoryListView* view, const platform::IndexPath& path) override;
    QString titleLabel(UnitHistoryListView* view, const platform::IndexPath& path) override;
    QString subtitleLabel(UnitHistoryListView* view, const platform::IndexPath& path) override;
    UnitHistoryVerticalSeparator verticalSeparator(UnitHistoryListView* view, const platform::IndexPath& path) override;
    UnitHistoryButtonTitle buttonTitle(UnitHistoryListView* view, const platform::IndexPath& path) override;
    std::optional<std::pair<QString, bool>> percentChangeDescription(
        UnitHistoryListView* view, const platform::IndexPath& path) override;
    std::optional<QString> headerTitle(UnitHistoryListView* view, int section) override;
    std::optional<QColor> headerSeparatorColor(UnitHistoryListView* view, int section) override;
    std::optional<QColor> headerVerticalSeparatorColor(UnitHistoryListView* view, int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QString shownObjectId() const;

    std::unique_ptr<ListingDetailViewModel> m_viewModel;
};

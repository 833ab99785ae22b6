#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/MyListings/ListingDraft.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class Listing;
class NewListingBuildingViewController;
class NewListingSubmitViewController;
class NewListingUnitViewController;

// The new-listing flow in one modal of the tablet shell: the building, the unit, and the photos and
// description, one step at a time with a cross-fade between them. The steps share one listing. "SAVE AS
// DRAFT" and the last step's Submit store everything the steps hold as the agent's draft on the server
// (Submit marks it submitted); the flow then closes. Closing without saving asks first.
class NewListingContainerViewController : public VeltmoorViewController, public ModalViewController
{
    Q_OBJECT

public:
    explicit NewListingContainerViewController(QObject* parent = nullptr);
    ~NewListingContainerViewController() override;

    // The listing the steps fill in; one reopened from a saved draft carries that draft.
    std::shared_ptr<Listing> newListing;
    QPointer<platform::ViewController> currentViewController;
    QPointer<NewListingBuildingViewController> listingBuildingVC;
    QPointer<NewListingUnitViewController> listingUnitVC;
    QPointer<NewListingSubmitViewController> listingSubmitVC;
    // Hears every draft the flow has stored, before the flow closes.
    std::function<void(const ListingDraft&)> didSaveDraft;

    virtual void configureNavBar();
    virtual void configureContainedViews();
    // Makes the step a child laid over the whole flow, hidden.
    void addChild(platform::ViewController* viewController);
    // The close button: the exit confirmation on the tablet, nothing on the phone.
    virtual void dismiss(QObject* sender = nullptr);
    using platform::ViewController::dismiss;
    virtual void saveListingAsDraft(QObject* sender = nullptr);
    // Submit: stores the draft marked as submitted.
    virtual void publishListing();
    virtual void presentTo(platform::ViewController* viewController);
    virtual void displayNext();
    virtual void displayPrevious();
    // Every step fills itself in from the listing (the flow's own when none is given).
    virtual void autopopulateContainedViews(std::shared_ptr<Listing> withListing = nullptr);
    void cancel() override { dismiss(); }
    void cancelAnswering(std::function<void(bool closed)> answered) override { askToExit(std::move(answered)); }

    bool isSaving() const { return m_saving; }

    // The alert that tells a save failed.
    static inline const QString saveFailedTitle = QStringLiteral("UNABLE TO SAVE");

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // The exit question; `answered`, when given, hears whether the flow closed.
    void askToExit(std::function<void(bool closed)> answered);
    void save(ListingDraft::Status status);
    ListingDraft collectDraft(ListingDraft::Status status) const;
    void uploadNextImage(ListingDraft::Status status);
    void storeDraft(ListingDraft::Status status);
    void saveFailed(const QString& what, const platform::Error& error);
    void presentAlert(platform::ViewController* alert);

    bool m_saving = false;
    APIClient::RequestHandle m_saveRequest;
};

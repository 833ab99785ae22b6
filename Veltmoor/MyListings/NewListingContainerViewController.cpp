/*
 * Runs the new-listing flow: it holds the building, unit and submit steps as children, fades from
 * one to the next, and stores what they contain. All steps are loaded at the start and share one
 * listing, so a draft can be collected whichever step is shown. Saving is a chain of requests, one
 * at a time: a first save if the server has given no id yet, then each waiting picture, then a
 * final save that names the stored pictures. Each link starts in the answer to the one before, and
 * a failure ends the chain, frees the flow for another try and shows an alert.
 */
#include "Veltmoor/MyListings/NewListingContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/MyListings/Autopopulating.h"
#include "Veltmoor/MyListings/Listing.h"
#include "Veltmoor/MyListings/NewListingBuildingViewController.h"
#include "Veltmoor/MyListings/NewListingSubmitViewController.h"
#include "Veltmoor/MyListings/NewListingUnitViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>

namespace {

constexpr double kFadeDuration = 0.3;

} // namespace

NewListingContainerViewController::NewListingContainerViewController(QObject* parent)
    : VeltmoorViewController(parent)
    , newListing(std::make_shared<Listing>())
{
}

NewListingContainerViewController::~NewListingContainerViewController()
{
    // The completion that would end the saving will not run any more, so the HUD shown by save has
    // to be taken down here.
    if (m_saveRequest)
        m_saveRequest->cancelWithoutCompletion();
    if (m_saving)
        ZarHUD::sharedHUD().hide(false);
}

void NewListingContainerViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    setView(root);
}

void NewListingContainerViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNavBar();
    // The steps must exist before a draft is spread, since autopopulateContainedViews goes through
    // the child controllers.
    configureContainedViews();
    // A flow opened on a saved draft shows it in every step.
    if (newListing && newListing->savedDraft)
        autopopulateContainedViews(newListing);
}

void NewListingContainerViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    if (!view())
        return;
    for (platform::ViewController* child : childViewControllers()) {
        // Asks only for views already made, so that laying out never causes one to be loaded.
        if (platform::View* childView = child->viewIfLoaded())
            childView->setFrame(view()->bounds());
    }
}

void NewListingContainerViewController::configureNavBar()
{
    QPointer<NewListingContainerViewController> self(this);
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->dismiss();
        },
        this));
    platform::Accessibility::setName(navigationItem()->leftBarButtonItem(), QStringLiteral("Close"));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        QStringLiteral("SAVE AS DRAFT"), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->saveListingAsDraft();
        },
        this));
    navigationItem()->setTitle(QStringLiteral("New Listing").toUpper());
}

void NewListingContainerViewController::configureContainedViews()
{
    // A step that cannot be made leaves its pointer null. The rest of the flow tests for that and
    // does without it.
    if ((listingBuildingVC = Storyboard::Instantiate::MyListings::New::ListingBuildingVC()))
        addChild(listingBuildingVC);
    if ((listingUnitVC = Storyboard::Instantiate::MyListings::New::ListingUnitVC()))
        addChild(listingUnitVC);
    if ((listingSubmitVC = Storyboard::Instantiate::MyListings::New::ListingSubmitVC()))
        addChild(listingSubmitVC);
    if (!listingBuildingVC)
        return;
    // addChild leaves every step hidden, so the first one is uncovered explicitly and becomes the
    // point from which displayNext and displayPrevious move.
    platform::View* first = listingBuildingVC->view();
    first->setAlpha(1);
    first->setHidden(false);
    listingBuildingVC->didMove(this);
    view()->bringSubviewToFront(first);
    currentViewController = listingBuildingVC.data();
}

void NewListingContainerViewController::addChild(platform::ViewController* viewController)
{
    // Named with its class to reach the base version; a plain call would call this method again.
    platform::ViewController::addChild(viewController);
    // Asking for the view loads it, which is why the fields of a step not yet visited can already
    // be filled and read.
    platform::View* stepView = viewController->view();
    view()->addSubview(stepView);
    stepView->setFrame(view()->bounds());
    stepView->setHidden(true);
}

void NewListingContainerViewController::presentTo(platform::ViewController* viewController)
{
    // Fading a step to itself would first make it transparent and at the end hide it.
    if (!currentViewController || !viewController || viewController == currentViewController)
        return;
    // A feature offered by two steps shows on each chip as the listing has it now.
    if (auto* building = qobject_cast<NewListingBuildingViewController*>(viewController))
        building->featureSelectionCollectionView()->reloadData();
    else if (auto* unit = qobject_cast<NewListingUnitViewController*>(viewController))
        unit->featureSelectionCollectionView()->reloadData();
    // The step that goes takes its editing along: a field left editing behind the fade would keep its
    // keyboard up and take the keys meant for the step that comes.
    platform::TextInput::endEditing(currentViewController->view(), true);
    platform::View* target = viewController->view();
    // Transparent before it is unhidden and brought to the front, so the new step does not cover
    // the old one before the fade begins.
    target->setAlpha(0);
    target->setHidden(false);
    view()->bringSubviewToFront(target);
    QPointer<platform::View> previous = currentViewController->view();
    QPointer<platform::View> next = target;
    platform::animate(
        kFadeDuration,
        [previous, next] {
            if (previous)
                previous->setAlpha(0);
            if (next)
                next->setAlpha(1);
        },
        [previous](bool) {
            // The old step is hidden only after the fade, so that it remains visible while it
            // fades.
            if (previous)
                previous->setHidden(true);
        });
    viewController->didMove(this);
    // Changed at once and not at the end of the fade, so a call made meanwhile already counts from
    // the new step.
    currentViewController = viewController;
}

void NewListingContainerViewController::displayNext()
{
    // The order is building, unit, submit. On the last step, or when the next one is missing,
    // nothing happens.
    if (currentViewController == listingBuildingVC.data() && listingUnitVC)
        presentTo(listingUnitVC);
    else if (currentViewController == listingUnitVC.data() && listingSubmitVC)
        presentTo(listingSubmitVC);
}

void NewListingContainerViewController::displayPrevious()
{
    // The same order backwards; on the building step nothing happens.
    if (currentViewController == listingSubmitVC.data() && listingUnitVC)
        presentTo(listingUnitVC);
    else if (currentViewController == listingUnitVC.data() && listingBuildingVC)
        presentTo(listingBuildingVC);
}

void NewListingContainerViewController::autopopulateContainedViews(std::shared_ptr<Listing> withListing)
{
    // Called without a listing, it passes on the flow's own, as the building step does after a
    // choice.
    const std::shared_ptr<Listing> listing = withListing ? withListing : newListing;
    for (platform::ViewController* child : childViewControllers()) {
        // The cast finds the steps that can take a listing, and any other child is passed over.
        if (auto* step = dynamic_cast<Autopopulating*>(child))
            step->autopopulate(listing);
    }
}

void NewListingContainerViewController::presentAlert(platform::ViewController* alert)
{
    // A controller that already presents something cannot present again, so the alert goes on top
    // of the chain: with one alert open over the flow, the new one is presented by that alert.
    platform::ViewController* presenter = this;
    // Over what is shown now; an alert on its way out takes nothing with it.
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->present(alert, true);
}

void NewListingContainerViewController::dismiss(QObject*)
{
    askToExit({});
}

void NewListingContainerViewController::askToExit(std::function<void(bool closed)> answered)
{
    // On the phone no question is put, and answered is not called either.
    if (DeviceManager::sharedInstance().iPhone())
        return;
    auto* alert = new AlertController(QStringLiteral("ARE YOU SURE YOU WANT TO EXIT?"),
        QStringLiteral("ANY UNSAVED WORK WILL BE LOST"), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    alert->addAction(std::make_shared<AlertAction>(
        QStringLiteral("CANCEL"), AlertActionStyle::destructive, [answered](AlertAction&) {
            if (answered)
                answered(false);
        }));
    alert->addAction(
        std::make_shared<AlertAction>(QStringLiteral("CONTINUE"), AlertActionStyle::normal, [answered](AlertAction&) {
            // The modal is closed first and the caller told afterwards, so the caller finds the
            // closing already under way.
            NavigationManager::sharedInstance().didDismissModal();
            if (answered)
                answered(true);
        }));
    presentAlert(alert);
}

void NewListingContainerViewController::saveListingAsDraft(QObject*)
{
    save(ListingDraft::Status::draft);
}

void NewListingContainerViewController::publishListing()
{
    save(ListingDraft::Status::submitted);
}

ListingDraft NewListingContainerViewController::collectDraft(ListingDraft::Status status) const
{
    // Starts from the stored draft, so its id and whatever the steps do not hold are carried over.
    // Without one it starts from an empty draft.
    ListingDraft draft = newListing && newListing->savedDraft ? *newListing->savedDraft : ListingDraft();
    draft.status = status;
    if (newListing)
        draft.features = newListing->selectedFeatures();
    if (listingBuildingVC) {
        // Becomes empty when the address was edited after the choice, which also removes a
        // building stored in the draft earlier.
        draft.buildingId = listingBuildingVC->chosenBuildingId();
        draft.address = listingBuildingVC->addressText();
        draft.neighborhood = listingBuildingVC->chosenNeighborhood();
    }
    if (listingUnitVC)
        draft.unit = listingUnitVC->unitFields();
    if (listingSubmitVC) {
        draft.description = listingSubmitVC->descriptionText();
        // Only pictures the server already has an id for are named. Those still waiting are
        // missing here, which is why another save follows the uploads.
        draft.photos = listingSubmitVC->storedImageIds(false);
        draft.floorplans = listingSubmitVC->storedImageIds(true);
    }
    return draft;
}

void NewListingContainerViewController::save(ListingDraft::Status status)
{
    // One chain at a time: a second tap on save while requests are running is ignored.
    if (m_saving)
        return;
    // A figure that is no number is named, and nothing is sent.
    if (listingUnitVC) {
        if (const std::optional<QString> field = listingUnitVC->fieldThatIsNotANumber()) {
            presentAlert(Constants::Alert(saveFailedTitle, *field + QStringLiteral(" MUST BE A NUMBER"), QStringLiteral("OK")));
            return;
        }
    }
    // Raised only after the check of the figures, so a refused entry leaves the flow ready for the
    // next try. From here on, storeDraft or saveFailed must lower it again.
    m_saving = true;
    ZarHUD::sharedHUD().show(std::nullopt);
    // An id of zero or less counts as not stored yet. A new listing with two photos takes four
    // requests: save, upload, upload, save. A draft that has its id already takes three.
    if (!newListing->savedDraft || newListing->savedDraft->id <= 0) {
        // The server gives the draft its id before its pictures can go up.
        QPointer<NewListingContainerViewController> self(this);
        m_saveRequest = APIClient::sharedClient().saveListingDraft(
            collectDraft(status), [self, status](const APIResponse<ListingDraft>& answer) {
                if (!self)
                    return;
                if (!answer.isSuccess()) {
                    self->saveFailed(QStringLiteral("THE DRAFT COULD NOT BE STORED"), answer.error());
                    return;
                }
                // Kept even if a later upload fails, so the next try finds the id and goes
                // straight to the pictures instead of creating a second draft.
                self->newListing->savedDraft = answer.value();
                self->newListing->setObjectId(QString::number(answer.value().id));
                self->uploadNextImage(status);
            });
        return;
    }
    uploadNextImage(status);
}

void NewListingContainerViewController::uploadNextImage(ListingDraft::Status status)
{
    const std::optional<NewListingSubmitViewController::PendingImage> pending
        = listingSubmitVC ? listingSubmitVC->nextImageToUpload() : std::nullopt;
    // The end of the chain: with no picture left, or no submit step, the draft itself is stored.
    if (!pending) {
        storeDraft(status);
        return;
    }
    QPointer<NewListingContainerViewController> self(this);
    // Copied out for the answer, which arrives after this method and its pending image are gone.
    const quint64 key = pending->localKey;
    const bool floorplan = pending->floorplan;
    m_saveRequest = APIClient::sharedClient().uploadListingDraftImage(newListing->savedDraft->id, floorplan,
        NewListingSubmitViewController::jpegForUpload(pending->image),
        [self, status, key, floorplan](const APIResponse<qint64>& answer) {
            if (!self)
                return;
            if (!answer.isSuccess()) {
                self->saveFailed(floorplan ? QStringLiteral("A FLOOR PLAN COULD NOT BE UPLOADED")
                                           : QStringLiteral("A PHOTO COULD NOT BE UPLOADED"),
                    answer.error());
                return;
            }
            // The step learns the server's id for this picture before the next one is asked for.
            // Without that the same picture would still count as waiting, and the final save could
            // not name it.
            if (self->listingSubmitVC)
                self->listingSubmitVC->imageWasStored(key, answer.value());
            self->uploadNextImage(status);
        });
}

void NewListingContainerViewController::storeDraft(ListingDraft::Status status)
{
    QPointer<NewListingContainerViewController> self(this);
    m_saveRequest = APIClient::sharedClient().saveListingDraft(
        collectDraft(status), [self](const APIResponse<ListingDraft>& answer) {
            if (!self)
                return;
            if (!answer.isSuccess()) {
                self->saveFailed(QStringLiteral("THE DRAFT COULD NOT BE STORED"), answer.error());
                return;
            }
            // Cleared before the modal is closed. If closing destroys the flow, the destructor
            // then has no request to cancel and no HUD to hide.
            self->m_saving = false;
            self->m_saveRequest.reset();
            self->newListing->savedDraft = answer.value();
            ZarHUD::sharedHUD().hide(true);
            // The listener is optional and gets the draft as the server returned it, before the
            // flow closes.
            if (self->didSaveDraft)
                self->didSaveDraft(answer.value());
            NavigationManager::sharedInstance().didDismissModal();
        });
}

void NewListingContainerViewController::saveFailed(const QString& what, const platform::Error&)
{
    // The flag is lowered before the alert appears, so the agent can save again as soon as it is
    // answered.
    m_saving = false;
    m_saveRequest.reset();
    ZarHUD::sharedHUD().hide(true);
    // Everything entered stays in the steps; saving again sends only what the server lacks. The alert
    // says what did not go in the app's words: the service's own text of the refusal is for the log.
    presentAlert(Constants::Alert(saveFailedTitle, what, QStringLiteral("OK")));
}

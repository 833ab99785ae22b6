// The tags screen's sharing: the dialog over the chosen tags, the mail of their items through the
// service, and the building blocks an export needs (item ids, a title-and-description input, the client
// picker).
#include "Veltmoor/Tags/TagsViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/User/User.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/NavigationController.h"

#include <QCoreApplication>

void TagsViewController::beginSharingDialog(int tagCount)
{
    // The whole sentence, number included, is the key for the translation. Where none is found,
    // translate returns the text unchanged.
    const QString title = QCoreApplication::translate("TagsViewController",
        qPrintable(QString::number(tagCount) + StringExtension::pluralize(QStringLiteral(" TAG"), tagCount, QStringLiteral(" TAGS"))
            + QStringLiteral(" SELECTED")));
    auto* dialog = new AlertController(title, QString(), AlertControllerStyle::alert);
    dialog->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    // The actions run when a button is tapped, by which time the screen may be gone, so they hold
    // it weakly.
    QPointer<TagsViewController> self(this);
    dialog->addAction(std::make_shared<AlertAction>(QStringLiteral("SHARE TAGGED ITEMS"), AlertActionStyle::preferred,
        [self](AlertAction&) {
            if (!self)
                return;
            platform::NavigationController* navigation = self->navigationController();
            // Without a navigation stack the form is not created at all, since nothing would take
            // it over.
            ShareTagsViewController* form = navigation ? Storyboard::Instantiate::Tags::ShareTagsVC() : nullptr;
            if (!form)
                return;
            // Set before the push, so the form knows which screen it shares for by the time it is
            // shown.
            form->tagsViewController = self;
            navigation->pushViewController(form, true);
        }));
    // The tablet has no report wizard: it offers no report to create, rather than a choice that only says
    // it is not there.
    if (DeviceManager::sharedInstance().iPhone()) {
        dialog->addAction(std::make_shared<AlertAction>(QStringLiteral("CREATE CMA"), AlertActionStyle::normal,
            [self](AlertAction&) {
                if (self)
                    self->present(Constants::Alert(QStringLiteral("COMING SOON!"), QString(), QStringLiteral("OK")), true);
            }));
    }
    dialog->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::destructive));
    present(dialog, true);
}

// Sorts the items' ids into listings and buildings, in the order given and without removing
// duplicates. Two listings and one building give lists of two ids and one. An item that is neither
// adds nothing.
TagsViewController::IDLists TagsViewController::generateIDLists(const QList<Entity>& entities)
{
    IDLists lists;
    for (const Entity& entity : entities) {
        if (const std::shared_ptr<Property> listing = entity.property())
            lists.listingIDs.append(listing->objectId());
        else if (const std::shared_ptr<Building> building = entity.building())
            lists.buildingIDs.append(building->objectId());
    }
    return lists;
}

void TagsViewController::exportTags(const QStringList& tagIDs, const User& user, const std::optional<QString>& recipient,
    const QString& title, const std::optional<QString>& description, bool, EntitySortingKey sortOrder,
    bool withExternalLinks, std::function<void(bool sent, const platform::Error& failure)> completion)
{
    // The service mails the sender no copy: the request has no field for it.
    APIClient::sharedClient().shareTaggedEntities(tagIDs, user, recipient, title, description, sortOrder,
        withExternalLinks, [completion = std::move(completion)](APIResponse<bool> response) {
            // The completion is optional. An empty std::function would throw when called, so it is
            // tested first.
            if (!completion)
                return;
            // The failure is the service's refusal when it gave one; an answer without "success" has none.
            const bool* sent = response.valueIfSuccess();
            // The value is true only when the service answered and said so. A successful answer
            // that says false reaches the caller as not sent with a default error, so the caller
            // cannot rely on the error having content.
            completion(sent ? *sent : false, response.isError() ? response.error() : platform::Error());
        });
}

// Puts up a sheet for a title and a description. The submission handler is kept here until
// textInputViewController runs it, and removeTextInputViewController takes the sheet down again.
void TagsViewController::addTextInputView(const QString& placeholder, const QString& errorMessage,
    std::optional<TextInputViewController::ValidationType> validation,
    std::function<void(const QString&, const std::optional<QString>&)> submissionHandler)
{
    auto* input = new TextInputViewController;
    // The fields are filled in before the first call to view() below, so the sheet is fully set up
    // when its view is first asked for.
    input->textFieldPlaceholder = placeholder;
    input->emptySaveErrorMessage = errorMessage;
    input->setDelegate(this);
    input->validationType = validation;
    input->textInputType = TextInputViewController::TextInputType::doubleText;
    input->textViewPlaceholder = QStringLiteral("Description");
    // Kept so that the sheet can be found when it is to be removed. Both the submit and the cancel
    // path go through this pointer.
    textInputController = input;
    textInputViewControllerSubmissionHandler = std::move(submissionHandler);
    if (DeviceManager::sharedInstance().iPhone()) {
        // On the phone the sheet is a child laid over the whole screen, sized to the bounds and
        // raised above the other views. Elsewhere it is shown as a modal, which the removal must
        // report as dismissed.
        addChild(input);
        view()->addSubview(input->view());
        input->view()->setFrame(view()->bounds());
        input->view()->raise();
    } else {
        NavigationManager::sharedInstance().shouldPresentTextInputModal(input);
    }
}

// Shows the client list with this screen as its delegate. Until the stack is handed on it belongs
// to this method, so each early return deletes it.
void TagsViewController::presentContactsController()
{
    platform::NavigationController* navigation = Storyboard::Instantiate::ContactsVC();
    if (!navigation)
        return;
    const QList<platform::ViewController*> stack = navigation->viewControllers();
    // The cast gives null if the first screen is of another type. Without the list there is
    // nothing to set up, and the stack is dropped.
    auto* list = stack.isEmpty() ? nullptr : qobject_cast<VeltmoorUserListViewController*>(stack.first());
    if (!list) {
        delete navigation;
        return;
    }
    list->shouldPerformFadeDismiss = false;
    list->clientSelectionDelegate = this;
    if (DeviceManager::sharedInstance().iPhone()) {
        platform::NavigationController* own = navigationController();
        if (!own) {
            delete navigation;
            return;
        }
        // The list alone joins this stack; the stack it came in goes.
        navigation->setViewControllers({}, false);
        // Deleting a QObject deletes its children, so the list is detached before its old stack is
        // deleted below.
        list->setParent(nullptr);
        own->pushViewController(list, true);
        delete navigation;
        return;
    }
    // Off the phone the inspector takes the list with its stack, so nothing is unpacked or deleted
    // here.
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

void TagsViewController::didSelectClient(const QString&, const QString&) { }

// The navigation manager's requests from the tablet's screens, against a shell that records what it is
// asked: the typed states, the account panel's rows, screens pushed inside a state, the bar's buttons,
// the discussions, the sheets the manager makes and what each does without a shell.
#include "Veltmoor/App/NavigationManager.h"

#include "Veltmoor/App/DismissableNavigationController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Network/ViewModelError.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/NavigationController.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Type = NavigationManager::StateType;

QString name(Type type)
{
    static const char* names[] = { "default", "propertyDetail", "buildingDetail", "annotationDetail", "search",
        "contacts", "tags", "discussions", "compare", "myListings" };
    return QString::fromLatin1(names[int(type)]);
}

QString who(const ShortContact* contact)
{
    return contact ? contact->email : QStringLiteral("-");
}

// The shell's side of every request, in the order the manager asks for it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override
    {
        calls << "inspector";
        inspected.reset(screen);
    }
    void updateInterfaceForMapPaneNavigationTo(platform::ViewController* screen) override
    {
        calls << "map pane";
        mapPane.reset(screen);
    }
    void dismissToPreviousInspectorView() override { calls << "inspector back"; }
    void hideModalOverlay() override { calls << "hide overlay"; }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        calls << "modal";
        modal.reset(screen);
        modalFrame = frame;
    }
    void presentFormSheet(platform::NavigationController* sheet) override
    {
        calls << "sheet";
        formSheet.reset(sheet);
    }
    void prepareForInterfaceState(InterfaceState& state) override { calls << "prepare " + name(state.type); }
    void updateInterfaceForContacts() override { calls << "contacts"; }
    void updateInterfaceForTagSelection() override { calls << "tags"; }
    void updateInterfaceForCompare() override { calls << "compare"; }
    void updateInterfaceForMyListings() override { calls << "my listings"; }
    void updateInterfaceForDiscussions(
        const ShortContact* selected, std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo) override
    {
        calls << QStringLiteral("discussions %1 %2 %3")
                     .arg(who(selected), context ? context->objectId() : QStringLiteral("-"), who(newMessageTo));
    }
    void openDiscussion(std::shared_ptr<Conversation> conversation) override
    {
        calls << "open discussion";
        opened = std::move(conversation);
    }
    void updateInterfaceForNavigationTitle(const QString& title) override { calls << "title " + title; }
    void updateInterfaceForUserModal() override { calls << "user modal"; }
    void updateInterfaceToDismissUserModal() override { calls << "dismiss user modal"; }
    void saveButtonTouched(QObject* sender) override
    {
        calls << "save form";
        saveSender = sender;
    }
    void presentSavePromp() override { calls << "save prompt"; }
    void returnToState(InterfaceState& state) override { calls << "return " + name(state.type); }
    void restoreCurrentState() override { calls << "restore"; }
    void presentFailureAlert(std::function<void()>, const std::optional<QString>& retryText, std::function<void()>,
        const std::optional<QString>& cancelText, const std::optional<QString>& title,
        const std::optional<QString>& message) override
    {
        calls << QStringLiteral("alert %1|%2|%3|%4")
                     .arg(title.value_or("-"), message.value_or("-"), retryText.value_or("-"), cancelText.value_or("-"));
    }

    QStringList calls;
    std::unique_ptr<platform::ViewController> inspected;
    std::unique_ptr<platform::ViewController> mapPane;
    std::unique_ptr<platform::ViewController> modal;
    std::unique_ptr<platform::NavigationController> formSheet;
    QRectF modalFrame;
    std::shared_ptr<Conversation> opened;
    QObject* saveSender = nullptr;
};

std::shared_ptr<Property> listing(qint64 id)
{
    return std::make_shared<Property>(QJsonObject { { "id", id } });
}

class NavigationRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Storyboard::registerScenes();
        manager.cleanup();
        ConversationsManager::resetSharedForTesting();
        manager.setContainer(&shell);
        manager.setupDefaultState();
        shell.calls.clear();
    }
    void TearDown() override
    {
        manager.cleanup();
        SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
        ConversationsManager::resetSharedForTesting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    NavigationManager& manager = NavigationManager::sharedInstance();
    RecordingShell shell;
};

// Each row of the account panel closes the panel first, then pushes one state of its kind and has the
// shell fill it; back returns to the very state that was current before.
TEST_F(NavigationRequests, PanelRowsCloseThePanelThenPushOneStateEach)
{
    struct Case
    {
        void (NavigationManager::*row)();
        Type type;
        std::optional<QString> title;
        QString fill;
    };
    const Case cases[] = {
        { &NavigationManager::shouldPresentContactsInterfaceFromUserModal, Type::contacts, "CONTACTS", "contacts" },
        { &NavigationManager::shouldPresentTagsInterfaceFromUserModal, Type::tags, "MY TAGS", "tags" },
        { &NavigationManager::shouldPresentCompareInterfaceFromUserModal, Type::compare, "COMPARE LISTINGS", "compare" },
        { &NavigationManager::shouldPresentMyListingsInterfaceFromUserModal, Type::myListings, "MY LISTINGS",
            "my listings" },
        { &NavigationManager::shouldPresentDiscussionsInterfaceFromUserModal, Type::discussions, std::nullopt,
            "discussions - - -" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.type).toStdString());
        // From a listing, so that back has somewhere other than home to go to.
        manager.willNavigateToProperty(listing(7), false);
        const NavigationManager::StatePointer before = manager.currentStatePointer();
        shell.calls.clear();

        // Through std::invoke: GCC 12's vptr check misreads a member-function pointer called on a
        // reference member as an access through a bad fixture pointer.
        std::invoke(c.row, manager);
        EXPECT_EQ(shell.calls, (QStringList { "dismiss user modal", "prepare " + name(c.type), c.fill }));
        ASSERT_EQ(manager.previousStates().size(), 3);
        EXPECT_EQ(manager.currentState().type, c.type);
        EXPECT_EQ(manager.currentState().title, c.title);
        EXPECT_EQ(manager.currentState().isFullscreen, c.type == Type::discussions);

        manager.shouldReturnToPreviousState();
        EXPECT_EQ(manager.currentStatePointer(), before);
        EXPECT_EQ(manager.previousStates().size(), 2);
        manager.willNavigateToDefaultState();
    }
}

// Every way into the discussions makes one discussions state; the fill hears the chosen contact, the
// subject and the recipient as the caller meant them, the state keeps the subject, and only the plain
// request reloads the user's discussions.
TEST_F(NavigationRequests, DiscussionsStatesByTheirCallers)
{
    const std::shared_ptr<Property> property = listing(11);
    const auto building = std::make_shared<Building>(QJsonObject { { "id", 502 } });
    const auto context = std::make_shared<PropertyMessageContext>(listing(12));
    const ShortContact ada(QStringLiteral("ada@example.com"), QStringLiteral("Ada"), QStringLiteral("Lin"));
    struct Case
    {
        const char* what;
        std::function<void()> request;
        QString fill;
        QString keptContext;
        int refreshes;
    };
    const Case cases[] = {
        { "all", [&] { manager.shouldPresentDiscussionsInterface(); }, "discussions - - -", "-", 1 },
        { "for a listing", [&] { manager.shouldPresentDiscussionsInterface(property); }, "discussions - 11 -", "11", 0 },
        { "for a building", [&] { manager.shouldPresentDiscussionsInterface(building); }, "discussions - 502 -", "502",
            0 },
        { "a new message", [&] { manager.shouldPresentDiscussionsInterface(context, &ada); },
            "discussions - 12 ada@example.com", "12", 0 },
        { "a contact chosen", [&] { manager.shouldPresentDiscussionsInterface(context, ada); },
            "discussions ada@example.com 12 -", "12", 0 },
        { "one person's", [&] { manager.shouldPresentDiscussionsInterface(ada); }, "discussions ada@example.com - -", "-",
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.willNavigateToDefaultState();
        ConversationsManager::resetSharedForTesting();
        shell.calls.clear();
        c.request();
        EXPECT_EQ(shell.calls, (QStringList { "prepare discussions", c.fill }));
        EXPECT_EQ(manager.currentState().type, Type::discussions);
        EXPECT_EQ(manager.previousStates().size(), 2);
        const std::shared_ptr<MessageContext> kept = manager.currentState().context;
        EXPECT_EQ(kept ? kept->objectId() : QStringLiteral("-"), c.keptContext);
        EXPECT_EQ(ConversationsManager::SharedManager().refreshCount(), c.refreshes);
    }

    // A discussion the contact list found opens in the new state's thread pane.
    manager.willNavigateToDefaultState();
    shell.calls.clear();
    auto found = std::make_shared<Conversation>(QJsonObject { { "id", 4 } });
    manager.shouldPresentDiscussionsInterface(context, &ada, found);
    EXPECT_EQ(shell.calls, (QStringList { "prepare discussions", "discussions - 12 ada@example.com", "open discussion" }));
    EXPECT_EQ(shell.opened, found);
}

// A screen pushed onto the inspector or the map pane marks the state modified; popping the inspector
// pane leaves the mark, so back still restores the state's first screens before it leaves the state.
TEST_F(NavigationRequests, ScreensPushedInsideAStateMarkItUntilItIsRestored)
{
    manager.willNavigateToProperty(listing(3), false);
    struct Case
    {
        const char* what;
        std::function<void()> push;
        QString call;
    };
    for (const Case& c : { Case { "inspector", [&] { manager.currentStateShouldUpdateInspectorViewWith(new platform::ViewController); }, "inspector" },
             Case { "map pane", [&] { manager.currentStateShouldUpdateMapPaneWith(new platform::ViewController); }, "map pane" } }) {
        SCOPED_TRACE(c.what);
        shell.calls.clear();
        c.push();
        EXPECT_EQ(shell.calls, QStringList { c.call });
        EXPECT_TRUE(manager.currentState().modified);
        manager.currentStateShouldDismissToPreviousInspectorView();
        EXPECT_TRUE(manager.currentState().modified);
        manager.shouldRestoreCurrentState();
        EXPECT_FALSE(manager.currentState().modified);
        EXPECT_EQ(manager.currentState().type, Type::propertyDetail);
    }
}

// The bar's save button: the form for a search without a name, the prompt for a named one, the tapped
// button passed on.
TEST_F(NavigationRequests, SaveGoesToTheFormOrThePromptByTheSearchName)
{
    QObject button;
    for (const bool unnamed : { true, false }) {
        SCOPED_TRACE(unnamed);
        SearchModelManager::sharedManager().currentSearchIsUnnamed = unnamed;
        shell.calls.clear();
        manager.shouldPresentSaveInterface(&button);
        EXPECT_EQ(shell.calls, QStringList { unnamed ? "save form" : "save prompt" });
    }
    EXPECT_EQ(shell.saveSender, &button);
}

// The bar's title for an opened discussion: its name, else its client's, else "DISCUSSION"; the thread
// pane gets the discussion as it came, none included.
TEST_F(NavigationRequests, AnOpenedDiscussionTitlesTheBar)
{
    struct Case
    {
        const char* what;
        std::shared_ptr<Conversation> conversation;
        QString title;
    };
    auto named = std::make_shared<Conversation>(QJsonObject {});
    named->nameToShow = QStringLiteral("Harbor lofts");
    named->clientName = QStringLiteral("Ida Park");
    auto client = std::make_shared<Conversation>(QJsonObject {});
    client->clientName = QStringLiteral("Ida Park");
    manager.shouldPresentDiscussionsInterface();
    ASSERT_EQ(manager.currentState().type, NavigationManager::StateType::discussions);
    for (const Case& c : { Case { "named", named, "Harbor lofts" }, Case { "client only", client, "Ida Park" },
             Case { "nameless", std::make_shared<Conversation>(QJsonObject {}), "DISCUSSION" },
             Case { "none", nullptr, "DISCUSSION" } }) {
        SCOPED_TRACE(c.what);
        shell.calls.clear();
        shell.opened = std::make_shared<Conversation>(QJsonObject {});
        manager.shouldOpenDiscussion(c.conversation);
        EXPECT_EQ(shell.calls, (QStringList { "title " + c.title, "open discussion" }));
        EXPECT_EQ(shell.opened, c.conversation);
    }
    // Over another state (CONTACTS reached from the discussions), the bar keeps that state's title.
    manager.shouldPresentContactsInterface();
    ASSERT_EQ(manager.currentState().type, NavigationManager::StateType::contacts);
    shell.calls.clear();
    manager.shouldOpenDiscussion(named);
    EXPECT_EQ(shell.calls, (QStringList { "open discussion" }));
    EXPECT_EQ(manager.currentState().title, QStringLiteral("CONTACTS"));
}

// The sheets the manager makes: the agents' e-mail and the tag editor go to the shell as sheets that
// ignore taps outside; the caller hears true. The address search is a modal in its own frame.
TEST_F(NavigationRequests, TheManagersOwnScreensGoToTheShell)
{
    std::optional<bool> told;
    manager.shouldPresentContactListingAgentsViewController({ "5", "6" }, [&](bool shown) { told = shown; });
    EXPECT_EQ(told, true);
    ASSERT_TRUE(qobject_cast<DismissableNavigationController*>(shell.formSheet.get()));
    auto* form = qobject_cast<ContactListingAgentsViewController*>(shell.formSheet->viewControllers().value(0));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->listingIDs, (QStringList { "5", "6" }));

    told.reset();
    QStringList order;
    Tag tag(QStringLiteral("Open house"));
    manager.shouldPresentEditTagViewController(
        tag, [&](const Tag&) { order << "delete"; }, [&](const Tag&) { order << "duplicate"; },
        [&] { order << "dismiss"; }, [&](bool shown) { told = shown; });
    EXPECT_EQ(told, true);
    ASSERT_TRUE(qobject_cast<DismissableNavigationController*>(shell.formSheet.get()));
    auto* editor = qobject_cast<EditTagTableViewController*>(shell.formSheet->viewControllers().value(0));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->tag.value_or(Tag()).name, QStringLiteral("Open house"));
    editor->deleteTagClosure(tag);
    editor->duplicateTagClosure(tag);
    editor->willDismissVCClosure();
    EXPECT_EQ(order, (QStringList { "delete", "duplicate", "dismiss" }));

    shell.calls.clear();
    manager.shouldPresentAddressSearchModal();
    EXPECT_EQ(shell.calls, QStringList { "modal" });
    EXPECT_EQ(shell.modalFrame, UIConstants::iPad::Modal::AddressSearch::Frame.value());
    auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(qobject_cast<AddressSearchViewController*>(stack->viewControllers().value(0)));
}

// The failure alert passes the caller's texts and actions on, with the shell's own wording where none
// was given; the service's own reason for a refusal is said over either.
TEST_F(NavigationRequests, TheFailureAlertTakesTheCallersTextsOrTheDefaults)
{
    const platform::Error refused(
        ViewModelError::domain, 422, { { ViewModelError::messageKey, QStringLiteral("This search is not yours") } });
    manager.shouldPresentFailureAlert(Constants::noAnswer(), {});
    manager.shouldPresentFailureAlert(Constants::noAnswer(), {}, QStringLiteral("RETRY"), {},
        QStringLiteral("CONTINUE"), QStringLiteral("NO MAP"), QStringLiteral("THE MAP DID NOT LOAD"));
    manager.shouldPresentFailureAlert(refused, {});
    manager.shouldPresentFailureAlert(refused, {}, QStringLiteral("RETRY"), {}, QStringLiteral("CONTINUE"),
        QStringLiteral("NO MAP"), QStringLiteral("THE MAP DID NOT LOAD"));
    EXPECT_EQ(shell.calls,
        (QStringList { "alert Unable to load|PLEASE CHECK YOUR CONNECTION AND TRY AGAIN|-|-",
            "alert NO MAP|THE MAP DID NOT LOAD|RETRY|CONTINUE", "alert Unable to load|This search is not yours|-|-",
            "alert NO MAP|This search is not yours|RETRY|CONTINUE" }));
}

// Without a shell no request changes anything; the sheets' callers hear false, since nothing was shown,
// and screens handed over are let go.
TEST_F(NavigationRequests, WithoutAShellNothingOpensAndTheSheetsReportFalse)
{
    manager.cleanup();
    const NavigationManager::StatePointer before = manager.currentStatePointer();
    QPointer<platform::ViewController> inspected = new platform::ViewController;
    QPointer<platform::ViewController> mapPane = new platform::ViewController;
    manager.shouldPresentContactsInterfaceFromUserModal();
    manager.shouldPresentTagsInterface();
    manager.shouldPresentCompareInterface();
    manager.shouldPresentMyListingsInterface();
    manager.shouldPresentDiscussionsInterface();
    manager.shouldPresentDiscussionsInterface(listing(1));
    manager.shouldPresentSettingsFromUserModal();
    manager.currentStateShouldUpdateInspectorViewWith(inspected);
    manager.currentStateShouldUpdateMapPaneWith(mapPane);
    manager.shouldPresentSaveInterface();
    manager.shouldOpenDiscussion(nullptr);
    manager.shouldPresentAddressSearchModal();
    manager.shouldPresentFailureAlert(Constants::noAnswer(), {});
    EXPECT_EQ(manager.currentStatePointer(), before);
    EXPECT_TRUE(manager.previousStates().isEmpty());
    EXPECT_FALSE(manager.currentState().modified);
    EXPECT_EQ(ConversationsManager::SharedManager().refreshCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(inspected);
    EXPECT_FALSE(mapPane);

    std::optional<bool> agents;
    std::optional<bool> editor;
    manager.shouldPresentContactListingAgentsViewController({ "5" }, [&](bool shown) { agents = shown; });
    manager.shouldPresentEditTagViewController(Tag(QStringLiteral("Open house")), {}, {}, {}, [&](bool shown) { editor = shown; });
    EXPECT_EQ(agents, false);
    EXPECT_EQ(editor, false);
    EXPECT_TRUE(shell.calls.isEmpty());
}

// The profile editor from the panel: the panel closes and the editor goes into the inspector pane.
TEST_F(NavigationRequests, TheSettingsScreenGoesIntoTheInspectorOnceThePanelCloses)
{
    manager.shouldPresentSettingsFromUserModal();
    EXPECT_EQ(shell.calls, (QStringList { "dismiss user modal", "inspector" }));
    EXPECT_TRUE(manager.currentState().modified);
    manager.willNavigateToDefaultState();
    shell.calls.clear();

    // A screen from the panel goes into the inspector pane once the panel has closed.
    manager.currentStateShouldUpdateInspectorViewFromModalWith(new platform::ViewController);
    EXPECT_EQ(shell.calls, (QStringList { "dismiss user modal", "inspector" }));
    EXPECT_TRUE(manager.currentState().modified);
}

} // namespace

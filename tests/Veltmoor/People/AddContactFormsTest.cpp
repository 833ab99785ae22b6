// The two add-contact forms and what they share: the keyboard's state and the forms' reaction to it on the
// phone and the tablet, the finishing step (scroll target and reload, the discussion in share mode, the
// tablet's order of calls), then against the seeded stand-in: the agent's client form (validation in order,
// Return moving along the fields, the group picker, one request for two taps, the name tidied and the message
// as typed, the list scrolling to the new client, the refusal) and the client's agent form.
#include "Veltmoor/People/AddAgentViewController.h"
#include "Veltmoor/People/AddClientViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ClientGroupSelectionTableViewCell.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include "PeopleScreenTest.h"
#include "../Views/CaptionTaps.h"
#include "support/DoubleClick.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"

namespace {

using namespace peopletest;
using platform::IndexPath;

// Passing nullopt leaves the key out of the notice altogether, which is how the tests make the
// incomplete notices that a form has to ignore.
QVariantMap keyboardNotice(const QRectF& end, std::optional<double> duration = 0.25, std::optional<int> curve = 7)
{
    QVariantMap info { { platform::Keyboard::frameEndKey, end } };
    if (duration)
        info.insert(platform::Keyboard::animationDurationKey, *duration);
    if (curve)
        info.insert(platform::Keyboard::animationCurveKey, *curve);
    return info;
}

void postKeyboard(const QVariantMap& info)
{
    // Goes through the same notification centre that the forms listen to, then lets the work it
    // starts finish, so that callers can read the new layout at once.
    platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification, info);
    uitest::ScreenFixture::settle();
}

// The form the list pushes (phone) or hands the shell (tablet), on its screen.
template<class Form> struct FormOnScreen
{
    FormOnScreen(const platform::DeviceProfile& profile, RecordingShell* shell = nullptr)
        : ui(profile)
    {
        // The screen is made first, in the initialiser list, so that after the reset the device is
        // read from this profile and not from that of an earlier test.
        DeviceManager::sharedInstance().reset();
        // Only the tablet tests pass a shell; it has to be in place before the form is made and
        // shown.
        if (shell)
            NavigationManager::sharedInstance().setContainer(shell);
        // The list the form reports to stays off the stack, so what the form tells it stays to be seen.
        ownedList = std::make_unique<VeltmoorUserListViewController>();
        // A second, plain pointer, because a test may release ownedList into a navigation
        // controller and still needs to reach the list.
        list = ownedList.get();
        // Cleared so that a later true can only come from the form.
        list->refreshData = false;
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        // Nothing in this fixture deletes root and form: both are handed to the navigation
        // controller, which goes first in the destructor.
        form = new Form;
        form->delegate = list;
        navigation->pushViewController(form, false);
        ui.show(navigation.get());
        ui.screen->show();
    }
    ~FormOnScreen()
    {
        // The controllers go before the shared manager is cleaned up. The cleanup matters because
        // the manager is a singleton and would otherwise go on holding a shell that lives only as
        // long as its test.
        navigation.reset();
        NavigationManager::sharedInstance().cleanup();
    }
    // Declared first and so destroyed last: the screen outlives the controllers shown on it.
    uitest::ScreenFixture ui;
    std::unique_ptr<VeltmoorUserListViewController> ownedList;
    VeltmoorUserListViewController* list = nullptr;
    platform::ViewController* root = nullptr;
    Form* form = nullptr;
    std::unique_ptr<platform::NavigationController> navigation;
};

} // namespace

TEST(ContactAddView, TheKeyboardIsDownExactlyWhenItsEndFrameStartsAtTheScreenHeight)
{
    uitest::ScreenFixture ui;
    DeviceManager::sharedInstance().reset();
    const double height = DeviceManager::sharedInstance().screenHeight();
    // Only an exact match counts as down. A frame that starts one point below the screen is still
    // up, and so is one half a point above its end.
    const struct
    {
        double y;
        KeyboardState state;
    } cases[] = { { height, KeyboardState::down }, { height - 300, KeyboardState::up }, { height + 1, KeyboardState::up },
        { height - 0.5, KeyboardState::up } };
    for (const auto& c : cases)
        EXPECT_EQ(ContactAddView::keyboardState(QRectF(0, c.y, 390, 300)), c.state) << c.y;
    // The numeric values are pinned too, so reordering the enumerators fails here.
    EXPECT_EQ(int(KeyboardState::up), 0);
    EXPECT_EQ(int(KeyboardState::down), 1);
}

TEST(ContactAddView, TheFormsFollowTheKeyboardOnThePhoneAndMoveTheirModalOnTheTablet)
{
    RoleSwitch role(Role::Broker);
    // Keeps focus from raising a keyboard of its own, so that only the notices posted here move
    // the forms. It is turned on again at the end of the test.
    platform::Keyboard::shared().setFollowsFocus(false);
    {
        FormOnScreen<AddClientViewController> phone(platform::DeviceProfile::phone());
        const double height = DeviceManager::sharedInstance().screenHeight();
        // Measured before any notice, as the place from which the button has to rise.
        const double restingY = phone.form->inviteButton()->mapTo(phone.ui.window, QPoint()).y();
        postKeyboard(keyboardNotice(QRectF(0, height - 291, 390, 291)));
        // The keyboard's height plus the gap of 8 that the button keeps at rest: 291 + 8 = 299.
        EXPECT_DOUBLE_EQ(phone.form->sendInvitationButtonBottomConstraint(), 291 + 8);
        EXPECT_LT(phone.form->inviteButton()->mapTo(phone.ui.window, QPoint()).y(), restingY - 250);
        // A frame of the same height, but starting at the screen's end, means the keyboard is
        // down, so the constraint goes back to the gap alone.
        postKeyboard(keyboardNotice(QRectF(0, height, 390, 291)));
        EXPECT_DOUBLE_EQ(phone.form->sendInvitationButtonBottomConstraint(), 8);
        // A notice without its curve, its duration or a frame is ignored.
        postKeyboard(keyboardNotice(QRectF(0, height - 200, 390, 200), 0.25, std::nullopt));
        postKeyboard(keyboardNotice(QRectF(0, height - 200, 390, 200), std::nullopt, 7));
        // This one has no frame, so there is nothing to place the button by.
        postKeyboard(QVariantMap { { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 } });
        EXPECT_DOUBLE_EQ(phone.form->sendInvitationButtonBottomConstraint(), 8);
        // Once the form has gone, the keyboard no longer reaches it.
        phone.navigation->popViewController(false);
        uitest::ScreenFixture::settle();
    }
    {
        // Replaces the Broker role for this block only, since the agent form belongs to a client.
        RoleSwitch client(Role::Client);
        FormOnScreen<AddAgentViewController> phone(platform::DeviceProfile::phone());
        const double height = DeviceManager::sharedInstance().screenHeight();
        postKeyboard(keyboardNotice(QRectF(0, height - 250, 390, 250)));
        // The same rule as in the client's form: 250 + 8.
        EXPECT_DOUBLE_EQ(phone.form->addAgentButtonBottomConstraint(), 258);
        postKeyboard(keyboardNotice(QRectF(0, height, 390, 250)));
        EXPECT_DOUBLE_EQ(phone.form->addAgentButtonBottomConstraint(), 8);
    }
    // One pass for each form. The shell goes only to the form under test, so the frames it records
    // come from that one.
    for (const bool agentForm : { false, true }) {
        RecordingShell shell;
        FormOnScreen<AddClientViewController> clientForm(platform::DeviceProfile::tablet(), agentForm ? nullptr : &shell);
        std::optional<FormOnScreen<AddAgentViewController>> agent;
        if (agentForm) {
            // Takes the client form down before the agent form is built, so that a single form
            // answers the notices below.
            clientForm.navigation.reset();
            agent.emplace(platform::DeviceProfile::tablet(), &shell);
        }
        const double height = DeviceManager::sharedInstance().screenHeight();
        const QRectF keyboard(0, height - 400, 1024, 400);
        // The frame at rest, from which the moved one is worked out and to which the modal has to
        // return.
        const QRectF modal = UIConstants::iPad::Modal::AddContact::Frame.value();
        postKeyboard(keyboardNotice(keyboard));
        ASSERT_FALSE(shell.modalFrames.isEmpty());
        EXPECT_EQ(shell.modalFrames.last(), UIConstants::iPad::Modal::KeyboardAdjustedFrame(modal, keyboard));
        // The line above takes its expected value from the app's own helper; this one checks the
        // outcome itself, that the modal ends above the keyboard.
        EXPECT_LT(shell.modalFrames.last().bottom(), keyboard.top());
        postKeyboard(keyboardNotice(QRectF(0, height, 1024, 400)));
        EXPECT_EQ(shell.modalFrames.last(), modal);
        // The tablet sends from its bar; the floating button is hidden.
        if (agentForm) {
            EXPECT_TRUE(agent->form->addButton()->isHidden());
            EXPECT_EQ(agent->form->inviteBarButton()->title(), "INVITE");
        } else {
            EXPECT_TRUE(clientForm.form->inviteButton()->isHidden());
            EXPECT_EQ(clientForm.form->inviteBarButton()->title(), "INVITE");
        }
    }
    platform::Keyboard::shared().setFollowsFocus(true);
}

TEST(ContactAddView, FinishingPointsTheListAtTheNewContactOrOpensTheDiscussionInShareMode)
{
    RoleSwitch role(Role::Broker);
    Storyboard::registerScenes();
    struct Case
    {
        const char* name;
        bool shareMode;
        // No name is nullopt and not an empty string, because the form chooses between scrolling
        // by name and by address on whether a name is there.
        std::optional<QString> addedName;
    };
    const Case cases[] = { { "with a name", false, QStringLiteral("Zoë van Dijk") }, { "without a name", false, std::nullopt },
        { "share mode with a name", true, QStringLiteral("Zoë van Dijk") }, { "share mode without a name", true, std::nullopt } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormOnScreen<AddClientViewController> shown(platform::DeviceProfile::phone());
        shown.list->shareMode = c.shareMode;
        // Kept in a variable so that the chat can be checked for holding this very context and not
        // merely an equal one.
        auto subject = std::make_shared<PropertyMessageContext>(std::make_shared<Property>(QJsonObject { { "id", 42 } }));
        shown.list->context = subject;
        shown.form->finishAdd("zoe@example.com", c.addedName);
        uitest::ScreenFixture::settle();
        if (c.shareMode) {
            auto* chat = qobject_cast<ChatViewController*>(shown.navigation->topViewController());
            ASSERT_TRUE(chat);
            ASSERT_TRUE(chat->chatPartner);
            EXPECT_EQ(chat->chatPartner->email, "zoe@example.com");
            EXPECT_EQ(chat->context, subject);
            // Share mode leaves the list alone: no reload and no scroll target, as the user goes
            // on to the discussion instead of back to the list.
            EXPECT_FALSE(shown.list->refreshData);
            EXPECT_FALSE(shown.list->scrollToName || shown.list->scrollToEmail);
            // The chat is pushed on top of the form, which stays on the stack beneath it.
            EXPECT_TRUE(shown.navigation->viewControllers().contains(shown.form));
        } else {
            EXPECT_EQ(shown.navigation->topViewController(), shown.root);
            EXPECT_TRUE(shown.list->refreshData);
            EXPECT_EQ(shown.list->scrollToName, c.addedName);
            EXPECT_EQ(shown.list->scrollToEmail, c.addedName ? std::nullopt : std::optional<QString>("zoe@example.com"));
        }
    }
    // Without a list the form only closes.
    FormOnScreen<AddClientViewController> alone(platform::DeviceProfile::phone());
    // The list still exists but the form no longer knows it, so the last check can show that the
    // list was not told anything.
    alone.form->delegate = nullptr;
    alone.form->finishAdd("zoe@example.com");
    uitest::ScreenFixture::settle();
    EXPECT_EQ(alone.navigation->topViewController(), alone.root);
    EXPECT_FALSE(alone.list->refreshData);

    // On the tablet the list reloads before the modal goes.
    RecordingShell shell;
    FormOnScreen<AddClientViewController> tablet(platform::DeviceProfile::tablet(), &shell);
    // Hands the list over to a navigation controller, which the shell then watches. The plain list
    // pointer of the fixture stays usable, but ownedList is empty from here on.
    platform::NavigationController inspected(tablet.ownedList.release());
    shell.inspected = &inspected;
    tablet.form->finishAdd("zoe@example.com", QStringLiteral("Zoë"));
    // The exact list of calls pins the order: a form that dismissed the modal first would record
    // the two the other way round.
    EXPECT_EQ(shell.calls, (QStringList { "inspected", "dismiss modal" }));
}

TEST(AddClientForm, ValidationInOrderKeepsTheInputAndLetsTheAgentSendAgain)
{
    RoleSwitch role(Role::Broker);
    struct Case
    {
        const char* name;
        QString typedName;
        QString typedEmail;
        // Without a value the form is left as it opens, with no group chosen.
        std::optional<qint64> group;
        QString alert;
    };
    // Several inputs are wrong in more than one way, to show which check comes first: blanks with
    // a bad address are told about the missing name, and an empty form about name and address, not
    // about its group. In the last case the address has blanks around it and still passes, so it
    // is trimmed before it is checked.
    const Case cases[] = {
        { "nothing typed", "", "", std::nullopt, "EMAIL AND NAME ARE REQUIRED." },
        { "a name of blanks and a bad address", "   \t ", "not an address", 1, "EMAIL AND NAME ARE REQUIRED." },
        { "no address", "Zoë", "  ", 1, "EMAIL AND NAME ARE REQUIRED." },
        { "a bad address", "Zoë", "zoe@example", 1, "INVALID EMAIL. PLEASE TRY AGAIN." },
        { "an address with a blank inside", "Zoë", "zo e@example.com", 1, "INVALID EMAIL. PLEASE TRY AGAIN." },
        { "no group", "Zoë", " zoe@example.com ", std::nullopt, "PLEASE SELECT A GROUP." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormOnScreen<AddClientViewController> shown(platform::DeviceProfile::phone());
        AddClientViewController* form = shown.form;
        EXPECT_EQ(qobject_cast<platform::Label*>(form->navigationItem()->titleView())->text(), "ADD CLIENT");
        form->clientNameField()->setText(c.typedName);
        form->clientEmailField()->setText(c.typedEmail);
        if (c.group)
            form->updateCurrentGroupAs(*c.group);
        uitest::click(form->inviteButton());
        uitest::ScreenFixture::settle();
        // The alert is presented by the form itself, so it is looked up there.
        auto* refused = qobject_cast<AlertController*>(form->presentedViewController());
        ASSERT_TRUE(refused);
        EXPECT_EQ(screentest::upperTitle(refused), c.alert);
        EXPECT_EQ(screentest::actionTitles(refused), QStringList { "OK" });
        if (QString(c.alert).startsWith("INVALID"))
            testsupport::saveToGallery(shown.ui.window, "add-client-invalid-phone.png");
        // If a refusal left this flag set, the next send would be taken for a second tap and
        // dropped without a word.
        EXPECT_FALSE(form->attemptingClientAdd);
        EXPECT_TRUE(form->inviteButton()->isEnabled());
        // The fields keep the text exactly as typed, blanks included; the tidying is done on what
        // is checked and sent.
        EXPECT_EQ(form->clientNameField()->text(), c.typedName);
        EXPECT_EQ(form->clientEmailField()->text(), c.typedEmail);
        tapAlertButton(refused, "OK");
        // A second send is possible: it is refused the same way.
        form->handleAddClient();
        uitest::ScreenFixture::settle();
        refused = qobject_cast<AlertController*>(form->presentedViewController());
        ASSERT_TRUE(refused);
        EXPECT_EQ(screentest::upperTitle(refused), c.alert);
        tapAlertButton(refused, "OK");
    }
}

// The words beside the round send button send as the button does: nothing typed, both forms refuse.
TEST(AddClientForm, TheWordsBesideTheSendButtonSendAsTheButtonDoes)
{
    {
        RoleSwitch role(Role::Broker);
        FormOnScreen<AddClientViewController> shown(platform::DeviceProfile::phone());
        AddClientViewController* form = shown.form;
        EXPECT_EQ(form->inviteButtonLabel()->text(), "SEND INVITATION");
        // The lambda checks the alert and closes it again, so the form is free for another press.
        captiontest::expectCaptionActsAsItsButton(form->inviteButtonLabel(), form->inviteButton(), [&] {
            auto* refused = qobject_cast<AlertController*>(form->presentedViewController());
            ASSERT_TRUE(refused);
            EXPECT_EQ(screentest::upperTitle(refused), "EMAIL AND NAME ARE REQUIRED.");
            tapAlertButton(refused, "OK");
        });
    }
    {
        // The agent form has a single required field, so its alert speaks of the address alone.
        RoleSwitch role(Role::Client);
        FormOnScreen<AddAgentViewController> shown(platform::DeviceProfile::phone());
        AddAgentViewController* form = shown.form;
        captiontest::expectCaptionActsAsItsButton(form->addButtonLabel(), form->addButton(), [&] {
            auto* refused = qobject_cast<AlertController*>(form->presentedViewController());
            ASSERT_TRUE(refused);
            EXPECT_EQ(screentest::upperTitle(refused), "EMAIL IS REQUIRED.");
            tapAlertButton(refused, "OK");
        });
    }
}

TEST(AddClientForm, ReturnMovesFromNameToEMailToThePickerAndTheGroupFieldFollowsTheListsGroups)
{
    RoleSwitch role(Role::Broker);
    Storyboard::registerScenes();
    FormOnScreen<AddClientViewController> shown(platform::DeviceProfile::phone());
    // The form has no group names of its own: it looks an id up in this map of the list. Ids 1 and
    // 9 can therefore be shown, and any other cannot.
    shown.list->clientGroupsByIdentifier = { { 1, { "Buyers", 1 } }, { 9, { "Not Grouped", 9 } } };
    AddClientViewController* form = shown.form;
    uitest::click(form->clientNameField());
    uitest::type(form->clientNameField(), "Zoe");
    // Return must only move the focus; the name stays as typed and nothing is sent.
    uitest::key(form->clientNameField(), Qt::Key_Return);
    uitest::ScreenFixture::settle();
    EXPECT_EQ(form->clientNameField()->text(), "Zoe");
    EXPECT_TRUE(form->clientEmailField()->isFirstResponder());
    // Return on the group field does nothing.
    EXPECT_FALSE(form->textFieldShouldReturn(form->clientGroupField()));
    EXPECT_EQ(shown.navigation->topViewController(), form);
    uitest::type(form->clientEmailField(), "zoe@example.com");
    // The group field takes no typing, so Return in the address goes on to the picker screen
    // instead of to a field.
    uitest::key(form->clientEmailField(), Qt::Key_Return);
    uitest::ScreenFixture::settle();
    auto* picker = qobject_cast<ClientGroupSelectionViewController*>(shown.navigation->topViewController());
    ASSERT_TRUE(picker);
    // Done while the field is empty asks for a group.
    picker->doneButton()->trigger();
    uitest::ScreenFixture::settle();
    auto* ask = qobject_cast<AlertController*>(picker->presentedViewController());
    ASSERT_TRUE(ask);
    EXPECT_EQ(screentest::upperTitle(ask), "PLEASE SELECT A GROUP");
    tapAlertButton(ask, "OK");
    // A group the list does not know is recorded but not shown.
    form->updateCurrentGroupAs(77);
    // The id is stored even though no name is found for it, so the field's text alone does not
    // tell whether a group was chosen.
    EXPECT_EQ(form->selectedGroupId, 77);
    EXPECT_EQ(form->clientGroupField()->text(), QString());
    // The choice reaches the form at once, while the picker is still on top; Done afterwards only
    // has to close the picker.
    picker->setClientGroup(1);
    EXPECT_EQ(form->selectedGroupId, 1);
    EXPECT_EQ(form->clientGroupField()->text(), "Buyers");
    picker->doneButton()->trigger();
    // Leaving the picker takes more than one turn of the event loop, so the test waits instead of
    // checking straight away.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        uitest::ScreenFixture::settle();
        return shown.navigation->topViewController() == form;
    }));
    // The copy-me choice flips with its mark, which the form keeps out of sight.
    EXPECT_TRUE(form->ccSender);
    EXPECT_TRUE(form->ccSenderCheckmark()->isHidden());
    form->ccSenderButtonToggled();
    EXPECT_FALSE(form->ccSender);
    // The mark follows the choice even though it is hidden.
    EXPECT_FALSE(form->ccSenderCheckmark()->isHighlighted());
}

// ---- Against the stand-in

class AddContactOnTheService : public PeopleScreens
{
protected:
    // Asks the service anew on each call. Mails pile up during a test, so callers note the number
    // beforehand and compare with it.
    QJsonArray outbox() const { return server->adminGet("/__admin/outbox").value("mails").toArray(); }
    // ADD CLIENT opened from the agent's list by its words, its name and address typed as clicked into.
    AddClientViewController* openFormFilled(VeltmoorUserListViewController* list, const QString& name, const QString& email)
    {
        // No group is chosen here; the caller has to pick one before sending, or the form refuses.
        uitest::click(list->addButtonLabel());
        auto* form = waitForTop<AddClientViewController>();
        // Returns null instead of asserting, because a fatal gtest assertion needs a void
        // function. Every caller asserts the result.
        if (!form)
            return nullptr;
        // Each field is clicked before it is filled, so the focus ends in the address field; the
        // test that works by keys alone starts from there.
        uitest::click(form->clientNameField());
        form->clientNameField()->insertText(name);
        uitest::click(form->clientEmailField());
        form->clientEmailField()->insertText(email);
        return form;
    }
};

TEST_F(AddContactOnTheService, TheAgentInvitesAClientAndTheListScrollsToIt)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    // The agent goes by the words, "ADD NEW CLIENT" and then "SEND INVITATION", rather than the discs.
    uitest::click(list->addButtonLabel());
    auto* form = waitForTop<AddClientViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->delegate.data(), list);

    uitest::click(form->clientNameField());
    // Blanks around the name and several in a row inside it. The service has to get "Zoë van
    // Dijk", with single blanks, as the check on the list's row shows at the end.
    form->clientNameField()->insertText(QString::fromUtf8("  Zoë   van  Dijk "));
    uitest::click(form->clientEmailField());
    form->clientEmailField()->insertText(" zoe.vandijk@example.com\t");
    // Unlike the name, the message must arrive untouched: its outer blanks and its line break are
    // part of the comparison with the mail.
    const QString message = QString::fromUtf8("  Hi Zoë,\nwelcome aboard!  ");
    form->messageTextView()->setText(message);
    // A button lies over the group field and takes the tap, which opens the picker.
    uitest::click(form->groupCoverButton());
    auto* picker = waitForTop<ClientGroupSelectionViewController>();
    ASSERT_TRUE(picker);
    // The row is found by its label, so the test does not depend on the order of the seeded
    // groups. The loop ends at the first match.
    ClientGroupSelectionTableViewCell* renters = nullptr;
    for (int r = 0; r < picker->groupsTableView()->numberOfRows(0) && !renters; ++r) {
        auto* cell = qobject_cast<ClientGroupSelectionTableViewCell*>(picker->groupsTableView()->cellForRow(IndexPath { 0, r }));
        if (cell && cell->groupLabel->text() == "Renters")
            renters = cell;
    }
    ASSERT_TRUE(renters);
    uitest::click(renters);
    // A tap on a row is enough to choose and go back. It has to be the same form object, or the
    // typing would be gone.
    ASSERT_EQ(waitForTop<AddClientViewController>(), form);
    EXPECT_EQ(form->clientGroupField()->text(), "Renters");
    save("add-client-phone.png");

    // Two quick taps: one invitation.
    const int mailsBefore = int(outbox().size());
    // With the answer held back, the second attempt is sure to fall while the first is still under
    // way.
    server->holdAnswers("/api/clients");
    uitest::click(form->inviteButtonLabel());
    EXPECT_TRUE(form->attemptingClientAdd);
    EXPECT_FALSE(form->inviteButton()->isEnabled());
    // A disabled button would swallow a second click, so the handler is called directly: it has to
    // turn the second attempt away by itself.
    form->handleAddClient();
    // The request must have arrived before the hold is lifted, or there would be nothing held to
    // let go.
    ASSERT_TRUE(server->waitUntilHeld("/api/clients"));
    server->liftFault("/api/clients");
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
    AlertController* done = waitForAlert();
    ASSERT_TRUE(done);
    EXPECT_EQ(screentest::upperTitle(done), "CLIENT SUCCESSFULLY ADDED");
    // Exactly one more than before, although two attempts were made.
    EXPECT_EQ(int(outbox().size()), mailsBefore + 1);
    EXPECT_EQ(outbox().last()["message"].toString(), message);
    EXPECT_EQ(serviceClientGroups().value("zoe.vandijk@example.com"), serviceGroups().value("Renters"));
    // The list reloaded, scrolled to the new client by the name sent, and highlights it.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        // The row is selected only once the reload has ended, so the work has to be run on until
        // then.
        testsupport::settle();
        const auto selected = list->clientsTable()->indexPathForSelectedRow();
        return selected && list->contactAt(*selected)->user->email() == "zoe.vandijk@example.com";
    }));
    EXPECT_EQ(list->contactAt(*list->clientsTable()->indexPathForSelectedRow())->displayName, QString::fromUtf8("Zoë van Dijk"));
    screentest::runAction(done, "OK");
}

// A double click on INVITE (the tablet's bar) or SEND INVITATION (the phone's floating button) sends one
// invitation, whether its second click comes before the first one's answer or after it, as the form goes.
TEST_F(AddContactOnTheService, ADoubleClickOnInviteSendsOneInvitation)
{
    signIn(agentEmail);
    // Numbers the addresses. The service refuses an address that is already a client, so every
    // pass needs a fresh one.
    int row = 0;
    for (const bool tablet : { false, true }) {
        for (const uitest::DoubleClickPace pace : uitest::kDoubleClickPaces) {
            SCOPED_TRACE(std::string(tablet ? "tablet, " : "phone, ") + uitest::paceName(pace));
            const QString email = QStringLiteral("twice%1@example.com").arg(++row);
            // New for each pass and set on the phone as well; it is taken out again at the end of
            // the pass, before it is destroyed.
            RecordingShell shell;
            NavigationManager::sharedInstance().setContainer(&shell);
            VeltmoorUserListViewController* list
                = openList(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
            ASSERT_TRUE(loaded(list));
            AddClientViewController* form = nullptr;
            if (tablet) {
                // On the tablet the form does not come through the list's own stack: the manager
                // hands the shell a modal holding a navigation controller, with the form at its
                // bottom.
                shell.inspected = navigation.get();
                NavigationManager::sharedInstance().shouldPresentAddContactModal();
                ASSERT_TRUE(shell.modal);
                auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
                ASSERT_TRUE(stack);
                form = qobject_cast<AddClientViewController*>(stack->viewControllers().value(0));
                // The recording shell only stores the modal. Releasing it passes it on to the
                // list's navigation controller, which shows it so that it can be clicked.
                navigation->present(shell.modal.release(), false);
            } else {
                uitest::click(list->addButtonLabel());
                form = waitForTop<AddClientViewController>();
            }
            ASSERT_TRUE(form);
            // A form still sliding in is not yet where its clicks would land.
            ASSERT_TRUE(testsupport::waitUntilStands(form));
            // What the form holds is set: the clicks under test are INVITE's.
            form->clientNameField()->setText(QStringLiteral("Twice Clicked"));
            form->clientEmailField()->setText(email);
            form->updateCurrentGroupAs(serviceGroups().value("Renters"));
            testsupport::settle();
            QWidget* invite = form->inviteButton();
            if (tablet) {
                // The bar item is not a widget, so the visible view that stands for it is found by
                // its identifier.
                for (auto* view : ui->screen->findChildren<platform::View*>())
                    if (view->isVisible() && view->accessibilityIdentifier() == "inviteBarButton")
                        invite = view;
            }
            ASSERT_TRUE(invite && invite->isVisible());
            // The counter covers the whole run, so only the difference counts.
            const qint64 sent = platform::sentHttpRequests(QStringLiteral("POST"), QStringLiteral("/api/clients"));
            const qsizetype mails = outbox().size();
            uitest::doubleClick(invite, pace);
            // First the client must be known to the service, then every open answer must be in.
            // Checked earlier, a second request could still be on its way and go unseen.
            ASSERT_TRUE(testsupport::waitUntil([&] { return serviceClientGroups().contains(email); }));
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle();
            // Requests are counted as well as mails: a second request would be refused for an
            // address that is already a client and send no mail, so the outbox alone would not
            // show it.
            EXPECT_EQ(platform::sentHttpRequests(QStringLiteral("POST"), QStringLiteral("/api/clients")), sent + 1);
            EXPECT_EQ(outbox().size(), mails + 1);
            if (!tablet) {
                AlertController* done = waitForAlert();
                ASSERT_TRUE(done);
                EXPECT_EQ(screentest::upperTitle(done), "CLIENT SUCCESSFULLY ADDED");
                screentest::runAction(done, "OK");
            }
            NavigationManager::sharedInstance().setContainer(nullptr);
        }
    }
}

// From the keyboard: Ctrl+Return in the message (where Return starts a new line) sends the invitation, as
// the floating button does. Before, no key sent ADD CLIENT.
TEST_F(AddContactOnTheService, CtrlReturnInTheMessageInvites)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    auto* form = openFormFilled(list, QStringLiteral("Kim Keys"), QStringLiteral("kim.keys@example.com"));
    ASSERT_TRUE(form);
    // Without a group the form would refuse, and Ctrl+Return would bring up an alert instead of
    // sending.
    uitest::click(form->groupCoverButton());
    auto* picker = waitForTop<ClientGroupSelectionViewController>();
    ASSERT_TRUE(picker);
    // Any group will do here, so the first row is taken.
    uitest::click(picker->groupsTableView()->cellForRow(IndexPath { 0, 0 }));
    ASSERT_EQ(waitForTop<AddClientViewController>(), form);
    ASSERT_FALSE(form->clientGroupField()->text().isEmpty());
    const int mailsBefore = int(outbox().size());
    uitest::click(form->messageTextView());
    testsupport::settle();
    ASSERT_TRUE(form->messageTextView()->isFirstResponder());
    uitest::type(form->messageTextView(), QStringLiteral("Welcome"));
    // The key goes to the window and not straight to the text view, so it takes the way of a real
    // key press.
    QTest::keyClick(uitest::windowHandleOf(form->messageTextView()), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list) << "Ctrl+Return sent the invitation";
    AlertController* done = waitForAlert();
    ASSERT_TRUE(done);
    EXPECT_EQ(screentest::upperTitle(done), "CLIENT SUCCESSFULLY ADDED");
    EXPECT_EQ(int(outbox().size()), mailsBefore + 1);
    // Only the typed word: the Return that sent the form has not added a line to the message.
    EXPECT_EQ(outbox().last()["message"].toString(), QStringLiteral("Welcome"));
    screentest::runAction(done, "OK");
}

// ADD CLIENT's group by keys alone: Return in E-MAIL opens SELECT A GROUP, Tab reaches its first group's row,
// Down the next, and Return chooses it; the form comes back with the group, and Ctrl+Return in the message
// invites. Before, no key reached the picker's rows and the form could not be sent without the mouse.
TEST_F(AddContactOnTheService, TheGroupIsPickedByTabDownAndReturn)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    auto* form = openFormFilled(list, QStringLiteral("Kai Keys"), QStringLiteral("kai.keys@example.com"));
    ASSERT_TRUE(form);
    // All keys go to the window, so the focus alone decides who gets them. It is in the address
    // field now, the last one filled.
    QWindow* window = uitest::windowHandleOf(form->view());
    QTest::keyClick(window, Qt::Key_Return);
    auto* picker = waitForTop<ClientGroupSelectionViewController>();
    ASSERT_TRUE(picker) << "Return in E-MAIL did not open the group picker";
    platform::TableView* groups = picker->groupsTableView();
    // Gives the row that has the focus, or nothing when the focus is elsewhere, including on a
    // cell of some other table.
    const auto focusedRow = [groups]() -> std::optional<IndexPath> {
        auto* cell = qobject_cast<platform::TableViewCell*>(QApplication::focusWidget());
        return cell && groups->isAncestorOf(cell) ? groups->indexPathForCell(cell) : std::nullopt;
    };
    // At most twelve presses, so a focus chain that never reaches the rows ends in a failed check
    // and not in an endless loop.
    for (int i = 0; i < 12 && !focusedRow(); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        testsupport::settle();
    }
    ASSERT_TRUE(focusedRow()) << "Tab never reached a group's row";
    const int first = focusedRow()->row;
    // Down needs a row to go to; this also guards the comparison below.
    ASSERT_GT(groups->numberOfRows(0), first + 1);
    QTest::keyClick(window, Qt::Key_Down);
    testsupport::settle();
    ASSERT_EQ(focusedRow().value_or(IndexPath { 0, -1 }).row, first + 1);
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_EQ(waitForTop<AddClientViewController>(), form) << "Return on the row did not choose its group";
    EXPECT_FALSE(form->clientGroupField()->text().isEmpty());
    const int mailsBefore = int(outbox().size());
    // The focus is walked on from wherever the form has put it after the picker, again with an
    // upper limit.
    for (int i = 0; i < 12 && !form->messageTextView()->isFirstResponder(); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        testsupport::settle();
    }
    ASSERT_TRUE(form->messageTextView()->isFirstResponder());
    uitest::type(form->messageTextView(), QStringLiteral("Welcome"));
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list) << "Ctrl+Return sent the invitation";
    AlertController* done = waitForAlert();
    ASSERT_TRUE(done);
    // The mail count confirms that the keys alone led to one real invitation.
    EXPECT_EQ(int(outbox().size()), mailsBefore + 1);
    screentest::runAction(done, "OK");
}

// The list the form returns to shows the new client highlighted, scrolled only as far as it must: a client
// filed near the top leaves the first clients where they were, in view, on either device.
TEST_F(AddContactOnTheService, TheListScrollsNoFurtherThanTheNewClientNeeds)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    auto* form = openFormFilled(list, QStringLiteral("Dora Quick"), QStringLiteral("dora.quick@example.com"));
    ASSERT_TRUE(form);
    // The group is set directly, as the picker is not what this test is about.
    form->updateCurrentGroupAs(serviceGroups().value("Buyers"));
    uitest::click(form->inviteButtonLabel());
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
    AlertController* done = waitForAlert();
    ASSERT_TRUE(done);
    screentest::runAction(done, "OK");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        const auto selected = list->clientsTable()->indexPathForSelectedRow();
        return selected && list->contactAt(*selected)->user->email() == "dora.quick@example.com";
    }));
    // The row is selected before the scrolling is over, so the table has to come to rest before
    // its offset means anything.
    platform::TableView* table = list->clientsTable();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !table->isAnimatingScroll() && !table->isDecelerating();
    }));
    // The first content position that is in view. At rest at the top the offset is minus the
    // inset, which makes this 0.
    const double top = table->contentOffset().y() + table->adjustedContentInset().top;
    // The half point leaves room for rounding.
    EXPECT_GE(table->rectForRow(IndexPath { 0, 0 }).top(), top - 0.5) << "CASEY CLIENT is above the view";
    const QRectF added = table->rectForRow(*table->indexPathForSelectedRow());
    // The lower end of the view, less what the bottom inset covers: the new client's whole row has
    // to lie above it.
    EXPECT_LE(added.bottom(), table->contentOffset().y() + table->bounds().height() - table->adjustedContentInset().bottom + 0.5);
    save("add-client-list-after-phone.png");
}

// A group tapped closes the picker a moment later by itself, and the picker's Done stands where the tablet form's
// bar INVITE does: a tap meant for Done never invites the client, whenever it comes in the second after the
// group tap as a user's does (on Done before the picker goes, during its slide back to the form, pressed before
// and let go after the pop began, or once the form stands again), on either device. INVITE then takes its tap.
TEST_F(AddContactOnTheService, ATapMeantForThePickersDoneNeverInvitesAsThePickerGoes)
{
    signIn(agentEmail);
    int made = 0;
    struct Timing
    {
        const char* name;
        double pressAtMs; // after the group tap
        double releaseAtMs;
    };
    // Both times are taken from the app in seconds and turned into milliseconds, so the cases move
    // along when the app's values change.
    const double slide = platform::NavigationController::slideDuration * 1000;
    const double popAt = ClientGroupSelectionViewController::dismissDelay * 1000;
    // Press and release are given separately, because a click can begin on the picker's Done and
    // end over the form. The cases go from before the pop, through the slide, to well after it.
    const Timing timings[] = {
        { "a tap at 0.3 s, on Done before the picker goes", 300, 300 },
        { "pressed on Done before the pop, let go during the slide", 300, popAt + slide / 2 },
        { "a tap during the slide", popAt + slide / 2, popAt + slide / 2 },
        { "a tap at 0.8 s, as the form stands again", 800, 800 },
        { "a tap at 1 s", 1000, 1000 },
    };
    for (const bool tablet : { true, false }) {
        for (const Timing& timing : timings) {
            SCOPED_TRACE(std::string(tablet ? "tablet: " : "phone: ") + timing.name);
            RecordingShell shell;
            NavigationManager::sharedInstance().setContainer(&shell);
            VeltmoorUserListViewController* list
                = openList(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
            ASSERT_TRUE(loaded(list));
            // The stack that holds the form and the picker: the list's own on the phone, the
            // modal's on the tablet.
            platform::NavigationController* stack = navigation.get();
            AddClientViewController* form = nullptr;
            if (tablet) {
                shell.inspected = navigation.get();
                NavigationManager::sharedInstance().shouldPresentAddContactModal();
                ASSERT_TRUE(shell.modal);
                stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
                ASSERT_TRUE(stack);
                form = qobject_cast<AddClientViewController*>(stack->viewControllers().value(0));
                navigation->present(shell.modal.release(), false);
                testsupport::settle();
            } else {
                uitest::click(list->addButton());
                form = waitForTop<AddClientViewController>();
            }
            ASSERT_TRUE(form);
            form->clientNameField()->setText(QStringLiteral("Ada Quinn"));
            // A new address for each case, so that finding it at the service can only mean this
            // case sent it.
            const QString email = QStringLiteral("ada.quinn%1@example.com").arg(++made);
            form->clientEmailField()->setText(email);
            uitest::click(form->groupCoverButton());
            // Its bar's Done is clicked through the window: it takes the click once the push has ended.
            auto* picker = testsupport::waitForStandingTop<ClientGroupSelectionViewController>(stack);
            ASSERT_TRUE(picker);
            platform::View* done = platform::View::findView(stack->navigationBar(), QStringLiteral("groupPickerDone"));
            ASSERT_TRUE(done);
            QWindow* window = uitest::windowHandleOf(done);
            // Worked out while the picker stands and then kept as a plain point in the window.
            // Done goes with the picker, and later clicks at this point hit whatever stands there
            // by then.
            const QPoint at = uitest::windowPoint(done, QRectF(done->rect()).center());
            auto* row = qobject_cast<ClientGroupSelectionTableViewCell*>(
                picker->groupsTableView()->cellForRow(IndexPath { 0, 0 }));
            ASSERT_TRUE(row);
            const int mailsBefore = int(outbox().size());

            // The picker's delay and the slides run on the clock from here, as a display shows them.
            platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
            uitest::click(row);
            const double tapped = platform::AnimationClock::now();
            // Moves the clock to a given time after the group tap, in steps of at most 10 ms,
            // running the posted work after each so that timers and slides go off in their order.
            // The last step is shortened: at 295 of 300 it is 5. A time already past does nothing.
            const auto until = [&](double ms) {
                while (platform::AnimationClock::now() - tapped < ms) {
                    platform::AnimationClock::advance(std::min(10.0, ms - (platform::AnimationClock::now() - tapped)));
                    testsupport::settle({ .postedSoFar = true });
                }
            };
            until(timing.pressAtMs);
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            until(timing.releaseAtMs);
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            // Long enough for the picker's delay and its slide to be over. In the cases that
            // release at 800 or 1000 ms the clock may already be past this point.
            until(popAt + slide + 200);
            EXPECT_EQ(stack->topViewController(), form);
            EXPECT_FALSE(form->attemptingClientAdd);
            // A wrongly sent invitation would have been answered by now, so the checks after this
            // cannot pass merely by coming too early.
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            EXPECT_EQ(int(outbox().size()), mailsBefore);
            EXPECT_FALSE(serviceClientGroups().contains(email));
            // The tap on the group itself must still have counted.
            EXPECT_FALSE(form->clientGroupField()->text().isEmpty());

            // On the tablet the same place is INVITE's a moment later, and it invites.
            until(timing.releaseAtMs + popAt + slide + AddClientViewController::inviteQuietAfterPickerMs);
            if (tablet)
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
            // Back to instant before any waiting: with the clock on manual nothing would move it
            // on, and the next case could not open its list.
            platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
            if (tablet) {
                // The answer may come at any moment, so the attempt is either still under way or
                // already known to the service.
                EXPECT_TRUE(form->attemptingClientAdd || serviceClientGroups().contains(email));
                EXPECT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    return serviceClientGroups().contains(email);
                }));
            }
            testsupport::settle();
            if (tablet && navigation->presentedViewController())
                navigation->dismiss(false);
            testsupport::settle();
            // The shell ends with this pass, so the shared manager must let go of it before the
            // next one.
            NavigationManager::sharedInstance().cleanup();
        }
    }
}

TEST_F(AddContactOnTheService, ARefusedInvitationKeepsTheFormAndItsInput)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    list->handleAddClient();
    auto* form = waitForTop<AddClientViewController>();
    ASSERT_TRUE(form);
    form->clientNameField()->setText("Kim Park");
    // Already a client: the service refuses.
    form->clientEmailField()->setText("jordan.lee@example.com");
    form->updateCurrentGroupAs(serviceGroups().value("Buyers"));
    form->handleAddClient();
    AlertController* refused = waitForAlert();
    ASSERT_TRUE(refused);
    // The service's reason says what to change.
    EXPECT_EQ(screentest::upperTitle(refused), "THIS ADDRESS IS ALREADY A CLIENT");
    EXPECT_EQ(screentest::actionTitles(refused), QStringList { "OK" });
    EXPECT_EQ(navigation->topViewController(), form);
    // After a refused answer the flag and the button have to be reset, or the corrected form could
    // not be sent; the sends below rely on it.
    EXPECT_FALSE(form->attemptingClientAdd);
    EXPECT_TRUE(form->inviteButton()->isEnabled());
    EXPECT_EQ(form->clientNameField()->text(), "Kim Park");
    EXPECT_EQ(form->clientEmailField()->text(), "jordan.lee@example.com");
    tapAlertButton(refused, "OK");
    // A group of another agent is refused too.
    form->clientEmailField()->setText("kim.park@example.com");
    // Written straight into the form, past the list's groups, since the picker would never offer
    // such an id.
    form->selectedGroupId = 999999;
    form->handleAddClient();
    refused = waitForAlert();
    ASSERT_TRUE(refused);
    EXPECT_EQ(screentest::upperTitle(refused), "NO SUCH LIST");
    EXPECT_FALSE(serviceClientGroups().contains("kim.park@example.com"));
    tapAlertButton(refused, "OK");
    // A failure without a reason of the service's is told in the app's words.
    form->selectedGroupId = serviceGroups().value("Buyers");
    server->setFault("/api/clients", QJsonObject { { "status", 500 } });
    form->handleAddClient();
    refused = waitForAlert();
    ASSERT_TRUE(refused);
    EXPECT_EQ(screentest::upperTitle(refused), "ERROR ADDING CLIENT. PLEASE TRY AGAIN.");
    server->clearFaults();
}

// An answer that comes after the user left the form still counts: an accepted client shows in the list
// that is back on screen, a refusal is said over it.
TEST_F(AddContactOnTheService, AnAnswerAfterTheFormWasLeftStillCounts)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    // Looks through every section and row for the address. A row without a contact or a user is
    // passed over.
    auto listed = [&](const QString& email) {
        platform::TableView* table = list->clientsTable();
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row)
                if (const auto contact = list->contactAt(IndexPath { section, row });
                    contact && contact->user && contact->user->email() == email)
                    return true;
        return false;
    };
    // Sends the form, leaves it and waits until it is gone while the answer is still held. An
    // ASSERT that fails in here ends only this lambda, not the test around it.
    auto sendAndLeave = [&](const QString& email) {
        list->handleAddClient();
        // A guarded pointer: it turns null when the form is deleted, which is how the test knows
        // that the form has really gone.
        QPointer<AddClientViewController> form = waitForTop<AddClientViewController>();
        ASSERT_TRUE(form);
        form->clientNameField()->setText("Robin Late");
        form->clientEmailField()->setText(email);
        form->updateCurrentGroupAs(serviceGroups().value("Buyers"));
        server->holdAnswers("/api/clients");
        form->handleAddClient();
        ASSERT_TRUE(form->attemptingClientAdd);
        // The list's own reload on its return would race the held answer: only the answer may bring
        // the new client here.
        list->refreshData = false;
        form->backButtonTapped();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return form.isNull();
        }));
        ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
        // Leaving the form must not call the request back: it still has to reach the service.
        ASSERT_TRUE(server->waitUntilHeld("/api/clients"));
    };

    sendAndLeave("robin.late@example.com");
    // Shows that the client is not there before the answer, so its appearance below is the
    // answer's doing.
    EXPECT_FALSE(listed("robin.late@example.com"));
    server->liftFault("/api/clients");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return listed("robin.late@example.com");
    }));
    // An acceptance that comes late brings no alert; the new row is all that tells of it.
    EXPECT_FALSE(qobject_cast<AlertController*>(platform::ViewController::topMostViewController()));

    // Already a client: refused after the form went, and said in the service's words about that address.
    sendAndLeave("jordan.lee@example.com");
    server->liftFault("/api/clients");
    AlertController* refused = waitForAlert();
    ASSERT_TRUE(refused);
    EXPECT_EQ(screentest::upperTitle(refused), "THIS ADDRESS IS ALREADY A CLIENT");
    // The form and its fields are gone, so the message has to name the address for the user to
    // know which attempt is meant.
    EXPECT_TRUE(refused->message().value_or(QString()).contains("JORDAN.LEE@EXAMPLE.COM"));
    tapAlertButton(refused, "OK");
}

// A refusal that answers after its form went speaks about its own attempt only: while the next ADD CLIENT
// form is open (its own typing in it) nothing is said over it; once that form has gone the word comes over
// the list, naming the address it is about.
TEST_F(AddContactOnTheService, ALateRefusalIsNeverSaidOverTheNextForm)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    uitest::click(list->addButtonLabel());
    QPointer<AddClientViewController> first = waitForTop<AddClientViewController>();
    ASSERT_TRUE(first);
    uitest::click(first->clientNameField());
    uitest::type(first->clientNameField(), "Kim Park");
    uitest::click(first->clientEmailField());
    uitest::type(first->clientEmailField(), "jordan.lee@example.com");
    first->updateCurrentGroupAs(serviceGroups().value("Buyers"));
    // Held until the test lets it go.
    server->setFault("/api/clients", QJsonObject { { "delay_ms", 60000 } });
    uitest::click(first->inviteButtonLabel());
    ASSERT_TRUE(first->attemptingClientAdd);
    // No question is asked on leaving here, although there is typing: the invitation is under way.
    // The next form, which has sent nothing, does ask.
    first->backButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return first.isNull();
    }));
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);

    uitest::click(list->addButtonLabel());
    QPointer<AddClientViewController> next = waitForTop<AddClientViewController>();
    ASSERT_TRUE(next);
    uitest::click(next->clientNameField());
    uitest::type(next->clientNameField(), "Robin");
    // The first answer comes now, while the next form stands.
    server->clearFaults();
    // All three waits come before the check that no alert is shown. Without them the check would
    // pass simply because the refusal had not been handled yet.
    testsupport::waitUntilAnswersAreIn();
    testsupport::runPostedSoFar();
    testsupport::settle();
    EXPECT_FALSE(alert()) << "a late word over the next form";
    EXPECT_EQ(navigation->topViewController(), next.data());
    // The typing in the new form is untouched by the other attempt's failure.
    EXPECT_EQ(next->clientNameField()->text(), "Robin");

    // The next form left (its typing given up), the word comes over the list.
    next->backButtonTapped();
    AlertController* ask = waitForAlert();
    ASSERT_TRUE(ask);
    ASSERT_EQ(screentest::upperTitle(ask), "DISCARD CHANGES?");
    screentest::clickAlertButton(ask, "DISCARD");
    // The held word may come only after this form is gone, so its end is waited for first.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return next.isNull();
    }));
    AlertController* refused = waitForAlert();
    ASSERT_TRUE(refused);
    EXPECT_EQ(screentest::upperTitle(refused), "THIS ADDRESS IS ALREADY A CLIENT");
    EXPECT_TRUE(refused->message().value_or(QString()).contains("JORDAN.LEE@EXAMPLE.COM"));
    // The list presents it, as neither of the two forms exists any more.
    EXPECT_EQ(refused->presentingViewController(), list);
    save("add-client-late-refusal-phone.png");
    screentest::clickAlertButton(refused, "OK");
}

TEST_F(AddContactOnTheService, OnTheTabletTheFormIsAModalThatReloadsTheListAndCloses)
{
    signIn(agentEmail);
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    VeltmoorUserListViewController* list = openList(platform::DeviceProfile::tablet());
    ASSERT_TRUE(loaded(list));
    shell.inspected = navigation.get();
    NavigationManager::sharedInstance().shouldPresentAddContactModal();
    ASSERT_TRUE(shell.modal);
    // The first frame the shell is given is the resting one, before any keyboard.
    EXPECT_EQ(shell.modalFrames.value(0), UIConstants::iPad::Modal::AddContact::Frame.value());
    auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
    ASSERT_TRUE(stack);
    auto* form = qobject_cast<AddClientViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->delegate.data(), list);
    // Over the list, as the shell's modal would be.
    navigation->present(shell.modal.release(), false);
    testsupport::settle();
    form->clientNameField()->setText("Lou Ferris");
    form->clientEmailField()->setText("lou.ferris@example.com");
    form->updateCurrentGroupAs(serviceGroups().value("past clients"));
    save("add-client-tablet.png");
    // The good address is swapped for a bad one to get the refusal, and put back before the real
    // send.
    form->clientEmailField()->setText("lou.ferris@example");
    form->inviteBarButton()->trigger();
    testsupport::settle();
    auto* refused = qobject_cast<AlertController*>(form->presentedViewController());
    ASSERT_TRUE(refused);
    save("add-client-invalid-tablet.png");
    tapAlertButton(refused, "OK");
    form->clientEmailField()->setText("lou.ferris@example.com");
    // Drops what was recorded so far, so the calls looked at below belong to the send that
    // succeeds.
    shell.calls.clear();
    form->inviteBarButton()->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shell.calls.contains("dismiss modal");
    }));
    // Anything recorded before the list was touched is cut off; from there on, the reload must
    // come directly before the dismissal.
    EXPECT_EQ(shell.calls.mid(shell.calls.indexOf("inspected")), (QStringList { "inspected", "dismiss modal" }));
    // The reload has started and may already be over by now, so either state will do.
    EXPECT_TRUE(list->isWaitingForContacts || list->didLoadContacts);
    EXPECT_FALSE(form->presentedViewController());
    EXPECT_TRUE(serviceClientGroups().contains("lou.ferris@example.com"));
    // The list comes back at rest on the new client, scrolled no further than it must: with every client in
    // the pane's height, the first one stays in view.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        const auto selected = list->clientsTable()->indexPathForSelectedRow();
        return selected && list->contactAt(*selected)->user->email() == "lou.ferris@example.com";
    }));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !list->clientsTable()->isDecelerating() && !list->clientsTable()->isAnimatingScroll();
    }));
    platform::TableView* table = list->clientsTable();
    // The height left for rows once both insets are taken off.
    const double room = table->bounds().height() - table->adjustedContentInset().top - table->adjustedContentInset().bottom;
    // When all rows fit, nothing needs scrolling, so the table must rest at its top, where the
    // offset is minus the top inset.
    if (table->contentSize().height() <= room)
        EXPECT_LE(table->contentOffset().y(), -table->adjustedContentInset().top + 0.5);
    const QRectF first = table->rectForRow(IndexPath { 0, 0 });
    EXPECT_GE(first.top(), table->contentOffset().y() + table->adjustedContentInset().top - 0.5) << "the first client is above the view";
    save("add-client-done-tablet.png");
}

// The tablet form's X (and the backdrop, its cancel) drops nothing typed without asking: a form left as it came
// closes at once; one with a name, an address or a message typed asks "DISCARD CHANGES?", whose CANCEL keeps
// the form and the typing and whose DISCARD closes it. The X is clicked through the window.
TEST_F(AddContactOnTheService, OnTheTabletTheXAsksBeforeItDropsWhatWasTyped)
{
    signIn(agentEmail);
    const struct
    {
        const char* name;
        // Left empty for the case in which nothing is typed; the code below tests for that to
        // choose which outcome to expect.
        std::function<void(AddClientViewController*)> type;
    } cases[] = {
        { "nothing typed", {} },
        { "a name", [](AddClientViewController* form) { form->clientNameField()->setText(QStringLiteral("Nadia Newman")); } },
        { "an address", [](AddClientViewController* form) { form->clientEmailField()->setText(QStringLiteral("nadia@example.com")); } },
        { "a message", [](AddClientViewController* form) { form->messageTextView()->setText(QStringLiteral("Hello")); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        VeltmoorUserListViewController* list = openList(platform::DeviceProfile::tablet());
        ASSERT_TRUE(loaded(list));
        shell.inspected = navigation.get();
        NavigationManager::sharedInstance().shouldPresentAddContactModal();
        ASSERT_TRUE(shell.modal);
        auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
        ASSERT_TRUE(stack);
        auto* form = qobject_cast<AddClientViewController*>(stack->viewControllers().value(0));
        ASSERT_TRUE(form);
        navigation->present(shell.modal.release(), false);
        testsupport::settle();
        if (c.type)
            c.type(form);
        // The X lives in the modal's own bar, so it is looked up in the modal's stack and not in
        // the list's.
        platform::View* close = platform::View::findView(stack->navigationBar(), QStringLiteral("closeAddClient"));
        ASSERT_TRUE(close);
        // Cleared so that a dismissal found below can only come from the X or from the cancel.
        shell.calls.clear();
        uitest::click(close);
        testsupport::settle();
        if (!c.type) {
            // Without typing there is nothing to lose, so no question comes and the shell is told
            // at once.
            EXPECT_FALSE(screentest::topAlert(stack));
            EXPECT_TRUE(shell.calls.contains("dismiss modal"));
        } else {
            AlertController* asked = screentest::topAlert(stack);
            ASSERT_TRUE(asked);
            EXPECT_EQ(screentest::upperTitle(asked), "DISCARD CHANGES?");
            EXPECT_EQ(screentest::actionTitles(asked), (QStringList { "DISCARD", "CANCEL" }));
            tapAlertButton(asked, "CANCEL");
            testsupport::settle();
            EXPECT_FALSE(shell.calls.contains("dismiss modal"));
            // The answer CANCEL must keep the typing, and the form must still know about it, or
            // the second attempt would close without asking.
            EXPECT_TRUE(form->hasTypedInput());
            // What the backdrop calls. It goes past the X, so both ways out are shown to ask.
            form->cancel();
            testsupport::settle();
            asked = screentest::topAlert(stack);
            ASSERT_TRUE(asked) << "the backdrop's cancel dropped the typing without asking";
            tapAlertButton(asked, "DISCARD");
            testsupport::settle();
            EXPECT_TRUE(shell.calls.contains("dismiss modal"));
        }
        // The recording shell notes a dismissal without carrying it out, so the test takes the
        // presented modal down itself.
        if (navigation->presentedViewController())
            navigation->dismiss(false);
        testsupport::settle();
        NavigationManager::sharedInstance().cleanup();
    }
}

TEST_F(AddContactOnTheService, TheClientInvitesAnAgentOnceAndHearsOfAFailure)
{
    signIn(clientEmail);
    // Phone and tablet go through the same steps one after the other. Only the way the form opens,
    // the control that sends and the ending differ.
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        VeltmoorUserListViewController* list = openList(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        const bool phone = device() == "phone";
        AddAgentViewController* form = nullptr;
        if (phone) {
            uitest::click(list->addButton());
            form = waitForTop<AddAgentViewController>();
        } else {
            shell.inspected = navigation.get();
            NavigationManager::sharedInstance().shouldPresentAddContactModal();
            auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
            ASSERT_TRUE(stack);
            form = qobject_cast<AddAgentViewController*>(stack->viewControllers().value(0));
            navigation->present(shell.modal.release(), false);
            testsupport::settle();
        }
        ASSERT_TRUE(form);
        EXPECT_EQ(form->delegate.data(), list);
        EXPECT_EQ(qobject_cast<platform::Label*>(form->navigationItem()->titleView())->text(), "ADD MY AGENT");
        EXPECT_TRUE(form->navigationItem()->leftBarButtonItem());
        EXPECT_EQ(form->agentEmailField()->keyboardType(), platform::KeyboardType::emailAddress);

        // The floating button on the phone, the bar's item on the tablet; the rest of the test
        // need not care which.
        const auto send = [&] {
            if (phone)
                uitest::click(form->addButton());
            else
                form->inviteBarButton()->trigger();
            testsupport::settle();
        };
        // Blanks alone count as nothing typed, while an address without a domain counts as a bad
        // one. In both cases the field keeps what was typed.
        const struct
        {
            QString typed;
            QString alert;
        } refusals[] = { { "  \t ", "EMAIL IS REQUIRED." }, { "agent@", "INVALID EMAIL. PLEASE TRY AGAIN." } };
        for (const auto& r : refusals) {
            form->agentEmailField()->setText(r.typed);
            send();
            auto* refused = qobject_cast<AlertController*>(form->presentedViewController());
            ASSERT_TRUE(refused);
            EXPECT_EQ(screentest::upperTitle(refused), r.alert);
            EXPECT_EQ(form->agentEmailField()->text(), r.typed);
            tapAlertButton(refused, "OK");
        }

        // Return in the address moves to the note.
        uitest::click(form->agentEmailField());
        // The device's name makes the address different in each pass, and the blanks around it
        // have to be gone in the mail.
        form->agentEmailField()->setText(" new.agent." + device() + "@example.com ");
        uitest::key(form->agentEmailField(), Qt::Key_Return);
        testsupport::settle();
        EXPECT_TRUE(form->messageTextView()->isFirstResponder());
        form->messageTextView()->setText("Looking for a loft.");
        save("add-agent-" + device() + ".png");

        // The service fails: the form stays with its input.
        server->setFault("/invite_agent", QJsonObject { { "status", 500 } });
        send();
        AlertController* failed = nullptr;
        // This failure comes from the service, so the alert is waited for, while the two refusals
        // above were there right after the tap.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            failed = qobject_cast<AlertController*>(form->presentedViewController());
            return failed != nullptr;
        }));
        EXPECT_EQ(screentest::upperTitle(failed), "ERROR ADDING AGENT. PLEASE TRY AGAIN.");
        EXPECT_EQ(form->messageTextView()->text(), "Looking for a loft.");
        tapAlertButton(failed, "OK");

        // Sent while slow: the controls wait, a second tap sends nothing, one invitation goes out.
        server->clearFaults();
        server->holdAnswers("/invite_agent");
        const int mailsBefore = int(server->adminGet("/__admin/outbox").value("mails").toArray().size());
        send();
        EXPECT_TRUE(form->attemptingAgentAdd);
        if (phone)
            EXPECT_FALSE(form->addButton()->isEnabled());
        else
            EXPECT_FALSE(form->inviteBarButton()->isEnabled());
        // Past the disabled control, straight to the handler, which has to refuse a second attempt
        // on its own.
        form->handleAddAgent();
        ASSERT_TRUE(server->waitUntilHeld("/invite_agent"));
        server->liftFault("/invite_agent");
        if (phone) {
            ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
            AlertController* done = waitForAlert();
            ASSERT_TRUE(done);
            // What is true: he is asked, and has not answered.
            EXPECT_EQ(screentest::upperTitle(done), "INVITATION SENT");
            // Compared in capitals on both sides, because the alert may show its text in capitals.
            EXPECT_EQ(done->message().value_or(QString()).toUpper(),
                AddAgentViewController::invitationSentMessage("new.agent." + device() + "@example.com").toUpper());
            screentest::runAction(done, "OK");
        } else {
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return shell.calls.contains("dismiss modal");
            }));
            // The tablet ends without a word of success on the form: the modal just goes.
            EXPECT_FALSE(qobject_cast<AlertController*>(form->presentedViewController()));
        }
        const QJsonArray mails = server->adminGet("/__admin/outbox").value("mails").toArray();
        // One mail for the two attempts. The failed send before it does not count, as the number
        // was taken after that failure.
        EXPECT_EQ(int(mails.size()), mailsBefore + 1);
        // The address trimmed, the note as typed.
        EXPECT_EQ(mails.last()["to"].toArray(), QJsonArray { "new.agent." + device() + "@example.com" });
        EXPECT_EQ(mails.last()["message"].toString(), "Looking for a loft.");
        if (!phone) {
            EXPECT_TRUE(shell.calls.contains("inspected"));
        }
        // The screens go while the shell still exists, and the manager lets go of it before the
        // next pass sets its own.
        navigation.reset();
        NavigationManager::sharedInstance().cleanup();
    }
}

// The app's screens under a hardware keyboard, its keys sent to the window as the display sends them, on the
// phone and the tablet: Tab and Shift+Tab through the forms (where each typed text lands), the sign-in by Tab
// and Return, Return and Escape on the alerts, sheets and the search form, and the scrolling keys on a list.
#include "Veltmoor/Alerts/ActionCell.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/People/AddAgentViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/ContactSearchTable.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "VeltmoorUI/TextInputView.h"
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/LandingViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Label.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Control.h"
#include "platform/ui/FocusRing.h"
#include "support/ScreenFixture.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/ShowOnDevice.h"
#include "support/Tabbing.h"
#include "support/WindowInput.h"

#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString demoPassword = QStringLiteral("keys-demo-password");

// A discussion of one message from the other side about a listing.
std::shared_ptr<Conversation> aDiscussion()
{
    return std::make_shared<Conversation>(QJsonObject { { "id", 77 }, { "n_type", "LISTINGS" }, { "name_to_show", "Casey Client" },
        { "client_email", "client@veltmoor.example" },
        { "comments", QJsonArray { QJsonObject { { "id", 1 }, { "body", "Is it still available?" }, { "user_is_owner", false },
                          { "updated_at", "2026-12-30 12:00 +0000" } } } },
        { "subject", QJsonObject { { "id", 501 }, { "address", "12 Harbour Street" }, { "price", 1250000 } } } });
}

using screentest::devices;
using screentest::OnDevice;

using uitest::textOf;

class KeyboardScreens : public screentest::KeysOnDeviceTest
{
protected:
    static void SetUpTestSuite() { startSeededServer(demoPassword); }

    void TearDown() override
    {
        // The discussions go once the screens that show them have gone, before the stand-in's state.
        platform::TextInput::endEditing(nullptr, true);
        ui.reset();
        ConversationsManager::resetSharedForTesting();
        KeysOnDeviceTest::TearDown();
    }

public:
    // `screen` at the root of a stack in an active window of the device.
    template<class T> T* show(const platform::DeviceProfile& profile, T* screen)
    {
        screentest::showInActiveWindow(ui, profile, screen);
        testsupport::settle();
        return screen;
    }
    // The search form on a fresh search, its list laid out.
    SearchTableViewController* showSearchForm(const platform::DeviceProfile& profile)
    {
        auto* form = show(profile, new SearchTableViewController);
        form->setSearchModel(std::make_shared<SearchModel>());
        form->tableView()->layoutIfNeeded();
        testsupport::settle();
        return form;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), key, modifiers);
        testsupport::settle();
    }
    // Tab (Shift+Tab) until a text input other than the one editing takes the caret, or `done` holds: the
    // controls between a form's fields (a button, a row, a switch, the search form's chips and amenities) take
    // the focus on the way.
    void tabToNextField(bool forward = true, const std::function<bool()>& done = {})
    {
        QWidget* from = platform::TextInput::currentWidget();
        for (int i = 0; i < 120; ++i) {
            press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* now = platform::TextInput::currentWidget();
            if ((now && now != from) || (done && done()))
                return;
        }
    }
};

} // namespace

// Each form's fields in the order they read: the first clicked, the others reached by Tab, Shift+Tab going
// back one and Tab coming round from the last to the first. Before the keyboard's Tab the text of every
// field after the first went into the first (its password in the clear). A number pair's own Tab (the search
// form's Min and Max) goes on from the Max to the next field: before, it stayed in the Max.
TEST_F(KeyboardScreens, TabAndShiftTabCarryTheTypingThroughEachForm)
{
    // A field looked up when Tab should have reached it: a list makes the rows it shows only.
    using Field = std::function<QWidget*()>;
    struct Form
    {
        const char* name;
        std::function<QList<Field>(KeyboardScreens&, const platform::DeviceProfile&)> open;
        // Number fields: each takes these digits, and only the caret's way is followed back.
        QStringList digits = {};
        // The fields are all the form's: Tab from the last comes round to the first.
        bool roundTrip = true;
        // What the form holds of field `i` once typed into, where it is not the field's text alone.
        std::function<QString(qsizetype i)> held = {};
    };
    const auto fields = [](QList<QWidget*> inputs) {
        QList<Field> found;
        for (QWidget* input : inputs)
            found << [input = QPointer<QWidget>(input)]() -> QWidget* { return input; };
        return found;
    };
    const auto named = [](platform::ViewController* form, const QString& identifier) -> Field {
        return [form = QPointer<platform::ViewController>(form), identifier]() -> QWidget* {
            if (!form)
                return nullptr;
            for (auto* field : form->view()->findChildren<platform::TextField*>())
                if (field->accessibilityIdentifier() == identifier && field->isVisible())
                    return field;
            return nullptr;
        };
    };
    QPointer<ContactListingAgentsViewController> contactForm;
    std::shared_ptr<SearchModel> search;
    const QList<Form> forms {
        { "SIGN IN",
            [fields](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new SigninViewController);
                return fields({ screen->emailTextField(), screen->passwordTextField() });
            } },
        { "SIGN UP",
            [fields](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new SignupViewController);
                return fields({ screen->fullNameTextField(), screen->emailTextField(), screen->passwordTextField() });
            } },
        { "ADD CLIENT",
            [fields](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new AddClientViewController);
                return fields({ screen->clientNameField(), screen->clientEmailField(), screen->messageTextView() });
            } },
        { "the profile editor",
            [named](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                platform::ViewController* screen = t.show(profile, Storyboard::Instantiate::SettingsVC());
                return QList<Field> { named(screen, QStringLiteral("settingsName")),
                    named(screen, QStringLiteral("settingsEmail")), named(screen, QStringLiteral("settingsCompany")) };
            } },
        { "the share form",
            [fields](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new ShareTagsViewController);
                return fields({ screen->recipientEmailTextField.data(), screen->titleTextField.data(),
                    screen->messageTextBox->textView() });
            } },
        // An address typed into CC becomes its bubble as the caret leaves, the field made again for the next.
        { "CONTACT LISTING AGENTS",
            [fields, &contactForm](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, qobject_cast<ContactListingAgentsViewController*>(
                    platform::SceneRegistry::shared().instantiate("Contacts", "ContactListingAgentsViewController")));
                contactForm = screen;
                QList<Field> inputs = fields({ nullptr, screen->subjectTextInputView->textField,
                    screen->messageTextInputView->textView });
                inputs[0] = [screen = QPointer(screen)]() -> QWidget* {
                    return screen ? screen->ccEmailTextInputView->tagContainerView()->searchTextField() : nullptr;
                };
                return inputs;
            },
            {}, true,
            [&contactForm](qsizetype i) {
                if (i > 0 || !contactForm)
                    return QString();
                QStringList cc = contactForm->viewModel().ccEmails;
                cc.removeAll(QStringLiteral("agent@veltmoor.example"));
                return cc.join(QString()) + contactForm->ccEmailTextInputView->tagContainerView()->searchTextField()->text();
            } },
        { "the search form's price and range fields",
            [named, &search](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* form = new SearchTableViewController;
                t.show(profile, form);
                search = std::make_shared<SearchModel>();
                form->setSearchModel(search);
                form->tableView()->layoutIfNeeded();
                testsupport::settle();
                return QList<Field> { named(form, QStringLiteral("Asking Price Minimum Value Input")),
                    named(form, QStringLiteral("Asking Price Maximum Value Input")),
                    named(form, QStringLiteral("TOTAL ROOMS Minimum Value Input")),
                    named(form, QStringLiteral("TOTAL ROOMS Maximum Value Input")) };
            },
            { QStringLiteral("500000"), QStringLiteral("900000"), QStringLiteral("3"), QStringLiteral("6") },
            false,
            // The search holds each (its rows out of sight are made again from it).
            [&search](qsizetype i) {
                if (!search)
                    return QString();
                // The rooms as the search keeps them: "3.0".
                const auto rooms = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\.0$"))); };
                const QString held[] = { search->askingPriceMinString(), search->askingPriceMaxString(),
                    rooms(search->totalRoomsMinString()), rooms(search->totalRoomsMaxString()) };
                return held[i];
            } },
    };
    const auto clear = [](QWidget* input) {
        if (auto* field = qobject_cast<platform::TextField*>(input))
            field->setText(QString());
        else if (auto* view = qobject_cast<platform::TextView*>(input))
            view->setText(QString());
    };
    const auto editing = [] {
        QWidget* now = platform::TextInput::currentWidget();
        return now ? QString::fromLatin1(now->metaObject()->className()) + " " + now->objectName()
                   : QStringLiteral("nothing");
    };
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    for (const OnDevice& device : devices()) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(device.name) + ": " + form.name);
            const QList<Field> inputs = form.open(*this, device.profile);
            const qsizetype count = inputs.size();
            ASSERT_TRUE(inputs.first()());
            for (const Field& input : inputs)
                if (QWidget* shown = input())
                    clear(shown);
            QStringList expected;
            uitest::click(inputs.first()());
            testsupport::settle();
            for (qsizetype i = 0; i < count; ++i) {
                if (i > 0)
                    tabToNextField();
                QWidget* reached = inputs.at(i)();
                ASSERT_TRUE(reached) << "field " << i << " never came; editing: " << editing().toStdString();
                ASSERT_EQ(platform::TextInput::currentWidget(), reached)
                    << "Tab " << i << " reached " << editing().toStdString();
                const QString text = form.digits.isEmpty() ? QStringLiteral("t%1").arg(i) : form.digits.at(i);
                type(text);
                expected << text;
            }
            // Back one, then round from the last to the first.
            tabToNextField(false);
            EXPECT_EQ(platform::TextInput::currentWidget(), inputs.at(count - 2)()) << editing().toStdString();
            if (form.digits.isEmpty()) {
                type(QStringLiteral("b"));
                expected[count - 2] += QStringLiteral("b");
            }
            if (form.roundTrip) {
                tabToNextField();
                tabToNextField();
                EXPECT_EQ(platform::TextInput::currentWidget(), inputs.at(0)()) << editing().toStdString();
                type(QStringLiteral("c"));
                expected[0] += QStringLiteral("c");
            }
            QStringList typed;
            for (qsizetype i = 0; i < count; ++i) {
                QWidget* input = inputs.at(i)();
                QString text = form.held && !form.held(i).isNull() ? form.held(i)
                    : input                                    ? textOf(input)
                                                               : QStringLiteral("(gone)");
                if (!form.digits.isEmpty())
                    text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                typed << text;
            }
            EXPECT_EQ(typed.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
        }
    }
}

// A list makes the rows it shows only: Tab from the last field it shows goes on to the next field further
// down the list, the list moved to it, not round to the first. The search form's next field after the rooms
// is the open houses' first date, which takes the caret without opening its picker (Return does, as a tap
// does). Before, Tab came round to the price and the fields below were out of its reach.
TEST_F(KeyboardScreens, TabGoesOnDownAListToTheFieldsItHasNotMadeYet)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        auto* form = showSearchForm(device.profile);
        const auto named = [form](const QString& identifier) -> platform::TextField* {
            for (auto* field : form->view()->findChildren<platform::TextField*>())
                if (field->accessibilityIdentifier() == identifier && field->isVisible())
                    return field;
            return nullptr;
        };
        // From the price's Min to the rooms' Max, the last field the list shows.
        uitest::click(named(QStringLiteral("Asking Price Minimum Value Input")));
        testsupport::settle();
        for (int i = 0; i < 3; ++i)
            tabToNextField();
        ASSERT_TRUE(named(QStringLiteral("TOTAL ROOMS Maximum Value Input")));
        ASSERT_EQ(platform::TextInput::currentWidget(), named(QStringLiteral("TOTAL ROOMS Maximum Value Input")));
        ASSERT_FALSE(named(QStringLiteral("Open Houses Minimum Value Input"))) << "the open houses' row shows already";
        platform::NavigationController* stack = form->navigationController();
        const auto pickerShows = [&] {
            return form->presentedViewController() || stack->presentedViewController() || stack->topViewController() != form;
        };
        // On past the rows' controls between them, to the open houses' first date, which Tab does not open.
        tabToNextField(true, pickerShows);
        EXPECT_EQ(platform::TextInput::currentWidget(), named(QStringLiteral("Open Houses Minimum Value Input")))
            << "Tab did not reach the open houses' first date";
        EXPECT_FALSE(pickerShows()) << "Tab opened the open houses' picker";
        press(Qt::Key_Return);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return pickerShows();
        }, 5000)) << "Return on the date never brought its picker";
    }
}

TEST_F(KeyboardScreens, TheSignInGoesByTabAndReturn)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        UserManager::sharedManager().purgeCurrentUser();
        auto* screen = show(device.profile, new SigninViewController);
        uitest::click(screen->emailTextField());
        type(QStringLiteral("agent@veltmoor.example"));
        press(Qt::Key_Tab);
        type(demoPassword);
        EXPECT_EQ(screen->emailTextField()->text(), "agent@veltmoor.example");
        EXPECT_EQ(screen->passwordTextField()->text(), demoPassword);
        press(Qt::Key_Return);
        EXPECT_TRUE(testsupport::waitUntil([] { return UserManager::sharedManager().currentUser() != nullptr; }, 10000))
            << "Return in the password field signs in";
    }
}

// From the app's first screen to a signed-in user by keys alone, the pointer never used: Tab to the landing's
// "Sign in with e-mail" (drawn with the focus ring), Return, Tab into the e-mail and the password, Return.
// Before, no key reached the landing's buttons and the sign-in could not begin without the mouse.
TEST_F(KeyboardScreens, FromTheLandingTheSignInGoesByKeysAlone)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        UserManager::sharedManager().purgeCurrentUser();
        platform::TextInput::endEditing(nullptr, true);
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(device.profile);
        DeviceManager::sharedInstance().reset();
        auto* stack = dynamic_cast<platform::NavigationController*>(platform::SceneRegistry::shared().instantiateInitial("Auth"));
        ASSERT_TRUE(stack);
        ui->show(stack);
        ui->screen->show();
        ui->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        auto* landing = dynamic_cast<LandingViewController*>(stack->topViewController());
        ASSERT_TRUE(landing);
        ASSERT_TRUE(testsupport::waitUntilStands(landing));
        const auto focusedIdentifier = [] {
            auto* view = qobject_cast<platform::View*>(QApplication::focusWidget());
            return view ? view->accessibilityIdentifier() : QString();
        };
        QStringList reached;
        for (int i = 0; i < 8 && focusedIdentifier() != QStringLiteral("LandingEmailSignIn"); ++i) {
            press(Qt::Key_Tab);
            reached << focusedIdentifier();
        }
        ASSERT_EQ(focusedIdentifier(), QStringLiteral("LandingEmailSignIn")) << reached.join(' ').toStdString();
        EXPECT_TRUE(testsupport::waitUntil([] { return platform::FocusRing::showsAround(QApplication::focusWidget()); }, 2000))
            << "the focused button shows no ring";
        press(Qt::Key_Return);
        auto* signin = testsupport::waitForStandingTop<SigninViewController>(stack);
        ASSERT_TRUE(signin) << "Return on the focused button did not open the sign-in";
        for (int i = 0; i < 8 && platform::TextInput::currentWidget() != signin->emailTextField(); ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(platform::TextInput::currentWidget(), signin->emailTextField());
        type(QStringLiteral("agent@veltmoor.example"));
        tabToNextField();
        ASSERT_EQ(platform::TextInput::currentWidget(), signin->passwordTextField());
        type(demoPassword);
        press(Qt::Key_Return);
        EXPECT_TRUE(testsupport::waitUntil([] { return UserManager::sharedManager().currentUser() != nullptr; }, 10000))
            << "Return in the password field signs in";
    }
}

TEST_F(KeyboardScreens, ReturnAndEscapeOnAlertsSheetsAndTheSearchForm)
{
    struct Case
    {
        const char* name;
        std::function<void(platform::ViewController* root, QStringList& chosen)> open;
        Qt::Key key;
        const char* expected; // the action chosen
        bool stays;
        // The tablet shows the search form as a modal of its shell's container, not as a presentation: there
        // the walk closes it by Escape (tablet-escape-closes).
        bool phoneOnly = false;
    };
    auto alert = [](QStringList titles, int preferred) {
        return [titles, preferred](platform::ViewController* root, QStringList& chosen) {
            auto* question = new AlertController(QStringLiteral("A question"), QStringLiteral("Which?"));
            for (int i = 0; i < titles.size(); ++i)
                question->addAction(std::make_shared<AlertAction>(titles.at(i),
                    i == preferred ? AlertActionStyle::preferred : AlertActionStyle::destructive,
                    [&chosen](AlertAction& action) { chosen << action.title().value_or(QString()); }));
            root->present(question, false);
        };
    };
    auto sheet = [](platform::ViewController* root, QStringList& chosen) {
        auto* choices = new AlertController(std::nullopt, std::nullopt, AlertControllerStyle::actionSheet);
        for (const auto& [title, style] : { std::pair { "Share", AlertActionStyle::normal },
                 std::pair { "Delete", AlertActionStyle::destructive },
                 std::pair { "Cancel", AlertActionStyle::preferred } })
            choices->addAction(std::make_shared<AlertAction>(QString::fromLatin1(title), style,
                [&chosen](AlertAction& action) { chosen << action.title().value_or(QString()); }));
        root->present(choices, false);
    };
    auto searchForm = [](platform::ViewController* root, QStringList&) {
        auto* form = new SearchTableViewController;
        form->setSearchModel(std::make_shared<SearchModel>());
        auto* stack = new platform::NavigationController(form);
        stack->setModalPresentationStyle(platform::ModalPresentationStyle::formSheet);
        root->present(stack, false);
    };
    const QList<Case> cases {
        { "Return on the notifications question says yes", alert({ "Yes", "Not Now" }, 0), Qt::Key_Return, "YES",
            false },
        { "Escape on it says not now", alert({ "Yes", "Not Now" }, 0), Qt::Key_Escape, "NOT NOW", false },
        { "Escape on an alert with a Cancel cancels", alert({ "Cancel", "Retry", "Other" }, 1), Qt::Key_Escape,
            "CANCEL", false },
        { "Return on it retries", alert({ "Cancel", "Retry", "Other" }, 1), Qt::Key_Return, "RETRY", false },
        { "Return on an alert of one button presses it", alert({ "OK" }, -1), Qt::Key_Return, "OK", false },
        { "Escape on a sheet takes its cancel button", sheet, Qt::Key_Escape, "CANCEL", false },
        { "Return on a sheet chooses nothing", sheet, Qt::Key_Return, "", true },
        { "Escape closes the search form as its close button", searchForm, Qt::Key_Escape, "", false, true },
    };
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            if (c.phoneOnly && device.profile.idiom != platform::UserInterfaceIdiom::phone)
                continue;
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            auto* root = show(device.profile, new platform::ViewController);
            auto presented = [root]() -> platform::ViewController* {
                if (platform::ViewController* shown = root->presentedViewController())
                    return shown;
                return root->navigationController()->presentedViewController();
            };
            QStringList chosen;
            c.open(root, chosen);
            testsupport::settle();
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return presented() && !presented()->isBeingPresented();
            }, 5000));
            press(c.key);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return (presented() != nullptr) == c.stays;
            }, 5000)) << (c.stays ? "it went" : "it stands");
            EXPECT_EQ(chosen.join(QLatin1Char(',')).toStdString(), c.expected);
            if (platform::ViewController* left = presented())
                left->platform::ViewController::dismiss(false);
            testsupport::settle();
        }
    }
}

// Every question the app asks, raised as its screen raises it, under Escape and under Return: Escape takes the
// answer that backs out (or, where the question has none, closes it and runs no answer), never one that
// deletes or drops what was typed; Return takes the emphasised answer, and a question that emphasises none
// takes no Return. Before, Escape took the answer beside the emphasised one: DELETE MESSAGE?'s YES (it
// emphasises NO) and the save question's DISCARD. As it appears the focus goes to its safe answer, and Return there
// is still the emphasised answer's.
TEST_F(KeyboardScreens, EscapeOnEveryQuestionBacksOutAndReturnTakesItsEmphasisedAnswer)
{
    namespace vce = ViewControllerExtension;
    using Open = std::function<void(platform::ViewController* below)>;
    struct Case
    {
        const char* question;
        Open open;
        const char* onEscape; // the answer taken; "" when the question closes with none
        const char* onReturn; // the answer taken; "" when the question stands
    };
    const Open deleteMessage = [](platform::ViewController* below) {
        ChatViewController* chat = Storyboard::Instantiate::ChatVC(aDiscussion());
        below->navigationController()->pushViewController(chat, false);
        ASSERT_TRUE(testsupport::waitUntil([chat] {
            testsupport::settle();
            return chat->isViewLoaded() && chat->messageInputTextView && chat->messageInputTextView->isVisible();
        }, 5000));
        // The discussion's message (a first row of the thread's own may stand before it).
        for (int row = 0; row < 3 && !screentest::topAlert(below->navigationController()); ++row)
            chat->promptToDeleteMessageAtIndexPath(platform::IndexPath(0, row));
    };
    const Open tagDelete = [](platform::ViewController* below) {
        auto* editor = new EditTagTableViewController;
        Tag tag;
        tag.id = 5;
        tag.originalName = QStringLiteral("Garden");
        editor->tag = tag;
        below->navigationController()->pushViewController(editor, false);
        testsupport::settle();
        editor->deleteTag();
    };
    const Open removeClient = [](platform::ViewController* below) {
        // As REMOVE THIS CLIENT? and DELETE THIS DISCUSSION? build theirs: neither answer emphasised.
        auto* alert = new AlertController(QStringLiteral("Remove this client?"), QStringLiteral("Casey leaves."));
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::normal));
        alert->addAction(std::make_shared<AlertAction>(QStringLiteral("REMOVE"), AlertActionStyle::destructive));
        below->present(alert, false);
    };
    const QList<Case> cases {
        { "DELETE MESSAGE?", deleteMessage, "NO", "NO" },
        { "EDIT TAG's WOULD YOU LIKE TO SAVE THE CHANGES MADE?",
            [](platform::ViewController* below) { vce::presentSaveChangesQuestion(below, [] {}, [] {}); }, "", "SAVE" },
        { "the saved searches' WOULD YOU LIKE TO SAVE THE CHANGES MADE?",
            [](platform::ViewController* below) { vce::presentSaveChangesQuestion(below, [] {}, [] {}, true); },
            "CANCEL", "SAVE" },
        { "DISCARD CHANGES?", [](platform::ViewController* below) { vce::askBeforeDiscarding(below, [] {}); },
            "CANCEL", "CANCEL" },
        { "the tag's delete", tagDelete, "CANCEL", "DELETE" },
        { "REMOVE THIS CLIENT?", removeClient, "CANCEL", "" },
        { "a boundary's delete",
            [](platform::ViewController* below) {
                vce::presentAlert(below, QString(), QStringLiteral("Would you like to delete Harbour?"),
                    QStringLiteral("Yes"), [] {}, QStringLiteral("Cancel"));
            },
            "CANCEL", "YES" },
        { "a failure with a retry",
            [](platform::ViewController* below) {
                vce::presentFailureNotification(below, platform::Error(QStringLiteral("test"), 500), [] {});
            },
            "CANCEL", "RETRY" },
        { "the guest's log-in question", [](platform::ViewController* below) { vce::loginPrompt(below); }, "NOT NOW",
            "LOG IN" },
        { "a case twin's CREATE",
            [](platform::ViewController* below) {
                vce::prompt(below, QStringLiteral("\"Garden\" already exists"), QStringLiteral("Create \"garden\"?"),
                    QStringLiteral("CANCEL"), {}, QStringLiteral("CREATE"), [] {});
            },
            "CANCEL", "CANCEL" },
        { "the notifications question",
            [](platform::ViewController* below) {
                vce::prompt(below, QStringLiteral("Would you like to receive notifications from Veltmoor?"), QString(),
                    QStringLiteral("Yes"), {}, QStringLiteral("Not Now"), {});
            },
            "NOT NOW", "YES" },
    };
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return }) {
                SCOPED_TRACE(std::string(device.name) + ": " + c.question
                    + (key == Qt::Key_Escape ? " under Escape" : " under Return"));
                auto* below = show(device.profile, new platform::ViewController);
                platform::NavigationController* stack = below->navigationController();
                c.open(below);
                const auto shown = [stack]() -> AlertController* {
                    if (AlertController* over = screentest::topAlert(stack))
                        return over;
                    return screentest::topAlert(stack->topViewController());
                };
                QPointer<AlertController> question;
                ASSERT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    question = shown();
                    return question && !question->isBeingPresented();
                }, 5000)) << "the question came";
                // As it appeared, the focus went to its safe answer (none where it has none), which Space would
                // take; Return below is still the question's own.
                const auto focusedAnswer = [&]() -> std::string {
                    QWidget* focused = QApplication::focusWidget();
                    QWidget* view = question ? question->viewIfLoaded() : nullptr;
                    if (!focused || !view || !view->isAncestorOf(focused))
                        return "";
                    if (auto* answer = qobject_cast<ActionCell*>(focused))
                        return answer->titleLabel()->text().toUpper().toStdString();
                    return platform::Accessibility::name(focused).toUpper().toStdString();
                };
                EXPECT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    return focusedAnswer() == c.onEscape && platform::HardwareKeys::focusSettled();
                }, 5000)) << "the question appeared with the focus on \"" << focusedAnswer() << "\"";
                // The answer taken is recorded and runs nothing: the question stays for the test to close.
                QString taken;
                question->setShouldDismissHandler([&taken](AlertAction* action) {
                    taken = action->title().value_or(QString()).toUpper();
                    return false;
                });
                press(key);
                const std::string expected = key == Qt::Key_Escape ? c.onEscape : c.onReturn;
                EXPECT_EQ(taken.toStdString(), expected);
                if (expected.empty() && key == Qt::Key_Escape) {
                    EXPECT_TRUE(testsupport::waitUntil([&] {
                        testsupport::settle();
                        return shown() == nullptr;
                    }, 5000)) << "Escape closes a question with no safe answer";
                } else if (expected.empty()) {
                    EXPECT_TRUE(question && !question->isBeingDismissed()) << "Return without an emphasis stays";
                }
                if (question && question->presentingViewController())
                    question->platform::ViewController::dismiss(false);
                testsupport::settle();
            }
        }
    }
}

// The search form by Tab alone, on both devices: one round from no focus goes down every row of its list that
// holds a chip, a button or a field, those it has not made yet among them, in the rows' order, each once, then
// to SHOW and round to the first stop; no Tab opens a calendar or a picker. Before, Tab went on past the list's
// edge from a field to the next field alone, passing over the chips of the rows between (the phone's rooms to
// the open houses), and from a chip it left the list at the last row it showed (the tablet's SHOW never came).
TEST_F(KeyboardScreens, TheSearchFormsTabRoundGoesDownEveryRowToShow)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        auto* form = showSearchForm(device.profile);
        platform::TableView* list = form->tableView();
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle();
        uitest::fromNoFocus();
        QWidget* layer = platform::HardwareKeys::topLayer(ui->screen.get());
        ASSERT_TRUE(layer);
        platform::NavigationController* stack = form->navigationController();
        const auto pickerShows = [&] {
            return form->presentedViewController() || stack->presentedViewController()
                || stack->topViewController() != form;
        };
        // The rows that hold a stop, found by moving the list through its whole length.
        QSet<int> rowsWithStops;
        for (double offset = 0;; offset += list->height() / 2) {
            list->setContentOffset(QPointF(0, std::min(offset, list->maximumContentOffset().y())));
            list->layoutIfNeeded();
            for (QWidget* stop : platform::HardwareKeys::focusOrder(layer))
                for (QWidget* w = stop; w && w != list; w = w->parentWidget())
                    if (auto* cell = qobject_cast<platform::TableViewCell*>(w)) {
                        if (const auto path = list->indexPathForCell(cell))
                            rowsWithStops << path->row;
                        break;
                    }
            if (offset >= list->maximumContentOffset().y())
                break;
        }
        list->setContentOffset(QPointF(0, list->minimumContentOffset().y()));
        list->layoutIfNeeded();
        testsupport::settle();
        ASSERT_GT(rowsWithStops.size(), 8);
        const auto rowOf = [list](QWidget* view) {
            for (QWidget* w = view; w && w != list; w = w->parentWidget())
                if (auto* cell = qobject_cast<platform::TableViewCell*>(w)) {
                    const auto path = list->indexPathForCell(cell);
                    return path ? path->row : -1;
                }
            return -1;
        };
        QList<QPointer<QWidget>> reached;
        QList<int> rows;
        QStringList passed;
        bool round = false;
        for (int i = 0; i < 400 && !round; ++i) {
            press(Qt::Key_Tab);
            ASSERT_FALSE(pickerShows())
                << "Tab " << i << " opened a picker after "
                << passed.mid(std::max<qsizetype>(0, passed.size() - 4)).join(QStringLiteral(" | ")).toStdString();
            QWidget* now = QApplication::focusWidget();
            for (QWidget* w = now; w; w = w->parentWidget())
                if (dynamic_cast<platform::TextInput*>(w)) {
                    now = w;
                    break;
                }
            ASSERT_TRUE(now) << "Tab " << i << " reached nothing";
            passed << uitest::describeView(now);
            if (!reached.isEmpty() && now == reached.first()) {
                round = true;
                break;
            }
            reached << now;
            rows << (list->isAncestorOf(now) ? rowOf(now) : -1);
        }
        ASSERT_TRUE(round)
            << "the round never came back: "
            << passed.mid(std::max<qsizetype>(0, passed.size() - 8)).join(QStringLiteral(" | ")).toStdString();
        // The list's rows in their order, once each block, then SHOW.
        QList<int> visited;
        for (const int row : std::as_const(rows))
            if (row >= 0 && (visited.isEmpty() || visited.last() != row))
                visited << row;
        QList<int> inOrder = visited;
        std::sort(inOrder.begin(), inOrder.end());
        EXPECT_EQ(visited, inOrder) << "Tab went back up the rows";
        QList<int> expectedRows = rowsWithStops.values();
        std::sort(expectedRows.begin(), expectedRows.end());
        EXPECT_EQ(visited, expectedRows) << "Tab passed over rows that hold stops";
        const auto apply = std::find_if(reached.begin(), reached.end(), [form](const QPointer<QWidget>& w) {
            auto* view = qobject_cast<platform::View*>(w.data());
            return view && view->accessibilityIdentifier() == QStringLiteral("Apply search")
                && form->view()->isAncestorOf(view);
        });
        ASSERT_NE(apply, reached.end()) << "Tab never reached SHOW";
        EXPECT_EQ(rows.lastIndexOf(expectedRows.last()) + 1, apply - reached.begin())
            << "SHOW comes right after the list's last row";
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle();
    }
}

TEST_F(KeyboardScreens, TheScrollingKeysMoveTheSearchFormsList)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    struct Case
    {
        const char* name;
        QList<Qt::Key> keys;
        std::function<bool(double offset, const platform::TableView& list)> holds;
    };
    const QList<Case> cases {
        { "Down moves by a row", { Qt::Key_Down }, [](double offset, const platform::TableView&) {
             return offset > 10 && offset < 200;
         } },
        { "Page Down moves by most of the height", { Qt::Key_PageDown }, [](double offset, const platform::TableView& list) {
             return offset > list.height() / 2;
         } },
        { "End goes to the end", { Qt::Key_End }, [](double offset, const platform::TableView& list) {
             return std::abs(offset - list.maximumContentOffset().y()) < 0.5;
         } },
        { "Home comes back", { Qt::Key_End, Qt::Key_Home }, [](double offset, const platform::TableView& list) {
             return std::abs(offset - list.minimumContentOffset().y()) < 0.5;
         } },
        { "Up after End comes back a row", { Qt::Key_End, Qt::Key_Up }, [](double offset, const platform::TableView& list) {
             const double end = list.maximumContentOffset().y();
             return offset < end - 10 && offset > end - 200;
         } },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            platform::TableView* list = showSearchForm(device.profile)->tableView();
            // With no control holding the focus: the form put it on its first stop as it appeared, where Up and
            // Down walk the rows (the keyboard's table of groups has those).
            uitest::fromNoFocus();
            ASSERT_GT(list->maximumContentOffset().y(), list->height() / 2) << "the form's list is longer than its screen";
            for (Qt::Key key : c.keys)
                press(key);
            EXPECT_TRUE(c.holds(list->contentOffset().y(), *list)) << "offset " << list->contentOffset().y();
        }
    }
}

// Quitting never drops unsaved typing without the question its form asks as it is left: with a form that would
// ask "DISCARD CHANGES?", Ctrl+Q and the desktop's close of the window ask it first; CANCEL keeps the app and the
// typing, DISCARD closes the window. A form left as it came closes at once. Before, both closed the window and
// the typing went with it.
TEST_F(KeyboardScreens, QuittingAsksFirstWhereLeavingTheFormWouldAsk)
{
    struct Form
    {
        const char* name;
        std::function<platform::ViewController*(KeyboardScreens&, const platform::DeviceProfile&)> open;
        // The input typed into (the first Tab reaches when none is named) and what is typed there.
        const char* input = nullptr;
        const char* typed = "kept";
    };
    const QList<Form> forms {
        { "ADD CLIENT", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new AddClientViewController);
         } },
        { "ADD AGENT", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new AddAgentViewController);
         } },
        { "the profile editor", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, Storyboard::Instantiate::SettingsVC());
         } },
        { "the share form", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new ShareTagsViewController);
         } },
        { "CONTACT LISTING AGENTS", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, qobject_cast<ContactListingAgentsViewController*>(
                 platform::SceneRegistry::shared().instantiate("Contacts", "ContactListingAgentsViewController")));
         } },
        { "the search form's price", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             auto* form = new SearchTableViewController;
             t.show(profile, form);
             form->setSearchModel(std::make_shared<SearchModel>());
             form->tableView()->layoutIfNeeded();
             testsupport::settle();
             return form;
         }, "Asking Price Minimum Value Input", "750000" },
        { "a discussion's reply bar", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             // The thread screens before kept their typing for their discussion as they went: nothing waits.
             platform::TextInput::endEditing(nullptr, true);
             t.ui.reset();
             ConversationsManager::resetSharedForTesting();
             ChatViewController* chat = Storyboard::Instantiate::ChatVC(aDiscussion());
             return t.show(profile, chat);
         } },
    };
    struct Way
    {
        const char* name;
        std::function<void(KeyboardScreens&)> close;
    };
    const QList<Way> ways {
        { "Ctrl+Q", [](KeyboardScreens& t) { t.press(Qt::Key_Q, Qt::ControlModifier); } },
        { "the desktop's close", [](KeyboardScreens& t) {
             // As the desktop closes it: through the platform window, which sends the window its close event.
             uitest::windowHandleOf(t.ui->screen.get())->close();
             testsupport::settle();
         } },
    };
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    const auto inputOf = [](platform::ViewController* form, const char* name) -> QWidget* {
        const QList<QWidget*> order = platform::HardwareKeys::tabOrder(form->view());
        if (!name)
            return order.isEmpty() ? nullptr : order.first();
        for (QWidget* input : order)
            if (auto* field = qobject_cast<platform::TextField*>(input);
                field && field->accessibilityIdentifier() == QLatin1String(name))
                return input;
        return nullptr;
    };
    const auto closed = [this] {
        return testsupport::waitUntil([this] {
            testsupport::settle();
            return !ui->screen->isVisible();
        }, 5000);
    };
    for (const OnDevice& device : devices()) {
        for (const Form& form : forms) {
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(device.name) + ": " + form.name + ", " + way.name);
                platform::ViewController* untouched = form.open(*this, device.profile);
                ASSERT_TRUE(untouched);
                way.close(*this);
                EXPECT_FALSE(screentest::topAlert(untouched->navigationController()));
                EXPECT_TRUE(closed()) << "a form left as it came kept the window";

                QPointer<platform::ViewController> shown = form.open(*this, device.profile);
                ASSERT_TRUE(shown);
                QWidget* input = inputOf(shown, form.input);
                ASSERT_TRUE(input);
                uitest::click(input);
                testsupport::settle();
                type(QString::fromLatin1(form.typed));
                const QString typed = textOf(input);
                ASSERT_FALSE(typed.isEmpty()) << "nothing was typed";
                way.close(*this);
                AlertController* question = screentest::topAlert(shown->navigationController());
                ASSERT_TRUE(question) << "the window closed over the typing without a question";
                EXPECT_EQ(screentest::upperTitle(question), QStringLiteral("DISCARD CHANGES?"));
                EXPECT_TRUE(ui->screen->isVisible());
                // Asked once however often the window is closed meanwhile.
                way.close(*this);
                EXPECT_EQ(screentest::topAlert(shown->navigationController()), question);
                screentest::clickAlertButton(question, QStringLiteral("CANCEL"));
                testsupport::settle();
                EXPECT_TRUE(ui->screen->isVisible()) << "CANCEL keeps the app";
                ASSERT_TRUE(shown);
                EXPECT_EQ(textOf(input).toStdString(), typed.toStdString()) << "and the typing";
                way.close(*this);
                question = screentest::topAlert(shown->navigationController());
                ASSERT_TRUE(question) << "asked again after CANCEL";
                screentest::clickAlertButton(question, QStringLiteral("DISCARD"));
                EXPECT_TRUE(closed()) << "DISCARD closes the window";
            }
        }
    }
}

// A reply typed into a discussion and left unsent waits for its thread, which shows it when opened again; nothing
// keeps it past the app's end, so quitting asks "DISCARD CHANGES?" while it waits, as a form with typing does:
// CANCEL keeps the app and the reply, DISCARD closes the window. Before, the app went and the reply with it.
TEST_F(KeyboardScreens, QuittingAsksWhileAReplyLeftUnsentWaitsForItsThread)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    auto* below = new platform::ViewController;
    show(platform::DeviceProfile::phone(), below);
    QPointer<ChatViewController> chat = Storyboard::Instantiate::ChatVC(aDiscussion());
    below->navigationController()->pushViewController(chat, false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return chat && chat->messageInputTextView && chat->messageInputTextView->isVisible();
    }, 5000));
    uitest::click(chat->messageInputTextView.data());
    testsupport::settle();
    type(QStringLiteral("See you at ten"));
    ASSERT_EQ(chat->messageInputTextView->text(), QStringLiteral("See you at ten"));
    // Back, through the bar's back button on the window: the thread goes without a question, its reply kept.
    platform::View* back = below->navigationController()->navigationBar()->backButtonView();
    ASSERT_TRUE(back && back->isVisible());
    uitest::click(back);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return below->navigationController()->topViewController() == below;
    }, 5000));
    EXPECT_FALSE(screentest::topAlert(below->navigationController())) << "leaving the thread asked";
    const auto waiting = [] { return ConversationsManager::SharedManager().unsentTexts().values(); };
    ASSERT_EQ(waiting(), QStringList { QStringLiteral("See you at ten") });

    press(Qt::Key_Q, Qt::ControlModifier);
    AlertController* question = screentest::topAlert(below->navigationController());
    ASSERT_TRUE(question) << "the app quit over the waiting reply without a question";
    EXPECT_EQ(screentest::upperTitle(question), QStringLiteral("DISCARD CHANGES?"));
    // No form on screen holds it: the question says what would be dropped.
    EXPECT_EQ(question->message().value_or(QString()).toUpper().toStdString(), "YOUR UNSENT REPLIES WILL BE LOST.");
    screentest::clickAlertButton(question, QStringLiteral("CANCEL"));
    testsupport::settle();
    EXPECT_TRUE(ui->screen->isVisible()) << "CANCEL keeps the app";
    EXPECT_EQ(waiting(), QStringList { QStringLiteral("See you at ten") }) << "and the reply";
    press(Qt::Key_Q, Qt::ControlModifier);
    question = screentest::topAlert(below->navigationController());
    ASSERT_TRUE(question) << "asked again after CANCEL";
    screentest::clickAlertButton(question, QStringLiteral("DISCARD"));
    EXPECT_TRUE(testsupport::waitUntil([this] {
        testsupport::settle();
        return !ui->screen->isVisible();
    }, 5000)) << "DISCARD closes the window";
}

namespace {

// Whether a click at the middle of `widget` reaches it (nothing over it takes the click).
bool clickReaches(QWidget* widget)
{
    QWidget* top = widget->window();
    QWidget* hit = top->childAt(widget->mapTo(top, widget->rect().center()));
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

// A button, a switch, a slider, a segmented control, a bar button or a text field of `layer` a user sees and
// can click: each of these must take the focus.
QList<QWidget*> visibleControls(QWidget* layer)
{
    QList<QWidget*> found;
    for (QWidget* w : layer->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || w->visibleRegion().isEmpty() || !clickReaches(w))
            continue;
        if (uitest::takesTabFocus(w))
            found.append(w);
    }
    return found;
}

} // namespace

// Each screen's controls by Tab, on both devices: one round of Tab from the first control reaches every button,
// bar button, switch and field a user sees and can click, once each, in reading order (each one below or beside
// the one before it), never one outside the screen on top, and each is drawn with the focus ring (read from the
// window's pixels). Before, Tab reached the fields alone.
TEST_F(KeyboardScreens, TabReachesEveryControlOfEachScreenOnceInReadingOrderWithItsRing)
{
    struct Screen
    {
        const char* name;
        std::function<platform::ViewController*(KeyboardScreens&, const platform::DeviceProfile&)> open;
    };
    const QList<Screen> screens {
        { "the landing", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new LandingViewController);
         } },
        { "SIGN IN", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new SigninViewController);
         } },
        { "SIGN UP", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new SignupViewController);
         } },
        { "ADD AGENT", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             return t.show(profile, new AddAgentViewController);
         } },
        // With contacts to suggest: the suggestions, which lie over the rest of the form, come with typing or a
        // click, not with the caret Tab brings. Before, they came with it, and Tab went into them (their row with
        // no ring as they closed under it) and round to the top, never to the title, the message or SEND.
        { "the share form", [](KeyboardScreens& t, const platform::DeviceProfile& profile) -> platform::ViewController* {
             auto* form = t.show(profile, new ShareTagsViewController);
             form->contactSearchTable->setContacts({ ShortContact(QStringLiteral("casey@veltmoor.example"),
                                                         QStringLiteral("Casey"), QStringLiteral("Client")),
                 ShortContact(QStringLiteral("jordan.lee@example.com"), QStringLiteral("Jordan"), QStringLiteral("Lee")) });
             testsupport::settle();
             return form;
         } },
    };
    for (const OnDevice& device : devices()) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(device.name) + ": " + screen.name);
            UserManager::sharedManager().purgeCurrentUser();
            screen.open(*this, device.profile);
            platform::TextInput::endEditing(nullptr, true);
            testsupport::settle();
            QWidget* layer = platform::HardwareKeys::topLayer(ui->screen.get());
            ASSERT_TRUE(layer);
            const QList<QWidget*> expected = visibleControls(layer);
            ASSERT_FALSE(expected.isEmpty());
            const auto holder = [](QWidget* focused) -> QWidget* {
                for (QWidget* w = focused; w; w = w->parentWidget())
                    if (dynamic_cast<platform::TextInput*>(w))
                        return w;
                return focused;
            };
            // From the first stop: the screen put the focus on its first control of the content as it appeared.
            const QList<QWidget*> order = platform::HardwareKeys::focusOrder(layer);
            ASSERT_FALSE(order.isEmpty());
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            for (int i = 0; i < 60 && holder(QApplication::focusWidget()) != order.first(); ++i)
                press(Qt::Key_Tab);
            ASSERT_EQ(holder(QApplication::focusWidget()), order.first());
            QList<QWidget*> reached { order.first() };
            for (int i = 0; i < 60; ++i) {
                press(Qt::Key_Tab);
                QWidget* now = holder(QApplication::focusWidget());
                ASSERT_TRUE(now) << "Tab " << i << " reached nothing";
                if (!reached.isEmpty() && now == reached.first())
                    break;
                ASSERT_FALSE(reached.contains(now)) << "Tab " << i << " came back to " << now->metaObject()->className();
                ASSERT_TRUE(layer->isAncestorOf(now)) << "Tab " << i << " left the screen on top";
                reached << now;
                // The ring around it, drawn in the window: its outer tone just outside its top edge.
                ASSERT_TRUE(testsupport::waitUntil([now] { return platform::FocusRing::showsAround(now); }, 2000))
                    << "no ring around " << now->metaObject()->className();
                const QImage picture = ui->screen->grab().toImage();
                const double scale = picture.width() / double(ui->screen->width());
                const QPoint edge = now->mapTo(ui->screen.get(), QPoint(now->width() / 2, -platform::FocusRing::outset));
                if (ui->screen->rect().contains(edge))
                    EXPECT_EQ(picture.pixelColor((QPointF(edge) * scale).toPoint()), platform::FocusRing::outerColor())
                        << "the ring is not drawn around " << now->metaObject()->className();
            }
            for (QWidget* control : expected)
                EXPECT_TRUE(reached.contains(control)) << "Tab never reached " << control->metaObject()->className() << " "
                                                       << platform::Accessibility::name(control).toStdString();
            // Reading order: each one starts no higher than the row of the one before (a row's controls left to right).
            for (qsizetype i = 1; i < reached.size(); ++i) {
                const QRect before(reached.at(i - 1)->mapTo(layer, QPoint(0, 0)), reached.at(i - 1)->size());
                const QRect at(reached.at(i)->mapTo(layer, QPoint(0, 0)), reached.at(i)->size());
                EXPECT_GT(at.center().y(), before.top()) << "Tab " << i << " went up the screen";
            }
        }
    }
}

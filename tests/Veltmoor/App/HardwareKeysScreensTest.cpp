// The app's screens under a hardware keyboard, its keys sent to the window as the display sends them, on the
// phone and the tablet: Tab and Shift+Tab through the forms (where each typed text lands), the sign-in by Tab
// and Return, Return and Escape on the alerts, sheets and the search form, and the scrolling keys on a list.
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString demoPassword = QStringLiteral("keys-demo-password");

struct OnDevice
{
    const char* name;
    platform::DeviceProfile profile;
};

QList<OnDevice> devices()
{
    return { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
}

using uitest::textOf;

class KeyboardScreens : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "40", "--demo-password", demoPassword }); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    }
    void TearDown() override
    {
        platform::TextInput::endEditing(nullptr, true);
        ui.reset();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

public:
    // `screen` at the root of a stack in an active window of the device.
    template<class T> T* show(const platform::DeviceProfile& profile, T* screen)
    {
        platform::TextInput::endEditing(nullptr, true);
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        ui->show(new platform::NavigationController(screen));
        ui->screen->show();
        ui->screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        screen->view()->layoutIfNeeded();
        testsupport::settle();
        return screen;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), key, modifiers);
        testsupport::settle();
    }
    void type(const QString& text)
    {
        uitest::type(ui->screen.get(), text);
        testsupport::settle();
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

// Each form's fields in the order they read: the first clicked, the others reached by Tab, Shift+Tab going
// back one and Tab coming round from the last to the first. Before the keyboard's Tab the text of every
// field after the first went into the first (its password in the clear).
TEST_F(KeyboardScreens, TabAndShiftTabCarryTheTypingThroughEachForm)
{
    struct Form
    {
        const char* name;
        std::function<QList<QWidget*>(KeyboardScreens&, const platform::DeviceProfile&)> open;
    };
    const QList<Form> forms {
        { "SIGN IN",
            [](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new SigninViewController);
                return QList<QWidget*> { screen->emailTextField(), screen->passwordTextField() };
            } },
        { "SIGN UP",
            [](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new SignupViewController);
                return QList<QWidget*> { screen->fullNameTextField(), screen->emailTextField(),
                    screen->passwordTextField() };
            } },
        { "ADD CLIENT",
            [](KeyboardScreens& t, const platform::DeviceProfile& profile) {
                auto* screen = t.show(profile, new AddClientViewController);
                return QList<QWidget*> { screen->clientNameField(), screen->clientEmailField(),
                    screen->messageTextView() };
            } },
    };
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    for (const OnDevice& device : devices()) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(device.name) + ": " + form.name);
            const QList<QWidget*> inputs = form.open(*this, device.profile);
            for (QWidget* input : inputs)
                ASSERT_TRUE(input);
            QStringList expected;
            uitest::click(inputs.first());
            testsupport::settle();
            for (qsizetype i = 0; i < inputs.size(); ++i) {
                if (i > 0)
                    press(Qt::Key_Tab);
                const QString text = QStringLiteral("t%1").arg(i);
                type(text);
                expected << text;
            }
            // Back one, then round from the last to the first.
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            type(QStringLiteral("b"));
            expected[inputs.size() - 2] += QStringLiteral("b");
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            type(QStringLiteral("c"));
            expected[0] += QStringLiteral("c");
            QStringList typed;
            for (QWidget* input : inputs)
                typed << textOf(input);
            EXPECT_EQ(typed.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
        }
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
            auto* form = new SearchTableViewController;
            show(device.profile, form);
            form->setSearchModel(std::make_shared<SearchModel>());
            form->tableView()->layoutIfNeeded();
            testsupport::settle();
            platform::TableView* list = form->tableView();
            ASSERT_GT(list->maximumContentOffset().y(), list->height() / 2) << "the form's list is longer than its screen";
            for (Qt::Key key : c.keys)
                press(key);
            EXPECT_TRUE(c.holds(list->contentOffset().y(), *list)) << "offset " << list->contentOffset().y();
        }
    }
}

// The main tasks by keys alone, on the phone's shell against the stand-in, the keys sent to the window as the
// display sends them and the pointer never used: a search shown from the saved-search bar's menu (Return on
// the bar, Down and Up among its choices, Return on EDIT SEARCH), a price typed and the form's SHOW. Before, no
// key reached the bar, the menu or SHOW.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "support/ScreenFixture.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/Tabbing.h"
#include "support/ShowOnDevice.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

class KeysAlone : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "120" }, 30000); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        static int accounts = 0;
        QJsonObject fields { { "email", QStringLiteral("keys%1@example.com").arg(++accounts) }, { "first_name", "Avery" },
            { "role", "broker" } };
        const auto account = server->createUser(fields);
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        loadRegions();
    }
    void TearDown() override
    {
        platform::TextInput::endEditing(nullptr, true);
        ui.reset();
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    iPhoneRootViewController* launchPhone()
    {
        iPhoneRootViewController* root = screentest::launchPhoneShell(ui);
        if (!root)
            return nullptr;
        ui->screen->show();
        ui->screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        EXPECT_TRUE(testsupport::waitUntil([&] { return screentest::listsItsSearch(root); }, 20000));
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !ZarHUD::sharedHUD().isVisible();
        }, 10000));
        return root;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The offscreen platform gives the window's activation away as the app runs, where a display keeps it
        // with the one window the app has: the keys go to it as a display's would.
        uitest::activateOnPress(uitest::windowHandleOf(ui->screen.get()));
        QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), key, modifiers);
        testsupport::settle();
    }
    // The questions the shell asks as it starts (notifications), answered by Escape: their safe answer.
    void answerQuestionsByEscape()
    {
        const auto asking = [&] {
            QWidget* top = platform::HardwareKeys::topLayer(ui->screen.get());
            return top && QString::fromLatin1(top->metaObject()->className()).contains(QLatin1String("Alert"));
        };
        for (int i = 0; i < 3 && testsupport::waitUntil(asking, 1500); ++i) {
            press(Qt::Key_Escape);
            testsupport::waitUntil([&] { return !asking(); }, 5000);
        }
    }
    // Tab until `reached` holds (at most `most` presses); the controls passed on the way, for the failure.
    bool tabUntil(const std::function<bool()>& reached, QStringList& passed, int most = 40, bool forward = true)
    {
        return uitest::tabUntil([this](Qt::Key key, Qt::KeyboardModifiers modifiers) { press(key, modifiers); }, reached,
            passed, most, forward);
    }
    static bool focusedIn(const QWidget* view)
    {
        QWidget* focused = QApplication::focusWidget();
        return view && focused && (focused == view || view->isAncestorOf(focused));
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

TEST_F(KeysAlone, PhoneSearchShownFromTheSavedSearchBarsMenu)
{
    iPhoneRootViewController* root = launchPhone();
    ASSERT_TRUE(root);
    QStringList passed;
    answerQuestionsByEscape();
    ASSERT_TRUE(tabUntil([&] { return focusedIn(root->savedSearchBar()); }, passed)) << passed.join(" | ").toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return root->isSearchMenuOpen() && !root->isSearchMenuAnimating();
    }, 5000)) << "Return on the saved-search bar did not open its menu";
    // Into the menu, Down to its last choice and Up to the first, Return on it.
    SearchMenuView* menu = root->searchMenuView();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(tabUntil([&] { return focusedIn(menu); }, passed)) << passed.join(" | ").toStdString();
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(uitest::describeView(QApplication::focusWidget()).toStdString(), uitest::describeView(menu->closeButton).toStdString());
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Up);
    ASSERT_TRUE(focusedIn(menu->editSearch)) << uitest::describeView(QApplication::focusWidget()).toStdString();
    press(Qt::Key_Return);
    platform::ViewController* shown = testsupport::waitForStandingScreen([root]() -> platform::ViewController* {
        auto* stack = qobject_cast<platform::NavigationController*>(root->presentedViewController());
        return stack ? stack->viewControllers().value(0) : nullptr;
    });
    auto* form = qobject_cast<SearchTableViewController*>(shown);
    ASSERT_TRUE(form) << "Return on EDIT SEARCH did not open the form";
    form->view()->layoutIfNeeded();
    // The price's Min typed, then Shift+Tab round the top to SHOW (the last in the form's reading order: Tab
    // goes on down the list's fields first) and Return: the form goes and the list shows the search.
    const auto editingMin = [] {
        auto* field = qobject_cast<platform::TextField*>(platform::TextInput::currentWidget());
        return field && field->accessibilityIdentifier() == QStringLiteral("Asking Price Minimum Value Input");
    };
    ASSERT_TRUE(tabUntil(editingMin, passed)) << passed.join(" | ").toStdString();
    uitest::type(ui->screen.get(), QStringLiteral("500000"));
    testsupport::settle();
    ASSERT_TRUE(tabUntil([&] {
        auto* view = qobject_cast<platform::View*>(QApplication::focusWidget());
        return view && view->accessibilityIdentifier() == QStringLiteral("Apply search");
    }, passed, 40, false)) << passed.join(" | ").toStdString();
    EXPECT_TRUE(platform::FocusRing::showsAround(QApplication::focusWidget()) || testsupport::waitUntil([] {
        return platform::FocusRing::showsAround(QApplication::focusWidget());
    }, 2000)) << "SHOW holds the focus without its ring";
    press(Qt::Key_Return);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        const auto search = root->searchModel();
        return !root->presentedViewController() && screentest::listsItsSearch(root) && search
            && search->askingPriceRange().min == std::optional<qint64>(500000);
    }, 20000)) << "Return on SHOW did not show the search";
}

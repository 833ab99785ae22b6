#pragma once

// Putting what a test looks at on a device's screen: a screen at the root of a stack in an active window, and
// the phone's shell as the app starts it.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include "support/OnDevice.h"
#include "support/ScreenFixture.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace screentest {

using uitest::devices;
using uitest::OnDevice;

// `screen` at the root of a stack in a fresh `ui` of the device, its window shown and active (the keys go to
// it) and the screen laid out; an edit under way ends first. The caller waits for what it needs next (the
// screen standing, or settled).
template<class T> T* showInActiveWindow(std::unique_ptr<uitest::ScreenFixture>& ui, const platform::DeviceProfile& profile, T* screen)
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
    return screen;
}

// The search form of `search` (a fresh search when none is given) at the root of a stack in a fresh `ui` of the
// device, its window active, the form standing and its rows laid out.
inline SearchTableViewController* showSearchForm(std::unique_ptr<uitest::ScreenFixture>& ui,
    const platform::DeviceProfile& profile, std::shared_ptr<SearchModel> search = nullptr)
{
    auto* form = showInActiveWindow(ui, profile, new SearchTableViewController);
    testsupport::waitUntilStands(form);
    form->setSearchModel(search ? std::move(search) : std::make_shared<SearchModel>());
    form->tableView()->layoutIfNeeded();
    testsupport::settle();
    return form;
}

// The phone's shell as the app starts it, in a fresh `ui` of the device: the main scene's stack shown, `beforeShow`
// run on its root first. The root, or null (with a failure) when the scene has none. Its window is neither shown
// nor waited for.
inline iPhoneRootViewController* launchPhoneShell(std::unique_ptr<uitest::ScreenFixture>& ui,
    const platform::DeviceProfile& profile = platform::DeviceProfile::phone(),
    const std::function<void(iPhoneRootViewController*)>& beforeShow = {})
{
    ui.reset();
    ui = std::make_unique<uitest::ScreenFixture>(profile);
    DeviceManager::sharedInstance().reset();
    iPhoneRootViewController* root = nullptr;
    platform::NavigationController* navigation = instantiatePhoneMain(root);
    if (!navigation)
        return nullptr;
    if (beforeShow && root)
        beforeShow(root);
    ui->show(navigation);
    return root;
}

// A suite of screens under the keys, against a stand-in seeded with the demo users (`demoPassword` theirs) and
// the network online: each test shows its screens in `ui` by show() and types into its window.
class KeysOnDeviceTest : public StandInScreenTest
{
protected:
    static void startSeededServer(const QString& demoPassword)
    {
        startServer({ "--seed", "--seed-size", "40", "--demo-password", demoPassword });
    }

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
    // `screen` at the root of a stack in an active window of the device, standing.
    template<class T> T* show(const platform::DeviceProfile& profile, T* screen)
    {
        showInActiveWindow(ui, profile, screen);
        testsupport::waitUntilStands(screen);
        return screen;
    }
    void type(const QString& text)
    {
        uitest::type(ui->screen.get(), text);
        testsupport::settle();
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

// The shell's list shows the first page of its search, which has come in.
inline bool listsItsSearch(iPhoneRootViewController* root)
{
    PropertiesTableViewController* list = root ? root->propertiesTableViewController() : nullptr;
    return list && !root->searchIsInProgress && !list->properties().isEmpty();
}

} // namespace screentest

#pragma once

// Screens against the stand-in server: one server per suite, started with the suite's own options, and
// the shared state a screen reaches (scenes, the server's address, the current search, the signed-in
// user, the device) set up and reset around every test. A suite starts its server in its own
// SetUpTestSuite with startServer(); its TearDown drops its screens first and then calls this one's.
// Also the helpers of tests that answer the app's alerts.

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include "support/NetworkTestSupport.h"
#include "support/ScreenStands.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QAbstractButton>
#include <QPointer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

namespace screentest {

class StandInScreenTest : public networktest::NetworkTestBase
{
protected:
    static void startServer(const QStringList& args = {}, int startTimeoutMs = 60000)
    {
        server = new testsupport::StandInServer(args, startTimeoutMs);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        NetworkTestBase::SetUp();
        Storyboard::registerScenes();
        ASSERT_TRUE(server && server->isRunning());
        APIClient::setRootURL(server->rootURL());
        SearchModelManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        UserManager::sharedManager().purgeCurrentUser();
        SearchModelManager::resetSharedForTesting();
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }

    // Signs a demo account in as the sign-in screen does: the server's answer becomes the current user.
    // Answers the user's token, or nothing (and a failure) when the server refuses.
    static QString signInDemo(const QString& email, const QString& password)
    {
        const QJsonObject body { { "user", QJsonObject { { "email", email }, { "password", password } } } };
        const auto reply = server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson());
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        if (reply.status != 200)
            return {};
        const QJsonObject answer = reply.json();
        const QString token = answer.value("authentication_token").toString();
        QJsonObject record = answer.value("user").toObject();
        if (record.isEmpty())
            record = answer;
        auto user = std::make_shared<User>(record);
        user->setAuthToken(token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        return token;
    }

    // Loads the regions' tree from the server, as the app does at start.
    static void loadRegions()
    {
        std::optional<bool> loaded;
        Region::initializeRegion([&](bool ok) { loaded = ok; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }, 10000));
    }

    static inline testsupport::StandInServer* server = nullptr;
};

// The phone's main scene as the app starts it: a navigation stack whose first screen is the root, put in
// `root`. Null, with a failure, when the scene is not a stack; a stack without the root fails too.
inline platform::NavigationController* instantiatePhoneMain(iPhoneRootViewController*& root)
{
    root = nullptr;
    auto* navigation = dynamic_cast<platform::NavigationController*>(
        platform::SceneRegistry::shared().instantiateInitial(QStringLiteral("Main")));
    EXPECT_TRUE(navigation);
    if (!navigation)
        return nullptr;
    root = qobject_cast<iPhoneRootViewController*>(navigation->viewControllers().value(0));
    EXPECT_TRUE(root);
    return navigation;
}

// An alert's title and its buttons' titles, upper-cased as the alert shows them.
inline QString upperTitle(AlertController* alert)
{
    return alert ? alert->alertTitle().value_or(QString()).toUpper() : QString();
}

inline QStringList actionTitles(AlertController* alert)
{
    QStringList titles;
    if (alert)
        for (const auto& action : alert->actions())
            titles << action->title().value_or(QString()).toUpper();
    return titles;
}

// The screen presented on top of `root`, following the chain of presentations; null when none is.
inline platform::ViewController* topPresented(platform::ViewController* root)
{
    platform::ViewController* top = nullptr;
    for (platform::ViewController* next = root ? root->presentedViewController() : nullptr; next;
         next = next->presentedViewController())
        top = next;
    return top;
}

// The alert on top of what `from` or one of its children presents (a screen presents from itself or its
// stack); null when none is up.
inline AlertController* topAlert(platform::ViewController* from)
{
    AlertController* found = nullptr;
    QList<platform::ViewController*> starts { from };
    if (from)
        for (platform::ViewController* child : from->childViewControllers())
            starts << child;
    for (platform::ViewController* start : starts)
        for (platform::ViewController* next = start ? start->presentedViewController() : nullptr; next;
             next = next->presentedViewController())
            if (auto* alert = qobject_cast<AlertController*>(next))
                found = alert;
    return found;
}

// Clicks the alert's button of that (upper-cased) title through the window, as a display delivers a user's
// click, once the alert stands (a click while it still comes in is dropped), and waits until it has gone.
inline void clickAlertButton(AlertController* shown, const QString& title)
{
    ASSERT_TRUE(shown);
    QPointer<AlertController> alert(shown);
    ASSERT_TRUE(testsupport::waitUntilStands(alert, 10000)) << "the alert never stood: " << title.toStdString();
    QAbstractButton* button = nullptr;
    for (const auto& action : alert->actions())
        if (action->title().value_or(QString()).toUpper() == title)
            button = alert->buttonForAction(action.get());
    ASSERT_TRUE(button) << "no button " << title.toStdString();
    uitest::click(button);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            testsupport::stepTransitions();
            return !alert || !alert->presentingViewController();
        },
        10000))
        << "the alert stayed after " << title.toStdString();
}

// Chooses the alert's button of that (upper-cased) title, as a tap on it does.
inline void runAction(AlertController* alert, const QString& title)
{
    ASSERT_TRUE(alert);
    for (const auto& action : alert->actions()) {
        if (action->title().value_or(QString()).toUpper() != title)
            continue;
        alert->platform::ViewController::dismiss(false);
        if (action->handler())
            action->handler()(*action);
        return;
    }
    FAIL() << "no action " << title.toStdString();
}

} // namespace screentest

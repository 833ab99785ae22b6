#pragma once

// What the benchmarks that drive the whole app on the stand-in's sample market share: the demo agent
// signed in as the sign-in screen leaves the app, and a screen of the chosen device with the app's
// delegate and scenes as the app starts them.

#include "BenchServer.h"

#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace benchapp {

inline bool signInDemoAgent(const QString& root, const QString& password)
{
    const QJsonObject body { { "user", QJsonObject { { "email", "agent@veltmoor.example" }, { "password", password } } } };
    const auto reply = benchserver::exchange(root, platform::HttpMethod::Post, QStringLiteral("/accounts/sign_in"),
        QJsonDocument(body).toJson(QJsonDocument::Compact), platform::HttpRequest::ResponseMode::Json);
    if (!reply)
        return false;
    const QJsonObject answer = QJsonDocument::fromJson(reply->body).object();
    QJsonObject record = answer.value("user").toObject();
    if (record.isEmpty())
        record = answer;
    auto user = std::make_shared<User>(record);
    user->setAuthToken(answer.value("authentication_token").toString());
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    return true;
}

inline std::unique_ptr<platform::Screen> makeDeviceScreen(const platform::DeviceProfile& profile)
{
    // The app's delegate, which keeps its windows (the phone's account panel, say) as the app runs.
    static AppDelegate delegate;
    platform::Application::shared().setDelegate(&delegate);
    platform::Device::configure(profile);
    if (profile.idiom != platform::UserInterfaceIdiom::phone)
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    DeviceManager::sharedInstance().reset();
    Storyboard::registerScenes();
    auto screen = std::make_unique<platform::Screen>();
    screen->sizeToDevice();
    screen->show();
    return screen;
}

} // namespace benchapp

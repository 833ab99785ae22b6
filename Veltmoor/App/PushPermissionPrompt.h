#pragma once

#include <functional>

namespace platform {
class ViewController;
} // namespace platform

// The question whether the user wants notifications, as both shells ask it after a first page of
// results: nothing when alerts and badges are allowed already or the shell asked in this run;
// otherwise the server decides ("show_pre" for "pre-geo"), and a user never prompted is asked too.
namespace PushPermissionPrompt {

// `alreadyAsked` is read again when the server's answer is in; `didAsk` runs when the prompt shows.
void checkForPushNotificationPermissions(
    platform::ViewController* host, std::function<bool()> alreadyAsked, std::function<void()> didAsk);
// The prompt itself: "Yes" asks the platform for the permissions, "Not Now" leaves it. The user counts
// as prompted from now on.
void presentAlertPermissionsPrompt(platform::ViewController* host);

} // namespace PushPermissionPrompt

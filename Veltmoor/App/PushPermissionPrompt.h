#pragma once

#include <functional>

namespace platform {
class ViewController;
} // namespace platform

// The question whether the user wants notifications, as both shells ask it after a first page of
// results: nothing when alerts and badges are allowed already or the shell asked in this run;
// otherwise the server decides ("show_pre" for "pre-push"), and a user never prompted is asked too.
namespace PushPermissionPrompt {

// The prompt's own type at the server, apart from the location prompt's "pre-geo", so that an answer
// to one never decides whether the other is asked.
inline constexpr char prePushType[] = "pre-push";

// `alreadyAsked` is read again when the server's answer is in; `didAsk` runs when the prompt shows.
void checkForPushNotificationPermissions(
    platform::ViewController* host, std::function<bool()> alreadyAsked, std::function<void()> didAsk);
// The prompt itself: "Yes" asks the platform for the permissions, "Not Now" leaves it; either answer is
// recorded at the server under the prompt's type. The user counts as prompted from now on.
void presentAlertPermissionsPrompt(platform::ViewController* host);

} // namespace PushPermissionPrompt

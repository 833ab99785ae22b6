#pragma once

#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

class AlertController;
class User;

// The service's notice that it is closed to this version of the app.
struct AppClosedResponse
{
    bool closed = false;
    std::optional<QString> message; // the notice's body text
    std::optional<QString> subject; // the notice's title

    AppClosedResponse() = default;
    // Each loosely typed member is kept only when it holds text.
    AppClosedResponse(bool closed, const QJsonValue& message, const QJsonValue& subject);

    // The notice as a one-button "OK" alert for the caller to present (which then owns it), whatever
    // `closed` says: both texts (looked up for a translation) when both are present, the subject alone as
    // the title when only it is, and no alert without a subject.
    AlertController* toAlert() const;
};

// What signing in, up or through the identity provider gives: the account, or the closed notice.
struct AuthenticationResponse
{
    std::shared_ptr<User> authenticatedUser;
    std::optional<AppClosedResponse> appClosedResponse;

    AuthenticationResponse() = default;
    explicit AuthenticationResponse(std::shared_ptr<User> user);
    explicit AuthenticationResponse(AppClosedResponse appClosedResponse);
};

#pragma once

#include "platform/services/Messaging.h"

#include <QString>

#include <mutex>
#include <optional>

namespace platform::services {

// Records the calls in the EventLog under the service "messaging", kind "call"; the API
// key is never recorded, only whether one was given. The messenger is a short notice that
// messaging is not available on this machine (shown only when there is a window).
class LocalMessaging : public Messaging
{
public:
    void configure(const QString& apiKey, const QString& appId) override;
    void registerUser(const QString& userId) override;
    void registerUnidentifiedUser() override;
    void reset() override;
    void presentMessenger(QWidget* parent = nullptr) override;
    // There is no messenger on this machine: an app can tell its user in its own alert.
    bool canPresentMessenger() const override { return false; }

    // The user last registered: an identifier, "" for an anonymous user, none after reset.
    std::optional<QString> currentUser() const;

private:
    mutable std::mutex m_mutex;
    std::optional<QString> m_user;
};

} // namespace platform::services

#pragma once

#include "platform/services/Push.h"
#include "platform/services/PushChannel.h"
#include "platform/services/PushStream.h"

#include <QObject>

#include <mutex>
#include <optional>

namespace platform::services {

// Push without a platform push server. The device token is 32 random bytes made once and kept in
// FileLocations::library()/push.cbor. Permission is granted without a question unless
// setAuthorizationAnswer(false) or the environment variable PUSH_AUTHORIZATION=deny says
// otherwise; the first answer is kept, as the user's answer would be. Payloads come from
// startListening(): the channel a second start of the program sends them to; and from the push
// service's event stream, once connectToService() names it (PushStream).
// Calls and payloads go to the EventLog under the service "push".
class LocalPush : public QObject, public Push
{
    Q_OBJECT
public:
    LocalPush();
    ~LocalPush() override;

    void setDelegate(PushDelegate* delegate) override;
    void requestAuthorization(
        PushOptions options, std::function<void(bool granted, const QString& error)> completion) override;
    PushSettings currentSettings() const override;
    void registerForRemoteNotifications() override;
    void deliver(const QJsonObject& payload) override;
    void connectToService(const QUrl& events, const QList<QPair<QByteArray, QByteArray>>& headers) override;
    void disconnectFromService() override;

    void setAuthorizationAnswer(bool grant);
    // Starts taking payloads from the channel `channelName` (see PushChannel::serverName).
    bool startListening(const QString& channelName);
    void stopListening();
    PushChannel& channel() { return m_channel; }
    PushStream& stream() { return m_stream; }

    static QString storePath();

private:
    QByteArray deviceToken();

    mutable std::mutex m_mutex;
    PushDelegate* m_delegate = nullptr;
    std::optional<bool> m_answer;
    PushChannel m_channel;
    PushStream m_stream;
};

} // namespace platform::services

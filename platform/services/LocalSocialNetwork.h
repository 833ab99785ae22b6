#pragma once

#include "platform/services/SocialNetwork.h"

#include <mutex>

namespace platform::services {

// Records the calls in the EventLog under the service "social-network", kind "call".
// A URL is the service's own when its scheme equals urlScheme() (none by default, so no
// URL is consumed until the app sets one).
class LocalSocialNetwork : public SocialNetwork
{
public:
    void didFinishLaunching(const QVariantMap& launchOptions = {}) override;
    void activateApp() override;
    bool handleUrl(const QUrl& url, const QString& sourceApplication = {}, const QString& annotation = {}) override;
    void logOut() override;

    void setUrlScheme(const QString& scheme);
    QString urlScheme() const;

private:
    mutable std::mutex m_mutex;
    QString m_urlScheme;
};

} // namespace platform::services

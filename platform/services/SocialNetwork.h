#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace platform::services {

// The social-network service: told of the launch and of each activation, offered the
// URLs that may be answers of its sign-in, and asked to sign out.
class SocialNetwork
{
public:
    static SocialNetwork& shared();
    static void setShared(std::shared_ptr<SocialNetwork> network);

    virtual ~SocialNetwork() = default;

    virtual void didFinishLaunching(const QVariantMap& launchOptions = {}) = 0;
    virtual void activateApp() = 0;
    // True when the URL was the service's own and has been consumed.
    virtual bool handleUrl(const QUrl& url, const QString& sourceApplication = {}, const QString& annotation = {}) = 0;
    virtual void logOut() = 0;
};

} // namespace platform::services

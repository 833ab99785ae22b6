#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace platform::services {

// The in-app customer messaging service: configured once with its key and app
// identifier, told who the user is (or that the user is anonymous), reset at sign-out,
// and asked to show its messenger.
class Messaging
{
public:
    static Messaging& shared();
    static void setShared(std::shared_ptr<Messaging> messaging);

    virtual ~Messaging() = default;

    virtual void configure(const QString& apiKey, const QString& appId) = 0;
    virtual void registerUser(const QString& userId) = 0;
    virtual void registerUnidentifiedUser() = 0;
    virtual void reset() = 0;
    // Shows the messenger over `parent` (the active window when none is given).
    virtual void presentMessenger(QWidget* parent = nullptr) = 0;
    // Whether there is a messenger to show: without one, the app says so in its own words.
    virtual bool canPresentMessenger() const { return true; }
};

} // namespace platform::services

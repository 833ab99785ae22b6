#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform::services {

struct IdentitySignInResult
{
    enum class Status { Success, Cancelled, Failed };
    Status status = Status::Failed;
    QString accessToken; // with Success only; never log it
    QString userId;
    QString email;
    QString name;
    QString errorDescription; // with Cancelled and Failed

    bool succeeded() const { return status == Status::Success; }
};

class IdentitySignInDelegate
{
public:
    virtual ~IdentitySignInDelegate() = default;
    virtual void identitySignInDidFinish(const IdentitySignInResult& result) = 0;
};

// Sign-in with the online identity provider: an interactive sign-in shown over a screen,
// ending with the provider's access token for the app to exchange with its own server.
class IdentitySignIn
{
public:
    static IdentitySignIn& shared();
    static void setShared(std::shared_ptr<IdentitySignIn> signIn);

    virtual ~IdentitySignIn() = default;

    virtual void setClientId(const QString& clientId) = 0;
    virtual QString clientId() const = 0;
    // Not owned; it must outlive the service or be unset first.
    virtual void setDelegate(IdentitySignInDelegate* delegate) = 0;
    // Starts the interactive sign-in over `presenting`. The result goes to the delegate and
    // to `completion` (when given), on the main thread, after this call has returned.
    virtual void signIn(QWidget* presenting, std::function<void(const IdentitySignInResult&)> completion = {}) = 0;
    // True when the URL is an answer of the provider's sign-in and has been consumed.
    virtual bool handleUrl(const QUrl& url, const QString& sourceApplication = {}, const QString& annotation = {}) = 0;
    virtual void signOut() = 0;
};

} // namespace platform::services

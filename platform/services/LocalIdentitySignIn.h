#pragma once

#include "platform/services/IdentitySignIn.h"

#include <QObject>
#include <QPointer>

namespace platform::services {

// A stand-in for the provider: a dialog asks whether to continue as the test account and
// answers with an access token that the local server accepts. The token is
// defaultAccessToken unless the environment variable IDENTITY_SIGNIN_TOKEN or
// setAccessToken() says otherwise. For unattended runs the mode answers without a dialog;
// IDENTITY_SIGNIN_MODE=accept or =cancel sets it from outside.
class LocalIdentitySignIn : public QObject, public IdentitySignIn
{
    Q_OBJECT
public:
    enum class Mode { Dialog, AcceptAtOnce, CancelAtOnce };

    static inline const QString defaultAccessToken = QStringLiteral("local-identity-token");

    LocalIdentitySignIn();
    ~LocalIdentitySignIn() override;

    void setClientId(const QString& clientId) override;
    QString clientId() const override { return m_clientId; }
    void setDelegate(IdentitySignInDelegate* delegate) override { m_delegate = delegate; }
    void signIn(QWidget* presenting, std::function<void(const IdentitySignInResult&)> completion = {}) override;
    bool handleUrl(const QUrl& url, const QString& sourceApplication = {}, const QString& annotation = {}) override;
    void signOut() override;

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    void setAccessToken(const QString& token) { m_accessToken = token; }
    QString accessToken() const { return m_accessToken; }
    // The account the dialog offers.
    void setAccount(const QString& email, const QString& name);
    // URLs with this scheme are the provider's answers (none by default).
    void setUrlScheme(const QString& scheme) { m_urlScheme = scheme; }

    // The dialog while one is shown (tests press its buttons).
    QWidget* currentDialog() const;

private:
    void finish(const IdentitySignInResult& result);
    IdentitySignInResult successResult() const;

    QString m_clientId;
    IdentitySignInDelegate* m_delegate = nullptr;
    Mode m_mode = Mode::Dialog;
    QString m_accessToken;
    QString m_email = QStringLiteral("test.user@example.com");
    QString m_name = QStringLiteral("Test User");
    QString m_urlScheme;
    bool m_inProgress = false;
    std::function<void(const IdentitySignInResult&)> m_completion;
    QPointer<QWidget> m_dialog;
};

} // namespace platform::services

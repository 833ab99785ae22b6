/*
 * Simulates a provider's sign-in: signIn() starts one attempt, and finish() ends it with a result
 * for the delegate and the completion. The result comes from a dialog, or from a queued call when
 * the mode is preset or the client identifier is missing. m_inProgress joins the two halves: it
 * admits one attempt at a time and makes a repeated finish() do nothing. The members carry no lock
 * and the dialog is a widget, so calls belong on the main thread.
 */
#include "platform/services/LocalIdentitySignIn.h"

#include "platform/core/Dispatch.h"
#include "platform/services/EventLog.h"
#include "platform/ui/ScreenDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::services {

namespace {
const QString service = QStringLiteral("identity-sign-in");

const char* statusText(IdentitySignInResult::Status status)
{
    switch (status) {
    case IdentitySignInResult::Status::Success:
        return "success";
    case IdentitySignInResult::Status::Cancelled:
        return "cancelled";
    case IdentitySignInResult::Status::Failed:
        break;
    }
    return "failed";
}

IdentitySignInResult failure(IdentitySignInResult::Status status, const QString& description)
{
    IdentitySignInResult result;
    result.status = status;
    result.errorDescription = description;
    return result;
}
} // namespace

LocalIdentitySignIn::LocalIdentitySignIn()
{
    // Both variables are read once, at construction. An empty token falls back to the default, and
    // a mode other than accept or cancel, in any letter case, keeps the dialog.
    const QString token = qEnvironmentVariable("IDENTITY_SIGNIN_TOKEN");
    m_accessToken = token.isEmpty() ? defaultAccessToken : token;
    const QString mode = qEnvironmentVariable("IDENTITY_SIGNIN_MODE").toLower();
    if (mode == QLatin1String("accept"))
        m_mode = Mode::AcceptAtOnce;
    else if (mode == QLatin1String("cancel"))
        m_mode = Mode::CancelAtOnce;
}

LocalIdentitySignIn::~LocalIdentitySignIn()
{
    // A shared instance may be destroyed after the application object; widgets may not.
    if (QCoreApplication::instance())
        delete m_dialog.data();
}

void LocalIdentitySignIn::setClientId(const QString& clientId)
{
    m_clientId = clientId;
    EventLog::shared().record(
        service, QStringLiteral("config"), QStringLiteral("clientId"), { { QStringLiteral("clientId"), clientId } });
}

void LocalIdentitySignIn::setAccount(const QString& email, const QString& name)
{
    m_email = email;
    m_name = name;
}

QWidget* LocalIdentitySignIn::currentDialog() const
{
    return m_dialog.data();
}

// The user id is derived from the email alone, so the same account gets the same one during a run.
IdentitySignInResult LocalIdentitySignIn::successResult() const
{
    IdentitySignInResult result;
    result.status = IdentitySignInResult::Status::Success;
    result.accessToken = m_accessToken;
    result.email = m_email;
    result.name = m_name;
    result.userId = QStringLiteral("local-") + QString::number(qHash(m_email));
    return result;
}

void LocalIdentitySignIn::signIn(QWidget* presenting, std::function<void(const IdentitySignInResult&)> completion)
{
    // Only this caller's completion hears the refusal; the delegate is not told, as it belongs to
    // the attempt still running.
    if (m_inProgress) {
        // The one running sign-in keeps its own completion; this call fails on its own.
        if (completion) {
            dispatchMain(this, [completion] {
                completion(
                    failure(IdentitySignInResult::Status::Failed, QObject::tr("A sign-in is already in progress.")));
            });
        }
        return;
    }
    m_inProgress = true;
    m_completion = std::move(completion);
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("signIn"));

    // Tested before the mode, so even AcceptAtOnce fails without a client identifier.
    if (m_clientId.isEmpty()) {
        dispatchMain(this, [this] {
            finish(failure(IdentitySignInResult::Status::Failed, QObject::tr("No client identifier is set.")));
        });
        return;
    }
    if (m_mode == Mode::AcceptAtOnce) {
        dispatchMain(this, [this] { finish(successResult()); });
        return;
    }
    if (m_mode == Mode::CancelAtOnce) {
        dispatchMain(this, [this] {
            finish(failure(IdentitySignInResult::Status::Cancelled, QObject::tr("The sign-in was cancelled.")));
        });
        return;
    }

    auto* dialog = new QDialog(presenting ? presenting->window() : nullptr);
    // The dialog deletes itself on closing, and the QPointer in m_dialog then turns null, so
    // currentDialog() does not return a dead widget.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QObject::tr("Sign in"));
    dialog->setObjectName(QStringLiteral("IdentitySignInDialog"));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(QObject::tr("Continue as %1 (%2)?").arg(m_name, m_email), dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* accept = buttons->addButton(QObject::tr("Continue"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("continueButton"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The finished signal covers both buttons as well as Escape and closing the window, which
    // count as a rejection and so as Cancelled.
    QObject::connect(dialog, &QDialog::finished, this, [this](int code) {
        finish(code == QDialog::Accepted
                ? successResult()
                : failure(IdentitySignInResult::Status::Cancelled, QObject::tr("The sign-in was cancelled.")));
    });
    m_dialog = dialog;
    ScreenDialog::open(dialog);
}

void LocalIdentitySignIn::finish(const IdentitySignInResult& result)
{
    if (!m_inProgress)
        return;
    m_inProgress = false;
    // The token stays out of the record.
    EventLog::shared().record(service, QStringLiteral("result"), QString::fromLatin1(statusText(result.status)),
        { { QStringLiteral("email"), result.email } });
    // The flag and the stored completion are cleared before anyone is called, so a delegate or
    // completion may start a new sign-in at once. If the delegate does, the new m_completion stays
    // untouched and the old one still runs from this local.
    auto completion = std::move(m_completion);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_completion = nullptr;
    if (m_delegate)
        m_delegate->identitySignInDidFinish(result);
    if (completion)
        completion(result);
}

bool LocalIdentitySignIn::handleUrl(const QUrl& url, const QString& sourceApplication, const QString& annotation)
{
    // With no scheme set, every URL is refused. The call is recorded either way and does not end a
    // running sign-in.
    const bool handled
        = !m_urlScheme.isEmpty() && url.isValid() && url.scheme().compare(m_urlScheme, Qt::CaseInsensitive) == 0;
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("handleUrl"),
        { { QStringLiteral("url"), url.toString(QUrl::FullyEncoded) },
            { QStringLiteral("sourceApplication"), sourceApplication }, { QStringLiteral("annotation"), annotation },
            { QStringLiteral("handled"), handled } });
    return handled;
}

// Only records the call; the client identifier, account, token and a running attempt stay as they
// are.
void LocalIdentitySignIn::signOut()
{
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("signOut"));
}

} // namespace platform::services

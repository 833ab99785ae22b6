/*
 * Composes mail and text messages by building a mailto: or sms: address for UrlOpener, or by
 * recording the draft. Both composers report through later(), so a completion never runs inside
 * the call that presented the draft.
 */
#include "platform/services/Composer.h"

#include "platform/net/UrlOpener.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <mutex>

namespace platform::services {

namespace {

std::mutex sharedMutex;
std::shared_ptr<Composer> sharedInstance;

// The completion after the call has returned, as a composer closing would.
void later(Composer::Completion completion, ComposeResult result)
{
    if (!completion)
        return;
    // The application as context ties the callback to its thread and drops it if the application
    // is destroyed first. It needs a running event loop.
    QTimer::singleShot(0, QCoreApplication::instance(), [completion = std::move(completion), result] { completion(result); });
}

QString encoded(const QString& text)
{
    // An "&" in a subject becomes "%26" and can't start another field. The output is pure ASCII,
    // so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

Composer& Composer::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance)
        sharedInstance = std::make_shared<LocalComposer>();
    return *sharedInstance;
}

void Composer::setShared(std::shared_ptr<Composer> composer)
{
    std::lock_guard lock(sharedMutex);
    sharedInstance = std::move(composer);
}

bool LocalComposer::canSendMail() const
{
    return UrlOpener::shared().canOpen(QUrl(QStringLiteral("mailto:")));
}

bool LocalComposer::canSendText() const
{
    return UrlOpener::shared().canOpen(QUrl(QStringLiteral("sms:")));
}

// The two-argument arg() fills both places in one pass; chained calls could take a "%20" in the
// encoded subject for a placeholder. The result "sent" means that the draft was handed over, not
// that the user sent it.
void LocalComposer::presentMail(QWidget*, const QString& subject, const QString& body, Completion completion)
{
    // Encoded by hand: a query item would turn spaces into "+", which mail programs show as they are.
    const QUrl draft(QStringLiteral("mailto:?subject=%1&body=%2").arg(encoded(subject), encoded(body)), QUrl::StrictMode);
    later(std::move(completion), UrlOpener::shared().open(draft) ? ComposeResult::sent : ComposeResult::failed);
}

void LocalComposer::presentMessage(QWidget*, const QString& body, Completion completion)
{
    const QUrl draft(QStringLiteral("sms:?body=%1").arg(encoded(body)), QUrl::StrictMode);
    later(std::move(completion), UrlOpener::shared().open(draft) ? ComposeResult::sent : ComposeResult::failed);
}

void RecordingComposer::presentMail(QWidget*, const QString& subject, const QString& body, Completion completion)
{
    drafts.append({ Kind::mail, subject, body });
    finish(std::move(completion));
}

void RecordingComposer::presentMessage(QWidget*, const QString& body, Completion completion)
{
    drafts.append({ Kind::message, QString(), body });
    finish(std::move(completion));
}

void RecordingComposer::finish(Completion completion)
{
    // The result is copied now, so changing it before the callback runs has no effect on this
    // draft.
    later(std::move(completion), result);
}

} // namespace platform::services

/*
 * Keeps one piece of state, the current user, behind a mutex, and leaves an EventLog entry for
 * each request made of it. The registering calls and reset() change the user first and log
 * afterwards, with the lock already released, so the log's work never runs under it. No order of
 * calls is needed: a new registration simply replaces the user before it.
 */
#include "platform/services/LocalMessaging.h"

#include "platform/services/EventLog.h"
#include "platform/ui/ScreenDialog.h"

#include <QApplication>
#include <QWidget>

namespace platform::services {

namespace {
void recordCall(const QString& name, const QVariantMap& attributes = {})
{
    EventLog::shared().record(QStringLiteral("messaging"), QStringLiteral("call"), name, attributes);
}
} // namespace

void LocalMessaging::configure(const QString& apiKey, const QString& appId)
{
    recordCall(QStringLiteral("configure"),
        { { QStringLiteral("appId"), appId }, { QStringLiteral("hasApiKey"), !apiKey.isEmpty() } });
}

void LocalMessaging::registerUser(const QString& userId)
{
    {
        std::lock_guard lock(m_mutex);
        m_user = userId;
    }
    recordCall(QStringLiteral("registerUser"), { { QStringLiteral("userId"), userId } });
}

void LocalMessaging::registerUnidentifiedUser()
{
    {
        std::lock_guard lock(m_mutex);
        m_user = QString();
    }
    recordCall(QStringLiteral("registerUnidentifiedUser"));
}

void LocalMessaging::reset()
{
    {
        std::lock_guard lock(m_mutex);
        m_user.reset();
    }
    recordCall(QStringLiteral("reset"));
}

void LocalMessaging::presentMessenger(QWidget* parent)
{
    recordCall(QStringLiteral("presentMessenger"));
    // The parent only decides whether the notice appears: it is not handed on to the alert. With
    // no parent and no active window the call ends here, after it was logged.
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        return;
    ScreenDialog::alert(QObject::tr("Messages"), QObject::tr("Messaging is not available on this computer."),
        { QObject::tr("OK") }, nullptr);
}

std::optional<QString> LocalMessaging::currentUser() const
{
    std::lock_guard lock(m_mutex);
    return m_user;
}

} // namespace platform::services

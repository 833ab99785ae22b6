/*
 * Payloads from the local channel and from the event stream meet in deliver(), which moves to the
 * main thread, logs them and hands them to the delegate. The permission answer and the device
 * token live in a PreferenceStore file that is opened anew for each use. One mutex guards the
 * delegate, the preset answer and that file. It is not recursive, so it is released before the
 * delegate is called, which leaves the delegate free to call back into this object.
 */
#include "platform/services/LocalPush.h"

#include "platform/core/Dispatch.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/EventLog.h"

#include <QDir>
#include <QRandomGenerator>
#include <QThreadPool>

namespace platform::services {

namespace {
const QString service = QStringLiteral("push");
const QString tokenKey = QStringLiteral("deviceToken");
const QString optionsKey = QStringLiteral("authorizedOptions");
constexpr qsizetype tokenLength = 32;
} // namespace

LocalPush::LocalPush()
    : m_channel([this](const QJsonObject& payload) { deliver(payload); })
    , m_stream([this](const QJsonObject& payload) { deliver(payload); })
{
    m_stream.setRefusedHandler([this](int status) {
        EventLog::shared().record(service, QStringLiteral("stream"), QStringLiteral("refused"), { { QStringLiteral("status"), status } });
        PushDelegate* delegate;
        {
            std::lock_guard lock(m_mutex);
            delegate = m_delegate;
        }
        if (delegate)
            delegate->pushServiceRefusedDevice(status);
    });
    // Any letter case of "deny" counts. Otherwise m_answer stays empty, which
    // requestAuthorization() takes as a grant. An answer already in the store outranks both this
    // and setAuthorizationAnswer().
    if (qEnvironmentVariable("PUSH_AUTHORIZATION").toLower() == QLatin1String("deny"))
        m_answer = false;
}

LocalPush::~LocalPush() = default;

QString LocalPush::storePath()
{
    return QDir(FileLocations::library()).filePath(QStringLiteral("push.cbor"));
}

void LocalPush::setDelegate(PushDelegate* delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
}

void LocalPush::setAuthorizationAnswer(bool grant)
{
    std::lock_guard lock(m_mutex);
    m_answer = grant;
}

void LocalPush::requestAuthorization(
    PushOptions options, std::function<void(bool granted, const QString& error)> completion)
{
    bool granted;
    {
        std::lock_guard lock(m_mutex);
        PreferenceStore store(storePath());
        if (const std::optional<qint64> stored = store.integerValue(optionsKey)) {
            // Asked before: the first answer holds; what was refused stays refused.
            granted = *stored != 0;
        } else {
            granted = m_answer.value_or(true);
            // A grant of options with the value 3 stores 3, and currentSettings() then reports
            // those options. A refusal stores 0, which still reads as determined, but with no
            // options.
            store.setInteger(optionsKey, granted ? qint64(options.toInt()) : 0);
        }
    }
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("requestAuthorization"),
        { { QStringLiteral("options"), options.toInt() }, { QStringLiteral("granted"), granted } });
    if (!completion)
        return;
    // The completion runs on a pool thread, even when the answer was stored long ago, so a caller
    // that touches widgets must first return to the main thread.
    QThreadPool::globalInstance()->start([completion = std::move(completion), granted] { completion(granted, {}); });
}

PushSettings LocalPush::currentSettings() const
{
    std::lock_guard lock(m_mutex);
    const std::optional<qint64> stored = PreferenceStore(storePath()).integerValue(optionsKey);
    PushSettings settings;
    settings.determined = stored.has_value();
    settings.options = PushOptions::fromInt(int(stored.value_or(0)));
    return settings;
}

// Call with m_mutex held: this reads and writes the store without locking. A stored token of
// another size, say 16 bytes, is replaced by a new one.
QByteArray LocalPush::deviceToken()
{
    PreferenceStore store(storePath());
    std::optional<QByteArray> token = store.dataValue(tokenKey);
    if (token && token->size() == tokenLength)
        return *token;
    QByteArray fresh(tokenLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(fresh.begin(), fresh.end());
    store.setData(tokenKey, fresh);
    return fresh;
}

void LocalPush::registerForRemoteNotifications()
{
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("registerForRemoteNotifications"));
    // Token and delegate are read inside the dispatched block, so the delegate told is the one in
    // place when the block runs.
    dispatchMain(this, [this] {
        QByteArray token;
        PushDelegate* delegate;
        {
            std::lock_guard lock(m_mutex);
            token = deviceToken();
            delegate = m_delegate;
        }
        if (delegate)
            delegate->pushDidRegister(token);
    });
}

void LocalPush::deliver(const QJsonObject& payload)
{
    // The hop comes before the log entry, so a payload from another thread is recorded once, on
    // its second pass through here.
    if (!isMainThread()) {
        dispatchMain(this, [this, payload] { deliver(payload); });
        return;
    }
    EventLog::shared().record(service, QStringLiteral("payload"), QStringLiteral("received"), payload.toVariantMap());
    PushDelegate* delegate;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate;
    }
    if (delegate)
        delegate->pushDidReceive(payload);
}

void LocalPush::connectToService(const QUrl& events, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    // The query is left out of the log, and so are the headers; the stream gets both in full.
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("connectToService"),
        { { QStringLiteral("url"), events.toString(QUrl::RemoveQuery) } });
    m_stream.open(events, headers);
}

void LocalPush::disconnectFromService()
{
    EventLog::shared().record(service, QStringLiteral("call"), QStringLiteral("disconnectFromService"));
    m_stream.close();
}

bool LocalPush::startListening(const QString& channelName)
{
    return m_channel.listen(channelName);
}

// Closes the local channel only; the event stream stays open until disconnectFromService().
void LocalPush::stopListening()
{
    m_channel.close();
}

} // namespace platform::services

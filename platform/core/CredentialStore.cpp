#include "platform/core/CredentialStore.h"

#include "platform/core/FileCredentialStore.h"
#include "platform/core/KeychainCredentialStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include <mutex>

namespace platform {

namespace {

// Recursive: the probe waits on a local event loop, from which the same thread may ask again.
std::recursive_mutex standardMutex;
std::unique_ptr<CredentialStore> standardStore;
bool deciding = false;

constexpr int busCallTimeoutMs = 500;
constexpr int probeJobTimeoutMs = 1500;
const QString secretServiceName = QStringLiteral("org.freedesktop.secrets");

// Only a bus that is already configured counts: asking for a session bus otherwise can start
// one (X11 autolaunch), which is slow and leaves a daemon behind.
bool sessionBusConfigured()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QDBusMessage busCall(const QDBusConnection& bus, const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    // Blocks without running the event loop, for at most the time-out.
    return bus.call(message, QDBus::Block, busCallTimeoutMs);
}

// True when the bus has a secret service running, or can start one on demand.
bool secretServiceNamed()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage owner = busCall(bus, QStringLiteral("NameHasOwner"), { secretServiceName });
    if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
        && owner.arguments().constFirst().toBool())
        return true;
    const QDBusMessage activatable = busCall(bus, QStringLiteral("ListActivatableNames"), {});
    return activatable.type() == QDBusMessage::ReplyMessage && !activatable.arguments().isEmpty()
        && activatable.arguments().constFirst().toStringList().contains(secretServiceName);
}

bool canWaitForJobs()
{
    return QCoreApplication::instance() && QThread::currentThread()->eventDispatcher();
}

} // namespace

CredentialStore::~CredentialStore() = default;

bool CredentialStore::secretServiceAnswers()
{
    if (!canWaitForJobs() || !sessionBusConfigured() || !secretServiceNamed())
        return false;
    // A named service may still be locked, or not the one qtkeychain talks to: only a
    // complete round trip of a throwaway item proves that secrets can be kept there.
    KeychainCredentialStore probe(probeJobTimeoutMs);
    const QString service = QStringLiteral("platform.credential-probe");
    const QString account = QStringLiteral("probe-%1").arg(QCoreApplication::applicationPid());
    const QString value = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!probe.write(service, account, value))
        return false;
    const bool readBack = probe.read(service, account) == value;
    probe.remove(service, account);
    return readBack;
}

CredentialStore& CredentialStore::standard()
{
    std::lock_guard lock(standardMutex);
    if (standardStore)
        return *standardStore;
    if (deciding) {
        // Asked again from inside the probe's event loop: settle for the file, and the probe's
        // answer is dropped, so the choice is still made only once.
        standardStore = std::make_unique<FileCredentialStore>();
        return *standardStore;
    }
    deciding = true;
    const bool secretService = secretServiceAnswers();
    deciding = false;
    if (!standardStore) {
        if (secretService)
            standardStore = std::make_unique<KeychainCredentialStore>();
        else
            standardStore = std::make_unique<FileCredentialStore>();
    }
    return *standardStore;
}

void CredentialStore::setStandard(std::unique_ptr<CredentialStore> store)
{
    std::lock_guard lock(standardMutex);
    standardStore = std::move(store);
}

void CredentialStore::resetStandard()
{
    setStandard(nullptr);
}

} // namespace platform

/*
 * Reduces the reachability and transport medium of QNetworkInformation to one status, judged for
 * the host that requests go to. Backend signals and a new service host both lead to
 * refreshLiveStatus(), which recomputes the live status and calls publish(). publish() compares
 * status(), where a test value overrides the live one, with what was last reported and posts only
 * a difference. The statuses are atomics so that other threads can read them, while the service
 * host is reached through dispatchMainSync().
 */
#include "platform/net/Reachability.h"

#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInformation>
#include <QThread>

namespace platform {

namespace {

enum class HostPlace { Elsewhere, ThisMachine, LocalNetwork };

// Judges the text alone, without a name look-up: a name that resolves to a private address is
// still Elsewhere unless it ends in ".local".
HostPlace placeOf(const QString& host)
{
    const QString name = host.trimmed().toLower();
    if (name.isEmpty())
        return HostPlace::Elsewhere;
    if (name == u"localhost" || name.endsWith(u".localhost"))
        return HostPlace::ThisMachine;
    QString literal = name;
    // IPv6 hosts may come bracketed as in URLs; "[::1]" has to become "::1" before QHostAddress
    // can parse it.
    if (literal.startsWith(u'[') && literal.endsWith(u']'))
        literal = literal.mid(1, literal.size() - 2);
    const QHostAddress address(literal);
    if (address.isNull())
        return name.endsWith(u".local") ? HostPlace::LocalNetwork : HostPlace::Elsewhere;
    if (address.isLoopback())
        return HostPlace::ThisMachine;
    if (address.isLinkLocal() || address.isUniqueLocalUnicast())
        return HostPlace::LocalNetwork;
    for (const char* privateRange : { "10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16" }) {
        if (address.isInSubnet(QHostAddress::parseSubnet(QString::fromLatin1(privateRange))))
            return HostPlace::LocalNetwork;
    }
    return HostPlace::Elsewhere;
}

} // namespace

Reachability::Status Reachability::statusFor(QNetworkInformation::Reachability reachability,
    QNetworkInformation::TransportMedium medium, const QString& serviceHost)
{
    // Every medium except cellular, an unknown one included, gives Wifi.
    const Status linked = medium == QNetworkInformation::TransportMedium::Cellular ? Status::Cellular : Status::Wifi;
    const HostPlace place = placeOf(serviceHost);
    // Decided before the link state is looked at, so "localhost" counts as reachable even when
    // disconnected.
    if (place == HostPlace::ThisMachine)
        return linked;
    switch (reachability) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site: // a limited or captive link still carries requests
        return linked;
    case QNetworkInformation::Reachability::Local: // no route beyond the local network
        return place == HostPlace::LocalNetwork ? linked : Status::Offline;
    case QNetworkInformation::Reachability::Disconnected:
        return Status::Offline;
    case QNetworkInformation::Reachability::Unknown:
        return Status::Unknown;
    }
    return Status::Unknown;
}

Reachability& Reachability::shared()
{
    // Lives for the process; built on the main thread so that the backend's signals arrive there.
    static Reachability* instance = [] {
        Reachability* created = nullptr;
        dispatchMainSync([&] {
            created = new Reachability;
            created->start();
        });
        return created;
    }();
    return *instance;
}

Reachability::Reachability() = default;

void Reachability::start()
{
    // The default backend does not load on our machines; ask for the two Linux ones by name.
    for (const QString& name : { QStringLiteral("glib"), QStringLiteral("networkmanager") }) {
        // The first backend that loads wins, so glib is preferred when both are available.
        if (QNetworkInformation::loadBackendByName(name)) {
            m_information = QNetworkInformation::instance();
            break;
        }
    }
    // m_information stays null here, which makes later refreshes keep this Wifi. Setting both
    // values also keeps publish() from seeing a change.
    if (!m_information) {
        m_liveStatus = int(Status::Wifi);
        m_reportedStatus = int(Status::Wifi);
        return;
    }
    m_backendName = m_information->backendName();
    connect(m_information, &QNetworkInformation::reachabilityChanged, this, [this] { refreshLiveStatus(); });
    connect(m_information, &QNetworkInformation::transportMediumChanged, this, [this] { refreshLiveStatus(); });
    m_liveStatus = int(liveStatus());
    // Set directly rather than through publish(), so the first reading is not announced as a
    // change.
    m_reportedStatus = m_liveStatus.load();
}

Reachability::Status Reachability::status() const
{
    // Read once into a local: a second read could return -1 after the check and turn it into a
    // Status that doesn't exist.
    const int test = m_testStatus;
    return Status(test >= 0 ? test : m_liveStatus.load());
}

bool Reachability::isOnline() const
{
    const Status current = status();
    return current == Status::Wifi || current == Status::Cellular;
}

void Reachability::setStatusForTesting(std::optional<Status> status)
{
    m_testStatus = status ? int(*status) : -1;
    publish();
}

// Needs a loaded backend, which both callers check first, and the main thread, because it reads
// m_serviceHost.
Reachability::Status Reachability::liveStatus() const
{
    return statusFor(m_information->reachability(), m_information->transportMedium(), m_serviceHost);
}

void Reachability::setServiceHost(const QString& host)
{
    dispatchMainSync([&] {
        m_serviceHost = host;
        // The same link can mean another status for the new host, so it is judged again and any
        // change is posted.
        refreshLiveStatus();
    });
}

QString Reachability::serviceHost() const
{
    QString host;
    dispatchMainSync([&] { host = m_serviceHost; });
    return host;
}

void Reachability::refreshLiveStatus()
{
    if (m_information)
        m_liveStatus = int(liveStatus());
    publish();
}

void Reachability::publish()
{
    const Status current = status();
    // The exchange stores the new status and returns the old one in a single step, so two threads
    // reporting the same change post it once. While a test holds Offline, a live change from Wifi
    // to Cellular posts nothing; lifting the override then posts "cellular".
    if (m_reportedStatus.exchange(int(current)) == int(current))
        return;
    Notification notification;
    notification.name = changedNotification;
    notification.sender = this;
    notification.userInfo.insert(QStringLiteral("status"), statusName(current));
    NotificationCenter::defaultCenter().postOnMainThread(notification);
}

QString Reachability::statusName(Status status)
{
    switch (status) {
    case Status::Unknown:
        return QStringLiteral("unknown");
    case Status::Offline:
        return QStringLiteral("offline");
    case Status::Wifi:
        return QStringLiteral("wifi");
    case Status::Cellular:
        return QStringLiteral("cellular");
    }
    return QStringLiteral("unknown");
}

} // namespace platform

#include "platform/net/Reachability.h"

#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QThread>

namespace platform {

namespace {

Reachability::Status statusFrom(QNetworkInformation* information)
{
    switch (information->reachability()) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site: // a limited or captive link still carries requests
        return information->transportMedium() == QNetworkInformation::TransportMedium::Cellular
            ? Reachability::Status::Cellular
            : Reachability::Status::Wifi;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local: // no route beyond the local network
        return Reachability::Status::Offline;
    case QNetworkInformation::Reachability::Unknown:
        return Reachability::Status::Unknown;
    }
    return Reachability::Status::Unknown;
}

} // namespace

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
        if (QNetworkInformation::loadBackendByName(name)) {
            m_information = QNetworkInformation::instance();
            break;
        }
    }
    if (!m_information) {
        m_liveStatus = int(Status::Wifi);
        m_reportedStatus = int(Status::Wifi);
        return;
    }
    m_backendName = m_information->backendName();
    connect(m_information, &QNetworkInformation::reachabilityChanged, this, [this] { refreshLiveStatus(); });
    connect(m_information, &QNetworkInformation::transportMediumChanged, this, [this] { refreshLiveStatus(); });
    m_liveStatus = int(statusFrom(m_information));
    m_reportedStatus = m_liveStatus.load();
}

Reachability::Status Reachability::status() const
{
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

void Reachability::refreshLiveStatus()
{
    if (m_information)
        m_liveStatus = int(statusFrom(m_information));
    publish();
}

void Reachability::publish()
{
    const Status current = status();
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

#pragma once

#include <QNetworkInformation>
#include <QObject>
#include <QString>

#include <atomic>
#include <optional>

namespace platform {

// Whether the machine can reach the network, and over what kind of link. A wired link counts
// as wifi: the app only ever asks "cellular or not".
class Reachability : public QObject
{
    Q_OBJECT

public:
    enum class Status { Unknown, Offline, Wifi, Cellular };

    // Posted on the main thread, with sender &Reachability::shared() and the new status's
    // name under "status" in the user info, each time the status changes.
    static inline const QString changedNotification = QStringLiteral("ReachabilityStatusChangedNotification");

    // Created on the main thread at first use; it starts watching at once.
    static Reachability& shared();

    // The current status, readable from any thread.
    Status status() const;
    // Wifi or cellular; unknown counts as offline.
    bool isOnline() const;
    bool isCellular() const { return status() == Status::Cellular; }

    // The network-information backend in use; empty when none could be loaded, in which case
    // the status is Wifi for good (a desktop without one is nearly always online, and reporting
    // offline would disable every screen).
    QString backendName() const { return m_backendName; }

    // Replaces the live status until called again with nullopt (which returns to the live one).
    // Posts the notification when the reported status changes.
    void setStatusForTesting(std::optional<Status> status);

    // The host the app's requests go to. A service on this machine answers whatever the links
    // say, and one on the local network answers over a link that reaches no further; for such a
    // host those states count as wifi. Empty (the default) judges by the links alone.
    void setServiceHost(const QString& host);
    QString serviceHost() const;

    static QString statusName(Status status);

    // The status the links' state gives for requests to serviceHost.
    static Status statusFor(QNetworkInformation::Reachability reachability,
        QNetworkInformation::TransportMedium medium, const QString& serviceHost);

private:
    Reachability();
    void start();
    void refreshLiveStatus();
    Status liveStatus() const;
    void publish();

    QNetworkInformation* m_information = nullptr;
    QString m_backendName;
    QString m_serviceHost; // main thread only
    std::atomic<int> m_liveStatus { int(Status::Unknown) };
    std::atomic<int> m_testStatus { -1 };
    std::atomic<int> m_reportedStatus { int(Status::Unknown) };
};

} // namespace platform

#pragma once

#include "support/TestSupport.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProcess;

namespace testsupport {

// The identity provider's token the fixture's server accepts: what the app's local identity provider
// hands out unless told otherwise.
inline constexpr const char* kIdentityToken = "local-identity-token";

// Runs veltmoor-server (serverBinaryPath()) for a test: a free loopback port, a database in
// a temporary folder, quick password hashing, the identity provider's token above. The server stops
// when the object goes. Set-up calls go through the server's "/__admin/" paths and block until
// answered; a failing call records a test failure and gives an empty value. The server writes those
// paths' key for this run to a file in the temporary folder; request() sends it with every call to an
// admin path.
class StandInServer
{
public:
    // The wait for the server's port ends as soon as it is reported, so its bound only matters on a
    // loaded machine, where seeding even a few thousand listings can take well over ten seconds.
    explicit StandInServer(const QStringList& extraArgs = {}, int startTimeoutMs = 60000);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    bool isRunning() const;
    // "http://127.0.0.1:PORT" (no trailing slash); empty when the server did not start.
    QString rootURL() const { return m_rootURL; }
    QString databasePath() const;
    // The server's process id, for a test that ends it from outside.
    qint64 processId() const;
    // The key the admin paths want in the "X-Veltmoor-Admin-Key" header.
    QByteArray adminKey() const { return m_adminKey; }

    struct Account
    {
        QString id;
        QString email;
        QString token;
        QJsonObject user; // the user record as the server answers it
    };
    // Creates a user from user-record keys plus "password" (a default password when none is given).
    Account createUser(const QJsonObject& fields);

    // {"delay_ms": N, "status": N, "garble": true, "drop": true} for requests to `path` (exact,
    // without the query). An object with nothing switched on lifts the path's fault.
    void setFault(const QString& path, const QJsonObject& fault);
    void clearFaults();

    // An answer held back while a test looks at what waits for it: `path`'s requests wait (with the rest of
    // `fault`, a status say, still to come) until the test lifts the fault, however long its looking takes.
    // After the action that sends the request, waitUntilHeld() before looking and liftFault() after: a fault
    // lifted before the request came would let it through, and a short delay meant as "slow" is over before a
    // loaded machine has looked.
    void holdAnswers(const QString& path, QJsonObject fault = {});
    // How many requests to `path` (exact, without the query; every path when empty) a delay holds now.
    int heldRequests(const QString& path = {}) const;
    // Until a delay holds at least `count` requests to `path` (every path when empty), the event loop running
    // meanwhile; false, with a failure recorded, after `timeoutMs`.
    bool waitUntilHeld(const QString& path, int count = 1, int timeoutMs = 30000) const;
    // Lifts `path`'s fault: the requests it holds go on at once.
    void liftFault(const QString& path) { setFault(path, {}); }

    // A GET to an admin path ("/__admin/…"); the answer's JSON object, empty on a failure.
    QJsonObject adminGet(const QString& path) const;

    // Points the app's static map settings in the standard preferences at this server, with a
    // placeholder key (the server ignores it) and a marker icon address it never fetches. The
    // map tiles follow the API root without this.
    void useForStaticMaps() const;

    struct Reply
    {
        int status = 0; // 0: no HTTP answer
        QByteArray body;
        QJsonObject json() const;
    };
    // A blocking request to any path of the server, for checks that need the raw answer.
    Reply request(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
        const QList<std::pair<QByteArray, QByteArray>>& headers = {}) const;

private:
    TempDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_rootURL;
    QByteArray m_adminKey;
};

// A failure a test asks the stand-in for at a path, and the message the app must show for it.
struct FailureCase
{
    const char* name;
    QJsonObject fault;
    QString message;
};

// The two ways a call fails: the stand-in refuses it with `status` (a 403 or a 422), whose reason the app
// shows as the service words it, and the connection drops with no answer, which alone is told as a lost
// connection: `lostConnection`, by default the failures' words (a load's prompt says kLoadLostConnection).
inline constexpr const char* kLostConnection = "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN";
inline constexpr const char* kLoadLostConnection = "PLEASE CHECK YOUR CONNECTION";
inline std::vector<FailureCase> refusalAndNoAnswer(int status = 403, const char* lostConnection = kLostConnection)
{
    const QString reason = status == 422 ? QStringLiteral("UNPROCESSABLE ENTITY") : QStringLiteral("FORBIDDEN");
    return { { "refused", QJsonObject { { "status", status } }, QStringLiteral("FAULT SET FOR THIS PATH: ") + reason },
        { "no answer", QJsonObject { { "drop", true } }, QString::fromLatin1(lostConnection) } };
}

} // namespace testsupport

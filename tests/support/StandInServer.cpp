#include "support/StandInServer.h"

#include "support/Slowdown.h"
#include "support/TestPaths.h"

#include "platform/core/PreferenceStore.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <sys/prctl.h>

#include <csignal>

namespace testsupport {

namespace {
constexpr int kStartTimeoutMs = 10000;
constexpr int kRequestTimeoutMs = 10000 * kWaitScale;
const QString kListeningPrefix = QStringLiteral("veltmoor-server listening on ");
} // namespace

// Port 0 leaves the choice of a free port to the system; the address actually used is read back
// from the server's output. Two limits apply: kStartTimeoutMs for the process to launch,
// startTimeoutMs times kWaitScale for it to report its address. After a failure the object still
// exists with an empty m_rootURL, which isRunning() and request() check.
StandInServer::StandInServer(const QStringList& extraArgs, int startTimeoutMs)
    : m_process(std::make_unique<QProcess>())
{
    const QString adminKeyFile = m_dir.filePath(QStringLiteral("admin-key"));
    QStringList args { "--port", "0", "--host", "127.0.0.1", "--db", databasePath(), "--fast-hash",
        "--admin-key-file", adminKeyFile, "--identity-token", QString::fromLatin1(kIdentityToken) };
    args += extraArgs;
    m_process->setProgram(serverBinaryPath());
    m_process->setArguments(args);
    // A test process that dies (a crash, a time-out kill) takes its server with it.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // The server's complaints show up in the test's own output.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start();
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        ADD_FAILURE() << "veltmoor-server did not start: " << m_process->errorString().toStdString();
        return;
    }
    QDeadlineTimer deadline(qint64(startTimeoutMs) * kWaitScale);
    while (!deadline.hasExpired()) {
        // Takes whole lines only: a half-written one stays buffered until the rest arrives, so the
        // address is not cut short.
        while (m_process->canReadLine()) {
            const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
            if (line.startsWith(kListeningPrefix)) {
                m_rootURL = line.mid(kListeningPrefix.size());
                // Written before the server listens.
                QFile key(adminKeyFile);
                if (key.open(QIODevice::ReadOnly))
                    m_adminKey = key.readAll().trimmed();
                if (m_adminKey.isEmpty())
                    ADD_FAILURE() << "veltmoor-server wrote no admin key";
                return;
            }
        }
        // A server that has exited will print nothing more, so the failure is reported now instead
        // of at the deadline.
        if (m_process->state() != QProcess::Running)
            break;
        // At least 1 ms, as the deadline may pass after the loop's check; a negative value would
        // wait without limit.
        m_process->waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    ADD_FAILURE() << "veltmoor-server did not report its port (arguments: " << args.join(' ').toStdString()
                  << ", exit code " << m_process->exitCode() << ")";
}

// Refusals can only be asked for while the server runs, and its exit status is known only once it
// has stopped, hence the order. A server that already died goes straight to the exit checks.
StandInServer::~StandInServer()
{
    // A route that answered a refusal its rows in server/http/RouteRefusals.cpp leave out fails the test:
    // docs/API.md, written from those rows, would not say it.
    if (isRunning()) {
        const Reply refusals = request("GET", QStringLiteral("/__admin/refusals"));
        for (const QJsonValue& entry : refusals.json().value(QLatin1String("unlisted")).toArray()) {
            ADD_FAILURE() << entry["method"].toString().toStdString() << ' ' << entry["path"].toString().toStdString()
                          << " answered " << entry["status"].toInt() << " (" << entry["error"].toString().toStdString()
                          << "), which its rows of routeRefusals() (server/http/RouteRefusals.cpp) do not list: add the row, "
                             "and rewrite docs/API.md";
        }
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // Idle keep-alive connections hold a clean stop up for a second at most; the database is
        // temporary anyway. Under the sanitizers the server's leak check runs as it exits, and a
        // kill would cut it (and its report) short.
        if (!m_process->waitForFinished(2000 * kWaitScale)) {
            m_process->kill();
            m_process->waitForFinished(1000);
            // A killed server would count as crashed below, so those checks are skipped.
            return;
        }
    }
    // A server that ended badly, during the test or as it stopped (a sanitizer's report, a crash),
    // fails the test; its output, forwarded above, says why.
    if (m_rootURL.isEmpty())
        return;
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    if (m_process->exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << "veltmoor-server crashed";
    else if (m_process->exitCode() != 0)
        ADD_FAILURE() << "veltmoor-server ended with exit code " << m_process->exitCode();
}

bool StandInServer::isRunning() const
{
    // m_rootURL keeps its value after the process ends, so the state is needed as well.
    return !m_rootURL.isEmpty() && m_process->state() == QProcess::Running;
}

qint64 StandInServer::processId() const
{
    return m_process->processId();
}

QString StandInServer::databasePath() const
{
    return m_dir.filePath(QStringLiteral("standin.sqlite"));
}

QJsonObject StandInServer::Reply::json() const
{
    // A body that is not JSON, or whose top level is not an object, gives an empty object, so
    // lookups on it yield defaults.
    return QJsonDocument::fromJson(body).object();
}

// Status 0 means no HTTP answer came: the server never reported an address, the connection failed
// or the transfer timed out. While the local loop runs, the calling thread's other events are
// delivered too, so app state may change during the call.
StandInServer::Reply StandInServer::request(const QByteArray& method, const QString& pathAndQuery,
    const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers) const
{
    Reply result;
    if (m_rootURL.isEmpty())
        return result;
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(m_rootURL + pathAndQuery));
    request.setTransferTimeout(kRequestTimeoutMs);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (pathAndQuery.startsWith(QLatin1String("/__admin/")))
        request.setRawHeader(QByteArrayLiteral("X-Veltmoor-Admin-Key"), m_adminKey);
    // Set last, so a caller's header replaces the content type or admin key given above.
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and the loop would then
    // never quit.
    if (!reply->isFinished())
        loop.exec();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    result.body = reply->readAll();
    delete reply;
    return result;
}

StandInServer::Account StandInServer::createUser(const QJsonObject& fields)
{
    QJsonObject record = fields;
    if (!record.contains("password"))
        record["password"] = QStringLiteral("password-for-tests");
    const Reply reply = request("POST", QStringLiteral("/__admin/users"), QJsonDocument(record).toJson());
    const QJsonObject answer = reply.json();
    // Integer division keeps the hundreds: 201 gives 2 and passes, while 404 gives 4 and a missing
    // answer's 0 gives 0, and both fail.
    if (reply.status / 100 != 2 || !answer.value("user").isObject()) {
        ADD_FAILURE() << "creating a user failed with status " << reply.status << ": " << reply.body.toStdString();
        return {};
    }
    Account account;
    account.user = answer.value("user").toObject();
    account.id = QString::number(account.user.value("id").toInteger());
    account.email = account.user.value("email").toString();
    account.token = answer.value("authentication_token").toString();
    return account;
}

void StandInServer::setFault(const QString& path, const QJsonObject& fault)
{
    QJsonObject body = fault;
    body["path"] = path;
    const Reply reply = request("POST", QStringLiteral("/__admin/faults"), QJsonDocument(body).toJson());
    if (reply.status != 200)
        ADD_FAILURE() << "setting a fault failed with status " << reply.status << ": " << reply.body.toStdString();
}

void StandInServer::clearFaults()
{
    const Reply reply = request("DELETE", QStringLiteral("/__admin/faults"));
    if (reply.status != 200)
        ADD_FAILURE() << "clearing the faults failed with status " << reply.status << ": " << reply.body.toStdString();
}

void StandInServer::holdAnswers(const QString& path, QJsonObject fault)
{
    // Far longer than any test runs; the stand-in's delays end at ten minutes.
    fault["delay_ms"] = 10 * 60 * 1000;
    setFault(path, fault);
}

// The server answers a map from path to count. With "/a" at 2 and "/b" at 1, asking for "/a" gives
// 2, a path not listed gives 0, and an empty path gives the sum, 3.
int StandInServer::heldRequests(const QString& path) const
{
    const QJsonObject held = adminGet(QStringLiteral("/__admin/faults")).value("held").toObject();
    if (!path.isEmpty())
        return held.value(path).toInt();
    int all = 0;
    for (const QJsonValue count : held)
        all += count.toInt();
    return all;
}

// More than `count` held requests satisfy it too. Each look is a request of its own to the server,
// and the last count seen goes into the failure message.
bool StandInServer::waitUntilHeld(const QString& path, int count, int timeoutMs) const
{
    int held = 0;
    if (waitUntil([&] { return (held = heldRequests(path)) >= count; }, timeoutMs))
        return true;
    ADD_FAILURE() << "the stand-in holds " << held << " requests to " << (path.isEmpty() ? "any path" : qPrintable(path))
                  << ", not " << count;
    return false;
}

void StandInServer::useForStaticMaps() const
{
    auto& preferences = platform::PreferenceStore::standard();
    preferences.setString(QStringLiteral("StaticMapBaseAddress"), m_rootURL);
    preferences.setString(QStringLiteral("StaticMapAPIKey"), QStringLiteral("stand-in-placeholder-key"));
    preferences.setString(QStringLiteral("StaticMapMarkerIconAddress"), m_rootURL + QStringLiteral("/maps/marker.png"));
}

QJsonObject StandInServer::adminGet(const QString& path) const
{
    const Reply reply = request("GET", path);
    if (reply.status != 200) {
        ADD_FAILURE() << "GET " << path.toStdString() << " failed with status " << reply.status << ": "
                      << reply.body.toStdString();
        return {};
    }
    return reply.json();
}

} // namespace testsupport

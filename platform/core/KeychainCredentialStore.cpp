#include "platform/core/KeychainCredentialStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace platform {

namespace {

struct JobOutcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts `job` and waits for its answer on a local event loop, at most `timeoutMs`. A job that
// times out is left to finish (and delete itself) later; its late answer goes nowhere. The
// outcome never leaves this file except as the secret itself: no error text is logged, as
// some back ends quote the item.
JobOutcome runJob(QKeychain::Job* job, int timeoutMs)
{
    auto outcome = std::make_shared<JobOutcome>();
    if (!QCoreApplication::instance() || !QThread::currentThread()->eventDispatcher()) {
        delete job;
        return *outcome;
    }
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, guard](QKeychain::Job* finished) {
        outcome->finished = true;
        outcome->error = finished->error();
        if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(finished); reader && !finished->error())
            outcome->text = reader->textData();
        if (guard)
            guard->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *outcome;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

std::optional<QString> KeychainCredentialStore::read(const QString& service, const QString& account)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setInsecureFallback(false);
    job->setKey(account);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    if (!outcome.finished || outcome.error != QKeychain::NoError)
        return std::nullopt;
    return outcome.text;
}

bool KeychainCredentialStore::write(const QString& service, const QString& account, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setInsecureFallback(false);
    job->setKey(account);
    job->setTextData(secret);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

bool KeychainCredentialStore::remove(const QString& service, const QString& account)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setInsecureFallback(false);
    job->setKey(account);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

} // namespace platform

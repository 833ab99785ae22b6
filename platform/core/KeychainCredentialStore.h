#pragma once

#include "platform/core/CredentialStore.h"

namespace platform {

// Secrets in the desktop's secret service (through qtkeychain). Its jobs are asynchronous:
// each one runs on a local event loop of the calling thread, which ends when the job answers
// or after `timeoutMs`, so that a silent service cannot hang the caller. Must be used from a
// thread with an event loop (the main thread).
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(int timeoutMs = 5000);

    std::optional<QString> read(const QString& service, const QString& account) override;
    bool write(const QString& service, const QString& account, const QString& secret) override;
    bool remove(const QString& service, const QString& account) override;
    Backend backend() const override { return Backend::SecretService; }

private:
    int m_timeoutMs;
};

} // namespace platform

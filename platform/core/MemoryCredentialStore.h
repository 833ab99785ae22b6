#pragma once

#include "platform/core/CredentialStore.h"

#include <QHash>
#include <QPair>

#include <mutex>

namespace platform {

// Secrets held in memory for the life of the object (tests).
class MemoryCredentialStore : public CredentialStore
{
public:
    MemoryCredentialStore() = default;

    std::optional<QString> read(const QString& service, const QString& account) override;
    bool write(const QString& service, const QString& account, const QString& secret) override;
    bool remove(const QString& service, const QString& account) override;
    Backend backend() const override { return Backend::Memory; }

private:
    std::mutex m_mutex;
    QHash<QPair<QString, QString>, QString> m_items;
};

} // namespace platform

#pragma once

#include "platform/core/CredentialStore.h"

#include <QCborMap>

#include <mutex>

namespace platform {

// Secrets in one file that only its owner may read or write (mode 0600), for machines without
// a secret service. Every change rewrites the file through a temporary file that is given its
// permissions before any byte is written, then renamed over the old one.
class FileCredentialStore : public CredentialStore
{
public:
    // "credentials.cbor" in FileLocations::library().
    static QString defaultPath();

    explicit FileCredentialStore(const QString& filePath = defaultPath());

    std::optional<QString> read(const QString& service, const QString& account) override;
    bool write(const QString& service, const QString& account, const QString& secret) override;
    bool remove(const QString& service, const QString& account) override;
    Backend backend() const override { return Backend::File; }

    QString filePath() const { return m_path; }

private:
    QCborMap load() const;
    bool save(const QCborMap& items) const;

    QString m_path;
    std::mutex m_mutex;
};

} // namespace platform

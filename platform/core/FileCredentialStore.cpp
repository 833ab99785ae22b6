#include "platform/core/FileCredentialStore.h"

#include "platform/core/FileLocations.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions groupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr qint64 maximumFileSize = 4 * 1024 * 1024;

const QString formatKey = QStringLiteral("$format");
const QString formatName = QStringLiteral("platform.credentials");
const QString itemsKey = QStringLiteral("items");

} // namespace

QString FileCredentialStore::defaultPath()
{
    return QDir(FileLocations::library()).filePath(QStringLiteral("credentials.cbor"));
}

FileCredentialStore::FileCredentialStore(const QString& filePath)
    : m_path(filePath)
{
}

// The items as { service: { account: secret } }; empty when the file is missing, unreadable or
// not ours (a damaged file is replaced by the next write: its secrets are lost either way, and a
// copy set aside would be one more place holding them).
QCborMap FileCredentialStore::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Tightens a file whose permissions were widened since it was written.
    if (file.permissions() & groupOrOthers)
        file.setPermissions(ownerOnly);
    if (file.size() > maximumFileSize)
        return {};
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(file.readAll(), &error);
    if (error.error != QCborError::NoError || !root.isMap())
        return {};
    const QCborMap map = root.toMap();
    if (map.value(formatKey).toString() != formatName || !map.value(itemsKey).isMap())
        return {};
    return map.value(itemsKey).toMap();
}

bool FileCredentialStore::save(const QCborMap& items) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file is restricted before the secrets go into it; the rename keeps its mode.
    if (!file.setPermissions(ownerOnly)) {
        file.cancelWriting();
        return false;
    }
    QCborMap root;
    root.insert(formatKey, formatName);
    root.insert(itemsKey, items);
    const QByteArray data = root.toCborValue().toCbor();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> FileCredentialStore::read(const QString& service, const QString& account)
{
    std::lock_guard lock(m_mutex);
    const QCborValue secret = load().value(service).toMap().value(account);
    if (!secret.isString())
        return std::nullopt;
    return secret.toString();
}

bool FileCredentialStore::write(const QString& service, const QString& account, const QString& secret)
{
    std::lock_guard lock(m_mutex);
    QCborMap items = load();
    QCborMap accounts = items.value(service).toMap();
    accounts.insert(account, secret);
    items.insert(service, accounts);
    return save(items);
}

bool FileCredentialStore::remove(const QString& service, const QString& account)
{
    std::lock_guard lock(m_mutex);
    QCborMap items = load();
    QCborMap accounts = items.value(service).toMap();
    if (!accounts.contains(account))
        return true;
    accounts.remove(account);
    if (accounts.isEmpty())
        items.remove(service);
    else
        items.insert(service, accounts);
    return save(items);
}

} // namespace platform

#include "platform/core/MemoryCredentialStore.h"

namespace platform {

std::optional<QString> MemoryCredentialStore::read(const QString& service, const QString& account)
{
    std::lock_guard lock(m_mutex);
    auto it = m_items.constFind({ service, account });
    if (it == m_items.constEnd())
        return std::nullopt;
    return it.value();
}

bool MemoryCredentialStore::write(const QString& service, const QString& account, const QString& secret)
{
    std::lock_guard lock(m_mutex);
    m_items.insert({ service, account }, secret);
    return true;
}

bool MemoryCredentialStore::remove(const QString& service, const QString& account)
{
    std::lock_guard lock(m_mutex);
    m_items.remove({ service, account });
    return true;
}

} // namespace platform

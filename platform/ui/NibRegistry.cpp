#include "platform/ui/NibRegistry.h"

namespace platform {

NibRegistry& NibRegistry::shared()
{
    static NibRegistry registry;
    return registry;
}

void NibRegistry::registerNib(const QString& name, Factory factory)
{
    if (factory)
        m_factories.insert(name, [factory = std::move(factory)](QObject*) { return factory(); });
}

void NibRegistry::registerNib(const QString& name, OwnerFactory factory)
{
    if (factory)
        m_factories.insert(name, std::move(factory));
}

void NibRegistry::unregisterNib(const QString& name)
{
    m_factories.remove(name);
}

void NibRegistry::clear()
{
    m_factories.clear();
}

bool NibRegistry::contains(const QString& name) const
{
    return m_factories.contains(name);
}

QWidget* NibRegistry::make(const QString& name) const
{
    const auto found = m_factories.constFind(name);
    return found == m_factories.constEnd() ? nullptr : (*found)(nullptr);
}

QWidget* NibRegistry::instantiate(const QString& name, QObject* owner) const
{
    const auto found = m_factories.constFind(name);
    return found == m_factories.constEnd() ? nullptr : (*found)(owner);
}

} // namespace platform

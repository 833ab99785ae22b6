/*
 * Keeps a two-level table, storyboard name to scene identifier to factory, and builds screens from
 * it on request. Registration fills the table, and instantiate() looks up both names and runs the
 * stored factory, giving nullptr when either is unknown. instantiateInitial() takes the same path
 * after reading the storyboard's initial identifier. typeName() supplies the identifier when a
 * scene is registered by its type alone.
 */
#include "platform/ui/SceneRegistry.h"

#include "platform/ui/ViewController.h"

namespace platform {

QString typeName(const std::type_info& type)
{
    int status = 0;
    // The returned buffer is allocated with malloc, hence the free() below. On failure the raw
    // type name is used instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    // Drop template arguments, then every enclosing namespace or class.
    if (const qsizetype angle = name.indexOf(QLatin1Char('<')); angle >= 0)
        name.truncate(angle);
    // Template arguments must be gone by now, because they can contain "::" too: a::Box<b::Item>
    // is first cut to a::Box, then to Box. In the other order "Item>" would be left.
    if (const qsizetype colons = name.lastIndexOf(QLatin1String("::")); colons >= 0)
        name = name.mid(colons + 2);
    return name;
}

SceneRegistry& SceneRegistry::shared()
{
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::registerScene(const QString& storyboard, const QString& identifier, Factory factory)
{
    // Empty factories are kept out because instantiate() calls what it finds without checking it.
    if (!factory)
        return;
    // Creates the storyboard on first use; registering the same identifier again replaces the
    // earlier factory.
    m_storyboards[storyboard].scenes.insert(identifier, std::move(factory));
}

void SceneRegistry::setInitialScene(const QString& storyboard, const QString& identifier)
{
    // The identifier is not checked against the scenes, so it may be set before its scene is
    // registered. This call alone is enough to make containsStoryboard() true.
    m_storyboards[storyboard].initial = identifier;
}

void SceneRegistry::removeStoryboard(const QString& storyboard)
{
    m_storyboards.remove(storyboard);
}

void SceneRegistry::clear()
{
    m_storyboards.clear();
}

bool SceneRegistry::contains(const QString& storyboard, const QString& identifier) const
{
    const auto found = m_storyboards.constFind(storyboard);
    return found != m_storyboards.constEnd() && found->scenes.contains(identifier);
}

bool SceneRegistry::containsStoryboard(const QString& storyboard) const
{
    return m_storyboards.contains(storyboard);
}

QString SceneRegistry::initialScene(const QString& storyboard) const
{
    // An unknown storyboard yields a default entry, and so an empty identifier, which
    // instantiateInitial() answers with nullptr.
    return m_storyboards.value(storyboard).initial;
}

ViewController* SceneRegistry::instantiate(const QString& storyboard, const QString& identifier) const
{
    const auto found = m_storyboards.constFind(storyboard);
    if (found == m_storyboards.constEnd())
        return nullptr;
    const auto scene = found->scenes.constFind(identifier);
    if (scene == found->scenes.constEnd())
        return nullptr;
    return (*scene)();
}

ViewController* SceneRegistry::instantiateInitial(const QString& storyboard) const
{
    const QString initial = initialScene(storyboard);
    return initial.isEmpty() ? nullptr : instantiate(storyboard, initial);
}

void SceneRegistry::destroy(ViewController* controller)
{
    // Deleting needs the complete ViewController type, which the header only declares; that is why
    // the checked() template calls out to here.
    delete controller;
}

} // namespace platform

/*
 * Names a group of scenes and turns scene identifiers into view controllers through the shared
 * SceneRegistry. The object holds nothing but the name, so two with the same name act alike, and
 * each call asks the registry afresh.
 */
#pragma once

#include "platform/ui/SceneRegistry.h"

#include <QString>

namespace platform {

// A named group of scenes in the SceneRegistry: what a storyboard file was.
class Storyboard
{
public:
    explicit Storyboard(QString name)
        : m_name(std::move(name))
    {
    }

    const QString& name() const { return m_name; }
    // Constructing a Storyboard checks nothing, so this is the way to test a name.
    bool exists() const { return SceneRegistry::shared().containsStoryboard(m_name); }

    ViewController* instantiateInitialViewController() const
    {
        return SceneRegistry::shared().instantiateInitial(m_name);
    }
    ViewController* instantiateViewController(const QString& identifier) const
    {
        return SceneRegistry::shared().instantiate(m_name, identifier);
    }
    // T cannot be deduced from the arguments, so callers must spell it out; without it the plain
    // overload above is chosen.
    template<class T> T* instantiateViewController(const QString& identifier) const
    {
        return SceneRegistry::shared().instantiate<T>(m_name, identifier);
    }
    template<class T> T* instantiateInitialViewController() const
    {
        return SceneRegistry::shared().instantiateInitial<T>(m_name);
    }

private:
    QString m_name;
};

} // namespace platform

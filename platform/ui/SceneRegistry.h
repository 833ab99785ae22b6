#pragma once

#include <QHash>
#include <QString>

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <typeinfo>

namespace platform {

class ViewController;

// The name of a type without namespaces or template arguments: the identifier a screen,
// view or cell goes by ("EditTagsViewController" for app::EditTagsViewController).
QString typeName(const std::type_info& type);
template<class T> QString typeName()
{
    return typeName(typeid(T));
}
// The most-derived type of `object`.
template<class T> QString dynamicTypeName(const T& object)
{
    return typeName(typeid(object));
}

// Screens by storyboard name and scene identifier. Names are matched exactly, letter case
// included; an unknown name gives no screen. Each instantiate() builds a new screen, which
// the caller owns until a container or a presentation takes it.
class SceneRegistry
{
public:
    using Factory = std::function<ViewController*()>;

    static SceneRegistry& shared();

    void registerScene(const QString& storyboard, const QString& identifier, Factory factory);
    // Registers a screen type under its own type name as identifier.
    template<class T> void registerScene(const QString& storyboard)
    {
        registerScene(storyboard, typeName<T>(), [] { return static_cast<ViewController*>(new T); });
    }
    void setInitialScene(const QString& storyboard, const QString& identifier);
    void removeStoryboard(const QString& storyboard);
    void clear();

    bool contains(const QString& storyboard, const QString& identifier) const;
    bool containsStoryboard(const QString& storyboard) const;
    QString initialScene(const QString& storyboard) const;

    ViewController* instantiate(const QString& storyboard, const QString& identifier) const;
    ViewController* instantiateInitial(const QString& storyboard) const;

    // Instantiates and checks the class: a screen of another type is destroyed and nullptr given.
    template<class T> T* instantiate(const QString& storyboard, const QString& identifier) const
    {
        return checked<T>(instantiate(storyboard, identifier));
    }
    template<class T> T* instantiateInitial(const QString& storyboard) const
    {
        return checked<T>(instantiateInitial(storyboard));
    }

private:
    template<class T> static T* checked(ViewController* made);
    static void destroy(ViewController* controller);

    struct Storyboard
    {
        QHash<QString, Factory> scenes;
        QString initial;
    };
    QHash<QString, Storyboard> m_storyboards;
};

template<class T> T* SceneRegistry::checked(ViewController* made)
{
    if (!made)
        return nullptr;
    if (T* typed = dynamic_cast<T*>(made))
        return typed;
    destroy(made);
    return nullptr;
}

} // namespace platform

#pragma once

#include "platform/ui/SceneRegistry.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

// Views and cells by nib name or class name: what loading the first top-level object of a
// nib was. Names match exactly; an unknown name gives no view. The caller owns what make()
// builds.
class NibRegistry
{
public:
    using Factory = std::function<QWidget*()>;
    // Builds the nib's content for `owner` and connects the owner's outlets to what it built (the
    // owner's class is the nib's to check; a null or foreign owner gets the content alone).
    using OwnerFactory = std::function<QWidget*(QObject* owner)>;

    static NibRegistry& shared();

    void registerNib(const QString& name, Factory factory);
    void registerNib(const QString& name, OwnerFactory factory);
    // Registers a view type under its own type name (the nib name and reuse identifier of a
    // cell are its class name).
    template<class T> void registerClass()
    {
        registerNib(typeName<T>(), [] { return static_cast<QWidget*>(new T); });
    }
    void unregisterNib(const QString& name);
    void clear();
    bool contains(const QString& name) const;

    QWidget* make(const QString& name) const;
    // The nib's content with `owner` as its owner; nullptr for an unknown name.
    QWidget* instantiate(const QString& name, QObject* owner) const;
    // Makes and checks the class: a view of another type is destroyed and nullptr given.
    template<class T> T* make(const QString& name) const
    {
        QWidget* made = make(name);
        if (!made)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(made))
            return typed;
        delete made;
        return nullptr;
    }

private:
    QHash<QString, OwnerFactory> m_factories;
};

// The spelling some code uses for the same registry.
using ViewRegistry = NibRegistry;

} // namespace platform

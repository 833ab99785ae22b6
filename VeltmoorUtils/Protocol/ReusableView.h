#pragma once

#include "platform/ui/SceneRegistry.h"

#include <QString>
#include <QWidget>

#include <concepts>

// Adopted by a cell class that tables and collections register and dequeue under its class name.
class ReusableView
{
public:
    // The class name of T without namespaces; read per class, so a subclass gets its own name.
    template<class T>
    requires std::derived_from<T, ReusableView> && std::derived_from<T, QWidget>
    static QString defaultReuseIdentifier() { return platform::typeName<T>(); }

protected:
    ~ReusableView() = default;
};

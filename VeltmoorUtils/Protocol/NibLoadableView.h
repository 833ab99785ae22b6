#pragma once

#include "platform/ui/SceneRegistry.h"

#include <QString>
#include <QWidget>

#include <concepts>

// Adopted by a view class whose layout is registered under its class name.
class NibLoadableView
{
public:
    // The class name of T without namespaces; read per class, so a subclass gets its own name.
    template<class T>
    requires std::derived_from<T, NibLoadableView> && std::derived_from<T, QWidget>
    static QString nibName() { return platform::typeName<T>(); }

protected:
    ~NibLoadableView() = default;
};

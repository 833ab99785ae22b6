#pragma once

#include "platform/ui/NibRegistry.h"

#include <QString>
#include <QWidget>

// The app's own views that layouts make by name.
namespace ViewRegistration {
// "Veltmoor_Staging." followed by the class name: the name layouts of the app make its views by.
QString qualifiedName(const QString& className);
// Registers the nibs "EmptyScreen" and "NavigationButtonCell", and every view a layout may name under
// its bare class name and its qualified name, in the platform's nib registry. Views made only in
// code are not registered. Safe to call again: what is registered stays.
void registerViews();

// The factory under the class name and under its qualified name, where neither is known yet.
void registerUnder(const QString& className, const platform::NibRegistry::Factory& factory);
// A class whose layout is a nib of its own name: the nib is registered once, and both names make it.
void registerNibClass(const QString& name, void (*registerNib)());
// The class made by both names; what a layout makes wakes as it would from an archive.
template<class T> void registerClass()
{
    registerUnder(platform::typeName<T>(), [] {
        auto* view = new T;
        if constexpr (requires { view->awakeFromNib(); })
            view->awakeFromNib();
        return static_cast<QWidget*>(view);
    });
}
} // namespace ViewRegistration

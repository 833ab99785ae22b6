#pragma once

#include <QString>

// The app's own views that layouts make by name.
namespace ViewRegistration {
// "Veltmoor_Staging." followed by the class name: the name layouts of the app make its views by.
QString qualifiedName(const QString& className);
// Registers the nibs "EmptyScreen" and "NavigationButtonCell", and every view a layout may name under
// its bare class name and its qualified name, in the platform's nib registry. Views made only in
// code are not registered. Safe to call again: what is registered stays.
void registerViews();
} // namespace ViewRegistration

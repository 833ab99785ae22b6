#pragma once

#include <QString>

// The shared views and cells of the app.
namespace VeltmoorUI {
// The library's version, as the app's about line shows it.
const char* frameworkVersion();
// Registers the kit's nibs under their class names, and every public view and cell of the kit
// under "VeltmoorUI." and its class name, in the platform's nib registry. Safe to call again:
// what is registered stays.
void registerViews();
// "VeltmoorUI." followed by the class name: the name layouts make a kit view by.
QString qualifiedName(const QString& className);
} // namespace VeltmoorUI

#pragma once

#include <QString>

// The app's screen parts as layouts make them: the nibs "ShowMoreTableViewCell",
// "ImageLoaderCollectionViewCell" and "ButtonSelectionView" under their names, and every part that
// layouts place under its bare class name and under "Veltmoor_Staging." and its class name. Parts
// built only in code (the title view, the footer, the legend items) are not registered. Safe to call
// again: what is registered stays.
namespace ScreenPartsRegistry {
void registerViews();
// "Veltmoor_Staging." followed by the class name.
QString stagingName(const QString& className);
} // namespace ScreenPartsRegistry

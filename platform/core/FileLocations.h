#pragma once

#include <QString>

namespace platform {

// Where the app keeps its files. Everything lives below one root (the per-user data folder
// by default); tests point the root at a temporary folder.
//   root()/Documents   documents(): the user's files (cached images, the compare list, ...)
//   root()/Library     library():   preferences, credentials fallback, logs, caches
//   root()/tmp         temporary()
class FileLocations
{
public:
    static QString root();
    // Replaces the root for this process (tests); an empty path restores the default.
    static void setRoot(const QString& path);

    static QString documents();
    static QString library();
    static QString caches();
    static QString temporary();

    // A bundled resource by name and extension ("report_wizard", "json"): its path in the
    // resource system, or an empty text when there is no such resource.
    static QString resource(const QString& name, const QString& extension);

    // Creates `path` and every missing parent; true when the folder exists afterwards.
    static bool ensureDirectory(const QString& path);
};

} // namespace platform

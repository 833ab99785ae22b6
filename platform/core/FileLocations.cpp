/*
 * Turns one root folder into the paths the app uses and looks up bundled resources. Each folder
 * getter asks for the current root and tries to create its folder on the way, while the root
 * getter only returns a path.
 */
#include "platform/core/FileLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace platform {

namespace {
QMutex rootMutex;
QString overriddenRoot;

QString subfolder(const QString& name)
{
    const QString path = QDir(FileLocations::root()).filePath(name);
    FileLocations::ensureDirectory(path);
    return path;
}
} // namespace

QString FileLocations::root()
{
    {
        // The lock covers only the override; the platform lookup below runs without it.
        QMutexLocker lock(&rootMutex);
        if (!overriddenRoot.isEmpty())
            return overriddenRoot;
    }
    QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (path.isEmpty())
        path = QDir::home().filePath(QStringLiteral(".local/share/app"));
    return path;
}

void FileLocations::setRoot(const QString& path)
{
    QMutexLocker lock(&rootMutex);
    // Made absolute here, so a later change of working directory does not move the root:
    // "data/../x" set from /tmp becomes /tmp/x.
    overriddenRoot = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
}

QString FileLocations::documents()
{
    return subfolder(QStringLiteral("Documents"));
}

QString FileLocations::library()
{
    return subfolder(QStringLiteral("Library"));
}

QString FileLocations::caches()
{
    return subfolder(QStringLiteral("Library/Caches"));
}

QString FileLocations::temporary()
{
    return subfolder(QStringLiteral("tmp"));
}

QString FileLocations::resource(const QString& name, const QString& extension)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return {};
    const QString file = extension.isEmpty() ? name : name + u'.' + extension;
    // The order decides which file wins: "a" with "json" tries :/resources/a.json first, then
    // :/a.json.
    for (const QString& prefix : { QStringLiteral(":/resources/"), QStringLiteral(":/") }) {
        const QString path = prefix + file;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

bool FileLocations::ensureDirectory(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

} // namespace platform

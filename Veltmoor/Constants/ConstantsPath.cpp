#include "Veltmoor/Constants/ConstantsPath.h"

#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/FileLocations.h"

#include <QDir>
#include <QFileInfo>

namespace Constants::Path {

// The paths follow the documents folder at every call rather than freezing it at first use: it
// only ever changes when tests move the data root, and then every path must move with it.
QString Documents()
{
    return platform::FileLocations::documents();
}

QString Tmp()
{
    return platform::FileLocations::temporary();
}

QString Forms()
{
    return Documents() + QStringLiteral("/forms");
}

QString Favourites()
{
    return Documents() + QStringLiteral("/favourites");
}

QString ToCompare()
{
    return Documents() + QStringLiteral("/to_compare");
}

QString Archive()
{
    return Documents() + QStringLiteral("/archive/archive_data");
}

void checkArchivePath()
{
    const QString folder = QFileInfo(Archive()).path();
    if (QFileInfo::exists(folder))
        return;
    if (!platform::FileLocations::ensureDirectory(folder))
        DebugLog::line(QStringLiteral("Could not create the folder ") + QDir::toNativeSeparators(folder));
}

} // namespace Constants::Path

#include "Veltmoor/Compare/CompareManager.h"

#include "platform/core/FileLocations.h"

#include <QDir>

#include <memory>

namespace {
std::unique_ptr<CompareManager>& instance()
{
    static std::unique_ptr<CompareManager> shared;
    return shared;
}
} // namespace

CompareManager& CompareManager::sharedManager()
{
    auto& shared = instance();
    if (!shared)
        shared.reset(new CompareManager);
    return *shared;
}

void CompareManager::resetSharedForTesting()
{
    instance().reset();
}

CompareManager::CompareManager()
{
    loadFromDisk();
}

QString CompareManager::directory()
{
    return QDir(platform::FileLocations::documents()).filePath(QStringLiteral("to_compare"));
}

void CompareManager::loadFromDisk()
{
    m_files = QDir(directory()).entryList(QDir::Files, QDir::Name);
}

void CompareManager::purgeCompareCacheFromDisk()
{
    m_files.clear();
    QDir folder(directory());
    if (folder.exists())
        folder.removeRecursively();
}

#include "Veltmoor/Compare/CompareManager.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/NotificationCenter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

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
    return Constants::Path::ToCompare();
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

QString CompareManager::filePath(const QString& objectId)
{
    return Property::comparisonFilePath(objectId);
}

bool CompareManager::canAddItemToComparisonList() const
{
    return count() < maximumCount;
}

bool CompareManager::addPropertyToItemsInComparison(const std::shared_ptr<Property>& property)
{
    if (!property)
        return false;
    const QString name = Property::safeFileName(property->objectId());
    const bool already = m_files.contains(name);
    if (!already && !canAddItemToComparisonList())
        return false;
    property->dateAddedToCompareList = QDateTime::currentDateTimeUtc();
    if (!QDir().mkpath(directory()) || !platform::KeyedArchiver::archiveToFile(*property, filePath(property->objectId())))
        return false;
    if (!already) {
        m_files.append(name);
        m_files.sort();
    }
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::ToCompareCountChanged);
    return true;
}

void CompareManager::removeItemFromItemsInComparison(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    const QString name = Property::safeFileName(property->objectId());
    m_files.removeAll(name);
    QFile::remove(filePath(property->objectId()));
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::ToCompareCountChanged);
}

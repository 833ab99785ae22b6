#include "Veltmoor/Compare/CompareManager.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/User/UnarchiverDelegate.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

std::unique_ptr<CompareManager>& instance()
{
    static std::unique_ptr<CompareManager> shared;
    return shared;
}

void postCountChanged()
{
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::ToCompareCountChanged);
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
    : m_itemsInComparison(toCompareListOnDisk())
{
}

QString CompareManager::directory()
{
    return Constants::Path::ToCompare();
}

QString CompareManager::filePath(const QString& objectId)
{
    return Property::comparisonFilePath(objectId);
}

// ---- The list

QList<std::shared_ptr<Property>> CompareManager::itemsInComparison() const
{
    QList<std::shared_ptr<Property>> sorted = m_itemsInComparison;
    // Newest first; a listing without a date never goes before another, so undated ones keep
    // their order after all dated ones.
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const std::shared_ptr<Property>& a, const std::shared_ptr<Property>& b) {
            if (!a->dateAddedToCompareList)
                return false;
            if (!b->dateAddedToCompareList)
                return true;
            return a->dateAddedToCompareList->toMSecsSinceEpoch() > b->dateAddedToCompareList->toMSecsSinceEpoch();
        });
    return sorted;
}

void CompareManager::setItemsInComparison(const QList<std::shared_ptr<Property>>& items)
{
    m_itemsInComparison.clear();
    for (const auto& item : items) {
        if (item)
            m_itemsInComparison.append(item);
    }
}

bool CompareManager::canAddItemToComparisonList() const
{
    return numberOfItemsInComparison() < maximumCount;
}

int CompareManager::numberOfItemsInComparison() const
{
    return int(m_itemsInComparison.size());
}

int CompareManager::indexOf(const QString& objectId) const
{
    for (int i = 0; i < m_itemsInComparison.size(); ++i) {
        if (m_itemsInComparison[i]->objectId() == objectId)
            return i;
    }
    return -1;
}

bool CompareManager::addPropertyToItemsInComparison(const std::shared_ptr<Property>& property)
{
    if (!property)
        return false;
    const int existing = indexOf(property->objectId());
    if (existing < 0 && !canAddItemToComparisonList())
        return false;
    const std::optional<QDateTime> previousDate = property->dateAddedToCompareList;
    // Later than every other stamp on the list, even within one millisecond: the order is read back
    // from the stamps after a restart, so equal ones would come back in any order.
    QDateTime stamp = platform::Clock::now().toUTC();
    for (const auto& item : m_itemsInComparison) {
        if (item != property && item->dateAddedToCompareList && *item->dateAddedToCompareList >= stamp)
            stamp = item->dateAddedToCompareList->addMSecs(1);
    }
    property->dateAddedToCompareList = stamp;
    if (!savePropertyToDisk(*property)) {
        // The old file, when there was one, is still in place: so is the old entry.
        property->dateAddedToCompareList = previousDate;
        return false;
    }
    if (existing >= 0)
        m_itemsInComparison.removeAt(existing);
    // In front: the newest.
    m_itemsInComparison.prepend(property);
    postCountChanged();
    return true;
}

bool CompareManager::removeItemFromItemsInComparison(const std::shared_ptr<Property>& property)
{
    if (!property)
        return false;
    // The file goes first: a listing whose file stays would be back on the list at the next launch.
    if (!deletePropertyFromDisk(property->objectId()))
        return false;
    const int existing = indexOf(property->objectId());
    if (existing < 0)
        return true;
    m_itemsInComparison.removeAt(existing);
    postCountChanged();
    return true;
}

void CompareManager::purgeCompareCacheFromDisk()
{
    m_itemsInComparison.clear();
    deleteToCompareList();
}

// ---- The folder

QList<std::shared_ptr<Property>> CompareManager::toCompareListOnDisk() const
{
    QList<std::shared_ptr<Property>> result;
    const QDir folder(directory());
    if (!folder.exists())
        return result;
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    const UnarchiverDelegate delegate;
    for (const QFileInfo& file : files) {
        const QByteArray data = platform::KeyedUnarchiver::readFile(file.absoluteFilePath());
        if (data.isEmpty())
            continue;
        std::shared_ptr<Property> listing = delegate.decodeRoot<Property>(data);
        // Only a listing under its own file name: that name is what says a listing is on the list
        // (checkForComparisonStatus() looks for it), and it keeps one entry per identifier. Any
        // other file stays where it is.
        if (!listing || Property::safeFileName(listing->objectId()) != file.fileName())
            continue;
        result.append(listing);
    }
    return result;
}

void CompareManager::deleteToCompareList()
{
    QDir folder(directory());
    if (folder.exists() && !folder.removeRecursively())
        DebugManager::debug(QStringLiteral("could not remove the compare folder %1").arg(folder.path()));
}

bool CompareManager::savePropertyToDisk(const Property& property)
{
    if (!QDir().mkpath(directory())) {
        DebugManager::debug(QStringLiteral("could not create the compare folder %1").arg(directory()));
        return false;
    }
    const QString path = filePath(property.objectId());
    if (!platform::KeyedArchiver::archiveToFile(property, path)) {
        DebugManager::debug(QStringLiteral("could not write the compare file %1").arg(path));
        return false;
    }
    return true;
}

bool CompareManager::deletePropertyFromDisk(const QString& objectId)
{
    QFile file(filePath(objectId));
    if (!file.exists())
        return true;
    if (!file.remove()) {
        DebugManager::debug(
            QStringLiteral("could not remove the compare file %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Property;

// The compare list: the listings the user put side by side, one archive file each in the
// "to_compare" folder of the documents directory. Main thread only.
class CompareManager
{
public:
    // The instance; the first call reads the list from disk.
    static CompareManager& sharedManager();
    // Drops the instance so that the next sharedManager() reads the disk again (tests).
    static void resetSharedForTesting();

    CompareManager(const CompareManager&) = delete;
    CompareManager& operator=(const CompareManager&) = delete;

    // The archive files of the listings on the list, by name.
    const QStringList& comparedFiles() const { return m_files; }
    int count() const { return int(m_files.size()); }

    // Empties the list and deletes its folder.
    void purgeCompareCacheFromDisk();

    // The most listings the list holds.
    static constexpr int maximumCount = 6;
    // Whether another listing fits: true while the list holds fewer than maximumCount.
    bool canAddItemToComparisonList() const;
    // Stamps the listing with the time it was added, keeps its archive file and posts
    // "ToCompareCountChanged". A listing already on the list is written anew, not counted twice;
    // a full list or a file that cannot be written leaves the list as it was (no notification).
    bool addPropertyToItemsInComparison(const std::shared_ptr<Property>& property);
    // Takes the listing with the same identifier off the list, deletes its file and posts
    // "ToCompareCountChanged" (also when it was not on the list, so every count shown is redrawn).
    void removeItemFromItemsInComparison(const std::shared_ptr<Property>& property);
    // The archive file of the listing with this identifier (which never leaves the folder).
    static QString filePath(const QString& objectId);

    // The folder the list is kept in.
    static QString directory();

private:
    CompareManager();
    void loadFromDisk();

    QStringList m_files;
};

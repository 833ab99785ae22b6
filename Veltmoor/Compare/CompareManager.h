#pragma once

#include <QList>
#include <QString>

#include <memory>

class Property;

// The compare list: at most six listings the user put side by side, each kept as its own archive
// file in the "to_compare" folder of the documents directory so that the list survives restarts.
// The folder is read once, when the instance is made; afterwards every add and remove writes or
// deletes one file and then posts "ToCompareCountChanged" (synchronously, no sender, no user
// info). Main thread only.
//
// The memory and the folder never disagree: a change whose file cannot be written or deleted is
// not made, the call answers false and the list stays as it was.
class CompareManager
{
public:
    // The instance; the first call reads the list from disk.
    static CompareManager& sharedManager();
    // Drops the instance so that the next sharedManager() reads the disk again, as a new launch
    // would (tests).
    static void resetSharedForTesting();

    CompareManager(const CompareManager&) = delete;
    CompareManager& operator=(const CompareManager&) = delete;

    // The most listings the list holds.
    static constexpr int maximumCount = 6;

    // The listings, newest addition first; listings without a date of addition follow in the
    // order they were read. A fresh copy at each call.
    QList<std::shared_ptr<Property>> itemsInComparison() const;
    // Replaces the list in memory only: no file changes, nothing is posted.
    void setItemsInComparison(const QList<std::shared_ptr<Property>>& items);
    // Whether another listing fits: true while the list holds fewer than maximumCount.
    bool canAddItemToComparisonList() const;
    int numberOfItemsInComparison() const;

    // Stamps the listing with the current time, writes its file and puts it at the front of the
    // list, then posts "ToCompareCountChanged". A listing already on the list (same identifier)
    // is written anew and takes the place of its old entry. False, with nothing changed and
    // nothing posted, for a seventh listing or a file that cannot be written.
    bool addPropertyToItemsInComparison(const std::shared_ptr<Property>& property);
    // Deletes the file of the listing's identifier and takes the entry with that identifier off
    // the list; posts "ToCompareCountChanged" when the list changed. False, with the entry kept,
    // when the file is there and cannot be deleted.
    bool removeItemFromItemsInComparison(const std::shared_ptr<Property>& property);
    // Empties the list and deletes its folder; posts nothing.
    void purgeCompareCacheFromDisk();

    // The archive file of the listing with this identifier (which never leaves the folder).
    static QString filePath(const QString& objectId);
    // The folder the list is kept in.
    static QString directory();

private:
    CompareManager();

    QList<std::shared_ptr<Property>> toCompareListOnDisk() const;
    void deleteToCompareList();
    bool savePropertyToDisk(const Property& property);
    bool deletePropertyFromDisk(const QString& objectId);
    int indexOf(const QString& objectId) const;

    // In no particular order; itemsInComparison() sorts.
    QList<std::shared_ptr<Property>> m_itemsInComparison;
};

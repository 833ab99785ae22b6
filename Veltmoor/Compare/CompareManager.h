#pragma once

#include <QString>
#include <QStringList>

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

    // The folder the list is kept in.
    static QString directory();

private:
    CompareManager();
    void loadFromDisk();

    QStringList m_files;
};

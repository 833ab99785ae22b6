#pragma once

#include "platform/ui/IndexPath.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// The edits of one batch update of a sectioned list (table or collection), checked against the counts before
// and after, and the map it gives from old positions to new ones.
//
// Positions follow the usual convention: deletions, reloads and move sources are in the old numbering,
// insertions and move destinations in the new one.
class ListBatchUpdate
{
public:
    void insertSections(const QList<int>& sections) { m_insertedSections += sections; }
    void deleteSections(const QList<int>& sections) { m_deletedSections += sections; }
    void reloadSections(const QList<int>& sections) { m_reloadedSections += sections; }
    void moveSection(int from, int to) { m_movedSections.push_back({ from, to }); }
    void insertRows(const QList<IndexPath>& rows) { m_insertedRows += rows; }
    void deleteRows(const QList<IndexPath>& rows) { m_deletedRows += rows; }
    void reloadRows(const QList<IndexPath>& rows) { m_reloadedRows += rows; }
    void moveRow(const IndexPath& from, const IndexPath& to) { m_movedRows.push_back({ from, to }); }
    bool isEmpty() const;

    // Checks the edits against the row counts per section before and after. On success the map is ready;
    // otherwise error() says what does not add up.
    bool resolve(const std::vector<int>& oldCounts, const std::vector<int>& newCounts);
    QString error() const { return m_error; }

    // Where an old row went, or nullopt when it was deleted. A reloaded row keeps a position but must be asked
    // for again.
    std::optional<IndexPath> newPosition(const IndexPath& old) const;
    // Old section → new section, or -1 when deleted.
    int newSection(int oldSection) const;
    bool isInserted(const IndexPath& newPath) const;
    bool isReloaded(const IndexPath& oldPath) const;
    bool isReloadedSection(int oldSection) const { return m_reloadedSections.contains(oldSection); }
    bool isDeleted(const IndexPath& oldPath) const;
    // The new positions of those of `oldPaths` that stay as they were (neither deleted nor reloaded), in
    // their order: a list's selection after the batch.
    QList<IndexPath> keptPositions(const QList<IndexPath>& oldPaths) const;

private:
    bool fail(const QString& message);

    QList<int> m_insertedSections, m_deletedSections, m_reloadedSections;
    std::vector<std::pair<int, int>> m_movedSections;
    QList<IndexPath> m_insertedRows, m_deletedRows, m_reloadedRows;
    std::vector<std::pair<IndexPath, IndexPath>> m_movedRows;

    QString m_error;
    std::vector<int> m_sectionMap; // old → new or -1
    std::vector<std::vector<int>> m_rowMap; // [old section][old row] → new row, or -1
    std::vector<std::vector<char>> m_insertedMask; // [new section][new row]
    std::vector<std::vector<char>> m_reloadedMask; // [old section][old row]
    std::vector<std::vector<char>> m_deletedMask;
};

// The count of each of `sections` sections as `count` gives it, none below 0.
std::vector<int> listSectionCounts(int sections, const std::function<int(int section)>& count);

// How a table or a collection takes a batch: resolved against the counts before and after, or, when its
// edits do not add up and cannot be trusted, refused: the error is kept in `error`, logged under
// `listName`, handed to `onInconsistent`, and `reload` shows what the data source says now. True when
// the batch resolved (`error` is cleared then).
bool resolveBatchOrReload(ListBatchUpdate& batch, const std::vector<int>& oldCounts,
    const std::vector<int>& newCounts, const char* listName, QString& error,
    const std::function<void(const QString&)>& onInconsistent, const std::function<void()>& reload);

} // namespace platform

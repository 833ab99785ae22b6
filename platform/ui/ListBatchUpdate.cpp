/*
 * Turns the queued edits of one batch into lookup tables from old positions to new ones. The
 * section pass comes first, because the row pass has to know which old section each new one came
 * from; untouched sections and rows then fill the places left free, in their old order. Checking
 * stops at the first edit that does not fit. The position queries read these tables, so they are
 * meaningful only after resolve() has succeeded, and resolveBatchOrReload() falls back to a full
 * reload when it has not.
 */
#include "platform/ui/ListBatchUpdate.h"

#include <QSet>
#include <QtGlobal>

#include <algorithm>

namespace platform {

// Looks at the queued edits only, not at the tables, so the answer is the same before and after
// resolve().
bool ListBatchUpdate::isEmpty() const
{
    return m_insertedSections.isEmpty() && m_deletedSections.isEmpty() && m_reloadedSections.isEmpty()
        && m_movedSections.empty() && m_insertedRows.isEmpty() && m_deletedRows.isEmpty() && m_reloadedRows.isEmpty()
        && m_movedRows.empty();
}

// Returns false so that resolve() can report and leave in one statement. With both maps emptied,
// newPosition() gives nullopt and newSection() gives -1 for every argument, so a refused batch
// leaves no half-built mapping behind.
bool ListBatchUpdate::fail(const QString& message)
{
    m_error = message;
    m_sectionMap.clear();
    m_rowMap.clear();
    return false;
}

bool ListBatchUpdate::resolve(const std::vector<int>& oldCounts, const std::vector<int>& newCounts)
{
    m_error.clear();
    const int oldS = int(oldCounts.size());
    const int newS = int(newCounts.size());

    // Sections.
    std::vector<char> oldGone(size_t(oldS), 0);
    std::vector<int> newFrom(size_t(newS), -1); // -2 inserted, ≥0 moved from that old section
    for (int s : m_deletedSections) {
        if (s < 0 || s >= oldS)
            return fail(QStringLiteral("attempt to delete section %1, but there are only %2 sections before the update")
                            .arg(s)
                            .arg(oldS));
        if (oldGone[size_t(s)])
            return fail(QStringLiteral("section %1 is deleted or moved more than once").arg(s));
        // 1 stands for deleted; the move loop below writes 2 for moved away. The row checks need
        // the difference: rows of a deleted section go with it, while rows of a moved section can
        // still be edited.
        oldGone[size_t(s)] = 1;
    }
    for (int s : m_reloadedSections) {
        // Moves are not marked yet at this point, so a section may be both reloaded and moved, but
        // not both reloaded and deleted.
        if (s < 0 || s >= oldS || oldGone[size_t(s)])
            return fail(QStringLiteral("attempt to reload section %1, which does not exist before the update").arg(s));
    }
    for (int s : m_insertedSections) {
        if (s < 0 || s >= newS)
            return fail(QStringLiteral("attempt to insert section %1, but there are only %2 sections after the update")
                            .arg(s)
                            .arg(newS));
        if (newFrom[size_t(s)] != -1)
            return fail(QStringLiteral("section %1 is inserted more than once").arg(s));
        newFrom[size_t(s)] = -2;
    }
    for (auto [from, to] : m_movedSections) {
        // The source must be neither deleted nor moved already, and the destination neither
        // inserted nor taken by an earlier move.
        if (from < 0 || from >= oldS || to < 0 || to >= newS || oldGone[size_t(from)] || newFrom[size_t(to)] != -1)
            return fail(QStringLiteral("invalid move of section %1 to %2").arg(from).arg(to));
        oldGone[size_t(from)] = 2;
        newFrom[size_t(to)] = from;
    }
    // Moves leave the number of sections unchanged and so stay out of the sum: 3 sections with 1
    // deleted and 2 inserted must give 4.
    const int expectedSections = oldS - int(m_deletedSections.size()) + int(m_insertedSections.size());
    if (expectedSections != newS)
        return fail(QStringLiteral("invalid number of sections: %1 after the update, but %2 before plus %3 inserted "
                                   "minus %4 deleted")
                        .arg(newS)
                        .arg(oldS)
                        .arg(m_insertedSections.size())
                        .arg(m_deletedSections.size()));
    m_sectionMap.assign(size_t(oldS), -1);
    {
        // Untouched sections take the free new places in ascending order. With 3 sections, 0
        // deleted and a new one inserted at 2, newFrom starts as [-1, -1, -2]; old 1 goes to 0 and
        // old 2 to 1, so the map becomes [-1, 0, 1].
        int next = 0;
        for (int s = 0; s < oldS; ++s) {
            if (oldGone[size_t(s)])
                continue;
            while (next < newS && newFrom[size_t(next)] != -1)
                ++next;
            if (next >= newS)
                return fail(QStringLiteral("sections do not add up"));
            newFrom[size_t(next)] = s;
            m_sectionMap[size_t(s)] = next++;
        }
        for (auto [from, to] : m_movedSections)
            m_sectionMap[size_t(from)] = to;
    }

    // Rows.
    m_rowMap.assign(size_t(oldS), {});
    m_deletedMask.assign(size_t(oldS), {});
    m_reloadedMask.assign(size_t(oldS), {});
    for (int s = 0; s < oldS; ++s) {
        m_rowMap[size_t(s)].assign(size_t(std::max(0, oldCounts[size_t(s)])), -1);
        m_deletedMask[size_t(s)].assign(size_t(std::max(0, oldCounts[size_t(s)])), 0);
        m_reloadedMask[size_t(s)].assign(size_t(std::max(0, oldCounts[size_t(s)])), 0);
    }
    m_insertedMask.assign(size_t(newS), {});
    auto newSlots = std::vector<std::vector<int>>(size_t(newS)); // new row → old row in the source section, -2 taken
    for (int s = 0; s < newS; ++s) {
        m_insertedMask[size_t(s)].assign(size_t(std::max(0, newCounts[size_t(s)])), 0);
        newSlots[size_t(s)].assign(size_t(std::max(0, newCounts[size_t(s)])), -1);
    }
    auto oldValid = [&](const IndexPath& p) {
        return p.section >= 0 && p.section < oldS && p.row >= 0 && p.row < oldCounts[size_t(p.section)];
    };
    auto newValid = [&](const IndexPath& p) {
        return p.section >= 0 && p.section < newS && p.row >= 0 && p.row < newCounts[size_t(p.section)];
    };
    auto path = [](const IndexPath& p) { return QStringLiteral("(%1, %2)").arg(p.section).arg(p.row); };

    // Rows that leave an old section and rows that arrive in a new one are counted apart, since a
    // section may itself have moved and a row may move between sections.
    std::vector<int> removedFrom(size_t(oldS), 0), addedTo(size_t(newS), 0);
    for (const IndexPath& p : m_deletedRows) {
        if (!oldValid(p))
            return fail(
                QStringLiteral("attempt to delete row %1, which does not exist before the update").arg(path(p)));
        if (oldGone[size_t(p.section)] == 1)
            continue; // the whole section goes anyway
        if (m_deletedMask[size_t(p.section)][size_t(p.row)])
            return fail(QStringLiteral("row %1 is deleted more than once").arg(path(p)));
        m_deletedMask[size_t(p.section)][size_t(p.row)] = 1;
        ++removedFrom[size_t(p.section)];
    }
    for (const IndexPath& p : m_reloadedRows) {
        if (!oldValid(p))
            return fail(
                QStringLiteral("attempt to reload row %1, which does not exist before the update").arg(path(p)));
        // Setting a flag twice changes nothing, so a row may be listed for reload more than once,
        // unlike deletions and insertions.
        m_reloadedMask[size_t(p.section)][size_t(p.row)] = 1;
    }
    for (int s : m_reloadedSections)
        std::fill(m_reloadedMask[size_t(s)].begin(), m_reloadedMask[size_t(s)].end(), 1);
    for (const IndexPath& p : m_insertedRows) {
        if (!newValid(p))
            return fail(QStringLiteral("attempt to insert row %1, but the section has %2 rows after the update")
                            .arg(path(p))
                            .arg(p.section >= 0 && p.section < newS ? newCounts[size_t(p.section)] : 0));
        // The section pass has given every new section that was not inserted a source of 0 or
        // more, so a negative value here can only mean an inserted one.
        if (newFrom[size_t(p.section)] < 0)
            continue; // rows of an inserted section come with it
        if (newSlots[size_t(p.section)][size_t(p.row)] != -1)
            return fail(QStringLiteral("row %1 is inserted more than once").arg(path(p)));
        newSlots[size_t(p.section)][size_t(p.row)] = -2;
        m_insertedMask[size_t(p.section)][size_t(p.row)] = 1;
        ++addedTo[size_t(p.section)];
    }
    for (auto& [from, to] : m_movedRows) {
        // Neither end may lie in a section that is itself deleted or inserted, as such sections
        // have no counterpart to balance the counts against.
        if (!oldValid(from) || !newValid(to) || oldGone[size_t(from.section)] == 1 || newFrom[size_t(to.section)] < 0
            || m_deletedMask[size_t(from.section)][size_t(from.row)]
            || newSlots[size_t(to.section)][size_t(to.row)] != -1)
            return fail(QStringLiteral("invalid move of row %1 to %2").arg(path(from), path(to)));
        // The value 2 tells a moved row from a deleted one (1). Both are non-zero, so the fill
        // loop below passes over either.
        m_deletedMask[size_t(from.section)][size_t(from.row)] = 2;
        newSlots[size_t(to.section)][size_t(to.row)] = -2;
        m_rowMap[size_t(from.section)][size_t(from.row)] = to.row;
        ++removedFrom[size_t(from.section)];
        ++addedTo[size_t(to.section)];
    }
    for (int ns = 0; ns < newS; ++ns) {
        const int os = newFrom[size_t(ns)];
        if (os < 0)
            continue;
        // A section of 5 rows with 2 removed and 1 added must have 4 afterwards. A move within one
        // section counts once on each side and cancels out.
        const int expected = oldCounts[size_t(os)] - removedFrom[size_t(os)] + addedTo[size_t(ns)];
        if (expected != newCounts[size_t(ns)] && isReloadedSection(os)) {
            // A reloaded section may come back with another number of rows: its old rows all go and its
            // new rows all come, as if the section were deleted and inserted again.
            std::fill(m_deletedMask[size_t(os)].begin(), m_deletedMask[size_t(os)].end(), 1);
            std::fill(m_insertedMask[size_t(ns)].begin(), m_insertedMask[size_t(ns)].end(), 1);
            continue;
        }
        if (expected != newCounts[size_t(ns)])
            return fail(QStringLiteral("invalid number of rows in section %1: %2 after the update, but %3 before plus "
                                       "%4 inserted or moved in minus %5 deleted or moved out")
                            .arg(ns)
                            .arg(newCounts[size_t(ns)])
                            .arg(oldCounts[size_t(os)])
                            .arg(addedTo[size_t(ns)])
                            .arg(removedFrom[size_t(os)]));
        // Remaining rows keep their order and take the free slots. With 4 rows, row 1 deleted and
        // a row inserted at 0, the slots start as [-2, -1, -1, -1]; old 0 goes to 1, old 2 to 2
        // and old 3 to 3.
        int next = 0;
        auto& slot = newSlots[size_t(ns)];
        for (int r = 0; r < oldCounts[size_t(os)]; ++r) {
            if (m_deletedMask[size_t(os)][size_t(r)])
                continue;
            while (next < int(slot.size()) && slot[size_t(next)] != -1)
                ++next;
            if (next >= int(slot.size()))
                return fail(QStringLiteral("rows of section %1 do not add up").arg(ns));
            slot[size_t(next)] = r;
            m_rowMap[size_t(os)][size_t(r)] = next++;
        }
    }
    // Moved rows keep their destination (set above); mark the moved-from flag as "not deleted".
    for (auto& [from, to] : m_movedRows)
        m_deletedMask[size_t(from.section)][size_t(from.row)] = 2;
    return true;
}

std::optional<IndexPath> ListBatchUpdate::newPosition(const IndexPath& old) const
{
    if (old.section < 0 || old.section >= int(m_sectionMap.size()))
        return std::nullopt;
    const auto& rows = m_rowMap[size_t(old.section)];
    if (old.row < 0 || old.row >= int(rows.size()))
        return std::nullopt;
    // Moved rows are looked up first: m_rowMap holds only their new row number, and combining that
    // with the new place of their old section would be wrong for a move across sections.
    for (auto& [from, to] : m_movedRows) {
        if (from == old)
            return to;
    }
    const int ns = m_sectionMap[size_t(old.section)];
    const int nr = rows[size_t(old.row)];
    if (ns < 0 || nr < 0)
        return std::nullopt;
    return IndexPath(ns, nr);
}

int ListBatchUpdate::newSection(int oldSection) const
{
    if (oldSection < 0 || oldSection >= int(m_sectionMap.size()))
        return -1;
    return m_sectionMap[size_t(oldSection)];
}

bool ListBatchUpdate::isInserted(const IndexPath& p) const
{
    if (p.section < 0 || p.section >= int(m_insertedMask.size()))
        return false;
    // Rows of an inserted section are not entered in the mask by resolve(), so the list of
    // inserted sections answers for them.
    for (int s : m_insertedSections) {
        if (s == p.section)
            return true;
    }
    const auto& rows = m_insertedMask[size_t(p.section)];
    return p.row >= 0 && p.row < int(rows.size()) && rows[size_t(p.row)];
}

bool ListBatchUpdate::isReloaded(const IndexPath& p) const
{
    if (p.section < 0 || p.section >= int(m_reloadedMask.size()))
        return false;
    const auto& rows = m_reloadedMask[size_t(p.section)];
    return p.row >= 0 && p.row < int(rows.size()) && rows[size_t(p.row)];
}

bool ListBatchUpdate::isDeleted(const IndexPath& p) const
{
    // A position outside the old counts has no new position either, and therefore also counts as
    // deleted.
    return !newPosition(p).has_value();
}

QList<IndexPath> ListBatchUpdate::keptPositions(const QList<IndexPath>& oldPaths) const
{
    QList<IndexPath> kept;
    for (const IndexPath& old : oldPaths) {
        // A reloaded row does have a new position, so it needs the separate test to be left out.
        if (auto moved = newPosition(old); moved && !isReloaded(old))
            kept << *moved;
    }
    return kept;
}

std::vector<int> listSectionCounts(int sections, const std::function<int(int section)>& count)
{
    std::vector<int> counts;
    // The callback is asked once per section, in ascending order; an answer of -1 is stored as 0.
    for (int s = 0; s < sections; ++s)
        counts.push_back(std::max(0, count(s)));
    return counts;
}

bool resolveBatchOrReload(ListBatchUpdate& batch, const std::vector<int>& oldCounts,
    const std::vector<int>& newCounts, const char* listName, QString& error,
    const std::function<void(const QString&)>& onInconsistent, const std::function<void()>& reload)
{
    // On success neither callback runs; applying the resolved batch is left to the caller.
    if (batch.resolve(oldCounts, newCounts)) {
        error.clear();
        return true;
    }
    error = QStringLiteral("Invalid update: ") + batch.error();
    qWarning("%s: %s", listName, qPrintable(error));
    // `error` is already filled in when this callback runs, and the reload comes after it. The
    // callback may be empty, whereas `reload` is called unchecked and must be set.
    if (onInconsistent)
        onInconsistent(error);
    reload();
    return false;
}

} // namespace platform

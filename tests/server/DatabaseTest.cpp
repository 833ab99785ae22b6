/*
 * Exercises the SQLite-backed Database through its public calls: opening, migrating, bound
 * statements, transactions, reads beside writes and the results a write reports. Most tests open
 * one with openDatabase, apply kFirstTwo and then work on the items table. Those about concurrent
 * readers use a file, since a private in-memory database has a single connection. Where a TempDir
 * is used it is declared before the database, so the database closes before the folder goes.
 */
#include "store/Database.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using standin::Database;
using standin::Migration;
using standin::SqlRow;

namespace {

// EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
// function that returns one. A failed open is recorded with its reason and the empty pointer is
// handed back.
std::unique_ptr<Database> openDatabase(const std::string& path)
{
    std::string error;
    auto db = Database::open(path, error);
    EXPECT_TRUE(db) << error;
    return db;
}

// Version 2 is listed before version 1 on purpose, so migrate has to order the steps itself. The
// UNIQUE on items.name matters too: the transaction test provokes its constraint failure with it,
// and the row id test its ignored insert.
const std::vector<Migration> kFirstTwo = {
    { 2, "notes",
        "CREATE TABLE notes (id INTEGER PRIMARY KEY, doc TEXT NOT NULL);"
        "CREATE INDEX notes_doc ON notes(doc);" },
    { 1, "items", "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, doc TEXT NOT NULL);" },
};

// The names come back by version, whatever order the rows were written in: "items", "notes" for
// kFirstTwo. Returning true from the handler lets the query go on to the next row.
std::vector<std::string> appliedNames(Database& db)
{
    std::vector<std::string> names;
    db.query("SELECT name FROM schema_version ORDER BY version", {}, [&](const SqlRow& row) {
        names.push_back(row.text(0));
        return true;
    });
    return names;
}

} // namespace

TEST(Database, MigrationsRunInOrderOnceAndLaterOnesAddOn)
{
    testsupport::TempDir dir;
    const std::string path = dir.filePath("m.sqlite").toStdString();
    std::string error;
    {
        // Closed at the end of this block, so the next block opens the file afresh and finds what
        // was really stored.
        auto db = openDatabase(path);
        ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
        EXPECT_EQ(db->schemaVersion(), 2);
        EXPECT_EQ(appliedNames(*db), (std::vector<std::string> { "items", "notes" }));
        ASSERT_TRUE(
            db->execute("INSERT INTO items (name, doc) VALUES (?, ?)", { std::string("a"), std::string("{}") }));
    }
    {
        // Reopening applies nothing again (a second CREATE TABLE would fail) and keeps the data.
        auto db = openDatabase(path);
        ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
        EXPECT_EQ(appliedNames(*db).size(), 2u);
        // A copy, as kFirstTwo is const and shared with the other tests.
        auto extended = kFirstTwo;
        // SQLite refuses to add a NOT NULL column without a default that is not null. The row
        // stored before this step reads back 0 through it.
        extended.push_back({ 3, "item flag", "ALTER TABLE items ADD COLUMN flag INTEGER NOT NULL DEFAULT 0;" });
        ASSERT_TRUE(db->migrate(extended, error)) << error;
        EXPECT_EQ(db->schemaVersion(), 3);
        auto row = db->queryOne("SELECT name, flag FROM items");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(0), "a");
        EXPECT_EQ(row->integer(1), 0);
    }
}

TEST(Database, AFailingMigrationLeavesNothingBehind)
{
    auto db = openDatabase(":memory:");
    std::string error;
    auto migrations = kFirstTwo;
    // The first statement would succeed on its own; the second fails, so neither may stay.
    migrations.push_back({ 3, "broken", "CREATE TABLE extra (id INTEGER); CREATE TABLE items (id INTEGER);" });
    // Versions 1 and 2 are applied by this same call and stay, so the schema version reads 2: a
    // step stands or falls by itself, not with the whole list.
    EXPECT_FALSE(db->migrate(migrations, error));
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
    EXPECT_EQ(db->schemaVersion(), 2);
    EXPECT_FALSE(db->queryOne("SELECT name FROM sqlite_master WHERE name = 'extra'"));

    // Emptied so that the search below cannot match text left by the earlier failure.
    error.clear();
    // Both statements are valid SQL, which leaves the shared number as the reason for the refusal.
    EXPECT_FALSE(db->migrate({ { 1, "a", "SELECT 1;" }, { 1, "b", "SELECT 1;" } }, error));
    EXPECT_NE(error.find("share version 1"), std::string::npos) << error;
}

TEST(Database, ValuesAreBoundNeverSpliced)
{
    auto db = openDatabase(":memory:");
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
    // Spliced into the statement, this would end the string literal and drop the table. Bound, it
    // is plain data: it is stored, compared in the WHERE and read back unchanged.
    const std::string hostile = "x'); DROP TABLE items; --";
    ASSERT_TRUE(db->execute("INSERT INTO items (name, doc) VALUES (?, ?)", { hostile, std::string("{\"a\": \"'\"}") }));
    auto row = db->queryOne("SELECT name, doc FROM items WHERE name = ?", { hostile });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), hostile);
    EXPECT_EQ(row->text(1), "{\"a\": \"'\"}");

    // Wrong numbers of values are refused, not padded with nulls.
    EXPECT_FALSE(db->execute("INSERT INTO items (name, doc) VALUES (?, ?)", { std::string("only one") }));
    EXPECT_FALSE(db->queryOne("SELECT 1 FROM items WHERE name = ?", {}));
}

TEST(Database, TransactionsCommitOrRollBackAsAWhole)
{
    // A private database has one connection; a file is read through others beside the writing one.
    testsupport::TempDir dir;
    for (const std::string& path : { std::string(":memory:"), dir.filePath("t.sqlite").toStdString() }) {
        SCOPED_TRACE(path);
        auto db = openDatabase(path);
        std::string error;
        ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
        auto insert = [&](const std::string& name) {
            return db->execute("INSERT INTO items (name, doc) VALUES (?, '{}')", { name });
        };
        auto count = [&] { return db->queryOne("SELECT COUNT(*) FROM items")->integer(0); };

        // Both inserts succeed; the callback's false alone undoes them.
        EXPECT_FALSE(db->transaction([&] { return insert("a") && insert("b") && false; }));
        EXPECT_EQ(count(), 0);
        // A constraint failure inside aborts the whole, and says it was a constraint.
        EXPECT_FALSE(db->transaction([&] { return insert("a") && insert("a"); }));
        // Asked before count() runs another statement, so the answer is about the failed insert,
        // and it has to outlast the rollback.
        EXPECT_TRUE(db->lastErrorWasConstraint());
        EXPECT_EQ(count(), 0);
        // A nested transaction joins the outer one, and reads inside see what it wrote so far.
        EXPECT_TRUE(db->transaction(
            [&] { return insert("a") && count() == 1 && db->transaction([&] { return insert("b"); }); }));
        EXPECT_EQ(count(), 2);
        // The inner transaction succeeds and the outer one then answers false. Had the inner one
        // committed by itself, "d" would stay and the count would be 3.
        EXPECT_FALSE(db->transaction([&] { return insert("c") && !db->transaction([&] { return insert("d"); }); }));
        EXPECT_EQ(count(), 2);
    }
}

TEST(Database, ReadsOfAFileRunBesideAnOpenWriteAndSeeItOnceCommitted)
{
    testsupport::TempDir dir;
    auto db = openDatabase(dir.filePath("r.sqlite").toStdString());
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
    auto count = [&] { return db->queryOne("SELECT COUNT(*) FROM items")->integer(0); };

    // A transaction stays open on another thread until this one has read: a read that waited for the
    // write would never come back.
    std::promise<void> inserted;
    // The two promises fix the order: the writer inserts and signals, this thread reads while the
    // transaction is open, and the writer commits once told that the read is over.
    std::promise<void> read;
    std::future<bool> committed = std::async(std::launch::async, [&] {
        return db->transaction([&] {
            // Kept in a variable instead of returned at once, so the signal goes out even when the
            // insert fails; otherwise the main thread would wait for it forever.
            const bool ok = db->execute("INSERT INTO items (name, doc) VALUES ('w', '{}')");
            inserted.set_value();
            read.get_future().wait();
            return ok;
        });
    });
    inserted.get_future().wait();
    // Run on its own thread so that a blocked read shows as a timeout; called directly it would
    // hang the test.
    std::future<std::int64_t> during = std::async(std::launch::async, count);
    const bool readAlongside = during.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Released before anything is checked. A read stuck behind the write can then finish too, so
    // during.get() returns in either case.
    read.set_value();
    EXPECT_TRUE(readAlongside) << "the read waited for the write";
    EXPECT_EQ(during.get(), 0); // not committed yet
    ASSERT_TRUE(committed.get());
    EXPECT_EQ(count(), 1);
    // Shows that the file was read through a reading connection and not through the writing one.
    EXPECT_GE(db->readerCount(), 1u);
}

TEST(Database, AReadThatWritesInItsRowsSeesWhatItWrote)
{
    testsupport::TempDir dir;
    auto db = openDatabase(dir.filePath("n.sqlite").toStdString());
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
    ASSERT_TRUE(db->execute("INSERT INTO items (name, doc) VALUES ('a', '{}'), ('b', '{}')"));
    // Each row copied under another name, then looked up from inside the same row handler.
    std::vector<std::string> found;
    // The IN list keeps the copies inserted during the walk out of its rows; without it a copy
    // could be copied again, as "a-copy-copy".
    ASSERT_TRUE(db->query("SELECT name FROM items WHERE name IN ('a', 'b') ORDER BY name", {}, [&](const SqlRow& row) {
        const std::string copy = row.text(0) + "-copy";
        EXPECT_TRUE(db->execute("INSERT INTO items (name, doc) VALUES (?, '{}')", { copy }));
        if (const auto again = db->queryOne("SELECT name FROM items WHERE name = ?", { copy }))
            found.push_back(again->text(0));
        return true;
    }));
    EXPECT_EQ(found, (std::vector<std::string> { "a-copy", "b-copy" }));
    // A statement that writes may come as a query too.
    const auto added = db->queryOne("INSERT INTO items (name, doc) VALUES ('c', '{}') RETURNING id");
    ASSERT_TRUE(added);
    // The id that RETURNING gave must lead back to the row just written.
    EXPECT_EQ(db->queryOne("SELECT name FROM items WHERE id = ?", { added->integer(0) })->text(0), "c");
}

TEST(Database, ManyThreadsReadingAndWritingLoseNothing)
{
    testsupport::TempDir dir;
    auto db = openDatabase(dir.filePath("m.sqlite").toStdString());
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
    constexpr int kThreads = 24; // more than there are reading connections
    constexpr int kRows = 40;
    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. What
        // is captured by reference outlives them, as they are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRows; ++i) {
                // Names such as "3-7" are unique across threads, so no insert should meet the
                // UNIQUE constraint. The pattern "3-%" is anchored at the start and so does not
                // count "13-7".
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                // A write, then reads of its own rows (one of them nested in another's row handler).
                const bool ok = db->transaction(
                    [&] { return db->execute("INSERT INTO items (name, doc) VALUES (?, '{}')", { name }); });
                std::int64_t mine = 0;
                db->query("SELECT COUNT(*) FROM items WHERE name LIKE ?", { std::to_string(t) + "-%" },
                    [&](const SqlRow& row) {
                        mine = row.integer(0);
                        // Asked while the outer query is still on its row. If this needed a second
                        // free connection, threads doing the same could end up waiting for one
                        // another.
                        if (!db->queryOne("SELECT 1 FROM items WHERE name = ?", { name }))
                            ++failures;
                        return true;
                    });
                // After round i the thread has written i + 1 rows: 1 at i = 0, 40 at i = 39. A
                // failed count leaves mine at 0 and is caught here as well.
                if (!ok || mine != i + 1)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM items")->integer(0), kThreads * kRows);
}

TEST(Database, AWriteAnswersItsOwnRowIdAndChangeCountWhateverOtherThreadsWrite)
{
    testsupport::TempDir dir;
    auto db = openDatabase(dir.filePath("w.sqlite").toStdString());
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
    constexpr int kThreads = 12;
    constexpr int kRows = 60;
    std::atomic<int> wrongIds { 0 };
    std::atomic<int> wrongCounts { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRows; ++i) {
                const std::string name = std::to_string(t) + "-" + std::to_string(i);
                const auto id = db->insert("INSERT INTO items (name, doc) VALUES (?, '{}')", { name });
                // Looking the row up by the returned id shows whose it is: an id picked up from
                // another thread's insert would lead to another name.
                const auto stored = id ? db->queryOne("SELECT name FROM items WHERE id = ?", { *id }) : std::nullopt;
                if (!stored || stored->text(0) != name)
                    ++wrongIds;
                // Every other row goes again, and the second removal finds nothing; the ignored insert
                // made no row.
                if (i % 2 == 1) {
                    const auto removed = db->executeCounting("DELETE FROM items WHERE name = ?", { name });
                    const auto again = db->executeCounting("DELETE FROM items WHERE name = ?", { name });
                    if (removed != 1 || again != 0)
                        ++wrongCounts;
                } else if (db->insert("INSERT OR IGNORE INTO items (name, doc) VALUES (?, '{}')", { name }) != 0) {
                    // An ignored insert must answer 0. SQLite's own last row id would still be
                    // that of an earlier insert, and passing that on would end up here.
                    ++wrongIds;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrongIds.load(), 0);
    EXPECT_EQ(wrongCounts.load(), 0);
    // Rows with an odd i were deleted and those with an even i stay, which leaves 12 * 60 / 2 =
    // 360.
    EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM items")->integer(0), kThreads * kRows / 2);
    // A failed insert gives an empty answer, unlike the ignored one above, whose answer holds 0.
    EXPECT_FALSE(db->insert("INSERT INTO nowhere (x) VALUES (1)"));
    EXPECT_FALSE(db->executeCounting("DELETE FROM nowhere"));
}

TEST(Database, OpeningAnUnusableFileGivesAReason)
{
    testsupport::TempDir dir;
    std::string error;
    // SQLite creates a missing file but not a missing folder, so this open has to fail.
    EXPECT_FALSE(Database::open(dir.filePath("missing-folder/x.sqlite").toStdString(), error));
    EXPECT_FALSE(error.empty());
}

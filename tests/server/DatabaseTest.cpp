#include "Database.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using standin::Database;
using standin::Migration;
using standin::SqlRow;

namespace {

std::unique_ptr<Database> openDatabase(const std::string& path)
{
    std::string error;
    auto db = Database::open(path, error);
    EXPECT_TRUE(db) << error;
    return db;
}

const std::vector<Migration> kFirstTwo = {
    { 2, "notes",
        "CREATE TABLE notes (id INTEGER PRIMARY KEY, doc TEXT NOT NULL);"
        "CREATE INDEX notes_doc ON notes(doc);" },
    { 1, "items", "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, doc TEXT NOT NULL);" },
};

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
        auto extended = kFirstTwo;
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
    EXPECT_FALSE(db->migrate(migrations, error));
    EXPECT_NE(error.find("broken"), std::string::npos) << error;
    EXPECT_EQ(db->schemaVersion(), 2);
    EXPECT_FALSE(db->queryOne("SELECT name FROM sqlite_master WHERE name = 'extra'"));

    error.clear();
    EXPECT_FALSE(db->migrate({ { 1, "a", "SELECT 1;" }, { 1, "b", "SELECT 1;" } }, error));
    EXPECT_NE(error.find("share version 1"), std::string::npos) << error;
}

TEST(Database, ValuesAreBoundNeverSpliced)
{
    auto db = openDatabase(":memory:");
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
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
    auto db = openDatabase(":memory:");
    std::string error;
    ASSERT_TRUE(db->migrate(kFirstTwo, error)) << error;
    auto insert = [&](const std::string& name) {
        return db->execute("INSERT INTO items (name, doc) VALUES (?, '{}')", { name });
    };
    auto count = [&] { return db->queryOne("SELECT COUNT(*) FROM items")->integer(0); };

    EXPECT_FALSE(db->transaction([&] { return insert("a") && insert("b") && false; }));
    EXPECT_EQ(count(), 0);
    // A constraint failure inside aborts the whole, and says it was a constraint.
    EXPECT_FALSE(db->transaction([&] { return insert("a") && insert("a"); }));
    EXPECT_TRUE(db->lastErrorWasConstraint());
    EXPECT_EQ(count(), 0);
    // A nested transaction joins the outer one.
    EXPECT_TRUE(db->transaction([&] { return insert("a") && db->transaction([&] { return insert("b"); }); }));
    EXPECT_EQ(count(), 2);
    EXPECT_FALSE(db->transaction([&] { return insert("c") && !db->transaction([&] { return insert("d"); }); }));
    EXPECT_EQ(count(), 2);
}

TEST(Database, OpeningAnUnusableFileGivesAReason)
{
    testsupport::TempDir dir;
    std::string error;
    EXPECT_FALSE(Database::open(dir.filePath("missing-folder/x.sqlite").toStdString(), error));
    EXPECT_FALSE(error.empty());
}

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

// A value bound to a statement parameter or read from a result column.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// One step of the schema. Versions are applied in increasing order, each once, each in its own
// transaction; a later feature appends a migration with the next number and never edits an old one.
struct Migration
{
    int version = 0;
    std::string name;
    std::string sql; // one or more statements
};

// A result row: the columns in the order the query names them.
class SqlRow
{
public:
    explicit SqlRow(std::vector<SqlValue> columns)
        : m_columns(std::move(columns))
    {
    }
    size_t size() const { return m_columns.size(); }
    bool isNull(size_t i) const;
    std::int64_t integer(size_t i) const; // 0 unless the column holds a number
    std::string text(size_t i) const; // "" unless the column holds text
    const SqlValue& value(size_t i) const { return m_columns.at(i); }

private:
    std::vector<SqlValue> m_columns;
};

// The server's SQLite database. Every statement is prepared and its values bound, never spliced
// into the text. Prepared statements are kept per connection and SQL text and reused.
//
// Request handlers run on many threads. Writes go through one connection, behind one lock; a
// transaction holds it from BEGIN to COMMIT so no other thread's statements land inside it, and the
// statements of that thread inside it (reads too) use it. Other reads of a database file take a
// connection of their own from a pool, so that they run side by side and never wait for a write
// (the file is in WAL mode: a reader sees every transaction committed before its statement began).
// A read nested in another read's row handler runs on the same connection; once such a handler has
// written, the reads it makes go through the writing connection, so that they see what it wrote.
// An in-memory database has the one connection only.
class Database
{
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (creating when missing) the file at `path`; ":memory:" gives a private in-memory
    // database. No database and the reason in `error` when it cannot be opened.
    static std::unique_ptr<Database> open(const std::string& path, std::string& error);

    // Applies the migrations newer than the recorded version, in version order. Reopening a
    // migrated file applies nothing. False (and nothing of the failing step kept) on an error.
    bool migrate(const std::vector<Migration>& migrations, std::string& error);
    int schemaVersion();

    // Runs one statement; false on an error (the message in lastError()).
    bool execute(const std::string& sql, const std::vector<SqlValue>& params = {});
    // Runs one INSERT; the id of the row it made, or 0 when it made none (an OR IGNORE that
    // ignored), or nothing on an error. Read from this very execution, before the writing connection
    // is let go: another thread's insert never hands the caller its row.
    std::optional<std::int64_t> insert(const std::string& sql, const std::vector<SqlValue>& params = {});
    // Runs one UPDATE or DELETE; how many rows it changed (read as insert() reads its id), or nothing
    // on an error.
    std::optional<int> executeCounting(const std::string& sql, const std::vector<SqlValue>& params = {});
    // Runs a query; every row goes to `onRow` (return false from it to stop early).
    bool query(
        const std::string& sql, const std::vector<SqlValue>& params, const std::function<bool(const SqlRow&)>& onRow);
    // The first row of a query, or nothing when it gives no row or fails.
    std::optional<SqlRow> queryOne(const std::string& sql, const std::vector<SqlValue>& params = {});

    // Runs `body` inside BEGIN IMMEDIATE … COMMIT; a false answer from `body` (or a failing
    // commit) rolls everything back. Transactions nest by running inside the outer one.
    bool transaction(const std::function<bool()>& body);
    // Runs `body`'s reads as one snapshot (BEGIN … COMMIT on a reading connection), so that several
    // queries agree with each other, without taking the writing connection: writers go on meanwhile.
    // Inside a transaction of the same thread, or on an in-memory database, it is that connection's.
    bool readTransaction(const std::function<bool()>& body);

    // The message of the calling thread's last failure (meaningful right after a call that answered false).
    std::string lastError() const;
    // Whether the calling thread's last failure was a broken UNIQUE or PRIMARY KEY constraint.
    bool lastErrorWasConstraint() const;

    // Gives back the page caches of the connections not in use now (the writing one only when no
    // thread holds it): after a burst of reads they would hold their pages until they are reused.
    void releaseIdleMemory();

    // How many reading connections are open besides the writing one (they open as reads need them).
    size_t readerCount() const;
    // How many statements have run on this database, for measuring what a request costs.
    std::uint64_t statementsRun() const { return m_statementsRun.load(std::memory_order_relaxed); }

private:
    struct Connection;
    struct ThreadState;

    Database(sqlite3* db, std::string path, bool pooled);
    using RowHandler = std::function<bool(SqlRow&)>;
    // What one write statement did, read right after it ran.
    struct Outcome
    {
        std::int64_t rowId = 0;
        int changes = 0;
    };
    bool run(Connection& connection, sqlite3_stmt* statement, const std::vector<SqlValue>& params,
        const RowHandler* onRow);
    bool write(const std::string& sql, const std::vector<SqlValue>& params, const RowHandler* onRow,
        Outcome* outcome = nullptr);
    bool read(const std::string& sql, const std::vector<SqlValue>& params, const RowHandler* onRow);
    bool inOwnTransaction() const;
    ThreadState& threadState() const;
    // The writing connection's lock, its wait counted in the thread's waits (RequestTiming.h).
    std::unique_lock<std::recursive_mutex> lockWriter() const;
    Connection* takeReader();
    void giveBack(Connection* reader);
    bool executeScript(const std::string& sql);
    void fail(Connection& connection, const std::string& context);
    void failWith(int code, const std::string& message);

    const std::string m_path;
    const std::uint64_t m_serial; // tells this database's per-thread state from that of one gone before it
    const bool m_pooled; // a file, which other connections can open
    std::unique_ptr<Connection> m_writer;
    mutable std::recursive_mutex m_mutex; // the writing connection
    std::atomic<std::thread::id> m_transactionOwner {};
    int m_transactionDepth = 0;

    mutable std::mutex m_poolMutex;
    std::condition_variable m_poolFreed;
    std::vector<std::unique_ptr<Connection>> m_readers; // every reading connection opened
    std::vector<Connection*> m_idleReaders;
    std::atomic<std::uint64_t> m_statementsRun { 0 };
};

} // namespace standin

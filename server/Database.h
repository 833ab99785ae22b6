#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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

// The server's SQLite connection. Every statement is prepared and its values bound, never spliced
// into the text. Prepared statements are kept per SQL text and reused. Request handlers run on
// many threads; one lock serialises use of the connection, and a transaction holds it from BEGIN
// to COMMIT so no other thread's statements land inside it.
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
    // Runs a query; every row goes to `onRow` (return false from it to stop early).
    bool query(
        const std::string& sql, const std::vector<SqlValue>& params, const std::function<bool(const SqlRow&)>& onRow);
    // The first row of a query, or nothing when it gives no row or fails.
    std::optional<SqlRow> queryOne(const std::string& sql, const std::vector<SqlValue>& params = {});

    // Runs `body` inside BEGIN IMMEDIATE … COMMIT; a false answer from `body` (or a failing
    // commit) rolls everything back. Transactions nest by running inside the outer one.
    bool transaction(const std::function<bool()>& body);

    std::int64_t lastInsertRowId();
    int changes();
    // The message of the last failure (meaningful right after a call that answered false).
    std::string lastError() const;
    // Whether the last failure was a broken UNIQUE or PRIMARY KEY constraint.
    bool lastErrorWasConstraint() const;

private:
    explicit Database(sqlite3* db);
    sqlite3_stmt* prepared(const std::string& sql);
    bool bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params);
    bool run(
        const std::string& sql, const std::vector<SqlValue>& params, const std::function<bool(const SqlRow&)>* onRow);
    bool executeScript(const std::string& sql);
    void fail(const std::string& context);

    sqlite3* m_db = nullptr;
    mutable std::recursive_mutex m_mutex;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
    int m_transactionDepth = 0;
    std::string m_lastError;
    int m_lastErrorCode = 0;
};

} // namespace standin

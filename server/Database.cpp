/*
 * Wraps one SQLite connection behind a recursive lock, so threads take turns and a call made
 * inside a row callback or transaction body can lock again. Statements and queries go through a
 * single path: find or prepare the statement, bind the values, step through the rows, then reset
 * it for reuse. Transactions count their depth, so just the outermost one begins and commits.
 * Migrations build on this, running each newer script and its version record in one transaction.
 * Failures leave a message and code behind, which the next failure overwrites.
 */
#include "Database.h"

#include <sqlite3.h>

#include <algorithm>

namespace standin {

bool SqlRow::isNull(size_t i) const
{
    // A column past the end counts as null, in line with the number and text readers, which give 0
    // and an empty text for it.
    return i >= m_columns.size() || std::holds_alternative<std::nullptr_t>(m_columns[i]);
}

std::int64_t SqlRow::integer(size_t i) const
{
    if (i >= m_columns.size())
        return 0;
    if (const auto* v = std::get_if<std::int64_t>(&m_columns[i]))
        return *v;
    // The fraction is cut off toward zero: 2.9 reads as 2 and -2.9 as -2.
    if (const auto* v = std::get_if<double>(&m_columns[i]))
        return static_cast<std::int64_t>(*v);
    return 0;
}

std::string SqlRow::text(size_t i) const
{
    if (i >= m_columns.size())
        return {};
    if (const auto* v = std::get_if<std::string>(&m_columns[i]))
        return *v;
    return {};
}

Database::Database(sqlite3* db)
    : m_db(db)
{
}

Database::~Database()
{
    // Cached statements belong to this object and are finalized before the connection closes;
    // sqlite3_close_v2 would otherwise keep the connection alive until they were gone.
    for (auto& [sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

std::unique_ptr<Database> Database::open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    // FULLMUTEX makes SQLite serialise its own use of the connection, beneath the lock held here.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle. Its message has to be read before the
        // handle is closed, and closing a null handle is harmless.
        error = "cannot open database '" + path + "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Needed by lastErrorWasConstraint, which tells unique and primary key violations from other
    // constraint failures by their extended codes.
    sqlite3_extended_result_codes(db, 1);
    // When another connection holds a lock, a statement retries for up to 5000 milliseconds before
    // it fails as busy.
    sqlite3_busy_timeout(db, 5000);
    std::unique_ptr<Database> database(new Database(db));
    // WAL keeps readers of another process (a test peeking at the file) from blocking writes.
    if (path != ":memory:") {
        database->query("PRAGMA journal_mode=WAL", {}, [](const SqlRow&) { return true; });
        // The market is read far more than written, a few hundred megabytes of documents for a large
        // one: pages are mapped rather than copied in by a call each, and 32 MB of them stay parsed
        // (the default 2 MB is spent by one page of answers, so every request read its lookups anew).
        database->query("PRAGMA mmap_size=268435456", {}, [](const SqlRow&) { return true; });
        database->execute("PRAGMA cache_size=-32768");
    }
    // SQLite sets foreign key enforcement per connection and ignores the setting inside a
    // transaction, so it is made here at opening.
    if (!database->execute("PRAGMA foreign_keys=ON")) {
        error = database->lastError();
        return nullptr;
    }
    return database;
}

// Copies SQLite's current code and message. It must run before another call on the connection
// replaces them, with the lock held.
void Database::fail(const std::string& context)
{
    m_lastErrorCode = sqlite3_extended_errcode(m_db);
    m_lastError = context + ": " + sqlite3_errmsg(m_db);
}

std::string Database::lastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

bool Database::lastErrorWasConstraint() const
{
    std::lock_guard lock(m_mutex);
    // Foreign key, NOT NULL and CHECK violations have other extended codes and give false.
    return m_lastErrorCode == SQLITE_CONSTRAINT_UNIQUE || m_lastErrorCode == SQLITE_CONSTRAINT_PRIMARYKEY;
}

sqlite3_stmt* Database::prepared(const std::string& sql)
{
    // The exact SQL text is the key, so values belong in parameters: text with values spliced in
    // would add a cache entry for each variant.
    if (auto found = m_statements.find(sql); found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    // The persistent flag tells SQLite the statement will be kept for long. No tail pointer is
    // passed, so just the first statement in the text is compiled; texts with several go through
    // executeScript.
    if (sqlite3_prepare_v3(
            m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        fail("prepare");
        return nullptr;
    }
    m_statements.emplace(sql, statement);
    return statement;
}

bool Database::bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params)
{
    // SQLite would treat an unbound parameter as NULL without complaint, so a count mismatch is
    // refused here. The count is the highest parameter index: a query using ?1 twice and ?2 once
    // takes two values.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
        m_lastErrorCode = SQLITE_RANGE;
        m_lastError = "bind: the statement takes " + std::to_string(sqlite3_bind_parameter_count(statement))
            + " values, " + std::to_string(params.size()) + " given";
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, the vector from 0. Text is bound as SQLITE_TRANSIENT,
        // which makes SQLite take its own copy.
        const int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (const auto* v = std::get_if<std::int64_t>(&params[i]))
            rc = sqlite3_bind_int64(statement, index, *v);
        else if (const auto* d = std::get_if<double>(&params[i]))
            rc = sqlite3_bind_double(statement, index, *d);
        else if (const auto* s = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK) {
            fail("bind");
            return false;
        }
    }
    return true;
}

bool Database::run(
    const std::string& sql, const std::vector<SqlValue>& params, const std::function<bool(const SqlRow&)>* onRow)
{
    // Held until the last row is handled, so the callback runs under the lock. The callback may
    // run other SQL on this thread, but not the same text, since that would fetch the very
    // statement being stepped.
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* statement = prepared(sql);
    if (!statement)
        return false;
    // Reset on every way out so the statement can be reused and holds no read lock.
    struct Reset
    {
        sqlite3_stmt* s;
        ~Reset()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset { statement };
    if (!bind(statement, params))
        return false;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            fail("step");
            return false;
        }
        // Without a callback, rows are stepped over until the statement is done, so its full
        // effect still happens.
        if (!onRow)
            continue;
        std::vector<SqlValue> columns;
        const int count = sqlite3_column_count(statement);
        columns.reserve(count);
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                columns.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
                break;
            case SQLITE_FLOAT:
                columns.emplace_back(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // A zero-length blob comes back as a null pointer, hence the fallback. Passing the
                // byte count keeps zero bytes inside the value.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
                columns.emplace_back(std::string(bytes ? bytes : "", sqlite3_column_bytes(statement, c)));
                break;
            }
            default:
                columns.emplace_back(nullptr);
            }
        }
        // Stopping early counts as success; the reset on leaving ends the unfinished query.
        if (!(*onRow)(SqlRow(std::move(columns))))
            return true;
    }
}

bool Database::execute(const std::string& sql, const std::vector<SqlValue>& params)
{
    return run(sql, params, nullptr);
}

bool Database::query(
    const std::string& sql, const std::vector<SqlValue>& params, const std::function<bool(const SqlRow&)>& onRow)
{
    return run(sql, params, &onRow);
}

std::optional<SqlRow> Database::queryOne(const std::string& sql, const std::vector<SqlValue>& params)
{
    std::optional<SqlRow> first;
    const bool ok = query(sql, params, [&](const SqlRow& row) {
        // The row is copied out because the one passed in lasts just for this call.
        first = row;
        return false;
    });
    if (!ok)
        return std::nullopt;
    return first;
}

bool Database::transaction(const std::function<bool()>& body)
{
    std::lock_guard lock(m_mutex);
    // SQLite does not allow BEGIN within a transaction, so an inner call just runs its body. Its
    // false answer undoes nothing by itself: the outer body must pass it on for the rollback to
    // happen.
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        const bool ok = body();
        --m_transactionDepth;
        return ok;
    }
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens before
    // the body has done any work.
    if (!execute("BEGIN IMMEDIATE"))
        return false;
    ++m_transactionDepth;
    bool ok = body();
    --m_transactionDepth;
    if (ok && execute("COMMIT"))
        return true;
    // Reached when the body answers false or COMMIT fails. The error is saved first because a
    // failing ROLLBACK would overwrite it.
    const std::string reason = m_lastError;
    const int code = m_lastErrorCode;
    execute("ROLLBACK");
    // Keep the failure that caused the rollback, not the rollback's own outcome.
    m_lastError = reason;
    m_lastErrorCode = code;
    return false;
}

std::int64_t Database::lastInsertRowId()
{
    std::lock_guard lock(m_mutex);
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes()
{
    std::lock_guard lock(m_mutex);
    return sqlite3_changes(m_db);
}

// Takes no lock itself; migrate calls it with the lock held and inside a transaction, which undoes
// the statements already run if a later one fails.
bool Database::executeScript(const std::string& sql)
{
    // Schema scripts hold several statements; each is prepared and stepped on its own, and
    // none is cached because each runs once.
    const char* next = sql.c_str();
    const char* end = next + sql.size();
    while (next < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, next, static_cast<int>(end - next), &statement, &tail) != SQLITE_OK) {
            fail("migration");
            return false;
        }
        // The tail points just past the compiled statement, so the next pass continues there.
        next = tail;
        if (!statement) // only white space or a comment was left
            continue;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            fail("migration");
            return false;
        }
    }
    return true;
}

int Database::schemaVersion()
{
    auto row = queryOne("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    // An empty table gives 0 through COALESCE, and a failed query gives 0 as well.
    return row ? static_cast<int>(row->integer(0)) : 0;
}

bool Database::migrate(const std::vector<Migration>& migrations, std::string& error)
{
    std::lock_guard lock(m_mutex);
    if (!execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                 "applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')))")) {
        error = m_lastError;
        return false;
    }
    std::vector<const Migration*> ordered;
    for (const Migration& m : migrations)
        ordered.push_back(&m);
    // Sorting pointers leaves the caller's list untouched and puts equal versions side by side for
    // the duplicate check, which runs before any migration is applied.
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->version < b->version; });
    for (size_t i = 1; i < ordered.size(); ++i) {
        if (ordered[i]->version == ordered[i - 1]->version) {
            error = "two migrations share version " + std::to_string(ordered[i]->version);
            return false;
        }
    }
    const int current = schemaVersion();
    // With version 6 recorded and steps 5, 6 and 10 given, just 10 runs. A step numbered below the
    // recorded version is skipped even if it never ran, so new steps need higher numbers.
    for (const Migration* m : ordered) {
        if (m->version <= current)
            continue;
        // The script and its version row commit together, so a failed step is tried again at the
        // next call. Steps committed before it stay applied.
        const bool ok = transaction([&] {
            return executeScript(m->sql)
                && execute(
                    "INSERT INTO schema_version (version, name) VALUES (?, ?)", { std::int64_t(m->version), m->name });
        });
        if (!ok) {
            error = "migration " + std::to_string(m->version) + " (" + m->name + ") failed: " + m_lastError;
            return false;
        }
    }
    return true;
}

} // namespace standin

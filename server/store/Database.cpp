#include "store/Database.h"

#include "http/RequestTiming.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

bool SqlRow::isNull(size_t i) const
{
    return i >= m_columns.size() || std::holds_alternative<std::nullptr_t>(m_columns[i]);
}

std::int64_t SqlRow::integer(size_t i) const
{
    if (i >= m_columns.size())
        return 0;
    if (const auto* v = std::get_if<std::int64_t>(&m_columns[i]))
        return *v;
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

namespace {

// Reading connections open as reads need them, up to this many; a read waits for one beyond that.
constexpr size_t kMaxReaders = 16;

std::atomic<std::uint64_t> g_nextSerial { 1 };

void configure(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
}

// The database file and its companions hold password and token hashes, names, phones and mail: they
// are the owner's alone. SQLite makes the write-ahead log and the shared-memory index with the
// database file's mode, so the file is made (or, made by an earlier run, set) owner-only before
// SQLite opens it, and companions left by an earlier run are set too.
bool makeOwnerOnly(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "cannot open database '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    if (!ok) {
        error = "cannot make database '" + path + "' readable by its owner only";
        return false;
    }
    for (const char* companion : { "-wal", "-shm", "-journal" }) {
        const std::string other = path + companion;
        if (::access(other.c_str(), F_OK) == 0 && ::chmod(other.c_str(), S_IRUSR | S_IWUSR) != 0) {
            error = "cannot make '" + other + "' readable by its owner only";
            return false;
        }
    }
    return true;
}

// Runs a pragma or other set-up statement on a connection, ignoring any rows.
bool runDirectly(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

// One SQLite connection and the statements prepared on it.
struct Database::Connection
{
    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;

    explicit Connection(sqlite3* handle)
        : db(handle)
    {
    }
    ~Connection()
    {
        for (auto& [sql, statement] : statements)
            sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }
    // Null when the text does not prepare (the reason is the connection's error).
    sqlite3_stmt* prepared(const std::string& sql)
    {
        if (auto found = statements.find(sql); found != statements.end())
            return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                nullptr)
            != SQLITE_OK)
            return nullptr;
        statements.emplace(sql, statement);
        return statement;
    }
};

// What one thread is doing with one database.
struct Database::ThreadState
{
    Connection* reader = nullptr; // held while `readDepth` > 0
    int readDepth = 0;
    bool wroteWhileReading = false;
    int lastErrorCode = 0;
    std::string lastError;
};

Database::Database(sqlite3* db, std::string path, bool pooled)
    : m_path(std::move(path))
    , m_serial(g_nextSerial++)
    , m_pooled(pooled)
    , m_writer(std::make_unique<Connection>(db))
{
}

Database::~Database() = default;

std::unique_ptr<Database> Database::open(const std::string& path, std::string& error)
{
    // A file can be read by further connections beside the one that writes; a private database cannot.
    const bool file = !path.empty() && path != ":memory:" && !path.starts_with("file:");
    if (file && !makeOwnerOnly(path, error))
        return nullptr;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open database '" + path + "': " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    configure(db);
    std::unique_ptr<Database> database(new Database(db, path, file));
    if (file) {
        // WAL keeps readers (the pool, or a test peeking at the file) from blocking writes and writes
        // from blocking them. A commit is not flushed to the disk on its own (the checkpoints are): a
        // crash of the machine may lose the last few, never the file's consistency, and a write no
        // longer holds every other request up for a disk flush.
        runDirectly(db, "PRAGMA journal_mode=WAL");
        runDirectly(db, "PRAGMA synchronous=NORMAL");
        // The market is read far more than written, a few hundred megabytes of documents for a large
        // one: pages are mapped rather than copied in by a call each, and 32 MB of them stay parsed
        // (the default 2 MB is spent by one page of answers, so every request read its lookups anew).
        runDirectly(db, "PRAGMA mmap_size=268435456");
        runDirectly(db, "PRAGMA cache_size=-32768");
    }
    if (!runDirectly(db, "PRAGMA foreign_keys=ON")) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    return database;
}

Database::ThreadState& Database::threadState() const
{
    // Node-based: a reference stays valid while other databases' states are added.
    thread_local std::unordered_map<std::uint64_t, ThreadState> states;
    return states[m_serial];
}

void Database::failWith(int code, const std::string& message)
{
    ThreadState& state = threadState();
    state.lastErrorCode = code;
    state.lastError = message;
}

void Database::fail(Connection& connection, const std::string& context)
{
    failWith(sqlite3_extended_errcode(connection.db), context + ": " + sqlite3_errmsg(connection.db));
}

std::string Database::lastError() const
{
    return threadState().lastError;
}

bool Database::lastErrorWasConstraint() const
{
    const int code = threadState().lastErrorCode;
    return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
}

void Database::releaseIdleMemory()
{
    {
        std::lock_guard lock(m_poolMutex);
        for (Connection* reader : m_idleReaders)
            sqlite3_db_release_memory(reader->db);
    }
    std::unique_lock writer(m_mutex, std::try_to_lock);
    if (writer.owns_lock())
        sqlite3_db_release_memory(m_writer->db);
}

size_t Database::readerCount() const
{
    std::lock_guard lock(m_poolMutex);
    return m_readers.size();
}

Database::Connection* Database::takeReader()
{
    const auto begin = std::chrono::steady_clock::now();
    struct Waited
    {
        std::chrono::steady_clock::time_point begin;
        ~Waited() { threadWaits().reader += std::chrono::steady_clock::now() - begin; }
    } waited { begin };
    std::unique_lock lock(m_poolMutex);
    for (;;) {
        if (!m_idleReaders.empty()) {
            Connection* reader = m_idleReaders.back();
            m_idleReaders.pop_back();
            return reader;
        }
        if (m_readers.size() < kMaxReaders) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
                != SQLITE_OK) {
                sqlite3_close_v2(db);
                return nullptr;
            }
            configure(db);
            // It only ever reads. It maps none of the file: every write that grows the file would have each
            // reading connection unmap and map it again, and fault every page of it back in.
            runDirectly(db, "PRAGMA query_only=1");
            runDirectly(db, "PRAGMA mmap_size=0");
            runDirectly(db, "PRAGMA cache_size=-16384");
            m_readers.push_back(std::make_unique<Connection>(db));
            return m_readers.back().get();
        }
        m_poolFreed.wait(lock);
    }
}

void Database::giveBack(Connection* reader)
{
    {
        std::lock_guard lock(m_poolMutex);
        m_idleReaders.push_back(reader);
    }
    m_poolFreed.notify_one();
}

bool Database::inOwnTransaction() const
{
    return m_transactionOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool Database::run(
    Connection& connection, sqlite3_stmt* statement, const std::vector<SqlValue>& params, const RowHandler* onRow)
{
    m_statementsRun.fetch_add(1, std::memory_order_relaxed);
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
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(statement)) {
        failWith(SQLITE_RANGE,
            "bind: the statement takes " + std::to_string(sqlite3_bind_parameter_count(statement)) + " values, "
                + std::to_string(params.size()) + " given");
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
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
            fail(connection, "bind");
            return false;
        }
    }
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW) {
            fail(connection, "step");
            return false;
        }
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
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
                columns.emplace_back(std::string(bytes ? bytes : "", sqlite3_column_bytes(statement, c)));
                break;
            }
            default:
                columns.emplace_back(nullptr);
            }
        }
        SqlRow row(std::move(columns));
        if (!(*onRow)(row))
            return true;
    }
}

std::unique_lock<std::recursive_mutex> Database::lockWriter() const
{
    const auto begin = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    threadWaits().writer += std::chrono::steady_clock::now() - begin;
    return lock;
}

bool Database::write(
    const std::string& sql, const std::vector<SqlValue>& params, const RowHandler* onRow, Outcome* outcome)
{
    const auto lock = lockWriter();
    ThreadState& state = threadState();
    if (state.readDepth > 0)
        state.wroteWhileReading = true; // conservatively: any statement on the writing connection
    sqlite3_stmt* statement = m_writer->prepared(sql);
    if (!statement) {
        fail(*m_writer, "prepare");
        return false;
    }
    if (!run(*m_writer, statement, params, onRow))
        return false;
    // Still under the lock: the connection's figures are this statement's.
    if (outcome) {
        outcome->changes = sqlite3_changes(m_writer->db);
        outcome->rowId = outcome->changes > 0 ? sqlite3_last_insert_rowid(m_writer->db) : 0;
    }
    return true;
}

bool Database::read(const std::string& sql, const std::vector<SqlValue>& params, const RowHandler* onRow)
{
    if (!m_pooled || inOwnTransaction())
        return write(sql, params, onRow);
    ThreadState& state = threadState();
    if (state.readDepth > 0 && state.wroteWhileReading)
        return write(sql, params, onRow);
    Connection* reader = state.readDepth > 0 ? state.reader : takeReader();
    if (!reader)
        return write(sql, params, onRow);
    // Held for the statement and any read its row handler makes; given back by the outermost.
    struct Hold
    {
        Database& database;
        ThreadState& state;
        Connection* reader;
        Hold(Database& d, ThreadState& s, Connection* r)
            : database(d)
            , state(s)
            , reader(r)
        {
            state.reader = reader;
            ++state.readDepth;
        }
        ~Hold()
        {
            if (--state.readDepth == 0) {
                state.reader = nullptr;
                state.wroteWhileReading = false;
                database.giveBack(reader);
            }
        }
    } hold(*this, state, reader);
    sqlite3_stmt* statement = reader->prepared(sql);
    // What changes the database (or does not prepare: the writer tells why) goes to the writer.
    if (!statement || !sqlite3_stmt_readonly(statement))
        return write(sql, params, onRow);
    return run(*reader, statement, params, onRow);
}

bool Database::execute(const std::string& sql, const std::vector<SqlValue>& params)
{
    return write(sql, params, nullptr);
}

std::optional<std::int64_t> Database::insert(const std::string& sql, const std::vector<SqlValue>& params)
{
    Outcome outcome;
    if (!write(sql, params, nullptr, &outcome))
        return std::nullopt;
    return outcome.rowId;
}

std::optional<int> Database::executeCounting(const std::string& sql, const std::vector<SqlValue>& params)
{
    Outcome outcome;
    if (!write(sql, params, nullptr, &outcome))
        return std::nullopt;
    return outcome.changes;
}

bool Database::query(
    const std::string& sql, const std::vector<SqlValue>& params, const std::function<bool(const SqlRow&)>& onRow)
{
    const RowHandler handler = [&onRow](SqlRow& row) { return onRow(row); };
    return read(sql, params, &handler);
}

std::optional<SqlRow> Database::queryOne(const std::string& sql, const std::vector<SqlValue>& params)
{
    std::optional<SqlRow> first;
    const RowHandler handler = [&first](SqlRow& row) {
        first.emplace(std::move(row));
        return false;
    };
    if (!read(sql, params, &handler))
        return std::nullopt;
    return first;
}

bool Database::transaction(const std::function<bool()>& body)
{
    const auto lock = lockWriter();
    if (m_transactionDepth > 0) {
        ++m_transactionDepth;
        const bool ok = body();
        --m_transactionDepth;
        return ok;
    }
    if (!execute("BEGIN IMMEDIATE"))
        return false;
    m_transactionOwner = std::this_thread::get_id();
    ++m_transactionDepth;
    bool ok = body();
    --m_transactionDepth;
    if (ok && execute("COMMIT")) {
        m_transactionOwner = std::thread::id();
        return true;
    }
    const ThreadState failed = threadState();
    execute("ROLLBACK");
    m_transactionOwner = std::thread::id();
    // Keep the failure that caused the rollback, not the rollback's own outcome.
    failWith(failed.lastErrorCode, failed.lastError);
    return false;
}

bool Database::readTransaction(const std::function<bool()>& body)
{
    if (!m_pooled || inOwnTransaction())
        return transaction(body);
    ThreadState& state = threadState();
    if (state.readDepth > 0)
        return body();
    Connection* reader = takeReader();
    if (!reader)
        return transaction(body);
    state.reader = reader;
    ++state.readDepth;
    struct Release
    {
        Database& database;
        ThreadState& state;
        Connection* reader;
        ~Release()
        {
            if (--state.readDepth == 0) {
                state.reader = nullptr;
                state.wroteWhileReading = false;
                database.giveBack(reader);
            }
        }
    } release { *this, state, reader };
    if (!runDirectly(reader->db, "BEGIN")) {
        fail(*reader, "begin");
        return false;
    }
    const bool ok = body();
    // Nothing was written on this connection: ending the snapshot either way keeps nothing.
    runDirectly(reader->db, "COMMIT");
    return ok;
}

bool Database::executeScript(const std::string& sql)
{
    // Schema scripts hold several statements; each is prepared and stepped on its own, and
    // none is cached because each runs once.
    const char* next = sql.c_str();
    const char* end = next + sql.size();
    while (next < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_writer->db, next, static_cast<int>(end - next), &statement, &tail) != SQLITE_OK) {
            fail(*m_writer, "migration");
            return false;
        }
        next = tail;
        if (!statement) // only white space or a comment was left
            continue;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) { }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            fail(*m_writer, "migration");
            return false;
        }
    }
    return true;
}

int Database::schemaVersion()
{
    auto row = queryOne("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return row ? static_cast<int>(row->integer(0)) : 0;
}

bool Database::migrate(const std::vector<Migration>& migrations, std::string& error)
{
    std::lock_guard lock(m_mutex);
    if (!execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                 "applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')))")) {
        error = lastError();
        return false;
    }
    std::vector<const Migration*> ordered;
    for (const Migration& m : migrations)
        ordered.push_back(&m);
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->version < b->version; });
    for (size_t i = 1; i < ordered.size(); ++i) {
        if (ordered[i]->version == ordered[i - 1]->version) {
            error = "two migrations share version " + std::to_string(ordered[i]->version);
            return false;
        }
    }
    const int current = schemaVersion();
    for (const Migration* m : ordered) {
        if (m->version <= current)
            continue;
        const bool ok = transaction([&] {
            return executeScript(m->sql)
                && execute(
                    "INSERT INTO schema_version (version, name) VALUES (?, ?)", { std::int64_t(m->version), m->name });
        });
        if (!ok) {
            error = "migration " + std::to_string(m->version) + " (" + m->name + ") failed: " + lastError();
            return false;
        }
    }
    return true;
}

} // namespace standin

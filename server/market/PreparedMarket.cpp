/*
 * Keeps named blobs of prepared data in the database, each under a key that says which program
 * build, Qt version and data revisions it was made from. A caller builds the key with keyOf, tries
 * load, and after a miss makes the data again and hands it to store under the same key. A build
 * without an identity gives an empty key, which turns both load and store off. The migration
 * creates the table and the counter that buildingRevisionOf reads.
 */
#include "market/PreparedMarket.h"

#include <QtGlobal>

#include <cstring>
#include <link.h>

namespace standin {

namespace {

// The GNU build identity of the program (a hash of what was linked), as hex: any change of the code
// that made a copy gives another.
std::string buildIdentity()
{
    // Worked out on the first call and then kept, since the identity cannot change while the
    // program runs.
    static const std::string identity = [] {
        std::string found;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                auto& text = *static_cast<std::string*>(out);
                // The first object is the program itself.
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& header = info->dlpi_phdr[i];
                    if (header.p_type != PT_NOTE)
                        continue;
                    // The header holds the address given at link time; adding dlpi_addr, the
                    // offset the program was loaded at, gives the place in memory.
                    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                    const char* end = at + header.p_memsz;
                    while (at + sizeof(ElfW(Nhdr)) <= end) {
                        const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                        const char* name = at + sizeof(ElfW(Nhdr));
                        // Name and descriptor are each padded to a multiple of 4: a length of 4
                        // stays 4, while 5 takes up 8. Without the rounding the walk would lose
                        // its place at the next note.
                        const char* desc = name + ((note->n_namesz + 3) & ~3u);
                        if (desc + note->n_descsz > end)
                            break;
                        // The length of 4 counts the terminating zero of "GNU", which memcmp
                        // compares too.
                        if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4
                            && std::memcmp(name, "GNU", 4) == 0) {
                            static const char* digits = "0123456789abcdef";
                            for (unsigned k = 0; k < note->n_descsz; ++k) {
                                const auto byte = static_cast<unsigned char>(desc[k]);
                                // High half first, so the byte 0xa7 becomes "a7".
                                text += digits[byte >> 4];
                                text += digits[byte & 15];
                            }
                            return 1;
                        }
                        at = desc + ((note->n_descsz + 3) & ~3u);
                    }
                }
                // A non-zero return ends the iteration, so the shared libraries that follow are
                // not looked at, even when the program has no such note.
                return 1;
            },
            &found);
        return found;
    }();
    return identity;
}

} // namespace

namespace PreparedMarket {

std::string keyOf(std::initializer_list<std::int64_t> revisions)
{
    const std::string build = buildIdentity();
    if (build.empty())
        return {};
    // The space before each number keeps different lists apart: 1 and 23 end in " 1 23", 12 and 3
    // in " 12 3". The order counts as well, so the same revisions must be passed in the same order
    // each time.
    std::string key = build + " qt " + qVersion();
    for (const std::int64_t revision : revisions)
        key += " " + std::to_string(revision);
    return key;
}

std::optional<QByteArray> load(Database& database, const std::string& name, const std::string& key)
{
    if (key.empty())
        return std::nullopt;
    const std::optional<SqlRow> row
        = database.queryOne("SELECT data FROM prepared_market WHERE name = ? AND key = ?", { name, key });
    if (!row)
        return std::nullopt;
    const std::string data = row->text(0);
    // Built with an explicit size because the data may contain zero bytes; the bytes are copied,
    // so the result outlives the local string.
    return QByteArray(data.data(), qsizetype(data.size()));
}

bool store(Database& database, const std::string& name, const std::string& key, const QByteArray& data)
{
    if (key.empty())
        return false;
    // The name is the primary key, so a new copy replaces the one stored under an older key. The
    // cast gives the column a blob although the bytes are passed as a string.
    return database.execute("INSERT OR REPLACE INTO prepared_market (name, key, data) VALUES (?, ?, CAST(? AS BLOB))",
        { name, key, std::string(data.constData(), size_t(data.size())) });
}

std::int64_t buildingRevisionOf(Database& database)
{
    // The counter starts at 0 and only rises through its triggers, so -2 marks a missing row and
    // equals no counted revision.
    return database.queryOne("SELECT revision FROM building_revision WHERE id = 1")
        .value_or(SqlRow({ std::int64_t(-2) }))
        .integer(0);
}

} // namespace PreparedMarket

std::vector<Migration> preparedMarketMigrations()
{
    // The CHECK holds building_revision to a single row. SQLite runs these triggers once for each
    // changed row, so an update of three buildings raises the counter by 3; compare revisions for
    // equality and do not read them as a number of writes.
    return {
        { 24, "kept copies of what a start works out from the market", R"sql(
            -- Made again whenever its key no longer matches: dropping every row costs one slow start.
            CREATE TABLE prepared_market (
                name TEXT PRIMARY KEY,
                key TEXT NOT NULL,
                data BLOB NOT NULL
            );
            CREATE TABLE building_revision (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                revision INTEGER NOT NULL
            );
            INSERT INTO building_revision (id, revision) VALUES (1, 0);
            CREATE TRIGGER buildings_changed_insert AFTER INSERT ON buildings
                BEGIN UPDATE building_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER buildings_changed_update AFTER UPDATE ON buildings
                BEGIN UPDATE building_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER buildings_changed_delete AFTER DELETE ON buildings
                BEGIN UPDATE building_revision SET revision = revision + 1 WHERE id = 1; END;
        )sql" },
    };
}

} // namespace standin

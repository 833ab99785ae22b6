/*
 * Supplies the first schema step as a fixed list, pairing its number and description with the SQL
 * text; nothing is run against a database here.
 */
#include "store/Schema.h"

namespace standin {

const std::vector<Migration>& coreMigrations()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference;
    // C++ runs this initialisation once even when threads race to it.
    static const std::vector<Migration> migrations = {
        { 1, "users and authentication tokens", R"sql(
            CREATE TABLE users (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                -- the address case-folded, so two spellings of one address are one account
                email_key TEXT NOT NULL UNIQUE,
                password_hash TEXT NOT NULL,
                doc TEXT NOT NULL,
                created_at TEXT NOT NULL
            );
            -- Only a hash of each token is kept; a copy of the file gives no way in.
            CREATE TABLE auth_tokens (
                token_hash TEXT PRIMARY KEY,
                user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
                created_at TEXT NOT NULL
            );
            CREATE INDEX auth_tokens_user ON auth_tokens(user_id);
        )sql" },
    };
    return migrations;
}

} // namespace standin

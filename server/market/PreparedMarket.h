#pragma once

#include "store/Database.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// What the server works out from the stored market before it serves (the search's values of every
// listing, the charts' records), kept in the database beside the market it was made from. A start on a
// market that has not changed since reads it back in a fraction of a second instead of reading and
// parsing every document again (several seconds for the sample market, far more on a busy machine).
//
// A kept copy holds for the market's change counters it was made at and for the program that made it
// (its build identity and the Qt it runs on): a listing or building stored since, or a program built
// from other code, makes it stale, and it is made again.
namespace PreparedMarket {

// The key of a copy made now from the market at these change counters; empty when this program
// cannot tell its own build apart, and then nothing is kept or read.
std::string keyOf(std::initializer_list<std::int64_t> revisions);

// The copy kept under `name`, when it was made under `key`.
std::optional<QByteArray> load(Database& database, const std::string& name, const std::string& key);
// Keeps `data` under `name` and `key` in place of an earlier copy. A copy that cannot be kept is only
// a slower next start: false says so, nothing else.
bool store(Database& database, const std::string& name, const std::string& key, const QByteArray& data);

// The buildings' change counter (every insert, update and delete of a building moves it on).
std::int64_t buildingRevisionOf(Database& database);

} // namespace PreparedMarket

// The table of kept copies and the buildings' change counter.
std::vector<Migration> preparedMarketMigrations();

} // namespace standin

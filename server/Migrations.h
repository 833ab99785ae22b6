#pragma once

#include "store/Database.h"

#include <vector>

namespace standin {

// The server's schema steps, oldest first: the users' first tables and every group's own. Records are
// JSON documents in a `doc` column; only what a query filters, joins or sorts on gets a column (and an
// index) of its own, so a record can gain fields without rewriting the stored documents.
const std::vector<Migration>& schemaMigrations();

} // namespace standin

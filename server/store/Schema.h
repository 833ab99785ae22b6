#pragma once

#include "store/Database.h"

#include <vector>

namespace standin {

// The users' first tables (version 1). Every other group keeps its steps beside its routes; the
// program collects them all in version order (schemaMigrations() in Migrations.h).
const std::vector<Migration>& coreMigrations();

} // namespace standin

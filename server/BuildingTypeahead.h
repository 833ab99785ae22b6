#pragma once

#include "Database.h"

#include <QJsonArray>
#include <QString>

namespace standin {

// At most this many buildings answer one typed text.
constexpr int kBuildingTypeaheadLimit = 10;

// The buildings whose address or name holds `query` (ignoring case for ASCII letters; surrounding blanks
// trimmed), as typeahead entries: {"id", "display_address", "display_name", "neighborhood_name",
// "building_type", "active_sales", "active_rentals", "img"}. Buildings whose address or name starts with the
// text come first, then by id; a blank text matches nothing. The text only ever reaches SQL as a bound value,
// with its wildcard characters escaped.
QJsonArray buildingTypeahead(Database& db, const QString& query, int limit = kBuildingTypeaheadLimit);

} // namespace standin

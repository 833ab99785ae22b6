#pragma once

#include "store/Database.h"
#include "market/MarketSearch.h"

#include <QJsonArray>
#include <QString>

#include <vector>

namespace standin {

// At most this many buildings answer one typed text.
constexpr int kBuildingTypeaheadLimit = 10;
// What stands between the building's names in the column the typeahead reads.
constexpr char kNameSeparator = '\x1f';

// The column of names the typeahead reads, and the triggers that keep it in step with the documents.
std::vector<Migration> buildingTypeaheadMigrations();

// The buildings whose address or name holds `query` (ignoring case for ASCII letters; surrounding blanks
// trimmed), as typeahead entries: {"id", "display_address", "display_name", "neighborhood_name",
// "building_type", "active_sales", "active_rentals", "img"}, the counts over the active listings `visibility`
// lets its caller see. Buildings whose address or name starts with the text come first, then by id; a blank
// text matches nothing. The text only ever reaches SQL as a bound value, with its wildcard characters escaped.
QJsonArray buildingTypeahead(Database& db, const MarketSearch::Visibility& visibility, const QString& query,
    int limit = kBuildingTypeaheadLimit);

} // namespace standin

#pragma once

#include "store/Database.h"

#include <QJsonArray>

namespace standin {

// The market's geography as "/api/geographies" answers it, built from the sample market's
// neighborhoods: one city object whose "children" are the neighborhood groups, whose "children" are
// the neighborhoods, each with its outline as a GeoJSON object. Searches name a neighborhood by its
// "reference_id", the neighborhood id the listings carry. Empty when the market has no neighborhoods.
QJsonArray sampleGeographies(Database& database);

} // namespace standin

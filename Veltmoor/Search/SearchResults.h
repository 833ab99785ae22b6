#pragma once

#include "Veltmoor/Models/Property.h"

#include <QJsonArray>
#include <QList>

#include <memory>
#include <optional>

// One page of listing results.
struct SearchResults
{
    QList<std::shared_ptr<Property>> properties;
    int total = 0;
    int totalPages = 0;
    // The service's id of the search; 0 for results fetched by identifiers.
    int searchID = 0;

    // The "/search/fetch" answer: [{"total_entries", "total_pages", "id"}, [listing, …]]. Nothing unless
    // element 0 is an object and element 1 a list; counts that are not whole numbers read as 0, entries
    // that are not objects are skipped.
    static std::optional<SearchResults> fromAnswer(const QJsonArray& answer);
    // Pages of 20 needed for `total` results.
    static int pagesFor(qint64 total);
};

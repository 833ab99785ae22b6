#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// The sort columns a search may name, each mapped to one fixed listing value; nothing else sorts.
enum class SearchSortField {
    ListDate,
    Price,
    Address,
    Beds,
    Baths,
    Rooms,
    Id,
};

struct SearchSort
{
    SearchSortField field = SearchSortField::Id;
    bool descending = false;
};

// A closed interval over one listing value; an end that is absent does not limit.
struct SearchRange
{
    std::optional<double> min;
    std::optional<double> max;
    bool isSet() const { return min || max; }
};

// One area drawn on the map: its vertices as (latitude, longitude).
struct SearchBoundary
{
    std::vector<std::pair<double, double>> vertices;
    // Whether the point lies inside (crossing test; a point on an edge may fall either side).
    bool contains(double lat, double lng) const;
};

// Every criterion of one listing search, read alike from the JSON body of a result page and from the
// query string of the located results. An absent key filters nothing.
struct SearchCriteria
{
    std::vector<std::int64_t> neighborhoods; // reference ids; empty: anywhere
    std::vector<SearchBoundary> boundaries;
    std::vector<std::int64_t> buildingIds;

    SearchRange price;
    SearchRange sqft;
    SearchRange width;
    SearchRange rooms;
    SearchRange beds;
    SearchRange baths;
    SearchRange pricePerBedroom;
    SearchRange pricePerSqft;
    SearchRange daysOnMarket;
    SearchRange monthlies;
    SearchRange financing;
    SearchRange yearBuilt;
    SearchRange floor;
    bool financingIncludesNil = true;
    bool yearBuiltIncludesNil = true;
    bool floorIncludesNil = true;

    std::vector<int> propertyTypes;
    std::optional<QString> saleOrRental; // "S" or "R"
    std::optional<std::vector<QString>> brokerageScopes; // "private", "public", "other"
    std::optional<bool> sponsored;
    std::vector<QString> listingUpdates; // activity words
    std::optional<QDateTime> listingUpdatesFrom;
    std::optional<QDateTime> listingUpdatesTo;
    std::map<QString, bool> amenities; // key: must have it (true) or must not (false)
    std::optional<QDateTime> openHouseFrom;
    std::optional<QDateTime> openHouseTo;
    QString text;
    bool allWords = false;
    std::vector<int> statuses;
    std::vector<QString> configurations;

    std::vector<SearchSort> sort;
    int page = 1;
    int perPage = 20;
};

// The amenity keys a search may filter on, in a fixed order (a listing keeps one bit per key).
const std::vector<QString>& searchAmenityKeys();

// The criteria of a "/search/fetch" body (flat, or wrapped in "search_params"); no criteria and the
// reason in `error` when a value cannot be read.
std::optional<SearchCriteria> criteriaFromBody(const QJsonObject& body, std::string& error);

// The criteria of a "/search/fetchall" or "/search/fetchids" query, its items already decoded once.
std::optional<SearchCriteria> criteriaFromQuery(const std::multimap<std::string, std::string>& items, std::string& error);

// A search date: "yyyy-MM-dd'T'HH:mm:ss.SSSZ" (offset "+hhmm", "-hhmm", "+hh:mm" or "Z"), the
// fraction optional. An offset whose "+" arrived undecoded as a space is read as "+".
std::optional<QDateTime> parseSearchDate(const QString& text);

} // namespace standin

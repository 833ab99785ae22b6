#pragma once

#include "market/DetailQuery.h"
#include "market/ListingAccess.h"
#include "market/MarketSearch.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace standin {

class Database;
struct ServerContext;

// One record a chart counts and a detail list shows: a listing, a recorded sale or a townhouse
// building, as its hit fields (DetailQuery::hitFields, saleFields, houseFields).
struct MarketRecord
{
    std::int64_t id = 0;
    QJsonObject fields;
    std::shared_ptr<const RecordFacts> facts; // read from `fields`
};

// The records of the query's index that its state finds for `caller` and that pass its clauses:
// listings in the state's order, sales and houses in building order. Charts and detail lists both
// read through here, so a piece's list holds exactly what its bucket counted. Nothing, with the
// reason in `error`, when the state cannot be read.
std::optional<std::vector<MarketRecord>> marketRecords(
    ServerContext& context, const SearchCaller& caller, const DetailQuery& query, std::string& error);

// Buildings were stored: the recorded sales and the townhouse stock are read again when next asked.
void marketBuildingsStored();

// Reads what the charts count (every listing's fields, the recorded sales and the townhouse stock) now,
// so that the first report after a seed or a restart does not wait seconds for the market to be read:
// from the copies an earlier start kept of the same market when there are (true), else from the
// documents (and keeps copies).
//
// `stored`, when given, names listings stored since the kept copy of the listings' records was made (the start's
// move of the sample market's open houses): that copy is brought forward first, those listings read again as
// a start reads them, rather than every listing read because the copy no longer matches the market.
bool prepareMarketCharts(Database& database, const ListingsStored* stored = nullptr);
// The same on a thread of its own, which calls `done` with what prepareMarketCharts() answers; until it
// has, whatever reads the charts' records (charts, detail lists) waits for it. `abandon` set ends the reading
// early, nothing adopted or kept (what reads the records then reads them itself). The database must outlive
// the thread.
std::thread prepareMarketChartsBeside(Database& database, std::optional<ListingsStored> stored,
    std::shared_ptr<const std::atomic<bool>> abandon, std::function<void(bool)> done);

// The chart catalogue as built in, the app's own catalogue file; empty when the build lacks it.
const QJsonArray& chartCatalogue();

// What "/api/report/fetch" asks: a catalogue template (its parameters or a whole stored tile) and the
// search it runs in.
struct ChartRequest
{
    QString index; // "listings", "historicals" or "houses"
    QString category;
    QString chart;
    QString chartType;
    QString field;
    bool beta = false;
    qint64 start = 0; // the template's dates, ms since the epoch, both ends included
    qint64 end = 0;
    bool dated = true; // false: records of any date
    QJsonObject state;
};

// The privileges the data of a chart or of a chart piece's records needs (townhouse data
// "townhouse_charts", the caller's brokerage's own data "management_charts"), decided by what is
// computed: the template's index, chart and field as the catalogue's templates have them, the fields
// a detail query filters on, and the category's data set when one is named. Leaving the category out
// changes none of the rest.
std::set<QString> chartPrivileges(const ChartRequest& request);
std::set<QString> detailPrivileges(const DetailQuery& query);
// Whether the user (0 for a guest) holds them.
bool mayReadChartData(ServerContext& context, std::int64_t userId, const ChartRequest& request);
bool mayReadChartData(ServerContext& context, std::int64_t userId, const DetailQuery& query);

// The request of a fetch body, or nothing with the reason in `error`. Dates that do not read fall back
// to the default range: 1 January four years back to the end of 31 December of this year (UTC).
std::optional<ChartRequest> readChartRequest(const QJsonObject& body, std::string& error);

struct ChartReply
{
    int status = 200;
    QJsonValue answer;
    std::string error;
};

// The chart a template draws over a search, computed from the market now; its privileges checked.
ChartReply fetchChart(ServerContext& context, std::int64_t userId, const SearchCaller& caller, const QJsonObject& body);

// One of the two charts of a listing's or a building's screen (`index` 0 or 1), for a listing or
// building the caller may see: {"chart", "query" (the catalogue template), "state"}.
ChartReply detailScreenChart(
    ServerContext& context, const SearchCaller& caller, bool forBuilding, const QJsonObject& document, int index);

} // namespace standin

#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace standin {

// The demo agent's brokerage.
inline constexpr std::int64_t kDemoBrokerageId = 1;

// A brokerage of the sample market (those its listings name, and the demo agent's) as user records
// carry it: "id", "name", "display_name", "short_name", "aliases", "url" and its "colors" palette,
// the same on every run. Nothing for an id the market does not know.
std::optional<QJsonObject> sampleBrokerage(std::int64_t id);

// The day the sample market stands on: its listing, sale and history dates count back from it and its
// open houses lie after it, whatever the day it is seeded (or read) on. The server moves the stored open
// houses on by whole weeks as it starts, to lie ahead of its own day (keepSampleOpenHousesAhead).
QDate sampleMarketDay();

// A small deterministic generator (splitmix64): the market must come out the same on every run,
// so nothing here reads the clock or a randomness source.
class SampleRandom
{
public:
    explicit SampleRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next();
    int uniform(int low, int high); // low…high, both included
    double real(); // [0, 1)
    double real(double low, double high);
    bool chance(double probability);

private:
    std::uint64_t m_state;
};

// The generated market: a city of grouped neighborhoods around the map's default centre, its
// buildings and its listings. Listings are made one at a time from a compact plan so that a full
// market never has to sit in memory as documents.
class SampleMarketGenerator
{
public:
    struct NeighborhoodRecord
    {
        std::int64_t id = 0;
        QString name;
        QString group;
        QString city;
        QJsonObject doc; // id, name, group, city, boundary [[lat, lng]…] (closed), center
    };

    explicit SampleMarketGenerator(int listingCount);

    static QString cityName();
    const std::vector<NeighborhoodRecord>& neighborhoods() const { return m_neighborhoods; }
    size_t buildingCount() const { return m_buildings.size(); }
    size_t listingCount() const { return m_listings.size(); }

    QJsonObject building(size_t index) const;
    // Buildings beside the generated ones, with fixed identifiers from kFirstHeaderCaseId, that show
    // each way the building screen's header can look: no display name, no facts, none of the four
    // blocks, neither, a co-op building, recorded sales that all sold for 25,000 or less. They have no
    // location and no street of the market, so the drawn map and its street names stay as they were.
    static constexpr std::int64_t kFirstHeaderCaseId = 9001;
    // Identifiers of the recorded sales that no listing of the market stands for.
    static constexpr std::int64_t kFirstLandRecordSaleId = 50000000;
    QJsonArray headerCaseBuildings() const;
    QJsonObject listing(size_t index) const;

private:
    struct BuildingPlan
    {
        std::int64_t id = 0;
        int neighborhood = 0; // index
        int number = 0;
        int street = 0;
        double lat = 0;
        double lng = 0;
        int floors = 0;
        int units = 0;
        int yearBuilt = 0;
        int typeCode = 0;
        std::uint32_t features = 0;
        std::uint64_t seed = 0;
        std::vector<size_t> listings; // indexes
    };
    struct ListingPlan
    {
        std::int64_t id = 0;
        size_t building = 0; // index
        int statusCode = 0;
        int typeCode = 0;
        bool rental = false;
        int beds = 0;
        double baths = 1;
        int sqft = 0;
        std::int64_t price = 0;
        std::int64_t firstPrice = 0;
        int listDaysAgo = 0;
        int listMinute = 0;
        int saleDaysAfter = -1; // closed listings only
        int floor = 1;
        QString unit;
        int agent = 0;
        int photos = 0;
        std::uint64_t seed = 0;
    };

    // listing() in the making.
    struct ListingMaker;

    void planNeighborhoods();
    void planBuildings(int count);
    // Puts each building by a stretch of the map's street grid that its own street names: an avenue's
    // by an avenue, the others' by a street, each stretch one street's.
    void placeOnStreets();
    // A building's street: "Dunmere Place".
    static QString streetName(const BuildingPlan& building);
    void planListings(int count);
    QString address(const BuildingPlan& building) const;
    QString listingSlug(const ListingPlan& listing) const;
    QJsonObject listingSummary(const ListingPlan& listing) const;
    QJsonObject agentObject(int agent) const;
    QJsonArray stationsNear(double lat, double lng) const;
    void addBuildingRecords(QJsonObject& doc, const BuildingPlan& plan, SampleRandom& random, double marketValue) const;
    QJsonObject recordedSale(const ListingPlan& listing, const QString& street) const;
    void addLandRecordSales(QJsonArray& historicals, const BuildingPlan& plan, const QString& street) const;
    void addSalesOfEveryPeriod(QJsonArray& historicals, size_t index, const QString& street) const;

    std::vector<NeighborhoodRecord> m_neighborhoods;
    std::vector<std::array<double, 4>> m_cells; // latMin, latMax, lngMin, lngMax before the jitter
    std::vector<BuildingPlan> m_buildings;
    std::vector<ListingPlan> m_listings;
};

} // namespace standin

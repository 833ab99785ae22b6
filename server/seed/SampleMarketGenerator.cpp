#include "seed/SampleMarketGenerator.h"

#include "seed/MapGeography.h"
#include "seed/SampleMarket.h"

#include <QDate>
#include <QLocale>
#include <QPolygonF>

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <set>

namespace standin {

std::uint64_t SampleRandom::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int SampleRandom::uniform(int low, int high)
{
    if (high <= low)
        return low;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(next() % span));
}

double SampleRandom::real()
{
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

double SampleRandom::real(double low, double high)
{
    return low + (high - low) * real();
}

bool SampleRandom::chance(double probability)
{
    return real() < probability;
}

namespace {

// The app's default map centre; the city spreads around it.
constexpr double kCenterLat = 40.7237558;
constexpr double kCenterLng = -74.0026127;
constexpr int kRows = 6;
constexpr int kColumns = 4;
constexpr double kLatSpan = 0.12;
constexpr double kLngSpan = 0.09;
constexpr int kAgentCount = 120;
constexpr int kFullMarket = 20000;

// Every day of the market is counted back from this one, so documents do not change with the date
// of the seeding; open houses lie after it.
const QDate& referenceDay()
{
    static const QDate day(2026, 12, 1);
    return day;
}

const char* const kGroups[] = { "Harbourside", "Central", "Uptown", "Riverside" };

// Six neighborhoods a row from south to north; the groups are the columns from west to east.
const char* const kNeighborhoodNames[kRows * kColumns] = {
    "Quayside",
    "Canal Market",
    "Millbrook",
    "Saltmarsh", //
    "Lantern Wharf",
    "Foundry Row",
    "Ferrygate",
    "Ropewalk", //
    "Tidewater",
    "Clocktower",
    "Eastbank",
    "Old Customs", //
    "Gildmere",
    "Merchant Hill",
    "Cinder Yards",
    "Ashgrove", //
    "Highgate Park",
    "Larkspur",
    "Reedmoor",
    "Northfield", //
    "Willowmere",
    "Crestview",
    "Stonebridge",
    "Bellhaven",
};

const char* const kStreets[] = { "Amberly", "Brisco", "Calloway", "Dunmere", "Elsworth", "Fenwick", "Garrow", "Halvard",
    "Iverly", "Juniper", "Kestrel", "Larchmont", "Morrow", "Norland", "Orrin", "Pellham", "Quarry", "Rowan", "Sable",
    "Thistle", "Umberly", "Wexley", "Yarrow", "Zeller", "Cobbler", "Tanner", "Mariner", "Cooper" };
const char* const kStreetKinds[] = { "Street", "Avenue", "Place", "Lane", "Row" };

const char* const kFirstNames[] = { "Mara", "Tobin", "Elise", "Dorian", "Priya", "Caleb", "Ines", "Rafferty", "Noor",
    "Lucian", "Sabine", "Oren", "Talia", "Marek", "Yvette", "Bram", "Celeste", "Idris", "Wren", "Anselm" };
const char* const kLastNames[] = { "Ashcombe", "Brightwell", "Corrigan", "Delacourt", "Everly", "Farrow", "Greystone",
    "Holloway", "Ivers", "Jessop", "Kimbrell", "Lockhart", "Merriweather", "Northcott", "Osgood", "Pemberton",
    "Quillan", "Rushmore", "Stanhope", "Thorne" };

struct Brokerage
{
    std::int64_t id;
    const char* name;
    const char* url;
    const char* shortName;
    int hue; // of the brand colour its palette is drawn around, in degrees
};
// The brokerages the market's agents work for, in the order agents are spread over them.
const Brokerage kBrokerages[] = {
    { 11, "Harbourlight Realty", "https://harbourlight.example", "Harbourlight", 205 },
    { 12, "Keystone & Vale", "https://keystone-vale.example", "Keystone", 28 },
    { 13, "Northgate Homes", "https://northgate-homes.example", "Northgate", 262 },
    { 14, "Copperfield Partners", "https://copperfield.example", "Copperfield", 14 },
    { 15, "Lumen Properties", "https://lumen-properties.example", "Lumen", 46 },
    { 16, "Brightwater Estates", "https://brightwater.example", "Brightwater", 176 },
};
// The demo agent's brokerage, which lists nothing of the market.
const Brokerage kDemoBrokerage { kDemoBrokerageId, "Veltmoor Realty", "https://veltmoor.example", "Veltmoor", 152 };

// "#rrggbb" of a hue in degrees (any turn), a saturation and a value from 0 to 1.
QString hexColor(int hue, double saturation, double value)
{
    const double h = ((hue % 360) + 360) % 360 / 60.0;
    const double chroma = value * saturation;
    const double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = value - chroma;
    double rgb[3] = { 0, 0, 0 };
    const int sector = static_cast<int>(h);
    const int major[] = { 0, 1, 1, 2, 2, 0 };
    const int minor[] = { 1, 0, 2, 1, 0, 2 };
    rgb[major[sector]] = chroma;
    rgb[minor[sector]] = x;
    QString text = QStringLiteral("#");
    for (double channel : rgb)
        text += QStringLiteral("%1").arg(static_cast<int>(std::lround((channel + m) * 255)), 2, 16, QLatin1Char('0'));
    return text;
}

// A brokerage's colours: its brand colour and chart series around its hue, tones of it for the
// median, the plain values and alternating rows, and set-apart hues for the building types.
QJsonObject paletteAround(int hue)
{
    return QJsonObject {
        { "color0", hexColor(hue, 0.78, 0.78) },
        { "color1", hexColor(hue + 60, 0.70, 0.95) },
        { "color2", hexColor(hue + 120, 0.62, 0.82) },
        { "color3", hexColor(hue + 180, 0.66, 0.90) },
        { "color4", hexColor(hue + 240, 0.55, 0.80) },
        { "color5", hexColor(hue + 300, 0.58, 0.92) },
        { "median", hexColor(hue, 0.85, 0.45) },
        { "normal", hexColor(hue, 0.08, 0.76) },
        { "odd", hexColor(hue, 0.10, 0.86) },
        { "even", hexColor(hue, 0.45, 0.90) },
        { "coop", hexColor(hue + 200, 0.72, 0.88) },
        { "condo", hexColor(hue + 40, 0.80, 0.98) },
        { "townhouse1", hexColor(hue + 340, 0.72, 0.92) },
        { "townhouse2", hexColor(hue + 300, 0.50, 0.78) },
    };
}

struct StationPlan
{
    const char* name;
    double lat; // offsets from the centre, in degrees
    double lng;
    const char* routes[10];
};
const StationPlan kStations[] = {
    { "Quayside Terminal", -0.055, -0.035, { "1", "2", nullptr } },
    { "Canal Market", -0.050, -0.012, { "A", "C", "E" } },
    { "Millbrook Road", -0.052, 0.012, { "4", "5", nullptr } },
    { "Saltmarsh", -0.048, 0.036, { "L", nullptr, nullptr } },
    { "Lantern Wharf", -0.032, -0.033, { "1", nullptr, nullptr } },
    { "Foundry Row", -0.030, -0.010, { "F", "M", nullptr } },
    { "Ferrygate Pier", -0.028, 0.014, { "6", nullptr, nullptr } },
    { "Ropewalk", -0.030, 0.035, { "J", "Z", nullptr } },
    { "Tidewater", -0.012, -0.034, { "2", "3", nullptr } },
    { "Clocktower Square", -0.010, -0.011, { "N", "Q", "R" } },
    { "Eastbank", -0.008, 0.013, { "4", "5", "6" } },
    { "Old Customs House", -0.011, 0.036, { "GS", nullptr, nullptr } },
    { "Gildmere", 0.010, -0.034, { "1", "2", "3" } },
    { "Merchant Hill", 0.012, -0.012, { "B", "D", nullptr } },
    { "Cinder Yards", 0.009, 0.012, { "7", nullptr, nullptr } },
    { "Ashgrove", 0.011, 0.034, { "G", nullptr, nullptr } },
    { "Highgate Park", 0.030, -0.035, { "A", "C", nullptr } },
    { "Larkspur Avenue", 0.031, -0.011, { "Q", nullptr, nullptr } },
    { "Reedmoor", 0.029, 0.013, { "4", "6", nullptr } },
    { "Northfield", 0.032, 0.036, { "W", nullptr, nullptr } },
    { "Willowmere", 0.050, -0.033, { "1", nullptr, nullptr } },
    { "Crestview", 0.052, -0.012, { "E", "M", nullptr } },
    { "Stonebridge", 0.049, 0.012, { "2", "5", nullptr } },
    { "Bellhaven", 0.053, 0.035, { "FS", "L", nullptr } },
    // The hub in the middle of town: more lines than one row of a phone's station row holds.
    { "Grand Junction", -0.001, 0.001, { "1", "2", "3", "A", "C", "E", "N", "Q", "R", "7" } },
};

// Every status and every property type the app knows, so each shows up in any market.
const int kStatusCodes[]
    = { 0, 25, 50, 100, 200, 240, 300, 400, 500, 600, 640, 810, 820, 824, 830, 840, 850, 860, 999 };
const int kPropertyTypes[] = { 0, 100, 400, 530, 540, 550, 560, 580, 600 };

QString propertyTypeWord(int code)
{
    switch (code) {
    case 100:
        return QStringLiteral("Commercial");
    case 400:
        return QStringLiteral("Rental");
    case 530:
        return QStringLiteral("Condop");
    case 540:
        return QStringLiteral("Condo");
    case 550:
        return QStringLiteral("Co-op");
    case 560:
    case 580:
        return QStringLiteral("Townhouse");
    case 600:
        return QStringLiteral("Land");
    default:
        return QStringLiteral("Other");
    }
}

bool isClosed(int status)
{
    return status == 400 || status == 500 || status == 840 || status == 850;
}

// A listing whose header reads it closed (sold or rented), against its last ask: its price history's last
// step is its closing. One an administrator orphaned after it closed reads as on the market, against its
// previous ask, so its last step stays an ask.
bool closesOnItsLastStep(int status)
{
    return status == 400 || status == 500;
}

// Rented, or rented before an administrator orphaned the listing: the closings of a rental.
bool isRentalClosing(int status)
{
    return status == 400 || status == 840;
}

// A closed deal closes as its kind does: a sale is sold (500, orphaned 850), a rental rented (400,
// orphaned 840). Every other status stands for either kind.
int closingOfKind(int status, bool rental)
{
    switch (status) {
    case 400:
    case 500:
        return rental ? 400 : 500;
    case 840:
    case 850:
        return rental ? 840 : 850;
    default:
        return status;
    }
}

// Active, with an accepted offer or in contract: the listing holds its home on the market.
bool isOnMarket(int status)
{
    return status == 100 || status == 200 || status == 240;
}

// A house's listings name no unit: the house is listed as one home whatever its units.
template <typename Building> size_t homesOf(const Building& building)
{
    return building.typeCode == 560 ? 1u : static_cast<size_t>(std::max(1, building.units));
}

template <typename Building> int homesPerFloor(const Building& building)
{
    return std::max(1, building.units / std::max(1, building.floors));
}

// Building features, one bit each.
enum Feature : std::uint32_t {
    Doorman = 1u << 0,
    Elevator = 1u << 1,
    Gym = 1u << 2,
    Pool = 1u << 3,
    Rooftop = 1u << 4,
    Garage = 1u << 5,
    Laundry = 1u << 6,
    Storage = 1u << 7,
    BikeStorage = 1u << 8,
    Pets = 1u << 9,
    Prewar = 1u << 10,
    Garden = 1u << 11,
    Concierge = 1u << 12,
    PackageRoom = 1u << 13,
    ColdStorage = 1u << 14,
    LiveInSuper = 1u << 15,
    NewDevelopment = 1u << 16,
    Playroom = 1u << 17,
    MediaRoom = 1u << 18,
    CornerLot = 1u << 19,
};

QString timestamp(const QDate& day, int minuteOfDay)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
        + QStringLiteral("%1:%2:00.000+0000")
              .arg(minuteOfDay / 60 % 24, 2, 10, QLatin1Char('0'))
              .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'));
}

QString isoDay(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString clockText(int minuteOfDay)
{
    const int hour = minuteOfDay / 60 % 24;
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(twelve)
        .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString dollars(std::int64_t amount)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QLatin1Char('$') + english.toString(static_cast<qlonglong>(amount));
}

// A townhouse's frontage in feet, from its number alone (no draw of the market's sequence): even
// numbers under 24 feet, odd ones 24 feet and over, so both sides of the line every width chart draws
// are always there.
int townhouseWidth(std::int64_t id)
{
    return id % 2 == 0 ? 16 + int(id / 2 % 8) : 24 + int(id / 2 % 9);
}

bool isTownhouse(int typeCode)
{
    return typeCode == 560 || typeCode == 580;
}

// The demo brokerage's own agents (not the demo agent, whose listings are seeded apart): they co-list
// some of the market's listings, so the brokerage's management charts have listings to count.
constexpr int kDemoBrokerageAgents = 4;
constexpr std::int64_t kFirstDemoBrokerageAgentId = 5900;

// The slug of a record's links ("/results#listing/<slug>"): the text's ASCII letters and digits in lower
// case, then the record's id. The app's link routes take letters and digits only, so a slug holds nothing
// else. The texts end in a letter (a street's kind or a unit's letter), so the id that follows is read off
// unambiguously and no two records of a kind share a slug.
QString linkSlug(const QString& text, std::int64_t id)
{
    QString slug;
    for (const QChar c : text.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            slug += c;
    }
    return slug + QString::number(id);
}

QString photo(const char* kind, std::int64_t id, int n)
{
    return QString::fromLatin1(kSamplePhotoOrigin)
        + QStringLiteral("/photos/%1/%2/%3.png").arg(QLatin1String(kind)).arg(id).arg(n);
}

QJsonArray point(double lat, double lng)
{
    return QJsonArray { lat, lng };
}

double rounded(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

double milesBetween(double lat1, double lng1, double lat2, double lng2)
{
    const double dLat = (lat2 - lat1) * 69.0;
    const double dLng = (lng2 - lng1) * 69.0 * std::cos(lat1 * M_PI / 180.0);
    return std::sqrt(dLat * dLat + dLng * dLng);
}

} // namespace

QDate sampleMarketDay()
{
    return referenceDay();
}

SampleMarketGenerator::SampleMarketGenerator(int listingCount)
{
    const int count = listingCount > 0 ? listingCount : kFullMarket;
    planNeighborhoods();
    planBuildings(std::max(12, count / 8));
    placeOnStreets();
    planListings(count);
}

std::optional<QJsonObject> sampleBrokerage(std::int64_t id)
{
    const Brokerage* found = id == kDemoBrokerage.id ? &kDemoBrokerage : nullptr;
    for (const Brokerage& brokerage : kBrokerages) {
        if (brokerage.id == id)
            found = &brokerage;
    }
    if (!found)
        return std::nullopt;
    return QJsonObject {
        { "id", static_cast<qint64>(found->id) },
        { "name", QString::fromUtf8(found->name) },
        { "display_name", QString::fromUtf8(found->name) },
        { "short_name", QString::fromUtf8(found->shortName) },
        { "aliases", QJsonArray() },
        { "url", QString::fromUtf8(found->url) },
        { "colors", paletteAround(found->hue) },
    };
}

QString SampleMarketGenerator::cityName()
{
    return QStringLiteral("Port Averell");
}

void SampleMarketGenerator::planNeighborhoods()
{
    // A grid of cells whose shared corners are moved a little, so neighbours still meet without gaps.
    SampleRandom random(0x5EEDC0DEull);
    const double cellLat = kLatSpan / kRows;
    const double cellLng = kLngSpan / kColumns;
    std::vector<std::array<double, 2>> corners((kRows + 1) * (kColumns + 1));
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            const bool edge = r == 0 || c == 0 || r == kRows || c == kColumns;
            const double jitterLat = edge ? 0 : random.real(-0.12, 0.12) * cellLat;
            const double jitterLng = edge ? 0 : random.real(-0.12, 0.12) * cellLng;
            corners[static_cast<size_t>(r * (kColumns + 1) + c)]
                = { kCenterLat - kLatSpan / 2 + r * cellLat + jitterLat,
                      kCenterLng - kLngSpan / 2 + c * cellLng + jitterLng };
        }
    }
    auto corner = [&](int r, int c) { return corners[static_cast<size_t>(r * (kColumns + 1) + c)]; };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int index = r * kColumns + c;
            NeighborhoodRecord record;
            record.id = 100 + index;
            record.name = QString::fromLatin1(kNeighborhoodNames[index]);
            record.group = QString::fromLatin1(kGroups[c]);
            record.city = cityName();
            QJsonArray boundary;
            for (const auto& [cr, cc] : { std::pair { r, c }, { r, c + 1 }, { r + 1, c + 1 }, { r + 1, c }, { r, c } })
                boundary.append(point(corner(cr, cc)[0], corner(cr, cc)[1]));
            const double latMin = kCenterLat - kLatSpan / 2 + r * cellLat;
            const double lngMin = kCenterLng - kLngSpan / 2 + c * cellLng;
            m_cells.push_back({ latMin, latMin + cellLat, lngMin, lngMin + cellLng });
            record.doc = QJsonObject {
                { "id", static_cast<qint64>(record.id) },
                { "name", record.name },
                { "group", record.group },
                { "city", record.city },
                { "boundary", boundary },
                { "center", point(latMin + cellLat / 2, lngMin + cellLng / 2) },
            };
            m_neighborhoods.push_back(std::move(record));
        }
    }
}

void SampleMarketGenerator::planBuildings(int count)
{
    SampleRandom random(0xB111D1E5ull);
    const int streetCount = static_cast<int>(std::size(kStreets));
    std::set<std::pair<int, int>> addresses;
    for (int i = 0; i < count; ++i) {
        BuildingPlan building;
        building.id = i + 1;
        building.neighborhood = random.uniform(0, kRows * kColumns - 1);
        const auto& cell = m_cells[static_cast<size_t>(building.neighborhood)];
        // The middle of the cell: the corners move by at most 12% of a side, so this stays inside.
        building.lat = rounded(cell[0] + (cell[1] - cell[0]) * random.real(0.2, 0.8), 7);
        building.lng = rounded(cell[2] + (cell[3] - cell[2]) * random.real(0.2, 0.8), 7);
        building.street = random.uniform(0, streetCount * 5 - 1);
        building.number = 2 * random.uniform(1, 300) + (i % 2);
        // Two buildings never share an address (they would read as one, name and all): a later one drawn
        // onto a taken number moves up the street on its side. The draws stay as they were, so every
        // other building keeps its address.
        while (!addresses.insert({ building.street, building.number }).second)
            building.number += 2;
        const int kind = random.uniform(0, 9);
        building.typeCode = kind < 4 ? 540 : kind < 7 ? 550 : kind < 8 ? 530 : kind < 9 ? 400 : 560;
        building.floors = building.typeCode == 560 ? random.uniform(3, 5) : random.uniform(5, 48);
        building.units = building.typeCode == 560 ? random.uniform(1, 4) : building.floors * random.uniform(2, 8);
        building.yearBuilt = random.chance(0.35) ? random.uniform(1890, 1939) : random.uniform(1950, 2025);
        std::uint32_t features = 0;
        for (int bit = 0; bit < 20; ++bit) {
            if (random.chance(bit < 2 ? 0.6 : 0.35))
                features |= 1u << bit;
        }
        if (building.yearBuilt < 1940)
            features |= Prewar;
        else
            features &= ~static_cast<std::uint32_t>(Prewar);
        if (building.yearBuilt >= 2022)
            features |= NewDevelopment;
        building.features = features;
        building.seed = random.next();
        m_buildings.push_back(std::move(building));
    }
}

void SampleMarketGenerator::planListings(int count)
{
    SampleRandom random(0x11571265ull);
    const int statusCount = static_cast<int>(std::size(kStatusCodes));
    const int typeCount = static_cast<int>(std::size(kPropertyTypes));
    // The homes of each building that a listing has on the market.
    std::vector<QSet<QString>> listedHomes(m_buildings.size());
    for (int i = 0; i < count; ++i) {
        ListingPlan listing;
        listing.id = i + 1;
        listing.building = static_cast<size_t>(random.uniform(0, static_cast<int>(m_buildings.size()) - 1));
        const size_t drawnBuilding = listing.building;
        listing.rental = random.chance(m_buildings[drawnBuilding].typeCode == 400 ? 0.9 : 0.35);
        // Most listings are on the market; the rest spread over the other statuses.
        const int roll = random.uniform(0, 99);
        listing.statusCode = roll < 45 ? 100
            : roll < 55                ? 200
            : roll < 62                ? 240
            : roll < 75                ? (listing.rental ? 400 : 500)
            : roll < 82                ? 300
                                       : kStatusCodes[random.uniform(0, statusCount - 1)];
        listing.typeCode = listing.rental && random.chance(0.7) ? 400 : m_buildings[drawnBuilding].typeCode;
        if (random.chance(0.03))
            listing.typeCode = kPropertyTypes[random.uniform(0, typeCount - 1)];
        // The first listings take each status and each type in turn.
        if (i < statusCount)
            listing.statusCode = kStatusCodes[i];
        if (i < typeCount)
            listing.typeCode = kPropertyTypes[i];
        if (i % 2 == 1 && i < 2 * typeCount)
            listing.rental = !listing.rental;
        if (listing.typeCode == 400)
            listing.rental = true;
        // Each of the first listings shows its status, so a closed one takes the kind its status closes:
        // a rented listing is a rental, a sold one a sale (of a home, when its turn drew the rental type).
        if (i < statusCount && isClosed(listing.statusCode)) {
            listing.rental = isRentalClosing(listing.statusCode);
            if (!listing.rental && listing.typeCode == 400)
                listing.typeCode = 540;
        }
        listing.statusCode = closingOfKind(listing.statusCode, listing.rental);
        // A home is on the market once at a time, so a building never lists more homes at once than it
        // has: a listing on the market that drew a building with every home already listed goes to the
        // next building with one free. Moving it draws nothing, so the rest of the market stays as drawn.
        const bool onMarket = isOnMarket(listing.statusCode);
        if (onMarket) {
            for (size_t step = 0; step < m_buildings.size(); ++step) {
                const size_t candidate = (listing.building + step) % m_buildings.size();
                if (size_t(listedHomes[candidate].size()) < homesOf(m_buildings[candidate])) {
                    listing.building = candidate;
                    break;
                }
            }
            if (size_t(listedHomes[listing.building].size()) >= homesOf(m_buildings[listing.building]))
                listing.statusCode = 300; // no home free anywhere: an earlier listing that expired
        }
        // A listing moved takes its new building's type, but a sale never takes the rental type.
        if (listing.building != drawnBuilding && listing.typeCode == m_buildings[drawnBuilding].typeCode
            && i >= typeCount && (listing.rental || m_buildings[listing.building].typeCode != 400))
            listing.typeCode = m_buildings[listing.building].typeCode;
        const BuildingPlan& building = m_buildings[listing.building];

        listing.beds = listing.typeCode == 600 ? 0 : random.uniform(0, 5);
        listing.baths = listing.typeCode == 600 ? 0 : std::max(1.0, 0.5 * random.uniform(2, 2 + 2 * listing.beds));
        listing.sqft = listing.typeCode == 600 ? random.uniform(2000, 9000)
                                               : 420 + listing.beds * random.uniform(280, 420) + random.uniform(0, 250);
        const double areaFactor = 0.75 + 0.04 * static_cast<double>(building.neighborhood % 12);
        if (listing.rental) {
            listing.price
                = static_cast<std::int64_t>(std::round(listing.sqft * random.real(3.2, 6.8) * areaFactor / 25)) * 25;
        } else {
            listing.price
                = static_cast<std::int64_t>(std::round(listing.sqft * random.real(850, 2100) * areaFactor / 1000))
                * 1000;
        }
        listing.firstPrice = listing.price;
        if (random.chance(0.4)) {
            const double change = random.real(-0.12, 0.06);
            const std::int64_t step = listing.rental ? 25 : 1000;
            listing.firstPrice = std::max<std::int64_t>(
                step, static_cast<std::int64_t>(std::round(listing.price / (1 + change) / step)) * step);
        }
        listing.listDaysAgo = random.uniform(isClosed(listing.statusCode) ? 60 : 1, 900);
        listing.listMinute = 9 * 60 + random.uniform(0, 9 * 60);
        if (isClosed(listing.statusCode))
            listing.saleDaysAfter = random.uniform(14, std::min(listing.listDaysAgo, 400));
        listing.floor = std::min(building.floors, random.uniform(1, std::max(1, building.floors)));
        // The homes of a floor are lettered from A, as many as the floor has.
        const int letter = random.uniform(0, 7) % homesPerFloor(building);
        listing.unit = building.typeCode == 560 ? QString() : QString::number(listing.floor) + QChar(u'A' + letter);
        if (onMarket && listedHomes[listing.building].contains(listing.unit)) {
            // Another listing has this home on the market: the listing is of the next home free.
            const int homes = static_cast<int>(homesOf(building));
            const int drawn = (listing.floor - 1) * homesPerFloor(building) + letter;
            for (int k = 1; k < homes; ++k) {
                const int other = (drawn + k) % homes;
                const int floor = other / homesPerFloor(building) + 1;
                const QString unit = QString::number(floor) + QChar(u'A' + other % homesPerFloor(building));
                if (!listedHomes[listing.building].contains(unit)) {
                    listing.floor = floor;
                    listing.unit = unit;
                    break;
                }
            }
        }
        if (isOnMarket(listing.statusCode))
            listedHomes[listing.building].insert(listing.unit);
        listing.agent = random.uniform(0, kAgentCount - 1);
        listing.photos = random.uniform(3, 6);
        listing.seed = random.next();
        m_buildings[listing.building].listings.push_back(m_listings.size());
        m_listings.push_back(std::move(listing));
    }
}

QString SampleMarketGenerator::streetName(const BuildingPlan& building)
{
    const int streets = static_cast<int>(std::size(kStreets));
    return QLatin1String(kStreets[building.street % streets]) + QLatin1Char(' ')
        + QLatin1String(kStreetKinds[building.street / streets % 5]);
}

QString SampleMarketGenerator::address(const BuildingPlan& building) const
{
    return QString::number(building.number) + QLatin1Char(' ') + streetName(building);
}

void SampleMarketGenerator::placeOnStreets()
{
    std::vector<MapGeography::Neighborhood> areas;
    for (const NeighborhoodRecord& record : m_neighborhoods) {
        if (auto area = MapGeography::neighborhoodFrom(record.name, record.doc))
            areas.push_back(std::move(*area));
    }
    if (areas.size() != m_neighborhoods.size())
        return;
    // The grid the map draws over the city; its names come from where the buildings stand.
    const MapGeography map = MapGeography::streetGrid(cityName(), std::move(areas));
    using Stretch = MapGeography::Stretch;
    const std::vector<Stretch> stretches = map.drawnStretches();
    if (stretches.empty())
        return;
    const double metre = 1.0 / map.metresPerWorldUnit();
    // Where a building put by a stretch stands: this far from the line's middle, and this far at least
    // from the lines that cross it, so that the stretch is the line nearest to it.
    constexpr double kSetBack = 25;
    constexpr double kFromCorner = 45;
    constexpr double kFarthestMove = 700;

    std::map<Stretch, QString> named;
    // A stretch takes one street's name; an avenue's stretches next to each other one name too, as
    // their names would overlap along it.
    auto free = [&](const Stretch& stretch, const QString& name) {
        for (int step = stretch.avenue ? -1 : 0; step <= (stretch.avenue ? 1 : 0); ++step) {
            const auto it = named.find({ stretch.avenue, stretch.line, stretch.block + step });
            if (it != named.end() && it->second != name)
                return false;
        }
        return true;
    };
    auto placeBy = [&](const Stretch& stretch, QPointF from) {
        const auto [a, b] = map.stretchEnds(stretch);
        if (stretch.avenue) {
            // Beside the avenue, on the side the building was on.
            const double y = std::clamp(from.y(), a.y() + kFromCorner * metre, b.y() - kFromCorner * metre);
            return QPointF(a.x() + (from.x() < a.x() ? -kSetBack : kSetBack) * metre, y);
        }
        // North of the street, so its marker stands above the street's name rather than over it.
        const double x = std::clamp(from.x(), a.x() + kFromCorner * metre, b.x() - kFromCorner * metre);
        return QPointF(x, a.y() - kSetBack * metre);
    };

    // In the order the buildings were drawn, so a smaller market's buildings stand where the same
    // buildings of a larger one do. A building already by a free stretch of its kind of street stays
    // where it is; any other moves to the nearest one in its own neighborhood.
    for (BuildingPlan& building : m_buildings) {
        const QString street = streetName(building);
        const bool avenue = street.endsWith(QLatin1String(" Avenue"));
        const QPointF at = worldPoint(building.lat, building.lng);
        const auto nearest = map.nearestStretch(at);
        if (nearest && nearest->avenue == avenue && free(*nearest, street)) {
            named[*nearest] = street;
            continue;
        }
        const auto& ring = map.neighborhoods()[static_cast<size_t>(building.neighborhood)].outline;
        const QPolygonF outline(QList<QPointF>(ring.begin(), ring.end()));
        // The stretches of its kind of street near it, nearest first; where those are all taken (a
        // crowded neighborhood of the full market), any stretch of its neighborhood.
        auto candidates = [&](bool nearby) {
            std::vector<std::pair<double, Stretch>> found;
            for (const Stretch& stretch : stretches) {
                const auto [a, b] = map.stretchEnds(stretch);
                const double distance = segmentDistance(at, a, b);
                if (!nearby || (stretch.avenue == avenue && distance <= kFarthestMove * metre))
                    found.emplace_back(distance, stretch);
            }
            std::sort(found.begin(), found.end());
            return found;
        };
        for (const bool nearby : { true, false }) {
            bool placed = false;
            for (const auto& [distance, stretch] : candidates(nearby)) {
                const QPointF by = placeBy(stretch, at);
                if (!free(stretch, street) || !outline.containsPoint(by, Qt::OddEvenFill)
                    || map.nearestStretch(by) != stretch)
                    continue;
                const auto [latitude, longitude] = latitudeLongitude(by);
                building.lat = rounded(latitude, 7);
                building.lng = rounded(longitude, 7);
                named[stretch] = street;
                placed = true;
                break;
            }
            if (placed)
                break;
        }
    }
}

namespace {

// Where a street comes in the alphabetical list of the city's streets, by name and then kind. The land
// records number their blocks in that order and the lots by the house number, so that the order of block
// and lot, in which the market's lists give their addresses, is the order of the addresses.
// Recorded sales as the land records list them: the oldest closing first (the app shows them the other
// way round, the newest first), closings of one day by their number.
QJsonArray oldestFirst(const QJsonArray& sales)
{
    std::vector<QJsonObject> ordered;
    ordered.reserve(static_cast<size_t>(sales.size()));
    for (const QJsonValue& sale : sales)
        ordered.push_back(sale.toObject());
    std::stable_sort(ordered.begin(), ordered.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const QString left = a.value("sale_date").toString();
        const QString right = b.value("sale_date").toString();
        return left != right ? left < right : a.value("id").toInteger() < b.value("id").toInteger();
    });
    QJsonArray result;
    for (const QJsonObject& sale : ordered)
        result.append(sale);
    return result;
}

int setAside(int /*drawn*/, int value)
{
    return value;
}

int streetRank(int street)
{
    static const std::vector<int> ranks = [] {
        const int streets = static_cast<int>(std::size(kStreets));
        const int count = streets * static_cast<int>(std::size(kStreetKinds));
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            order[static_cast<size_t>(i)] = i;
        auto text = [=](int i) {
            return QLatin1String(kStreets[i % streets]) + QLatin1Char(' ') + QLatin1String(kStreetKinds[i / streets % 5]);
        };
        std::sort(order.begin(), order.end(), [&](int a, int b) { return text(a) < text(b); });
        std::vector<int> rankOf(static_cast<size_t>(count));
        for (int rank = 0; rank < count; ++rank)
            rankOf[static_cast<size_t>(order[static_cast<size_t>(rank)])] = rank;
        return rankOf;
    }();
    return street >= 0 && static_cast<size_t>(street) < ranks.size() ? ranks[static_cast<size_t>(street)] : 0;
}

} // namespace

QString SampleMarketGenerator::listingSlug(const ListingPlan& listing) const
{
    const BuildingPlan& building = m_buildings[listing.building];
    QString text = address(building);
    if (!listing.unit.isEmpty())
        text += QLatin1Char(' ') + listing.unit;
    return linkSlug(text, listing.id);
}

QJsonObject SampleMarketGenerator::agentObject(int agent) const
{
    const int firsts = static_cast<int>(std::size(kFirstNames));
    const int lasts = static_cast<int>(std::size(kLastNames));
    const QString first = QString::fromLatin1(kFirstNames[agent % firsts]);
    const QString last = QString::fromLatin1(kLastNames[(agent / firsts + agent) % lasts]);
    const Brokerage& brokerage = kBrokerages[agent % std::size(kBrokerages)];
    const QString domain = QString::fromLatin1(brokerage.url).mid(8);
    return QJsonObject {
        { "id", 5000 + agent },
        { "first_name", first },
        { "last_name", last },
        { "initials", QString(first.at(0)) + last.at(0) },
        { "email", first.toLower() + QLatin1Char('.') + last.toLower() + QLatin1Char('@') + domain },
        { "phone", QStringLiteral("(555) 01%1-%2").arg(agent % 10).arg(1000 + agent * 37 % 9000) },
        { "agent_image", photo("agent", 5000 + agent, 1) },
        { "brokerage_id", static_cast<qint64>(brokerage.id) },
        { "brokerage_name", QString::fromLatin1(brokerage.name) },
    };
}

QJsonArray SampleMarketGenerator::stationsNear(double lat, double lng) const
{
    std::vector<std::pair<double, size_t>> byDistance;
    for (size_t i = 0; i < std::size(kStations); ++i) {
        byDistance.emplace_back(
            milesBetween(lat, lng, kCenterLat + kStations[i].lat, kCenterLng + kStations[i].lng), i);
    }
    std::partial_sort(byDistance.begin(), byDistance.begin() + 3, byDistance.end());
    QJsonArray stations;
    for (size_t k = 0; k < 3; ++k) {
        const StationPlan& station = kStations[byDistance[k].second];
        QJsonObject object { { "station_name", QString::fromLatin1(station.name) },
            { "distance", QString::number(byDistance[k].first, 'f', 2) } };
        int n = 1;
        for (const char* route : station.routes) {
            if (route)
                object.insert(QStringLiteral("route_%1").arg(n++), QString::fromLatin1(route));
        }
        stations.append(object);
    }
    return stations;
}

namespace {

// A building's listings carry the building's rules (financing, flip tax, subletting, board approval), which
// the building screen shows from its first listing. They are the listing's own, so they come from its full
// record, which draws from the listing's own seed and moves no other draw of the market.
QJsonObject withBuildingRules(QJsonObject summary, const QJsonObject& fullListing)
{
    for (const char* key : { "max_financing_pct", "flip_tax_pct", "flip_tax_amount", "flip_tax_description",
             "number_of_shares", "parents_for_kids", "subletting_allowed", "renting_allowed", "board_approval",
             "sponsored" }) {
        const QString name = QLatin1String(key);
        if (fullListing.contains(name))
            summary.insert(name, fullListing.value(name));
    }
    return summary;
}

} // namespace

QJsonObject SampleMarketGenerator::listingSummary(const ListingPlan& listing) const
{
    const BuildingPlan& building = m_buildings[listing.building];
    const QString street = address(building);
    return QJsonObject {
        { "id", static_cast<qint64>(listing.id) },
        { "slug", listingSlug(listing) },
        { "listing_price", static_cast<qint64>(listing.price) },
        { "status_code", listing.statusCode },
        { "sale_or_rental", listing.rental ? QStringLiteral("R") : QStringLiteral("S") },
        { "property_type_code", listing.typeCode },
        { "num_bedrooms", listing.beds },
        { "num_baths", listing.baths },
        { "sqft", listing.sqft },
        { "address_with_unit", listing.unit.isEmpty() ? street : street + QStringLiteral(" #") + listing.unit },
        { "nh", m_neighborhoods[static_cast<size_t>(building.neighborhood)].name },
        { "main_img", photo("listing", listing.id, 1) },
        { "location", point(building.lat, building.lng) },
        { "building_id", static_cast<qint64>(building.id) },
    };
}

// One listing's record in the making: its plan and where it stands, the draws it is made from, and what
// an earlier step worked out for a later one. Each step draws from the listing's streams in turn, so
// make() runs them in this order, always.
struct SampleMarketGenerator::ListingMaker
{
    ListingMaker(const SampleMarketGenerator& market, size_t index)
        : market(market)
        , index(index)
        , plan(market.m_listings.at(index))
        , building(market.m_buildings[plan.building])
        , neighborhood(market.m_neighborhoods[static_cast<size_t>(building.neighborhood)])
        , random(plan.seed)
        // What the detail screens need beyond the first draws comes from a stream of its own, so the
        // records drawn before stay as they were.
        , extra(plan.seed ^ 0x9e3779b97f4a7c15ULL)
        , id(plan.id)
        , street(market.address(building))
        , withUnit(plan.unit.isEmpty() ? street : street + QStringLiteral(" #") + plan.unit)
        , listDay(referenceDay().addDays(-plan.listDaysAgo))
        , sale(!plan.rental)
        , coop(plan.typeCode == 550 || plan.typeCode == 530)
    {
    }

    QJsonObject make()
    {
        QJsonObject doc;
        addFacts(doc);
        addMoney(doc);
        addFeatures(doc);
        addRules(doc);
        addAgents(doc);
        addPhotos(doc);
        addOpenHouses(doc);
        addUnitHistory(doc);
        // The status history and the change the header shows follow the price path the unit history drew:
        // both histories name the same previous ask, and the change is the last step of that path.
        addHistory(doc);
        addParties(doc);
        addNeighbours(doc);
        return doc;
    }

    void addFacts(QJsonObject& doc);
    void addMoney(QJsonObject& doc);
    void addFeatures(QJsonObject& doc);
    void addRules(QJsonObject& doc);
    void addAgents(QJsonObject& doc);
    void addPhotos(QJsonObject& doc);
    void addHistory(QJsonObject& doc);
    void addOpenHouses(QJsonObject& doc);
    void addUnitHistory(QJsonObject& doc);
    void addPastDeals(QJsonArray& unitSales, QJsonArray& unitRentals);
    QJsonObject ownHistory();
    void addParties(QJsonObject& doc);
    void addNeighbours(QJsonObject& doc);

    const SampleMarketGenerator& market;
    const size_t index;
    const ListingPlan& plan;
    const BuildingPlan& building;
    const NeighborhoodRecord& neighborhood;
    SampleRandom random;
    SampleRandom extra;
    const qint64 id;
    const QString street;
    const QString withUnit;
    const QDate listDay;
    const bool sale;
    const bool coop;
    // Worked out by the money step, shown again in the history.
    std::int64_t hoa = 0;
    std::int64_t tax = 0;
    // The first listing agent, worked out by the agents step; the open houses name them.
    QJsonObject agent;
    // The listing's asks, oldest first, each with its day, as its own unit history shows them; the last
    // is the price asked now (for a closed listing, the price it closed at). Worked out by ownHistory().
    std::vector<std::pair<double, QDate>> pricePath;
};

QJsonObject SampleMarketGenerator::listing(size_t index) const
{
    return ListingMaker(*this, index).make();
}

// What the listing is and where: its price, type, rooms, building, address and dates.
void SampleMarketGenerator::ListingMaker::addFacts(QJsonObject& doc)
{
    doc.insert("id", id);
    doc.insert("slug", market.listingSlug(plan));
    doc.insert("listing_price", static_cast<qint64>(plan.price));
    doc.insert("price", dollars(plan.price));
    doc.insert("listing_price_per_sqft", rounded(static_cast<double>(plan.price) / plan.sqft, 2));
    doc.insert("status_code", plan.statusCode);
    doc.insert("sale_or_rental", plan.rental ? QStringLiteral("R") : QStringLiteral("S"));
    doc.insert("property_type_code", plan.typeCode);
    doc.insert("property_type", propertyTypeWord(plan.typeCode));
    doc.insert("num_bedrooms", plan.beds);
    doc.insert("num_baths", plan.baths);
    doc.insert("num_rooms", plan.typeCode == 600 ? 0 : plan.beds + 2 + random.uniform(0, 1));
    doc.insert("sqft", plan.sqft);
    doc.insert("floor_number", plan.floor);
    doc.insert("year_built", building.yearBuilt);
    if (isTownhouse(plan.typeCode))
        doc.insert("width", townhouseWidth(building.typeCode == 560 ? building.id : id));
    doc.insert("building_id", static_cast<qint64>(building.id));
    doc.insert("nh", neighborhood.name);
    doc.insert("canonical_neighborhood_name", neighborhood.name);
    doc.insert("neighborhood_id", static_cast<qint64>(neighborhood.id));
    doc.insert("address_with_unit", withUnit);
    doc.insert("address_with_unit_hashed", withUnit);
    doc.insert("address", street);
    doc.insert("unit_number", plan.unit);
    doc.insert("location", point(building.lat, building.lng));
    doc.insert("latitude", QString::number(building.lat, 'f', 7));
    doc.insert("longitude", QString::number(building.lng, 'f', 7));
    doc.insert("link", QStringLiteral("https://www.port-averell-homes.example/listings/%1").arg(id));
    doc.insert("list_date", timestamp(listDay, plan.listMinute));
    if (plan.saleDaysAfter >= 0) {
        const QDate saleDay = listDay.addDays(plan.saleDaysAfter);
        doc.insert("sale_date", timestamp(saleDay, 12 * 60));
        if (sale)
            doc.insert(
                "recorded_closing_url", QStringLiteral("https://records.port-averell.example/closings/%1").arg(id));
    }
}

void SampleMarketGenerator::ListingMaker::addMoney(QJsonObject& doc)
{
    // Money. The monthlies a sale shows are its carrying charges, the common charges (or maintenance) and
    // the taxes shown beside them, so that the figure is their sum; a house pays no common charges, so its
    // monthlies are its taxes. The mortgage is the calculator's to add. The charge is drawn for a house too,
    // so every later draw of the listing stays as it was.
    const bool house = plan.typeCode == 560 || plan.typeCode == 580;
    const std::int64_t charges = sale && plan.typeCode != 600 && plan.typeCode != 100
        ? static_cast<std::int64_t>(std::round(plan.sqft * random.real(0.8, 2.2) / 10)) * 10
        : 0;
    hoa = house ? 0 : charges;
    tax = sale ? static_cast<std::int64_t>(std::round(plan.price * random.real(0.008, 0.014) / 12)) : 0;
    doc.insert("hoa_fee", static_cast<qint64>(hoa));
    doc.insert("real_estate_tax", static_cast<qint64>(tax));
    doc.insert("pct_tax_deductable", coop ? random.uniform(30, 55) : 0);
    doc.insert("monthly_payment", static_cast<double>(plan.rental ? plan.price : hoa + tax));
    const bool taxBenefit = sale && random.chance(0.15);
    doc.insert("must_have_tax_benefit", taxBenefit);
    doc.insert("tax_benefit_desc",
        taxBenefit ? QStringLiteral("A twenty-year abatement on the city's share of the property tax.") : QString());
}

void SampleMarketGenerator::ListingMaker::addFeatures(QJsonObject& doc)
{
    // Building and unit features: the first group as the search filters name them, the second as the
    // listing's amenities do.
    auto has = [&](Feature feature) { return (building.features & feature) != 0; };
    doc.insert("must_have_doorman", has(Doorman));
    doc.insert("must_have_elevator", has(Elevator));
    doc.insert("must_have_gym", has(Gym));
    doc.insert("must_have_pool", has(Pool));
    doc.insert("must_have_rooftop", has(Rooftop));
    doc.insert("must_have_garage", has(Garage));
    doc.insert("must_have_building_laundry", has(Laundry));
    doc.insert("must_allow_pets", has(Pets));
    doc.insert("must_be_prewar", has(Prewar));
    doc.insert("new_development", has(NewDevelopment));
    const bool unitLaundry = random.chance(0.4);
    const bool fireplace = random.chance(0.15);
    const bool outdoor = random.chance(0.25);
    doc.insert("must_have_unit_laundry", unitLaundry);
    doc.insert("must_have_fireplace", fireplace);
    doc.insert("must_have_outdoor_space", outdoor);
    doc.insert("building_garage", has(Garage));
    doc.insert("building_storage", has(Storage));
    doc.insert("building_bike_storage", has(BikeStorage));
    doc.insert("building_doorman", has(Doorman));
    doc.insert("building_elevator", has(Elevator));
    doc.insert("building_gym", has(Gym));
    doc.insert("building_laundry", has(Laundry));
    doc.insert("building_pets", has(Pets));
    doc.insert("building_pool", has(Pool));
    doc.insert("building_prewar", has(Prewar));
    doc.insert("building_rooftop", has(Rooftop));
    doc.insert("garden", has(Garden));
    doc.insert("concierge", has(Concierge));
    doc.insert("package_room", has(PackageRoom));
    doc.insert("cold_storage", has(ColdStorage));
    doc.insert("playroom", has(Playroom));
    doc.insert("media_room", has(MediaRoom));
    doc.insert("live_in_super", has(LiveInSuper));
    doc.insert("unit_laundry", unitLaundry);
    doc.insert("has_fireplace", fireplace);
    doc.insert("unit_terrace", outdoor && random.chance(0.5));
    doc.insert("unit_balcony", outdoor && random.chance(0.5));
    const bool topFloor = plan.floor == building.floors && building.floors > 4;
    doc.insert("penthouse", topFloor);
    doc.insert("full_floor", topFloor && random.chance(0.5));
    for (const char* key : { "loft", "central_ac", "dishwasher", "multilevel", "den", "foyer", "library",
             "pilates_studio", "yoga_studio", "guest_suites", "lounge", "unit_library", "dining_room",
             "formal_dining_room", "billiards_room", "catering_kitchen", "screening_room", "conference_room",
             "porte_cochere", "automated_parking", "electric_car_chargers", "spa", "virtual_doorman", "dog_care" }) {
        doc.insert(QLatin1String(key), random.chance(0.2));
    }
    for (const char* key : { "north_exposure", "south_exposure", "east_exposure", "west_exposure", "central_park_view",
             "park_view", "skyline_view", "water_view", "galley_kitchen", "eat_in_kitchen" }) {
        doc.insert(QLatin1String(key), random.chance(0.3));
    }
}

void SampleMarketGenerator::ListingMaker::addRules(QJsonObject& doc)
{
    // Building rules.
    doc.insert("max_financing_pct", coop ? static_cast<double>(random.uniform(5, 9) * 10) : 90.0);
    doc.insert("flip_tax_pct", coop ? rounded(random.real(1, 3), 1) : 0.0);
    doc.insert("flip_tax_amount", coop ? static_cast<double>(random.uniform(0, 3) * 5000) : 0.0);
    doc.insert("flip_tax_description", coop ? QStringLiteral("Paid by the seller.") : QString());
    doc.insert("number_of_shares", coop ? random.uniform(80, 900) : 0);
    doc.insert("parents_for_kids", random.chance(0.5));
    doc.insert("subletting_allowed", random.chance(0.5));
    doc.insert("renting_allowed", !coop || random.chance(0.3));
    doc.insert("board_approval", coop);
    doc.insert("sponsored", sale && random.chance(0.1));
}

void SampleMarketGenerator::ListingMaker::addAgents(QJsonObject& doc)
{
    // The listing agents; commission terms are for brokers only (the answers drop them for others).
    agent = market.agentObject(plan.agent);
    QJsonArray agents { agent };
    if (random.chance(0.3))
        agents.append(market.agentObject((plan.agent + 1 + random.uniform(0, kAgentCount - 2)) % kAgentCount));
    // Every ninth listing is co-listed by an agent of the demo brokerage; the listing stays its own
    // brokerage's.
    if (id % 9 == 4) {
        const int k = static_cast<int>(id / 9 % kDemoBrokerageAgents);
        const QString first = QString::fromLatin1(kFirstNames[(k * 7 + 3) % std::size(kFirstNames)]);
        const QString last = QString::fromLatin1(kLastNames[(k * 5 + 2) % std::size(kLastNames)]);
        agents.append(QJsonObject {
            { "id", static_cast<qint64>(kFirstDemoBrokerageAgentId + k) },
            { "first_name", first },
            { "last_name", last },
            { "initials", QString(first.at(0)) + last.at(0) },
            { "email", first.toLower() + QLatin1Char('.') + last.toLower() + QStringLiteral("@veltmoor.example") },
            { "phone", QStringLiteral("(555) 019-%1").arg(2000 + k * 111) },
            { "agent_image", photo("agent", kFirstDemoBrokerageAgentId + k, 1) },
            { "brokerage_id", static_cast<qint64>(kDemoBrokerage.id) },
            { "brokerage_name", QString::fromLatin1(kDemoBrokerage.name) },
        });
    }
    doc.insert("agents", agents);
    doc.insert("agent_first_name", agent.value("first_name"));
    doc.insert("agent_last_name", agent.value("last_name"));
    doc.insert("agent_email", agent.value("email"));
    doc.insert("agent_phone", agent.value("phone"));
    doc.insert("agent_image", agent.value("agent_image"));
    const Brokerage& brokerage = kBrokerages[static_cast<size_t>(plan.agent) % std::size(kBrokerages)];
    doc.insert("brokerage_name", QString::fromLatin1(brokerage.name));
    doc.insert("brokerage_url", QString::fromLatin1(brokerage.url));
    doc.insert("brokerage_id", static_cast<qint64>(brokerage.id));
    doc.insert("coexclusive", random.chance(0.1));
    doc.insert("commission_amount", plan.rental ? 0.0 : rounded(random.uniform(4, 12) * 0.25, 2));
    doc.insert("commission_total", plan.rental ? 0.0 : rounded(random.uniform(16, 24) * 0.25, 2));
    doc.insert("commission_type", plan.rental ? QStringLiteral("Tenant Pays") : QStringLiteral("Percentage"));
    doc.insert("commission_remarks",
        random.chance(0.5) ? QStringLiteral("Co-broke welcome; contact the listing agent.") : QString());
}

void SampleMarketGenerator::ListingMaker::addPhotos(QJsonObject& doc)
{
    // Photos: a front view, rooms, and last the floor plan.
    QJsonArray images;
    QJsonArray withoutPlans;
    for (int n = 1; n <= plan.photos; ++n) {
        images.append(photo("listing", id, n));
        withoutPlans.append(photo("listing", id, n));
    }
    // The app tells a floor plan from a photo by its file name alone, so the plan is numbered after
    // the photos rather than starting again at 1.
    images.append(photo("floorplan", id, plan.photos + 1));
    doc.insert("image_list_original", images);
    doc.insert("image_list_large", images);
    doc.insert("image_list_without_floorplans", withoutPlans);
    doc.insert("main_img", photo("listing", id, 1));

    doc.insert("marketing_description",
        QStringLiteral("%1 %2 in %3 with %4 square feet on the %5 floor of a %6-storey building built in %7.")
            .arg(
                plan.beds == 0 ? QStringLiteral("A bright studio") : QStringLiteral("A %1-bedroom home").arg(plan.beds))
            .arg(plan.rental ? QStringLiteral("for rent") : QStringLiteral("for sale"))
            .arg(neighborhood.name)
            .arg(plan.sqft)
            .arg(plan.floor)
            .arg(building.floors)
            .arg(building.yearBuilt));
}

void SampleMarketGenerator::ListingMaker::addHistory(QJsonObject& doc)
{
    // Price and status history, oldest first.
    QJsonArray history;
    auto historyEntry = [&](int n, std::int64_t price, int status, const QDate& day) {
        history.append(QJsonObject {
            { "id", id * 10 + n },
            { "listing_id", QString::number(id) },
            { "price", static_cast<qint64>(price) },
            { "property_tax", static_cast<qint64>(tax) },
            { "maintenance", static_cast<qint64>(hoa) },
            { "status_code", status },
            { "created_at", timestamp(day, plan.listMinute) },
        });
    };
    // Listed at the first ask, then each later ask on its day. A closed listing's last step is its closing,
    // recorded with the closing's status; any other status is recorded at the price asked now.
    const bool closed = closesOnItsLastStep(plan.statusCode);
    const size_t asks = closed && pricePath.size() > 1 ? pricePath.size() - 1 : pricePath.size();
    int entries = 0;
    for (size_t k = 0; k < asks; ++k)
        historyEntry(++entries, static_cast<std::int64_t>(pricePath[k].first), 100, pricePath[k].second);
    const int span = plan.saleDaysAfter >= 0 ? plan.saleDaysAfter : plan.listDaysAgo;
    if (plan.statusCode != 100)
        historyEntry(++entries, plan.price, plan.statusCode, listDay.addDays(std::max(2, span)));
    doc.insert("history", history);

    // The change the listing header shows: the last step of the path, against the previous ask (for a
    // closed listing, its closing against its last ask).
    double change = 0;
    if (pricePath.size() > 1) {
        const double previous = pricePath[pricePath.size() - 2].first;
        change = rounded((pricePath.back().first - previous) / previous, 4);
    }
    doc.insert("price_percent_change", change);
}

void SampleMarketGenerator::ListingMaker::addOpenHouses(QJsonObject& doc)
{
    // Open houses: coming ones for listings on the market, none for the rest.
    QJsonArray openHouses;
    QJsonArray openHouseDates;
    if ((plan.statusCode == 100 || plan.statusCode == 200) && random.chance(0.6)) {
        const int count = random.uniform(1, 3);
        const QDate firstSunday = referenceDay().addDays(7 - referenceDay().dayOfWeek() + 7 * random.uniform(1, 8));
        auto addOpenHouse = [&](int k, SampleRandom& draw) {
            const QDate day = firstSunday.addDays(7 * k);
            const int start = (11 + draw.uniform(0, 4)) * 60;
            const int end = start + 90;
            const QString startTime = timestamp(day, start);
            openHouses.append(QJsonObject {
                { "id", id * 10 + k + 1 },
                { "listing_id", QString::number(id) },
                { "listing_agent_id", QString::number(agent.value("id").toInteger()) },
                { "start_time", startTime },
                { "end_time", timestamp(day, end) },
                // The day as the listing's open-house badge writes it ("Sun, Jan 10"), so the list of open
                // houses and the badge read alike.
                { "date", QLocale(QLocale::English).toString(day, QStringLiteral("ddd, MMM d")) },
                { "start_string", clockText(start) },
                { "end_string", clockText(end) },
                { "public", k != 2 },
                { "by_appointment_only", k == 2 },
                { "remarks", k == 2 ? QStringLiteral("By appointment with the listing agent.") : QString() },
            });
            openHouseDates.append(startTime);
        };
        for (int k = 0; k < count; ++k)
            addOpenHouse(k, random);
        // Some listings show open houses every week for a while: more than the detail screen lists.
        if (extra.chance(0.15)) {
            const int total = extra.uniform(6, 9);
            for (int k = count; k < total; ++k)
                addOpenHouse(k, extra);
        }
    }
    // No "next_open_house" text: one written at seeding names a day that passes while the market is kept
    // (a badge of Dec 27 on Dec 31). The app finds the next one among "open_house_dates" by its own clock.
    doc.insert("open_houses", openHouses);
    doc.insert("open_house_dates", openHouseDates);
}

void SampleMarketGenerator::ListingMaker::addUnitHistory(QJsonObject& doc)
{
    // Earlier sales and rentals of the same unit, then the listing's own.
    QJsonArray unitSales;
    QJsonArray unitRentals;
    addPastDeals(unitSales, unitRentals);
    (plan.rental ? unitRentals : unitSales).append(ownHistory());
    doc.insert(
        "unit", QJsonObject { { "history", QJsonObject { { "sales", unitSales }, { "rentals", unitRentals } } } });
}

void SampleMarketGenerator::ListingMaker::addPastDeals(QJsonArray& unitSales, QJsonArray& unitRentals)
{
    const int pastDeals = random.uniform(0, 2);
    for (int k = 0; k < pastDeals; ++k) {
        const bool wasRental = random.chance(0.5);
        const QDate day = listDay.addDays(-random.uniform(400, 3000) - 3000 * k);
        const std::int64_t price = std::max<std::int64_t>(
            wasRental ? 500 : 50000, static_cast<std::int64_t>(plan.price * random.real(0.6, 0.95)));
        // An earlier listing is one of the market's own listings of the building, where it has another.
        qint64 pastId = 900000 + id * 3 + k;
        QString pastText = withUnit;
        if (building.listings.size() > 1) {
            const ListingPlan& other
                = market.m_listings[building.listings[(static_cast<size_t>(k) + 1 + static_cast<size_t>(id))
                    % building.listings.size()]];
            if (other.id != id) {
                pastId = other.id;
                pastText = other.unit.isEmpty() ? street : street + QStringLiteral(" #") + other.unit;
            }
        }
        QJsonObject deal {
            { "sort_date", isoDay(day) },
            { "listings", QJsonArray { QJsonObject { { "id", pastId }, { "text", pastText } } } },
            { "activity",
                QJsonArray {
                    QJsonObject { { "price", static_cast<double>(price) }, { "title", QStringLiteral("Listed") },
                        { "time", isoDay(day) }, { "terminus", false }, { "links", QJsonArray() },
                        { "pct_change", 0.0 }, { "pct_change_text", QString() } },
                    QJsonObject { { "price", static_cast<double>(price) },
                        { "title", wasRental ? QStringLiteral("Rented") : QStringLiteral("Sold") },
                        { "time", isoDay(day.addDays(45)) }, { "terminus", true },
                        { "links",
                            QJsonArray { QJsonObject { { "link_text", QStringLiteral("Recorded closing") },
                                { "url",
                                    QStringLiteral("https://records.port-averell.example/closings/%1")
                                        .arg(pastId) } } } },
                        { "pct_change", -2.5 }, { "pct_change_text", QStringLiteral("below the asking price") } },
                } },
        };
        (wasRental ? unitRentals : unitSales).append(deal);
    }
}

    // The listing's own history: listed, then its price changes, the last of them to the price asked now; a
    // few units have changed hands so often that their history runs past what a detail row shows, and one
    // listing's link has no address. Each change is drawn as a cut of the asking price, then the cuts are
    // scaled so that they lead from the first price to the current one.
QJsonObject SampleMarketGenerator::ListingMaker::ownHistory()
{
    int changes = extra.chance(0.06) ? extra.uniform(21, 26) : extra.uniform(0, 4);
    if (changes == 0 && plan.firstPrice != plan.price)
        changes = 1;
    const double first = plan.firstPrice != plan.price ? static_cast<double>(plan.firstPrice)
                                                        : static_cast<double>(plan.price) * (1 + 0.01 * changes);
    std::vector<double> cuts;
    double drawn = 0;
    for (int k = 0; k < changes; ++k) {
        cuts.push_back(extra.real(0.005, 0.03));
        drawn += std::log(1 - cuts.back());
    }
    // The whole way from the first price to the current one, as a sum of logarithms.
    const double way = std::log(static_cast<double>(plan.price) / first);
    double price = first;
    pricePath.clear();
    pricePath.emplace_back(std::round(price), listDay);
    const bool closed = closesOnItsLastStep(plan.statusCode);
    const int closingDay = plan.saleDaysAfter >= 0 ? std::max(2, plan.saleDaysAfter) : plan.listDaysAgo;
    QJsonArray activity;
    activity.append(QJsonObject { { "price", std::round(price) }, { "title", QStringLiteral("Listed") },
        { "time", isoDay(listDay) }, { "terminus", false },
        { "links",
            QJsonArray { QJsonObject { { "link_text", QStringLiteral("Listing record") },
                { "url",
                    id % 97 == 5
                        ? QString()
                        : QStringLiteral("https://records.port-averell.example/listings/%1").arg(id) } } } },
        { "pct_change", 0.0 }, { "pct_change_text", QString() } });
    for (int k = 0; k < changes; ++k) {
        const double previous = price;
        price = k + 1 == changes ? static_cast<double>(plan.price)
                                 : price * std::exp(std::log(1 - cuts[static_cast<size_t>(k)]) * way / drawn);
        const double change = (std::round(price) - std::round(previous)) / std::round(previous);
        // A closed listing's last step is its closing, on the closing's day; every ask before it comes
        // before that day.
        const bool closing = closed && k + 1 == changes;
        const QDate day = closing ? listDay.addDays(closingDay)
                                  : listDay.addDays(std::min(closed ? closingDay - 1 : plan.listDaysAgo, 3 * (k + 1)));
        pricePath.emplace_back(std::round(price), day);
        const QString title = !closing ? QStringLiteral("Price changed")
            : plan.rental              ? QStringLiteral("Rented")
                                       : QStringLiteral("Sold");
        activity.append(QJsonObject { { "price", std::round(price) }, { "title", title },
            { "time", isoDay(day) }, { "terminus", false },
            { "links", QJsonArray() }, { "pct_change", std::round(change * 1000) / 10 },
            { "pct_change_text", QStringLiteral("price change") } });
    }
    return QJsonObject { { "sort_date", isoDay(listDay) },
        { "listings", QJsonArray { QJsonObject { { "id", id }, { "text", withUnit } } } },
        { "activity", activity } };
}

void SampleMarketGenerator::ListingMaker::addParties(QJsonObject& doc)
{
    // The parties of a recorded sale.
    QJsonArray parties;
    if (sale && plan.saleDaysAfter >= 0) {
        auto party = [&](int who) {
            return QJsonObject {
                { "name",
                    QStringLiteral("%1 %2")
                        .arg(QLatin1String(kFirstNames[static_cast<size_t>(who) % std::size(kFirstNames)]))
                        .arg(QLatin1String(kLastNames[static_cast<size_t>(who / 3) % std::size(kLastNames)])) },
                { "address1", street },
                { "address2", plan.unit.isEmpty() ? QString() : QStringLiteral("Unit ") + plan.unit },
                { "city", cityName() },
                { "state", QStringLiteral("PA") },
                { "zip", QStringLiteral("0%1").arg(4100 + building.neighborhood) },
                { "country", QStringLiteral("US") },
            };
        };
        // The first buyer and seller are drawn as they always were; how many more parties a sale names and
        // counts comes from the listing's own number, so no other figure of the listing changes.
        QJsonArray buyers { party(random.uniform(0, 399)) };
        QJsonArray sellers { party(random.uniform(0, 399)) };
        SampleRandom more(static_cast<std::uint64_t>(id) * 0x2545F4914F6CDD1Dull + 17);
        const int namedBuyers = more.uniform(1, 3);
        const int namedSellers = more.uniform(1, 3);
        while (buyers.size() < namedBuyers)
            buyers.append(party(more.uniform(0, 399)));
        while (sellers.size() < namedSellers)
            sellers.append(party(more.uniform(0, 399)));
        const int totalBuyers = namedBuyers + (more.chance(0.3) ? more.uniform(1, 4) : 0);
        const int totalSellers = namedSellers + (more.chance(0.3) ? more.uniform(1, 4) : 0);
        parties.append(QJsonObject {
            { "buyers", buyers },
            { "sellers", sellers },
            { "total_buyers", totalBuyers },
            { "total_sellers", totalSellers },
            { "unit_number", plan.unit },
            { "price", static_cast<qint64>(plan.price) },
            { "sale_date", isoDay(listDay.addDays(plan.saleDaysAfter)) },
        });
        // Some sales were of several units together: the land records list each unit's part.
        if (more.chance(0.15)) {
            parties.append(QJsonObject {
                { "buyers", buyers },
                { "sellers", QJsonArray { party(more.uniform(0, 399)) } },
                { "total_buyers", totalBuyers },
                { "total_sellers", 1 },
                { "unit_number", plan.unit.isEmpty() ? QStringLiteral("B") : plan.unit + QStringLiteral("B") },
                { "price", static_cast<qint64>(std::round(plan.price * more.real(0.3, 0.6))) },
                { "sale_date", isoDay(listDay.addDays(plan.saleDaysAfter)) },
            });
        }
    }
    doc.insert("parties", parties);
}

void SampleMarketGenerator::ListingMaker::addNeighbours(QJsonObject& doc)
{
    doc.insert("nearby_stations", market.stationsNear(building.lat, building.lng));
    doc.insert("tags", QJsonArray());
    doc.insert("recommendations", QJsonArray());

    // Neighbours in the building, and similar listings: same neighborhood, same side of the market.
    // How many of each a listing shows varies: up to twenty in the building and a dozen similar ones.
    const qsizetype inBuildingCap = extra.uniform(0, 20);
    const qsizetype similarCap = extra.uniform(0, 12);
    QJsonArray inBuilding;
    for (size_t other : building.listings) {
        if (other != index && inBuilding.size() < inBuildingCap)
            inBuilding.append(market.listingSummary(market.m_listings[other]));
    }
    doc.insert("other_listings_in_building", inBuilding);
    QJsonArray similar;
    for (size_t step = 1; step < market.m_listings.size() && similar.size() < similarCap && step < 400; ++step) {
        const ListingPlan& other = market.m_listings[(index + step) % market.m_listings.size()];
        if (other.rental == plan.rental && market.m_buildings[other.building].neighborhood == building.neighborhood)
            similar.append(market.listingSummary(other));
    }
    doc.insert("similar_listings", similar);
}

// A closing as the land records hold it. The records are uneven, and each sale varies by its own listing
// number (no draw of the market's random sequence, so every other figure stays as it was): some name no
// buyer, no seller or neither, some have no recorded document, some are transfers at a nominal price
// ("Non-Market"), some have no price per square foot, and a house has no apartment number.
QJsonObject SampleMarketGenerator::recordedSale(const ListingPlan& listing, const QString& street) const
{
    const QDate day = referenceDay().addDays(-listing.listDaysAgo + listing.saleDaysAfter);
    const std::uint64_t mark = static_cast<std::uint64_t>(listing.id) * 2654435761u;
    const bool house = listing.typeCode == 560 || listing.typeCode == 580;
    const bool nominal = mark % 19 == 2;
    const double price = nominal ? static_cast<double>(10 + (mark % 5) * 6247) : static_cast<double>(listing.price);
    QJsonObject sale {
        { "id", static_cast<qint64>(listing.id) },
        { "listing_id", QString::number(listing.id) },
        { "address", street },
        { "apartment_number", house ? QString() : listing.unit },
        { "property_type_code", listing.typeCode },
        { "sale_date", isoDay(day) },
        { "gross_square_feet", listing.sqft },
        { "sale_price", price },
        { "sale_price_per_sqft", mark % 7 == 1 || nominal ? 0.0 : rounded(price / listing.sqft, 2) },
    };
    if (house) {
        const BuildingPlan& building = m_buildings[listing.building];
        sale.insert("width", townhouseWidth(building.typeCode == 560 ? building.id : listing.id));
    }
    if (mark % 9 != 4)
        sale.insert("document_url", QStringLiteral("https://records.port-averell.example/closings/%1").arg(listing.id));
    const bool neither = mark % 17 == 7;
    if (!neither && mark % 11 != 3)
        sale.insert("buyer_name",
            QStringLiteral("%1 %2")
                .arg(QLatin1String(kFirstNames[listing.seed % std::size(kFirstNames)]))
                .arg(QLatin1String(kLastNames[(listing.seed >> 8) % std::size(kLastNames)])));
    if (!neither && mark % 13 != 5)
        sale.insert("seller_name",
            QStringLiteral("%1 %2")
                .arg(QLatin1String(kFirstNames[(listing.seed >> 16) % std::size(kFirstNames)]))
                .arg(QLatin1String(kLastNames[(listing.seed >> 24) % std::size(kLastNames)])));
    return sale;
}

// Closings from before the market's listings began, which only the land records know: every tenth building
// has dozens of them, so its recorded-sales list is long enough to search; they are drawn from the building's
// number alone.
void SampleMarketGenerator::addLandRecordSales(
    QJsonArray& historicals, const BuildingPlan& plan, const QString& street) const
{
    if (plan.id % 10 != 3 || plan.units < 4)
        return;
    SampleRandom records(static_cast<std::uint64_t>(plan.id) * 0x9E3779B97F4A7C15ull + 41);
    const bool houses = plan.typeCode == 560 || plan.typeCode == 580;
    const int count = records.uniform(24, 48);
    for (int k = 0; k < count; ++k) {
        const int floor = records.uniform(1, std::max(1, plan.floors));
        const QString unit = houses ? QString() : QStringLiteral("%1%2").arg(floor).arg(QChar(u'A' + records.uniform(0, 5)));
        const int sqft = records.uniform(450, 2600);
        const bool nominal = records.chance(0.06);
        const double price = nominal ? static_cast<double>(records.uniform(1, 25000))
                                     : std::round(sqft * records.real(380, 1450) / 100) * 100;
        const bool perFoot = !nominal && !records.chance(0.1);
        QJsonObject sale {
            { "id", static_cast<qint64>(kFirstLandRecordSaleId + plan.id * 100 + k) },
            { "address", street },
            { "apartment_number", unit },
            { "property_type_code", plan.typeCode },
            { "sale_date", isoDay(referenceDay().addDays(-730 - records.uniform(0, 365 * 18))) },
            { "gross_square_feet", sqft },
            { "sale_price", price },
            { "sale_price_per_sqft", perFoot ? rounded(price / sqft, 2) : 0.0 },
        };
        if (!records.chance(0.12))
            sale.insert("document_url",
                QStringLiteral("https://records.port-averell.example/closings/%1").arg(sale.value("id").toInteger()));
        const bool buyer = !records.chance(0.15);
        const bool seller = !records.chance(0.15);
        const int who = records.uniform(0, 399);
        if (buyer)
            sale.insert("buyer_name",
                QStringLiteral("%1 %2")
                    .arg(QLatin1String(kFirstNames[static_cast<size_t>(who) % std::size(kFirstNames)]))
                    .arg(QLatin1String(kLastNames[static_cast<size_t>(who / 3) % std::size(kLastNames)])));
        if (seller)
            sale.insert("seller_name",
                QStringLiteral("%1 %2")
                    .arg(QLatin1String(kFirstNames[static_cast<size_t>(who + 7) % std::size(kFirstNames)]))
                    .arg(QLatin1String(kLastNames[static_cast<size_t>(who / 5 + 11) % std::size(kLastNames)])));
        historicals.append(sale);
    }
}

// Closings of co-ops, condos and townhouses in every one of the ten years before the market's day and in
// every quarter of the last three, so that every trend of the market reports has each type in each
// period whatever the market's size: the first building of each kind has them, drawn from its number
// alone.
void SampleMarketGenerator::addSalesOfEveryPeriod(QJsonArray& historicals, size_t index, const QString& street) const
{
    const BuildingPlan& plan = m_buildings[index];
    auto groupOf = [](int type) { return type == 550 || type == 530 ? 0 : type == 540 ? 1 : type == 560 ? 2 : -1; };
    const int group = groupOf(plan.typeCode);
    if (group < 0)
        return;
    for (size_t i = 0; i < index; ++i) {
        if (groupOf(m_buildings[i].typeCode) == group)
            return; // not the first of its kind
    }
    SampleRandom records(static_cast<std::uint64_t>(plan.id) * 0xD1B54A32D192ED03ull + 7);
    std::vector<QDate> days;
    const QDate today = referenceDay();
    // The middle of each of the last twelve quarters up to the market's day, then the middle of each
    // earlier year back to the tenth.
    const QDate quarterStart(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
    for (int q = 0; q < 12; ++q) {
        const QDate start = quarterStart.addMonths(-3 * q);
        const QDate middle = start.addDays(44);
        days.push_back(middle <= today ? middle : start);
    }
    for (int year = quarterStart.addMonths(-33).year() - 1; year > today.year() - 10; --year)
        days.emplace_back(year, 7, 1);
    const bool house = plan.typeCode == 560;
    for (size_t k = 0; k < days.size(); ++k) {
        const int sqft = house ? records.uniform(1800, 4200) : records.uniform(500, 2200);
        const double price = std::round(sqft * records.real(700, 1900) / 1000) * 1000;
        historicals.append(QJsonObject {
            { "id", static_cast<qint64>(kFirstLandRecordSaleId + plan.id * 100 + 60 + static_cast<qint64>(k)) },
            { "address", street },
            { "apartment_number",
                house ? QString() : QStringLiteral("%1%2").arg(records.uniform(1, std::max(1, plan.floors))).arg(QChar(u'A' + records.uniform(0, 5))) },
            { "property_type_code", plan.typeCode },
            { "sale_date", isoDay(days[k]) },
            { "gross_square_feet", sqft },
            { "sale_price", price },
            { "sale_price_per_sqft", rounded(price / sqft, 2) },
            { "document_url",
                QStringLiteral("https://records.port-averell.example/closings/%1")
                    .arg(kFirstLandRecordSaleId + plan.id * 100 + 60 + static_cast<qint64>(k)) },
        });
    }
}

QJsonObject SampleMarketGenerator::building(size_t index) const
{
    const BuildingPlan& plan = m_buildings.at(index);
    const NeighborhoodRecord& neighborhood = m_neighborhoods[static_cast<size_t>(plan.neighborhood)];
    SampleRandom random(plan.seed);
    const qint64 id = plan.id;
    const QString street = address(plan);
    const std::uint32_t f = plan.features;
    auto has = [&](Feature feature) { return (f & feature) != 0; };

    int activeSales = 0;
    int inContract = 0;
    int activeRentals = 0;
    double saleTotal = 0;
    double rentalTotal = 0;
    double contractTotal = 0;
    double saleArea = 0;
    QJsonArray current;
    QJsonArray past;
    QJsonArray historicals;
    for (size_t i : plan.listings) {
        const ListingPlan& listing = m_listings[i];
        // The blocks count sales and rentals apart: a rental in contract is no pending sale.
        if (listing.statusCode == 100 && !listing.rental) {
            ++activeSales;
            saleTotal += static_cast<double>(listing.price);
            saleArea += listing.sqft;
        } else if (listing.statusCode == 100) {
            ++activeRentals;
            rentalTotal += static_cast<double>(listing.price);
        } else if ((listing.statusCode == 200 || listing.statusCode == 240) && !listing.rental) {
            ++inContract;
            contractTotal += static_cast<double>(listing.price);
        }
        const bool onMarket = listing.statusCode == 100 || listing.statusCode == 200 || listing.statusCode == 240;
        if (onMarket && current.size() < 12)
            current.append(withBuildingRules(listingSummary(listing), this->listing(i)));
        else if (!onMarket && past.size() < 12)
            past.append(withBuildingRules(listingSummary(listing), this->listing(i)));
        if (!listing.rental && listing.saleDaysAfter >= 0)
            historicals.append(recordedSale(listing, street));
    }
    addLandRecordSales(historicals, plan, street);
    addSalesOfEveryPeriod(historicals, index, street);
    historicals = oldestFirst(historicals);

    // The outline: a small rectangle around the building's point.
    const double halfLat = 0.00018;
    const double halfLng = 0.00024;
    QJsonArray outline;
    for (const auto& [dLat, dLng] : { std::pair { -1, -1 }, { -1, 1 }, { 1, 1 }, { 1, -1 }, { -1, -1 } }) {
        outline.append(QJsonObject {
            { "lat", rounded(plan.lat + dLat * halfLat, 7) }, { "lng", rounded(plan.lng + dLng * halfLng, 7) } });
    }
    const QString name = plan.typeCode == 560
        ? street
        : QStringLiteral("The %1").arg(QLatin1String(kStreets[(plan.street + plan.number) % std::size(kStreets)]));
    const QString mainImage = photo("building", id, 1);
    const int area = plan.floors * random.uniform(3000, 9000);
    const double marketValue = area * random.real(120, 320);

    QJsonObject doc {
        { "id", id },
        { "slug", linkSlug(street, id) },
        { "name", name },
        { "display_name", name },
        { "address", street },
        { "display_address", street },
        { "nh", neighborhood.name },
        { "neighborhood_name", neighborhood.name },
        { "neighborhood_id", static_cast<qint64>(neighborhood.id) },
        { "neighborhood",
            QJsonObject { { "id", static_cast<qint64>(neighborhood.id) }, { "name", neighborhood.name } } },
        { "section_of_neighborhood", neighborhood.group },
        { "city", cityName() },
        { "property_type_code", QString::number(plan.typeCode) },
        { "building_type", propertyTypeWord(plan.typeCode) },
        { "description",
            QStringLiteral("A %1-storey %2 building of %3 homes in %4, built in %5.")
                .arg(plan.floors)
                .arg(propertyTypeWord(plan.typeCode).toLower())
                .arg(plan.units)
                .arg(neighborhood.name)
                .arg(plan.yearBuilt) },
        { "num_units", plan.units },
        { "num_stories", plan.floors },
        { "year_built", plan.yearBuilt },
        { "active_sales_count", activeSales },
        { "active_sales", activeSales },
        { "in_contract_sales_count", inContract },
        { "active_rentals", activeRentals },
        { "area", area },
        { "lot_area", area / plan.floors + random.uniform(0, 800) },
        // A fraction, as the building screen reads it: 0.12345 is 12.345 %.
        { "tax_rate", rounded(random.real(0.105, 0.135), 5) },
        // The active sales' price per square foot, shown under their average price.
        { "dollars_per_sq_ft", saleArea > 0 ? rounded(saleTotal / saleArea, 2) : 0.0 },
        { "built_far", rounded(random.real(2, 10), 2) },
        { "max_allowed_far", rounded(random.real(6, 12), 2) },
        { "total_market_value", QJsonArray { std::round(marketValue * 0.94), std::round(marketValue) } },
        { "assessed_value", QJsonArray { std::round(marketValue * 0.42), std::round(marketValue * 0.45) } },
        { "annual_tax", QJsonArray { std::round(marketValue * 0.045), std::round(marketValue * 0.048) } },
        { "dimensions", QJsonArray { random.uniform(25, 100), random.uniform(60, 120) } },
        { "lot_dimensions", QJsonArray { random.uniform(25, 100), random.uniform(80, 200) } },
        { "zoning", QStringLiteral("R%1").arg(random.uniform(5, 10)) },
        { "building_class", QStringLiteral("D%1").arg(random.uniform(1, 9)) },
        // The lot number a building once drew is still drawn and set aside, so that the building's later
        // figures stay as they were.
        { "block_and_lot",
            QStringLiteral("%1-%2").arg(1000 + streetRank(plan.street)).arg(setAside(random.uniform(1, 99), plan.number)) },
        { "school_district_code", QString::number(1 + plan.neighborhood / 4) },
        { "county_code", QStringLiteral("PA") },
        { "tax_class", QStringLiteral("2") },
        { "management_firm",
            QStringLiteral("%1 Management").arg(QLatin1String(kLastNames[id % std::size(kLastNames)])) },
        { "management_firm_phone", QStringLiteral("(555) 020-%1").arg(1000 + id % 9000) },
        { "management_firm_address", QStringLiteral("%1 Foundry Row, %2").arg(10 + id % 80).arg(cityName()) },
        { "front_desk_phone", QStringLiteral("(555) 030-%1").arg(1000 + id % 9000) },
        { "architect",
            QStringLiteral("%1 & %2 Architects")
                .arg(QLatin1String(kLastNames[(id * 3) % std::size(kLastNames)]))
                .arg(QLatin1String(kLastNames[(id * 7 + 1) % std::size(kLastNames)])) },
        { "developer",
            QStringLiteral("%1 Development").arg(QLatin1String(kLastNames[(id * 5) % std::size(kLastNames)])) },
        { "location", point(plan.lat, plan.lng) },
        { "latitude", QString::number(plan.lat, 'f', 7) },
        { "longitude", QString::number(plan.lng, 'f', 7) },
        { "coordinates", outline },
        { "color", QStringLiteral("#2f6fd6") },
        { "main_image", mainImage },
        { "main_img", mainImage },
        { "img", mainImage },
        { "image_list", QJsonArray { mainImage, photo("building", id, 2), photo("building", id, 3) } },
        { "building_garage", has(Garage) },
        { "building_storage", has(Storage) },
        { "building_rooftop", has(Rooftop) },
        { "building_prewar", has(Prewar) },
        { "building_pool", has(Pool) },
        { "building_pets", has(Pets) },
        { "building_laundry", has(Laundry) },
        { "building_gym", has(Gym) },
        { "building_elevator", has(Elevator) },
        { "building_doorman", has(Doorman) },
        { "building_bike_storage", has(BikeStorage) },
        { "has_outdoor_space", has(Garden) || has(Rooftop) },
        { "garden", has(Garden) },
        { "corner_lot", has(CornerLot) },
        { "nearby_stations", stationsNear(plan.lat, plan.lng) },
        { "historicals", historicals },
        { "active_and_in_contract_listings", current },
        { "past_listings", past },
        { "recommendations", QJsonArray() },
        { "tags", QJsonArray() },
    };
    // 0 when the building has no such listing.
    doc.insert("average_active_sale_price", activeSales > 0 ? std::round(saleTotal / activeSales) : 0.0);
    doc.insert("average_rental_price_raw", activeRentals > 0 ? std::round(rentalTotal / activeRentals) : 0.0);
    doc.insert("average_in_contract_sale_price", inContract > 0 ? std::round(contractTotal / inContract) : 0.0);
    // The summary of the building beside a listing reads this average after the counts of the active and
    // pending sales ("SALES: 3 ACTIVE | 1 PENDING | $2.1M AVG"), so it is theirs, not the closings'.
    doc.insert("average_sale_price_raw",
        activeSales + inContract > 0 ? std::round((saleTotal + contractTotal) / (activeSales + inContract)) : 0.0);
    addBuildingRecords(doc, plan, random, marketValue);
    if (isTownhouse(plan.typeCode))
        doc.insert("width", townhouseWidth(plan.id));
    return doc;
}

QJsonArray SampleMarketGenerator::headerCaseBuildings() const
{
    if (m_buildings.empty())
        return {};
    // The first generated building with listings lends its figures, photos and listings.
    size_t lender = 0;
    for (size_t i = 0; i < m_buildings.size(); ++i) {
        if (!m_buildings[i].listings.empty()) {
            lender = i;
            break;
        }
    }
    const QJsonObject base = building(lender);
    // Each building's sales have their own ids: a sale id names one sale of the market.
    const auto recordedSales = [&](qint64 firstId, int count, double lowest, double highest, double perFoot) {
        QJsonArray sales;
        for (int i = 0; i < count; ++i) {
            const double price = std::round(lowest + (highest - lowest) * i / std::max(1, count - 1));
            sales.append(QJsonObject {
                { "id", firstId + i },
                { "address", QStringLiteral("Recorded sale %1").arg(i + 1) },
                { "apartment_number", QStringLiteral("%1A").arg(i + 2) },
                { "sale_date", isoDay(referenceDay().addDays(-30 * (i + 1))) },
                { "gross_square_feet", 900 },
                { "sale_price", price },
                { "sale_price_per_sqft", perFoot > 0 ? perFoot : rounded(price / 900, 2) },
            });
        }
        return oldestFirst(sales);
    };
    const auto noBlocks = [](QJsonObject& doc) {
        for (const char* key : { "active_sales_count", "active_sales", "in_contract_sales_count", "active_rentals",
                 "average_active_sale_price", "average_rental_price_raw", "average_in_contract_sale_price",
                 "average_sale_price_raw" })
            doc.insert(QLatin1String(key), 0);
        doc.insert("historicals", QJsonArray());
        doc.insert("active_and_in_contract_listings", QJsonArray());
        doc.insert("past_listings", QJsonArray());
    };
    const auto noFacts = [](QJsonObject& doc) {
        for (const char* key : { "year_built", "num_units", "num_stories" })
            doc.insert(QLatin1String(key), QJsonValue());
    };

    QJsonArray cases;
    const auto add = [&](int offset, const QString& street, const std::function<void(QJsonObject&)>& change) {
        QJsonObject doc = base;
        const qint64 id = kFirstHeaderCaseId + offset;
        const QString address = QStringLiteral("%1 %2").arg(10 + 2 * offset).arg(street);
        doc.insert("id", id);
        doc.insert("slug", linkSlug(address, id));
        doc.insert("address", address);
        doc.insert("display_address", address);
        for (const char* key : { "location", "latitude", "longitude", "coordinates" })
            doc.remove(QLatin1String(key));
        change(doc);
        cases.append(doc);
    };
    add(0, QStringLiteral("Ondine Court"), [](QJsonObject& doc) {
        doc.remove("name");
        doc.remove("display_name");
    });
    add(1, QStringLiteral("Ondine Court"), noFacts);
    add(2, QStringLiteral("Ondine Court"), noBlocks);
    add(3, QStringLiteral("Ondine Court"), [&](QJsonObject& doc) {
        noBlocks(doc);
        noFacts(doc);
    });
    add(4, QStringLiteral("Ondine Court"), [&](QJsonObject& doc) {
        doc.insert("name", QStringLiteral("The Ondine Cooperative"));
        doc.insert("display_name", QStringLiteral("The Ondine Cooperative"));
        doc.insert("building_type", QStringLiteral("Co-Op Building"));
        doc.insert("property_type_code", QStringLiteral("550"));
        doc.insert("dollars_per_sq_ft", 1180.5);
        doc.insert("historicals", recordedSales(900000, 6, 640000, 1450000, 1150));
    });
    add(5, QStringLiteral("Ondine Court"), [&](QJsonObject& doc) {
        doc.insert("historicals", recordedSales(900100, 4, 10, 25000, 0));
        doc.insert("average_sale_price_raw", 0);
    });
    return cases;
}

// The public-record side of a building: links to the city's records, its valuation and tax figures,
// alterations, zoning, its account executive and, for some old buildings, landmark status. Drawn
// after every other figure of the building so that adding them changed none of those. Facts a
// building does not have are sent as null, the way the service sends them.
void SampleMarketGenerator::addBuildingRecords(
    QJsonObject& doc, const BuildingPlan& plan, SampleRandom& random, double marketValue) const
{
    const qint64 id = plan.id;
    const bool prewar = plan.yearBuilt < 1940;
    const auto orNull = [](bool present, const QJsonValue& value) { return present ? value : QJsonValue(); };
    const auto pair = [&](double current, double change) {
        return QJsonArray { std::round(current * (1 - change)), std::round(current) };
    };

    doc.insert("dob_url", QStringLiteral("https://records.port-averell.example/buildings/%1").arg(id));
    doc.insert("dof_tax_map_url", QStringLiteral("https://records.port-averell.example/tax-map/%1").arg(id));

    const double landShare = random.real(0.2, 0.4);
    doc.insert("land_market_value", pair(marketValue * landShare, 0.06));
    doc.insert("building_market_value", pair(marketValue * (1 - landShare), 0.06));
    doc.insert("limitations_and_exemptions", pair(marketValue * random.real(0.01, 0.05), 0.1));
    const double taxRate = doc.value("tax_rate").toDouble();
    doc.insert("tax_rates", QJsonArray { rounded(taxRate - random.real(0.0005, 0.003), 5), taxRate });

    const bool secondaryZoning = random.chance(0.4);
    const int commercialOverlay = random.uniform(1, 5);
    doc.insert("zoning_secondary", orNull(secondaryZoning, QStringLiteral("C1-%1").arg(commercialOverlay)));

    // Alterations: none for a new building, up to three otherwise, the last one the latest.
    QJsonArray altered;
    const int alterations = plan.yearBuilt >= 2015 ? 0 : random.uniform(0, 3);
    int year = plan.yearBuilt;
    for (int i = 0; i < alterations && year < 2024; ++i) {
        year = random.uniform(year + 1, std::min(2024, year + 40));
        altered.append(year);
    }
    doc.insert("years_altered", altered);
    doc.insert("year_last_altered", altered.isEmpty() ? QJsonValue() : altered.last());

    doc.insert("account_executive",
        QStringLiteral("%1 %2")
            .arg(QLatin1String(kFirstNames[(id * 11) % std::size(kFirstNames)]))
            .arg(QLatin1String(kLastNames[(id * 13 + 2) % std::size(kLastNames)])));
    doc.insert("account_executive_phone", QStringLiteral("(555) 040-%1").arg(1000 + id % 9000));

    const NeighborhoodRecord& neighborhood = m_neighborhoods[static_cast<size_t>(plan.neighborhood)];
    // Every draw is made for every building, in this order, so each building's figures stay the same.
    const bool landmark = random.chance(0.25);
    const bool historicDistrict = random.chance(0.5);
    const bool converted = random.chance(0.3);
    const bool fromWarehouse = random.chance(0.5);
    const int conversionYear = random.uniform(1975, 2005);
    doc.insert("landmark", orNull(prewar && landmark, QStringLiteral("Individual Landmark")));
    doc.insert("historic_district",
        orNull(prewar && historicDistrict, QStringLiteral("%1 Historic District").arg(neighborhood.name)));
    doc.insert("conversion_notes",
        orNull(prewar && converted,
            QStringLiteral("Converted from %1 to homes in %2")
                .arg(QLatin1String(fromWarehouse ? "a warehouse" : "offices"))
                .arg(conversionYear)));
    doc.insert("tax_benefit_desc",
        orNull(plan.yearBuilt >= 2010, QStringLiteral("421-a exemption until %1").arg(plan.yearBuilt + 15)));
}

} // namespace standin

/*
 * Supplies the app-wide values that need code at run time: screen measurements, shared formatters,
 * and fixed lists and lookup tables. The measurements are read from the device on each call, while
 * everything else sits in a function-local static that the first call builds and later calls
 * return by reference. The subway set, sort positions and badge colours are all built from one
 * route array, so their keys always agree.
 */
#include "Veltmoor/Constants/ConstantsValues.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/PercentFormatter.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "Veltmoor/Search/ISODateFormatter.h"
#include "VeltmoorUtils/DistanceToStationFormatter.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/Device.h"

namespace Constants {

// Nothing is cached here, so a caller that stores the result keeps the old width if the screen
// size changes later.
double ScreenWidth()
{
    return platform::Device::current().screenSize().width();
}

double ScreenHeight()
{
    return platform::Device::current().screenSize().height();
}

double StatusBarHeight()
{
    return platform::Device::current().statusBarHeight();
}

const QList<int>& townHouseCodes()
{
    static const QList<int> codes = { 580, 560 };
    return codes;
}

// The reference is mutable and shared, so a setting changed by one caller is still in force for
// the next. The language guards only the construction against simultaneous first calls, not later
// use.
DistanceToStationFormatter& sharedDistanceToStationFormatter()
{
    static DistanceToStationFormatter formatter;
    return formatter;
}

FullCurrencyFormatter& sharedFullCurrencyFormatter()
{
    static FullCurrencyFormatter formatter;
    return formatter;
}

PercentFormatter& Percent::Formatter()
{
    static PercentFormatter formatter;
    return formatter;
}

VeltmoorDateFormatter& Date::Formatter()
{
    static VeltmoorDateFormatter formatter;
    return formatter;
}

ElasticsearchDateFormatter& API::Elasticsearch::DateFormatter()
{
    static ElasticsearchDateFormatter formatter;
    return formatter;
}

ISODateFormatter& API::ISO::DateFormatter()
{
    static ISODateFormatter formatter;
    return formatter;
}

namespace Features {

// OutdoorSpace is also in the unit list, so a feature alone does not tell which of the two lists
// it came from.
const QList<EntityFeature>& Building()
{
    static const QList<EntityFeature> features = { EntityFeature::BikeStorage, EntityFeature::BuildingLaundry,
        EntityFeature::Doorman, EntityFeature::Elevator, EntityFeature::Garage, EntityFeature::Garden,
        EntityFeature::Gym, EntityFeature::OutdoorSpace, EntityFeature::Pets, EntityFeature::Pool,
        EntityFeature::Prewar, EntityFeature::Rooftop, EntityFeature::Storage };
    return features;
}

const QList<EntityFeature>& Unit()
{
    static const QList<EntityFeature> features
        = { EntityFeature::UnitLaundry, EntityFeature::OutdoorSpace, EntityFeature::Balcony, EntityFeature::Fireplace };
    return features;
}

} // namespace Features

namespace {

struct Route
{
    // Serves as the key in all three route tables, so it must be unique: a repeated name would
    // overwrite the earlier position and colour.
    const char* name;
    // A function pointer rather than a colour, so the array needs no QColor built at program
    // start; the colour is made when stationColors() calls it.
    const QColor& (*color)();
};

// In badge order.
const Route routes[] = {
    { "1", Colors::subway123Color },
    { "2", Colors::subway123Color },
    { "3", Colors::subway123Color },
    { "4", Colors::subway456Color },
    { "5", Colors::subway456Color },
    { "6", Colors::subway456Color },
    { "7", Colors::subway7Color },
    { "A", Colors::subwayACEColor },
    { "C", Colors::subwayACEColor },
    { "E", Colors::subwayACEColor },
    { "B", Colors::subwayBDFMColor },
    { "D", Colors::subwayBDFMColor },
    { "F", Colors::subwayBDFMColor },
    { "M", Colors::subwayBDFMColor },
    { "G", Colors::subwayGColor },
    { "N", Colors::subwayNQRColor },
    { "Q", Colors::subwayNQRColor },
    { "R", Colors::subwayNQRColor },
    { "W", Colors::subwayNQRColor },
    { "J", Colors::subwayJZColor },
    { "Z", Colors::subwayJZColor },
    { "L", Colors::subwayLColor },
    { "S", Colors::subwaySColor },
};

} // namespace

const QSet<QString>& subwayLines()
{
    static const QSet<QString> lines = [] {
        QSet<QString> set;
        for (const auto& route : routes)
            set.insert(QString::fromLatin1(route.name));
        return set;
    }();
    return lines;
}

const QHash<QString, int>& stationOrder()
{
    static const QHash<QString, int> order = [] {
        QHash<QString, int> hash;
        // Counting starts at 1, so "1" gets 1, "7" gets 7, "A" gets 8 and "S" gets 23.
        // QHash::value() gives 0 for an unknown route, which therefore never equals a real
        // position. Moving a row in the array changes the sort order.
        int position = 1;
        for (const auto& route : routes)
            hash.insert(QString::fromLatin1(route.name), position++);
        return hash;
    }();
    return order;
}

const QHash<QString, QColor>& stationColors()
{
    static const QHash<QString, QColor> colors = [] {
        QHash<QString, QColor> hash;
        for (const auto& route : routes)
            hash.insert(QString::fromLatin1(route.name), route.color());
        return hash;
    }();
    return colors;
}

// These are the routes that use subwayNQRColor, but the set is written out by hand: a route added
// to the array gets white letters unless it is added here too.
const QSet<QString>& blackLetterRoutes()
{
    static const QSet<QString> set
        = { QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("R"), QStringLiteral("W") };
    return set;
}

const QStringList& TableViewAlphabeticSections()
{
    static const QStringList sections = [] {
        QStringList list { QStringLiteral("#") };
        // Relies on the letters having consecutive codes, as in ASCII. With "#" at index 0, "A" is
        // at 1 and "Z" at 26.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            list.append(QString(QChar::fromLatin1(letter)));
        return list;
    }();
    return sections;
}

const QMap<int, QString>& contactGroups()
{
    static const QMap<int, QString> groups = [] {
        QMap<int, QString> map;
        // The bound is inclusive, giving eleven entries. The integer keys keep iteration numeric,
        // so "Group2" comes before "Group10", which sorting by name would reverse.
        for (int i = 0; i <= 10; ++i)
            map.insert(i, QStringLiteral("Group") + QString::number(i));
        return map;
    }();
    return groups;
}

const QList<Fraction>& fractions()
{
    // Thirds and sixths are cut to three decimals, so a computed 2.0 / 3 does not equal the stored
    // 0.666; matching them needs a tolerance of about 0.001.
    static const QList<Fraction> list = {
        { QStringLiteral("⅒"), 0.1 },
        { QStringLiteral("⅛"), 0.125 },
        { QStringLiteral("⅙"), 0.166 },
        { QStringLiteral("⅕"), 0.2 },
        { QStringLiteral("¼"), 0.25 },
        { QStringLiteral("⅓"), 0.333 },
        { QStringLiteral("⅜"), 0.375 },
        { QStringLiteral("⅖"), 0.4 },
        { QStringLiteral("½"), 0.5 },
        { QStringLiteral("⅗"), 0.6 },
        { QStringLiteral("⅝"), 0.625 },
        { QStringLiteral("⅔"), 0.666 },
        { QStringLiteral("¾"), 0.75 },
        { QStringLiteral("⅘"), 0.8 },
        { QStringLiteral("⅚"), 0.833 },
        { QStringLiteral("⅞"), 0.875 },
        { QStringLiteral("1"), 1 },
    };
    return list;
}

} // namespace Constants

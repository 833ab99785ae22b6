#pragma once

#include "Veltmoor/MyListings/EntityFeature.h"
#include "platform/map/Coordinate.h"
#include "platform/map/MapRect.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class DistanceToStationFormatter;
class ElasticsearchDateFormatter;
class FullCurrencyFormatter;
class ISODateFormatter;
class PercentFormatter;
class VeltmoorDateFormatter;

// App-wide numbers, map defaults, fixed tables and the error vocabulary of the request layer.
namespace Constants {

// The main screen's bounds and the status bar's height, in points, at the moment of the call.
double ScreenWidth();
double ScreenHeight();
double StatusBarHeight();

namespace Animation {
// Seconds.
inline constexpr double duration = 0.4;
inline constexpr double duration3 = 0.3;
} // namespace Animation

namespace Conversations {
inline constexpr int PageSize = 20;
} // namespace Conversations

namespace Tags {
inline constexpr int PageSize = 50;
} // namespace Tags

namespace Properties {
inline constexpr int PageSize = 20;
} // namespace Properties

namespace Cluster {
// A group of at least this many markers is one cluster while the zoom is below the map's
// maximum minus one.
inline constexpr int minClusterSize = 4;
// Closer in, a group stays one cluster while every marker lies within this many metres of its
// first marker (several listings at one address).
inline constexpr double minClusteringDistanceInMeters = 8;
} // namespace Cluster

inline constexpr double navigationBarDefaultFontSize = 14;
// Seconds the progress indicator stays after a page, the contact groups or a building loaded.
inline constexpr double loadingScreenMinimumTimoutDuration = 0.75;
// Side of the square picture drawn from a person's initials.
inline constexpr double initialsImgW = 400;
// Property-type codes of the multi-family and single-family townhouse.
const QList<int>& townHouseCodes();

namespace ContactGroupIDs {
// The pseudo-group of all contacts.
inline constexpr int AllDefault = -1;
// The pseudo-group of contacts without a group.
inline constexpr int Ungrouped = -2;
} // namespace ContactGroupIDs

namespace HTTPClient::ErrorCode {
// The code of a request cancelled through its handle; error callbacks drop it silently.
inline constexpr int Cancelled = -999;
} // namespace HTTPClient::ErrorCode

namespace Map {
// Where the results map centres when there is nothing to fit.
inline constexpr platform::map::Coordinate VeltmoorCoordinates { 40.7237558, -74.0026127 };
// Where the phone's results map drops its pins the first time it shows (map points).
inline constexpr platform::map::MapRect InitialRect {
    { 78939082.32378006, 100668462.70471767 },
    { 259518.63849529624, 434954.418995142 },
};
} // namespace Map

// Formatters shared by every caller, made on first use. Formatting may change their settings,
// so they are used from the main thread only.
DistanceToStationFormatter& sharedDistanceToStationFormatter();
FullCurrencyFormatter& sharedFullCurrencyFormatter();
namespace Percent {
PercentFormatter& Formatter();
} // namespace Percent
namespace Date {
VeltmoorDateFormatter& Formatter();
} // namespace Date

namespace API {
namespace Elasticsearch {
// Timestamps of search-index records.
inline const QString DateFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
ElasticsearchDateFormatter& DateFormatter();
} // namespace Elasticsearch
namespace ISO {
inline const QString DateFormat = QStringLiteral("yyyy-MM-dd");
ISODateFormatter& DateFormatter();
} // namespace ISO
} // namespace API

// Features offered by the building and the unit step of the new-listing wizard, in order.
namespace Features {
const QList<EntityFeature>& Building();
const QList<EntityFeature>& Unit();
} // namespace Features

// The subway routes a station may show; other routes in server data are dropped.
const QSet<QString>& subwayLines();
// A station's routes are sorted by these positions.
const QHash<QString, int>& stationOrder();
// Background of each route's badge.
const QHash<QString, QColor>& stationColors();
// Badges with black letters; all others have white letters.
const QSet<QString>& blackLetterRoutes();

// Section index titles of the contact list: "#" then "A" to "Z".
const QStringList& TableViewAlphabeticSections();
// 0 to 10, each "Group" followed by the number.
const QMap<int, QString>& contactGroups();

struct Fraction
{
    QString symbol;
    double value;
};
// The vulgar-fraction glyphs in ascending order of value, ending with "1" for 1.
const QList<Fraction>& fractions();

namespace Calculator::Default {
inline constexpr double DownPaymentPercentage = 0.2;
// Percent a year.
inline constexpr double InterestRate = 4.75;
// Years.
inline constexpr int MortgageTerm = 30;
inline constexpr float CapturedDeduction = 0;
inline constexpr float MarginalTaxRate = 0.4f;
inline constexpr double DiscountRate = 0.08;
namespace Discount {
inline constexpr float Min = 0.04f;
inline constexpr float Max = 0.25f;
} // namespace Discount
// Initial bounds of the offer-price slider.
namespace Price {
inline constexpr double Max = 45000000;
inline constexpr double Min = 0;
} // namespace Price
// Once a listing's price is known, the slider runs from price × Min to price × Max.
namespace Multiplier::Price {
inline constexpr double Min = 0.3;
inline constexpr double Max = 1.5;
} // namespace Multiplier::Price
} // namespace Calculator::Default

namespace ErrorDomains {
// A server answer could not be read (user info "response": the answer, when there was one).
inline const QString CouldNotParseError = QStringLiteral("CouldNotParseResponseError");
// The multipart body of an upload could not be encoded.
inline const QString UploadRequestFailed = QStringLiteral("UploadRequestFailed");
} // namespace ErrorDomains

// The codes used with the two error domains.
class ErrorCodes
{
public:
    enum Value { couldNotParseError = 90001, uploadRequestFailed = 90002 };

    constexpr ErrorCodes(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }
    static constexpr std::optional<ErrorCodes> fromRawValue(int rawValue)
    {
        switch (rawValue) {
        case couldNotParseError:
            return ErrorCodes(couldNotParseError);
        case uploadRequestFailed:
            return ErrorCodes(uploadRequestFailed);
        default:
            return std::nullopt;
        }
    }
    friend constexpr bool operator==(ErrorCodes a, ErrorCodes b) { return a.m_value == b.m_value; }
    friend size_t qHash(ErrorCodes code, size_t seed = 0) { return ::qHash(code.rawValue(), seed); }

private:
    Value m_value;
};

// Names of events sent to the crash reporter and analytics.
namespace LogKeys {
inline const QString GeneralRequestError = QStringLiteral("GeneralRequestError");
// A request failed with the timed-out code -1001.
inline const QString RequestTimedOut = QStringLiteral("RequestTimedOut");
inline const QString MemoryWarning = QStringLiteral("MemoryWarning");
} // namespace LogKeys

} // namespace Constants

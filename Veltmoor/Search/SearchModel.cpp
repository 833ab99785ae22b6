/*
 * Holds the criteria of one property search and converts them between server values, form choices,
 * display texts, a local archive and the JSON body of a save. Minimum and maximum pairs become
 * lists of bedroom or bathroom choices, and stored columns become both the set of current columns
 * and the sort. Three fields describe columns and sorting, m_currentColumns, m_webColumns and
 * m_sort, and most methods change only some of them, so callers must know which ones they need
 * updated. The region callbacks are shared by all models and are replaced through
 * setRegionAccess(); resets work without them.
 */
#include "Veltmoor/Search/SearchModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsPath.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Enums/ColumnKey.h"
#include "VeltmoorUtils/Enums/ColumnOrder.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/Localization.h"
#include "platform/core/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

const QString kCoordinatesKey = QStringLiteral("coordinates");

SearchModel::RegionAccess& regionAccess()
{
    // Built on first use and shared by every model, so the callbacks can be set before or after a
    // model is made.
    static SearchModel::RegionAccess access;
    return access;
}

// The entries of a list, or of an object keyed by position ("0", "1", …) taken in numeric order; other
// keys of such an object are left out.
QJsonArray positionalEntries(const QJsonValue& value)
{
    if (value.isArray())
        return value.toArray();
    QJsonArray entries;
    if (!value.isObject())
        return entries;
    const QJsonObject object = value.toObject();
    QList<std::pair<qint64, QJsonValue>> numbered;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        const qint64 position = it.key().toLongLong(&ok);
        // Turning the number back into text must give the same key, which rejects forms such as
        // "01" or "+1" that would otherwise claim a position twice.
        if (ok && position >= 0 && QString::number(position) == it.key())
            numbered.append({ position, it.value() });
    }
    // The object yields its keys in text order, where "10" comes before "2"; sorting by number
    // restores the order of the points.
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : numbered)
        entries.append(entry.second);
    return entries;
}

QJsonObject keyedByPosition(const QJsonArray& entries)
{
    QJsonObject object;
    for (qsizetype i = 0; i < entries.size(); ++i)
        object.insert(QString::number(i), entries.at(i));
    return object;
}

// The drawn boundaries of a search object, each outline as a list of points or as an object of them
// keyed by position; the boundaries themselves always go keyed by position.
QJsonObject boundariesForSave(const QJsonValue& boundaries, bool coordinatesAsArray)
{
    QJsonArray written;
    // Entries that are not objects are dropped and the rest are numbered afresh: if "1" of "0",
    // "1", "2" is unusable, the result has "0" and "1".
    for (const QJsonValue& entry : positionalEntries(boundaries)) {
        if (!entry.isObject())
            continue;
        QJsonObject boundary = entry.toObject();
        const QJsonArray points = positionalEntries(boundary.value(kCoordinatesKey));
        // Replaces only the points; the other members of the boundary go out as they came.
        boundary.insert(kCoordinatesKey, coordinatesAsArray ? QJsonValue(points) : QJsonValue(keyedByPosition(points)));
        written.append(boundary);
    }
    return keyedByPosition(written);
}

// The column entry a sort writes: the sort's field and direction.
SearchModel::ColumnEntry sortEntry(PropertySortingKey key)
{
    QString field;
    // Descending unless a case says otherwise, so only lowest price first and address set a
    // direction of their own.
    QString direction = SearchModel::APIkColumnDescending;
    switch (key) {
    case PropertySortingKey::dateAdded:
        field = SearchModel::APIkColumnDateAdded;
        break;
    case PropertySortingKey::priceLowestFirst:
        field = SearchModel::APIkColumnListingPrice;
        direction = SearchModel::APIkColumnAscending;
        break;
    case PropertySortingKey::priceHighestFirst:
        field = SearchModel::APIkColumnListingPrice;
        break;
    case PropertySortingKey::address:
        field = SearchModel::APIkColumnAddress;
        direction = SearchModel::APIkColumnAscending;
        break;
    case PropertySortingKey::beds:
        field = SearchModel::APIkColumnBedsSort;
        break;
    case PropertySortingKey::baths:
        field = SearchModel::APIkColumnBathsSort;
        break;
    case PropertySortingKey::totalRooms:
        field = SearchModel::APIkColumnRoomsSort;
        break;
    }
    return { { ColumnKey::Field, field }, { ColumnKey::Direction, direction } };
}

// The shortest text of a room count with at least one digit after the point: 3.0, 4.5.
QString roomsText(double value)
{
    QString text = platform::json::shortestText(value);
    // A text with an exponent is left alone, since ".0" after it would no longer be a number.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

void SearchModel::setRegionAccess(RegionAccess access)
{
    regionAccess() = std::move(access);
}

SearchModel::SearchModel(qint64 searchId)
    : m_searchId(searchId)
{
    resetAmenities();
}

SearchModel::~SearchModel()
{
    DebugManager::debug(QStringLiteral("deinit searchmodel"));
}

// Written out because the amenities need a deep copy. A field added to the class must be added
// here too, or copies will silently start with its default.
SearchModel::SearchModel(const SearchModel& other)
    : platform::Coding(other)
    , m_charts(other.m_charts)
    , m_hasVisualReport(other.m_hasVisualReport)
    , m_visualReportID(other.m_visualReportID)
    , m_acceptedListingStatuses(other.m_acceptedListingStatuses)
    , m_listingActivityTypes(other.m_listingActivityTypes)
    , m_configurations(other.m_configurations)
    , m_listingActivityDateRange(other.m_listingActivityDateRange)
    , m_askingPriceBedroom(other.m_askingPriceBedroom)
    , m_askingPriceRange(other.m_askingPriceRange)
    , m_askingPriceSqFt(other.m_askingPriceSqFt)
    , m_bathrooms(other.m_bathrooms)
    , m_bedrooms(other.m_bedrooms)
    , m_useBedroomsRange(other.m_useBedroomsRange)
    , m_useBathroomsRange(other.m_useBathroomsRange)
    , m_brokerageVisibility(other.m_brokerageVisibility)
    , m_dateSaved(other.m_dateSaved)
    , m_daysOnMarket(other.m_daysOnMarket)
    , m_monthlies(other.m_monthlies)
    , m_financing(other.m_financing)
    , m_yearBuilt(other.m_yearBuilt)
    , m_floorNumber(other.m_floorNumber)
    , m_name(other.m_name)
    , m_openHouseRange(other.m_openHouseRange)
    , m_propertyTypes(other.m_propertyTypes)
    , m_saleOrRental(other.m_saleOrRental)
    , m_searchId(other.m_searchId)
    , m_sort(other.m_sort)
    , m_sqFeetRange(other.m_sqFeetRange)
    , m_totalRoomsRange(other.m_totalRoomsRange)
    , m_textSearchAllWords(other.m_textSearchAllWords)
    , m_textSearchTerms(other.m_textSearchTerms)
    , m_widthRange(other.m_widthRange)
    , m_resaleFilter(other.m_resaleFilter)
    , m_currentColumns(other.m_currentColumns)
    , m_webColumns(other.m_webColumns)
    , m_httpParamsStringSkeleton(other.m_httpParamsStringSkeleton)
    , m_neighborhoods(other.m_neighborhoods)
    , m_customBoundaries(other.m_customBoundaries)
    , m_buildings(other.m_buildings)
    , m_isModified(other.m_isModified)
    , m_searchParams(other.m_searchParams)
{
    // Amenities are held by shared pointer, so copying the pointers would let an edit in one model
    // change the other. Null entries stay null to keep the positions.
    for (const std::shared_ptr<Amenity>& amenity : other.m_amenities)
        m_amenities.append(amenity ? amenity->copy() : nullptr);
}

std::shared_ptr<SearchModel> SearchModel::copy() const
{
    return std::make_shared<SearchModel>(*this);
}

void SearchModel::setYearBuilt(std::optional<qint64> min, std::optional<qint64> max, bool includeNil)
{
    // The ends of the scale travel with the range as its default bounds.
    m_yearBuilt = VLRange<qint64>(
        min, max, includeNil, SearchConstants::yearBuilt.min, SearchConstants::yearBuilt.max);
}

void SearchModel::setFloorNumber(std::optional<qint64> min, std::optional<qint64> max, bool includeNil)
{
    m_floorNumber = VLRange<qint64>(
        min, max, includeNil, SearchConstants::floorNumber.min, SearchConstants::floorNumber.max);
}

void SearchModel::setBedroomParameters(qint64 min, qint64 max)
{
    const qint64 limit = qint64(SearchConstants::bedsMax);
    // The pair replaces the bedroom choice whatever it holds. Below the top of the scale an inverted pair,
    // or one below zero, lists no count: the search then has no bedroom choice, as the bathrooms do.
    QList<BedroomsValues> chosen;
    m_useBedroomsRange = false;
    // Checked before the clamp, which would otherwise turn a wholly negative pair into one
    // starting at studio.
    if (max < limit && (min > max || max < 0)) {
        m_bedrooms = chosen;
        return;
    }
    // A count below the scale reads as a studio, one above it as five or more: never a narrower search.
    min = std::clamp<qint64>(min, BedroomsValues::studio, BedroomsValues::fivePlus);

    // A maximum at the top of the scale means no upper limit, so only the minimum is kept and the
    // flag marks it as a lower bound. A minimum of 0 then restricts nothing and leaves the list
    // empty.
    if (max >= limit) {
        m_useBedroomsRange = true;
        if (min != 0)
            chosen.append(BedroomsValues(BedroomsValues::Value(min)));
    } else {
        // Below the top every count is listed: 1 to 3 gives one, two and three, and -2 to 1 gives
        // studio and one after the clamp.
        for (qint64 count = min; count <= max; ++count)
            chosen.append(BedroomsValues(BedroomsValues::Value(count)));
    }
    m_bedrooms = chosen;
}

namespace {

// The bathroom counts the selector offers, ascending.
constexpr double kBathroomScale[] = { 0.0, 1.0, 1.5, 2.0, 3.0, 4.0 };

// The greatest count of the scale not above `value` (the least when below the scale).
double bathroomsRoundedDown(double value)
{
    double result = kBathroomScale[0];
    // The scale ascends, so the last step that fits wins: 2.5 gives 2.0, and -1 keeps the first
    // step, 0.
    for (double step : kBathroomScale) {
        if (step <= value)
            result = step;
    }
    return result;
}

// The least count of the scale not below `value`; a value above the scale stays as it is.
double bathroomsRoundedUp(double value)
{
    // The first step that reaches the value wins: 2.5 gives 3.0, while 5.0 passes them all and is
    // returned unchanged.
    for (double step : kBathroomScale) {
        if (step >= value)
            return step;
    }
    return value;
}

} // namespace

void SearchModel::setBathroomParameters(double min, double max)
{
    const double limit = SearchConstants::bathsMax;
    // The pair replaces the bathroom choice whatever it holds. One that is not finite, or that below the
    // top of the scale is inverted or wholly below zero, lists no count: no bathroom choice.
    QList<BathroomsValues> chosen;
    m_useBathroomsRange = false;
    // Finiteness is tested first because comparisons with NaN are false, so a NaN would slip
    // through the other conditions.
    if (!std::isfinite(min) || !std::isfinite(max) || (max < limit && (min > max || max < 0))) {
        m_bathrooms = chosen;
        return;
    }
    // A count the scale does not hold becomes the nearest choice that keeps every listing the saved pair
    // found: the minimum rounds down, the maximum up.
    min = bathroomsRoundedDown(min);
    max = bathroomsRoundedUp(max);

    if (max >= limit) {
        m_useBathroomsRange = true;
        if (min != 1.0)
            chosen.append(bathRoomValueForServerNum(min));
    } else {
        double lo = min;
        double hi = max;
        // The half step cannot come out of the whole-number loop below, so it is added here and
        // the end that held it moves to the next whole count. 1.5 to 3 gives 1½, then 2 and 3.
        // With 1.5 at both ends lo becomes 2 and hi stays 1.5, so the loop is skipped and 1½
        // stands alone.
        if (min == 1.5) {
            chosen.append(BathroomsValues::oneAndHalf);
            lo = 2.0;
        } else if (max == 1.5) {
            chosen.append(BathroomsValues::oneAndHalf);
            hi = 1.0;
        }
        // Covers a pair that spans the half step without ending on it: 1 to 2 gives 1½, 1, 2. The
        // list is therefore not always ascending.
        if (lo < 1.5 && hi > 1.5)
            chosen.append(BathroomsValues::oneAndHalf);
        if (lo <= hi) {
            for (qint64 count = qint64(lo); count <= qint64(hi); ++count)
                chosen.append(bathRoomValueForServerNum(double(count)));
        }
    }
    m_bathrooms = chosen;
}

SearchModel::BathroomsValues SearchModel::bathRoomValueForServerNum(double number)
{
    // Exact comparison works because whole numbers and 1.5 are represented exactly in a double. A
    // number off the scale becomes "any".
    if (number == 0.0)
        return BathroomsValues::zero;
    if (number == 1.0)
        return BathroomsValues::one;
    if (number == 1.5)
        return BathroomsValues::oneAndHalf;
    if (number == 2.0)
        return BathroomsValues::two;
    if (number == 3.0)
        return BathroomsValues::three;
    if (number == 4.0)
        return BathroomsValues::fourPlus;
    return BathroomsValues::any;
}

std::pair<SearchModel::BedroomsValues, SearchModel::BedroomsValues> SearchModel::getMinMaxBeds(
    const QList<BedroomsValues>& values) const
{
    // No choice reads as the widest span, from studio to "any".
    if (values.isEmpty())
        return { BedroomsValues::studio, BedroomsValues::any };
    BedroomsValues min = values.first();
    BedroomsValues max = values.first();
    // Compares raw values instead of taking the ends of the list, so the order of the choices does
    // not matter.
    for (const BedroomsValues& value : values) {
        if (value.rawValue() < min.rawValue())
            min = value;
        if (max.rawValue() < value.rawValue())
            max = value;
    }
    return { min, max };
}

std::pair<SearchModel::BathroomsValues, SearchModel::BathroomsValues> SearchModel::getMinMaxBathrooms(
    const QList<BathroomsValues>& values) const
{
    if (values.isEmpty())
        return { BathroomsValues::zero, BathroomsValues::any };
    BathroomsValues min = values.first();
    BathroomsValues max = values.first();
    // The scan matters here, since setBathroomParameters() can put 1½ ahead of smaller counts.
    for (const BathroomsValues& value : values) {
        if (value.rawValue() < min.rawValue())
            min = value;
        if (max.rawValue() < value.rawValue())
            max = value;
    }
    return { min, max };
}

bool SearchModel::canBeSaved() const
{
    // A search without a name can be saved even when unchanged, as it has not been stored under
    // one yet.
    return m_isModified || !m_name.has_value();
}

void SearchModel::searchWasModified(
    std::optional<Column> column, const std::optional<QString>& direction, bool shouldRemove)
{
    // Without a column nothing happens, and the search is not marked as modified either.
    if (!column)
        return;
    m_isModified = true;
    if (shouldRemove) {
        m_currentColumns.remove(*column);
        return;
    }
    // A column already current keeps its web entry and direction, so repeated changes to one
    // criterion add no duplicates; the search still counts as modified.
    if (m_currentColumns.contains(*column))
        return;
    m_currentColumns.insert(*column);
    m_webColumns.prepend(
        ColumnEntry { { ColumnKey::Field, column->rawValue() }, { ColumnKey::Direction, direction.value_or(ColumnOrder::None) } });
}

// --- Columns and sort ---

SearchModel::ColumnEntry SearchModel::webColumnEntry(Column column) const
{
    // Only ID starts with a direction. The others start with none, which parseColumn() reads as
    // not being the sort.
    return { { ColumnKey::Field, column.rawValue() },
        { ColumnKey::Direction, column == Column::ID ? ColumnOrder::Descending : ColumnOrder::None } };
}

std::optional<Column> SearchModel::webColumn2Column(const ColumnEntry& entry) const
{
    // Looks the key up rather than reading its value, so a missing field is told apart from an
    // empty one.
    const auto field = entry.constFind(ColumnKey::Field);
    if (field == entry.constEnd())
        return std::nullopt;
    return Column::fromRawValue(*field);
}

QList<Column> SearchModel::sortColumns() const
{
    return { Column::Location, Column::Bedrooms, Column::Bathrooms, Column::AskingPrice, Column::AskingPricePerSF,
        Column::PropertyType, Column::ListingStatus, Column::TextSearch, Column::ListDate, Column::TotalRooms,
        Column::Address };
}

void SearchModel::resetWebColumns()
{
    // Appends without clearing, so m_webColumns must be emptied first, as reset() does, or the
    // columns appear twice.
    for (const Column& column : sortColumns())
        m_webColumns.append(webColumnEntry(column));
}

void SearchModel::resetSortColumns()
{
    const QList<Column> sortable = sortColumns();
    for (ColumnEntry& entry : m_webColumns) {
        const std::optional<Column> column = webColumn2Column(entry);
        // Only the direction is cleared; the entry keeps its place and its other keys. Entries
        // with an unknown or unsortable column are untouched.
        if (column && sortable.contains(*column))
            entry.insert(ColumnKey::Direction, ColumnOrder::None);
    }
}

void SearchModel::updateSortColumn(PropertySortingKey key)
{
    // Directions are cleared first so that the previous sort does not remain beside the new one.
    // This method edits the web columns only and leaves m_sort as it is.
    resetSortColumns();
    for (qsizetype i = 0; i < m_webColumns.size(); ++i) {
        if (m_webColumns.at(i).value(ColumnKey::Field) == APIkColumnIDKey) {
            m_webColumns.removeAt(i);
            // Stops at once because the removal shifts the later indexes; at most one such entry
            // is taken out.
            break;
        }
    }
    const ColumnEntry entry = sortEntry(key);
    for (ColumnEntry& existing : m_webColumns) {
        // value() gives an empty text for a missing key, so contains() keeps an entry without a
        // field from matching an empty one.
        if (existing.value(ColumnKey::Field) == entry.value(ColumnKey::Field) && existing.contains(ColumnKey::Field)) {
            // Replaced in place, so the column keeps its position; a sort whose column is not
            // listed is appended after the loop.
            existing = entry;
            return;
        }
    }
    m_webColumns.append(entry);
}

void SearchModel::parseColumns(const QJsonObject& params)
{
    // Emptied before reading, so missing or unreadable columns leave no web columns behind.
    // m_currentColumns and m_sort are not reset here; the parsed entries add to the one and
    // overwrite the other.
    m_webColumns.clear();
    auto textEntry = [](const QJsonValue& value) -> std::optional<ColumnEntry> {
        if (!value.isObject())
            return std::nullopt;
        ColumnEntry entry;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A value that is not text makes the whole entry unreadable.
            if (!it.value().isString())
                return std::nullopt;
            entry.insert(it.key(), it.value().toString());
        }
        return entry;
    };

    const QJsonValue columns = params.value(APIkColumnsKey);
    if (columns.isArray()) {
        // Collected first and applied afterwards, so an unreadable element leaves no half-parsed
        // list.
        QList<ColumnEntry> entries;
        for (const QJsonValue& element : columns.toArray()) {
            const std::optional<ColumnEntry> entry = textEntry(element);
            if (!entry)
                return; // one entry of another kind makes the whole list unreadable
            entries.append(*entry);
        }
        for (const ColumnEntry& entry : entries)
            parseColumn(entry);
    } else if (columns.isObject()) {
        const QJsonObject object = columns.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // In the keyed form an unreadable entry is skipped by itself and the others still
            // count, unlike in the list form.
            if (const std::optional<ColumnEntry> entry = textEntry(it.value()))
                parseColumn(*entry);
        }
    }
}

void SearchModel::parseColumn(const ColumnEntry& entry)
{
    const std::optional<Column> column = webColumn2Column(entry);
    if (!column)
        return;
    m_currentColumns.insert(*column);
    m_webColumns.append(entry);
    const auto direction = entry.constFind(ColumnKey::Direction);
    // Only an explicit "none" rules the sort out; an entry with no direction at all still sets it.
    // When several entries qualify, the last one parsed decides m_sort.
    const bool none = direction != entry.constEnd() && *direction == ColumnOrder::None;
    if (*column != Column::ID && !none)
        parseSort(entry, *column);
}

void SearchModel::parseSort(const ColumnEntry& entry, Column type)
{
    switch (Column::Value(type)) {
    case Column::ListDate:
        m_sort = PropertySortingKey::dateAdded;
        break;
    case Column::Address:
        m_sort = PropertySortingKey::address;
        break;
    case Column::AskingPrice:
        // Price is the only column whose direction matters here, and anything but descending, a
        // missing direction included, reads as lowest first.
        m_sort = entry.value(ColumnKey::Direction) == ColumnOrder::Descending ? PropertySortingKey::priceHighestFirst
                                                                              : PropertySortingKey::priceLowestFirst;
        break;
    case Column::Bedrooms:
        m_sort = PropertySortingKey::beds;
        break;
    case Column::Bathrooms:
        m_sort = PropertySortingKey::baths;
        break;
    case Column::TotalRooms:
        m_sort = PropertySortingKey::totalRooms;
        break;
    default:
        // A column without a sort of its own leaves the current sort unchanged.
        break;
    }
}

// --- Slider ranges ---

std::optional<std::pair<double, double>> SearchModel::boundsBySnap(RangeFilter filter) const
{
    std::optional<double> min;
    std::optional<double> max;
    // valueFor() is typed, so the filter's data type decides which kind of range is asked for;
    // whole-number bounds are then widened to double.
    if (filter.dataType() == RangeFilter::DataType::double_) {
        const std::optional<VLRange<double>> range = valueFor<double>(filter);
        if (!range)
            return std::nullopt;
        min = range->min;
        max = range->max;
    } else {
        const std::optional<VLRange<qint64>> range = valueFor<qint64>(filter);
        if (!range)
            return std::nullopt;
        if (range->min)
            min = double(*range->min);
        if (range->max)
            max = double(*range->max);
    }
    // Both knobs need a place; the form draws the slider at its limits without one.
    if (!min || !max)
        return std::nullopt;
    const double snap = filter.snapValue();
    // Each bound moves to the nearest multiple of the step. With a step of 50, 120 becomes 100 and
    // 1030 becomes 1050.
    double maximum = std::round(*max / snap) * snap;
    const double minimum = std::round(*min / snap) * snap;
    // Rounding can carry the maximum past the end of the slider when the end is not a multiple of
    // the step, so it is capped.
    if (maximum > filter.maxValue())
        maximum = filter.maxValue();
    return std::pair { minimum, maximum };
}

// --- Saving and display ---

void SearchModel::encode(platform::KeyedArchiver& archiver) const
{
    // The id, the sale or rental kind, the search terms and the modified flag are written
    // unconditionally. The optional values are written only when set, so a missing key means
    // unset.
    archiver.encodeInteger(m_searchId, APIkIdkey);
    if (m_name)
        archiver.encodeString(*m_name, APIkNameKey);
    if (m_dateSaved)
        archiver.encodeDate(*m_dateSaved, APIkDateSavedKey);
    archiver.encodeString(m_saleOrRental, APIkSaleOrRentalKey);
    archiver.encodeString(m_textSearchTerms, APIkTextSearchTermsKey);
    if (m_neighborhoods)
        archiver.encodeList(*m_neighborhoods, APIkNeighborhoodsKey);
    if (m_askingPriceRange.min)
        archiver.encodeInteger(*m_askingPriceRange.min, APIkAskingPriceMinKey);
    if (m_askingPriceRange.max)
        archiver.encodeInteger(*m_askingPriceRange.max, APIkAskingPriceMaxKey);
    archiver.encodeBool(m_isModified, QStringLiteral("is_modified"));
}

bool SearchModel::save(const QString& name)
{
    const std::optional<QString> previousName = m_name;
    const std::optional<QDateTime> previousDate = m_dateSaved;
    // Set before archiving because encode() reads the name and date from the model itself. The old
    // values are kept above for the case that writing fails.
    m_name = name;
    m_dateSaved = platform::Clock::now();

    const QString folder = Constants::Path::Forms();
    // A folder that cannot be made is only logged; the result of the save comes from the archiver
    // below.
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        DebugManager::debug(QStringLiteral("Could not create the folder of saved search forms: ") + folder);
    // The file is named by the search id, so saving the same search again goes to the same path.
    const QString path = folder + u'/' + QString::number(m_searchId);
    if (platform::KeyedArchiver::archiveToFile(*this, path))
        return true;
    // A search that was not stored keeps the name and date it was last stored under.
    m_name = previousName;
    m_dateSaved = previousDate;
    return false;
}

QString SearchModel::searchModelCellTitleLabelContent() const
{
    const QString notAvailable = platform::localized(QStringLiteral("NA"), QStringLiteral("NA"));
    QString price = notAvailable;
    // Only the upper price bound is shown. If it is unset or cannot be formatted, the text stays
    // at "not available".
    if (m_askingPriceRange.max) {
        if (const std::optional<QString> text
            = Constants::sharedFullCurrencyFormatter().string(platform::Decimal(*m_askingPriceRange.max)))
            price = *text;
    }
    const QString br = platform::localized(QStringLiteral("BR"), QStringLiteral("BR"));
    const QString ba = platform::localized(QStringLiteral("BA"), QStringLiteral("BA"));
    const QString beds = (m_bedrooms && !m_bedrooms->isEmpty()) ? m_bedrooms->last().description() : notAvailable;
    const QString baths = (m_bathrooms && !m_bathrooms->isEmpty()) ? m_bathrooms->last().description() : notAvailable;
    // With nothing set and the untranslated words this reads "NA - NA BR NA BA".
    return price + QStringLiteral(" - ") + beds + u' ' + br + u' ' + baths + u' ' + ba;
}

// --- Texts of the form's fields ---

namespace {

// The text of one bound of `range` on the scale lowest to highest: empty when unset or at an end of the
// scale. The range is read on that scale whatever default bounds it carries, so a range set in code or
// handed back by a picker shows its bounds like one read from the server.
QString boundText(const VLRange<qint64>& range, bool minimum, qint64 lowest, qint64 highest,
    const std::function<std::optional<QString>(const VLRange<qint64>&)>& text)
{
    const std::optional<qint64>& bound = minimum ? range.min : range.max;
    // Both ends are tested for either bound: on a scale from 0 to 1000, a minimum of 0 or of 1000
    // gives an empty text, while 500 is formatted.
    if (!bound || *bound == lowest || *bound == highest)
        return QString();
    return text(VLRange<qint64>(range.min, range.max, range.includeNil, lowest, highest)).value_or(QString());
}

QString roomsBoundText(const std::optional<double>& bound)
{
    using Limits = SearchConstantsValues;
    // Room counts are doubles and need no VLRange here: an unset bound or one at either limit is
    // empty, and 3 is shown as "3.0".
    if (!bound || *bound == Limits::roomsMin || *bound == Limits::roomsMax)
        return QString();
    return roomsText(*bound);
}

} // namespace

QString SearchModel::totalRoomsMinString() const
{
    return roomsBoundText(m_totalRoomsRange.min);
}

QString SearchModel::totalRoomsMaxString() const
{
    return roomsBoundText(m_totalRoomsRange.max);
}

QString SearchModel::squareFeetMinString() const
{
    // The flag picks the bound that is tested and the function picks the one that is formatted, so
    // both must name the same side. The other text methods below follow the same pattern.
    return boundText(m_sqFeetRange, true, qint64(SearchConstants::sqftMin), qint64(SearchConstants::sqftMax),
        [](const VLRange<qint64>& range) { return range.getMinNumberString(); });
}

QString SearchModel::squareFeetMaxString() const
{
    return boundText(m_sqFeetRange, false, qint64(SearchConstants::sqftMin), qint64(SearchConstants::sqftMax),
        [](const VLRange<qint64>& range) { return range.getMaxNumberString(); });
}

QString SearchModel::askingPriceMinString() const
{
    // Prices, prices per square foot and monthlies use the currency texts of the range.
    return boundText(m_askingPriceRange, true, SearchConstants::priceMin, SearchConstants::priceMax,
        [](const VLRange<qint64>& range) { return range.getMinCurrencyString(); });
}

QString SearchModel::askingPriceMaxString() const
{
    return boundText(m_askingPriceRange, false, SearchConstants::priceMin, SearchConstants::priceMax,
        [](const VLRange<qint64>& range) { return range.getMaxCurrencyString(); });
}

QString SearchModel::askingPriceSqFtMinString() const
{
    return boundText(m_askingPriceSqFt, true, SearchConstants::pricePerSFMin, SearchConstants::pricePerSFMax,
        [](const VLRange<qint64>& range) { return range.getMinCurrencyString(); });
}

QString SearchModel::askingPriceSqFtMaxString() const
{
    return boundText(m_askingPriceSqFt, false, SearchConstants::pricePerSFMin, SearchConstants::pricePerSFMax,
        [](const VLRange<qint64>& range) { return range.getMaxCurrencyString(); });
}

QString SearchModel::monthliesMinString() const
{
    return boundText(m_monthlies, true, SearchConstants::monthliesMin, SearchConstants::monthliesMax,
        [](const VLRange<qint64>& range) { return range.getMinCurrencyString(); });
}

QString SearchModel::monthliesMaxString() const
{
    return boundText(m_monthlies, false, SearchConstants::monthliesMin, SearchConstants::monthliesMax,
        [](const VLRange<qint64>& range) { return range.getMaxCurrencyString(); });
}

QString SearchModel::financingMinString() const
{
    // Financing is a share, so it uses the percent texts of the range.
    return boundText(m_financing, true, SearchConstants::financingMin, SearchConstants::financingMax,
        [](const VLRange<qint64>& range) { return range.getMinPercentString(); });
}

QString SearchModel::financingMaxString() const
{
    return boundText(m_financing, false, SearchConstants::financingMin, SearchConstants::financingMax,
        [](const VLRange<qint64>& range) { return range.getMaxPercentString(); });
}

// --- Save body ---

QJsonObject SearchModel::jsonParams(bool isSaved, bool isSaveAsEndpoint) const
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();

    // Works on a copy, so the rewriting below leaves the model alone. The criteria come from
    // m_searchParams only; a change held just in the typed fields does not reach this body.
    QJsonObject search = m_searchParams;
    // The points go out as a list for an ordinary save and keyed by position for the save-as
    // endpoint. A search without this key gets none.
    if (search.contains(APIkCustomBoundariesKey))
        search.insert(
            APIkCustomBoundariesKey, boundariesForSave(search.value(APIkCustomBoundariesKey), !isSaveAsEndpoint));
    // The search object names its owner too; a stale owner from a loaded state never goes out.
    search.remove(APIkUserIDKey);
    // Without a signed-in user neither the search object nor the outer body names an owner.
    if (user)
        search.insert(APIkUserIDKey, user->objectId());

    QJsonObject state;
    if (m_name)
        state.insert(APIkNameKey, *m_name);
    // Sent as text, not as a JSON boolean.
    state.insert(APIkIsSavedKey, isSaved ? QStringLiteral("true") : QStringLiteral("false"));
    state.insert(APIkUIStateKey, QStringLiteral("Grid"));
    state.insert(APIkDescriptionKey, QStringLiteral("Saved from Mobile App"));
    state.insert(APIkSearchParamsKey, search);
    if (user)
        state.insert(APIkUserIDKey, user->objectId());

    DebugManager::debug(
        QStringLiteral("--> json params: ") + QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
    return state;
}

// --- Resets that need the geography tree ---

void SearchModel::resetLocation()
{
    const RegionAccess& region = regionAccess();
    // Without a callback the neighborhoods become an empty list rather than unset, so encode()
    // still writes the key.
    m_neighborhoods = region.neighborhoodIDs ? region.neighborhoodIDs() : QList<qint64>();
    m_customBoundaries.clear();
    m_buildings.clear();
}

void SearchModel::reset()
{
    // The default region is selected before resetLocation() asks for the neighborhood ids, so
    // those ids can reflect the new selection.
    if (regionAccess().selectDefault)
        regionAccess().selectDefault();
    resetAmenities();
    resetDateRange();
    resetRanges();
    resetSet();
    resetLocation();

    m_acceptedListingStatuses = { ListingStatusCode::active, ListingStatusCode::acceptedOffer };
    m_bathrooms.reset();
    // No choice combined with the range flag stands for an open search; the bedrooms below are
    // reset the same way.
    m_useBathroomsRange = true;
    m_bedrooms.reset();
    m_useBedroomsRange = true;
    m_resaleFilter = ResaleFilterValue::either;
    m_saleOrRental = QStringLiteral("S");
    m_sort = PropertySortingKey::dateAdded;
    m_textSearchAllWords.reset();
    m_textSearchTerms.clear();
    m_currentColumns.clear();
    // Must come before resetWebColumns(), which only appends. The fresh entries carry no
    // direction, so the default sort stands in m_sort alone.
    m_webColumns.clear();
    resetWebColumns();
    // A search with charts keeps them, and they no longer match its criteria.
    m_isModified = !m_charts.isEmpty();
}

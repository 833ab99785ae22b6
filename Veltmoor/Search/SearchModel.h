#pragma once

#include "Veltmoor/Search/Amenity.h"
#include "Veltmoor/Search/Configuration.h"
#include "Veltmoor/Search/DateRange.h"
#include "Veltmoor/Search/ListingActivityType.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/PropertySortingKey.h"
#include "Veltmoor/Search/SearchModelVocabulary.h"
#include "Veltmoor/Search/VLRange.h"
#include "VeltmoorUtils/Enums/Column.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Enums/PropertyType.h"
#include "platform/core/Coding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ChartBaseModel;
namespace searchwriting {
struct Writing;
struct QueryText;
}

// One listing search: every criterion the search form can set, the search's identity on the service (the
// search state it was loaded from or saved as), its result columns and sort, the charts of its visual
// report, and whether the user changed it since it was last loaded or saved.
//
// The encodings that turn a search into a query or a request body live in their own source files and are
// declared here as members.
class SearchModel : public platform::Coding
{
public:
    using ResaleFilterValue = SearchResaleFilterValue;
    using RangeFilter = SearchRangeFilter;
    using SearchConstants = SearchConstantsValues;
    using BedroomsValues = SearchBedroomsValues;
    using BathroomsValues = SearchBathroomsValues;
    using BrokerageVisibility = SearchBrokerageVisibility;
    using TypeOfHome = SearchTypeOfHome;
    using UnderContractValues = SearchUnderContractValues;
    // {"field": a column's server name, "dir": "none", "asc" or "desc"}; entries read from a saved state
    // keep whatever further keys they carried.
    using ColumnEntry = QMap<QString, QString>;

    // --- Names of the search's fields on the service ---
    // The saved search state.
    static inline const QString APIkIdkey = QStringLiteral("id");
    static inline const QString APIkNameKey = QStringLiteral("name");
    static inline const QString APIkDateSavedKey = QStringLiteral("created_at");
    static inline const QString APIkSearchParamsKey = QStringLiteral("search_params");
    static inline const QString APIkVisualReportKey = QStringLiteral("visual_report");
    static inline const QString APIkIsSavedKey = QStringLiteral("is_saved");
    static inline const QString APIkUIStateKey = QStringLiteral("ui_state");
    static inline const QString APIkDescriptionKey = QStringLiteral("description");
    static inline const QString APIkUserIDKey = QStringLiteral("user_id");
    // Its visual report.
    static inline const QString APIkVisualReportIDKey = QStringLiteral("id");
    static inline const QString APIkVisualReportUserIDKey = QStringLiteral("user_id");
    static inline const QString APIkVisualReportNameKey = QStringLiteral("name");
    static inline const QString APIkVisualReportSearchStateIDKey = QStringLiteral("search_state_id");
    static inline const QString APIkVisualReportTemplateKey = QStringLiteral("template");
    // The filters, in the saved state's "search_params" and in the search query.
    static inline const QString APIkNeighborhoodsKey = QStringLiteral("nh");
    static inline const QString APIkCustomBoundariesKey = QStringLiteral("custom_boundaries");
    static inline const QString APIkBuildingIDKey = QStringLiteral("building_id");
    static inline const QString APIkAskingPriceMinKey = QStringLiteral("price_min");
    static inline const QString APIkAskingPriceMaxKey = QStringLiteral("price_max");
    static inline const QString APIkAskingPriceBedroomMinKey = QStringLiteral("listing_price_per_br_min");
    static inline const QString APIkAskingPriceBedroomMaxKey = QStringLiteral("listing_price_per_br_max");
    static inline const QString APIkAskingPriceSqFtMinKey = QStringLiteral("listing_price_per_sqft_min");
    static inline const QString APIkAskingPriceSqFtMaxKey = QStringLiteral("listing_price_per_sqft_max");
    static inline const QString APIkSquareFeetMinKey = QStringLiteral("sqft_min");
    static inline const QString APIkSquareFeetMaxKey = QStringLiteral("sqft_max");
    static inline const QString APIkWidthMinKey = QStringLiteral("width_min");
    static inline const QString APIkWidthMaxKey = QStringLiteral("width_max");
    static inline const QString APIkNumberOfRoomsMinKey = QStringLiteral("num_rooms_min");
    static inline const QString APIkNumberOfRoomsMaxKey = QStringLiteral("num_rooms_max");
    static inline const QString APIkBedroomsMinKey = QStringLiteral("beds_min");
    static inline const QString APIkBedroomsMaxKey = QStringLiteral("beds_max");
    static inline const QString APIkBathroomsMinKey = QStringLiteral("baths_min");
    static inline const QString APIkBathroomsMaxKey = QStringLiteral("baths_max");
    static inline const QString APIkMonthliesMinKey = QStringLiteral("total_monthlies_min");
    static inline const QString APIkMonthliesMaxKey = QStringLiteral("total_monthlies_max");
    static inline const QString APIkFinancingMinKey = QStringLiteral("max_financing_pct_min");
    static inline const QString APIkFinancingMaxKey = QStringLiteral("max_financing_pct_max");
    static inline const QString APIkFinancingIncludeNilKey = QStringLiteral("max_financing_pct_nil");
    static inline const QString APIkYearBuiltMinKey = QStringLiteral("year_built_min");
    static inline const QString APIkYearBuiltMaxKey = QStringLiteral("year_built_max");
    static inline const QString APIkYearBuiltIncludeNilKey = QStringLiteral("year_built_nil");
    static inline const QString APIkFloorNumberMinKey = QStringLiteral("floor_number_min");
    static inline const QString APIkFloorNumberMaxKey = QStringLiteral("floor_number_max");
    static inline const QString APIkFloorNumberIncludeNilKey = QStringLiteral("floor_number_nil");
    static inline const QString APIkDaysOnMarketMinKey = QStringLiteral("list_date_min");
    static inline const QString APIkDaysOnMarketMaxKey = QStringLiteral("list_date_max");
    static inline const QString APIkOpenHouseMinKey = QStringLiteral("open_house_dates_min");
    static inline const QString APIkOpenHouseMaxKey = QStringLiteral("open_house_dates_max");
    static inline const QString APIkListingActivityKey = QStringLiteral("listing_updates");
    static inline const QString APIkListingActivityMinDateKey = QStringLiteral("listing_updates_min_date");
    static inline const QString APIkListingActivityMaxDateKey = QStringLiteral("listing_updates_max_date");
    static inline const QString APIkPropertyTypeCodeKey = QStringLiteral("property_type_code");
    static inline const QString APIkSaleOrRentalKey = QStringLiteral("sale_or_rental");
    static inline const QString APIKConfigurationKey = QStringLiteral("configuration");
    static inline const QString APIkListingStatusKey = QStringLiteral("status_code");
    static inline const QString APIkBrokerageScopeKey = QStringLiteral("brokerage_scope");
    static inline const QString APIkSponsoredKey = QStringLiteral("sponsored");
    static inline const QString APIkTextSearchTermsKey = QStringLiteral("text_search");
    static inline const QString APIkTextSearchTypeKey = QStringLiteral("all_words_search");
    static inline const QString APIkColumnsKey = QStringLiteral("columns");
    static inline const QString APIkUnderContractKey = QStringLiteral("under_contract");
    // Fixed parameters of the search query, and the paging of a report search.
    static inline const QString APIkTaxRateKey = QStringLiteral("tax_rate");
    static inline const QString APIkDeductionKey = QStringLiteral("deduction");
    static inline const QString APIkPageKey = QStringLiteral("page");
    static inline const QString APIkPerPagekey = QStringLiteral("per_page");
    // Column entries and sort columns.
    static inline const QString APIkColumnField = QStringLiteral("field");
    static inline const QString APIkColumnDir = QStringLiteral("dir");
    static inline const QString APIkColumn0Field = QStringLiteral("columns[0][field]");
    static inline const QString APIkColumn0Dir = QStringLiteral("columns[0][dir]");
    static inline const QString APIkColumn1Field = QStringLiteral("columns[1][field]");
    static inline const QString APIkColumn1Dir = QStringLiteral("columns[1][dir]");
    static inline const QString APIkColumnDateAdded = QStringLiteral("list_date");
    static inline const QString APIkColumnListingPrice = QStringLiteral("listing_price");
    static inline const QString APIkColumnAddress = QStringLiteral("bbl");
    static inline const QString APIkColumnBedsSort = QStringLiteral("beds");
    static inline const QString APIkColumnBathsSort = QStringLiteral("baths");
    static inline const QString APIkColumnRoomsSort = QStringLiteral("num_rooms");
    static inline const QString APIkColumnIDKey = QStringLiteral("id");
    static inline const QString APIkColumnBedrooms = QStringLiteral("num_beds");
    static inline const QString APIkColumnAscending = QStringLiteral("asc");
    static inline const QString APIkColumnDescending = QStringLiteral("desc");

    // What a reset needs of the shared geography tree: back to its default selection, and the reference
    // ids of all its neighbourhoods in ascending order. Until the tree installs itself here a reset
    // selects nothing and lists no neighbourhood.
    struct RegionAccess
    {
        std::function<void()> selectDefault;
        std::function<QList<qint64>()> neighborhoodIDs;
    };
    static void setRegionAccess(RegionAccess access);

    // A new search with every default.
    explicit SearchModel(qint64 searchId = 0);
    // Reads one search state of the service; never fails (a key of another kind is skipped or read as
    // its default).
    explicit SearchModel(const QJsonObject& rawData);
    // A copy duplicates the amenities, so the two searches share nothing but their chart objects.
    SearchModel(const SearchModel& other);
    ~SearchModel() override;
    SearchModel& operator=(const SearchModel&) = delete;

    // --- Fields ---
    virtual const QList<std::shared_ptr<ChartBaseModel>>& charts() const { return m_charts; }
    virtual QList<std::shared_ptr<ChartBaseModel>>& charts() { return m_charts; }
    virtual void setCharts(const QList<std::shared_ptr<ChartBaseModel>>& value) { m_charts = value; }
    virtual const bool& hasVisualReport() const { return m_hasVisualReport; }
    virtual bool& hasVisualReport() { return m_hasVisualReport; }
    virtual void setHasVisualReport(const bool& value) { m_hasVisualReport = value; }
    virtual const std::optional<QString>& visualReportID() const { return m_visualReportID; }
    virtual std::optional<QString>& visualReportID() { return m_visualReportID; }
    virtual void setVisualReportID(const std::optional<QString>& value) { m_visualReportID = value; }
    virtual const QSet<ListingStatusCode>& acceptedListingStatuses() const { return m_acceptedListingStatuses; }
    virtual QSet<ListingStatusCode>& acceptedListingStatuses() { return m_acceptedListingStatuses; }
    virtual void setAcceptedListingStatuses(const QSet<ListingStatusCode>& value) { m_acceptedListingStatuses = value; }
    virtual const QSet<ListingActivityType>& listingActivityTypes() const { return m_listingActivityTypes; }
    virtual QSet<ListingActivityType>& listingActivityTypes() { return m_listingActivityTypes; }
    virtual void setListingActivityTypes(const QSet<ListingActivityType>& value) { m_listingActivityTypes = value; }
    virtual const QSet<Configuration>& configurations() const { return m_configurations; }
    virtual QSet<Configuration>& configurations() { return m_configurations; }
    virtual void setConfigurations(const QSet<Configuration>& value) { m_configurations = value; }
    virtual const DateRange& listingActivityDateRange() const { return m_listingActivityDateRange; }
    virtual DateRange& listingActivityDateRange() { return m_listingActivityDateRange; }
    virtual void setListingActivityDateRange(const DateRange& value) { m_listingActivityDateRange = value; }
    virtual const QList<std::shared_ptr<Amenity>>& amenities() const { return m_amenities; }
    virtual QList<std::shared_ptr<Amenity>>& amenities() { return m_amenities; }
    virtual void setAmenities(const QList<std::shared_ptr<Amenity>>& value) { m_amenities = value; }
    virtual const std::optional<VLRange<qint64>>& askingPriceBedroom() const { return m_askingPriceBedroom; }
    virtual std::optional<VLRange<qint64>>& askingPriceBedroom() { return m_askingPriceBedroom; }
    virtual void setAskingPriceBedroom(const std::optional<VLRange<qint64>>& value) { m_askingPriceBedroom = value; }
    virtual const VLRange<qint64>& askingPriceRange() const { return m_askingPriceRange; }
    virtual VLRange<qint64>& askingPriceRange() { return m_askingPriceRange; }
    virtual void setAskingPriceRange(const VLRange<qint64>& value) { m_askingPriceRange = value; }
    virtual const VLRange<qint64>& askingPriceSqFt() const { return m_askingPriceSqFt; }
    virtual VLRange<qint64>& askingPriceSqFt() { return m_askingPriceSqFt; }
    virtual void setAskingPriceSqFt(const VLRange<qint64>& value) { m_askingPriceSqFt = value; }
    virtual const std::optional<QList<BathroomsValues>>& bathrooms() const { return m_bathrooms; }
    virtual std::optional<QList<BathroomsValues>>& bathrooms() { return m_bathrooms; }
    virtual void setBathrooms(const std::optional<QList<BathroomsValues>>& value) { m_bathrooms = value; }
    virtual const std::optional<QList<BedroomsValues>>& bedrooms() const { return m_bedrooms; }
    virtual std::optional<QList<BedroomsValues>>& bedrooms() { return m_bedrooms; }
    virtual void setBedrooms(const std::optional<QList<BedroomsValues>>& value) { m_bedrooms = value; }
    virtual const bool& useBedroomsRange() const { return m_useBedroomsRange; }
    virtual bool& useBedroomsRange() { return m_useBedroomsRange; }
    virtual void setUseBedroomsRange(const bool& value) { m_useBedroomsRange = value; }
    virtual const bool& useBathroomsRange() const { return m_useBathroomsRange; }
    virtual bool& useBathroomsRange() { return m_useBathroomsRange; }
    virtual void setUseBathroomsRange(const bool& value) { m_useBathroomsRange = value; }
    virtual const std::optional<QSet<BrokerageVisibility>>& brokerageVisibility() const { return m_brokerageVisibility; }
    virtual std::optional<QSet<BrokerageVisibility>>& brokerageVisibility() { return m_brokerageVisibility; }
    virtual void setBrokerageVisibility(const std::optional<QSet<BrokerageVisibility>>& value) { m_brokerageVisibility = value; }
    virtual const std::optional<QDateTime>& dateSaved() const { return m_dateSaved; }
    virtual std::optional<QDateTime>& dateSaved() { return m_dateSaved; }
    virtual void setDateSaved(const std::optional<QDateTime>& value) { m_dateSaved = value; }
    virtual const std::optional<VLRange<qint64>>& daysOnMarket() const { return m_daysOnMarket; }
    virtual std::optional<VLRange<qint64>>& daysOnMarket() { return m_daysOnMarket; }
    virtual void setDaysOnMarket(const std::optional<VLRange<qint64>>& value) { m_daysOnMarket = value; }
    virtual const VLRange<qint64>& monthlies() const { return m_monthlies; }
    virtual VLRange<qint64>& monthlies() { return m_monthlies; }
    virtual void setMonthlies(const VLRange<qint64>& value) { m_monthlies = value; }
    virtual const VLRange<qint64>& financing() const { return m_financing; }
    virtual VLRange<qint64>& financing() { return m_financing; }
    virtual void setFinancing(const VLRange<qint64>& value) { m_financing = value; }
    virtual const VLRange<qint64>& yearBuilt() const { return m_yearBuilt; }
    virtual VLRange<qint64>& yearBuilt() { return m_yearBuilt; }
    virtual void setYearBuilt(const VLRange<qint64>& value) { m_yearBuilt = value; }
    virtual const VLRange<qint64>& floorNumber() const { return m_floorNumber; }
    virtual VLRange<qint64>& floorNumber() { return m_floorNumber; }
    virtual void setFloorNumber(const VLRange<qint64>& value) { m_floorNumber = value; }
    virtual const std::optional<QString>& name() const { return m_name; }
    virtual std::optional<QString>& name() { return m_name; }
    virtual void setName(const std::optional<QString>& value) { m_name = value; }
    virtual const DateRange& openHouseRange() const { return m_openHouseRange; }
    virtual DateRange& openHouseRange() { return m_openHouseRange; }
    virtual void setOpenHouseRange(const DateRange& value) { m_openHouseRange = value; }
    virtual const QSet<PropertyType>& propertyTypes() const { return m_propertyTypes; }
    virtual QSet<PropertyType>& propertyTypes() { return m_propertyTypes; }
    virtual void setPropertyTypes(const QSet<PropertyType>& value) { m_propertyTypes = value; }
    virtual const QString& saleOrRental() const { return m_saleOrRental; }
    virtual QString& saleOrRental() { return m_saleOrRental; }
    virtual void setSaleOrRental(const QString& value) { m_saleOrRental = value; }
    virtual const qint64& searchId() const { return m_searchId; }
    virtual qint64& searchId() { return m_searchId; }
    virtual void setSearchId(const qint64& value) { m_searchId = value; }
    virtual const std::optional<PropertySortingKey>& sort() const { return m_sort; }
    virtual std::optional<PropertySortingKey>& sort() { return m_sort; }
    virtual void setSort(const std::optional<PropertySortingKey>& value) { m_sort = value; }
    virtual const VLRange<qint64>& sqFeetRange() const { return m_sqFeetRange; }
    virtual VLRange<qint64>& sqFeetRange() { return m_sqFeetRange; }
    virtual void setSqFeetRange(const VLRange<qint64>& value) { m_sqFeetRange = value; }
    virtual const VLRange<double>& totalRoomsRange() const { return m_totalRoomsRange; }
    virtual VLRange<double>& totalRoomsRange() { return m_totalRoomsRange; }
    virtual void setTotalRoomsRange(const VLRange<double>& value) { m_totalRoomsRange = value; }
    virtual const std::optional<bool>& textSearchAllWords() const { return m_textSearchAllWords; }
    virtual std::optional<bool>& textSearchAllWords() { return m_textSearchAllWords; }
    virtual void setTextSearchAllWords(const std::optional<bool>& value) { m_textSearchAllWords = value; }
    virtual const QString& textSearchTerms() const { return m_textSearchTerms; }
    virtual QString& textSearchTerms() { return m_textSearchTerms; }
    virtual void setTextSearchTerms(const QString& value) { m_textSearchTerms = value; }
    virtual const std::optional<VLRange<qint64>>& widthRange() const { return m_widthRange; }
    virtual std::optional<VLRange<qint64>>& widthRange() { return m_widthRange; }
    virtual void setWidthRange(const std::optional<VLRange<qint64>>& value) { m_widthRange = value; }
    virtual const ResaleFilterValue& resaleFilter() const { return m_resaleFilter; }
    virtual ResaleFilterValue& resaleFilter() { return m_resaleFilter; }
    virtual void setResaleFilter(const ResaleFilterValue& value) { m_resaleFilter = value; }
    virtual const QSet<Column>& currentColumns() const { return m_currentColumns; }
    virtual QSet<Column>& currentColumns() { return m_currentColumns; }
    virtual void setCurrentColumns(const QSet<Column>& value) { m_currentColumns = value; }
    virtual const QList<ColumnEntry>& webColumns() const { return m_webColumns; }
    virtual QList<ColumnEntry>& webColumns() { return m_webColumns; }
    virtual void setWebColumns(const QList<ColumnEntry>& value) { m_webColumns = value; }
    virtual const std::optional<QString>& httpParamsStringSkeleton() const { return m_httpParamsStringSkeleton; }
    virtual std::optional<QString>& httpParamsStringSkeleton() { return m_httpParamsStringSkeleton; }
    virtual void setHttpParamsStringSkeleton(const std::optional<QString>& value) { m_httpParamsStringSkeleton = value; }
    virtual const std::optional<QList<qint64>>& neighborhoods() const { return m_neighborhoods; }
    virtual std::optional<QList<qint64>>& neighborhoods() { return m_neighborhoods; }
    virtual void setNeighborhoods(const std::optional<QList<qint64>>& value) { m_neighborhoods = value; }
    virtual const QList<Polygon>& customBoundaries() const { return m_customBoundaries; }
    virtual QList<Polygon>& customBoundaries() { return m_customBoundaries; }
    virtual void setCustomBoundaries(const QList<Polygon>& value) { m_customBoundaries = value; }
    virtual const QList<Polygon>& buildings() const { return m_buildings; }
    virtual QList<Polygon>& buildings() { return m_buildings; }
    virtual void setBuildings(const QList<Polygon>& value) { m_buildings = value; }
    virtual const bool& isModified() const { return m_isModified; }
    virtual bool& isModified() { return m_isModified; }
    virtual void setIsModified(const bool& value) { m_isModified = value; }

    // --- Slider ranges by kind ---
    // The range of a slider filter, when asked with the filter's element type.
    template<class T>
    std::optional<VLRange<T>> valueFor(RangeFilter rangeType) const;
    // Stores the whole range unchanged; a range of the other element type changes nothing.
    template<class T>
    void setRange(RangeFilter ofType, const VLRange<T>& range);
    // The range's bounds snapped to the filter's step, the maximum held at the filter's top; none for an
    // absent range or one with an unset bound.
    virtual std::optional<std::pair<double, double>> boundsBySnap(RangeFilter filter) const;

    // --- Saved state ---
    // Parameters as "key=value&..." with every key and value percent-encoded; the empty text for none.
    static QString parseSavedSearch(const QJsonObject& params);
    virtual void parseColumns(const QJsonObject& params);
    // A bound: a number cut toward zero (saturating), or a whole-number text.
    static std::optional<qint64> parseInt(const QJsonValue& value);
    // A flag: a number other than 0, or a text that reads as true.
    static bool parseBool(const QJsonValue& value);

    // --- Columns and sort ---
    // Puts the sort's column entry in its place (or at the end) with the sort's direction; every other
    // default sort column goes back to "none" and the first "id" entry is dropped.
    virtual void updateSortColumn(PropertySortingKey key);
    virtual ColumnEntry webColumnEntry(Column column) const;
    virtual void resetWebColumns();
    virtual void resetSortColumns();
    // Records a criterion the user changed (adding its column entry at the front), or forgets it.
    void searchWasModified(std::optional<Column> column, const std::optional<QString>& direction, bool shouldRemove);

    // --- Resets ---
    virtual void resetDateRange();
    virtual void resetRanges();
    virtual void resetSet();
    virtual void resetLocation();
    // Every criterion back to its default; identity, name and charts stay. Modified only when the search
    // has charts.
    virtual void reset();

    // --- Bedrooms and bathrooms ---
    // The lowest and highest chosen value; (studio, any) and (zero, any) for an empty choice.
    virtual std::pair<BedroomsValues, BedroomsValues> getMinMaxBeds(const QList<BedroomsValues>& values) const;
    virtual std::pair<BathroomsValues, BathroomsValues> getMinMaxBathrooms(const QList<BathroomsValues>& values) const;
    // The choice of a bathroom count on the scale (0, 1, 1.5, 2, 3, 4); any other count is any.
    static BathroomsValues bathRoomValueForServerNum(double number);

    // --- Saving and display ---
    // Names and dates the search and writes it to its file among the forms; a write that fails leaves
    // name and date as they were and gives false.
    virtual bool save(const QString& name);
    // "$1,500,000 - 2 BR 1.5 BA".
    virtual QString searchModelCellTitleLabelContent() const;
    bool canBeSaved() const;

    // --- Copying and setters ---
    // Shares nothing with this search but the chart objects.
    virtual std::shared_ptr<SearchModel> copy() const;
    virtual void setYearBuilt(std::optional<qint64> min, std::optional<qint64> max, bool includeNil = true);
    virtual void setFloorNumber(std::optional<qint64> min, std::optional<qint64> max, bool includeNil = true);

    // --- Texts of the form's minimum and maximum fields; empty unless the bound is a real choice ---
    QString totalRoomsMinString() const;
    QString totalRoomsMaxString() const;
    QString squareFeetMinString() const;
    QString squareFeetMaxString() const;
    QString askingPriceMinString() const;
    QString askingPriceMaxString() const;
    QString askingPriceSqFtMinString() const;
    QString askingPriceSqFtMaxString() const;
    QString monthliesMinString() const;
    QString monthliesMaxString() const;
    QString financingMinString() const;
    QString financingMaxString() const;

    // --- The search object as the service last gave it ---
    // The criteria exactly as loaded; the save body sends them until the body is written from the fields.
    QJsonObject searchParams() const { return m_searchParams; }
    void setSearchParams(const QJsonObject& searchParams) { m_searchParams = searchParams; }

    // The search state a save sends: the search object under "search_params", "name" when the search
    // has one, "is_saved" as the text "true" or "false", "ui_state" "Grid", "description" and, when a
    // user is signed in, "user_id" (also inside the search object). The drawn boundaries' outlines go as
    // lists of points, or, for the save-as call, as objects keyed by position.
    QJsonObject jsonParams(bool isSaved = true, bool isSaveAsEndpoint = false) const;

    // --- Search encodings ---
    // The query string of one page of located results ("nh=…&…&page=…&per_page=…"). Free text, dates and
    // the boundaries' names and keys are percent-encoded once; fixed keys and digit lists go as they are.
    // Without a sort key the current search manager's sort is used. Keeps the text without the page pairs
    // in httpParamsStringSkeleton and writes curly double quotes of the free text back as plain ones.
    QString httpParams(int page, int perPage = 20, std::optional<PropertySortingKey> sorting = std::nullopt);
    // The search state built from the criteria (the search object under "search_params"). Without a
    // sort key the current search manager's sort is used; the sort column stays updated in the search.
    QJsonObject jsonParams(std::optional<PropertySortingKey> sorting, bool isSaved = true, bool isSaveAsEndpoint = false);
    // The body of one results page: the search object with the fixed tax keys, "page" and "per_page" 20.
    QJsonObject searchJsonParams(int page, std::optional<PropertySortingKey> sorting = std::nullopt);
    // The criteria as the service's search object (what jsonParams puts under "search_params").
    QJsonObject searchObject(std::optional<PropertySortingKey> sorting, bool isSaveAsEndpoint = false);

    // --- The criteria's keys ---
    // How a criterion is written and read: a plain number pair, a pair with its include-nil flag, a list of
    // codes or words, a day range, ...
    enum class FieldKind { places, fixed, range, nilRange, choices, text, flag, list, dates, amenities, sort };
    // One criterion of the search's table (fields()): its keys in the saved object and in the query string,
    // and whether a saved search reads it back from its "search_params".
    struct FieldKeys
    {
        FieldKind kind;
        QStringList savedKeys;
        // A key followed by "[" names the pairs it starts ("custom_boundaries[0][id]").
        QStringList queryKeys;
        bool readBack;
    };
    // Every criterion, in the order the query string writes them.
    static QList<FieldKeys> fieldKeys();

    // --- Keyed archive ---
    static QString codingClassName() { return QStringLiteral("SearchModel"); }
    QString archivedClassName() const override { return codingClassName(); }
    void encode(platform::KeyedArchiver& archiver) const override;

private:
    // The criteria, one row each: their keys, and how httpParams(), searchObject() and readSearchParams()
    // write and read them (SearchModelFields.h).
    struct Field;
    static const std::vector<Field>& fields();

    void resetAmenities();
    void setBedroomParameters(qint64 min, qint64 max);
    void setBathroomParameters(double min, double max);
    void parseColumn(const ColumnEntry& entry);
    void parseSort(const ColumnEntry& entry, Column type);
    std::optional<Column> webColumn2Column(const ColumnEntry& entry) const;
    QList<Column> sortColumns() const;
    void readSearchParams(const QJsonObject& params);

    QList<std::shared_ptr<ChartBaseModel>> m_charts;
    bool m_hasVisualReport { false };
    std::optional<QString> m_visualReportID;
    QSet<ListingStatusCode> m_acceptedListingStatuses { ListingStatusCode::active, ListingStatusCode::acceptedOffer };
    QSet<ListingActivityType> m_listingActivityTypes;
    QSet<Configuration> m_configurations;
    DateRange m_listingActivityDateRange;
    QList<std::shared_ptr<Amenity>> m_amenities;
    std::optional<VLRange<qint64>> m_askingPriceBedroom;
    VLRange<qint64> m_askingPriceRange { SearchConstants::priceMin, SearchConstants::priceMax };
    VLRange<qint64> m_askingPriceSqFt { SearchConstants::pricePerSFMin, SearchConstants::pricePerSFMax };
    std::optional<QList<BathroomsValues>> m_bathrooms;
    std::optional<QList<BedroomsValues>> m_bedrooms;
    bool m_useBedroomsRange { true };
    bool m_useBathroomsRange { true };
    std::optional<QSet<BrokerageVisibility>> m_brokerageVisibility;
    std::optional<QDateTime> m_dateSaved;
    std::optional<VLRange<qint64>> m_daysOnMarket;
    VLRange<qint64> m_monthlies;
    VLRange<qint64> m_financing;
    VLRange<qint64> m_yearBuilt;
    VLRange<qint64> m_floorNumber;
    std::optional<QString> m_name;
    DateRange m_openHouseRange;
    QSet<PropertyType> m_propertyTypes;
    QString m_saleOrRental { QStringLiteral("S") };
    qint64 m_searchId { 0 };
    std::optional<PropertySortingKey> m_sort;
    VLRange<qint64> m_sqFeetRange;
    VLRange<double> m_totalRoomsRange;
    std::optional<bool> m_textSearchAllWords;
    QString m_textSearchTerms;
    std::optional<VLRange<qint64>> m_widthRange;
    ResaleFilterValue m_resaleFilter { ResaleFilterValue::either };
    QSet<Column> m_currentColumns;
    QList<ColumnEntry> m_webColumns;
    std::optional<QString> m_httpParamsStringSkeleton;
    std::optional<QList<qint64>> m_neighborhoods;
    QList<Polygon> m_customBoundaries;
    QList<Polygon> m_buildings;
    bool m_isModified { false };
    QJsonObject m_searchParams;
};

template<class T>
std::optional<VLRange<T>> SearchModel::valueFor(RangeFilter rangeType) const
{
    switch (RangeFilter::Value(rangeType)) {
    case RangeFilter::sqft:
        if constexpr (std::is_same_v<T, qint64>)
            return m_sqFeetRange;
        break;
    case RangeFilter::width:
        if constexpr (std::is_same_v<T, qint64>)
            return m_widthRange;
        break;
    case RangeFilter::rooms:
        if constexpr (std::is_same_v<T, double>)
            return m_totalRoomsRange;
        break;
    }
    return std::nullopt;
}

template<class T>
void SearchModel::setRange(RangeFilter ofType, const VLRange<T>& range)
{
    switch (RangeFilter::Value(ofType)) {
    case RangeFilter::sqft:
        if constexpr (std::is_same_v<T, qint64>)
            m_sqFeetRange = range;
        break;
    case RangeFilter::width:
        if constexpr (std::is_same_v<T, qint64>)
            m_widthRange = range;
        break;
    case RangeFilter::rooms:
        if constexpr (std::is_same_v<T, double>)
            m_totalRoomsRange = range;
        break;
    }
}

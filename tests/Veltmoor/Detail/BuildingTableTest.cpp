/*
 * Drives a building's table screen from JSON and checks what it shows: which sections are active,
 * how many rows, cells and headers they have, how tall these are, and how folding, filtering and
 * taps change them. A test shapes the JSON with the helpers below, opens a screen with make or
 * openPrefetched, unfolds the sections it needs, since collapsible ones start folded, and then
 * reads the screen, its table or single cells. Later tests build row cells on their own and note
 * what they report through small recording delegates. The device profile, the animation clock's
 * mode and the URL opener's recording are shared state: a device is chosen before its screen is
 * made, and clock and recording are put back at the end of a test.
 */
#include "Veltmoor/Detail/BuildingDetailFixture.h"

#include "Veltmoor/Calculator/ValuationCell.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Detail/AreaCell.h"
#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"
#include "Veltmoor/Detail/HistoricalTransactionPopoverCell.h"
#include "Veltmoor/Detail/HistoricalTransactionTableViewCell.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/MoreInfoAndAmenityCell.h"
#include "Veltmoor/Detail/StationsTableViewCell.h"
#include "Veltmoor/Detail/TaxInfoItem.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"
#include "Veltmoor/People/BuildingContactTableViewCell.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/VeltmoorButton.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"
#include "support/Settle.h"
#include "support/WindowInput.h"
#include <QJsonArray>
#include <QJsonDocument>

using namespace buildingtest;

namespace {

// The height the screen gives to a row, header or footer that is not to be seen. It is read from
// the controller instead of being written out here, so the exact comparisons below follow it if it
// changes.
constexpr double eps = BuildingTableViewController::leastHeight;

// Nothing but what every building has: no description, amenities, contacts, listings (so no rules), tax
// figures, stations, recorded sales or location.
QJsonObject bareBuilding()
{
    // Starts from the full building and takes things away. A default QJsonValue is null, so these
    // keys stay in the object with a null value; they are not removed.
    QJsonObject json = buildingJson();
    for (const char* key : { "description", "assessed_value", "location", "latitude", "longitude", "management_firm",
             "management_firm_phone", "management_firm_address", "account_executive", "account_executive_phone",
             "front_desk_phone" })
        json.insert(QString::fromLatin1(key), QJsonValue());
    // Turns off the flags at the top level of the object. The iterator hands out a reference, so
    // the assignment writes into json itself; booleans inside nested objects or arrays are not
    // reached.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.value().isBool())
            it.value() = false;
    }
    // Lists are emptied, not nulled. Both listing lists have to go: either one would bring the
    // teaser sections back, and current listings would also bring the rules with them.
    json.insert("nearby_stations", QJsonArray());
    json.insert("historicals", QJsonArray());
    json.insert("active_and_in_contract_listings", QJsonArray());
    json.insert("past_listings", QJsonArray());
    return json;
}

// The building's rules come from its first listing, whichever is first once sorted: every current listing
// carries them.
QJsonObject withRules(QJsonObject json, const QJsonObject& rules)
{
    // Giving the rules to every listing keeps a test independent of the sort order that decides
    // which listing comes first. toArray returns a copy, so the replacements below change only
    // this local array until it is written back.
    QJsonArray active = json.value("active_and_in_contract_listings").toArray();
    for (qsizetype i = 0; i < active.size(); ++i)
        active.replace(i, with(active.at(i).toObject(), rules));
    // Without this insert the edited copy would be dropped and the building would keep its
    // listings without rules. A building with no current listings passes through unchanged.
    json.insert("active_and_in_contract_listings", active);
    return json;
}

QJsonObject richBuilding()
{
    return withRules(buildingJson(), QJsonObject { { "board_approval", true }, { "flip_tax_pct", 2 } });
}

// Makes count sales numbered from 1: namedSales(3) gives apartments 1A, 2A and 3A at 900000,
// 900001 and 900002. They share one sale date, so their order on screen does not come from
// differing dates, and they name a buyer but no seller, which decides the row height expected
// further down.
QJsonArray namedSales(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject { { "id", i + 1 }, { "sale_price", 900000 + i }, { "sale_date", "2024-03-01" },
            { "apartment_number", QStringLiteral("%1A").arg(i + 1) }, { "buyer_name", "Ada Quill" } });
    return list;
}

// Lets a case write its expectation as a sum or difference, such as least + sections({ ... }).
// Comparing sets leaves the order of the sections out of the check.
QSet<Section> sections(std::initializer_list<Section> list)
{
    return QSet<Section>(list.begin(), list.end());
}

// A cell the screen makes for a row, owned by the test (the tags row is the base screen's own).
std::unique_ptr<platform::TableViewCell> cellAt(BuildingTableViewController* screen, Section section, int row)
{
    // The returned pointer deletes the cell when it goes out of scope. Do not pass
    // Section::tagsContainer: the base screen keeps that cell, so it would be deleted here while
    // still in use.
    return std::unique_ptr<platform::TableViewCell>(
        screen->cellForRow(screen->tableView, platform::IndexPath(int(section), row)));
}

// Gives null both when there is no cell and when the cell is of another type, so one ASSERT_TRUE
// covers both. The result is only borrowed: the unique_ptr has to stay alive in a local for as
// long as the typed pointer is used.
template<class Cell> Cell* typed(const std::unique_ptr<platform::TableViewCell>& cell)
{
    return dynamic_cast<Cell*>(cell.get());
}

// Keeps taps on the row apart from requests to call, so a test can tell which of the two a touch
// caused. A call is stored with its recipient, because a contact without a name is called under
// its kind.
class RecordingContactDelegate : public BuildingContactTableViewCellDelegate
{
public:
    void buildingContactCellTapped() override { ++taps; }
    void requestCall(const QString& phone, const std::optional<QString>& recipient) override
    {
        calls.append({ phone, recipient });
    }
    int taps = 0;
    QList<std::pair<QString, std::optional<QString>>> calls;
};

class RecordingRulesDelegate : public BuildingRulesTableViewCellDelegate
{
public:
    void buildingRulesCellTapped() override { ++taps; }
    int taps = 0;
};

class RecordingValuationDelegate : public ValuationCellDelegate
{
public:
    void valuationCellTapped() override { ++taps; }
    int taps = 0;
};

// Records the two ways a chart row reports a tap: with a query for one piece, or with the whole
// cell.
class RecordingChartDelegate : public AnalyticsTableViewCellDelegate
{
public:
    void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chart) override
    {
        pieces.append(query.chartPieceTitle);
        charts.append(chart);
    }
    void displayChartDetailSelections(
        MarketReportChartBaseTableViewCell* cell, const std::shared_ptr<ChartBaseModel>& chart) override
    {
        selections.append(cell);
        charts.append(chart);
    }
    QStringList pieces;
    QList<MarketReportChartBaseTableViewCell*> selections;
    // Filled by both methods, so it holds the charts in the order of the taps, whichever kind they
    // were. The chart row test relies on this when it expects the pie before the median.
    QList<std::shared_ptr<ChartBaseModel>> charts;
};

// A chart as the service's answers make it: a pie of two slices or a median figure, with its title.
std::shared_ptr<ChartBaseModel> testChart(const QString& title, const char* answer, CellType shape)
{
    // The answer has to be a JSON array. Text that does not parse gives an empty array instead of
    // an error, so a slip in a literal shows up as a chart made from no data.
    auto chart = ChartBaseModel::chartModelFromRawData(shape, QJsonDocument::fromJson(answer).array(), ChartKind::breakdown);
    chart->title = title;
    chart->cellType = shape;
    return chart;
}

} // namespace

// ---- Sections and rows ----

TEST_F(BuildingDetail, WhichSectionsABuildingQualifiesFor)
{
    // Twelve sections. The charts section is left out on purpose: the loop below expects it to be
    // inactive right after a screen is made, even for the fullest building.
    const QSet<Section> everything = sections({ Section::tagsContainer, Section::buildingArea, Section::buildingAbout,
        Section::buildingFeaturesAndAmenities, Section::buildingAndLot, Section::managementAndContacts,
        Section::buildingRules, Section::valuation, Section::station, Section::historicals, Section::teaserTitle,
        Section::teaser });
    // The two sections that each case below expects, whatever the building lacks.
    const QSet<Section> least = sections({ Section::tagsContainer, Section::buildingAndLot });
    struct Case
    {
        const char* name;
        bool tablet;
        QJsonObject json;
        QSet<Section> expected;
        // The number of the furthest active section: 4 when building and lot is the last one, 5
        // with contacts, 9 with recorded sales and 12 with the teaser. A section in between, such
        // as the map row, does not move it.
        int lastSection;
    };
    const QJsonObject bare = bareBuilding();
    // Apart from the first three, each case changes one field of the bare building, so a failure
    // points at one rule. Tax pairs are written previous first: in { 500, 0 } the previous value
    // is 500 and the current one 0, and the current one alone decides whether the section appears.
    const QList<Case> cases {
        { "every section", false, richBuilding(), everything, 12 },
        { "every section on the tablet, where the map row never shows", true, richBuilding(),
            everything - sections({ Section::buildingArea }), 12 },
        { "nothing but the least", false, bare, least, 4 },
        { "a location adds the map row on the phone", false, with(bare, { { "location", QJsonArray { 40.7, -74.0 } } }),
            least + sections({ Section::buildingArea }), 4 },
        { "an empty description is no description", false, with(bare, { { "description", "" } }), least, 4 },
        { "a blank description is one", false, with(bare, { { "description", " " } }),
            least + sections({ Section::buildingAbout }), 4 },
        { "a current tax value of 0 is none, whatever the previous", false,
            with(bare, { { "assessed_value", QJsonArray { 500, 0 } } }), least, 4 },
        { "a negative current tax value is none", false, with(bare, { { "assessed_value", QJsonArray { 500, -3 } } }),
            least, 4 },
        { "one contact field is a contact", false, with(bare, { { "front_desk_phone", "(555) 010-0000" } }),
            least + sections({ Section::managementAndContacts }), 5 },
        { "past listings alone make the teaser", false,
            with(bare, { { "past_listings", buildingJson().value("past_listings") } }),
            least + sections({ Section::teaserTitle, Section::teaser }), 12 },
        { "one recorded sale", false, with(bare, { { "historicals", namedSales(1) } }),
            least + sections({ Section::historicals }), 9 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Has to come before make, because the expected sections depend on the device: the same
        // rich building has the map row on the phone and not on the tablet.
        useDevice(each.tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        BuildingTableViewController* screen = make(each.json);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->activeSections(), each.expected);
        EXPECT_EQ(screen->lastSection(), each.lastSection);
        EXPECT_FALSE(screen->activeSections().contains(Section::buildingCharts));
    }

    // Sections are only ever added: a second look at a building that lost its contacts keeps them.
    useDevice(platform::DeviceProfile::phone());
    BuildingTableViewController* screen = make(richBuilding());
    ASSERT_TRUE(screen);
    screen->building()->contactInformation.clear();
    screen->determineActiveSections(screen->building());
    EXPECT_TRUE(screen->activeSections().contains(Section::managementAndContacts));
    // Without a building the set is left as it was, not emptied. It still equals everything,
    // including the contacts that were cleared from the model above.
    screen->determineActiveSections(nullptr);
    EXPECT_EQ(screen->activeSections(), everything);
}

TEST_F(BuildingDetail, RowsPerSectionFollowTheBuildingAndTheFolds)
{
    // Seven sales are more than the five the table lists itself, which brings in the entry row
    // that opens the full list.
    BuildingTableViewController* screen = make(with(richBuilding(), { { "historicals", namedSales(7) } }));
    ASSERT_TRUE(screen);
    const Building& building = *screen->building();
    // Every collapsible section starts folded: no rows, while the fixed ones have theirs.
    for (int section = int(Section::buildingAbout); section <= int(Section::historicals); ++section) {
        // The loop relies on the numbering of the sections: the collapsible ones run without a gap
        // from buildingAbout to historicals. A fixed section placed between them would break this
        // test and the header heights test.
        EXPECT_TRUE(screen->collapsedSections.contains(section)) << section;
        EXPECT_EQ(screen->rowsInSection(section), 0) << section;
    }
    for (Section section : { Section::tagsContainer, Section::buildingArea, Section::buildingCharts, Section::teaserTitle })
        EXPECT_EQ(screen->rowsInSection(int(section)), 1);
    // One row for each listing shown plus a last row for show more. That last row exists even when
    // no listing is left, and then carries the text saying so.
    EXPECT_EQ(screen->rowsInSection(int(Section::teaser)), screen->previewListings.size() + 1);
    // Numbers outside the sections, above or below, are answered with no rows; the screen accepts
    // them without failing.
    EXPECT_EQ(screen->rowsInSection(13), 0);
    EXPECT_EQ(screen->rowsInSection(-1), 0);

    struct Case
    {
        Section section;
        qsizetype rows;
    };
    Building& shown = *screen->building();
    // The sizes follow the building where it holds a list. The sales are the exception: seven of
    // them give 6 rows, five sales and the entry row.
    for (const Case& each : { Case { Section::buildingAbout, 1 }, Case { Section::valuation, 1 },
             Case { Section::buildingFeaturesAndAmenities, shown.amenities().size() },
             Case { Section::buildingAndLot, building.buildingAndLotItems.size() },
             Case { Section::managementAndContacts, 3 }, Case { Section::buildingRules, shown.buildingRules().size() },
             Case { Section::station, 3 }, Case { Section::historicals, 6 } }) {
        SCOPED_TRACE(int(each.section));
        screen->unCollapse(int(each.section));
        EXPECT_EQ(screen->rowsInSection(int(each.section)), each.rows);
        // The table is asked as well as the screen, so that the two cannot drift apart unnoticed
        // after an unfold.
        EXPECT_EQ(screen->tableView->numberOfRows(int(each.section)), each.rows);
    }
    // The cases above compare the row counts with the model's own lists and would also pass with 0
    // on both sides. These lower bounds make sure there was something to count.
    EXPECT_GE(shown.buildingRules().size(), 2);
    EXPECT_GE(shown.amenities().size(), 3);

    // Five sales give five rows and no entry row.
    screen = make(with(richBuilding(), { { "historicals", namedSales(5) } }));
    ASSERT_TRUE(screen);
    screen->unCollapse(int(Section::historicals));
    EXPECT_EQ(screen->rowsInSection(int(Section::historicals)), 5);
}

// ---- Cells ----

TEST_F(BuildingDetail, EveryRowGetsItsCellFilledFromTheBuilding)
{
    // Six is the smallest number of sales that brings the entry row: five sales fill five rows and
    // leave nothing further to open.
    BuildingTableViewController* screen = make(with(richBuilding(), { { "historicals", namedSales(6) } }));
    ASSERT_TRUE(screen);
    // Runs over the fixed sections too; unCollapse may be called for a section that is not
    // collapsible.
    for (int section = 0; section < BuildingTableViewController::sectionCount(); ++section)
        screen->unCollapse(section);
    const Building& building = *screen->building();

    // The cell is a temporary that dies with the statement, so only its type is checked here.
    // Tests that read labels keep the cell in a local first.
    EXPECT_TRUE(typed<AreaCell>(cellAt(screen, Section::buildingArea, 0)));
    EXPECT_TRUE(typed<AboutCell>(cellAt(screen, Section::buildingAbout, 0)));

    // Contacts: kind, name, phone and address, the last row without its hairline.
    {
        auto first = cellAt(screen, Section::managementAndContacts, 0);
        // Row 2 is the last of three contacts and the one that has just a phone number, so it
        // serves for the missing hairline as well as for the missing name.
        auto last = cellAt(screen, Section::managementAndContacts, 2);
        auto* firm = typed<BuildingContactTableViewCell>(first);
        auto* desk = typed<BuildingContactTableViewCell>(last);
        ASSERT_TRUE(firm && desk);
        EXPECT_EQ(firm->titleLabel->text(), "MANAGEMENT FIRM");
        EXPECT_EQ(firm->nameValueLabel->text(), "Farrow Management");
        EXPECT_EQ(firm->phoneValueLabel->text(), "(555) 020-1005");
        EXPECT_EQ(firm->addressValueLabel->text(), "15 Foundry Row, Port Averell");
        EXPECT_FALSE(firm->bottomSeparator->isHiddenView());
        EXPECT_TRUE(desk->bottomSeparator->isHiddenView());
        EXPECT_TRUE(desk->nameValueLabel->isHiddenView());
        EXPECT_TRUE(desk->nameValueLabelContainer->isHiddenView());
        EXPECT_FALSE(desk->phoneValueLabel->isHiddenView());
        EXPECT_FALSE(desk->callButton->isHiddenView());
    }
    // Rules, upper-cased.
    {
        auto cell = cellAt(screen, Section::buildingRules, 0);
        auto* rule = typed<BuildingRulesTableViewCell>(cell);
        ASSERT_TRUE(rule);
        // Taken from the model and upper-cased here, so the check does not depend on which rule
        // the building happens to list first.
        const Property::InfoItem item = screen->building()->buildingRules().first();
        EXPECT_EQ(rule->ruleTitleLabel->text(), item.itemTitle.toUpper());
        EXPECT_EQ(rule->ruleValueLabel->text(), item.itemValue.toUpper());
    }
    // The tax row shows the building's pairs.
    {
        auto cell = cellAt(screen, Section::valuation, 0);
        auto* valuation = typed<ValuationCell>(cell);
        ASSERT_TRUE(valuation);
        EXPECT_EQ(valuation->assessedValueTaxInfoItem->currentLabel->text(), "$11,325,643");
        EXPECT_EQ(valuation->assessedValueTaxInfoItem->previousLabel->text(), "$10,570,600");
        EXPECT_EQ(valuation->taxRateTaxInfoItem->currentLabel->text(), "12.063%");
        EXPECT_EQ(valuation->taxRateTaxInfoItem->fieldLabel->text(), "TAX RATE (CLASS 2)");
    }
    // Six sales: five sale rows, all with their hairline (the last sale is further down), then the entry row.
    for (int row = 0; row < 5; ++row) {
        auto cell = cellAt(screen, Section::historicals, row);
        auto* sale = typed<HistoricalTransactionTableViewCell>(cell);
        ASSERT_TRUE(sale) << row;
        EXPECT_FALSE(sale->separator->isHiddenView()) << row;
        // Newest first: the last sale of the answer comes first.
        EXPECT_TRUE(sale->apartment->text().contains(QStringLiteral("%1A").arg(6 - row))) << row;
    }
    {
        auto cell = cellAt(screen, Section::historicals, 5);
        auto* entry = typed<HistoricalTransactionPopoverCell>(cell);
        ASSERT_TRUE(entry);
        // The number in the title counts all recorded sales, not just those left out of the rows
        // above: 6, although five are already listed.
        EXPECT_EQ(entry->popoverButton->currentTitle(), "VIEW ALL 6 ACRIS CLOSINGS");
        EXPECT_EQ(entry->delegate.get(), screen);
    }
    // Stations: the last one has no hairline, and a reused row forgets the station before the new one is set.
    {
        auto cell = cellAt(screen, Section::station, 2);
        auto* station = typed<StationsTableViewCell>(cell);
        ASSERT_TRUE(station);
        EXPECT_TRUE(station->separator->isHiddenView());
        EXPECT_FALSE(station->nameLabel->text().isEmpty());
        // Called by hand, as the table does when a row leaves the display. Clearing the labels at
        // that moment keeps an old station from showing in a reused cell.
        screen->didEndDisplayingCell(screen->tableView, station, platform::IndexPath(int(Section::station), 2));
        EXPECT_TRUE(station->nameLabel->text().isEmpty());
        EXPECT_TRUE(station->distanceLabel->text().isEmpty());
    }
    // The fourth teaser row carries its index and the listing's identifier.
    {
        // Makes sure that row 3 is a listing. With just three listings shown, row 3 would be the
        // show more row and the cast below would give null.
        ASSERT_GE(screen->previewListings.size(), 4);
        auto cell = cellAt(screen, Section::teaser, 3);
        auto* teaser = typed<SimilarListingTableViewCell>(cell);
        ASSERT_TRUE(teaser);
        // The tag is the row's index, counted from 0, while the identifier is built from the
        // listing's own id and so stays with the listing when the order changes.
        EXPECT_EQ(teaser->tag(), 3);
        EXPECT_EQ(teaser->accessibilityIdentifier(), "Table View Cell: " + screen->previewListings.at(3)->objectId());
    }
    EXPECT_TRUE(typed<AnalyticsTableViewCell>(cellAt(screen, Section::buildingCharts, 0)));
    // The five row limit applies to the display alone: the building still holds all its sales.
    EXPECT_EQ(building.historicals.size(), 6);
}

TEST_F(BuildingDetail, RecordedSaleHairlinesAndBuildingAndLotRowsByKind)
{
    // Three sales fit without an entry row, so row 2 is really the last sale and loses its
    // hairline. With six sales the fifth row keeps it, because another sale follows in the list.
    BuildingTableViewController* screen = make(with(richBuilding(), { { "historicals", namedSales(3) } }));
    ASSERT_TRUE(screen);
    screen->unCollapse(int(Section::historicals));
    {
        auto cell = cellAt(screen, Section::historicals, 2);
        auto* sale = typed<HistoricalTransactionTableViewCell>(cell);
        ASSERT_TRUE(sale);
        EXPECT_TRUE(sale->separator->isHiddenView());
    }

    Building& building = *screen->building();
    // One item for each kind of value a row can carry: text, a link, nothing, and a list of links.
    // The items are put into the model before the section is unfolded, so that the unfold already
    // counts these six rows.
    building.buildingAndLotItems = {
        { "ARCHITECT", QStringLiteral("Pemberton") },
        { "BLOCK AND LOT", QStringLiteral("1005-90") },
        { "Block and Lot", QStringLiteral("1005-91") },
        { "DOB PAGE", QUrl("https://records.example/dob/5") },
        { "ODD", std::monostate() },
        { "dob_dof", QList<Building::LinkPair> { { "DOB PAGE", QUrl("https://records.example/dob/5") } } },
    };
    screen->unCollapse(int(Section::buildingAndLot));
    struct Case
    {
        int row;
        bool separatorHidden;
        double height;
        QString title;
    };
    // Text rows are 55 high and the single link row half of that, 27.5. The hairline goes for the
    // exact title "BLOCK AND LOT" but not for "Block and Lot", so the case of the title matters
    // there. The last item's "dob_dof" is a key and is not shown as a title.
    for (const Case& each : { Case { 0, false, 55, "ARCHITECT" }, Case { 1, true, 55, "BLOCK AND LOT" },
             Case { 2, false, 55, "BLOCK AND LOT" }, Case { 3, false, 27.5, "DOB PAGE" }, Case { 4, false, eps, "" },
             Case { 5, true, 55, "" } }) {
        SCOPED_TRACE(each.row);
        auto cell = cellAt(screen, Section::buildingAndLot, each.row);
        auto* row = typed<MoreInfoAndAmenityCell>(cell);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->bottomSeparator->isHiddenView(), each.separatorHidden);
        // Upper-casing the shown text keeps the letter case out of this comparison: "Block and
        // Lot" and "BLOCK AND LOT" both match here, and only the hairline tells them apart.
        EXPECT_EQ(row->cellTitleLabel->text().toUpper(), each.title);
        EXPECT_EQ(screen->heightForRow(screen->tableView, platform::IndexPath(int(Section::buildingAndLot), each.row)),
            each.height);
    }
    // The row of an unknown kind shows nothing at all.
    auto cell = cellAt(screen, Section::buildingAndLot, 4);
    auto* odd = typed<MoreInfoAndAmenityCell>(cell);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->cellDescriptionLabel->text().isEmpty());
}

// ---- Heights and headers ----

TEST_F(BuildingDetail, HeightsOfRowsHeadersAndFooters)
{
    BuildingTableViewController* screen = make(with(richBuilding(), { { "historicals", namedSales(7) } }));
    ASSERT_TRUE(screen);
    platform::TableView* table = screen->tableView;
    // Asks the screen directly instead of the table, so a height can be read for rows the table
    // would not ask for: folded ones, ones past the end, and those of a section that does not
    // exist.
    auto row = [&](Section section, int index = 0) {
        return screen->heightForRow(table, platform::IndexPath(int(section), index));
    };
    // Folded, every collapsible row is hidden.
    EXPECT_EQ(row(Section::valuation), eps);
    EXPECT_EQ(row(Section::historicals), eps);
    for (int section = 0; section < BuildingTableViewController::sectionCount(); ++section)
        screen->unCollapse(section);
    // The map row scales with the screen. Its factor gives 216.32 for a width of 390, so the
    // expected height is computed from the width actually in use.
    const double width = screen->view()->frame().width();
    struct Case
    {
        const char* name;
        Section section;
        int row;
        double height;
    };
    const Building& building = *screen->building();
    const double firm = UIConstants::BuildingTable::RowHeight::ManagementAndContacts(building.contactInformation.at(0));
    for (const Case& each : {
             Case { "map", Section::buildingArea, 0, width * 0.5546666666666666 },
             Case { "amenity", Section::buildingFeaturesAndAmenities, 0, 55 },
             Case { "firm with three fields", Section::managementAndContacts, 0, firm },
             Case { "front desk with one field", Section::managementAndContacts, 2, 55 },
             Case { "rule", Section::buildingRules, 0, 55 },
             Case { "tax", Section::valuation, 0, 336 },
             Case { "station on one line", Section::station, 0, 83 },
             Case { "sale with a buyer only", Section::historicals, 0, 75 },
             Case { "the entry row takes the sixth sale's height", Section::historicals, 5, 75 },
             Case { "no eighth sale", Section::historicals, 7, eps },
             Case { "charts not loaded", Section::buildingCharts, 0, 5 },
             Case { "teaser title row", Section::teaserTitle, 0, eps },
             Case { "teaser row", Section::teaser, 0, 107 },
             Case { "not a section", Section(13), 0, eps },
         }) {
        SCOPED_TRACE(each.name);
        // Compares with a tolerance of a few rounding steps, since the map and contact heights are
        // products and quotients that need not come out bit for bit the same.
        EXPECT_DOUBLE_EQ(row(each.section, each.row), each.height);
    }
    // Three fields add 3 * 55 / 2.5 = 66 to the base height, 121 in all. The front desk with its
    // single field stays at the plain 55 and does not get 22 more.
    EXPECT_DOUBLE_EQ(firm, 55 + 3 * 55 / 2.5);
    // A station with more routes than fit on a line takes two.
    screen->building()->nearbyStations[1].routes = QStringList(UIConstants::Stations::MaxIconsPerRow() + 1, "A");
    // Only the number of routes matters here, so they are all the same letter. One above the limit
    // moves the row from 83 to 125.
    EXPECT_EQ(row(Section::station, 1), 125);
    // Three charts: three chart heights and 5.
    screen->charts = { std::make_shared<ChartBaseModel>(ChartKind::placeholder),
        std::make_shared<ChartBaseModel>(ChartKind::placeholder), std::make_shared<ChartBaseModel>(ChartKind::placeholder) };
    // The same sum covers the case with no charts above: 0 chart heights and 5 is the 5 expected
    // for charts that are not loaded.
    EXPECT_DOUBLE_EQ(row(Section::buildingCharts), 3 * UIConstants::Charts::Cell::Height + 5);

    for (int section = int(Section::buildingAbout); section <= int(Section::historicals); ++section)
        EXPECT_EQ(screen->heightForHeader(table, section), 75) << section;
    EXPECT_EQ(screen->heightForHeader(table, int(Section::teaserTitle)), 100);
    for (int section : { int(Section::tagsContainer), int(Section::buildingArea), int(Section::buildingCharts),
             int(Section::teaser), 13 })
        EXPECT_EQ(screen->heightForHeader(table, section), eps) << section;
    // Runs up to 13, one past the last section, so that a number without a section also gets the
    // hidden height.
    for (int section = 0; section < 14; ++section)
        EXPECT_EQ(screen->heightForFooter(table, section), eps);
    // Nothing under the teaser: the table ends with its last row.
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_EQ(table->tableFooterView()->frame().height(), 0);

    // An inactive section has hidden rows and headers, and no header view.
    BuildingTableViewController* bare = make(bareBuilding());
    ASSERT_TRUE(bare);
    // Everything is unfolded first. A folded section has hidden rows too, so without this the
    // heights below would not show that they come from the section being inactive.
    for (int section = 0; section < BuildingTableViewController::sectionCount(); ++section)
        bare->unCollapse(section);
    for (Section section : { Section::buildingAbout, Section::valuation, Section::station, Section::buildingArea }) {
        EXPECT_EQ(bare->heightForRow(bare->tableView, platform::IndexPath(int(section), 0)), eps);
        EXPECT_EQ(bare->heightForHeader(bare->tableView, int(section)), eps);
        EXPECT_EQ(bare->viewForHeader(bare->tableView, int(section)), nullptr);
    }
    // Without listings the teaser title still takes up 50, against 100 with them, although there
    // is no view to put there.
    EXPECT_EQ(bare->heightForHeader(bare->tableView, int(Section::teaserTitle)), 50);
    EXPECT_EQ(bare->viewForHeader(bare->tableView, int(Section::teaserTitle)), nullptr);
}

TEST_F(BuildingDetail, TheLastTeaserRowWithEveryListingShown)
{
    BuildingTableViewController* screen = make(richBuilding());
    ASSERT_TRUE(screen);
    const int limit = screen->numberOfShowMorePreviewListings();
    // Worked out for the phone: (844 - 100) / 107 is about 6.95, less 1 is 5.95, and the cut to
    // int gives 5. The header takes the 100 and each teaser row 107.
    ASSERT_EQ(limit, int((844.0 - 100) / 107 - 1));
    // The cell and the button may both be null. After this call the limit no longer shortens the
    // list, and the checks below depend on that.
    screen->showMoreTableViewCellTouchedMoreButton(nullptr, nullptr);
    ASSERT_TRUE(screen->showMorePreviewListings());
    // Keyboard down: all seven current listings are more than the limit, so the row stays.
    EXPECT_EQ(screen->previewListings.size(), 7);
    // The argument is the height the keyboard takes up, so 0 stands for a keyboard that is down.
    EXPECT_EQ(screen->estimateHeightOfShowMoreCell(0), 107);
    screen->searchPreviewListing(QStringLiteral("no such address"));
    EXPECT_EQ(screen->estimateHeightOfShowMoreCell(0), 107); // "NO MATCH"
    // A price picks out no more listings than the limit: all are shown and the last row has nothing to offer.
    const std::optional<QString> price = screen->building()->activeListings.first()->priceString();
    // The price comes from one of the listings, so at least one match is certain. The two size
    // checks below then make sure that the matches stay within the limit, which is the case this
    // part is about.
    ASSERT_TRUE(price);
    screen->searchPreviewListing(*price);
    ASSERT_GE(screen->previewListings.size(), 1);
    ASSERT_LE(screen->previewListings.size(), limit);
    EXPECT_EQ(screen->estimateHeightOfShowMoreCell(0), 0);
    // Keyboard up: the row fills what is left under the rows, never below 0.
    screen->tableView->setContentInset(platform::EdgeInsets { 0, 0, 300, 0 });
    // From the table's height go 100 for the header, 107 for each row but one, and the keyboard. A
    // table 700 high with one match would leave 700 - 100 - 0 - 300 = 300.
    const double tableHeight = screen->tableView->frame().height();
    const double rows = double(screen->previewListings.size());
    EXPECT_DOUBLE_EQ(
        screen->estimateHeightOfShowMoreCell(300), std::max(0.0, tableHeight - 100 - (rows - 1) * 107 - 300));
    // A keyboard taller than the table would make the sum negative; the result stops at 0.
    EXPECT_EQ(screen->estimateHeightOfShowMoreCell(5000), 0);
}

// ---- The teaser: switch, filter, limit and show more ----

TEST_F(BuildingDetail, TheTeaserSwitchesFiltersAndShowsMore)
{
    BuildingTableViewController* screen = make(richBuilding());
    ASSERT_TRUE(screen);
    // Asking for the header is what builds it. Unlike the collapsible headers, which are rebuilt
    // on each request, this one is kept, so the pointer stays good for the rest of the test.
    auto* header = dynamic_cast<InfoTableViewHeaderView*>(
        screen->viewForHeader(screen->tableView, int(Section::teaserTitle)));
    ASSERT_TRUE(header);
    EXPECT_EQ(screen->viewForHeader(screen->tableView, int(Section::teaserTitle)), header); // built once
    ASSERT_TRUE(header->segmentedControl);
    EXPECT_EQ(header->segmentedControl->numberOfSegments(), 2);
    EXPECT_EQ(header->segmentedControl->titleForSegment(0), "CURRENT LISTINGS");
    EXPECT_EQ(header->segmentedControl->titleForSegment(1), "PAST LISTINGS");
    EXPECT_EQ(header->segmentedControl->selectedSegmentIndex(), 0);
    ASSERT_TRUE(header->listingPreviewSearchView && header->listingPreviewSearchView->sortButton);
    EXPECT_EQ(header->listingPreviewSearchView->sortButton->accessibilityIdentifier(),
        "Listing Preview Sort Button: 0");

    const int limit = screen->numberOfShowMorePreviewListings();
    const Building& building = *screen->building();
    // The seven current listings are cut to the first five. mid gives what there is if a list is
    // shorter than the limit, so the same expression works for the past listings.
    EXPECT_EQ(screen->previewListings, building.activeListings.mid(0, limit));
    {
        // More current listings than the limit: the last row offers more.
        auto cell = cellAt(screen, Section::teaser, int(screen->previewListings.size()));
        auto* more = typed<ShowMoreTableViewCell>(cell);
        ASSERT_TRUE(more);
        EXPECT_FALSE(more->moreCell->isHiddenView());
        // The show more row carries its own row number as its tag, which equals the number of
        // listings above it.
        EXPECT_EQ(more->tag(), screen->previewListings.size());
    }

    // The other half: past listings, slid in from the left.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    // The clock stands still here, so the checks below see that the new listings are in place at
    // once and do not wait for the slide to end. The clock is then run forward past the slide
    // before it goes back to real time.
    screen->changeSubSection(1);
    EXPECT_EQ(screen->showingSubsection(), Subsection::past);
    EXPECT_EQ(screen->previewListings, building.pastListings.mid(0, limit));
    platform::AnimationClock::advance(2000);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    // The segment already shown changes nothing.
    const QList<std::shared_ptr<Property>> before = screen->previewListings;
    screen->changeSubSection(1);
    EXPECT_EQ(screen->previewListings, before);

    // Sorting to the third option names it in the sort button.
    screen->sortPreviewListing(2);
    // The sort button gets its new identifier when the header is asked for again. The result can
    // be dropped, because it is the same header object as before.
    screen->viewForHeader(screen->tableView, int(Section::teaserTitle));
    EXPECT_EQ(header->listingPreviewSearchView->sortButton->accessibilityIdentifier(),
        "Listing Preview Sort Button: 2");

    // A filter keeps matches in order; with show-more every match shows, and none left reads "NO MATCH".
    screen->showMoreTableViewCellTouchedMoreButton(nullptr, nullptr);
    // Using a price of the last past listing makes sure that something matches, and that the match
    // may lie beyond the first five rows.
    const QString query = building.pastListings.last()->priceString().value_or(QString());
    screen->searchPreviewListing(query);
    EXPECT_EQ(screen->searchText(), query);
    QList<std::shared_ptr<Property>> expected;
    // The expectation uses the listing's own contains, so this part checks that the filter keeps
    // the matches and their order. What counts as a match is checked with fixed queries in a later
    // test.
    for (const auto& listing : building.pastListings)
        if (listing->contains(query))
            expected.append(listing);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(screen->previewListings, expected);
    screen->searchPreviewListing(QStringLiteral("nowhere at all"));
    EXPECT_TRUE(screen->previewListings.isEmpty());
    // With no listing left, the show more row is the one that remains, now in its other form with
    // the label.
    EXPECT_EQ(screen->rowsInSection(int(Section::teaser)), 1);
    {
        auto cell = cellAt(screen, Section::teaser, 0);
        auto* more = typed<ShowMoreTableViewCell>(cell);
        ASSERT_TRUE(more);
        EXPECT_FALSE(more->labelCell->isHiddenView());
        EXPECT_EQ(more->label->text(), "NO MATCH");
    }
    // Switching back keeps the filter.
    screen->changeSubSection(0);
    EXPECT_EQ(screen->showingSubsection(), Subsection::active);
    EXPECT_TRUE(screen->previewListings.isEmpty());
    // An empty text takes the filter away. The full list comes back, not its first five, because
    // show more stays on through the switch of halves.
    screen->searchPreviewListing(QString());
    EXPECT_EQ(screen->previewListings, building.activeListings);
}

// A building's listings come with their address only as the service writes it with the unit ("65 Dunmere
// Place #41B"): the filter finds a listing by any part of it, the unit with or without its "#", and by price,
// rooms and neighbourhood as before; the listing opened from such a row is titled by that address.
TEST_F(BuildingDetail, TheFilterFindsAListingByTheAddressItsRowShows)
{
    // Makes a listing that has its address only in address_with_unit, so a match on the street or
    // the unit can come from nowhere else.
    auto unit = [](int id, const char* address, int price, int beds) {
        return QJsonObject { { "id", id }, { "listing_price", price }, { "status_code", 100 }, { "sale_or_rental", "S" },
            { "num_bedrooms", beds }, { "num_baths", 1 }, { "sqft", 900 }, { "address_with_unit", address },
            { "nh", "Ashgrove" }, { "building_id", 65 } };
    };
    const QJsonArray listings { unit(1, "65 Dunmere Place #41B", 1384000, 2), unit(2, "65 Dunmere Place #3A", 990000, 1) };
    BuildingTableViewController* screen = make(with(richBuilding(), { { "active_and_in_contract_listings", listings } }));
    ASSERT_TRUE(screen);
    screen->showMoreTableViewCellTouchedMoreButton(nullptr, nullptr);
    auto ids = [screen] {
        QStringList shown;
        for (const auto& listing : screen->previewListings)
            shown << listing->objectId();
        return shown;
    };
    // The queries pair up the ways a user may type the same thing: the unit with and without "#",
    // upper and lower case, a price as bare digits and as "$990,000". "Quarry" is in neither
    // listing and has to find nothing.
    const struct
    {
        const char* query;
        QStringList found;
    } cases[] = {
        { "41B", { "1" } }, { "#41B", { "1" } }, { "41b", { "1" } }, { "Dunmere", { "1", "2" } },
        { "65 Dunmere Place #41B", { "1" } }, { "#3a", { "2" } }, { "1384000", { "1" } }, { "$990,000", { "2" } },
        { "2 beds", { "1" } }, { "ashgrove", { "1", "2" } }, { "Quarry", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // Each search starts again from the whole list. "#3a" finds the second listing although an
        // earlier query had left just the first one.
        screen->searchPreviewListing(QString::fromUtf8(c.query));
        EXPECT_EQ(ids(), c.found);
    }
    screen->searchPreviewListing(QString());
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    ASSERT_EQ(ids(), (QStringList { "1", "2" }));
    EXPECT_EQ(screen->previewListings.first()->shownAddress(), QStringLiteral("65 Dunmere Place #41B"));
}

TEST_F(BuildingDetail, TheShowMoreRowAtTheLimit)
{
    const QJsonObject full = richBuilding();
    QJsonArray active = full.value("active_and_in_contract_listings").toArray();
    BuildingTableViewController* probe = make(full);
    ASSERT_TRUE(probe);
    // The limit is read from a screen that is thrown away, so the lists built below sit exactly at
    // the edge whatever the limit is.
    const int limit = probe->numberOfShowMorePreviewListings();
    // Without more listings than the limit there would be nothing to trim, and the case with one
    // listing above it could not be built.
    ASSERT_LT(limit, active.size());
    while (active.size() > limit)
        active.removeLast();
    // With a limit of 5 the two cases are 5 listings, where nothing more is offered, and 6, where
    // it is.
    for (const auto& [count, moreShown] : { std::pair { limit, false }, std::pair { limit + 1, true } }) {
        SCOPED_TRACE(count);
        QJsonArray listings = active;
        // The last listing of the full list was cut off by the trimming above, so adding it back
        // gives one more distinct listing and no duplicate.
        if (count > limit)
            listings.append(full.value("active_and_in_contract_listings").toArray().last());
        BuildingTableViewController* screen = make(with(full, { { "active_and_in_contract_listings", listings } }));
        ASSERT_TRUE(screen);
        auto cell = cellAt(screen, Section::teaser, int(screen->previewListings.size()));
        auto* more = typed<ShowMoreTableViewCell>(cell);
        ASSERT_TRUE(more);
        EXPECT_EQ(!more->moreCell->isHiddenView(), moreShown);
        // The label belongs to a search without matches. It stays hidden in both cases, whether
        // there is more to show or not.
        EXPECT_TRUE(more->labelCell->isHiddenView());
    }
}

// A building with only past listings: the header's one segment is past, and a tap on it changes nothing.
TEST_F(BuildingDetail, AOneSegmentTeaserHeaderMeansTheHalfItShows)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        BuildingTableViewController* screen
            = make(with(buildingJson(), { { "active_and_in_contract_listings", QJsonArray() } }));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->showingSubsection(), Subsection::past);
        // The screen's own list of segments, in the order the header shows them. An index from the
        // control is a position in this list, not the number of a half.
        EXPECT_EQ(screen->teaserSegments(), QList<Subsection> { Subsection::past });
        auto* header = dynamic_cast<InfoTableViewHeaderView*>(
            screen->viewForHeader(screen->tableView, int(Section::teaserTitle)));
        ASSERT_TRUE(header && header->segmentedControl);
        EXPECT_EQ(header->segmentedControl->numberOfSegments(), 1);
        EXPECT_EQ(header->segmentedControl->titleForSegment(0), "PAST LISTINGS");
        EXPECT_EQ(header->segmentedControl->selectedSegmentIndex(), 0);
        const QList<std::shared_ptr<Property>> past = screen->previewListings;
        ASSERT_FALSE(past.isEmpty());
        // The tap on the only segment, as the control reports it.
        header->segmentedControl->setSelectedSegmentIndex(0);
        header->segmentedControl->sendActions(platform::ControlEvent::valueChanged);
        // Index 0 is the past half here, because it is the only segment; with both halves it would
        // be the current one. Taking the index as the half itself would switch this building to a
        // list it does not have.
        screen->changeSubSection(0);
        EXPECT_EQ(screen->showingSubsection(), Subsection::past);
        EXPECT_EQ(screen->previewListings, past);
        // A segment the header does not have is no half at all.
        screen->changeSubSection(1);
        EXPECT_EQ(screen->showingSubsection(), Subsection::past);
        EXPECT_EQ(screen->previewListings, past);
    }
    // Current listings only: one segment, current.
    useDevice(platform::DeviceProfile::phone());
    BuildingTableViewController* screen = make(with(buildingJson(), { { "past_listings", QJsonArray() } }));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->teaserSegments(), QList<Subsection> { Subsection::active });
    // The mirror case: index 1 would be the past half in a header with two segments, but here it
    // is out of range and changes nothing.
    screen->changeSubSection(1);
    EXPECT_EQ(screen->showingSubsection(), Subsection::active);
}

// ---- Collapsing ----

TEST_F(BuildingDetail, HeadersFoldAndUnfoldTheirRowsWithTheFade)
{
    BuildingTableViewController* screen = make(richBuilding());
    ASSERT_TRUE(screen);
    platform::TableView* table = screen->tableView;
    auto* header = dynamic_cast<CollapsibleHeader*>(screen->viewForHeader(table, int(Section::station)));
    ASSERT_TRUE(header);
    // The button shows down while the section is folded and up while it is open.
    EXPECT_EQ(header->buttonState, ButtonState::down);
    EXPECT_EQ(screen->stationsHeader.data(), header);
    // Asked again, the header is rebuilt and the old one goes.
    QPointer<CollapsibleHeader> old(header);
    // The local pointer is replaced along with the header, since the old object is about to be
    // deleted. The QPointer turns null by itself when that happens.
    header = dynamic_cast<CollapsibleHeader*>(screen->viewForHeader(table, int(Section::station)));
    // An object released with deleteLater goes when the event loop gets to it. Sending the
    // deferred deletes by hand makes it happen here, so the next line can check it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    table->setContentOffset(QPointF(0, 0));
    table->layoutIfNeeded();
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    header->toggle(); // expand
    EXPECT_EQ(header->buttonState, ButtonState::up);
    EXPECT_FALSE(screen->collapsedSections.contains(int(Section::station)));
    // The clock has not moved since the toggle, so the rows and the button state change at once
    // and just the fade is left to the animation.
    EXPECT_EQ(table->numberOfRows(int(Section::station)), 3);
    table->scrollToRow(platform::IndexPath(int(Section::station), 0), platform::TableView::ScrollPosition::top, false);
    table->layoutIfNeeded();
    // The rows fade in where they belong rather than slide.
    platform::TableViewCell* cell = table->cellForRow(platform::IndexPath(int(Section::station), 0));
    ASSERT_TRUE(cell);
    // The frame is taken before the fade has run and compared afterwards. Rows that slid into
    // place would have a different frame at this point.
    const QRectF placed = cell->frame();
    platform::AnimationClock::advance(2000);
    EXPECT_EQ(cell->frame(), placed);
    EXPECT_EQ(cell->alpha(), 1);
    // A second toggle while one runs is refused.
    screen->setIsAnimating(true);
    // The flag is set by hand to stand for a running animation. The collapse has to leave the
    // three rows alone, and the flag has to be cleared again or the folds that follow would be
    // refused too.
    screen->collapse(int(Section::station));
    EXPECT_EQ(table->numberOfRows(int(Section::station)), 3);
    screen->setIsAnimating(false);
    // A row tap leaves the open section as it is; its header folds it.
    screen->stationsCellTapped();
    EXPECT_FALSE(screen->collapsedSections.contains(int(Section::station)));
    header->toggle();
    EXPECT_TRUE(screen->collapsedSections.contains(int(Section::station)));
    EXPECT_EQ(table->numberOfRows(int(Section::station)), 0);
    EXPECT_EQ(screen->stationsHeader->buttonState, ButtonState::down);
    // A row tap does not unfold it either.
    screen->stationsCellTapped();
    EXPECT_TRUE(screen->collapsedSections.contains(int(Section::station)));
    // Lets the fold run to its end before the clock goes back to real time, so no half finished
    // animation is carried out of the test.
    platform::AnimationClock::advance(2000);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
}

TEST_F(BuildingDetail, AHeaderAskedForAgainLeavesTheTableWhole)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(richBuilding()));
    ASSERT_TRUE(screen);
    fixture->screen->show(); // taps reach shown views only
    testsupport::settle();
    platform::TableView* table = screen->tableView;
    const int about = int(Section::buildingAbout);
    ASSERT_TRUE(screen->activeSections().contains(Section::buildingAbout));
    ASSERT_TRUE(screen->collapsedSections.contains(about));
    // A path with notFound as its row stands for the section as such, so this brings the header to
    // the top. The section is folded and has no row to scroll to.
    table->scrollToRow(
        platform::IndexPath(about, platform::IndexPath::notFound), platform::TableView::ScrollPosition::top, false);
    table->layoutIfNeeded();
    // Looks the header up each time it is used. The screen rebuilds its headers, so a pointer kept
    // across a tap could refer to one that is already deleted.
    auto header = [&] { return dynamic_cast<CollapsibleHeader*>(table->headerView(about)); };
    ASSERT_TRUE(header());
    ASSERT_EQ(header(), screen->buildingAboutHeader.data());

    // The screen is asked twice more for the header the table shows (as a reload or its own code may),
    // and the event loop turns.
    screen->viewForHeader(table, about);
    screen->viewForHeader(table, about);
    // Any header released by the two requests above is deleted here. If the table still showed one
    // of them, the lookup below would find nothing or something other than the screen's current
    // header.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testsupport::settle();
    table->layoutIfNeeded();

    // ASSERT returns from the function it stands in, which is this lambda. A missing widget ends
    // the tap and is reported, but the test itself goes on.
    auto tap = [&](QWidget* widget) {
        ASSERT_TRUE(widget);
        // The click goes to the window at the widget's centre, not to the widget itself, so the
        // usual hit testing decides who receives it. A header that is covered or out of place
        // would not get the tap.
        const QPoint at = widget->mapTo(fixture->screen.get(), widget->rect().center());
        QTest::mouseClick(fixture->screen->windowHandle(), Qt::LeftButton, {}, at);
        testsupport::settle();
        table->layoutIfNeeded();
    };
    // The table shows the screen's current header; a tap on it unfolds the section.
    ASSERT_TRUE(header());
    EXPECT_EQ(header(), screen->buildingAboutHeader.data());
    tap(header());
    EXPECT_FALSE(screen->collapsedSections.contains(about));
    ASSERT_GT(table->numberOfRows(about), 0);
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->buttonState, ButtonState::up);

    // A tap on the about row leaves it open; a tap on the header folds it and another unfolds it again.
    tap(table->cellForRow(platform::IndexPath(about, 0)));
    EXPECT_FALSE(screen->collapsedSections.contains(about));
    tap(header());
    EXPECT_TRUE(screen->collapsedSections.contains(about));
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->buttonState, ButtonState::down);
    tap(header());
    EXPECT_FALSE(screen->collapsedSections.contains(about));
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->buttonState, ButtonState::up);
    // Where the table puts it, to the pixel a view sits on.
    EXPECT_NEAR(header()->frame().top(), table->rectForHeader(about).top(), 0.5);
    EXPECT_EQ(header()->frame().size(), table->rectForHeader(about).size());
}

// Clicks on the window where a user would: the chips and the call button do their own thing, plain text
// does nothing, and only the header folds its section.
TEST_F(BuildingDetail, OnlyTheHeaderFoldsASectionClicksOnItsChipsCallAndTextLeaveItOpen)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(richBuilding()));
    ASSERT_TRUE(screen);
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    platform::TableView* table = screen->tableView;
    // The opener keeps the URLs handed to it, so a click on a chip can be checked by what it asked
    // to open. It is shared, which is why recording is switched off again at the end.
    platform::UrlOpener::shared().setRecording(true);
    auto click = [&](QWidget* widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        uitest::click(widget);
        testsupport::settle();
        table->layoutIfNeeded();
    };
    // Unfolds only when needed and then scrolls the first row to the top, so that the widgets to
    // be clicked are on screen. The visibility check in click would fail for a row outside the
    // table's view.
    auto open = [&](Section section) {
        const int index = int(section);
        ASSERT_TRUE(screen->activeSections().contains(section));
        if (screen->collapsedSections.contains(index))
            screen->unCollapse(index);
        testsupport::settle();
        table->scrollToRow(platform::IndexPath(index, 0), platform::TableView::ScrollPosition::top, false);
        table->layoutIfNeeded();
    };
    const int lot = int(Section::buildingAndLot);
    const int contacts = int(Section::managementAndContacts);

    // BUILDING & LOT: the record chips open their page and leave the section open.
    open(Section::buildingAndLot);
    QList<VeltmoorButton*> chips;
    QList<QWidget*> texts;
    for (int row = 0; row < table->numberOfRows(lot); ++row) {
        // The table may have no cell for a row that is out of view, so an empty result is skipped
        // and not counted as a failure.
        auto* cell = dynamic_cast<MoreInfoAndAmenityCell*>(table->cellForRow(platform::IndexPath(lot, row)));
        if (!cell)
            continue;
        // A row that shows its stack view holds the link buttons; the others show plain text. One
        // text row is enough, so later ones are not collected.
        if (!cell->stackView->isHidden()) {
            for (QWidget* pill : cell->stackView->arrangedSubviews())
                if (auto* chip = qobject_cast<VeltmoorButton*>(pill))
                    chips << chip;
        } else if (texts.isEmpty()) {
            texts << cell;
        }
    }
    // The loop over the chips and the click on the text would check nothing if the lists were
    // empty.
    ASSERT_GE(chips.size(), 2);
    ASSERT_FALSE(texts.isEmpty());
    for (VeltmoorButton* chip : chips) {
        SCOPED_TRACE(chip->title(platform::ControlState::normal).toStdString());
        // Counting from the current size checks that the chip opened exactly one URL, whatever
        // earlier clicks have left in the list.
        const qsizetype before = platform::UrlOpener::shared().recordedUrls().size();
        click(chip);
        EXPECT_FALSE(screen->collapsedSections.contains(lot));
        EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), before + 1);
        // Scrolls back to the first row before the next chip is clicked, and would unfold the
        // section again if the click had folded it after all, so one failure does not spoil the
        // following chips.
        open(Section::buildingAndLot);
    }
    // A click on a row's plain text leaves it as it is.
    click(texts.first());
    EXPECT_FALSE(screen->collapsedSections.contains(lot));

    // MANAGEMENT & CONTACTS: CALL asks to call and leaves the section open behind its prompt; the name too.
    open(Section::managementAndContacts);
    auto* contact = dynamic_cast<BuildingContactTableViewCell*>(table->cellForRow(platform::IndexPath(contacts, 0)));
    ASSERT_TRUE(contact);
    ASSERT_TRUE(contact->callButton);
    // The name is plain text: it neither folds the section nor brings up the prompt, unlike the
    // number beside it.
    click(contact->nameValueLabel);
    EXPECT_FALSE(screen->collapsedSections.contains(contacts));
    EXPECT_EQ(alert(), nullptr);
    // The call button and the number itself are two ways to the same prompt. The casts give both
    // pointers one common type, which the braced list needs.
    for (platform::View* target : { static_cast<platform::View*>(contact->callButton.data()),
             static_cast<platform::View*>(contact->phoneValueLabel.data()) }) {
        click(target);
        EXPECT_FALSE(screen->collapsedSections.contains(contacts));
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->message().value_or(QString()), contact->phoneValueLabel->text().toUpper());
        // The prompt has to be gone before the next target is clicked, otherwise the following
        // check could find the one left over from this round.
        alert()->dismiss(false);
        testsupport::settle();
    }
    // The front desk has a number and no name: its call is addressed to the desk.
    auto* desk = dynamic_cast<BuildingContactTableViewCell*>(table->cellForRow(platform::IndexPath(contacts, 2)));
    ASSERT_TRUE(desk);
    // The desk is the last of the three contacts, so it is brought to the middle of the table,
    // where its number can be clicked.
    table->scrollToRow(platform::IndexPath(contacts, 2), platform::TableView::ScrollPosition::middle, false);
    testsupport::settle();
    click(desk->phoneValueLabel);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), "FRONT DESK");
    alert()->dismiss(false);
    testsupport::settle();

    // Its header folds it.
    table->scrollToRow(
        platform::IndexPath(contacts, platform::IndexPath::notFound), platform::TableView::ScrollPosition::top, false);
    table->layoutIfNeeded();
    click(table->headerView(contacts));
    EXPECT_TRUE(screen->collapsedSections.contains(contacts));
    platform::UrlOpener::shared().setRecording(false);
}

// A link this machine cannot open (here one that is no web address) is told to the user, not dropped.
TEST_F(BuildingDetail, ALinkThatCannotBeOpenedSaysSo)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(richBuilding()));
    ASSERT_TRUE(screen);
    platform::UrlOpener::shared().setRecording(true);
    // The cell may be null; the link alone decides what happens. Its scheme is not one of the web,
    // so the opener turns it down and the screen raises the alert.
    screen->moreInfoItemsCell(nullptr, QUrl(QStringLiteral("veltmoor://open")));
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("UNABLE TO OPEN THE LINK"));
    alert()->dismiss(false);
    testsupport::settle();
    // One it can open raises nothing.
    screen->moreInfoItemsCell(nullptr, QUrl(QStringLiteral("https://records.port-averell.example/buildings/5")));
    testsupport::settle();
    EXPECT_EQ(alert(), nullptr);
    // Just the second link is in the list: the one that was turned down left no entry.
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 1);
    platform::UrlOpener::shared().setRecording(false);
}

TEST_F(BuildingDetail, UnfoldingScrollsOnlyTheLastSectionAndFoldingOnlyWhenPulledDown)
{
    // With the clock on instant an animated scroll is over when the call returns, so the offset
    // can be read on the next line.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    // Recorded sales are the last section of a building without listings.
    BuildingTableViewController* screen
        = make(with(richBuilding(), { { "active_and_in_contract_listings", QJsonArray() }, { "past_listings", QJsonArray() } }));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lastSection(), int(Section::historicals));
    platform::TableView* table = screen->tableView;
    table->setContentOffset(QPointF(0, 0));
    // Stations come before the recorded sales, which are last in this building, so the table stays
    // where it is. Unfolding the last section would otherwise put its rows below the edge, and
    // that is where the table moves.
    screen->unCollapse(int(Section::station));
    EXPECT_EQ(table->contentOffset().y(), 0);
    screen->unCollapse(int(Section::historicals));
    EXPECT_GT(table->contentOffset().y(), 0);

    // Folding scrolls the section to the top only while the table is pulled down past its top.
    table->setContentOffset(QPointF(0, 0));
    screen->collapse(int(Section::station));
    EXPECT_EQ(table->contentOffset().y(), 0);
    // The section has to be open again, otherwise the fold below would have nothing to do.
    screen->unCollapse(int(Section::station));
    table->setContentOffset(QPointF(0, -40));
    // The offset of -40 stands for a table pulled down past its top. The same fold at offset 0 a
    // few lines above moved nothing, so the offset alone makes the difference.
    screen->collapse(int(Section::station));
    EXPECT_GT(table->contentOffset().y(), 0);

    // With listings the teaser is last: unfolding never scrolls.
    BuildingTableViewController* withListings = make(richBuilding());
    ASSERT_TRUE(withListings);
    withListings->tableView->setContentOffset(QPointF(0, 0));
    // The same section that scrolled the table above leaves it alone here, because the teaser now
    // follows it and it is no longer the last.
    withListings->unCollapse(int(Section::historicals));
    EXPECT_EQ(withListings->tableView->contentOffset().y(), 0);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
}

// ---- Odd buildings ----

TEST_F(BuildingDetail, OddBuildingsStillGiveAFinishedScreen)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        BuildingTableViewController* screen
            = make(withRules(bareBuilding(), QJsonObject {}));
        ASSERT_TRUE(screen);
        // Sections 0 to 10. The two teaser sections at the end drop out when there are no
        // listings, while the inactive ones in between keep their numbers.
        EXPECT_EQ(screen->numberOfSections(screen->tableView), 11);
        Building& building = *screen->building();
        // An item whose value holds nothing, under a title the screen has no special case for. It
        // goes to the end, so its row is the last one, which the height check below uses.
        building.buildingAndLotItems.append({ QStringLiteral("SOMETHING NEW"), std::monostate() });
        // A rule with an empty value, as a listing may carry it.
        building.buildingRulesList = QList<Property::InfoItem> { { QStringLiteral("Pets"), QString() } };
        // The active sections were settled when the screen was made, before this rule existed.
        // Without a second pass the rules section would stay inactive and its row hidden.
        screen->determineActiveSections(screen->building());
        for (int section = 0; section < screen->numberOfSections(screen->tableView); ++section)
            screen->unCollapse(section);
        // The model was changed behind the table's back, so the table has to read its rows again
        // before it is laid out.
        screen->tableView->reloadData();
        screen->view()->layoutIfNeeded();
        // Every row of every section has a cell and a height; nothing is missing or negative.
        for (int section = 0; section < screen->numberOfSections(screen->tableView); ++section) {
            for (int row = 0; row < screen->rowsInSection(section); ++row) {
                const platform::IndexPath path(section, row);
                EXPECT_GE(screen->heightForRow(screen->tableView, path), 0) << section << " " << row;
                // The base screen owns the tags cell. Taking it into the unique_ptr below would
                // delete it while the screen still uses it.
                if (section == int(Section::tagsContainer))
                    continue;
                auto cell = std::unique_ptr<platform::TableViewCell>(screen->cellForRow(screen->tableView, path));
                EXPECT_TRUE(cell) << section << " " << row;
            }
        }
        const int last = int(building.buildingAndLotItems.size()) - 1;
        // The row with the empty value is there and has a cell, but takes up just the hidden
        // height.
        EXPECT_EQ(screen->heightForRow(screen->tableView, platform::IndexPath(int(Section::buildingAndLot), last)), eps);
        auto rule = cellAt(screen, Section::buildingRules, 0);
        auto* ruleCell = typed<BuildingRulesTableViewCell>(rule);
        ASSERT_TRUE(ruleCell);
        EXPECT_EQ(ruleCell->ruleTitleLabel->text(), "PETS");
        // A rule without a value still gets its row and title, with nothing on the value side.
        EXPECT_TRUE(ruleCell->ruleValueLabel->text().isEmpty());
        // Grabbing the view paints it into a picture, so this also runs the drawing of all these
        // odd rows and not just their layout.
        EXPECT_FALSE(screen->view()->grab().isNull());
    }
}

// ---- The rows of this screen ----

TEST_F(BuildingDetail, TheRulesRowUpperCasesAndTellsItsDelegate)
{
    BuildingRulesTableViewCell cell;
    cell.setUpAppearance({ QStringLiteral("Flip tax"), QStringLiteral("2% paid by seller") });
    EXPECT_EQ(cell.ruleTitleLabel->text(), "FLIP TAX");
    EXPECT_EQ(cell.ruleValueLabel->text(), "2% PAID BY SELLER");
    cell.cellTapped(); // no delegate: nothing happens
    RecordingRulesDelegate delegate;
    cell.delegate = &delegate;
    // The same cell is filled a second time, as on reuse. The missing value has to clear the
    // label, or the text of the flip tax would still stand beside the pets.
    cell.setUpAppearance({ QStringLiteral("Pets"), QString() });
    EXPECT_TRUE(cell.ruleValueLabel->text().isEmpty());
    // The click below goes to the point (100, 27), about the middle of the row's height, so the
    // cell needs its real size first.
    cell.resize(390, 55);
    cell.show();
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(100, 27));
    // Exactly one: the tap made before a delegate was set is lost and not delivered later.
    EXPECT_EQ(delegate.taps, 1);
    EXPECT_EQ(cell.reuseIdentifier(), "BuildingRulesTableViewCellIdentifier");
}

TEST_F(BuildingDetail, TheContactRowShowsWhatItHasAndAsksTheDelegateToCall)
{
    RecordingContactDelegate delegate;
    BuildingContactTableViewCell cell;
    // 121 is the height of a contact row with three fields, the fullest case below.
    cell.resize(390, 121);
    cell.delegate = &delegate;
    using Info = Building::ContactInformation;
    auto info = [](const QString& kind, std::optional<QString> name, std::optional<QString> phone,
                       std::optional<QString> address) {
        Info info(kind);
        info.name = std::move(name);
        info.phone = std::move(phone);
        info.address = std::move(address);
        return info;
    };
    struct Case
    {
        const char* what;
        Info info;
        bool nameShown, phoneShown, addressShown;
        // The call a tap on the number asks for; none when the number is hidden.
        std::optional<std::pair<QString, std::optional<QString>>> call;
    };
    // One cell reused from row to row, as the table does: nothing of an earlier contact leaks into a call.
    const QList<Case> cases {
        { "all three", info(Building::ContactType::ManagementFirm, "Farrow Management", "(555) 020-1005", "15 Foundry Row"),
            true, true, true, std::pair<QString, std::optional<QString>> { "(555) 020-1005", QString("Farrow Management") } },
        { "a number only: the kind is whom the call goes to",
            info(Building::ContactType::FrontDesk, std::nullopt, "(555) 030-1005", std::nullopt), false, true, false,
            std::pair<QString, std::optional<QString>> { "(555) 030-1005", QString("FRONT DESK") } },
        { "name and address, no number: nothing to call",
            info(Building::ContactType::AccountExecutive, "Bram Holloway", std::nullopt, "1 Pier Lane"), true, false,
            true, std::nullopt },
    };
    // The order of the cases matters. The third one has no number and expects the label to hold
    // still the one from the second, and the title check after the loop builds on the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The delegate is shared by the cases, so the calls of the one before are dropped;
        // otherwise the count of 2 below would grow with each round.
        delegate.calls.clear();
        cell.setUpAppearance(c.info);
        EXPECT_EQ(cell.titleLabel->text(), *c.info.contactType);
        EXPECT_EQ(!cell.nameValueLabel->isHiddenView(), c.nameShown);
        EXPECT_EQ(!cell.nameValueLabelContainer->isHiddenView(), c.nameShown);
        EXPECT_EQ(!cell.phoneValueLabel->isHiddenView(), c.phoneShown);
        EXPECT_EQ(!cell.addressValueLabel->isHiddenView(), c.addressShown);
        EXPECT_EQ(!cell.callButton->isHiddenView(), c.phoneShown);
        if (!c.nameShown) {
            EXPECT_TRUE(cell.nameValueLabel->text().isEmpty());
        }
        // The first line is what a tap on the number does, the second a tap on the button. Each
        // has to ask for one call with the same number and recipient, which makes two.
        cell.placeCallTapped();
        cell.callButton->sendActions(platform::ControlEvent::touchUpInside);
        if (c.call) {
            ASSERT_EQ(delegate.calls.size(), 2);
            EXPECT_EQ(delegate.calls.at(0), *c.call);
            EXPECT_EQ(delegate.calls.at(1), *c.call);
        } else {
            // The old number stays in the hidden label and is never called.
            EXPECT_EQ(cell.phoneValueLabel->text(), "(555) 030-1005");
            // Whether there is a call depends on the contact now shown, not on the text of the
            // label. Reading the label would ring the front desk for a contact that has no number.
            EXPECT_TRUE(delegate.calls.isEmpty());
        }
    }
    // A contact without a kind keeps the title as it was.
    Info untitled(QString {});
    untitled.contactType.reset();
    untitled.name = QStringLiteral("Ada Moss");
    cell.setUpAppearance(untitled);
    // The last case of the loop left this kind in the title, and a contact without a kind does not
    // write over it.
    EXPECT_EQ(cell.titleLabel->text(), Building::ContactType::AccountExecutive);
    cell.cellTapped();
    EXPECT_EQ(delegate.taps, 1);
    cell.delegate = nullptr;
    cell.cellTapped();
    EXPECT_EQ(delegate.taps, 1);

    // On the screen a contact row tap leaves the contacts open: only their header folds them.
    BuildingTableViewController* screen = make(richBuilding());
    ASSERT_TRUE(screen);
    // Asking for the header creates it, and the screen's managementAndContactsHeader is used two
    // lines further down.
    screen->viewForHeader(screen->tableView, int(Section::managementAndContacts));
    screen->unCollapse(int(Section::managementAndContacts));
    // The section was unfolded directly and not through its header, so the button is set by hand
    // to the state that goes with an open section.
    screen->managementAndContactsHeader->buttonState = ButtonState::up;
    auto row = cellAt(screen, Section::managementAndContacts, 0);
    auto* contact = typed<BuildingContactTableViewCell>(row);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->delegate.get(), screen);
    contact->cellTapped();
    // The tap does reach the screen, which is the cell's delegate, and the section stays open all
    // the same.
    EXPECT_FALSE(screen->collapsedSections.contains(int(Section::managementAndContacts)));
}

TEST_F(BuildingDetail, TheTaxRowShowsPreviousAndCurrentFigures)
{
    Building building(buildingJson());
    ValuationCell cell;
    struct Case
    {
        TaxInfoItem* item;
        const char* current;
        const char* previous;
    };
    // "NA" until a building is set.
    EXPECT_EQ(cell.landMarketValueTaxInfoItem->currentLabel->text(), "NA");
    cell.setValues(building);
    // Whole dollars, and the rate's fraction as a percentage with three decimals.
    for (const Case& each : { Case { cell.landMarketValueTaxInfoItem, "$7,186,416", "$6,755,231" },
             Case { cell.buildingMarketValueTaxInfoItem, "$17,981,679", "$16,902,779" },
             Case { cell.marketValueTaxInfoItem, "$25,168,096", "$23,658,010" },
             Case { cell.limitationsAndExemptionsTaxInfoItem, "$511,244", "$460,119" },
             Case { cell.assessedValueTaxInfoItem, "$11,325,643", "$10,570,600" },
             Case { cell.taxRateTaxInfoItem, "12.063%", "11.803%" },
             Case { cell.annualPropertyTaxTaxInfoItem, "$1,208,069", "$1,132,564" } }) {
        SCOPED_TRACE(each.item->fieldLabel->text().toStdString());
        EXPECT_EQ(each.item->currentLabel->text(), each.current);
        EXPECT_EQ(each.item->previousLabel->text(), each.previous);
    }
    EXPECT_EQ(cell.taxRateTaxInfoItem->fieldLabel->text(), "TAX RATE (CLASS 2)");
    // A building without a figure shows "NA" for it, even on a reused row.
    Building missing(with(buildingJson(), { { "annual_tax", QJsonValue() } }));
    // The cell still holds "$1,208,069" from the building above, so "NA" here shows that a missing
    // figure replaces the old text and is not skipped.
    cell.setValues(missing);
    EXPECT_EQ(cell.annualPropertyTaxTaxInfoItem->currentLabel->text(), "NA");
    RecordingValuationDelegate delegate;
    // This tap comes before the delegate is set and has no effect, which is why the count below is
    // 1 after two taps.
    cell.cellTapped();
    cell.delegate = &delegate;
    cell.cellTapped();
    EXPECT_EQ(delegate.taps, 1);
}

namespace {

// Where the text a label shows lies across its row (in `in`'s coordinates): its drawn width, placed as the
// label aligns it.
std::pair<double, double> textSpan(const platform::Label* label, const QWidget* in)
{
    // A label may be wider than its text, so the frame alone says little about where the letters
    // are. The natural width is scaled by the factor the label shrinks its text with, and is cut
    // at the label's own width.
    const double width = std::min(label->width() * 1.0, label->intrinsicContentSize().width() * label->actualScaleFactor());
    // mapTo needs the given widget to be an ancestor of the label, so in has to be the row that
    // contains it.
    const double left = label->mapTo(in, QPoint(0, 0)).x();
    // For a label that starts at 100, is 80 wide and shows 50 of text, right alignment gives 130
    // to 180, centre 115 to 165, and the default 100 to 150.
    switch (label->textAlignment()) {
    case platform::TextAlignment::Right:
        return { left + label->width() - width, left + label->width() };
    case platform::TextAlignment::Center:
        return { left + (label->width() - width) / 2, left + (label->width() + width) / 2 };
    default:
        return { left, left + width };
    }
}

} // namespace

// The rows at the phone's width: long titles and values are shown whole where the row has room, the tax
// table's two columns keep apart, and the header's dividers stand only between the counters shown.
TEST_F(BuildingDetail, RowsShowTheirTextsWholeAndColumnsApartAtThePhonesWidth)
{
    BuildingRulesTableViewCell rule;
    rule.setFrame(QRectF(0, 0, 390, 55));
    rule.setUpAppearance(Property::InfoItem { QStringLiteral("Board Approval Required"), QStringLiteral("Yes") });
    // Truncation depends on the widths the labels end up with, so the row has to be laid out
    // before it is asked.
    rule.layoutIfNeeded();
    EXPECT_FALSE(rule.ruleTitleLabel->isTruncated()) << rule.ruleTitleLabel->displayedText().string().toStdString();
    EXPECT_FALSE(rule.ruleValueLabel->isTruncated());
    // A short value beside a short title keeps every character too.
    rule.setUpAppearance(Property::InfoItem { QStringLiteral("Flip Tax Amount"), QStringLiteral("$5,000") });
    // The row has been laid out once already. Marking it makes the next call do the work again for
    // the new texts instead of keeping the old widths.
    rule.setNeedsLayout();
    rule.layoutIfNeeded();
    EXPECT_FALSE(rule.ruleValueLabel->isTruncated()) << rule.ruleValueLabel->displayedText().string().toStdString();
    EXPECT_EQ(rule.ruleValueLabel->displayedText().string(), QStringLiteral("$5,000"));

    MoreInfoAndAmenityCell architect;
    architect.setFrame(QRectF(0, 0, 390, 55));
    architect.setUpAppearance(QStringLiteral("Architect"), QStringLiteral("Everly & Rushmore Architects"));
    architect.layoutIfNeeded();
    EXPECT_FALSE(architect.cellTitleLabel->isTruncated());
    EXPECT_FALSE(architect.cellDescriptionLabel->isTruncated())
        << architect.cellDescriptionLabel->displayedText().string().toStdString();
    // The spans of the drawn texts are compared and not the frames of the labels, since frames may
    // meet or overlap while the letters stay clear of each other.
    const auto title = textSpan(architect.cellTitleLabel, &architect);
    const auto value = textSpan(architect.cellDescriptionLabel, &architect);
    EXPECT_LT(title.second, value.first) << "the title and the value do not overlap";

    ValuationCell tax;
    tax.setFrame(QRectF(0, 0, 390, 320));
    tax.setValues(Building(buildingJson()));
    tax.layoutIfNeeded();
    for (TaxInfoItem* line : { tax.headingItem.data(), tax.landMarketValueTaxInfoItem.data(), tax.buildingMarketValueTaxInfoItem.data(),
             tax.marketValueTaxInfoItem.data(), tax.limitationsAndExemptionsTaxInfoItem.data(), tax.assessedValueTaxInfoItem.data(),
             tax.taxRateTaxInfoItem.data(), tax.annualPropertyTaxTaxInfoItem.data() }) {
        // Each line arranges its own labels, so it is laid out itself before their positions are
        // read. The heading is included, because its two titles have to keep apart as well.
        line->layoutIfNeeded();
        SCOPED_TRACE(line->fieldLabel->text().toStdString());
        const auto current = textSpan(line->currentLabel, &tax);
        const auto previous = textSpan(line->previousLabel, &tax);
        // The current figure stands on the left, so the gap runs from its right end to the left
        // end of the previous one. It has to be 6 or more; merely not touching is not enough.
        EXPECT_GE(previous.first - current.second, 6) << "\"" << line->currentLabel->text().toStdString() << "\" and \""
                                                      << line->previousLabel->text().toStdString() << "\"";
    }

    // A building without recorded sales: three counters, and a divider between each two, clear of them.
    BuildingTableViewController* screen = make(with(buildingJson(), { { "historicals", QJsonArray() } }));
    ASSERT_TRUE(screen);
    platform::StackView* counts = screen->buildingInfoHeaderView->listingCountContainer;
    ASSERT_TRUE(counts);
    counts->layoutIfNeeded();
    QList<QRectF> shown;
    for (QWidget* counter : counts->arrangedSubviews()) {
        auto* view = qobject_cast<platform::View*>(counter);
        // Only counters that are shown and still sit in the stack are collected. A hidden one
        // would raise the expected number of dividers below.
        if (view && !view->isHiddenView() && view->parentWidget() == counts)
            shown << view->frame();
    }
    ASSERT_GE(shown.size(), 2);
    const QList<QRectF> dividers = counts->separatorRects();
    // Dividers go between neighbours and not at the ends, so three counters have two.
    EXPECT_EQ(dividers.size(), shown.size() - 1);
    for (const QRectF& divider : dividers) {
        // A margin of 1 on each side lets a divider touch the edge of a counter. For a counter
        // from 10 to 110, a divider centred on 10.5 passes and one on 60 fails.
        for (const QRectF& counter : shown)
            EXPECT_FALSE(divider.center().x() > counter.left() + 1 && divider.center().x() < counter.right() - 1)
                << "a divider at " << divider.center().x() << " inside a counter";
    }
    // Saves a picture for looking at; nothing is checked after this.
    testsupport::saveToGallery(screen->view(), QStringLiteral("building-header-counters-phone.png"));
}

TEST_F(BuildingDetail, TheChartRowShowsOneChartPerModelAndPassesTheirTapsOn)
{
    // The second slice has the value 0 on purpose: it has nothing to show but still has to be
    // handed on in the list of pieces.
    const auto pie = testChart(QStringLiteral("Bedrooms"),
        R"([{"key": "Studios", "value": 4, "detail_query": {"beds": 0}},
            {"key": "3+ beds", "value": 0, "detail_query": {"beds": 3}}])",
        CellType::multiplePiecePie);
    const auto median = testChart(QStringLiteral("Median price"),
        R"([{"key": "filtered", "value": 5}, {"key": "all", "value": 9}])", CellType::median);
    AnalyticsTableViewCell row;
    RecordingChartDelegate delegate;
    row.delegate = &delegate;
    row.setUpAppearance({ pie, median });
    // Tiles are square and follow one another down the row.
    row.resize(390, int(2 * UIConstants::Charts::Cell::Height + 5));
    row.show();
    // The row gives the collection inside it its size, and the collection then places the tiles,
    // so the two are laid out in this order.
    row.layoutIfNeeded();
    row.chartsCollection->layoutIfNeeded();
    ASSERT_EQ(row.numberOfCharts(), 2);
    // The tiles are in the order of the charts passed in, and the shape of each chart decides the
    // type of its cell.
    auto* first = dynamic_cast<MarketReportMultiplePiecePieChartTableViewCell*>(row.chartsCollectionDataSourceArray.at(0).cell.data());
    auto* second = dynamic_cast<MarketReportChartMedianTableViewCell*>(row.chartsCollectionDataSourceArray.at(1).cell.data());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Every piece is in the list handed on; which to offer is the screen's business.
    ASSERT_EQ(first->marketReportResultDetailItemSelectorVCTableViewDataSource().size(), 2);
    // A tap on one piece goes out with that piece's query, whose title arrives in upper case:
    // "Studios" becomes "STUDIOS".
    first->dotLabelTapped(0);
    EXPECT_EQ(delegate.pieces, QStringList { "STUDIOS" });
    // The median has no pieces to choose from here, so its tap is reported with the cell itself
    // and lands in the other list.
    second->cellTapped();
    ASSERT_EQ(delegate.selections.size(), 1);
    EXPECT_EQ(delegate.selections.at(0), second);
    // Shared pointers compare by the object they point to, so this shows that the very models
    // passed in come back and not copies of them.
    EXPECT_EQ(delegate.charts, (QList<std::shared_ptr<ChartBaseModel>> { pie, median }));
    EXPECT_EQ(second->frame().top(), UIConstants::Charts::Cell::Height);
    // New charts replace the old tiles.
    row.setUpAppearance({ pie });
    EXPECT_EQ(row.numberOfCharts(), 1);
}

TEST_F(BuildingDetail, RecordedSalesRowsOpenTheListAndDocumentsOnlyOnTheWeb)
{
    // Seven sales give five sale rows and, at row 5, the entry row. Both kinds are tapped below.
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(
        with(richBuilding(), { { "historicals", namedSales(7) } })));
    ASSERT_TRUE(screen);
    screen->unCollapse(int(Section::historicals));
    auto saleCell = cellAt(screen, Section::historicals, 0);
    auto* sale = typed<HistoricalTransactionTableViewCell>(saleCell);
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->delegate.get(), screen);
    // The cell is not part of the table; the tap reaches the screen through the delegate alone,
    // which pushes the list of all sales.
    sale->cellWasTapped();
    testsupport::settle();
    EXPECT_TRUE(dynamic_cast<HistoricalTransactionsViewController*>(navigation->topViewController()));
    // Back to the building without an animation, so the next tap starts from the same place and
    // the list on top can only be the one it opened.
    navigation->popViewController(false);
    testsupport::settle();
    auto entryCell = cellAt(screen, Section::historicals, 5);
    auto* entry = typed<HistoricalTransactionPopoverCell>(entryCell);
    ASSERT_TRUE(entry);
    entry->cellWasTapped();
    testsupport::settle();
    EXPECT_TRUE(dynamic_cast<HistoricalTransactionsViewController*>(navigation->topViewController()));
    navigation->popViewController(false);
    testsupport::settle();

    // A real tap on a sale row opens the list once: the row answers it, the table does not select it too.
    fixture->screen->show(); // taps reach shown views only
    testsupport::settle();
    platform::TableView* table = screen->tableView;
    table->scrollToRow(
        platform::IndexPath(int(Section::historicals), 0), platform::TableView::ScrollPosition::top, false);
    table->layoutIfNeeded();
    platform::TableViewCell* shownRow = table->cellForRow(platform::IndexPath(int(Section::historicals), 0));
    ASSERT_TRUE(shownRow);
    // Half the row's width across and 30 down, inside the row's height of 75, turned into the
    // window's coordinates.
    const QPoint inWindow = shownRow->mapTo(fixture->window, QPoint(shownRow->width() / 2, 30));
    // childAt gives the innermost widget at that point, and the click is sent to it with the point
    // turned into its own coordinates, as a real one would arrive.
    QWidget* hit = fixture->window->childAt(inWindow);
    ASSERT_TRUE(hit);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(fixture->window, inWindow));
    testsupport::settle();
    // The lists are counted on the whole navigation stack. If the row and the table's selection
    // both answered the tap, there would be two, and looking at the top screen alone would not
    // show it.
    int lists = 0;
    for (platform::ViewController* shownScreen : navigation->viewControllers())
        lists += dynamic_cast<HistoricalTransactionsViewController*>(shownScreen) ? 1 : 0;
    EXPECT_EQ(lists, 1);
    navigation->popViewController(false);
    testsupport::settle();

    platform::UrlOpener::shared().setRecording(true);
    for (const char* refused : { "javascript:alert(1)", "file:///etc/passwd", "tel://5550100", "not a url" })
        screen->historicalTransaction(sale, QString::fromLatin1(refused));
    // None of the four reaches the opener: three carry a scheme other than the web's and the last
    // is no address at all. The https address below is the one that is passed on.
    EXPECT_TRUE(platform::UrlOpener::shared().recordedUrls().isEmpty());
    screen->historicalTransaction(sale, QStringLiteral("https://records.example/doc/1"));
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(), QList<QUrl> { QUrl("https://records.example/doc/1") });
    platform::UrlOpener::shared().setRecording(false);
}

// ---- Pictures ----

TEST_F(BuildingDetail, GalleryOfThePastListingsWithAFilterTyped)
{
    // With no current listings the teaser opens on the past half, so the picture needs no switch
    // of segments.
    const QJsonObject pastOnly = with(buildingJson(), { { "active_and_in_contract_listings", QJsonArray() } });
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        useDevice(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        // Set before the screen is made, so that no picture catches an animation halfway.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        BuildingTableViewController* screen = make(pastOnly);
        ASSERT_TRUE(screen);
        if (tablet) {
            // The inspector pane of the tablet held the long way.
            const QSizeF size = platform::Device::current().screenSize();
            // With the tablet on its side the shorter edge of the screen is the height, hence the
            // smaller of the two numbers whichever way the device reports them.
            screen->view()->setFrame(
                QRectF(0, 0, UIConstants::iPad::Inspector::Width.value(), std::min(size.width(), size.height())));
            screen->view()->layoutIfNeeded();
        }
        screen->view()->show();
        screen->tableView->layoutIfNeeded();
        auto* header = dynamic_cast<InfoTableViewHeaderView*>(
            screen->viewForHeader(screen->tableView, int(Section::teaserTitle)));
        ASSERT_TRUE(header && header->listingPreviewSearchView);
        // The past rentals, as a user types it.
        const QString query = QStringLiteral("rent");
        // Puts the words into the field so that the picture shows them. The filter itself is
        // applied by the direct call below.
        header->listingPreviewSearchView->searchTextField->setText(query);
        screen->showMoreTableViewCellTouchedMoreButton(nullptr, nullptr);
        screen->searchPreviewListing(query);
        EXPECT_FALSE(screen->previewListings.isEmpty());
        // Show more is on, so the limit cannot be what makes the list shorter than the past
        // listings: the filter has to have left some out.
        EXPECT_LT(screen->previewListings.size(), screen->building()->pastListings.size());
        // Puts the teaser's header at the top, so the picture holds the field with its text and
        // the rows that match it.
        screen->tableView->scrollToRow(platform::IndexPath(int(Section::teaserTitle), platform::IndexPath::notFound),
            platform::TableView::ScrollPosition::top, false);
        screen->tableView->layoutIfNeeded();
        testsupport::saveToGallery(screen->view(),
            QStringLiteral("building-teaser-past-%1.png").arg(tablet ? QStringLiteral("tablet") : QStringLiteral("phone")));
        // Put back on each round, since the clock outlives the screen.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    }
}

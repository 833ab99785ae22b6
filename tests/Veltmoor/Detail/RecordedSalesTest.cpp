/*
 * Tests how a building's recorded sales are matched, emphasised, ordered and shown, and how the
 * parties of a sale are listed, from pure functions up to whole screens. The first tests call
 * static helpers and single rows with sales built from JSON. The screen tests hang a sales list on
 * a building controller, drive it through its own methods or through window input, and compare the
 * ids left after filtering and sorting. The last group gets its buildings from a seeded local
 * server and runs the same screens inside a navigation stack or a tablet container. Device
 * profile, animation clock, navigation container and URL recording are shared by the process, so
 * the fixtures set them first and put them back afterwards.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/HistoricalTransactionPopoverCell.h"
#include "Veltmoor/Detail/HistoricalTransactionTableViewCell.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/TransactionPartiesTableViewCell.h"
#include "Veltmoor/Detail/TransactionPartyTableViewCell.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/HistoricalTransaction.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/TransactionParties.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/Views/VeltmoorLabel.h"

#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TextField.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include "support/DetailScreenTestBase.h"

using Strategy = HistoricalTransactionsViewController::SortingStrategy;
using Sales = HistoricalTransactionsViewController::Transactions;

namespace {


// Takes the JSON as it is, so a test can leave fields out altogether; the overload below always
// fills in unit, price and date.
std::shared_ptr<HistoricalTransaction> sale(const QJsonObject& json)
{
    return std::make_shared<HistoricalTransaction>(json);
}

// A sale with the given fields; the rest as a plain recorded sale of unit 4B in 2021.
std::shared_ptr<HistoricalTransaction> sale(int id, double price, const QString& date, const QString& unit = "4B",
    double perFoot = 0, const QJsonObject& more = {})
{
    // A perFoot of 0 stands for a sale without a per-foot price: the tests below expect a
    // different emphasis for it than for 300 or 1150.
    QJsonObject json { { "id", id }, { "sale_price", price }, { "sale_date", date }, { "apartment_number", unit },
        { "sale_price_per_sqft", perFoot }, { "property_type_code", 500 } };
    // Inserted last, so a key in `more` that is already set replaces the default.
    for (auto it = more.begin(); it != more.end(); ++it)
        json.insert(it.key(), it.value());
    return sale(json);
}

// Reduces a list to its ids in order, so that one comparison checks both which sales are there and
// how they are sorted.
QStringList ids(const Sales& sales)
{
    QStringList result;
    for (const auto& each : sales)
        result << each->objectId();
    return result;
}

// The emphasised spans of an attributed text, in characters.
QList<TextSpan> spans(const platform::AttributedString& text)
{
    QList<TextSpan> result;
    for (const platform::AttributedString::Run& run : text.runs()) {
        // A run counts as emphasised when it has a background colour; other attributes do not
        // matter here.
        if (!run.attributes.backgroundColor)
            continue;
        // Runs are measured in UTF-16 units and TextSpan in visible characters. In "👍🏽 LEE" the
        // name starts at unit 5, because the emoji takes four units, but at character 2. Both ends
        // are converted and subtracted, since converting the length alone would be wrong for such
        // text.
        const int from = platform::text::graphemeIndexOfUtf16Offset(text.string(), run.range.location);
        const int to = platform::text::graphemeIndexOfUtf16Offset(text.string(), run.range.location + run.range.length);
        result.append({ from, to - from });
    }
    return result;
}

} // namespace

// ---- Where the emphasis goes ----

TEST(RecordedSaleEmphasis, PriceSpansOfTheTypedNumber)
{
    struct Case
    {
        const char* price;
        const char* query;
        // The span is counted in visible characters from the first digit found. For "125" in
        // "$1,250,000" it starts at 1, passes over the comma and ends after the 5, giving { 1, 4
        // }. For "129" it stops where 5 meets 9, giving { 1, 3 }. { 0, 0 } means nothing to
        // emphasise.
        TextSpan span;
    } cases[] = {
        { "$1,250,000", "125", { 1, 4 } }, // the digits and the separator between them
        { "$1,250,000", "1250000", { 1, 9 } },
        { "$1,250,000", "129", { 1, 3 } }, // a differing character ends the span early
        { "$1,250,000", ".0", { 0, 0 } }, // the first character is not in the text
        { "$1,250,000", "", { 0, 0 } }, { "($1,150/FT²)", "115", { 2, 4 } },
        { "$1,2", "1250", { 1, 3 } }, // the text ends first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(
            StringExtension::rangeOfQueryInPriceString(QString::fromUtf8(c.price), QString::fromUtf8(c.query)), c.span);
    }
    // The emoji with its skin tone is one character and the space another, so "ab" is at 2, not at
    // its UTF-16 offset of 5.
    EXPECT_EQ(StringExtension::indexOfString(QStringLiteral("👍🏽 ab"), QStringLiteral("ab")), 2);
    EXPECT_EQ(StringExtension::indexOfString(QStringLiteral("Abc"), QStringLiteral("a")), std::nullopt);
    // An empty key is not found at all, unlike with QString::indexOf, which would answer 0.
    EXPECT_EQ(StringExtension::indexOfString(QStringLiteral("Abc"), QString()), std::nullopt);
    // A whole number keeps its ".0". This is the hidden number form that lets a key such as ".0"
    // match a price whose label shows no decimals.
    EXPECT_EQ(StringExtension::plainNumberText(1250000), "1250000.0");
    EXPECT_EQ(StringExtension::plainNumberText(12.5), "12.5");
    EXPECT_EQ(StringExtension::plainNumberText(0.1), "0.1");
}

TEST(RecordedSaleEmphasis, PriceLabelOfTheExamples)
{
    using Cell = HistoricalTransactionTableViewCell;
    // The four records cross a market price with a non-market one, and a per-foot price with none.
    // The 10000 is low enough to be shown as Non-Market.
    const auto plain = sale(1, 1250000, "2021-03-05");
    const auto perFoot = sale(2, 1250000, "2021-03-05", "4B", 1150);
    const auto nonMarket = sale(3, 10000, "2021-03-05", "4B", 300);
    const auto nonMarketNoFoot = sale(4, 10000, "2021-03-05");
    struct Case
    {
        std::shared_ptr<HistoricalTransaction> sale;
        const char* key;
        // Matching and emphasis are judged apart: a key may match a form of the price that the
        // label does not show, and then the row is a hit with no span.
        bool matched;
        // In "$1,250,000 ($1,150/FT²)" the first amount fills characters 0 to 9, then come a
        // space, a bracket and a dollar sign, so the per-foot digits start at 13. "1,150" gives {
        // 13, 5 }, and "115" gives { 13, 4 } with the comma inside it.
        QList<TextSpan> spans;
    } cases[] = {
        { plain, "125", true, { { 1, 4 } } },
        { plain, "$1,250", true, { { 0, 6 } } },
        { plain, ".0", true, {} }, // matches the number, nothing visible to emphasise
        { plain, "999", false, {} },
        { nonMarket, "non", true, {} }, // searched case-sensitively in "Non-Market"
        { nonMarketNoFoot, "non", true, { { 0, 3 } } },
        { perFoot, "ft", true, {} }, // only the lower-cased number form holds it
        { perFoot, "1,150", true, { { 13, 5 } } },
        { perFoot, "115", true, { { 13, 4 } } },
        { perFoot, "125", true, { { 1, 4 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Cell::PriceEmphasis shown = Cell::priceEmphasis(*c.sale, true, QString::fromUtf8(c.key));
        EXPECT_EQ(shown.matched, c.matched);
        EXPECT_EQ(shown.spans, c.spans);
        // Both the span and graphemeCount are in visible characters, so this catches a span that
        // was measured in another unit or in another form of the text.
        for (const TextSpan& span : shown.spans)
            EXPECT_LE(span.location + span.length, platform::text::graphemeCount(shown.text));
    }
    // With emphasis off, even a key that is in the price reports no match, yet the label text is
    // still built in full.
    EXPECT_EQ(Cell::priceEmphasis(*perFoot, false, "125").matched, false);
    EXPECT_EQ(Cell::priceEmphasis(*perFoot, false, "").text, QStringLiteral("$1,250,000 ($1,150/FT²)"));
}

TEST(RecordedSaleEmphasis, CaseChangesThatAlterLengthsNeverMoveTheSpan)
{
    using Cell = HistoricalTransactionTableViewCell;
    struct Case
    {
        const char* text;
        const char* key;
        const char* shown;
        // Positions refer to the upper-cased text that is shown, not to the stored one. In
        // "Straße" the e is character 5, but in "STRASSE" it is 6, because ß has become two
        // letters. An empty optional means the text is shown without emphasis.
        std::optional<TextSpan> span;
    } cases[] = {
        { "Straße", "e", "STRASSE", TextSpan { 6, 1 } }, // after the ß, which shows as two letters
        { "Straße", "ß", "STRASSE", TextSpan { 4, 2 } },
        { "Straße", "ss", "STRASSE", std::nullopt }, // only the shown form has it
        { "İzmir", "i", "İZMIR", std::nullopt }, // half of İ's lower-case form
        { "İzmir", "zm", "İZMIR", TextSpan { 1, 2 } },
        { "Ann O'Neil", "o'n", "ANN O'NEIL", TextSpan { 4, 3 } },
        { "Ann Ann", "ann", "ANN ANN", TextSpan { 0, 3 } }, // the first occurrence only
        { "👍🏽 Lee", "lee", "👍🏽 LEE", TextSpan { 2, 3 } },
        { "Lee", "", "LEE", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + c.key);
        // The key is passed in lower case, the form in which the screen hands it to its rows.
        const Cell::Emphasised shown = Cell::emphasisedUpperCased(QString::fromUtf8(c.text), QString::fromUtf8(c.key));
        EXPECT_EQ(shown.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(shown.span, c.span);
    }
}

// ---- The row ----

class RecordedSaleRow : public ::testing::Test
{
protected:
    // The cell is a member and so is constructed before this runs; the phone profile holds for the
    // setUpAppearance calls, not for the cell's constructor.
    void SetUp() override { platform::Device::configure(platform::DeviceProfile::phone()); }
    HistoricalTransactionTableViewCell cell;
};

TEST_F(RecordedSaleRow, FillsEveryTextAndEmphasisesOnlyWithAKey)
{
    const auto record = sale(7, 1250000, "2021-03-05", "12c", 1150,
        { { "buyer_name", "Ann Mcdonald" }, { "seller_name", "Bo Ray" },
            { "document_url", "https://records.example/7" } });
    cell.setUpAppearance(*record);
    // The unit is stored as "12c" and shown in capitals, and the day is dropped from the date.
    EXPECT_EQ(cell.apartment->text(), "12C");
    EXPECT_EQ(cell.saleDate->text(), "MAR. 2021");
    EXPECT_EQ(cell.price->text(), "$1,250,000 ($1,150/FT²)");
    EXPECT_EQ(cell.buyerNameLabel->text(), "Ann Mcdonald"); // as stored without emphasis
    EXPECT_FALSE(cell.buyerInfoContainer->isHiddenView());
    EXPECT_FALSE(cell.externalLinkButton->isHiddenView());
    EXPECT_EQ(cell.url, "https://records.example/7");

    // The key is only in the buyer's name, so only that label turns to capitals: in "ANN MCDONALD"
    // the match starts at 4. The seller's label keeps the stored spelling, which shows that
    // emphasis is decided label by label.
    cell.setUpAppearance(*record, true, "mcd");
    EXPECT_EQ(cell.buyerNameLabel->attributedText().string(), "ANN MCDONALD");
    EXPECT_EQ(spans(cell.buyerNameLabel->attributedText()), (QList<TextSpan> { { 4, 3 } }));
    EXPECT_EQ(cell.buyerNameLabel->numberOfLines(), 1);
    EXPECT_EQ(cell.sellerNameLabel->text(), "Bo Ray");

    // In "MAR. 2021" the year starts at character 5. A match also sets the date label to 0 lines,
    // meaning no limit, while a matched name stays on one line.
    cell.setUpAppearance(*record, true, "2021");
    EXPECT_EQ(spans(cell.saleDate->attributedText()), (QList<TextSpan> { { 5, 4 } }));
    EXPECT_EQ(cell.saleDate->numberOfLines(), 0);
    // The same cell is filled again with a new key, so emphasis has to follow the latest call and
    // not the one before.
    cell.setUpAppearance(*record, true, "12c");
    EXPECT_EQ(spans(cell.apartment->attributedText()), (QList<TextSpan> { { 0, 3 } }));
}

TEST_F(RecordedSaleRow, MissingFieldsShowHouseNaOrNothing)
{
    // The record itself names a townhouse's unit "HOUSE"; any other sale without a unit shows a grey NA.
    auto house = sale(QJsonObject { { "id", 1 }, { "property_type_code", 580 }, { "sale_price", 12000 } });
    cell.setUpAppearance(*house);
    EXPECT_EQ(cell.apartment->text(), "HOUSE");
    EXPECT_EQ(cell.apartment->textColor(), QColor(Qt::black));
    // A price of 12000 is shown in words instead of as an amount.
    EXPECT_EQ(cell.price->text(), "Non-Market");
    // No unit, price, date, names or document: the name containers and the link button have to
    // hide, and not merely stay empty.
    auto unknown = sale(QJsonObject { { "id", 2 }, { "property_type_code", 500 } });
    cell.setUpAppearance(*unknown);
    EXPECT_EQ(cell.apartment->text(), "NA");
    EXPECT_NE(cell.apartment->textColor(), QColor(Qt::black));
    EXPECT_TRUE(cell.buyerInfoContainer->isHiddenView());
    EXPECT_TRUE(cell.sellerInfoContainer->isHiddenView());
    EXPECT_TRUE(cell.externalLinkButton->isHiddenView());
    // The link is cleared together with its button, so a tap handler has no address to open.
    EXPECT_FALSE(cell.url);
    // A reused row shows its next unit in black again.
    cell.setUpAppearance(*sale(3, 500000, "2020-01-01", "2B"));
    EXPECT_EQ(cell.apartment->text(), "2B");
    EXPECT_EQ(cell.apartment->textColor(), QColor(Qt::black));
}

TEST(RecordedSalesEntryRow, TitlesAndTaps)
{
    HistoricalTransactionPopoverCell row;
    row.setUpAppearance(0);
    EXPECT_EQ(row.popoverButton->currentTitle(), "NO RESULTS");
    row.setUpAppearance(1);
    EXPECT_EQ(row.popoverButton->currentTitle(), "VIEW ALL 1 ACRIS CLOSINGS");
    // From a thousand on the count is written with a separator; at 0 the title changes to NO
    // RESULTS instead of counting.
    row.setUpAppearance(1234);
    EXPECT_EQ(row.popoverButton->currentTitle(), "VIEW ALL 1,234 ACRIS CLOSINGS");
    // Passes as long as the call returns, since the row was given no delegate to tell.
    row.cellWasTapped(); // no delegate: nothing
}

// ---- Matching and orders ----

TEST(RecordedSalesFiltering, WhatAKeyFinds)
{
    using Screen = HistoricalTransactionsViewController;
    // The three sales differ in what a key can hit: a market price with a buyer, a non-market
    // price with a seller, and a sale with neither price nor names.
    const auto perFoot = sale(1, 1250000, "2021-03-05", "4B", 1150, { { "buyer_name", "Ann Mcdonald" } });
    const auto nonMarket = sale(2, 20000, "2019-05-01", "7A", 300, { { "seller_name", "Bo Ray" } });
    const auto noPrice = sale(QJsonObject { { "id", 3 }, { "apartment_number", "PH" }, { "sale_date", "2018-01-02" } });
    const Sales all { perFoot, nonMarket, noPrice };
    struct Case
    {
        // Keys are in lower case, since the function is given the key after the screen has lowered
        // it. A sale is found through its unit, date, names, or either the written or the plain
        // form of its prices.
        const char* key;
        // Hits come back in the order of the list they were taken from, so the order of these ids
        // matters.
        QStringList found;
    } cases[] = {
        { "non", { "2", "3" } }, // "Non-Market" at or under 25,000 and without a price
        { "/ft²", { "1", "2" } },
        { "1250000", { "1" } }, // through the plain price $1250000.0
        { "$1,250,000", { "1" } },
        { "2019", { "2" } },
        { "mcdon", { "1" } },
        { "ray", { "2" } },
        { "($1150.0/ft²)", { "1" } },
        { "ph", { "3" } },
        { "zzz", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ids(Screen::filterTransactionList(all, QString::fromUtf8(c.key))), c.found);
    }
    // Any typed text is searched for without harm.
    for (const QString& key : { QString(5000, u'x'), QStringLiteral("日本語"), QStringLiteral("👍🏽"),
             QStringLiteral("i̇"), QStringLiteral("\u0000") })
        EXPECT_TRUE(Screen::filterTransactionList(all, key).isEmpty());
}

TEST(RecordedSalesFiltering, EveryOrderIsStableWithItsTieBreak)
{
    using Screen = HistoricalTransactionsViewController;
    // Pairs of equal values force the tie-breaks: sales 2 and 4 share a date, 1 and 3 a price, 2
    // and 6 a price, and 1 and 6 a unit. Sale 5 has no date and an empty unit.
    const Sales all { sale(1, 500000, "2020-01-01", "2B"), sale(2, 900000, "2021-01-01", "10A"),
        sale(3, 500000, "2022-01-01", "3C"), sale(4, 200000, "2021-01-01", "1A"),
        sale(QJsonObject { { "id", 5 }, { "sale_price", 700000 }, { "apartment_number", "" } }),
        sale(6, 900000, "2019-01-01", "2B") };
    struct Case
    {
        Strategy strategy;
        // Equal prices come newest first in both price orders, so one is not simply the other
        // reversed: 900000 gives 2 before 6 at the top of the first and again 2 before 6 at the
        // end of the second. By date, 10A precedes 1A because '0' sorts before 'A'.
        QStringList order;
    } cases[] = {
        // Newest first, a sale without a date as the newest; equal days by apartment.
        { Strategy::date, { "5", "3", "2", "4", "1", "6" } },
        // Highest first; equal prices newest first.
        { Strategy::mostExpensive, { "2", "6", "5", "3", "1", "4" } },
        { Strategy::leastExpensive, { "4", "3", "1", "5", "2", "6" } },
        // Text order (10A before 2B, the empty number first); equal numbers newest first.
        { Strategy::apartmentName, { "5", "2", "4", "1", "6", "3" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.strategy));
        // sort() works in place, so each case starts from a fresh copy.
        Sales sorted = all;
        Screen::sort(sorted, c.strategy);
        EXPECT_EQ(ids(sorted), c.order);
        // Reversing the input swaps the sales that tie on the main field. An order without its
        // tie-break would keep them swapped and fail here.
        Sales reversed(all.rbegin(), all.rend());
        Screen::sort(reversed, c.strategy);
        EXPECT_EQ(ids(reversed), c.order); // the input order never shows through
    }
    EXPECT_EQ(Screen::sortingStrategyFromRawValue(1), Strategy::mostExpensive);
    // A raw value that belongs to no strategy gives an empty result instead of an invalid
    // enumerator.
    EXPECT_FALSE(Screen::sortingStrategyFromRawValue(4));
}

// ---- The screen ----

class RecordedSalesScreen : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        // The base fixture goes first and is torn down last, so the network set-up spans
        // everything done here.
        NetworkTestBase::SetUp();
        useDevice(platform::DeviceProfile::phone());
        // The registry is emptied before the scenes are registered, so open() finds exactly this
        // set, whatever an earlier test left.
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        OnboardingProcessManager::sharedManager().reset();
        // In this mode the end of an animation is held back until flush() is called, which lets a
        // test look at the menu while it is still opening. RecordedSalesMarket switches back to
        // real time.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    }
    void TearDown() override
    {
        // The screen refers to the parent through parentVC, so it is destroyed first.
        screen.reset();
        parent.reset();
        // The tablet tests install a container that lives on the stack of the test body and is
        // gone by now; the shared manager must not keep pointing at it.
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::UrlOpener::shared().setRecording(false);
        // Pending animations are finished while the clock is still instant, so none runs on into
        // the next test.
        platform::AnimationClock::flush();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        useDevice(platform::DeviceProfile::phone());
        NetworkTestBase::TearDown();
    }
    void useDevice(const platform::DeviceProfile& profile)
    {
        // DeviceManager is reset after the profile is changed, so that it does not go on with what
        // it held for the previous device. The same order is needed at each switch, hence this
        // helper.
        platform::Device::configure(profile);
        DeviceManager::sharedInstance().reset();
    }
    // The list of the building's sales, from the screen factory, loaded at the phone's size.
    HistoricalTransactionsViewController* open(const std::optional<Sales>& sales)
    {
        parent = std::make_unique<BuildingTableViewController>();
        // An empty optional leaves the parent without a building, while an empty list gives it a
        // building without sales. The tests treat these as two cases with the same result.
        if (sales) {
            auto building = std::make_shared<Building>(QJsonObject { { "id", 5 } });
            building->historicals = *sales;
            parent->setBuilding(building);
        }
        platform::ViewController* made = StoryboardNames::viewController(
            StoryboardName::historicalTransactions, Constants::ViewControllerIdentifiers::historicalTransactions);
        // If the factory returns a controller of another class, the cast gives null and so does
        // this function. Callers therefore wrap open() in ASSERT_TRUE before they use `screen`.
        screen.reset(dynamic_cast<HistoricalTransactionsViewController*>(made));
        if (!screen)
            return nullptr;
        // The parent is set before the view is first asked for, as it is the only source of sales
        // the screen is given here.
        screen->parentVC = parent.get();
        screen->view()->setFrame(QRectF(QPointF(0, 0), platform::Device::current().screenSize()));
        screen->view()->layoutIfNeeded();
        return screen.get();
    }
    void type(const QString& text)
    {
        // The text is set on the bar and the change is then reported to the screen by hand, so no
        // window or focus is needed. The tests with window input go through the field itself
        // instead.
        screen->searchBar->setText(text);
        screen->searchBarTextDidChange(screen->searchBar, text);
    }
    // Ids of the sales left after search and sort, in row order.
    QStringList shown() { return ids(screen->currentFilteredTransactions()); }

    std::unique_ptr<BuildingTableViewController> parent;
    std::unique_ptr<HistoricalTransactionsViewController> screen;
};

TEST_F(RecordedSalesScreen, OpensInTheBuildingsOrderWithTheDateMarked)
{
    // The four sales differ in which names they have: both, buyer only, seller only, none. The row
    // heights below depend on that.
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01", "2B", 0, { { "buyer_name", "A" }, { "seller_name", "B" } }),
        sale(2, 900000, "2022-01-01", "1A", 0, { { "buyer_name", "A" } }),
        sale(3, 300000, "2021-01-01", "3A", 0, { { "seller_name", "B" } }), sale(4, 100000, "2019-01-01") }));
    // The building's own order is kept on opening, although the date is the marked order. Sorted
    // by date the list would be 2, 3, 1, 4.
    EXPECT_EQ(shown(), (QStringList { "1", "2", "3", "4" }));
    EXPECT_EQ(screen->chosenStrategy(), Strategy::date);
    // The button of the marked order does not take taps, so choosing the same order twice is ruled
    // out on screen as well.
    EXPECT_FALSE(screen->dateSortButton->isUserInteractionEnabled());
    EXPECT_TRUE(screen->mostExpensiveCheckmark->isHiddenView());
    EXPECT_FALSE(screen->sorting());
    // A closed menu is moved up by its own height, which puts it just above the top edge.
    EXPECT_EQ(screen->sortMenuTopConstraint, -screen->sortMenuHeightConstraint);
    EXPECT_TRUE(screen->transparentOverlay->isHiddenView());
    // Both names take 100, a buyer alone 75, a seller alone 85 and no name 50.
    const QList<double> heights { 100, 75, 85, 50 };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(screen->heightForRow(screen->tableView, platform::IndexPath(0, row)), heights[row]);
    EXPECT_EQ(screen->sortMenuOpenConstant(), -26);
    EXPECT_EQ(screen->supportedOrientations(), int(Qt::PortraitOrientation));
    EXPECT_EQ(screen->searchBar->searchTextField()->returnKeyType(), platform::ReturnKeyType::done);
    // The return key stays enabled on an empty field, so the keyboard can be dismissed without
    // typing.
    EXPECT_FALSE(screen->searchBar->searchTextField()->enablesReturnKeyAutomatically());
}

TEST_F(RecordedSalesScreen, TheSearchFieldTypesWhatTheWindowGets)
{
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01", "2B", 0, { { "buyer_name", "Ann Lee" } }),
        sale(2, 900000, "2022-01-01", "1A", 0, { { "buyer_name", "Bo Marsh" } }) }));
    screen->view()->show();
    // Clicks and keys are sent to the window, so it has to be on screen before the first one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->view()));
    platform::TextField* field = screen->searchBar->searchTextField();
    // The screen ends editing on a tap of its background; the click into the field stays the field's.
    uitest::click(field);
    EXPECT_TRUE(field->isEditing());
    // The text arrives key by key and reaches the screen through the field, without the test
    // calling searchBarTextDidChange.
    uitest::type(field, QStringLiteral("marsh"));
    EXPECT_EQ(field->text(), QStringLiteral("marsh"));
    EXPECT_EQ(shown(), QStringList { "2" });
}

// Rows shown while a search matched their prices and dates open those labels' lines; once the search is
// cleared through the window, every row (reused ones too) shows its price and date on one line again.
TEST_F(RecordedSalesScreen, AClearedSearchLeavesEveryPriceOnOneLine)
{
    // "2021" is in the dates of sales 1 and 2, and "1,2" in the prices of the same two. Sale 3
    // matches neither, so it returns only when the search is cleared.
    ASSERT_TRUE(open(Sales { sale(1, 1250000, "2021-03-05", "2B", 1150, { { "buyer_name", "Ann Lee" } }),
        sale(2, 1200000, "2021-06-01", "1A", 1100, { { "buyer_name", "Bo Marsh" } }),
        sale(3, 990000, "2020-01-01", "3A", 900, { { "seller_name", "Cy" } }) }));
    screen->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->view()));
    platform::TextField* field = screen->searchBar->searchTextField();
    // Asked for anew at each use, because the table reuses its cells and a pointer kept from
    // before a search may stand for another row. A row without a cell of this class is skipped.
    const auto rows = [&] {
        QList<HistoricalTransactionTableViewCell*> found;
        for (int row = 0; row < screen->tableView->numberOfRows(0); ++row)
            if (auto* cell = dynamic_cast<HistoricalTransactionTableViewCell*>(
                    screen->tableView->cellForRow(platform::IndexPath(0, row))))
                found << cell;
        return found;
    };
    uitest::click(field);
    uitest::type(field, QStringLiteral("2021"));
    ASSERT_EQ(shown().size(), 2);
    ASSERT_FALSE(rows().isEmpty());
    EXPECT_EQ(rows().first()->saleDate->numberOfLines(), 0) << "a match opens the date's lines";
    // One backspace for each character of "2021"; the next search has to start from an empty
    // field.
    for (int i = 0; i < 4; ++i)
        uitest::key(field, Qt::Key_Backspace);
    uitest::type(field, QStringLiteral("1,2"));
    EXPECT_EQ(rows().first()->price->numberOfLines(), 0) << "a match opens the price's lines";
    for (int i = 0; i < 3; ++i)
        uitest::key(field, Qt::Key_Backspace);
    ASSERT_TRUE(field->text().isEmpty());
    ASSERT_EQ(shown().size(), 3);
    // Checked before first() is used below, which needs a list that is not empty.
    ASSERT_EQ(rows().size(), 3);
    for (HistoricalTransactionTableViewCell* cell : rows()) {
        SCOPED_TRACE(cell->price->text().toStdString());
        EXPECT_EQ(cell->price->numberOfLines(), 1);
        EXPECT_EQ(cell->saleDate->numberOfLines(), 1);
    }
}

TEST_F(RecordedSalesScreen, NoSalesOrNoHitsShowOneNoResultsRowThatAnswersNothing)
{
    // Three ways to an empty list: no building, a building without sales, and a sale that the
    // typed text does not match.
    for (const std::optional<Sales>& sales : { std::optional<Sales>(), std::optional<Sales>(Sales {}),
             std::optional<Sales>(Sales { sale(1, 500000, "2020-01-01") }) }) {
        ASSERT_TRUE(open(sales));
        if (sales && !sales->isEmpty())
            type("nothing like it");
        // The table still has one row for the NO RESULTS text while the filtered count is 0, so
        // the row count must not be read as a number of sales.
        EXPECT_EQ(screen->numberOfRows(screen->tableView, 0), 1);
        EXPECT_EQ(screen->currentFilteredCount(), 0);
        // The message row has a height of its own, 55, and does not go through the heights for
        // names.
        EXPECT_EQ(screen->heightForRow(screen->tableView, platform::IndexPath(0, 0)), 55);
        auto* row = dynamic_cast<HistoricalTransactionPopoverCell*>(
            screen->cellForRow(screen->tableView, platform::IndexPath(0, 0)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->popoverButton->currentTitle(), "NO RESULTS");
        // With no delegate a tap on the row has nobody to report to.
        EXPECT_FALSE(row->delegate);
        // Orders still move the mark and close the menu.
        screen->leastExpensiveTapped();
        EXPECT_EQ(screen->chosenStrategy(), Strategy::leastExpensive);
    }
}

TEST_F(RecordedSalesScreen, AGrowingKeyNarrowsAnyOtherChangeSearchesAll)
{
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01", "2B", 0, { { "buyer_name", "Ann Lee" } }),
        sale(2, 900000, "2022-01-01", "1A", 0, { { "buyer_name", "Annabel Marsh" } }),
        sale(3, 300000, "2021-01-01", "3A", 0, { { "seller_name", "Marsh Lee" } }) }));
    // "ann" leaves sales 1 and 2. "anna" begins with the previous key, so its hits can only be
    // among those two, and sale 2 remains.
    type("ann");
    EXPECT_EQ(shown(), (QStringList { "1", "2" }));
    type("anna");
    EXPECT_EQ(shown(), (QStringList { "2" }));
    // The previous key is kept beside the current one, so that the two can be compared to tell a
    // growing key from a changed one.
    EXPECT_EQ(screen->previousKey(), "ann");
    EXPECT_EQ(screen->currentKey(), "anna");
    // A longer text that does not continue the last one (a paste) is looked for in every sale.
    type("marsh lee");
    EXPECT_EQ(shown(), (QStringList { "3" }));
    // The key no longer begins with the one before, and sale 2 was not among the last hits. That
    // it comes back shows the search starts from the full list; the capitals make no difference.
    type("MARSH");
    EXPECT_EQ(shown(), (QStringList { "2", "3" }));
    type("");
    EXPECT_EQ(shown(), (QStringList { "1", "2", "3" }));
    // Every shown row is emphasised with the lower-cased key, or not at all without one.
    type("LEE");
    auto* row = dynamic_cast<HistoricalTransactionTableViewCell*>(
        screen->cellForRow(screen->tableView, platform::IndexPath(0, 0)));
    ASSERT_TRUE(row);
    // The screen is the row's delegate, which is how a tap on the document link gets back to it.
    EXPECT_EQ(row->delegate.get(), screen.get());
    EXPECT_EQ(row->buyerNameLabel->attributedText().string(), "ANN LEE");
    // The key was typed as "LEE", and in "ANN LEE" it covers three characters from 4.
    EXPECT_EQ(spans(row->buyerNameLabel->attributedText()), (QList<TextSpan> { { 4, 3 } }));
}

TEST_F(RecordedSalesScreen, OrdersResortUnderTheSearchAndCloseTheMenu)
{
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01", "2B"), sale(2, 900000, "2022-01-01", "10A"),
        sale(3, 300000, "2021-01-01", "3A"), sale(4, 700000, "2019-01-01", "4A") }));
    // Each of the four dates contains "20", so a search is active and yet no sale drops out. The
    // orders below can then be compared over the full set.
    type("20");
    screen->navBarTitleTapped();
    // sorting() becomes true only when the opening animation has ended.
    platform::AnimationClock::flush();
    ASSERT_TRUE(screen->sorting());
    screen->mostExpensiveTapped();
    // The list is re-sorted at once; the closing of the menu finishes with the flush below.
    EXPECT_EQ(shown(), (QStringList { "2", "4", "1", "3" }));
    EXPECT_EQ(screen->chosenStrategy(), Strategy::mostExpensive);
    // The mark moves as a whole: the new order's button stops taking taps, the old one takes them
    // again and loses its checkmark.
    EXPECT_FALSE(screen->mostExpensiveButton->isUserInteractionEnabled());
    EXPECT_TRUE(screen->dateSortButton->isUserInteractionEnabled());
    EXPECT_TRUE(screen->dateSortButtonCheckmark->isHiddenView());
    platform::AnimationClock::flush();
    EXPECT_FALSE(screen->sorting());
    EXPECT_TRUE(screen->transparentOverlay->isHiddenView());
    screen->leastExpensiveTapped();
    EXPECT_EQ(shown(), (QStringList { "3", "1", "4", "2" }));
    screen->apartmentNameTapped();
    // By unit the text order is 10A, 2B, 3A, 4A.
    EXPECT_EQ(shown(), (QStringList { "2", "1", "3", "4" }));
    // The marked order again: nothing happens.
    screen->apartmentNameTapped();
    EXPECT_EQ(screen->chosenStrategy(), Strategy::apartmentName);
    screen->dateTapped();
    // Newest first gives 2022, 2021, 2020, 2019.
    EXPECT_EQ(shown(), (QStringList { "2", "3", "1", "4" }));
}

TEST_F(RecordedSalesScreen, TheMenuTogglesOnItsConstraintAndTheOverlayClosesOnlyAnOpenMenu)
{
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01") }));
    screen->navBarTitleTapped();
    // The constraint takes its final value as soon as the animation starts, while sorting() waits
    // for the end. Between the two the menu counts as neither open nor closed.
    EXPECT_EQ(screen->sortMenuTopConstraint, screen->sortMenuOpenConstant());
    EXPECT_FALSE(screen->transparentOverlay->isHiddenView());
    EXPECT_FALSE(screen->sorting()); // still opening
    // Overlay and swipe act on sorting(), which is still false here, so neither may send the menu
    // back while it is opening.
    screen->transparentOverlayTapped();
    screen->filterMenuSwipedUp();
    EXPECT_EQ(screen->sortMenuTopConstraint, screen->sortMenuOpenConstant());
    // A second tap on the title while it opens starts closing.
    screen->sortButtonTapped();
    // The title's toggle goes by the constraint instead, so it can turn the menu round halfway.
    EXPECT_EQ(screen->sortMenuTopConstraint, -screen->sortMenuHeightConstraint);
    platform::AnimationClock::flush();
    EXPECT_FALSE(screen->sorting());
    EXPECT_TRUE(screen->transparentOverlay->isHiddenView());
    screen->navBarTitleTapped();
    platform::AnimationClock::flush();
    EXPECT_TRUE(screen->sorting());
    // The overlay dims the list at half strength once the menu is fully open.
    EXPECT_NEAR(screen->transparentOverlay->alpha(), 0.5, 0.01);
    screen->filterMenuSwipedUp();
    platform::AnimationClock::flush();
    EXPECT_FALSE(screen->sorting());
}

TEST_F(RecordedSalesScreen, TheKeyboardMovesTheListsBottomEdge)
{
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01") }));
    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    // Posts the notification directly, so the test needs no real keyboard and can leave values out
    // or give them a wrong type.
    auto post = [](const QVariantMap& info) {
        platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification, info);
    };
    // The keyboard's top edge is 300 above the bottom of the screen, so the list has to give up
    // 300.
    const QVariantMap up { { platform::Keyboard::frameEndKey, QRectF(0, screenHeight - 300, 390, 300) },
        { platform::Keyboard::animationDurationKey, 0.25 }, { platform::Keyboard::animationCurveKey, 7 } };
    const double fullHeight = screen->tableView->frame().height();
    post(up);
    // The constraint changes as the notification arrives; the frame follows when the animation has
    // run, hence the flush before it is measured.
    EXPECT_EQ(screen->tableViewBottomConstraint, 300);
    platform::AnimationClock::flush();
    EXPECT_NEAR(screen->tableView->frame().height(), fullHeight - 300, 1);
    // Without the curve the notification is incomplete and is ignored. Its frame starts at 100, so
    // acting on it would change the constraint from 300.
    QVariantMap partial = up;
    partial.remove(platform::Keyboard::animationCurveKey);
    partial[platform::Keyboard::frameEndKey] = QRectF(0, 100, 390, 44);
    post(partial);
    // A duration given as text is not accepted as a number, and this notification is dropped too.
    QVariantMap wrongType = up;
    wrongType[platform::Keyboard::animationDurationKey] = QStringLiteral("0.25");
    post(wrongType);
    EXPECT_EQ(screen->tableViewBottomConstraint, 300);
    // A hidden keyboard still has a height of 300, but its top is at the bottom of the screen. The
    // overlap counts and not the height, so the constraint returns to 0.
    QVariantMap down = up;
    down[platform::Keyboard::frameEndKey] = QRectF(0, screenHeight, 390, 300);
    post(down);
    EXPECT_EQ(screen->tableViewBottomConstraint, 0);
}

TEST_F(RecordedSalesScreen, OnlyWebDocumentsOpen)
{
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01") }));
    // With recording on, addresses are collected so that the test can compare them.
    platform::UrlOpener::shared().setRecording(true);
    HistoricalTransactionTableViewCell row;
    // The row only passes its link on; the screen, as its delegate, decides whether it is opened.
    row.delegate = screen.get();
    for (const char* link : { "https://records.example/closings/1", "http://records.example/2" }) {
        row.url = QString::fromLatin1(link);
        row.linkButtonTapped();
    }
    // Refused are other schemes, an address without a scheme, one without a host, plain text and
    // an empty string.
    for (const char* link : { "javascript:alert(1)", "file:///etc/passwd", "tel:5550100", "mailto:a@example.com",
             "records.example/3", "https://", "not a url at all", "" }) {
        row.url = QString::fromLatin1(link);
        row.linkButtonTapped();
    }
    // The whole list is compared, so a single refused link that got through would show as an extra
    // entry.
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(),
        (QList<QUrl> { QUrl("https://records.example/closings/1"), QUrl("http://records.example/2") }));
    // Without a document the row sends nothing.
    row.url.reset();
    row.linkButtonTapped();
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 2);
    // The helper reports a refusal through its return value.
    EXPECT_FALSE(ViewControllerExtension::openWebLink(QStringLiteral("ftp://records.example/1")));
}

TEST_F(RecordedSalesScreen, OnTheTabletTheCloseButtonGoesBackInTheInspector)
{
    // The device is switched before open(), so the screen is built for the tablet and gets its
    // close button and the other menu position.
    useDevice(platform::DeviceProfile::tablet());
    // Stands in for the tablet's shell and counts how often a screen asks to go back.
    struct Shell : NavigationManager::Container
    {
        int backs = 0;
        bool isOffline() const override { return false; }
        // The container is handed the controller to own, so this one, which shows nothing, has to
        // delete it.
        void showInInspector(platform::ViewController* viewController) override { delete viewController; }
        void dismissToPreviousInspectorView() override { ++backs; }
        void hideModalOverlay() override { }
    } shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ASSERT_TRUE(open(Sales { sale(1, 500000, "2020-01-01") }));
    EXPECT_EQ(screen->sortMenuOpenConstant(), 18);
    EXPECT_TRUE(screen->navigationItem()->leftBarButtonItem());
    screen->dismissFromiPadInspector();
    EXPECT_EQ(shell.backs, 1);
    useDevice(platform::DeviceProfile::phone());
    // The device is looked up at the time of the call: the same screen does nothing once the
    // profile is a phone's, and the count stays at 1.
    screen->dismissFromiPadInspector();
    EXPECT_EQ(shell.backs, 1);
}

// ---- Sale parties ----

namespace {

// Builds the parties of one sale. `buyers` and `sellers` are entries with a name; `moreBuyers` and
// `moreSellers` only raise the totals, as for people the record counts but does not name.
TransactionParties parties(int buyers, int sellers, int moreBuyers, int moreSellers, bool dated = true)
{
    QJsonArray b, s;
    for (int i = 0; i < buyers; ++i)
        b.append(QJsonObject { { "name", QStringLiteral("Buyer %1").arg(i) }, { "address1", "1 Main St" },
            { "city", "Port Averell" }, { "state", "PA" }, { "zip", "04101" } });
    for (int i = 0; i < sellers; ++i)
        s.append(QJsonObject { { "name", QStringLiteral("Seller %1").arg(i) }, { "city", "Port Averell" } });
    // Totals include the named ones: 2 buyers and 3 more are sent as 5, from which the model has
    // to arrive at 3 additional ones again.
    QJsonObject json { { "buyers", b }, { "sellers", s }, { "total_buyers", buyers + moreBuyers },
        { "total_sellers", sellers + moreSellers }, { "unit_number", "12B" }, { "price", 1250000 } };
    if (dated)
        json.insert("sale_date", "2021-03-05");
    // JSON that cannot be read gives empty parties, which the tests then notice by their missing
    // texts.
    return TransactionParties::fromJson(json).value_or(TransactionParties());
}

} // namespace

TEST(SaleParties, TitlesHeadingsAndListHeights)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    TransactionPartiesTableViewCell cell;
    cell.setUpAppearance(parties(2, 1, 3, 0), true);
    EXPECT_EQ(cell.transactionLabel->text(), "SALE PARTIES — 03-05-2021");
    EXPECT_FALSE(cell.transactionInfoLabel->isHiddenView());
    EXPECT_EQ(cell.transactionInfoLabel->text(), "#12B — $1,250,000");
    // A named party takes 110 and the line for the rest takes 50: two buyers and three more make 2
    // × 110 + 50 = 270, and one seller makes 110.
    EXPECT_EQ(cell.buyersTableViewHeightConstraint, 270);
    EXPECT_EQ(cell.sellersTableViewHeightConstraint, 110);
    EXPECT_EQ(cell.buyersLabel->text(), "BUYERS");
    // The heading is singular for one named seller and no others. No named buyer and one more, as
    // in the second part, still reads BUYERS.
    EXPECT_EQ(cell.sellersLabel->text(), "SELLER");
    // Two named buyers plus a single row for the other three.
    EXPECT_EQ(cell.numberOfRows(cell.buyersTableView, 0), 3);
    EXPECT_EQ(cell.numberOfRows(cell.sellersTableView, 0), 1);
    EXPECT_EQ(cell.heightForRow(cell.buyersTableView, platform::IndexPath(0, 1)), 110);
    EXPECT_EQ(cell.heightForRow(cell.buyersTableView, platform::IndexPath(0, 2)), 50);
    // An index past the last row gets height 0.
    EXPECT_EQ(cell.heightForRow(cell.buyersTableView, platform::IndexPath(0, 3)), 0);
    // Row 2 follows the two named buyers and holds the summary, a single label in place of name
    // and address.
    auto* more = dynamic_cast<TransactionPartyTableViewCell*>(
        cell.cellForRow(cell.buyersTableView, platform::IndexPath(0, 2)));
    ASSERT_TRUE(more);
    ASSERT_EQ(more->componentsStackView->arrangedSubviews().size(), 1);
    EXPECT_EQ(static_cast<platform::Label*>(more->componentsStackView->arrangedSubviews().first())->text(),
        "AND 3 MORE BUYERS");

    // A single unit never shows the unit line; no date gives the plain title; no named buyer, one more.
    cell.setUpAppearance(parties(0, 2, 1, 0, false), false);
    EXPECT_TRUE(cell.transactionInfoLabel->isHiddenView());
    EXPECT_EQ(cell.transactionLabel->text(), "SALE PARTIES");
    EXPECT_EQ(cell.buyersLabel->text(), "BUYERS");
    EXPECT_EQ(cell.sellersLabel->text(), "SELLERS");
    // With no named buyer only the summary row is left, so the height is 0 × 110 + 50.
    EXPECT_EQ(cell.buyersTableViewHeightConstraint, 50);
    EXPECT_EQ(cell.numberOfRows(cell.buyersTableView, 0), 1);
    // A table that is neither of the cell's two has no rows.
    EXPECT_EQ(cell.numberOfRows(nullptr, 0), 0);
}

TEST(SaleParties, PartyRowsShowNameAndAddressOrTheRest)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    TransactionPartyTableViewCell row;
    // Reads the labels from top to bottom. The cast holds as long as the row puts nothing but
    // labels into its stack.
    auto texts = [&row] {
        QStringList result;
        for (QWidget* view : row.componentsStackView->arrangedSubviews())
            result << static_cast<platform::Label*>(view)->text();
        return result;
    };
    TransactionParty full(QJsonObject { { "name", "Ann Lee" }, { "address1", "1 Main St" }, { "address2", "Unit 4" },
        { "city", "Port Averell" }, { "state", "PA" }, { "zip", "04101" }, { "country", "US" } });
    row.setUpAppearance(full);
    // City, state and zip share one line; the other parts have a line each.
    EXPECT_EQ(texts(), (QStringList { "Ann Lee", "1 Main St", "Unit 4", "Port Averell, PA, 04101", "US" }));
    row.setUpAppearance(TransactionParty());
    // The city line is there even when it is empty, while a missing name or street adds no line.
    // So an empty party gives one empty text and a name alone gives two. The row is reused
    // throughout, so old labels have to be removed each time.
    EXPECT_EQ(texts(), (QStringList { "" }));
    row.setUpAppearance(TransactionParty(QJsonObject { { "name", "Bo" } }));
    EXPECT_EQ(texts(), (QStringList { "Bo", "" }));
    row.setUpForAdditionalTransactions(1, "SELLER");
    // The noun is used as it is passed in; choosing singular or plural is up to the caller.
    EXPECT_EQ(texts(), (QStringList { "AND 1 MORE SELLER" }));
    auto* label = static_cast<VeltmoorLabel*>(row.componentsStackView->arrangedSubviews().first());
    // A long text may shrink to half its size before it is cut.
    EXPECT_EQ(label->minimumScaleFactor(), 0.5);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
}

// ---- Against the stand-in: from the building screen, on phone and tablet, and the gallery ----

class RecordedSalesMarket : public RecordedSalesScreen
{
protected:
    void SetUp() override
    {
        // The base fixture sets instant animations, so real time has to be chosen after it. Tests
        // in this class therefore wait for the menu instead of flushing.
        RecordedSalesScreen::SetUp();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        // Fixes the reachability, so the result does not depend on the network of the machine that
        // runs the test.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        market = std::make_unique<testsupport::StandInServer>(QStringList { "--seed", "--seed-size", "600" }, 60000);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without the server. TearDown still runs, and resetting empty pointers there does no
        // harm.
        ASSERT_TRUE(market->isRunning());
        APIClient::setRootURL(market->rootURL());
    }
    void TearDown() override
    {
        // The screens go before the window that shows them, and the server goes last, as the
        // screens send their requests to it.
        navigation.reset();
        fixture.reset();
        market.reset();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        RecordedSalesScreen::TearDown();
    }
    // The first sample building whose sales satisfy `wanted`.
    int buildingWith(const std::function<bool(const Building&)>& wanted)
    {
        // Ids without a building give empty JSON and are skipped. The answer 0 means that none
        // fits, so callers check for an id above 0. With a fixed seed the same id is found each
        // time.
        for (int id = 1; id <= 120; ++id) {
            const QJsonObject json = market->request("GET", QStringLiteral("/building/%1?slug=0").arg(id)).json();
            if (!json.isEmpty() && wanted(Building(json)))
                return id;
        }
        return 0;
    }
    BuildingTableViewController* openBuilding(int id)
    {
        // The window takes the current profile, so useDevice has to be called before this.
        fixture = std::make_unique<uitest::ScreenFixture>(platform::Device::current().profile());
        auto* root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
        BuildingTableViewController* building = Storyboard::Instantiate::BuildingInfoTableVC(root, id);
        if (!building)
            return nullptr;
        navigation->pushViewController(building, true);
        fixture->settle();
        // The details come from the server, so the event loop is kept running until they are
        // there. The outcome of the wait is not returned, which is why callers check building()
        // themselves.
        testsupport::waitUntil(
            [building] {
                uitest::ScreenFixture::settle();
                return building->hasBuildingDetails();
            },
            20000);
        return building;
    }

    std::unique_ptr<testsupport::StandInServer> market;
    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::NavigationController> navigation;
};

TEST_F(RecordedSalesMarket, TheSampleMarketsSalesVaryAsLandRecordsDo)
{
    // Counts over the sample how often each shape of sale or building occurs; the tests on screens
    // need these shapes to exist.
    int none = 0, few = 0, dozens = 0, noBuyer = 0, noSeller = 0, neither = 0, noDocument = 0, nonMarket = 0,
        noPerFoot = 0, houses = 0;
    for (int id = 1; id <= 120; ++id) {
        const QJsonObject json = market->request("GET", QStringLiteral("/building/%1?slug=0").arg(id)).json();
        if (json.isEmpty())
            continue;
        const Building building(json);
        const qsizetype count = building.historicals.size();
        // A comparison adds 1 or 0. Buildings with 6 to 23 sales fall into none of the three
        // groups.
        none += count == 0;
        few += count >= 1 && count <= 5;
        dozens += count >= 24;
        for (const auto& each : building.historicals) {
            // The three cases exclude each other: a sale without a buyer counts here only if it
            // has a seller.
            noBuyer += !each->buyerName && each->sellerName;
            noSeller += each->buyerName && !each->sellerName;
            neither += !each->buyerName && !each->sellerName;
            noDocument += !each->url;
            nonMarket += each->salePriceString == "Non-Market";
            noPerFoot += !each->sqftPriceString;
            houses += each->apartmentNumber == "HOUSE";
        }
    }
    // Only presence is asked for, not a share, so the sample may change as long as each shape
    // occurs at least once.
    for (int count : { none, few, dozens, noBuyer, noSeller, neither, noDocument, nonMarket, noPerFoot, houses })
        EXPECT_GT(count, 0);
    // The same seed gives the same sales.
    testsupport::StandInServer again({ "--seed", "--seed-size", "600" }, 60000);
    ASSERT_TRUE(again.isRunning());
    // A building with at least 24 sales is compared, so that two empty lists cannot pass as equal.
    const int sample = buildingWith([](const Building& b) { return b.historicals.size() >= 24; });
    ASSERT_GT(sample, 0);
    const QString path = QStringLiteral("/building/%1?slug=0").arg(sample);
    EXPECT_EQ(market->request("GET", path).json().value("historicals"),
        again.request("GET", path).json().value("historicals"));
}

TEST_F(RecordedSalesMarket, OnThePhoneTheBuildingPushesTheListWhichSearchesSortsAndOpensDocuments)
{
    // Asks for a long list with more than three sales that have both names, a per-foot price and a
    // document, as the steps below search for such a sale.
    const int id = buildingWith([](const Building& b) {
        int named = 0;
        for (const auto& each : b.historicals)
            named += each->buyerName && each->sellerName && each->sqftPriceString && each->url;
        return b.historicals.size() >= 24 && named > 3;
    });
    ASSERT_GT(id, 0);
    BuildingTableViewController* building = openBuilding(id);
    ASSERT_TRUE(building && building->building());
    building->moreTransactions();
    fixture->settle();
    auto* list = dynamic_cast<HistoricalTransactionsViewController*>(navigation->topViewController());
    ASSERT_TRUE(list);
    // The list gets its sales through this link to the building screen, so it has to be the very
    // same controller.
    EXPECT_EQ(list->parentVC, building);
    ASSERT_TRUE(list->transactions());
    EXPECT_EQ(list->transactions()->size(), building->building()->historicals.size());
    EXPECT_EQ(list->numberOfRows(list->tableView, 0), int(building->building()->historicals.size()));
    testsupport::saveToGallery(fixture->window, QStringLiteral("recorded-sales-phone.png"));

    // A key found in a name, a date and a price of different sales.
    std::shared_ptr<HistoricalTransaction> named;
    for (const auto& each : *list->transactions()) {
        if (each->buyerName && each->sellerName && each->sqftPriceString && each->url) {
            named = each;
            break;
        }
    }
    ASSERT_TRUE(named);
    // The key is cut from a name that is known to be in the list, so at least one hit is certain
    // whatever the sample holds.
    const QString key = named->buyerName->left(3).toLower();
    // Typed one character at a time, so that each key continues the one before and the narrowing
    // path is taken.
    for (int typed = 1; typed <= key.size(); ++typed) {
        list->searchBar->setText(key.left(typed));
        list->searchBarTextDidChange(list->searchBar, key.left(typed));
    }
    fixture->settle();
    EXPECT_EQ(list->currentKey(), key);
    EXPECT_GT(list->currentFilteredCount(), 0);
    // Compares pointers, so it also shows that filtering passes on the list's own objects and
    // makes no copies.
    EXPECT_TRUE(list->currentFilteredTransactions().contains(named));
    // Checks the other direction: nothing was kept that does not match the full key.
    for (const auto& each : list->currentFilteredTransactions())
        EXPECT_TRUE(HistoricalTransactionsViewController::matches(*each, key));
    // "ma" is in names, in the months March and May and in "Non-Market".
    list->searchBar->setText(QStringLiteral("MA"));
    list->searchBarTextDidChange(list->searchBar, QStringLiteral("MA"));
    fixture->settle();
    testsupport::saveToGallery(fixture->window, QStringLiteral("recorded-sales-search-phone.png"));

    // The menu re-sorts.
    list->navBarTitleTapped();
    // Animations run in real time here, so the test waits until the menu reports itself open.
    testsupport::waitUntil([list] {
        uitest::ScreenFixture::settle();
        return list->sorting();
    });
    testsupport::saveToGallery(fixture->window, QStringLiteral("recorded-sales-sort-menu-phone.png"));
    list->mostExpensiveTapped();
    const Sales shown = list->currentFilteredTransactions();
    // Compares neighbours, which is enough for the whole order. The "MA" search is still active,
    // so this sorts the filtered list.
    for (qsizetype i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i - 1]->salePrice, shown[i]->salePrice);

    // A document link opens.
    platform::UrlOpener::shared().setRecording(true);
    // The list is scrolled to its first row, so that the table has a cell for it to hand out.
    list->tableView->scrollToRow(platform::IndexPath(0, 0), platform::TableView::ScrollPosition::top, false);
    fixture->settle();
    auto* row
        = dynamic_cast<HistoricalTransactionTableViewCell*>(list->tableView->cellForRow(platform::IndexPath(0, 0)));
    ASSERT_TRUE(row);
    // Not every sale in the sample has a document, and which one is first depends on the sort.
    if (row->url) {
        row->linkButtonTapped();
        EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(), (QList<QUrl> { QUrl(*row->url) }));
    }

    list->searchBar->setText(QStringLiteral("no such sale anywhere"));
    // The argument is empty while the bar holds the text. That no sale is left shows that the
    // screen reads the key from the bar and not from the argument.
    list->searchBarTextDidChange(list->searchBar, QString());
    fixture->settle();
    EXPECT_EQ(list->currentFilteredCount(), 0);
    testsupport::saveToGallery(fixture->window, QStringLiteral("recorded-sales-empty-phone.png"));
    list->backButtonTapped();
    fixture->settle();
    EXPECT_EQ(navigation->topViewController(), building);
}

TEST_F(RecordedSalesMarket, OnTheTabletTheListGoesToTheInspectorAndClosesBack)
{
    useDevice(platform::DeviceProfile::tablet());
    // Keeps the controller it is given, so the test can look into what the building screen sent to
    // the inspector.
    struct Shell : NavigationManager::Container
    {
        std::unique_ptr<platform::ViewController> shown;
        int backs = 0;
        bool isOffline() const override { return false; }
        void showInInspector(platform::ViewController* viewController) override { shown.reset(viewController); }
        void dismissToPreviousInspectorView() override { ++backs; }
        void hideModalOverlay() override { }
    } shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    const int id = buildingWith([](const Building& b) { return b.historicals.size() >= 24; });
    ASSERT_GT(id, 0);
    BuildingTableViewController* building = openBuilding(id);
    ASSERT_TRUE(building && building->building());
    building->moreTransactions();
    // What arrives is a navigation controller around the list, not the list itself.
    auto* navigationShown = dynamic_cast<platform::NavigationController*>(shell.shown.get());
    ASSERT_TRUE(navigationShown);
    auto* list = dynamic_cast<HistoricalTransactionsViewController*>(navigationShown->topViewController());
    ASSERT_TRUE(list);
    QWidget* pane = navigationShown->view();
    // The shorter side is the height of a tablet held sideways.
    const double height
        = std::min(platform::Device::current().screenSize().width(), platform::Device::current().screenSize().height());
    navigationShown->view()->setFrame(QRectF(0, 0, UIConstants::iPad::Inspector::Width.value(), height));
    navigationShown->view()->layoutIfNeeded();
    pane->show();
    // The pane got its size only now, after the list was made, so the rows are filled again for
    // the new width.
    list->tableView->reloadData();
    EXPECT_EQ(list->transactions()->size(), building->building()->historicals.size());
    testsupport::saveToGallery(pane, QStringLiteral("recorded-sales-tablet.png"));
    list->searchBar->setText(QStringLiteral("ma"));
    list->searchBarTextDidChange(list->searchBar, QString());
    testsupport::saveToGallery(pane, QStringLiteral("recorded-sales-search-tablet.png"));
    list->navBarTitleTapped();
    testsupport::waitUntil([list] {
        uitest::ScreenFixture::settle();
        return list->sorting();
    });
    testsupport::saveToGallery(pane, QStringLiteral("recorded-sales-sort-menu-tablet.png"));
    list->dateTapped(); // already marked: nothing
    // The menu has reported itself open, so this tap does close it.
    list->transparentOverlayTapped();
    list->searchBar->setText(QStringLiteral("no such sale anywhere"));
    list->searchBarTextDidChange(list->searchBar, QString());
    // The picture of the empty list is taken only after the menu has gone.
    testsupport::waitUntil([list] {
        uitest::ScreenFixture::settle();
        return !list->sorting();
    });
    testsupport::saveToGallery(pane, QStringLiteral("recorded-sales-empty-tablet.png"));
    list->dismissFromiPadInspector();
    EXPECT_EQ(shell.backs, 1);
}

TEST_F(RecordedSalesMarket, ASoldListingShowsOneSalePartiesCellPerSale)
{
    // The choice of a listing is repeated for each device, so neither pass relies on the other.
    for (bool tablet : { false, true }) {
        useDevice(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        // A listing sold as several units, with more parties than it names.
        std::shared_ptr<Property> chosen;
        // The sold listings are the recorded sales that a listing stands for.
        QList<qint64> sold;
        for (int id = 1; id <= 120; ++id) {
            const QJsonObject json = market->request("GET", QStringLiteral("/building/%1?slug=0").arg(id)).json();
            for (const QJsonValue& each : json.value("historicals").toArray()) {
                if (each.toObject().value("id").toInteger() < 50000000)
                    sold << each.toObject().value("id").toInteger();
            }
        }
        for (qint64 id : sold) {
            if (chosen)
                break;
            const auto reply = market->request("GET", QStringLiteral("/api/v3/listings/%1").arg(id));
            // An id that has no listing behind it is passed over.
            if (reply.status != 200)
                continue;
            auto property = std::make_shared<Property>(QJsonDocument::fromJson(reply.body).object());
            bool more = false;
            // Wanted is a sale with at least two named buyers and further unnamed ones, so that
            // both kinds of row appear in one list.
            for (const TransactionParties& each : property->parties)
                more = more || (each.additionalBuyers > 0 && each.buyers.size() > 1);
            if (property->parties.size() > 1 && more)
                chosen = property;
        }
        ASSERT_TRUE(chosen);
        // The listing's detail screen gives each sale its own parties cell, as high as its two lists.
        std::unique_ptr<ListingTableViewController> made(ViewControllerExtension::listingTableViewController());
        ListingTableViewController* detail = made.get();
        ASSERT_TRUE(detail);
        // The listing is set before the view is first asked for, so the screen has it when it
        // loads.
        detail->property = chosen;
        detail->view()->setFrame(QRectF(QPointF(0, 0), platform::Device::current().screenSize()));
        detail->view()->layoutIfNeeded();
        const int section = int(ListingTableViewController::Section::parties);
        ASSERT_EQ(detail->numberOfRows(detail->tableView, section), chosen->parties.size());
        for (int row = 0; row < chosen->parties.size(); ++row) {
            auto* shownCell = dynamic_cast<TransactionPartiesTableViewCell*>(
                detail->cellForRow(detail->tableView, platform::IndexPath(section, row)));
            ASSERT_TRUE(shownCell);
            EXPECT_FALSE(shownCell->transactionInfoLabel->isHiddenView()); // several units
            const TransactionParties& each = chosen->parties.at(row);
            // The row height is 130 for the headings plus both lists. Two buyers with three more
            // and one seller would give 130 + 270 + 110 = 510.
            EXPECT_EQ(detail->heightForRow(detail->tableView, platform::IndexPath(section, row)),
                130 + TransactionPartiesTableViewCell::listHeight(each.buyers.size(), each.additionalBuyers)
                    + TransactionPartiesTableViewCell::listHeight(each.sellers.size(), each.additionalSellers));
        }
        // The screen is no longer needed; `chosen` is shared and stays valid for the pictures
        // below.
        made.reset();

        TransactionPartiesTableViewCell cell;
        const QSizeF size = platform::Device::current().screenSize();
        // On the tablet the cell appears in the inspector, so it is drawn at that width and not at
        // the width of the screen.
        const double width = tablet ? UIConstants::iPad::Inspector::Width.value() : size.width();
        int index = 0;
        for (const TransactionParties& each : chosen->parties) {
            cell.setUpAppearance(each, true);
            // The two constraints are read after setUpAppearance, which sets them for the sale in
            // hand.
            const double height = 150 + cell.buyersTableViewHeightConstraint + cell.sellersTableViewHeightConstraint;
            cell.setFrame(QRectF(0, 0, width, height));
            cell.layoutIfNeeded();
            // The inner tables are laid out after the cell, once their own frames are known.
            cell.buyersTableView->layoutIfNeeded();
            cell.sellersTableView->layoutIfNeeded();
            // Only the first sale is saved as a picture, but the index goes on counting, so the
            // check after the loop proves that the others were filled and laid out too.
            if (index++ == 0)
                testsupport::saveToGallery(&cell,
                    tablet ? QStringLiteral("sale-parties-tablet.png") : QStringLiteral("sale-parties-phone.png"));
        }
        EXPECT_EQ(index, chosen->parties.size());
    }
}

/*
 * Tests the part of the listing screen that previews other listings: its segmented header, filter
 * field, sort panel, rows and show-more row. The small views are driven alone first, with
 * recording delegates that log the calls they get. The TeaserScreen tests then put generated
 * listing JSON straight into a ListingTableViewController and follow sorting, filtering and the
 * choice of group into previewListings. The gallery test loads the same listings through a local
 * server and saves pictures. Scene registry, device manager and API root URL are shared state, so
 * the fixtures set them before a screen is built.
 */
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/SimilarListingTableViewCell.h"
#include "Veltmoor/Detail/SortOptionCollectionViewCell.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Views/ButtonSelectionView.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"

#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/DetailScreenTestBase.h"

using Section = ListingTableViewController::Section;
using Teaser = ListingTableViewController::Teaser;

namespace {

// ---- Listings of the teaser ----

struct Short
{
    int id;
    std::optional<double> price;
    std::optional<int> beds;
    // An empty optional leaves its key out of the JSON altogether, which is how the tests get a
    // listing without a price, bedroom count or list date.
    std::optional<int> day; // of January 2026
    int status = 100;
    const char* address = nullptr; // a street number from the identifier

    const char* neighborhood = "Highgate Park";
    std::optional<double> baths = 1;
};

QJsonObject shortListing(const Short& s)
{
    // Without an address one is built from the identifier: 101 gives 101 % 89 = 12 and 101 % 7 + 2
    // = 5, so "12 Alder Ct #5". The filter tests search such texts, so a change here can alter
    // what they find.
    QJsonObject json { { "id", s.id }, { "status_code", s.status }, { "sale_or_rental", "S" },
        { "address_with_unit_hashed",
            s.address ? QString::fromUtf8(s.address) : QStringLiteral("%1 Alder Ct #%2").arg(s.id % 89).arg(s.id % 7 + 2) },
        { "nh", s.neighborhood }, { "property_type_code", 0 } };
    if (s.price)
        json.insert("listing_price", *s.price);
    if (s.beds)
        json.insert("num_bedrooms", *s.beds);
    if (s.baths)
        json.insert("num_baths", *s.baths);
    // The day is padded to two digits, so day 4 becomes "2026-01-04T12:00:00.000+0000".
    if (s.day)
        json.insert("list_date", QStringLiteral("2026-01-%1T12:00:00.000+0000").arg(*s.day, 2, 10, QLatin1Char('0')));
    return json;
}

QJsonArray shortListings(const QList<Short>& list)
{
    QJsonArray out;
    for (const Short& s : list)
        out.append(shortListing(s));
    return out;
}

// Twelve similar listings, one without a price, bedroom count or list date among them.
QList<Short> twelveSimilar()
{
    QList<Short> list;
    // The multipliers scatter the values so that no sort order equals the identifier order. For i
    // = 1 the price is 1,000,000 + 50,000 * 5 = 1,250,000, with 7 % 5 = 2 bedrooms and day 1 + 3 =
    // 4. The expected orders further down are worked out from these formulas.
    for (int i = 0; i < 12; ++i)
        list.append({ 100 + i, 1000000.0 + 50000 * ((i * 5) % 12), (i * 7) % 5, 1 + (i * 3) % 28 });
    // Listing 105 has none of the three sort keys. It shows where such a listing lands: first when
    // the cheapest lead, since its price counts as 0, and last in the other orders.
    list[5] = { 105, std::nullopt, std::nullopt, std::nullopt };
    // The half in the address and the quarter in the bath count below are there for the filter
    // test, which looks them up as "2.5" and "2.25".
    list[2].address = "2½ Quarter Mews";
    list[2].baths = 2.25;
    // Makes 107 cost the same as 101. The tie shows that sorting is stable, and the filter
    // "$1,250,000" has two listings to find.
    list[7].price = 1250000;
    list[3].status = 240;
    list[8].status = 640;
    list[11].status = 200;
    return list;
}

QList<Short> threeInBuilding()
{
    // Small enough to check by hand: 201 has the highest price, the latest date and the most
    // bedrooms, while 202 has neither price nor date but more bedrooms than 200.
    return { { 200, 900000, 1, 3 }, { 201, 2100000, 3, 9 }, { 202, std::nullopt, 2, std::nullopt } };
}

using detailtest::fixtureBytes;

QJsonObject listingJson(const QList<Short>& similar = twelveSimilar(), const QList<Short>& inBuilding = threeInBuilding())
{
    // Starts from the full listing fixture and overwrites its two teaser groups. Passing {} for a
    // group empties it, which differs from leaving the argument out, since that gives the default
    // listings.
    QJsonObject json = QJsonDocument::fromJson(fixtureBytes(QStringLiteral("listing.json"))).object();
    json.insert("similar_listings", shortListings(similar));
    json.insert("other_listings_in_building", shortListings(inBuilding));
    return json;
}

// Turns listings into identifiers so that a failed comparison prints readable lists; a null
// pointer shows up as "-" instead of crashing the test.
QStringList ids(const QList<std::shared_ptr<Property>>& list)
{
    QStringList out;
    for (const auto& p : list)
        out.append(p ? p->objectId() : QStringLiteral("-"));
    return out;
}

} // namespace

// ---- The segmented header ----

TEST(TeaserHeader, TheThreeLabellingPassesAndTheirPairings)
{
    uitest::ScreenFixture fixture;
    QObject target;
    int sent = 0;
    // `sent` counts the calls of the action. Setting a segment from code has to leave it at 0, and
    // a real click on the other segment has to raise it to 1.
    InfoTableViewHeaderView header(
        { QStringLiteral("A"), QStringLiteral("B") }, &target, [&](platform::SegmentedControl*) { ++sent; });
    platform::SegmentedControl* control = header.segmentedControl;
    auto labels = [&] {
        QStringList out;
        for (int k = 0; k < control->numberOfSegments(); ++k)
            out.append(control->segmentAccessibilityLabel(k));
        return out;
    };
    ASSERT_TRUE(header.buttonSelectionView);
    ASSERT_TRUE(header.listingPreviewSearchView);
    EXPECT_TRUE(control->isUserInteractionEnabled());
    EXPECT_EQ(header.buttonSelectionView->selectionIndicatorView->backgroundColor(), Constants::Colors::green192());
    // Built: no selection word.
    EXPECT_EQ(labels(), QStringList({ "Segmented Control: A", "Segmented Control: B" }));

    // From code: slot k is segment k, and no action goes out.
    header.setSelectedSegment(1);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(labels(), QStringList({ "Segmented Control: deselected A", "Segmented Control: selected B" }));
    EXPECT_EQ(sent, 0);
    // With two segments, 2 and -1 are the nearest indices outside the range. Both are ignored: the
    // earlier selection and its labels stay as they were.
    for (int outside : { 2, -1 }) {
        header.setSelectedSegment(outside);
        EXPECT_EQ(control->selectedSegmentIndex(), 1);
        EXPECT_EQ(labels(), QStringList({ "Segmented Control: deselected A", "Segmented Control: selected B" }));
    }

    // After a switch: slot n - 1 - k carries segment k.
    control->setSelectedSegmentIndex(0);
    header.updateAccIDs();
    EXPECT_EQ(labels(), QStringList({ "Segmented Control: deselected B", "Segmented Control: selected A" }));

    // A tap on the other segment sends the action and changes no label by itself.
    header.setFrame(QRectF(0, 0, 390, 100));
    header.show();
    // The click below aims at the segment's laid-out rectangle, so the header needs its frame, and
    // the pending layout has to be done, before segmentRect is asked.
    testsupport::settle();
    QTest::mouseClick(control, Qt::LeftButton, {}, control->segmentRect(1).center().toPoint());
    testsupport::settle();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(labels(), QStringList({ "Segmented Control: deselected B", "Segmented Control: selected A" }));
}

TEST(TeaserHeader, OneTitleIsACaptionAndTheTargetIsNotKeptAlive)
{
    uitest::ScreenFixture fixture;
    int sent = 0;
    // With one title there is nothing to choose, so the header works as a caption: no user
    // interaction, no selection indicator view, and no target needed.
    InfoTableViewHeaderView one({ QStringLiteral("SIMILAR LISTINGS") }, nullptr, [&](platform::SegmentedControl*) { ++sent; });
    EXPECT_FALSE(one.segmentedControl->isUserInteractionEnabled());
    EXPECT_FALSE(one.buttonSelectionView);
    one.setSelectedSegment(0);
    // Selecting the single segment from code has no effect: the control still has no selected
    // segment and the label gains no selection word. The updateAccIDs call below does add
    // "deselected", because it labels by the control's current index.
    EXPECT_EQ(one.segmentedControl->selectedSegmentIndex(), platform::SegmentedControl::noSegment);
    EXPECT_EQ(one.segmentedControl->segmentAccessibilityLabel(0), QStringLiteral("Segmented Control: SIMILAR LISTINGS"));
    one.updateAccIDs();
    EXPECT_EQ(one.segmentedControl->segmentAccessibilityLabel(0),
        QStringLiteral("Segmented Control: deselected SIMILAR LISTINGS"));

    auto target = std::make_unique<QObject>();
    InfoTableViewHeaderView two(
        { QStringLiteral("A"), QStringLiteral("B") }, target.get(), [&](platform::SegmentedControl*) { ++sent; });
    two.setFrame(QRectF(0, 0, 390, 100));
    two.show();
    // The target goes away while the header lives on. The click that follows must not run the
    // callback, so the header may not own the target and has to notice when it is gone.
    target.reset();
    testsupport::settle();
    QTest::mouseClick(two.segmentedControl, Qt::LeftButton, {}, two.segmentedControl->segmentRect(1).center().toPoint());
    EXPECT_EQ(sent, 0);
}

// ---- The filter-and-sort row ----

namespace {

// Writes the delegate calls into one list of strings, so that a single comparison checks both
// their order and the texts they carry.
struct RecordingSearchDelegate : ListingPreviewSearchViewDelegate
{
    QStringList events;
    void listingPreviewSearchViewShouldBeginEditing(ListingPreviewSearchView*, platform::TextField*) override
    {
        events.append(QStringLiteral("begin"));
    }
    void listingPreviewSearchViewDidUpdateSearchText(ListingPreviewSearchView*, const QString& text) override
    {
        events.append(QStringLiteral("text:") + text);
    }
    void listingPreviewSearchViewDidEndEditing(ListingPreviewSearchView*, platform::TextField*) override
    {
        events.append(QStringLiteral("end"));
    }
    void listingPreviewSearchViewTouchedButton(ListingPreviewSearchView* view, platform::Button*) override
    {
        // The caret was told to turn before this arrives.
        events.append(QStringLiteral("sort:") + QString::number(view->caretDownImgView->transform().m11()));
    }
};

} // namespace

TEST(PreviewSearchView, ReportsWholeTextsAndTurnsTheCaret)
{
    uitest::ScreenFixture fixture;
    auto* holder = new platform::ViewController;
    fixture.show(holder);
    auto* view = new ListingPreviewSearchView(QRectF(0, 0, 390, 50), holder->view());
    view->show();
    RecordingSearchDelegate recorder;
    view->delegate = &recorder;
    platform::TextField* field = view->searchTextField;
    ASSERT_TRUE(field);
    EXPECT_EQ(field->leftViewMode(), platform::TextFieldViewMode::always);
    EXPECT_EQ(view->sortLabel->textColor(), Constants::Colors::tradewindColor());

    field->becomeFirstResponder();
    testsupport::settle();
    // Real key presses go through the line edit and give "text:p" and then the empty text. The
    // setText call after them comes from code and reports nothing, so it has no entry in the
    // expected list.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("p"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    field->setText(QStringLiteral("park ave"));
    // An edit in the middle reports the whole resulting text.
    EXPECT_TRUE(view->textFieldShouldChangeCharacters(field, { 4, 0 }, QStringLiteral(" south")));
    // These calls only ask and report; the field itself still holds "park ave". Removing five
    // characters from position 0 therefore gives "ave", whatever the insertion before it reported.
    // The range { 6, 9 } would end at 15, past the eight characters, and gives no event.
    EXPECT_TRUE(view->textFieldShouldChangeCharacters(field, { 0, 5 }, QString()));
    // A range outside the text reports nothing.
    EXPECT_TRUE(view->textFieldShouldChangeCharacters(field, { 6, 9 }, QStringLiteral("x")));
    EXPECT_TRUE(view->textFieldShouldClear(field));
    // Return answers true and ends the editing, which the recorder sees as the closing "end".
    EXPECT_TRUE(view->textFieldShouldReturn(field));
    testsupport::settle();
    EXPECT_EQ(recorder.events,
        QStringList({ "begin", "text:p", "text:", "text:park south ave", "text:ave", "text:", "end" }));

    // The caret: half a turn on a tap, upright again when closed, and a second half turn comes back round.
    recorder.events.clear();
    QTest::mouseClick(view->sortButton, Qt::LeftButton);
    testsupport::settle();
    EXPECT_EQ(recorder.events, QStringList({ "sort:-1" }));
    // m11 is the cosine of the turn: -1 after half a turn, 1 when upright. It is compared with a
    // tolerance because the rotation is computed in floating point.
    EXPECT_NEAR(view->caretDownImgView->transform().m11(), -1, 1e-9);
    view->rotateCaretView(false);
    testsupport::settle();
    EXPECT_TRUE(view->caretDownImgView->transform().isIdentity());
    // Closing twice checks that false means upright and not another half turn back. By contrast,
    // true adds half a turn per call, so the two calls below end at a full turn with m11 at 1.
    view->rotateCaretView(false);
    testsupport::settle();
    EXPECT_TRUE(view->caretDownImgView->transform().isIdentity());
    view->rotateCaretView(true);
    view->rotateCaretView(true);
    testsupport::settle();
    EXPECT_NEAR(view->caretDownImgView->transform().m11(), 1, 1e-9);

    view->setSortButton(QStringLiteral(": 2"));
    EXPECT_EQ(view->sortButton->accessibilityIdentifier(), QStringLiteral("Listing Preview Sort Button: 2"));

    // Without a delegate nothing is reported and nothing breaks.
    view->delegate = nullptr;
    QTest::mouseClick(view->sortButton, Qt::LeftButton);
    EXPECT_TRUE(view->textFieldShouldClear(field));
    EXPECT_EQ(recorder.events, QStringList({ "sort:-1" }));
}

// ---- The sort panel ----

namespace {

// Keeps the picked indices in order, so a repeated pick or a pick of the current option can be
// told from no report.
struct RecordingSortDelegate : SortPanelCollectionViewControllerDelegate
{
    QList<int> picks;
    void sortPanelCollectionViewController(SortPanelCollectionViewController*, int index) override { picks.append(index); }
};

} // namespace

TEST(SortPanel, ShowsItsInputsAndReportsEveryPickWithoutChangingItself)
{
    uitest::ScreenFixture fixture;
    // The registry is shared by the whole process. Clearing it first makes sure that the panel
    // comes from the scenes registered here and not from an earlier test's.
    platform::SceneRegistry::shared().clear();
    Storyboard::registerScenes();
    SortPanelCollectionViewController* panel = Storyboard::Instantiate::Popover::sortPanelCollectionViewController();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(Storyboard::notBuiltYet().contains(QStringLiteral("Popover/SortPanelCollectionViewController")));
    auto* host = new platform::ViewController;
    fixture.show(host);
    fixture.screen->show();
    host->addChild(panel);
    host->view()->addSubview(panel->view());
    // The height is four options of 39 points each, 156 in all, which is also the size the popover
    // asks for on the phone.
    panel->view()->setFrame(QRectF(0, 0, 390, 156));
    RecordingSortDelegate recorder;
    panel->delegate = &recorder;
    panel->sortOptions = { "MOST EXPENSIVE", "LEAST EXPENSIVE", "NEWEST", "BEDROOMS" };
    // The collection view does not follow changes to sortOptions or selectedIndex by itself, so
    // the test reloads it after setting them.
    panel->collectionView()->reloadData();
    panel->view()->show();
    testsupport::settle();

    auto cell = [&](int i) {
        return qobject_cast<SortOptionCollectionViewCell*>(panel->collectionView()->cellForItem({ 0, i }));
    };
    // Takes the index that should be marked and checks the four items against it. Item i must sit
    // at y = 39 * i across the full width. Passing -1 means that no item is marked, since no i
    // equals it.
    auto check = [&](int current) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            SortOptionCollectionViewCell* item = cell(i);
            ASSERT_TRUE(item);
            const QString title = panel->sortOptions.at(i);
            EXPECT_EQ(item->title(), title);
            EXPECT_EQ(item->frame(), QRectF(0, 39 * i, 390, 39));
            EXPECT_EQ(item->radioButtonInnerCircle->isHiddenView(), i != current);
            EXPECT_EQ(item->label->textColor(), i == current ? QColor(0x37, 0xd2, 0xbe) : QColor(52, 68, 87));
            EXPECT_EQ(item->accessibilityIdentifier(),
                (i == current ? QStringLiteral("Collection View Cell Selected: ") : QStringLiteral("Collection View Cell: "))
                    + title);
            EXPECT_EQ(item->radioButtonOutterCircle->borderColor(), QColor(233, 233, 233));
            EXPECT_EQ(item->radioButtonOutterCircle->cornerRadius(), SortOptionCollectionViewCell::ringSize / 2);
        }
    };
    check(0);

    // Tapping the current option still reports it; nothing on the panel changes until the presenter acts.
    QTest::mouseClick(cell(0), Qt::LeftButton);
    // Picks 2 while 0 is current. The delegate hears of it, but selectedIndex stays 0: the panel
    // only reports, and its owner decides what the pick changes.
    QTest::mouseClick(cell(2), Qt::LeftButton);
    testsupport::settle();
    EXPECT_EQ(recorder.picks, QList<int>({ 0, 2 }));
    EXPECT_EQ(panel->selectedIndex, 0);
    check(0);

    // An index outside the options marks none; no options give no items; no delegate, no report.
    panel->selectedIndex = 7;
    panel->collectionView()->reloadData();
    testsupport::settle();
    check(-1);
    panel->delegate = nullptr;
    QTest::mouseClick(cell(1), Qt::LeftButton);
    EXPECT_EQ(recorder.picks.size(), 2);
    panel->sortOptions.clear();
    panel->collectionView()->reloadData();
    EXPECT_EQ(panel->numberOfItems(panel->collectionView(), 0), 0);
}

// ---- The teaser row ----

namespace {

// Records the tag of the tapped row. The tag is how the listing screen finds the listing that
// belongs to a row, so it has to be right at the time of the call.
struct RecordingRowDelegate : SimilarListingTableViewCellDelegate
{
    QList<int> tags;
    void similarListingTableViewCell(SimilarListingTableViewCell* cell, platform::Button*) override
    {
        tags.append(cell->tag());
    }
};

} // namespace

TEST(SimilarListingRow, PillsFollowTheStatusTable)
{
    uitest::ScreenFixture fixture;
    struct Case
    {
        int code;
        QString text; // empty: hidden
        QColor textColor;
        QColor background;
        QString identifier;
    };
    const QColor white(Qt::white);
    // Black with alpha 191 of 255, about three quarters opaque.
    const QColor shade(0, 0, 0, 191);
    const QColor pomText(0x26, 0x35, 0x45), pomBg(0xE6, 0xE9, 0xEB);
    const QList<Case> cases {
        { 0, "POM", pomText, pomBg, "OffMarketBanner" },
        { 25, "LEAD", white, shade, "OffMarketBanner" },
        { 50, "FUTURE", white, shade, "OffMarketBanner" },
        { 100, "", white, QColor(0x37, 0xD2, 0xBE), "" },
        { 200, "", white, QColor(0x37, 0xD2, 0xBE), "" },
        { 240, "CONTRACT", white, QColor(0xFF, 0xBF, 0x00), "InContractBanner" },
        { 300, "POM", pomText, pomBg, "POMBanner" },
        { 400, "RENTED", white, QColor(0x1D, 0x36, 0x4D), "RentedBanner" },
        { 500, "SOLD", white, QColor(0x1D, 0x36, 0x4D), "SoldBanner" },
        { 600, "POM", pomText, pomBg, "POMBanner" },
        { 640, "TOM", QColor(0x26, 0x35, 0x45), QColor(0xCD, 0xD1, 0xD9), "TOMBanner" },
        { 810, "", white, shade, "OffMarketBanner" },
        { 820, "", white, shade, "OffMarketBanner" },
        { 824, "", white, shade, "OffMarketBanner" },
        { 830, "", white, shade, "OffMarketBanner" },
        { 840, "", white, shade, "OffMarketBanner" },
        { 850, "", white, shade, "OffMarketBanner" },
        { 860, "", white, shade, "OffMarketBanner" },
        { 999, "", white, shade, "OffMarketBanner" },
    };
    // One row goes through the whole table on purpose. A text, colour or hidden state left over
    // from the case before would show up in the next one, as it would when a table reuses its
    // rows.
    SimilarListingTableViewCell row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QJsonObject json = shortListing({ 7, 1000000, 1, 1, c.code });
        // The record settles its status together with the kind of deal, so a closed rental needs
        // "R" to keep code 400 or 840.
        if (c.code == 400 || c.code == 840)
            json.insert("sale_or_rental", "R"); // a rental's closing; a sale closes sold
        auto listing = std::make_shared<Property>(json);
        // Makes sure that the record kept the code. Otherwise the checks below would test the look
        // of some other status.
        ASSERT_EQ(int(listing->statusCode), c.code);
        row.setUpAppearanceForProperty(listing);
        PaddingLabel* pill = row.listingStatusLabel;
        EXPECT_EQ(pill->isHiddenView(), c.text.isEmpty());
        EXPECT_EQ(pill->text(), c.text);
        EXPECT_EQ(pill->textColor(), c.textColor);
        // Compares rgba so that the alpha counts as well; the half-transparent shade would
        // otherwise pass for solid black.
        EXPECT_EQ(pill->backgroundColor().rgba(), c.background.rgba());
        // The identifier ends with the listing's own, so code 240 gives "Listing Status:
        // InContractBanner 7".
        EXPECT_EQ(pill->accessibilityIdentifier(), QStringLiteral("Listing Status: ") + c.identifier + QStringLiteral(" 7"));
        if (!c.text.isEmpty()) {
            EXPECT_EQ(pill->frame().height(), 20);
            EXPECT_EQ(pill->cornerRadius(), 3);
        }
    }
}

TEST(SimilarListingRow, FieldsTapsAndAReusedRowWithoutAPrice)
{
    uitest::ScreenFixture fixture;
    auto* holder = new platform::ViewController;
    fixture.show(holder);
    fixture.screen->show();
    auto* row = new SimilarListingTableViewCell(holder->view());
    row->setFrame(QRectF(0, 0, 390, SimilarListingTableViewCell::height));
    row->show();
    RecordingRowDelegate recorder;
    row->delegate = &recorder;
    row->setTag(3);

    // The first listing has both a price and an address, so the reused row further down has
    // something to carry over by mistake.
    auto priced = std::make_shared<Property>(shortListing({ 41, 1250000, 2, 4, 100, "14 Harbor St", "Park" }));
    row->setUpAppearanceForProperty(priced);
    testsupport::settle();
    EXPECT_EQ(row->priceLabel->text(), QStringLiteral("$1,250,000"));
    EXPECT_EQ(row->priceLabel->accessibilityIdentifier(), QStringLiteral("PRICE: $1,250,000 41"));
    EXPECT_EQ(row->addressLabel->text(), QStringLiteral("14 HARBOR ST"));
    EXPECT_EQ(row->addressLabel->accessibilityIdentifier(), QStringLiteral("Address: 14 HARBOR ST 41"));
    EXPECT_EQ(row->neighborhoodLabel->accessibilityIdentifier(),
        QStringLiteral("Neighborhood: ") + priced->neighborhoodString() + QStringLiteral(" 41"));
    EXPECT_EQ(row->infoLabel->accessibilityIdentifier(),
        QStringLiteral("Info: ") + priced->infoAttributedString().string() + QStringLiteral(" 41"));
    // A client sees no exclusivity label; without a photo address the placeholder stays.
    EXPECT_TRUE(row->exclusiveLabel->isHiddenView());
    EXPECT_EQ(row->exclusiveLabel->fontColor(), QColor(Qt::white));
    EXPECT_FALSE(row->imgView->image().isNull());

    // A reused row for a listing without a price keeps nothing of the previous price; a listing that has
    // only its address with the unit shows that one.
    QJsonObject unitOnly = shortListing({ 42, std::nullopt, 1, 4 });
    unitOnly.remove("address_with_unit_hashed");
    unitOnly.insert("address_with_unit", "396 Thistle Row #16E");
    auto unpriced = std::make_shared<Property>(unitOnly);
    // Clears the price text by hand, so the check does not depend on how the record words a price
    // that was left out of the JSON.
    unpriced->setPriceString(std::nullopt);
    row->setUpAppearanceForProperty(unpriced);
    EXPECT_EQ(row->addressLabel->text(), QStringLiteral("396 THISTLE ROW #16E"));
    EXPECT_EQ(row->priceLabel->text(), QString());
    EXPECT_EQ(row->priceLabel->accessibilityIdentifier(), QString());
    // With no price the label also leaves accessibility, so a screen reader does not stop at an
    // empty text.
    EXPECT_FALSE(row->priceLabel->property("isAccessibilityElement").toBool());

    // A tap anywhere on the row ends in exactly one delegate call.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(250, 50));
    // Two clicks at far-apart points must give two entries. A tap handled both by a child view and
    // by the row would give three or more.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(40, 20));
    testsupport::settle();
    EXPECT_EQ(recorder.tags, QList<int>({ 3, 3 }));
    row->delegate = nullptr;
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(250, 50));
    EXPECT_EQ(recorder.tags.size(), 2);
}

// ---- The teaser on the listing screen, without a server ----

namespace {

// Runs the listing screen with the network pointed at an address where nothing answers. screenFor
// brings the screen to the state it has after loading, and the tests then call its handlers
// directly or click in the window.
class TeaserScreen : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the screen and its window live
        // entirely inside the network environment.
        NetworkTestBase::SetUp();
        fixture = std::make_unique<uitest::ScreenFixture>();
        DeviceManager::sharedInstance().reset();
        // The number of preview rows follows this height. At 667 it is four, which the row counts
        // in the tests below rely on.
        DeviceManager::sharedInstance().setScreenHeight(667);
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9")); // nothing answers
    }
    void TearDown() override
    {
        // The navigation controller is shown in the fixture's window, so it is taken down while
        // that window still exists.
        navigation.reset();
        fixture.reset();
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }
    // A screen on a phone stack as after the full listing arrived; nothing is loaded.
    ListingTableViewController* screenFor(const QJsonObject& json)
    {
        auto* screen = new ListingTableViewController;
        screen->property = std::make_shared<Property>(json);
        navigation = std::make_unique<platform::NavigationController>(screen);
        fixture->show(navigation.get());
        fixture->screen->show();
        // Comes after the screen is shown, so that requests started by showing it are dropped and
        // no late failure can change what the test has set up.
        screen->cancelAPIRequests();
        screen->viewModel().recalculateMoreInfoItems(screen->property);
        screen->determineActivePropertySections(screen->property);
        // Similar listings are the first choice; the building's group is shown at the start only
        // when there are none.
        screen->showingTeaserGroup = screen->property->similar().isEmpty() ? Teaser::inBuilding : Teaser::similar;
        // Sorting also fills previewListings from the chosen group, cut to the row limit. It
        // therefore has to come after the group is set and before hasPreviewListings is read from
        // the result.
        screen->sortPreviewListing(0);
        screen->hasPreviewListings = !screen->previewListings.isEmpty();
        screen->tableView->reloadData();
        testsupport::settle();
        return screen;
    }
    static ShowMoreTableViewCell* showMoreRow(ListingTableViewController* screen)
    {
        // The show-more row sits right behind the previews, so its index is their count: 4 at
        // first and 12 once the list is opened. Ask for it again after a change of the list,
        // because the old index then belongs to another row.
        return dynamic_cast<ShowMoreTableViewCell*>(screen->cellForRow(
            screen->tableView, { int(Section::teaser), int(screen->previewListings.size()) }));
    }
    static InfoTableViewHeaderView* header(ListingTableViewController* screen)
    {
        // Builds a header twice and drops the first, so the one returned shows that the header can
        // be rebuilt from the screen's state alone. The screen's headerView then points to the
        // returned one.
        delete screen->setUpTeaserHeader();
        return dynamic_cast<InfoTableViewHeaderView*>(screen->setUpTeaserHeader());
    }

    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::NavigationController> navigation;
};

} // namespace

TEST_F(TeaserScreen, TheRowLimitFollowsTheScreenHeightAndIsKept)
{
    // The heights go from a common phone to 100 points, where no row fits and the limit is 0, not
    // a negative number.
    for (const auto& [height, rows] : { std::pair { 667.0, 4 }, { 812.0, 5 }, { 480.0, 2 }, { 1024.0, 7 }, { 100.0, 0 } }) {
        SCOPED_TRACE(height);
        DeviceManager::sharedInstance().setScreenHeight(height);
        ListingTableViewController screen;
        EXPECT_EQ(screen.estimateNumberOfPreviewListingRows(), rows);
        EXPECT_EQ(screen.numberOfShowMorePreviewListings(), rows);
        // Changes the height after the limit has been read. The screen must keep its first answer,
        // or the number of rows would jump when the device manager changes while the screen is
        // open.
        DeviceManager::sharedInstance().setScreenHeight(1366);
        EXPECT_EQ(screen.numberOfShowMorePreviewListings(), rows);
    }
}

TEST_F(TeaserScreen, WithoutTeaserListingsTheTwoSectionsGoAndAShortFooterEndsTheTable)
{
    ListingTableViewController* screen = screenFor(listingJson({}, {}));
    // Hands the loaded listing over directly, as the answer of a request would, so the path for an
    // arriving listing is tested without a server.
    screen->loadListingDetailsDidSucceed(std::make_shared<Property>(listingJson({}, {})));
    EXPECT_FALSE(screen->hasPreviewListings);
    EXPECT_TRUE(screen->previewListings.isEmpty());
    EXPECT_EQ(screen->numberOfSections(screen->tableView), 15);
    ASSERT_TRUE(screen->tableView->tableFooterView());
    EXPECT_EQ(screen->tableView->tableFooterView()->frame().height(), 46);
}

TEST_F(TeaserScreen, EachSortOrdersBothGroupsWithMissingValuesLast)
{
    ListingTableViewController* screen = screenFor(listingJson());
    // Lifts the row limit, so that previewListings holds all twelve listings and can be compared
    // with the whole sorted group.
    screen->showMorePreviewListings = true;
    struct Case
    {
        int option;
        QStringList similar;
        QStringList inBuilding;
    };
    // Equal keys keep their earlier order; a listing without a date or a bedroom count goes last (one without
    // an asking price has a price of 0).
    const QList<Case> cases {
        { 1, { "105", "100", "110", "103", "108", "101", "107", "106", "111", "104", "109", "102" },
            { "202", "200", "201" } },
        { 0, { "102", "109", "104", "111", "106", "101", "107", "108", "103", "110", "100", "105" },
            { "201", "200", "202" } },
        { 2, { "109", "108", "107", "106", "104", "103", "102", "111", "101", "110", "100", "105" },
            { "201", "200", "202" } },
        { 3, { "107", "102", "109", "104", "106", "111", "101", "108", "103", "110", "100", "105" },
            { "201", "202", "200" } },
        { 9, { "107", "102", "109", "104", "106", "111", "101", "108", "103", "110", "100", "105" },
            { "201", "202", "200" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The sorts run on the same screen one after another, so the order of the cases matters.
        // Sorting by bedrooms puts 107 before 102, both with four, because the newest-first case
        // before it left them that way. Option 9 follows 3 and expects the same order again.
        screen->sortPreviewListing(c.option);
        EXPECT_EQ(ids(screen->property->similar()), c.similar);
        EXPECT_EQ(ids(screen->property->inBuilding()), c.inBuilding);
        EXPECT_EQ(ids(screen->previewListings), c.similar);
    }
}

TEST_F(TeaserScreen, ShowMoreTheFilterAndNoMatch)
{
    ListingTableViewController* screen = screenFor(listingJson());
    platform::TableView* table = screen->tableView;
    // Twelve on a 667-point phone: four rows and the show-more row with its button.
    EXPECT_EQ(screen->previewListings.size(), 4);
    // Four previews and the show-more row behind them make five rows.
    EXPECT_EQ(screen->numberOfRows(table, int(Section::teaser)), 5);
    ShowMoreTableViewCell* more = showMoreRow(screen);
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->moreCell->isHiddenView());

    // Stands for a tap on the button. It lifts the limit for good, so the list goes from 4 to all
    // 12.
    screen->showMoreTableViewCellTouchedMoreButton(more, more->moreButton);
    EXPECT_TRUE(screen->showMorePreviewListings);
    EXPECT_EQ(screen->previewListings.size(), 12);
    more = showMoreRow(screen);
    // With everything shown and a match found, the last row has nothing to offer: neither the
    // button nor the message is visible.
    EXPECT_TRUE(more->moreCell->isHiddenView());
    EXPECT_TRUE(more->labelCell->isHiddenView());

    // Money signs, separators, halves and quarters are read the way the listings read them.
    struct Filter
    {
        const char* text;
        QStringList found;
    };
    // A filter of several words has to fit one listing in all of them: "2.5 quarter" finds 102
    // because the half in "2½ Quarter Mews" is read as 2.5. "$1,250,000" finds 101 and 107, which
    // share that price. The last two entries match nothing, and the check after the loop needs
    // that, since it looks for the "NO MATCH" row.
    const QList<Filter> filters {
        { "$1,250,000", { "101", "107" } },
        { "2.5 quarter", { "102" } },
        { "2½ QUARTER MEWS", { "102" } },
        { "2.25 baths", { "102" } },
        { "  harbor-less  ", {} },
        { "$ , $", {} },
    };
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.text);
        screen->listingPreviewSearchViewDidUpdateSearchText(nullptr, QString::fromUtf8(f.text));
        EXPECT_EQ(screen->searchText, QString::fromUtf8(f.text));
        QStringList found = ids(screen->previewListings);
        // The previews stay in their sort order, while the expected lists are in identifier order.
        // Sorting both the same way keeps this test free of the current sort.
        found.sort();
        EXPECT_EQ(found, f.found);
    }
    // Nothing matches: the show-more row says so.
    more = showMoreRow(screen);
    EXPECT_FALSE(more->labelCell->isHiddenView());
    EXPECT_EQ(more->label->text(), QStringLiteral("NO MATCH"));
    // Cleared: the whole group again.
    screen->listingPreviewSearchViewDidUpdateSearchText(nullptr, QString());
    EXPECT_EQ(screen->previewListings.size(), 12);
}

TEST_F(TeaserScreen, BeginningToFilterShowsEveryMatchNotOnlyTheFirstRows)
{
    ListingTableViewController* screen = screenFor(listingJson());
    InfoTableViewHeaderView* built = header(screen);
    ASSERT_TRUE(built);
    platform::TextField* field = built->listingPreviewSearchView->searchTextField;
    EXPECT_EQ(screen->previewListings.size(), 4);
    screen->listingPreviewSearchViewShouldBeginEditing(built->listingPreviewSearchView, field);
    EXPECT_TRUE(screen->showMorePreviewListings);
    EXPECT_EQ(screen->previewListings.size(), 4); // nothing refreshed yet
    screen->listingPreviewSearchViewDidUpdateSearchText(built->listingPreviewSearchView, QStringLiteral("highgate"));
    // "highgate" matches the neighborhood that all twelve share. Had the beginning of editing not
    // lifted the limit, only four of them would appear.
    EXPECT_EQ(screen->previewListings.size(), 12);
    // Editing ended with a text filters with it; with none it leaves the list alone.
    field->setText(QStringLiteral("1,250"));
    // The end of editing takes the text from the field itself, so the list changes here although
    // no update was reported for "1,250".
    screen->listingPreviewSearchViewDidEndEditing(built->listingPreviewSearchView, field);
    EXPECT_EQ(ids(screen->previewListings), QStringList({ "101", "107" }));
    field->setText(QString());
    screen->listingPreviewSearchViewDidEndEditing(built->listingPreviewSearchView, field);
    // Ending with an empty field does not clear the filter. Only an update with an empty text does
    // that, so the earlier filter is still in force.
    EXPECT_EQ(screen->searchText, QStringLiteral("1,250"));
    // The header built next carries the filter text.
    EXPECT_EQ(header(screen)->listingPreviewSearchView->searchTextField->text(), QStringLiteral("1,250"));
}

TEST_F(TeaserScreen, TheFilterTypesWhatTheWindowGets)
{
    ListingTableViewController* screen = screenFor(listingJson());
    platform::TableView* table = screen->tableView;
    table->layoutIfNeeded();
    // Scrolls the teaser header to the top edge. The table has to be laid out before, so that the
    // header's position is known, and again after, so that the header in view is really built.
    table->setContentOffset(QPointF(0, table->rectForHeader(int(Section::teaserTitle)).top()));
    table->layoutIfNeeded();
    testsupport::settle();
    // Clicks and key presses reach the field through the window, so it has to be on the screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture->screen.get()));
    auto* shown = qobject_cast<InfoTableViewHeaderView*>(screen->headerView);
    ASSERT_TRUE(shown);
    platform::TextField* field = shown->listingPreviewSearchView->searchTextField;
    uitest::click(field);
    EXPECT_TRUE(field->isEditing());
    // The typed text filters the list while the field is being edited. The field must survive the
    // updates on the way: if one of them replaced the header, the rest of the text would go
    // elsewhere.
    uitest::type(field, QStringLiteral("1,250"));
    EXPECT_EQ(screen->searchText, QStringLiteral("1,250"));
    EXPECT_EQ(ids(screen->previewListings), QStringList({ "101", "107" }));
}

TEST_F(TeaserScreen, TheHeaderAndSwitchingGroups)
{
    struct Case
    {
        const char* name;
        QList<Short> similar;
        QList<Short> inBuilding;
        QStringList titles;
        Teaser group;
    };
    // An empty group gets no segment, so the titles, the starting group and whether the control
    // takes taps all follow from which groups have listings.
    const QList<Case> cases {
        { "both", twelveSimilar(), threeInBuilding(), { "SIMILAR LISTINGS", "MORE IN BUILDING" }, Teaser::similar },
        { "similar only", twelveSimilar(), {}, { "SIMILAR LISTINGS" }, Teaser::similar },
        { "in building only", {}, threeInBuilding(), { "MORE IN BUILDING" }, Teaser::inBuilding },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingTableViewController* screen = screenFor(listingJson(c.similar, c.inBuilding));
        InfoTableViewHeaderView* built = header(screen);
        ASSERT_TRUE(built);
        EXPECT_EQ(screen->headerView, built);
        QStringList titles;
        for (int k = 0; k < built->segmentedControl->numberOfSegments(); ++k)
            titles.append(built->segmentedControl->titleForSegment(k));
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(built->segmentedControl->isUserInteractionEnabled(), c.titles.size() > 1);
        EXPECT_EQ(built->listingPreviewSearchView->sortButton->accessibilityIdentifier(),
            QStringLiteral("Listing Preview Sort Button: 0"));
        EXPECT_EQ(screen->heightForHeader(screen->tableView, int(Section::teaserTitle)), 100);
        if (c.titles.size() == 1) {
            // One title: the control ignores taps, and the group stays.
            EXPECT_EQ(screen->showingTeaserGroup, c.group);
            continue;
        }
        EXPECT_EQ(built->segmentedControl->selectedSegmentIndex(), 0);

        // A filter typed before the switch applies to the other group; the labels follow the new choice.
        screen->showMorePreviewListings = true;
        // "2,100" is part of the price $2,100,000 of listing 201 in the building group. The filter
        // is set while the similar group is showing, so finding 201 after the switch proves that
        // it was carried over.
        screen->searchPreviewListing(QStringLiteral("2,100"));
        // The user taps the control of the header the table shows.
        if (screen->headerView)
            built = screen->headerView;
        built->segmentedControl->setSelectedSegmentIndex(1);
        // Setting the index from code sends no action, so the test calls the handler that a real
        // tap would reach.
        screen->sortByValueChanged(built->segmentedControl);
        EXPECT_EQ(screen->showingTeaserGroup, Teaser::inBuilding);
        EXPECT_EQ(ids(screen->previewListings), QStringList({ "201" }));
        // The header the table shows now: slot n - 1 - k carries segment k.
        ASSERT_TRUE(screen->headerView);
        EXPECT_EQ(screen->headerView->segmentedControl->segmentAccessibilityLabel(0),
            QStringLiteral("Segmented Control: selected MORE IN BUILDING"));
        EXPECT_EQ(screen->headerView->segmentedControl->segmentAccessibilityLabel(1),
            QStringLiteral("Segmented Control: deselected SIMILAR LISTINGS"));
        // The same segment again changes nothing.
        screen->sortByValueChanged(built->segmentedControl);
        EXPECT_EQ(screen->showingTeaserGroup, Teaser::inBuilding);
        // A header made now selects the in-building segment.
        EXPECT_EQ(header(screen)->segmentedControl->selectedSegmentIndex(), 1);
        // Choosing the cheapest first, then switching back: the other group is already in that order.
        screen->searchPreviewListing(QString());
        // One sort reorders both groups, also the one that is not showing. After the switch back
        // the similar group therefore starts with 105, whose price counts as 0, without another
        // sort.
        screen->sortPreviewListing(1);
        built = header(screen);
        built->segmentedControl->setSelectedSegmentIndex(0);
        screen->sortByValueChanged(built->segmentedControl);
        EXPECT_EQ(screen->showingTeaserGroup, Teaser::similar);
        EXPECT_EQ(ids(screen->previewListings).first(), QStringLiteral("105"));
    }
}

TEST_F(TeaserScreen, TheSortPopoverOnThePhone)
{
    ListingTableViewController* screen = screenFor(listingJson());
    platform::TableView* table = screen->tableView;
    table->layoutIfNeeded();
    table->setContentOffset(QPointF(0, table->rectForHeader(int(Section::teaserTitle)).top()));
    table->layoutIfNeeded();
    testsupport::settle();
    // Asks the screen again at every use. Picking an option rebuilds the header, and a pointer
    // taken before that would belong to the old one.
    auto shownHeader = [&] { return qobject_cast<InfoTableViewHeaderView*>(screen->headerView); };
    ASSERT_TRUE(shownHeader());
    ListingPreviewSearchView* search = shownHeader()->listingPreviewSearchView;
    QTest::mouseClick(search->sortButton, Qt::LeftButton);
    testsupport::settle();
    auto* panel = qobject_cast<SortPanelCollectionViewController*>(screen->presentedViewController());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->sortOptions, screen->sortOptions);
    EXPECT_EQ(panel->selectedIndex, 0);
    EXPECT_EQ(panel->presentationController()->presentationStyle(), platform::ModalPresentationStyle::popover);
    // As wide as the table and four options of 39 points high.
    EXPECT_EQ(panel->preferredContentSize(), QSizeF(table->frame().width(), 156));
    EXPECT_EQ(panel->popoverOptions().permittedArrowDirections,
        platform::PopoverArrowDirection::up | platform::PopoverArrowDirection::down);
    EXPECT_EQ(panel->popoverOptions().sourceView, search->sortButton.data());
    EXPECT_EQ(panel->view()->backgroundColor(), QColor(Qt::white));
    EXPECT_NEAR(search->caretDownImgView->transform().m11(), -1, 1e-9);

    // A tap outside closes it and turns the caret back.
    platform::View* dimming = panel->presentationController()->dimmingView();
    ASSERT_TRUE(dimming);
    // A point near the corner of the dimming view, away from the panel, so the click counts as one
    // outside it.
    QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(5, 5));
    testsupport::settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(search->caretDownImgView->transform().isIdentity());

    // Picking an option closes the panel, re-sorts both groups and rebuilds the header.
    QTest::mouseClick(search->sortButton, Qt::LeftButton);
    testsupport::settle();
    // The first panel was closed above; this tap presents a panel again, so it has to be fetched
    // anew.
    panel = qobject_cast<SortPanelCollectionViewController*>(screen->presentedViewController());
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->collectionView()->cellForItem({ 0, 1 }), Qt::LeftButton);
    testsupport::settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->selectedSortOption, 1);
    // The row limit still holds after the pick: the four cheapest are shown, led by 105 without a
    // price. The building group has been sorted along with them although it is not on the screen.
    EXPECT_EQ(ids(screen->previewListings), QStringList({ "105", "100", "110", "103" }));
    EXPECT_EQ(ids(screen->property->inBuilding()), QStringList({ "202", "200", "201" }));
    ASSERT_TRUE(shownHeader());
    EXPECT_EQ(shownHeader()->listingPreviewSearchView->sortButton->accessibilityIdentifier(),
        QStringLiteral("Listing Preview Sort Button: 1"));
    EXPECT_TRUE(shownHeader()->listingPreviewSearchView->caretDownImgView->transform().isIdentity());
}

TEST_F(TeaserScreen, ATeaserRowOpensItsListingAndAnIndexOutsideOpensNothing)
{
    ListingTableViewController* screen = screenFor(listingJson());
    screen->enableReportWizard = true;
    // With four previews the valid indices are 0 to 3. The count itself is what a tap on the
    // show-more row would pass, so it has to be ignored just like -1.
    screen->itemSelectedAtRealIndex(int(screen->previewListings.size()));
    screen->itemSelectedAtRealIndex(-1);
    testsupport::settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    // A row's tap finds its listing by the row's tag.
    auto* row = dynamic_cast<SimilarListingTableViewCell*>(screen->cellForRow(screen->tableView, { int(Section::teaser), 2 }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tag(), 2);
    EXPECT_EQ(row->accessibilityIdentifier(), QStringLiteral("Table View Cell: ") + screen->previewListings.at(2)->objectId());
    screen->similarListingTableViewCell(row, nullptr);
    testsupport::settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    auto* opened = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(opened);
    // By falling price the list starts 102, 109, 104, so the row with tag 2 opens 104. The new
    // screen gets the very same record, and the report wizard setting goes along with it.
    EXPECT_EQ(opened->property, screen->previewListings.at(2));
    EXPECT_TRUE(opened->enableReportWizard);
    // This row was made by calling cellForRow directly and was never placed in the table, so the
    // test deletes it.
    delete row;
    navigation->popViewController(false);
    testsupport::settle();

    // A click on a row the table shows opens one screen, not two.
    platform::TableView* table = screen->tableView;
    table->layoutIfNeeded();
    table->setContentOffset(QPointF(0, table->rectForHeader(int(Section::teaserTitle)).top()));
    table->layoutIfNeeded();
    testsupport::settle();
    platform::TableViewCell* shown = table->cellForRow({ int(Section::teaser), 1 });
    ASSERT_TRUE(shown);
    // A click in the window could reach both the row's own tap handling and the table's selection.
    // Two controllers on the stack, the root and one detail screen, show that only one of them
    // opens the listing.
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(200, 50));
    testsupport::settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    opened = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->property, screen->previewListings.at(1));
}

// ---- The look: gallery/listing-detail-teaser-phone.png and -tablet.png beside the test program ----

namespace {

// Loads real screens from a local server and saves pictures of them. Unlike TeaserScreen it goes
// the whole way from a short search result through the requests to the finished table.
class TeaserGallery : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // Pretends that there is a Wi-Fi connection, so the result does not depend on the network
        // of the machine that runs the test.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        OnboardingProcessManager::sharedManager().reset();
        ASSERT_TRUE(server.isRunning());
        QJsonObject json = listingJson();
        // Photos from the stand-in for the teaser rows.
        for (const char* key : { "similar_listings", "other_listings_in_building" }) {
            // toArray gives a copy, as does toObject below. Each changed item therefore has to be
            // put back into the list and the list back into the listing, or the photos would be
            // lost.
            QJsonArray list = json.value(QLatin1String(key)).toArray();
            for (int i = 0; i < list.size(); ++i) {
                QJsonObject item = list.at(i).toObject();
                const QString id = QString::number(item.value("id").toInt());
                // Each row gets a photo path of its own, such as /photos/listing/101/1.png for
                // listing 101.
                item.insert("image_list_large",
                    QJsonArray { server.rootURL() + QStringLiteral("/photos/listing/") + id + QStringLiteral("/1.png") });
                list[i] = item;
            }
            json.insert(QLatin1String(key), list);
        }
        const QByteArray listings = "[" + QJsonDocument(json).toJson(QJsonDocument::Compact) + "]";
        // The server has to know the listing and its building before a screen asks for them. The
        // body is an array with a single entry, hence the brackets around it.
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), listings).status, 200);
        const QByteArray buildings = "[" + fixtureBytes(QStringLiteral("building.json")) + "]";
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/buildings"), buildings).status, 200);
        APIClient::setRootURL(server.rootURL());
        // Carries only a few fields, like a search result, and no teaser groups. Similar listings
        // on the screen can then only have come from the full listing that it requested.
        searchResult = QJsonObject { { "id", json.value("id") }, { "building_id", json.value("building_id") },
            { "address", json.value("address") }, { "listing_price", json.value("listing_price") },
            { "status_code", json.value("status_code") }, { "sale_or_rental", "S" } };
    }
    void TearDown() override
    {
        // The overrides are process-wide: the reported connection is handed back to the real one,
        // and the device, which the tablet half changes, becomes a phone again for the tests that
        // follow.
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }
    static bool loaded(ListingTableViewController* screen)
    {
        // Settling inside the condition lets events and answers be handled between two looks. Open
        // houses and the building come with requests of their own, so a full table alone does not
        // mean that the screen is finished.
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->tableViewContentFullyLoaded && !screen->fetchingOpenHouses
                && !screen->isWaitingForBuildingAPIResponse;
        });
    }
    // The teaser at the top, a filter typed into its field and the sort panel open.
    static void showTeaser(ListingTableViewController* screen, QWidget* shown, const QString& name)
    {
        // Beginning to edit lifts the row limit, so the filter "park" can show all twelve: they
        // share the neighborhood Highgate Park.
        screen->listingPreviewSearchViewShouldBeginEditing(nullptr, nullptr);
        screen->searchPreviewListing(QStringLiteral("park"));
        // Rebuilds the header section, so that the picture shows the filter text in its field.
        screen->reloadTableView({ int(Section::teaserTitle) });
        platform::TableView* table = screen->tableView;
        table->layoutIfNeeded();
        table->setContentOffset(QPointF(0, table->rectForHeader(int(Section::teaserTitle)).top()));
        table->layoutIfNeeded();
        // Let the row photos arrive.
        EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
        testsupport::settle();
        ASSERT_TRUE(screen->headerView);
        QTest::mouseClick(screen->headerView->listingPreviewSearchView->sortButton, Qt::LeftButton);
        // The panel appears with an animation and its own layout, so the events are worked off
        // several times before it is looked up and drawn.
        for (int i = 0; i < 3; ++i)
            testsupport::settle();
        ASSERT_TRUE(qobject_cast<SortPanelCollectionViewController*>(screen->presentedViewController()));
        const QString folder = testsupport::galleryFolder();
        // The screen and the panel, which may reach past the screen's own pane.
        const QRect panel = screen->presentedViewController()->view()->geometry();
        // QRect::right() is the last column inside, so adding 9 leaves a margin of 8 pixels. A
        // panel from 0 with a width of 390 has right() 389 and makes the area at least 398 wide.
        // The same goes for the height.
        const QRect area(0, 0, std::max(screen->view()->width(), panel.right() + 9),
            std::max(screen->view()->height(), panel.bottom() + 9));
        // Grabs from the window that holds both views, because the panel is not a part of the
        // screen's own view.
        ASSERT_TRUE(shown->grab(area).save(folder + name)) << qPrintable(folder + name);
    }

    testsupport::StandInServer server;
    QJsonObject searchResult;
};

} // namespace

TEST_F(TeaserGallery, FilterAndSortPanelOnThePhoneAndTheTablet)
{
    {
        uitest::ScreenFixture fixture;
        DeviceManager::sharedInstance().reset();
        auto* root = new platform::ViewController;
        platform::NavigationController navigation(root);
        fixture.show(&navigation);
        // Opens the screen the way the app does from a search result, so the requests start by
        // themselves.
        ViewControllerExtension::pushToDetailViewController(root, Entity(std::make_shared<Property>(searchResult)), true);
        testsupport::settle();
        auto* screen = dynamic_cast<ListingTableViewController*>(navigation.topViewController());
        ASSERT_TRUE(screen);
        ASSERT_TRUE(loaded(screen));
        // The search result had no similar listings, so twelve of them prove that the full listing
        // arrived and replaced it.
        ASSERT_EQ(screen->property->similar().size(), 12);
        showTeaser(screen, fixture.window, QStringLiteral("listing-detail-teaser-phone.png"));
        EXPECT_EQ(screen->previewListings.size(), 12);
    }
    {
        // The tablet shows the screen in its inspector pane.
        uitest::ScreenFixture fixture(platform::DeviceProfile::tablet());
        DeviceManager::sharedInstance().reset();
        const QSizeF screenSize = platform::Device::current().screenSize();
        // The pane takes 31 percent of the longer side, rounded to whole points: a side of 1024
        // gives 317.44 and so 317. The shorter side serves as its height below, as on a tablet
        // held sideways.
        const double inspectorWidth = std::round(0.31 * std::max(screenSize.width(), screenSize.height()));
        auto* pane = new platform::ViewController;
        fixture.show(pane);
        auto* screen = dynamic_cast<ListingTableViewController*>(StoryboardNames::viewController(
            StoryboardName::property, Constants::ViewControllerIdentifiers::ListingTableViewController));
        ASSERT_TRUE(screen);
        // The record has to be set before view() is first asked for, because that call loads the
        // screen, which works from its property.
        screen->property = std::make_shared<Property>(searchResult);
        pane->addChild(screen);
        pane->view()->addSubview(screen->view());
        screen->view()->setFrame(QRectF(0, 0, inspectorWidth, std::min(screenSize.width(), screenSize.height())));
        screen->view()->show();
        ASSERT_TRUE(loaded(screen));
        showTeaser(screen, fixture.window, QStringLiteral("listing-detail-teaser-tablet.png"));
    }
}

// The rows of the detail screens and the open-house screen, driven through their setters.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/AboutCell.h"
#include "Veltmoor/Detail/AmenitiesTableViewCell.h"
#include "Veltmoor/Detail/AreaCell.h"
#include "Veltmoor/Detail/BrokerPrivateTableViewCell.h"
#include "Veltmoor/Detail/ListingHistoryTableViewCell.h"
#include "Veltmoor/Detail/MoreInfoAndAmenityCell.h"
#include "Veltmoor/Detail/OpenHousesTableViewCell.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/SimilarListingTableViewCell.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/StationsTableViewCell.h"
#include "Veltmoor/Detail/TaxInfoItem.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/Station.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "Veltmoor/Views/VeltmoorButton.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"

#include <QDir>
#include <QJsonObject>
#include <QTest>

#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

namespace {

// Points the whole process at one device. The manager is reset after the profile is in place, so
// nothing it worked out for the previous device carries over; in the other order it could fill
// itself from the old profile again.
void useDevice(const platform::DeviceProfile& profile)
{
    platform::Device::configure(profile);
    DeviceManager::sharedInstance().reset();
}

// Builds the model from JSON so that a missing value and an empty one stay different: std::nullopt
// leaves the key out altogether, while an empty QString is inserted as an empty string. The time
// line cases depend on that difference. The id is the same each time, so nothing may tell two of
// these apart by it.
std::shared_ptr<OpenHouse> openHouse(
    std::optional<QString> date, std::optional<QString> start, std::optional<QString> end)
{
    QJsonObject json { { QStringLiteral("id"), 7 } };
    if (date)
        json.insert(QStringLiteral("date"), *date);
    if (start)
        json.insert(QStringLiteral("start_string"), *start);
    if (end)
        json.insert(QStringLiteral("end_string"), *end);
    return std::make_shared<OpenHouse>(json);
}

// Counts the calls of every row delegate.
struct Taps : OpenHousesTableViewCellDelegate,
              StationsCellDelegate,
              FeaturesAndAmenityCellDelegate,
              MoreInfoItemsCellDelegate,
              AboutCellDelegate,
              BrokerPrivateTableViewCellDelegate,
              TagBubbleContainerDelegate
{
    // One counter per callback, so a tap that reaches the wrong delegate method shows up as a
    // count in the wrong place and not merely as a missing one.
    int openHouses = 0, stations = 0, features = 0, moreInfo = 0, about = 0, broker = 0;
    QList<QUrl> links;
    QStringList removed;
    // Heights are kept in the order they were announced, so a test can check both the values and
    // that none was announced twice.
    QList<double> heights;
    void openHousesCellTapped() override { ++openHouses; }
    void stationsCellTapped() override { ++stations; }
    void featuresAndAmenitiesCellTapped() override { ++features; }
    void moreInfoItemsCellTapped() override { ++moreInfo; }
    // Overload for taps that carry a link. It leaves moreInfo alone, which lets the tests tell a
    // link tap from a plain one.
    void moreInfoItemsCell(MoreInfoAndAmenityCell*, const QUrl& link) override { links << link; }
    void aboutCellTapped() override { ++about; }
    void brokerPrivateCellTapped() override { ++broker; }
    void removedTagWith(const QString& identifier) override { removed << identifier; }
    void willChangeContainerHeightTo(double height) override { heights << height; }
};

// Shows a row at a size and lays it out, the way a table would.
template<class Cell> void place(Cell& cell, double width, double height)
{
    cell.setFrame(QRectF(0, 0, width, height));
    cell.layoutIfNeeded();
}

// Clicks the centre in the widget's own coordinates, so the widget needs a size first. Settling
// afterwards lets work queued by the click finish before the caller looks at its counters.
void tapMiddle(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    testsupport::settle();
}

class DetailRows : public ::testing::Test
{
protected:
    void SetUp() override { useDevice(platform::DeviceProfile::phone()); }
    // Goes back to the phone after each test, because the device is shared by the whole process.
    // GoogleTest runs this even when an ASSERT has ended the test early, so a tablet test cannot
    // leak its device into the next one.
    void TearDown() override { useDevice(platform::DeviceProfile::phone()); }
};

} // namespace

// ---- Open houses ----

TEST_F(DetailRows, OpenHouseTimeLine)
{
    // An en dash and a no-break space. The expected line is start, ordinary space, dash, no-break
    // space, end, so a line break can fall before the dash but not between the dash and the end
    // time.
    const QChar dash(0x2013);
    const QChar noBreak(0x00A0);
    struct Case
    {
        std::optional<QString> start, end;
        QString shown;
    };
    // What counts is whether a time is present, not whether it has text. A missing start gives NA
    // even when the end is known, while an empty start still gets the dash and the end. Nothing is
    // trimmed: " noon " keeps its own trailing space and gains the separator's, hence the two
    // spaces before the dash.
    const QList<Case> cases {
        { QStringLiteral("1:00 PM"), QStringLiteral("3:00 PM"),
            QStringLiteral("1:00 PM ") + dash + noBreak + QStringLiteral("3:00 PM") },
        { QStringLiteral("1:00 PM"), std::nullopt, QStringLiteral("STARTING AT 1:00 PM") },
        { std::nullopt, QStringLiteral("3:00 PM"), QStringLiteral("NA") },
        { std::nullopt, std::nullopt, QStringLiteral("NA") },
        { QString(), QStringLiteral("3:00 PM"), QStringLiteral(" ") + dash + noBreak + QStringLiteral("3:00 PM") },
        { QStringLiteral(" noon "), QString(), QStringLiteral(" noon  ") + dash + noBreak },
    };
    OpenHousesTableViewCell cell;
    // The same cell takes the cases one after another, so text left over from an earlier case
    // would fail the next one.
    for (const Case& c : cases) {
        cell.setUpAppearance(openHouse(QStringLiteral("SUN, JUN 17"), c.start, c.end));
        EXPECT_EQ(cell.timeLabel->text(), c.shown) << c.start.value_or("-").toStdString();
        EXPECT_EQ(cell.dateLabel->text(), QStringLiteral("SUN, JUN 17"));
    }
    // Date and time fall back separately: here the start is known and just the date turns to NA. A
    // null open house is accepted too and gives NA in both labels.
    cell.setUpAppearance(openHouse(std::nullopt, QStringLiteral("1:00 PM"), std::nullopt));
    EXPECT_EQ(cell.dateLabel->text(), QStringLiteral("NA"));
    cell.setUpAppearance(nullptr);
    EXPECT_EQ(cell.dateLabel->text(), QStringLiteral("NA"));
    EXPECT_EQ(cell.timeLabel->text(), QStringLiteral("NA"));
}

TEST_F(DetailRows, OpenHouseRowSwitchesLayoutsOnReuseAndReportsTaps)
{
    OpenHousesTableViewCell cell;
    place(cell, 390, 55);
    // The row has two layouts that share one cell: a single centred line, or date and time with a
    // separator. Each setter has to hide the other's views as well as show its own, since a reused
    // row may come from either state.
    cell.setUpCenterLabel(QStringLiteral("VIEW ALL 12 OPEN HOUSES"));
    EXPECT_FALSE(cell.centerLabel->isHiddenView());
    EXPECT_EQ(cell.centerLabel->text(), QStringLiteral("VIEW ALL 12 OPEN HOUSES"));
    EXPECT_TRUE(cell.dateLabel->isHiddenView());
    EXPECT_TRUE(cell.timeLabel->isHiddenView());
    EXPECT_TRUE(cell.bottomSeparator->isHiddenView());

    cell.setUpAppearance(openHouse(QStringLiteral("SAT"), QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_TRUE(cell.centerLabel->isHiddenView());
    EXPECT_FALSE(cell.dateLabel->isHiddenView());
    EXPECT_FALSE(cell.timeLabel->isHiddenView());
    EXPECT_FALSE(cell.bottomSeparator->isHiddenView());

    // Without a delegate a tap does nothing; with one, it is told once.
    cell.show();
    // This first tap comes before the recorder exists, so it passes simply by doing no harm. The
    // count of 1 further down belongs to the second tap alone.
    tapMiddle(&cell);
    Taps taps;
    cell.delegate = &taps;
    tapMiddle(&cell);
    EXPECT_EQ(taps.openHouses, 1);
}

TEST_F(DetailRows, OpenHousesScreenListsEveryOpenHouseUnderItsCount)
{
    // The registry is shared across tests, so it is emptied before the scenes are registered and
    // the outcome does not hang on what ran earlier.
    platform::SceneRegistry::shared().clear();
    Storyboard::registerScenes();
    struct Case
    {
        int count;
        QString title;
    };
    // The title is plural for 0 and for 12 and singular for exactly 1.
    for (const Case& c : QList<Case> { { 0, QStringLiteral("0 OPEN HOUSES") }, { 1, QStringLiteral("1 OPEN HOUSE") },
             { 12, QStringLiteral("12 OPEN HOUSES") } }) {
        // The factory returns a raw pointer and the caller owns it here. Each case gets a new
        // screen, so rows from the previous count cannot linger.
        std::unique_ptr<OpenHousesViewController> screen(Storyboard::Instantiate::OpenHouses::VC());
        ASSERT_TRUE(screen);
        for (int i = 0; i < c.count; ++i)
            screen->openHouses << openHouse(QStringLiteral("DAY %1").arg(i), QStringLiteral("1"), QStringLiteral("2"));
        // The list is filled before the view is asked for, because nothing in this test tells the
        // table to reload afterwards.
        screen->view()->setFrame(QRectF(0, 0, 390, 700));
        screen->view()->layoutIfNeeded();
        EXPECT_EQ(screen->navBarTitleLabel->text(), c.title);
        platform::TableView* table = screen->tableView;
        // With no open houses the table still has one row, which carries the NO RESULTS line; that
        // is why the expected number never drops below 1.
        ASSERT_EQ(table->numberOfRows(0), std::max(1, c.count));
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            EXPECT_DOUBLE_EQ(table->rectForRow(platform::IndexPath(0, row)).height(), 55);
            // Twelve rows of 55 points take 660 of the view's 700, and the rest of the screen
            // needs room as well, so the last rows may have no cell. The cast then yields null and
            // the row is passed over, after its height has been checked.
            auto* cell = dynamic_cast<OpenHousesTableViewCell*>(table->cellForRow(platform::IndexPath(0, row)));
            if (!cell)
                continue; // below the visible part
            if (c.count == 0) {
                EXPECT_EQ(cell->centerLabel->text(), QStringLiteral("NO RESULTS"));
                EXPECT_FALSE(cell->centerLabel->isHiddenView());
            } else {
                EXPECT_EQ(cell->dateLabel->text(), QStringLiteral("DAY %1").arg(row));
            }
            // The rows here only show text.
            EXPECT_FALSE(cell->delegate);
        }
    }
}

namespace {

// A container that does nothing but count dismissals. showInInspector takes ownership of the
// controller it is handed and deletes it at once, so callers must not use that pointer afterwards.
struct InspectorShell : NavigationManager::Container
{
    int dismissed = 0;
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { }
    void dismissToPreviousInspectorView() override { ++dismissed; }
};

} // namespace

TEST_F(DetailRows, OpenHousesScreenClosesWithTheXButtonOnlyOnTheTablet)
{
    InspectorShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);

    OpenHousesViewController phone;
    phone.loadViewIfNeeded();
    EXPECT_EQ(phone.navigationItem()->leftBarButtonItem(), nullptr);
    // Called directly, since the phone has no button to trigger it. The container is set and would
    // count a dismissal, so the zero shows that the screen itself ignores the call on a phone.
    phone.dismissFromiPadInspector();
    EXPECT_EQ(shell.dismissed, 0);

    // The device changes before the second screen is constructed and loaded, so the screen sees a
    // tablet from the start. The phone screen above is already loaded and stays as it was.
    useDevice(platform::DeviceProfile::tablet());
    OpenHousesViewController tablet;
    tablet.loadViewIfNeeded();
    platform::BarButtonItem* close = tablet.navigationItem()->leftBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->style(), platform::BarButtonItem::Style::done);
    EXPECT_FALSE(close->image().isNull());
    // Goes through the button's own action and not through the screen's method, so the wiring
    // between the two is tested as well.
    close->trigger();
    EXPECT_EQ(shell.dismissed, 1);
    // The shell is a local, so the shared manager has to let go of it before it is destroyed.
    NavigationManager::sharedInstance().setContainer(nullptr);
}

TEST_F(DetailRows, OpenHousesScreenBackPopsIt)
{
    uitest::ScreenFixture fixture;
    auto* root = new platform::ViewController;
    auto* navigation = new platform::NavigationController(root);
    fixture.show(navigation);
    auto* screen = new OpenHousesViewController;
    // Pushed without animation on top of a root, so that there is something to go back to; popping
    // needs at least two screens on the stack.
    navigation->pushViewController(screen, false);
    fixture.settle();
    ASSERT_EQ(navigation->topViewController(), screen);
    // The check after this compares with root and does not touch screen again, because the stack
    // may have let go of it once it is popped.
    screen->dismiss();
    fixture.settle();
    EXPECT_EQ(navigation->topViewController(), root);
    // Without a navigation stack there is nothing to pop.
    OpenHousesViewController alone;
    alone.dismiss();
}

namespace {

// Draws the screen with twelve open houses and saves the picture. A failed ASSERT in here leaves
// just this helper, so the calling test still goes on to its next device.
void saveOpenHouses(const platform::DeviceProfile& profile, const QString& name)
{
    useDevice(profile);
    uitest::ScreenFixture fixture(profile);
    auto* screen = Storyboard::Instantiate::OpenHouses::VC();
    ASSERT_TRUE(screen);
    const QStringList days { QStringLiteral("SAT, JUN 16"), QStringLiteral("SUN, JUN 17"),
        QStringLiteral("TUE, JUN 19") };
    for (int i = 0; i < 12; ++i) {
        // Every fifth open house has no end time, which here means i = 4 and i = 9, so the picture
        // holds both forms of the line. For i = 0 the row runs from 1:00 PM to 2:30 PM; for i = 4
        // it reads STARTING AT 1:00 PM.
        std::optional<QString> end
            = i % 5 == 4 ? std::nullopt : std::optional(QStringLiteral("%1:30 PM").arg(2 + i % 4));
        screen->openHouses << openHouse(days.at(i % 3), QStringLiteral("%1:00 PM").arg(1 + i % 4), end);
    }
    // Starts with an empty root so that the phone can push the screen on top of it. The tablet
    // branch throws this stack away and makes the screen the root of a new one.
    auto* navigation = new platform::NavigationController(new platform::ViewController);
    QWidget* shown = fixture.window;
    if (DeviceManager::sharedInstance().iPhone()) {
        fixture.show(navigation);
        navigation->pushViewController(screen, false);
    } else {
        // The tablet shows the screen in its inspector pane, 0.31 of the screen's long side wide, on a
        // navigation stack of its own.
        delete navigation;
        navigation = new platform::NavigationController(screen);
        const QSizeF size = platform::Device::current().screenSize();
        // On a long side of 1024 points the pane is 0.31 * 1024 = 317.44, rounded to 317 points
        // wide, and as tall as the screen's short side. Taking max and min keeps this true in
        // either orientation.
        navigation->view()->setFrame(QRectF(
            0, 0, std::round(0.31 * std::max(size.width(), size.height())), std::min(size.width(), size.height())));
        navigation->view()->show();
        shown = navigation->view();
    }
    testsupport::settle({ .layout = shown });
    ASSERT_EQ(screen->tableView->numberOfRows(0), 12);
    testsupport::saveToGallery(shown, name);
    // In the tablet case the navigation controller was never handed to the fixture, so it is
    // deleted here, and only after the picture has been taken from its view.
    if (shown != fixture.window)
        delete navigation;
}

} // namespace

TEST_F(DetailRows, GalleryOpenHousesOnThePhoneAndTheTablet)
{
    platform::SceneRegistry::shared().clear();
    Storyboard::registerScenes();
    saveOpenHouses(platform::DeviceProfile::phone(), QStringLiteral("open-houses-phone.png"));
    saveOpenHouses(platform::DeviceProfile::tablet(), QStringLiteral("open-houses-tablet.png"));
}

// ---- Stations ----

TEST_F(DetailRows, StationBadgesRunInColumnsOfThirtyFourPoints)
{
    ASSERT_EQ(UIConstants::Stations::MaxIconsPerRow(), 8); // 390 / 45 on the phone
    struct Case
    {
        int index;
        double x, y;
    };
    // Columns are 34 points apart from a left edge of 14, so index 3 sits at 14 + 3 * 34 = 116.
    // Index 8 is the ninth badge and starts the second row at 14 again. There is no third row:
    // index 20 is column 12 of the second one, far to the right at 422.
    for (const Case& c : QList<Case> { { 0, 14, 40.5 }, { 1, 48, 40.5 }, { 2, 82, 40.5 }, { 3, 116, 40.5 },
             { 7, 252, 40.5 }, { 8, 14, 27 * 2.7 }, { 9, 48, 27 * 2.7 }, { 20, 14 + 34 * 12, 27 * 2.7 } }) {
        const QRectF frame = StationsTableViewCell::badgeFrame(c.index, 8);
        EXPECT_DOUBLE_EQ(frame.x(), c.x) << c.index;
        EXPECT_DOUBLE_EQ(frame.y(), c.y) << c.index;
        EXPECT_DOUBLE_EQ(frame.width(), 27);
    }
    EXPECT_NEAR(StationsTableViewCell::badgeFrame(8, 8).y(), 72.9, 1e-9);
    // The tablet's inspector pane (0.31 of 1024 points) holds seven.
    useDevice(platform::DeviceProfile::tablet());
    // The pane is 317 points wide and 317 / 45 is 7.04, so the seventh badge only just fits; a
    // slightly narrower pane would change where rows wrap.
    EXPECT_EQ(UIConstants::Stations::MaxIconsPerRow(), 7);
}

TEST_F(DetailRows, StationRowDrawsOneBadgePerKnownRouteAndLeavesGaps)
{
    struct Case
    {
        QStringList routes;
        QList<double> xs; // of the badges drawn, in order of x then y
        bool twoRows;
    };
    // A badge's place comes from its route's position in the list, not from how many were drawn
    // before it. The repeated A and the X draw nothing but keep their slots, so C lands at 82 and
    // L at 48. With nine routes the last one wraps to the second row, which gives 14 twice.
    const QList<Case> cases {
        { {}, {}, false },
        { { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }, { 14, 48, 82 }, false },
        { { QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("C") }, { 14, 82 }, false },
        { { QStringLiteral("X"), QStringLiteral("L") }, { 48 }, false },
        { { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
              QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("C") },
            { 14, 14, 48, 82, 116, 150, 184, 218, 252 }, true },
    };
    for (const Case& c : cases) {
        // A new cell for each case, so the gaps come from the routes themselves and not from
        // badges that an earlier case left or removed.
        StationsTableViewCell cell;
        Station station;
        station.routes = c.routes;
        cell.setUpAppearance(station);
        EXPECT_EQ(cell.hasTwoRows, c.twoRows) << c.routes.join(',').toStdString();
        QList<double> xs;
        for (platform::View* badge : cell.stationIcons) {
            xs << badge->frame().x();
            EXPECT_EQ(badge->parentWidget(), &cell);
        }
        // Sorted because the order of stationIcons is not what is being tested; it also brings the
        // second row's badge at 14 next to the first row's.
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, c.xs) << c.routes.join(',').toStdString();
    }
}

TEST_F(DetailRows, StationBadgeColoursLettersNamesAndReuse)
{
    StationsTableViewCell cell;
    cell.nameLabel->setText(QString());
    cell.distanceLabel->setText(QString());
    Station station;
    station.routes = { QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("R"), QStringLiteral("W"),
        QStringLiteral("1"), QStringLiteral("G") };
    cell.setUpAppearance(station);
    // Without a name or a distance the labels keep what the screen left there.
    EXPECT_EQ(cell.nameLabel->text(), QString());
    EXPECT_EQ(cell.distanceLabel->text(), QString());
    ASSERT_EQ(cell.stationIcons.size(), 6);
    for (platform::View* badge : cell.stationIcons) {
        auto* letter = badge->findChild<platform::Label*>();
        ASSERT_TRUE(letter);
        // The expected colours are read from the same constants the badges are compared against,
        // so this loop checks that they are applied, not that they are right. The check on N after
        // the loop pins one entry to a literal value.
        const bool black = Constants::blackLetterRoutes().contains(letter->text());
        EXPECT_EQ(letter->textColor(), black ? QColor(Qt::black) : QColor(Qt::white)) << letter->text().toStdString();
        EXPECT_EQ(badge->backgroundColor(), Constants::stationColors().value(letter->text()));
        // Half of the 27-point badge, which makes it a circle. If the badge size changes, this
        // radius has to change with it.
        EXPECT_DOUBLE_EQ(badge->cornerRadius(), 13.5);
    }
    EXPECT_EQ(Constants::stationColors().value(QStringLiteral("N")), UIColor::fromHexString(QStringLiteral("FCCC0A")));

    cell.prepareForReuse();
    // Qt carries out deleteLater only when deferred deletes are processed, and no event loop runs
    // here. Sending them by hand makes the old badges really go, so the search through the
    // children below does not find them still waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cell.stationIcons.isEmpty());
    // Reuse must take away the badges only; the row's own views have to survive it, or the second
    // setup below would have nothing to write into.
    EXPECT_TRUE(cell.findChildren<platform::View*>(QString(), Qt::FindDirectChildrenOnly).size() >= 1);
    for (QObject* child : cell.children())
        EXPECT_NE(child->objectName(), QStringLiteral("badge"));

    // The name is shown in capitals but the distance is left as it comes, so "mi." keeps its lower
    // case.
    station.name = QStringLiteral("23rd st");
    station.distance = QStringLiteral("0.25 mi.");
    station.routes = { QStringLiteral("F") };
    cell.setUpAppearance(station);
    EXPECT_EQ(cell.nameLabel->text(), QStringLiteral("23RD ST"));
    EXPECT_EQ(cell.distanceLabel->text(), QStringLiteral("0.25 mi."));
    EXPECT_EQ(cell.stationIcons.size(), 1);

    Taps taps;
    cell.cellTapped();
    cell.delegate = &taps;
    cell.cellTapped();
    EXPECT_EQ(taps.stations, 1);
}

// ---- More info and amenities ----

TEST_F(DetailRows, MoreInfoDescriptionIsGreyForExactlyNA)
{
    struct Case
    {
        QString description;
        bool grey;
    };
    MoreInfoAndAmenityCell cell;
    // The test for grey looks at the text as given, before it is put in capitals. So "na" is
    // displayed as NA and yet stays black, and only an exact "NA" turns grey.
    for (const Case& c :
        QList<Case> { { QStringLiteral("NA"), true }, { QStringLiteral("N/A"), false }, { QStringLiteral("na"), false },
            { QStringLiteral(""), false }, { QStringLiteral("3rd Avenue"), false } }) {
        cell.clearContent();
        cell.setUpAppearance(QStringLiteral("Lot ft2"), c.description);
        EXPECT_EQ(cell.cellDescriptionLabel->textColor(), c.grey ? UIColor::standardGray() : UIColor::black())
            << c.description.toStdString();
        EXPECT_EQ(cell.cellDescriptionLabel->text(), c.description.toUpper());
        EXPECT_EQ(cell.cellTitleLabel->text(), QStringLiteral("LOT FT2"));
    }
}

TEST_F(DetailRows, MoreInfoIconModeTintsTheIconBlack)
{
    MoreInfoAndAmenityCell cell;
    // The icon is filled with red so that black can come only from the tint and not from the
    // picture itself.
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(QColor(255, 0, 0));
    cell.setUpAppearance(QStringLiteral("Doorman"), icon);
    EXPECT_EQ(cell.cellTitleLabel->text(), QStringLiteral("DOORMAN"));
    EXPECT_EQ(cell.cellTitleLabel->textAlignment(), platform::TextAlignment::Left);
    ASSERT_FALSE(cell.cellDescriptionImageView->image().isNull());
    EXPECT_EQ(cell.cellDescriptionImageView->renderingMode(), platform::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(cell.cellDescriptionImageView->tintColor(), QColor(Qt::black));
}

TEST_F(DetailRows, MoreInfoSingleLinkRowUndoneByReuse)
{
    MoreInfoAndAmenityCell cell;
    Taps taps;
    cell.moreInfoDelegate = &taps;
    place(cell, 390, 55);
    const QUrl link(QStringLiteral("https://records.example/lot/12"));
    // Passing a single link switches the row to a third form: the title is centred and takes the
    // full width, and the link is stored for the tap.
    cell.setUpAppearance(QStringLiteral("Block and lot"), link);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.cellTitleLabel->textAlignment(), platform::TextAlignment::Center);
    // The description column is squeezed to nothing and not just hidden, which is what lets the
    // title's right edge reach it and the centring work across the row.
    EXPECT_DOUBLE_EQ(cell.cellDescriptionLabel->frame().width(), 0);
    EXPECT_DOUBLE_EQ(cell.cellTitleLabel->frame().right(), cell.cellDescriptionLabel->frame().left());
    // With a link stored, a tap reports the link in place of the plain tap, never both; moreInfo
    // therefore stays at 0.
    cell.cellTapped();
    ASSERT_EQ(taps.links, QList<QUrl> { link });
    EXPECT_EQ(taps.moreInfo, 0);

    // Reuse has to clear the stored link and give the description its width back. If the link
    // stayed, the next row would open the previous row's page; if the width stayed at zero,
    // "$1,000" would not be seen.
    cell.prepareForReuse();
    cell.clearContent();
    cell.setUpAppearance(QStringLiteral("Taxes"), QStringLiteral("$1,000"));
    cell.layoutIfNeeded();
    EXPECT_FALSE(cell.url);
    EXPECT_GT(cell.cellDescriptionLabel->frame().width(), 100);
    cell.cellTapped();
    EXPECT_EQ(taps.moreInfo, 1);
    EXPECT_EQ(taps.links.size(), 1);
}

TEST_F(DetailRows, MoreInfoLinkListHandsEachPillsLinkToTheDelegate)
{
    MoreInfoAndAmenityCell cell;
    place(cell, 390, 55);
    // An empty list still counts as the link-list form: the stack is shown with nothing in it and
    // both labels are blanked, so no text from another form shines through.
    cell.setUpAppearance(QList<std::pair<QString, QUrl>> {});
    EXPECT_FALSE(cell.stackView->isHiddenView());
    EXPECT_TRUE(cell.stackView->arrangedSubviews().isEmpty());
    EXPECT_EQ(cell.cellTitleLabel->text(), QString());
    EXPECT_EQ(cell.cellDescriptionLabel->text(), QString());

    cell.prepareForReuse();
    EXPECT_TRUE(cell.stackView->isHiddenView());
    const QUrl deed(QStringLiteral("https://records.example/deed"));
    const QUrl map(QStringLiteral("https://records.example/map"));
    cell.setUpAppearance({ { QStringLiteral("Deed"), deed }, { QStringLiteral("Map"), map } });
    const QList<QWidget*> pills = cell.stackView->arrangedSubviews();
    ASSERT_EQ(pills.size(), 2);
    // Two passes are made, first the cell and then the stack, so that the stack has its own frame
    // before it places the pills inside it.
    cell.layoutIfNeeded();
    cell.stackView->layoutIfNeeded();
    // Each pill half again as wide as its title, side by side from the left.
    for (QWidget* pill : pills) {
        // arrangedSubviews hands out plain widgets. The cast is unchecked and relies on the setter
        // putting nothing but VeltmoorButton objects into this stack.
        auto* button = static_cast<VeltmoorButton*>(pill);
        ASSERT_TRUE(button->widthConstraint());
        // The 1.5-point allowance covers rounding when the layout turns the constraint's
        // fractional width into a frame.
        EXPECT_NEAR(button->frame().width(), button->widthConstraint()->constant(), 1.5);
    }
    EXPECT_LT(pills.at(0)->geometry().right(), pills.at(1)->geometry().left());
    // No delegate: the pill's tap goes nowhere.
    static_cast<VeltmoorButton*>(pills.at(1))->sendActions(platform::ControlEvent::touchUpInside);
    Taps taps;
    cell.moreInfoDelegate = &taps;
    static_cast<VeltmoorButton*>(pills.at(1))->sendActions(platform::ControlEvent::touchUpInside);
    // Two taps were sent but only one is recorded, because the first came before the delegate was
    // set. It is the second pill's link, so the pills do not share one target.
    EXPECT_EQ(taps.links, QList<QUrl> { map });
    // The cell's own url stays unset in this form, since each pill brings its own link; a tap
    // beside the pills therefore has no link to report.
    EXPECT_FALSE(cell.url);

    cell.prepareForReuse();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cell.stackView->arrangedSubviews().isEmpty());
}

TEST_F(DetailRows, MoreInfoTapGoesToTheFeaturesDelegateFirst)
{
    MoreInfoAndAmenityCell cell;
    cell.cellTapped(); // neither delegate: nothing
    // Two recorders and not one, so that the test sees which object was told. When both delegates
    // are set only the features one hears of the tap, and the more-info one is the fallback once
    // the other is cleared.
    Taps features, moreInfo;
    cell.featuresAndAmenitiesDelegate = &features;
    cell.moreInfoDelegate = &moreInfo;
    cell.cellTapped();
    EXPECT_EQ(features.features, 1);
    EXPECT_EQ(moreInfo.moreInfo, 0);
    cell.featuresAndAmenitiesDelegate = nullptr;
    cell.cellTapped();
    EXPECT_EQ(moreInfo.moreInfo, 1);
}

TEST_F(DetailRows, AmenitiesListRowBuildsItsLinesAndHeight)
{
    using Amenity = AmenitiesTableViewCell::Amenity;
    struct Case
    {
        int count;
        double height;
    };
    // From one amenity on, the height is 54 for the title part plus 45 for each line: 54 + 2 * 45
    // = 144. An empty list gives a tiny positive height and not 0. The entries are
    // default-constructed, so only their number can matter.
    for (const Case& c : QList<Case> { { 0, 0.00001 }, { 1, 99 }, { 2, 144 }, { 3, 189 } })
        EXPECT_DOUBLE_EQ(AmenitiesTableViewCell::cellHeightForAmenities(QList<Amenity>(c.count)), c.height);

    AmenitiesTableViewCell cell;
    cell.titleLabel->setText(QStringLiteral("AMENITIES"));
    place(cell, 375, 99);
    cell.setupAppearance(false);
    EXPECT_TRUE(cell.contentView()->isHiddenView()); // no list at all
    EXPECT_EQ(cell.contentView()->children().size(), 1);

    // An empty list and a list that was never set are different values but must look the same: the
    // title stays as the one child and no lines are built.
    cell.amenities = QList<Amenity> {};
    cell.setupAppearance(false);
    EXPECT_EQ(cell.contentView()->children().size(), 1);

    QImage thumb(20, 20, QImage::Format_ARGB32);
    thumb.fill(Qt::blue);
    cell.amenities = QList<Amenity> { { QStringLiteral("Gym"), thumb } };
    cell.setupAppearance(false);
    cell.layoutIfNeeded();
    EXPECT_FALSE(cell.contentView()->isHiddenView());
    const QList<platform::Label*> labels = cell.contentView()->findChildren<platform::Label*>();
    ASSERT_EQ(labels.size(), 2);
    // The search may return the title first or second, so the amenity's label is picked as the one
    // that is not the title.
    platform::Label* name = labels.at(0) == cell.titleLabel ? labels.at(1) : labels.at(0);
    EXPECT_EQ(name->text(), QStringLiteral("GYM"));
    EXPECT_DOUBLE_EQ(name->frame().center().y(), 77);
    EXPECT_DOUBLE_EQ(name->frame().left(), 24);
    auto* image = cell.contentView()->findChild<platform::ImageView*>();
    ASSERT_TRUE(image);
    // The picture is centred 24 points in from the right edge, at x = 351, matching the name's
    // 24-point margin on the left. Vertically it spans 67 to 87, so its centre at 77 is level with
    // the name's.
    EXPECT_EQ(image->frame(), QRectF(375 - 24 - 10, 67, 20, 20));
    EXPECT_DOUBLE_EQ(cell.titleLabel->frame().center().y(), 32);
    // Hairlines have no name to search by, so they are recognised as the plain views left once
    // labels and pictures are set aside. A new kind of plain view in this row would be counted
    // here too.
    QList<double> hairlineCentres;
    for (QObject* child : cell.contentView()->children()) {
        auto* view = qobject_cast<platform::View*>(child);
        if (view && !qobject_cast<platform::Label*>(child) && !qobject_cast<platform::ImageView*>(child))
            hairlineCentres << view->frame().center().y();
    }
    std::sort(hairlineCentres.begin(), hairlineCentres.end());
    EXPECT_EQ(hairlineCentres, (QList<double> { 0.5, 54.5 }));

    // No top line, and again on the same row: nothing of the earlier pass stays.
    cell.setupAppearance(true);
    // Title, name, picture and one hairline. With the top line there would be five; a pass that
    // did not clear the one before would leave more.
    EXPECT_EQ(cell.contentView()->children().size(), 4);
}

// ---- Description ----

TEST_F(DetailRows, DescriptionHeightIsTheTextPlusTwoPercentPlus64)
{
    EXPECT_DOUBLE_EQ(AboutCell::rowHeight(0), 64);
    // Two percent on top of 400 makes 408, and the fixed 64 brings it to 472. With no text only
    // the 64 remains.
    EXPECT_DOUBLE_EQ(AboutCell::rowHeight(400), 472);
    AboutCell cell;
    EXPECT_DOUBLE_EQ(cell.getHeight(QString()), 64);
    // Outside any table, on the phone, the row measures at the screen's width less 48.
    EXPECT_DOUBLE_EQ(cell.fittingWidth(), 390 - 48);
    const QString text = QStringLiteral("Sun-filled corner loft with open views, ").repeated(12);
    const double height = cell.getHeight(text);
    // Measured again by hand at 342 points, the 390 of the screen less 48, with no limit on the
    // height. This works because getHeight has already put the text into the label.
    const double textHeight
        = cell.fullTextLabel->sizeThatFits(QSizeF(342, std::numeric_limits<double>::max())).height();
    EXPECT_DOUBLE_EQ(height, AboutCell::rowHeight(textHeight));
    // Measuring is not free of side effects: the text stays in the label of the cell that measured
    // it. A row kept for measuring should therefore be a different one from the row on screen.
    EXPECT_EQ(cell.fullTextLabel->text(), text);
    const platform::TextAttributes attributes = cell.fullTextLabel->attributedText().attributesAt(0);
    ASSERT_TRUE(attributes.paragraphStyle);
    EXPECT_DOUBLE_EQ(attributes.paragraphStyle->lineSpacing, 7);
    EXPECT_DOUBLE_EQ(attributes.paragraphStyle->firstLineHeadIndent, 15);
    EXPECT_DOUBLE_EQ(attributes.paragraphStyle->lineHeightMultiple, 1.2);
    // The attributes carry no colour of their own, which leaves the text to take the label's.
    EXPECT_FALSE(attributes.foregroundColor);

    Taps taps;
    cell.aboutCellTapped();
    cell.delegate = &taps;
    place(cell, 390, height);
    cell.show();
    // A tap outside the text counts as much as one on it.
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(taps.about, 1);
}

namespace {

// A table with one description row whose height comes from a row kept aside, as the detail screens do.
struct DescriptionTable : platform::TableViewDataSource, platform::TableViewDelegate
{
    QString text = QStringLiteral("Pre-war classic six with a windowed kitchen, ").repeated(10);
    platform::TableView table;
    // Declared after the table and so destroyed before it, which means the table this cell points
    // to is still there for as long as the cell is.
    AboutCell measuring;
    int heightAsked = 0;

    DescriptionTable(double width)
    {
        table.registerCellClass<AboutCell>(QStringLiteral("AboutCellIdentifier"));
        table.setFrame(QRectF(0, 0, width, 800));
        // Set before the data source and delegate, because the table may ask for heights as soon
        // as it has them, and a cell without a table measures at the screen's width instead.
        measuring.measuringTableView = &table;
        table.setDataSource(this);
        table.setDelegate(this);
        table.show();
        table.layoutIfNeeded();
    }
    int numberOfRows(platform::TableView*, int) override { return 1; }
    platform::TableViewCell* cellForRow(platform::TableView* view, const platform::IndexPath&) override
    {
        auto* cell = dynamic_cast<AboutCell*>(view->dequeueReusableCell(QStringLiteral("AboutCellIdentifier")));
        if (cell)
            cell->setUpAppearance(text);
        return cell;
    }
    // Counts each request, so a test can tell whether the table asked again or kept the height it
    // had.
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override
    {
        ++heightAsked;
        return measuring.getHeight(text);
    }
    // Reads the height the table is using now and does not measure anew, so it stays at the old
    // value until the table has asked again.
    double rowHeight() const { return table.rectForRow(platform::IndexPath(0, 0)).height(); }
};

} // namespace

TEST_F(DetailRows, DescriptionMeasuresAtTheWidthOfItsTableAndAgainWhenItChanges)
{
    // On the phone the table is the screen's width: the same figure as the screen width less 48.
    DescriptionTable phone(390);
    AboutCell outside;
    EXPECT_DOUBLE_EQ(phone.rowHeight(), outside.getHeight(phone.text));

    // In the tablet's inspector pane the text wraps far more than at the screen's width would say.
    useDevice(platform::DeviceProfile::tablet());
    DescriptionTable pane(317);
    EXPECT_DOUBLE_EQ(pane.measuring.fittingWidth(), 317 - 48);
    AboutCell screenWide;
    EXPECT_GT(pane.rowHeight(), screenWide.getHeight(pane.text) + 50);
    auto* shown = dynamic_cast<AboutCell*>(pane.table.cellForRow(platform::IndexPath(0, 0)));
    ASSERT_TRUE(shown);
    const double textHeight
        = shown->fullTextLabel->sizeThatFits(QSizeF(shown->fullTextLabel->frame().width(), 0)).height();
    EXPECT_LE(textHeight, shown->fullTextLabel->frame().height() + 0.5) << "the text is clipped";

    // The pane widens: the row has its height asked again and follows.
    const double narrow = pane.rowHeight();
    pane.table.setFrame(QRectF(0, 0, 600, 800));
    pane.table.layoutIfNeeded();
    // The table may ask for the new height only in a later turn of the event loop, so layout is
    // repeated until the row has shrunk. The wider pane fits more words on a line, which is why a
    // smaller height is the sign to wait for.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        pane.table.layoutIfNeeded();
        return pane.rowHeight() < narrow;
    }));
    AboutCell wide;
    wide.measuringTableView = &pane.table;
    EXPECT_DOUBLE_EQ(pane.rowHeight(), wide.getHeight(pane.text));
    // Once per width: nothing more is asked while the width stays.
    const int asked = pane.heightAsked;
    testsupport::settle({ .layout = &pane.table });
    EXPECT_EQ(pane.heightAsked, asked);
}

// ---- Tax items ----

TEST_F(DetailRows, TaxItemColumnsFollowTheSettingsOfTheLastPass)
{
    TaxInfoItem item(QRectF(0, 0, 300, 30));
    item.layoutIfNeeded();
    // Texts the item shows before anything has been set on it.
    EXPECT_EQ(item.fieldLabel->text(), QStringLiteral("SOMETHING"));
    EXPECT_EQ(item.currentLabel->text(), QStringLiteral("1,234"));
    EXPECT_DOUBLE_EQ(item.stackView->frame().left(), 8);
    // The columns end at the item's right edge, where the item would cut them off.
    EXPECT_DOUBLE_EQ(item.stackView->frame().width(), 292);
    // With a single figure the split is 0.66 to 0.34 of the stack's 292 points: about 192.7 for
    // the name and 99.3 for the figure, of which 91.3 are left after its margins.
    EXPECT_NEAR(item.fieldLabel->frame().width(), 0.66 * 292, 1);
    // Each figure's column keeps 4 points clear on either side, so two figures never run together.
    EXPECT_NEAR(item.currentLabel->frame().width(), 0.34 * 292 - 8, 1);
    EXPECT_TRUE(item.previousLabel->isHiddenView());
    EXPECT_FALSE(item.rule);

    // The settings of the place the item is put, then the second pass.
    item.showBoth = true;
    item.bottomBorder = true;
    item.fieldLabelText = QStringLiteral("Market value");
    item.awakeFromNib();
    item.layoutIfNeeded();
    EXPECT_EQ(item.fieldLabel->text(), QStringLiteral("MARKET VALUE"));
    EXPECT_NEAR(item.currentLabel->frame().width(), 0.17 * 292 - 8, 1);
    EXPECT_NEAR(item.previousLabel->frame().width(), 0.17 * 292 - 8, 1);
    EXPECT_NEAR(item.previousLabel->frame().right(), 292 - 4, 1);
    // The two 4-point margins add up to 8; one point less is accepted because frames are rounded.
    EXPECT_GE(item.previousLabel->frame().left() - item.currentLabel->frame().right(), 7);
    EXPECT_FALSE(item.previousLabel->isHiddenView());
    ASSERT_TRUE(item.rule);
    // Flush with the item's right and bottom edges (a half-point line takes a whole pixel row here).
    EXPECT_DOUBLE_EQ(item.rule->frame().width(), 102);
    EXPECT_DOUBLE_EQ(item.rule->frame().right(), 300);
    EXPECT_DOUBLE_EQ(item.rule->frame().bottom(), 30);
    EXPECT_LE(item.rule->frame().height(), 1);
    // Guards against a second pass adding to the first: another stack or another rule left behind
    // would raise this count.
    EXPECT_EQ(item.findChildren<platform::View*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);

    // A pass must also take away what the settings no longer ask for, so clearing the flag and
    // running it again removes the rule.
    item.bottomBorder = false;
    item.awakeFromNib();
    EXPECT_FALSE(item.rule);
}

TEST_F(DetailRows, TaxItemValuesAndTheGreyOfNA)
{
    TaxInfoItem item(QRectF(0, 0, 300, 30));
    // The colour is noted before the first NA, so the later check compares with the item's real
    // starting colour.
    const QColor normal = item.currentLabel->textColor();
    item.setValue(std::nullopt);
    EXPECT_EQ(item.currentLabel->text(), QStringLiteral("NA"));
    EXPECT_EQ(item.previousLabel->text(), QStringLiteral("NA"));
    EXPECT_EQ(item.currentLabel->textColor(), UIColor::standardGray());
    EXPECT_EQ(item.previousLabel->textColor(), UIColor::standardGray());
    // A pair after "NA" shows in the normal colour again.
    item.setValue(TaxInfoItem::Pair { QStringLiteral("$1.2m"), QStringLiteral("$1.4m") });
    // The pair is ordered previous, then current, so the second value lands in currentLabel. Plain
    // values are put in capitals on the way, turning "$1.4m" into "$1.4M".
    EXPECT_EQ(item.currentLabel->text(), QStringLiteral("$1.4M"));
    EXPECT_EQ(item.previousLabel->text(), QStringLiteral("$1.2M"));
    EXPECT_EQ(item.currentLabel->textColor(), normal);
    EXPECT_EQ(item.previousLabel->textColor(), normal);

    item.setLabel(QStringLiteral("Tax rate (class 2a)"));
    EXPECT_EQ(item.fieldLabel->text(), QStringLiteral("TAX RATE (CLASS 2A)"));

    platform::TextAttributes red;
    red.foregroundColor = QColor(Qt::red);
    item.setAttributedValue(TaxInfoItem::AttributedPair { platform::AttributedString(QStringLiteral("old"), red),
        platform::AttributedString(QStringLiteral("new"), red) });
    // Attributed values use the same order but keep their letters and colours as given: "new"
    // stays in lower case and red.
    EXPECT_EQ(item.currentLabel->text(), QStringLiteral("new"));
    EXPECT_EQ(item.currentLabel->attributedText().attributesAt(0).foregroundColor, QColor(Qt::red));
    item.setAttributedValue(std::nullopt);
    EXPECT_EQ(item.previousLabel->text(), QStringLiteral("NA"));
}

// ---- Area and broker-only rows ----

TEST_F(DetailRows, AreaRowIsTwoHundredEightOverThreeHundredSeventyFiveOfTheWidth)
{
    EXPECT_DOUBLE_EQ(UIConstants::ListingTable::RowHeight::Area(375), 208);
    // 414 * 208 / 375 = 229.632. The height is not rounded, hence the narrow tolerance instead of
    // a whole number.
    EXPECT_NEAR(UIConstants::ListingTable::RowHeight::Area(414), 229.632, 1e-9);
    AreaCell cell;
    place(cell, 375, 208);
    EXPECT_EQ(cell.mapImageView->frame(), QRectF(0, 0, 375, 208));
}

TEST_F(DetailRows, BrokerOnlyRowTellsItsDelegate)
{
    BrokerPrivateTableViewCell cell;
    place(cell, 390, 55);
    cell.show();
    tapMiddle(&cell);
    Taps taps;
    cell.delegate = &taps;
    tapMiddle(&cell);
    // The tap made before the delegate was set is not delivered later; only the second one counts.
    EXPECT_EQ(taps.broker, 1);
}

// ---- Tag bubbles ----

TEST_F(DetailRows, TagBubbleContainerAddsRemovesAndCounts)
{
    TagBubbleContainer empty(QRectF(0, 30, 300, 60), false, QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
    empty.addOverflowLabel();
    empty.layoutIfNeeded();
    ASSERT_TRUE(empty.noTagsLabel());
    EXPECT_FALSE(empty.noTagsLabel()->isHiddenView());
    // An empty container shows its hint and keeps the height it was given, without shrinking to
    // nothing.
    EXPECT_EQ(empty.frame().height(), 60);

    // One row: wide enough for the first two, not for all ten.
    TagBubbleContainer bubbles(QRectF(0, 0, 390, 54), true);
    Taps taps;
    bubbles.delegate = &taps;
    bubbles.addOverflowLabel();
    EXPECT_TRUE(bubbles.addTagWith(QStringLiteral("Favourites"), QStringLiteral("favourites"), TagContext::Standard));
    // Tags are told apart by identifier and not by title: a new title under a known identifier is
    // refused, and the return value says so.
    EXPECT_FALSE(bubbles.addTagWith(QStringLiteral("Again"), QStringLiteral("favourites"), TagContext::Standard));
    EXPECT_TRUE(bubbles.addTagWith(QStringLiteral("Sold"), QStringLiteral("sold"), TagContext::System));
    for (int i = 0; i < 8; ++i)
        bubbles.addTagWith(QStringLiteral("Tag %1").arg(i), QStringLiteral("t%1").arg(i), TagContext::Standard);
    bubbles.layoutIfNeeded();
    // Ten tags went in but the height was announced once, when the container first needed it.
    // Adding more to a single row changes the overflow count and not the height.
    EXPECT_EQ(taps.heights, QList<double> { 54 });
    EXPECT_GT(bubbles.overflow(), 0);
    EXPECT_EQ(bubbles.overflowLabel()->text(), QStringLiteral("+%1 More").arg(bubbles.overflow()));
    // System bubbles cannot be removed by the user; standard ones carry a cross.
    platform::View* system = bubbles.bubbleWith(QStringLiteral("sold"));
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->findChild<platform::Button*>());
    TagBubble* own = bubbles.bubbleWith(QStringLiteral("favourites"));
    ASSERT_TRUE(own);
    ASSERT_TRUE(own->deleteButton());
    // The connection state is forced for the length of the tap, so the outcome does not depend on
    // the network of the machine running the test, and is then released with std::nullopt.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    own->xButtonTapped();
    platform::Reachability::shared().setStatusForTesting(std::nullopt);
    // The delegate is told the identifier, not the title. The bubble has left the container by
    // then, so the pointer held in own is not used again.
    EXPECT_EQ(taps.removed, QStringList { QStringLiteral("favourites") });
    EXPECT_FALSE(bubbles.identifiers().contains(QStringLiteral("favourites")));

    bubbles.removeTagWith(QStringLiteral("sold"));
    for (int i = 0; i < 8; ++i)
        bubbles.removeTagWith(QStringLiteral("t%1").arg(i));
    // The second announcement comes when the last tag goes, and it is 0. The removals before that
    // send nothing, since one row is still needed.
    EXPECT_EQ(taps.heights, (QList<double> { 54, 0 }));
}

// ---- The look: gallery/detail-rows-phone.png and -tablet.png, every row kind in its states ----

namespace {

// Rows stacked one under another on a white sheet as wide as the table, each group under a caption.
class RowSheet
{
public:
    explicit RowSheet(double width)
        : width(width)
    {
        sheet.setBackgroundColor(Qt::white);
        measuring.setFrame(QRectF(0, 0, width, 800));
    }
    // Takes 34 points of the sheet: the text lies from 14 to 28 and the rule on the last point,
    // from 33 to 34, so the next row starts right beneath it.
    void caption(const QString& text)
    {
        auto* label = new platform::Label(text, &sheet);
        label->setFont(UIFont::semiBoldFont(10));
        label->setTextColor(UIColor::standardGray());
        label->setFrame(QRectF(12, y + 14, width - 24, 14));
        auto* rule = new platform::View(&sheet);
        rule->setBackgroundColor(UIColor::standardGray());
        rule->setFrame(QRectF(0, y + 33, width, 1));
        y += 34;
    }
    // Hands the row over to the sheet, which deletes it as its Qt parent, so rows must come from
    // new. Reparenting hides a widget, hence the show(). The row is returned so that the caller
    // can fill it in the same statement; that happens after this layout pass.
    template<class Row> Row* add(Row* row, double height)
    {
        row->setParent(&sheet);
        row->setFrame(QRectF(0, y, width, height));
        row->show();
        row->layoutIfNeeded();
        y += height;
        return row;
    }
    void save(const QString& name)
    {
        // The sheet gets its height last, when y has passed the final row, with 16 points left
        // below. Rows added after saving would not be in the picture.
        sheet.setFrame(QRectF(0, 0, width, y + 16));
        sheet.show();
        testsupport::saveToGallery(&sheet, name);
    }

    double width;
    double y = 0;
    platform::View sheet;
    platform::TableView measuring; // the table a description measures itself in
};

// Values vary with the index so that neighbouring rows differ: index 0 is 10 Thistle Row #2C at
// 850,000 with one bedroom and one bath, index 7 is 59 Thistle Row #9C at 1,725,000 with four
// bedrooms and 1.5 baths.
std::shared_ptr<Property> teaserListing(int index, ListingStatusCode status)
{
    auto property = std::make_shared<Property>(QJsonObject { { QStringLiteral("id"), 900 + index },
        { QStringLiteral("address"), QStringLiteral("%1 Thistle Row #%2C").arg(10 + index * 7).arg(index + 2) },
        { QStringLiteral("nh"), QStringLiteral("Highgate Park") }, { QStringLiteral("listing_price"), 850000 + index * 125000 },
        { QStringLiteral("num_bedrooms"), 1 + index % 4 }, { QStringLiteral("num_baths"), 1 + (index % 3) * 0.5 },
        { QStringLiteral("sqft"), 700 + index * 140 }, { QStringLiteral("sale_or_rental"), QStringLiteral("S") } });
    // The JSON holds no status, so it is set by hand once the property exists.
    property->statusCode = status;
    property->isRental = status == ListingStatusCode::rented; // a sale closes sold
    return property;
}

void saveDetailRows(const platform::DeviceProfile& profile, const QString& name)
{
    useDevice(profile);
    const QSizeF screen = platform::Device::current().screenSize();
    // The phone's table is the screen's width; the tablet's is its inspector pane, 0.31 of the long side.
    const double width = DeviceManager::sharedInstance().iPhone()
        ? screen.width()
        : std::round(0.31 * std::max(screen.width(), screen.height()));
    RowSheet rows(width);

    rows.caption(QStringLiteral("TEASER ROWS: EVERY PILL, AND NONE FOR AN ACTIVE LISTING"));
    using Status = ListingStatusCode;
    const QList<Status> statuses { Status::active, Status::underContract, Status::sold, Status::rented, Status::lead,
        Status::future, Status::temporarilyOffMarket, Status::permanentlyOffMarket };
    for (int i = 0; i < statuses.size(); ++i) {
        auto* row = rows.add(new SimilarListingTableViewCell, SimilarListingTableViewCell::height);
        row->setUpAppearanceForProperty(teaserListing(i, statuses.at(i)));
        // A second pass, because add() laid the row out while it was still empty and the texts and
        // pill have arrived since.
        row->layoutIfNeeded();
    }

    rows.caption(QStringLiteral("STATIONS: ONE ROW OF BADGES, TWO ROWS"));
    Station near;
    near.name = QStringLiteral("23rd St");
    near.distance = QStringLiteral("0.2 mi.");
    near.routes = { QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("R") };
    rows.add(new StationsTableViewCell, UIConstants::ListingTable::RowHeight::StationsOneRow)->setUpAppearance(near);
    Station hub;
    hub.name = QStringLiteral("Moor Square - Union Hall");
    hub.distance = QStringLiteral("0.6 mi.");
    // Eleven routes need two rows on both devices: eight and three on the phone, seven and four in
    // the tablet's pane.
    hub.routes = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("C"),
        QStringLiteral("E"), QStringLiteral("L") };
    auto* twoRows = rows.add(new StationsTableViewCell, UIConstants::ListingTable::RowHeight::StationsTwoRows);
    twoRows->setUpAppearance(hub);

    rows.caption(QStringLiteral("MORE INFO: TEXT, NA, ICON, ONE LINK, A ROW OF LINKS"));
    rows.add(new MoreInfoAndAmenityCell, 55)->setUpAppearance(QStringLiteral("Monthly taxes"), QStringLiteral("$2,373"));
    rows.add(new MoreInfoAndAmenityCell, 55)->setUpAppearance(QStringLiteral("Flip tax"), QStringLiteral("NA"));
    rows.add(new MoreInfoAndAmenityCell, 55)
        ->setUpAppearance(QStringLiteral("Doorman"), UIImage::named(QStringLiteral("doorman")).value_or(QImage()));
    rows.add(new MoreInfoAndAmenityCell, 55)
        ->setUpAppearance(QStringLiteral("Block and lot"), QUrl(QStringLiteral("https://records.example/lot/12")));
    rows.add(new MoreInfoAndAmenityCell, 55)
        ->setUpAppearance(QList<std::pair<QString, QUrl>> {
            { QStringLiteral("Deed"), QUrl(QStringLiteral("https://records.example/deed")) },
            { QStringLiteral("Tax map"), QUrl(QStringLiteral("https://records.example/map")) },
            { QStringLiteral("Permits"), QUrl(QStringLiteral("https://records.example/permits")) } });

    rows.caption(QStringLiteral("DESCRIPTION"));
    const QString text = QStringLiteral(
        "Sun-filled corner two-bedroom with open views over the park, a windowed kitchen with stone counters and a "
        "washer and dryer. The building has a full-time doorman, a gym and a planted roof deck.");
    // The height must be known before the row is added, so a separate cell measures first. Both
    // cells are pointed at the same table because the sheet is not one, and without it they would
    // measure at the screen's width.
    AboutCell measure;
    measure.measuringTableView = &rows.measuring;
    auto* about = rows.add(new AboutCell, measure.getHeight(text));
    about->measuringTableView = &rows.measuring;
    about->setUpAppearance(text);

    rows.caption(QStringLiteral("OPEN HOUSES AND THE VIEW-ALL LINE"));
    rows.add(new OpenHousesTableViewCell, 55)
        ->setUpAppearance(openHouse(QStringLiteral("SAT, JAN 10"), QStringLiteral("11:00 AM"), QStringLiteral("12:30 PM")));
    rows.add(new OpenHousesTableViewCell, 55)
        ->setUpAppearance(openHouse(QStringLiteral("SUN, JAN 11"), QStringLiteral("2:00 PM"), std::nullopt));
    rows.add(new OpenHousesTableViewCell, 55)->setUpAppearance(openHouse(QStringLiteral("TUE, JAN 13"), std::nullopt, std::nullopt));
    rows.add(new OpenHousesTableViewCell, 55)->setUpCenterLabel(QStringLiteral("VIEW ALL 9 OPEN HOUSES"));

    rows.caption(QStringLiteral("LISTING HISTORY"));
    const QList<QJsonObject> history {
        { { QStringLiteral("price"), 2950000 }, { QStringLiteral("status_code"), 100 },
            { QStringLiteral("created_at"), QStringLiteral("2025-10-25T15:10:00.000+0000") } },
        { { QStringLiteral("price"), 2787000 }, { QStringLiteral("status_code"), 100 },
            { QStringLiteral("created_at"), QStringLiteral("2026-02-03T15:10:00.000+0000") } },
        { { QStringLiteral("price"), 2787000 }, { QStringLiteral("status_code"), 240 },
            { QStringLiteral("created_at"), QStringLiteral("2026-12-01T15:10:00.000+0000") } },
    };
    // The first entry is compared with itself, so it shows no change in price or status. After
    // that the second entry differs in price, 2,950,000 to 2,787,000, and the third only in
    // status.
    ListingHistory previous(history.first());
    for (const QJsonObject& json : history) {
        ListingHistory entry(json);
        entry.addRemarks(previous);
        rows.add(new ListingHistoryTableViewCell, UIConstants::ListingTable::RowHeight::Standard)->setUpAppearance(entry);
        // Moved on only after the remarks are made, so each entry is set against the one directly
        // before it.
        previous = entry;
    }
    rows.add(new ListingHistoryTableViewCell, UIConstants::ListingTable::RowHeight::Standard)
        ->setUpCenterLabel(QStringLiteral("NO HISTORY"));

    rows.caption(QStringLiteral("TAX ITEMS: A PAIR, A SINGLE VALUE, NA"));
    auto taxItem = [&](const QString& label, bool both, const std::optional<TaxInfoItem::Pair>& value) {
        auto* item = new TaxInfoItem(QRectF(0, 0, width - 16, 30));
        item->showBoth = both;
        item->bottomBorder = true;
        // Applies the two settings above. It has to come after them, and the label and value are
        // filled in once the columns are arranged.
        item->awakeFromNib();
        item->setLabel(label);
        item->setValue(value);
        // The holder is 34 points high and the item 30, set 2 points down, which leaves the same
        // gap above and below. Moving the item into the holder hides it, so it is shown again at
        // the end.
        auto* holder = rows.add(new platform::View, 34);
        item->setParent(holder);
        item->setFrame(QRectF(0, 2, width - 16, 30));
        item->show();
    };
    taxItem(QStringLiteral("Market value"), true, TaxInfoItem::Pair { QStringLiteral("$1.2m"), QStringLiteral("$1.4m") });
    // With a single value the column for the previous figure is hidden, so its half of the pair is
    // left empty and the figure goes into the second half.
    taxItem(QStringLiteral("Assessed value"), false, TaxInfoItem::Pair { QString(), QStringLiteral("$612k") });
    taxItem(QStringLiteral("Tax rate (class 2a)"), true, std::nullopt);

    rows.caption(QStringLiteral("SORT PANEL"));
    SortPanelCollectionViewController panel;
    panel.sortOptions = { QStringLiteral("MOST EXPENSIVE"), QStringLiteral("LEAST EXPENSIVE"), QStringLiteral("NEWEST"),
        QStringLiteral("BEDROOMS") };
    panel.selectedIndex = 2;
    platform::View* panelView = panel.view();
    // 39 points for each option, so four options need 156. The options are set before this, as the
    // height is taken from their number.
    auto* holder = rows.add(new platform::View, 39.0 * panel.sortOptions.size());
    panelView->setParent(holder);
    panelView->setFrame(QRectF(0, 0, width, 39.0 * panel.sortOptions.size()));
    panelView->show();
    panelView->layoutIfNeeded();
    // Reloaded once the view has its final size, so the cells are built for the width of the
    // sheet.
    panel.collectionView()->reloadData();
    panel.collectionView()->layoutIfNeeded();

    // Checked before saving: if the hub's badges fitted on one row, the picture would no longer
    // show the two-row form its caption promises.
    ASSERT_TRUE(twoRows->hasTwoRows);
    rows.save(name);
    // The view belongs to the controller, so it is taken out of the sheet's tree before either of
    // them is destroyed and is left with one owner.
    panelView->setParent(nullptr);
}

} // namespace

TEST_F(DetailRows, GalleryEveryRowKindOnThePhoneAndTheTablet)
{
    saveDetailRows(platform::DeviceProfile::phone(), QStringLiteral("detail-rows-phone.png"));
    saveDetailRows(platform::DeviceProfile::tablet(), QStringLiteral("detail-rows-tablet.png"));
}

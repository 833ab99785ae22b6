#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/ListingHistoryTableViewCell.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyMoreInfoCell.h"
#include "Veltmoor/Detail/UnitHistoryCollectionViewCell.h"
#include "Veltmoor/Detail/UnitHistoryListView.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Detail/UnitHistorySectionHeader.h"
#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"
#include "Veltmoor/Detail/UnitHistoryView.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "support/Gallery.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include "platform/net/UrlOpener.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using platform::IndexPath;

namespace {

// ---- Fixtures written in the order the lists show them ----

struct Event
{
    // A row of the timeline as a test writes it. The defaults describe a plain event, so {
    // "Listed" } alone is an open node without link or price change. A true terminus is what the
    // rules below turn into a filled circle, and a change of 0 leaves the badge text empty.
    QString title;
    bool terminus = false;
    QJsonArray links = {};
    double change = 0;
};

// Leaves a key out altogether when its argument is nullopt, instead of writing an empty string.
// The link tests depend on that difference: an empty address still shows the title on a disabled
// button, whereas a missing address shows no button title.
QJsonObject historyLink(const std::optional<QString>& text, const std::optional<QString>& url)
{
    QJsonObject json;
    if (text)
        json.insert("link_text", *text);
    if (url)
        json.insert("url", *url);
    return json;
}

// One listing's history; the service sends events and histories oldest first, the lists show them newest
// first, so both are written here as shown and reversed for the JSON.
QJsonObject history(std::optional<qint64> listingId, const QList<Event>& shown, const QString& name = {})
{
    // Events are prepended while walking the display order, which leaves the array oldest first.
    // The counter starts at the number of events, so the first one shown gets the latest date and
    // the highest price. With three events the first shown has price 1203000 and date 2020-03-13,
    // the last 1201000 and 2020-03-11.
    QJsonArray activity;
    int day = int(shown.size());
    for (const Event& event : shown) {
        // The braced list is evaluated from left to right, so the price reads the counter before
        // the date expression lowers it. Moving the "time" entry ahead of "price" would pair each
        // date with the price of the next event.
        activity.prepend(QJsonObject { { "title", event.title }, { "terminus", event.terminus },
            { "links", event.links }, { "price", 1200000 + day * 1000 }, { "pct_change", event.change },
            { "pct_change_text", event.change == 0 ? QString() : QStringLiteral("price change") },
            { "time", QStringLiteral("2020-03-%1").arg(10 + day--) } });
    }
    // Without an id the listings array stays empty but present. That is how a history without a
    // listing is expressed, which the rules treat as one that has no name and cannot be opened.
    QJsonArray listings;
    if (listingId) {
        listings.append(QJsonObject {
            { "id", *listingId }, { "text", name.isEmpty() ? QStringLiteral("12 Quill Lane #%1").arg(*listingId) : name } });
    }
    return QJsonObject { { "activity", activity }, { "listings", listings }, { "sort_date", "2020-03-01" } };
}

// Prepending reverses the histories in the same way as the events inside them, so that the first
// argument written in a test ends up as section 0.
QJsonArray shownFirst(const QList<QJsonObject>& histories)
{
    QJsonArray array;
    for (const QJsonObject& each : histories)
        array.prepend(each);
    return array;
}

// Builds a property whose unit carries the histories. A kind with no histories gets no key at all,
// so a unit with sales alone has no "rentals" entry, which is the condition the selector tests
// rely on. The rental flag sets the listing's own type and is independent of which kinds are
// present: a sale listing may have rentals alone.
std::shared_ptr<Property> listing(qint64 id, bool rental, const QList<QJsonObject>& sales,
    const QList<QJsonObject>& rentals = {})
{
    QJsonObject history;
    if (!sales.isEmpty())
        history.insert("sales", shownFirst(sales));
    if (!rentals.isEmpty())
        history.insert("rentals", shownFirst(rentals));
    return std::make_shared<Property>(QJsonObject { { "id", id }, { "sale_or_rental", rental ? "R" : "S" },
        { "address", "12 Quill Lane" }, { "unit", QJsonObject { { "history", history } } } });
}

// The listing numbered 5: its own sale history of three events, another listing's single sale, and a history
// without a listing; one rental history of its own.
std::shared_ptr<Property> unitWithBothKinds()
{
    // In sales the sections hold 3, 1 and 2 events, six in total; in rentals there is one section
    // with 2. Several tests below count on these numbers, so adding or removing an event here
    // changes their expected results too.
    return listing(5, false,
        { history(5, { { "Sold", true, { historyLink("Recorded closing", "https://records.example/closings/5") } },
                         { "Price changed", false, {}, -1.5 }, { "Listed", false, {}, 2.0 } }),
            history(7, { { "Listed" } }), history(std::nullopt, { { "Listed" }, { "Withdrawn", true } }) },
        { history(5, { { "Rented", true }, { "Listed" } }) });
}

// A list's data source that answers from fixed tables, for the list alone.
class TableSource : public UnitHistoryListViewDataSource
{
public:
    // The two tables are parallel: section 0 has a header title and two rows, section 1 has no
    // title and one row. The section count comes from the titles, not from the headers, so both
    // lists must be kept at the same length.
    QList<std::optional<QString>> headers { QStringLiteral("12 Quill Lane #5"), std::nullopt };
    QList<QStringList> titles { { "Listed", "Sold" }, { "Listed" } };
    UnitHistoryButtonTitle button { QStringLiteral("Open"), true };

    int numberOfSections(UnitHistoryListView*) override { return int(titles.size()); }
    int numberOfItemsInSection(UnitHistoryListView*, int section) override { return int(titles.value(section).size()); }
    QString dateLabel(UnitHistoryListView*, const IndexPath&) override { return QStringLiteral("3/7/19"); }
    QString titleLabel(UnitHistoryListView*, const IndexPath& path) override
    {
        // QList::value gives a default-made element for an index outside the list, so an unknown
        // section or row yields an empty title instead of an out-of-range access. The header
        // lookup below turns into nullopt in the same way.
        return titles.value(path.section).value(path.row);
    }
    QString subtitleLabel(UnitHistoryListView*, const IndexPath&) override { return QStringLiteral("$1,250,000"); }
    UnitHistoryVerticalSeparator verticalSeparator(UnitHistoryListView*, const IndexPath&) override
    {
        return { UIColor::tradewindLight(), UIColor::tradewindLight(), LineStyle::line, true, false };
    }
    UnitHistoryButtonTitle buttonTitle(UnitHistoryListView*, const IndexPath&) override { return button; }
    std::optional<std::pair<QString, bool>> percentChangeDescription(UnitHistoryListView*, const IndexPath&) override
    {
        return std::nullopt;
    }
    std::optional<QString> headerTitle(UnitHistoryListView*, int section) override
    {
        return headers.value(section);
    }
    std::optional<QColor> headerSeparatorColor(UnitHistoryListView*, int section) override
    {
        // The header colours come from the real rule and not from a table, so the list test sees
        // section 0 without separators and section 1 with them, just as a screen would.
        return ListingDetailViewModel::headerSeparatorColor(section);
    }
    std::optional<QColor> headerVerticalSeparatorColor(UnitHistoryListView*, int section) override
    {
        return ListingDetailViewModel::headerVerticalSeparatorColor(section);
    }
};

} // namespace

// ---- The rules both lists draw by ----

TEST(UnitHistoryRules, TimelineOfTheShownListingAndTheUnitsOthers)
{
    // The answers depend on three things: whether the section belongs to the listing being shown,
    // whether the row is the last of its section, and whether the section is the last one. The
    // shown listing is passed as a string id, so the same model can be asked from the point of
    // view of another listing.
    ListingDetailViewModel model(unitWithBothKinds(), {}, {});
    ASSERT_EQ(model.numberOfUnitHistories(), 3);
    const QColor accent = UIColor::tradewindLight();
    const QColor grey = UIColor::lightGray230();
    struct Case
    {
        IndexPath path;
        QColor line, circle;
        LineStyle style;
        bool showLine, fill;
    };
    // Section 0 ends at row 2, where the line leads on to another history: it turns dotted and
    // grey while the node keeps the accent colour. Section 2 ends at row 1, and as nothing
    // follows, its line is not shown. The fill follows the event's terminus flag, hence true for
    // "Sold" at 0,0 and "Withdrawn" at 2,1 and false for the other four.
    const QList<Case> cases {
        // The shown listing's events: accent nodes joined by solid accent lines, the last one dotted grey.
        { { 0, 0 }, accent, accent, LineStyle::line, true, true },
        { { 0, 1 }, accent, accent, LineStyle::line, true, false },
        { { 0, 2 }, grey, accent, LineStyle::dotted, true, false },
        // Another listing's single event: grey, and dotted on to the next history.
        { { 1, 0 }, grey, grey, LineStyle::dotted, true, false },
        // A history without a listing counts as listing 0: grey; the very last event has no line below.
        { { 2, 0 }, grey, grey, LineStyle::line, true, false },
        { { 2, 1 }, grey, grey, LineStyle::dotted, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.section << "," << c.path.row);
        const UnitHistoryVerticalSeparator answer = model.verticalSeparator(c.path, QStringLiteral("5"));
        EXPECT_EQ(answer.lineColor, c.line);
        EXPECT_EQ(answer.circleColor, c.circle);
        // Both sides are converted to the plain enum and then to int, which lets a failed
        // comparison print a number.
        EXPECT_EQ(int(LineStyle::Value(answer.lineStyle)), int(LineStyle::Value(c.style)));
        EXPECT_EQ(answer.showLine, c.showLine);
        EXPECT_EQ(answer.fillCircle, c.fill);
    }
    // Seen from listing 7, its event is the accent one.
    EXPECT_EQ(model.verticalSeparator({ 1, 0 }, QStringLiteral("7")).circleColor, accent);
    EXPECT_EQ(model.verticalSeparator({ 0, 0 }, QStringLiteral("7")).circleColor, grey);

    // A single event that is also the last history's: no line, grey, dotted.
    ListingDetailViewModel single(listing(5, false, { history(5, { { "Listed" } }) }), {}, {});
    // The one row is the first and the last of everything at once. The colour of the connector is
    // grey even though the section belongs to the shown listing, because the end-of-section rule
    // decides the line and ownership decides the node.
    const UnitHistoryVerticalSeparator only = single.verticalSeparator({ 0, 0 }, QStringLiteral("5"));
    EXPECT_FALSE(only.showLine);
    EXPECT_EQ(only.lineColor, grey);
    EXPECT_EQ(int(LineStyle::Value(only.lineStyle)), int(LineStyle::dotted));
}

TEST(UnitHistoryRules, LinkTitleAndItsEnabledFlag)
{
    struct Case
    {
        const char* name;
        QJsonArray links;
        UnitHistoryButtonTitle expected;
    };
    // A title needs both keys to be present, and the flag additionally needs the address to be
    // non-empty. So "Recorded closing" with "" gives the title and false, while the same text with
    // no address gives nullopt and false.
    const QList<Case> cases {
        { "title and address", { historyLink("Recorded closing", "https://records.example/1") },
            { QStringLiteral("Recorded closing"), true } },
        { "empty address", { historyLink("Recorded closing", "") }, { QStringLiteral("Recorded closing"), false } },
        { "no address", { historyLink("Recorded closing", std::nullopt) }, { std::nullopt, false } },
        { "no title", { historyLink(std::nullopt, "https://records.example/1") }, { std::nullopt, false } },
        { "no link", {}, { std::nullopt, false } },
        // Only the first link counts.
        { "second link only", { historyLink(std::nullopt, std::nullopt), historyLink("Other", "https://records.example/2") },
            { std::nullopt, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListingDetailViewModel model(listing(5, false, { history(5, { { "Sold", true, c.links } }) }), {}, {});
        EXPECT_EQ(model.buttonTitle({ 0, 0 }), c.expected);
    }
}

TEST(UnitHistoryRules, HeadersSeparatorsAndTheListingATapOpens)
{
    ListingDetailViewModel model(unitWithBothKinds(), {}, {});
    // Section 0 starts the timeline and has nothing above it to be separated from, so both colours
    // are nullopt there. Sections 1 and 2 get them. The rules are static and look at the section
    // number alone.
    EXPECT_EQ(ListingDetailViewModel::headerSeparatorColor(0), std::nullopt);
    EXPECT_EQ(ListingDetailViewModel::headerVerticalSeparatorColor(0), std::nullopt);
    EXPECT_EQ(ListingDetailViewModel::headerSeparatorColor(1), UIColor::paleGrey());
    EXPECT_EQ(ListingDetailViewModel::headerVerticalSeparatorColor(2), UIColor::lightGray230());
    // The name is the listing's text as it came in the JSON. The words "Listed with" that the
    // header shows in front of it are added later by the list, as the header test further down
    // checks.
    EXPECT_EQ(model.unitActivityListingName(0), QStringLiteral("12 Quill Lane #5"));
    EXPECT_EQ(model.unitActivityListingName(2), std::nullopt);
    // The shown listing and a history without a listing open nothing; another listing opens.
    EXPECT_EQ(model.listingToOpen(0, QStringLiteral("5")), std::nullopt);
    // Section 1 belongs to listing 7, which differs from the shown listing 5, so its id is
    // returned. Section 2 has no listing and therefore nothing to open, although it does not match
    // the shown listing either.
    EXPECT_EQ(model.listingToOpen(1, QStringLiteral("5")), 7);
    EXPECT_EQ(model.listingToOpen(2, QStringLiteral("5")), std::nullopt);

    // Switching to rentals changes every answer, the count of sections included.
    model.salesAndRentalsToggleSelection = ListingTypeClass::rentals;
    EXPECT_EQ(model.numberOfUnitHistories(), 1);
    EXPECT_EQ(model.activityTitle({ 0, 0 }), QStringLiteral("Rented"));
    // The single rental section has two events, so row 1 is now the very last one and loses its
    // line. Under sales the same path was a middle row with a solid accent line.
    EXPECT_FALSE(model.verticalSeparator({ 0, 1 }, QStringLiteral("5")).showLine);
    // A unit with nothing under the choice has no sections.
    ListingDetailViewModel none(listing(5, true, { history(5, { { "Listed" } }) }), {}, {});
    EXPECT_EQ(none.numberOfUnitHistories(), 0);
}

// ---- The event row ----

TEST(UnitHistoryRow, LinkButtonIsOneAndAHalfItsFittedWidthAndEighteenHigh)
{
    UnitHistoryView row;
    row.setFrame(QRectF(0, 0, 375, UnitHistoryView::defaultHeight));
    // No title: hidden, and layout passes leave no size constraints behind.
    row.setButtonTitle(std::nullopt, true);
    // The layout pass is what would create the size constraints. Running it with the button hidden
    // shows that the pass leaves them out when there is no title, and the pointer check below
    // depends on that.
    row.layoutIfNeeded();
    EXPECT_TRUE(row.button->isHiddenView());
    EXPECT_EQ(row.buttonWidthConstraint(), nullptr);

    row.setButtonTitle(QStringLiteral("Recorded closing"), true);
    row.setButtonColor(UIColor::tradewindLight());
    row.layoutIfNeeded();
    // Asks the button for the width its current title needs, without a bounding size. The expected
    // width is taken from the button itself, because the number depends on the font available when
    // the test runs.
    const double fitted = row.button->sizeThatFits(QSizeF()).width();
    ASSERT_NE(row.buttonWidthConstraint(), nullptr);
    EXPECT_DOUBLE_EQ(row.buttonWidthConstraint()->constant(), 1.5 * fitted);
    EXPECT_DOUBLE_EQ(row.buttonHeightConstraint()->constant(), UnitHistoryView::buttonHeight);
    // The widget itself stands on whole points.
    EXPECT_NEAR(row.button->frame().width(), 1.5 * fitted, 0.5);
    EXPECT_DOUBLE_EQ(row.button->frame().height(), 18);
    EXPECT_EQ(row.button->cornerRadius(), 2);
    QColor border = UIColor::tradewindLight();
    border.setAlphaF(0.5);
    EXPECT_EQ(row.button->borderColor(), border);
    EXPECT_TRUE(row.button->isEnabled());

    // A longer title on a later pass updates the same constraints.
    platform::AnchorConstraint* width = row.buttonWidthConstraint();
    row.setButtonTitle(QStringLiteral("Recorded closing document"), false);
    row.layoutIfNeeded();
    EXPECT_EQ(row.buttonWidthConstraint(), width);
    EXPECT_DOUBLE_EQ(width->constant(), 1.5 * row.button->sizeThatFits(QSizeF()).width());
    EXPECT_FALSE(row.button->isHiddenView());
    EXPECT_FALSE(row.button->isEnabled());
    row.setButtonTitle(std::nullopt, false);
    // Clearing the title hides the button at once; no layout pass runs between the call and this
    // check.
    EXPECT_TRUE(row.button->isHiddenView());

    // The tap reaches the closure with the row's button.
    platform::Button* tapped = nullptr;
    row.buttonClosure = [&](platform::Button* button) { tapped = button; };
    row.button->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(tapped, row.button.data());
}

TEST(UnitHistoryRow, NodeLineAndBadge)
{
    UnitHistoryView row;
    row.setFrame(QRectF(0, 0, 375, UnitHistoryView::defaultHeight));
    row.layoutIfNeeded();
    const QColor accent = UIColor::tradewindLight();
    // A ring: white inside, coloured border, and the line drawn at the connector's size.
    row.setConnectorLineViewLineColor(accent, accent, LineStyle::line, true, false);
    EXPECT_EQ(row.circleView->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(row.circleView->borderColor(), accent);
    EXPECT_FALSE(row.lineImageView->isHiddenView());
    EXPECT_FALSE(row.lineImageView->image().isNull());
    // A radius of half the height is what makes the square view a circle, and it is read from the
    // laid-out frame, so the layout pass above has to come first.
    EXPECT_EQ(row.circleView->cornerRadius(), row.circleView->frame().height() / 2);
    // Dotted is another picture than solid.
    const QImage solid = row.lineImageView->image();
    row.setConnectorLineViewLineColor(accent, accent, LineStyle::dotted, true, false);
    EXPECT_NE(row.lineImageView->image(), solid);
    // Filled, and no connector at all.
    row.setConnectorLineViewLineColor(accent, accent, LineStyle::dotted, false, true);
    EXPECT_EQ(row.circleView->backgroundColor(), accent);
    EXPECT_TRUE(row.lineImageView->isHiddenView());
    // A row given a new height draws its line again at that height.
    row.setConnectorLineViewLineColor(accent, accent, LineStyle::line, true, false);
    const QImage before = row.lineImageView->image();
    // The connector is a drawn image, so a taller row needs a new one, otherwise the line would
    // stop short of the next node. 78 is the height the list gives to a row with a long title.
    row.setFrame(QRectF(0, 0, 375, 78));
    row.layoutIfNeeded();
    EXPECT_GT(row.lineImageView->image().height(), before.height());

    // The second argument is the direction: false means a fall, shown in red with the down arrow,
    // and true means a rise, shown in green with the up arrow. The text itself carries no sign, so
    // the colour and the arrow are what tell the two apart.
    row.setDescriptionText(QStringLiteral("1.5% price change"), false);
    EXPECT_FALSE(row.descriptionView->isHiddenView());
    EXPECT_EQ(row.descriptionLabel->textColor(), UIColor::red234());
    EXPECT_EQ(row.descriptionImageView->image(), UIImage::named(QStringLiteral("arrowDown")).value_or(QImage()));
    row.setDescriptionText(QStringLiteral("2.0% price change"), true);
    EXPECT_EQ(row.descriptionLabel->textColor(), UIColor::green219());
    EXPECT_EQ(row.descriptionImageView->image(), UIImage::named(QStringLiteral("arrowUp")).value_or(QImage()));

    // Reuse: back to a white ring, no button, no badge.
    row.setButtonTitle(QStringLiteral("Open"), true);
    // A collection cell is handed to another event later, so whatever an event may leave unset has
    // to be cleared here. Without it a row without a link could show the previous row's button or
    // badge.
    row.resetSubview();
    EXPECT_TRUE(row.descriptionView->isHiddenView());
    EXPECT_TRUE(row.button->isHiddenView());
    EXPECT_EQ(row.circleView->backgroundColor(), QColor(Qt::white));
}

// ---- The detail screen's row ----

TEST(UnitHistoryCell, ViewAllButtonIsFortyFiveOrCollapsedAndTheTapNeedsAClosure)
{
    UnitHistoryTableViewCell cell;
    // A fixed height of 300 makes the split easy to follow: with the button shown the list gets
    // 300 - 45 = 255, and with the button collapsed it gets the full 300.
    cell.setFrame(QRectF(0, 0, 375, 300));
    cell.setupSubview();
    EXPECT_EQ(cell.viewAllButton->titleColor(platform::ControlState::normal), UIColor::tradewindLight());
    cell.showViewAllButton(true);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.viewAllButtonHeightConstraint()->constant(), 45);
    EXPECT_EQ(cell.viewAllButton->frame().height(), 45);
    EXPECT_EQ(cell.unitHistoryListView->frame().height(), 255);
    cell.showViewAllButton(false);
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.viewAllButtonHeightConstraint()->constant(), 0);
    EXPECT_EQ(cell.viewAllButton->frame().height(), 0);
    // The button is collapsed through its height constraint and not by hiding it. The list is laid
    // out against it, and the constant of 0 is what hands the space over.
    EXPECT_FALSE(cell.viewAllButton->isHiddenView());
    EXPECT_EQ(cell.unitHistoryListView->frame().height(), 300);

    cell.viewAllButton->sendActions(platform::ControlEvent::touchUpInside); // no closure: nothing
    int taps = 0;
    cell.viewAllButtonClosure = [&](platform::Button*) { ++taps; };
    cell.viewAllButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(taps, 1);
    cell.showSelectionView(true);
    EXPECT_TRUE(cell.unitHistoryListView->isSelectionViewShown());
}

// ---- The list ----

TEST(UnitHistoryList, RowAndHeaderHeights)
{
    struct Case
    {
        QString title;
        double height;
    };
    // There are two possible heights in these cases. An empty or short title gives 60, and a long
    // one gives 78. The last case shows the cap: a text that would need four or five lines still
    // gets 78, so the height does not grow with the length beyond that.
    const QList<Case> cases {
        { QStringLiteral("Sold"), 60 },
        { QString(), 60 },
        { QStringLiteral("Price changed after a long time on the market"), 78 },
        { QStringLiteral("A title so long that it would need four or five lines if it were given the room to "
                         "run on and on and on"),
            78 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(UnitHistoryListView::estimateCellHeight(c.title), c.height);
    }

    UnitHistoryListView list;
    list.setFrame(QRectF(0, 0, 375, 500));
    // The list is the data source and layout delegate of its own collection view, so its methods
    // can be called directly here without loading or showing anything.
    platform::CollectionView* collection = list.collectionView;
    // Without a data source: empty, zero-sized rows, short headers, empty views.
    EXPECT_EQ(list.numberOfSections(collection), 0);
    EXPECT_EQ(list.numberOfItems(collection, 0), 0);
    EXPECT_EQ(list.sizeForItem(collection, nullptr, { 0, 0 }), QSizeF(0, 0));
    EXPECT_EQ(list.referenceSizeForHeader(collection, nullptr, 0), QSizeF(375, 25));
    EXPECT_EQ(list.cellForItem(collection, { 0, 0 }), nullptr);

    TableSource source;
    // Assigning the source does not start a reload in this test; the calls below simply ask it
    // anew. Section 0 has a title and gets a 55 high header, section 1 has none and keeps the 25
    // that a list without a source also reports.
    list.dataSource = &source;
    EXPECT_EQ(list.referenceSizeForHeader(collection, nullptr, 0), QSizeF(375, 55));
    EXPECT_EQ(list.referenceSizeForHeader(collection, nullptr, 1), QSizeF(375, 25));
    EXPECT_EQ(list.sizeForItem(collection, nullptr, { 0, 1 }), QSizeF(375, 60));

    // The selector's band: shown, the timeline starts 72 lower; hidden, at the top over it.
    list.showSelectionView(true);
    list.layoutIfNeeded();
    EXPECT_EQ(collection->frame().y(), 72);
    list.showSelectionView(false);
    list.layoutIfNeeded();
    EXPECT_EQ(collection->frame().y(), 0);
    // The selector itself stays unhidden. Turning it off moves the timeline up to cover the band,
    // so checks for the selector must use isSelectionViewShown() and not the hidden flag.
    EXPECT_FALSE(list.slideSelectionView->isHiddenView());
}

TEST(UnitHistoryList, FillsRowsAndHeadersAndHandsTheTapsToTheHost)
{
    uitest::ScreenFixture fixture;
    auto* screen = new platform::ViewController;
    fixture.show(screen);
    auto* list = new UnitHistoryListView(screen->view());
    list->setFrame(QRectF(0, 0, 375, 600));
    TableSource source;
    // The link has a title but is disabled, the combination an empty address produces, so one row
    // covers both the grey look and the wiring of the tap.
    source.button = { QStringLiteral("Recorded closing"), false };
    list->dataSource = &source;
    // The results start out empty, so that a closure that ran with section 0 can be told from one
    // that did not run.
    std::optional<IndexPath> linked;
    std::optional<int> header;
    QList<int> toggles;
    list->linkButtonClosure = [&](platform::Button*, const IndexPath& path) { linked = path; };
    list->headerButtonClosure = [&](platform::Button*, int section) { header = section; };
    list->salesRentalsToggleButtonClosure = [&](platform::Button* button, int index) {
        EXPECT_NE(button, nullptr);
        toggles.append(index);
    };
    list->show();
    // Cells and headers exist only after the collection view has reloaded and laid itself out, so
    // these steps and the settling have to precede the lookups by path below.
    list->collectionView->reloadData();
    list->layoutIfNeeded();
    testsupport::settle();

    auto* row = dynamic_cast<UnitHistoryCollectionViewCell*>(list->collectionView->cellForItem({ 0, 1 }));
    ASSERT_TRUE(row);
    // The tag carries the row number within its section, here 1 for the path 0,1.
    EXPECT_EQ(row->unitHistoryView->tag(), 1);
    EXPECT_EQ(row->unitHistoryView->titleLabel->text(), QStringLiteral("Sold"));
    // A disabled link shows, grey.
    EXPECT_FALSE(row->unitHistoryView->button->isHiddenView());
    EXPECT_FALSE(row->unitHistoryView->button->isEnabled());
    EXPECT_EQ(row->unitHistoryView->button->titleColor(platform::ControlState::normal), UIColor::gray233());
    // Sending the action directly reaches the closure even though the button is disabled. The
    // closure gets the full path, section and row, and not just the tag.
    row->unitHistoryView->button->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(linked, IndexPath(0, 1));

    // Header views are looked up by kind and by a path whose row is 0. The casts give null for a
    // missing view or for one of another type, and the assertion below stops the test before
    // either is used.
    auto* titled = dynamic_cast<UnitHistorySectionHeader*>(
        list->collectionView->supplementaryView(platform::CollectionView::elementKindSectionHeader, { 0, 0 }));
    auto* untitled = dynamic_cast<UnitHistorySectionHeader*>(
        list->collectionView->supplementaryView(platform::CollectionView::elementKindSectionHeader, { 1, 0 }));
    ASSERT_TRUE(titled && untitled);
    EXPECT_EQ(titled->label()->text(), QStringLiteral("Listed with 12 Quill Lane #5"));
    // A header with a title can be tapped and one without cannot. The separators follow a
    // different rule, the section number, which is why section 0 hides both and section 1 shows
    // both regardless of their titles.
    EXPECT_TRUE(titled->button()->isEnabled());
    EXPECT_TRUE(titled->topSeparator()->isHiddenView());
    EXPECT_TRUE(titled->verticalSeparator()->isHiddenView());
    EXPECT_TRUE(untitled->label()->isHiddenView());
    EXPECT_FALSE(untitled->button()->isEnabled());
    EXPECT_FALSE(untitled->topSeparator()->isHiddenView());
    EXPECT_FALSE(untitled->verticalSeparator()->isHiddenView());
    EXPECT_EQ(untitled->frame().height(), 25);
    titled->button()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(header, 0);

    // Every pick reaches the host, the one already chosen again included.
    list->slideSelectionViewDidSelect(1);
    list->slideSelectionViewDidSelect(1);
    EXPECT_EQ(toggles, (QList<int> { 1, 1 }));
    EXPECT_EQ(list->selectedListingType, ListingTypeClass::rentals);
    // Moving the selector from code tells nobody.
    list->slideSelectionView->setCurrentSelection(0);
    EXPECT_EQ(toggles.size(), 2);

    // Asked for a kind of view it does not have, the list gives an empty one, says so and goes on.
    const bool logging = DebugManager::isEnabled();
    DebugManager::setEnabled(true);
    const int lines = DebugManager::lineCount();
    EXPECT_EQ(list->viewForSupplementaryElement(
                  list->collectionView, platform::CollectionView::elementKindSectionFooter, { 0, 0 }),
        nullptr);
    EXPECT_EQ(DebugManager::lineCount(), lines + 1);
    DebugManager::setEnabled(logging);
}

// ---- The "UNIT HISTORY" screen ----

namespace {

class UnitHistoryScreen : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // The registry is shared by the whole process. Clearing it first means the factories below
        // work on a fresh registration, whatever an earlier test left there.
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        ASSERT_TRUE(server.isRunning());
        QFile listings(testsupport::testDataPath(u"/market/listings.json"));
        ASSERT_TRUE(listings.open(QIODevice::ReadOnly));
        // The listings go to the server before its address becomes the client's root, so requests
        // made by a screen already find the data. The header test relies on listing 1001 being
        // among them.
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), listings.readAll()).status, 200);
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        // The stack goes first, because its view is shown in the fixture's window. The container
        // and the device profile are put back before the base class finishes, so that a test that
        // opened the tablet does not change the next one.
        navigation.reset();
        fixture.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }
    // Shows the screen for a property and returns it, or null when the factory has no scene. A
    // second call within one test takes down the previous stack and window, so pointers from an
    // earlier call must not be used afterwards.
    UnitHistoryListViewController* open(
        std::shared_ptr<Property> property, const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        navigation.reset();
        fixture.reset();
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        // The fixture has just applied the new profile. Resetting the manager after that and
        // before the factory call keeps an answer from the previous device from deciding how the
        // screen is built.
        DeviceManager::sharedInstance().reset();
        UnitHistoryListViewController* screen = Storyboard::Instantiate::UnitHistory::VC();
        if (!screen)
            return nullptr;
        // The property has to be in place before the controller goes onto the stack and is shown,
        // because the title, the selector and the sections are worked out from it when the view
        // loads.
        screen->property = std::move(property);
        navigation = std::make_unique<platform::NavigationController>(screen);
        fixture->show(navigation.get());
        testsupport::settle();
        return screen;
    }
    // An alert may have been presented by a controller on the stack or by the navigation
    // controller itself, so both are searched. The result is null while no alert is up, which lets
    // waitUntil() poll it.
    AlertController* alert() const
    {
        for (platform::ViewController* shown : navigation->viewControllers()) {
            if (auto* presented = qobject_cast<AlertController*>(shown->presentedViewController()))
                return presented;
        }
        return qobject_cast<AlertController*>(navigation->presentedViewController());
    }

    testsupport::StandInServer server;
    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::NavigationController> navigation;
};

} // namespace

TEST_F(UnitHistoryScreen, SelectorOnlyWhenTheUnitHasBothKinds)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Property> listing;
        bool selector;
        int sections;
    };
    // The selector appears only when the unit has sales and rentals. The third case is the one to
    // remember: a sale listing in a unit with rentals alone starts on sales, gets no selector to
    // switch with, and shows 0 sections.
    const QList<Case> cases {
        { "sales only, a sale", listing(5, false, { history(5, { { "Listed" } }) }), false, 1 },
        { "rentals only, a rental", listing(5, true, {}, { history(5, { { "Listed" } }), history(6, { { "Listed" } }) }),
            false, 2 },
        { "rentals only, a sale", listing(5, false, {}, { history(5, { { "Listed" } }) }), false, 0 },
        { "both, a sale", unitWithBothKinds(), true, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitHistoryListViewController* screen = open(c.listing);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("UNIT HISTORY"));
        EXPECT_EQ(screen->unitHistoryListView->isSelectionViewShown(), c.selector);
        EXPECT_EQ(screen->unitHistoryListView->collectionView->numberOfSections(), c.sections);
        // The selected index is set from the listing's type even when the selector is not shown: 0
        // for a sale, 1 for a rental. The property is passed to open() by copy of the shared
        // pointer, so the case still holds it here.
        EXPECT_EQ(screen->unitHistoryListView->slideSelectionView->getSelectedIndex(), c.listing->isRental ? 1 : 0);
    }

    // Choosing the second option lists the rentals; an index that is no kind changes nothing.
    UnitHistoryListViewController* screen = open(unitWithBothKinds());
    UnitHistoryListView* list = screen->unitHistoryListView;
    list->slideSelectionViewDidSelect(1);
    EXPECT_EQ(list->collectionView->numberOfSections(), 1);
    EXPECT_EQ(screen->titleLabel(list, { 0, 0 }), QStringLiteral("Rented"));
    // Calls the host's closure directly, past the selector, because the selector itself offers no
    // option 7. The screen stays on the rentals chosen just before, with their one section.
    list->salesRentalsToggleButtonClosure(nullptr, 7);
    EXPECT_EQ(list->collectionView->numberOfSections(), 1);
}

TEST_F(UnitHistoryScreen, HeaderTapsOpenTheUnitsOtherListings)
{
    // Listing 1001 of the market is the unit's other sale.
    UnitHistoryListViewController* screen = open(listing(5, false,
        { history(5, { { "Listed" } }), history(1001, { { "Sold", true } }), history(999999, { { "Listed" } }) }));
    ASSERT_TRUE(screen);
    UnitHistoryListView* list = screen->unitHistoryListView;
    // The listing already shown: nothing.
    list->headerButtonClosure(nullptr, 0);
    testsupport::settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    // With no progress display and an unchanged stack, the tap has not begun to load a listing.
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());

    list->headerButtonClosure(nullptr, 1);
    // The listing is fetched before its screen is pushed, so the stack grows some time after the
    // tap. Settling inside the condition lets pending events run between two looks at it.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->viewControllers().size() == 2;
    }));
    auto* opened = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->property->objectId(), QStringLiteral("1001"));
    // Goes back without animation so that the stack is at one controller again. The last check of
    // this test, that a failed load pushes nothing, compares against that size.
    navigation->popViewController(false);
    testsupport::settle();

    // A listing the service does not have: its own reason, never the connection message, and nothing opens.
    list->headerButtonClosure(nullptr, 2);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->alertTitle(), QStringLiteral("OOPS!"));
    EXPECT_FALSE(alert()->message().value_or(QString()).contains(QStringLiteral("CONNECTION")))
        << alert()->message().value_or(QString()).toStdString();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(UnitHistoryScreen, LinkTapsOpenOnlyWebAddresses)
{
    // With recording on, the addresses handed to the opener can be read back as a list. Clearing
    // it first removes what earlier tests may have recorded.
    platform::UrlOpener::shared().setRecording(true);
    platform::UrlOpener::shared().clearRecordedUrls();
    UnitHistoryListViewController* screen = open(listing(5, false,
        { history(5,
            { { "Sold", true, { historyLink("Recorded closing", "https://records.example/closings/5") } },
                { "Listed", false, { historyLink("Empty", "") } }, { "Listed", false, { historyLink("Other", "ftp://records.example/1") } },
                { "Listed", false, { historyLink("Untitled", std::nullopt) } }, { "Listed", false, {} },
                { "Listed", false, { historyLink("App", "veltmoor://listing/5") } },
                { "Listed", false, { historyLink("Mail", "mailto:someone@example.com") } },
                { "Listed", false, { historyLink("Loud", "HTTP://records.example/7") } } }) }));
    ASSERT_TRUE(screen);
    UnitHistoryListView* list = screen->unitHistoryListView;
    // Taps the eight rows in order. Rows 0 and 7 are recorded; the others drop out as an empty
    // address, ftp, no address, no link, an app scheme and mailto. Row 7 is written in capitals,
    // so the scheme is matched without regard to case.
    for (int row = 0; row < 8; ++row)
        list->linkButtonClosure(nullptr, { 0, row });
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(),
        (QList<QUrl> { QUrl(QStringLiteral("https://records.example/closings/5")),
            QUrl(QStringLiteral("HTTP://records.example/7")) }));
    // The empty address shows a disabled button.
    EXPECT_EQ(screen->buttonTitle(list, { 0, 1 }), (UnitHistoryButtonTitle { QStringLiteral("Empty"), false }));
    platform::UrlOpener::shared().setRecording(false);
}

TEST_F(UnitHistoryScreen, TheDetailScreensRowIsWiredToItsViewModel)
{
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9")); // nothing answers; nothing is loaded
    auto screen = std::make_unique<ListingTableViewController>();
    // The property is set before view() is first called, as that call loads the view and lets the
    // screen start its requests. Those are cancelled right after, so that no late failure disturbs
    // the checks.
    screen->property = unitWithBothKinds();
    screen->view()->setFrame(QRectF(0, 0, 390, 844));
    screen->cancelAPIRequests();
    // Decides which sections the table has. It is called by hand because with no reply from a
    // server nothing else here would bring the screen to that state before the cell is asked for.
    screen->determineActivePropertySections(screen->property);
    platform::TableView* table = screen->tableView;
    // The cell is made outside a running table, so the test takes ownership of it. The list
    // pointer below belongs to the cell and ends with it.
    std::unique_ptr<platform::TableViewCell> made(
        screen->cellForRow(table, { int(ListingTableViewController::Section::unitHistory), 0 }));
    auto* cell = dynamic_cast<UnitHistoryTableViewCell*>(made.get());
    ASSERT_TRUE(cell);
    UnitHistoryListView* list = cell->unitHistoryListView;
    // The screen implements several interfaces, so the cast yields the address of its data source
    // part, which is what the list stores.
    EXPECT_EQ(list->dataSource.get(), static_cast<UnitHistoryListViewDataSource*>(screen.get()));
    EXPECT_TRUE(list->isSelectionViewShown());
    // The row lies inside a table that scrolls by itself, so the inner list must not take the
    // scrolling.
    EXPECT_FALSE(list->collectionView->isScrollEnabled());
    EXPECT_EQ(list->slideSelectionView->getSelectedIndex(), 0);
    EXPECT_EQ(cell->viewAllButtonHeightConstraint()->constant(), 0); // six events: no view-all button
    // The closure is set even though the button has no height, so wiring does not depend on the
    // number of events (3 + 1 + 2 = 6 here).
    EXPECT_TRUE(cell->viewAllButtonClosure);
    EXPECT_EQ(list->numberOfSections(list->collectionView), 3);
    // The screen answers by the shared rules, its own listing in the accent colour.
    EXPECT_EQ(screen->verticalSeparator(list, { 0, 0 }).circleColor, UIColor::tradewindLight());
    EXPECT_EQ(screen->verticalSeparator(list, { 1, 0 }).circleColor, UIColor::lightGray230());
    EXPECT_EQ(screen->buttonTitle(list, { 0, 0 }), (UnitHistoryButtonTitle { QStringLiteral("Recorded closing"), true }));
    EXPECT_EQ(screen->headerSeparatorColor(list, 1), UIColor::paleGrey());

    // The selector stores the choice in the view model; an index that is no kind changes nothing.
    list->salesRentalsToggleButtonClosure(nullptr, 7);
    EXPECT_EQ(screen->viewModel().salesAndRentalsToggleSelection, ListingTypeClass::sales);
    list->slideSelectionViewDidSelect(1);
    EXPECT_EQ(screen->viewModel().salesAndRentalsToggleSelection, ListingTypeClass::rentals);
    // The list asks its data source again on this call, so it reports the rentals' one section
    // straight after the choice has been stored.
    EXPECT_EQ(list->numberOfSections(list->collectionView), 1);
    // A tap on the header of the listing shown opens nothing.
    list->headerButtonClosure(nullptr, 0);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
}

TEST_F(UnitHistoryScreen, Gallery)
{
    for (const auto& [device, profile] :
        { std::pair { QStringLiteral("phone"), platform::DeviceProfile::phone() },
            std::pair { QStringLiteral("tablet"), platform::DeviceProfile::tablet() } }) {
        UnitHistoryListViewController* screen = open(unitWithBothKinds(), profile);
        ASSERT_TRUE(screen);
        platform::View* shown = navigation->view();
        // The tablet shows the screen in its inspector pane.
        if (device == QStringLiteral("tablet"))
            shown->setFrame(QRectF(0, 0, 423, 1024));
        // The tablet branch changes the frame after the screen was already laid out, so another
        // round of settling is needed before the picture is taken.
        testsupport::settle();
        testsupport::saveToGallery(shown, QStringLiteral("unit-history-%1.png").arg(device));
    }
}

// ---- The listing's price history ----

TEST(ListingHistoryRow, PriceStatusDateAndTheirFallbacks)
{
    using Status = ListingStatusCode;
    struct Case
    {
        const char* name;
        QJsonObject json;
        std::optional<QString> remark;
        std::optional<QString> price; // none: hidden
        std::optional<QString> status;
        QString date;
    };
    // The status line takes the remark first, then the name of the status code, then "NA". A
    // missing price hides its label, while a missing date shows "NA" instead. So with code 100, no
    // remark and no price the row reads as the active status beside its date.
    const QList<Case> cases {
        { "price and remark", { { "price", 2787000 }, { "status_code", 100 }, { "created_at", "2025-10-25T15:10:00.000+0000" } },
            QStringLiteral("5.00% Price Decrease"), QStringLiteral("$2,787,000"), QStringLiteral("5.00% Price Decrease"),
            QStringLiteral("10/25/2025") },
        { "status without a price", { { "status_code", 100 }, { "created_at", "2025-10-25T15:10:00.000+0000" } },
            std::nullopt, std::nullopt, Status(Status::active).toString(), QStringLiteral("10/25/2025") },
        { "nothing", {}, std::nullopt, std::nullopt, QStringLiteral("NA"), QStringLiteral("NA") },
    };
    ListingHistoryTableViewCell cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same cell serves all cases and is first put into its "no history" state, so each
        // case also checks that setUpAppearance() brings the hidden labels back and hides the
        // centre one.
        cell.setUpCenterLabel(QStringLiteral("NO HISTORY"));
        ListingHistory entry(c.json);
        // The remark is not part of the JSON in these cases; it is set on the entry after parsing,
        // and a nullopt makes the cell fall back to the status.
        entry.remarks = c.remark;
        cell.setUpAppearance(entry);
        EXPECT_TRUE(cell.centerLabel->isHiddenView());
        EXPECT_EQ(cell.priceLabel->isHiddenView(), !c.price);
        if (c.price) {
            EXPECT_EQ(cell.priceLabel->text(), *c.price);
        }
        EXPECT_FALSE(cell.statusLabel->isHiddenView());
        EXPECT_EQ(cell.statusLabel->text(), *c.status);
        EXPECT_FALSE(cell.dateLabel->isHiddenView());
        EXPECT_EQ(cell.dateLabel->text(), c.date);
    }
    cell.setUpCenterLabel(QStringLiteral("NO HISTORY"));
    EXPECT_TRUE(cell.dateLabel->isHiddenView());
    EXPECT_TRUE(cell.priceLabel->isHiddenView());
    EXPECT_TRUE(cell.statusLabel->isHiddenView());
    EXPECT_EQ(cell.centerLabel->text(), QStringLiteral("NO HISTORY"));
    cell.cellTapped(); // no delegate: nothing
}

namespace {

// Stands in for the app's inspector container and counts the requests to go back.
// showInInspector() takes ownership of the controller it is given and deletes it at once, so a
// caller must not touch the controller afterwards.
class InspectorShell : public NavigationManager::Container
{
public:
    int backs = 0;
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { }
    void dismissToPreviousInspectorView() override { ++backs; }
};

// The records are written oldest first, February, May and August, and historyList() returns them
// newest first. The row test therefore expects August in row 0 and February in row 2.
QList<std::shared_ptr<ListingHistory>> threeEntries()
{
    QList<QJsonObject> objects {
        { { "price", 2950000 }, { "status_code", 100 }, { "created_at", "2024-02-01T10:00:00.000+0000" } },
        { { "price", 2800000 }, { "status_code", 100 }, { "created_at", "2024-05-01T10:00:00.000+0000" } },
        { { "price", 2800000 }, { "status_code", 200 }, { "created_at", "2024-08-01T10:00:00.000+0000" } },
    };
    return ListingHistory::historyList(objects);
}

// The listing history screen from its factory on a navigation stack, with three records or none.
struct ShownListingHistory
{
    // The window is made first, with the profile, then the device manager is reset, and only then
    // is the screen built, because whether it gets a close button depends on the device. The
    // history is assigned before the screen is shown. If the factory returns null, screen stays
    // null and the caller must check it before using the rest.
    ShownListingHistory(bool empty, const platform::DeviceProfile& profile)
        : fixture(profile)
    {
        DeviceManager::sharedInstance().reset();
        screen = Storyboard::Instantiate::ListingHistory::VC();
        if (!screen)
            return;
        if (!empty)
            screen->history = threeEntries();
        navigation = std::make_unique<platform::NavigationController>(screen);
        fixture.show(navigation.get());
    }

    // Members are destroyed in reverse order, so the navigation stack goes away before the window
    // that shows it.
    uitest::ScreenFixture fixture;
    ListingHistoryViewController* screen = nullptr;
    std::unique_ptr<platform::NavigationController> navigation;
};

} // namespace

TEST(ListingHistoryScreen, RowsInTheGivenOrderOrNoHistory)
{
    platform::SceneRegistry::shared().clear();
    Storyboard::registerScenes();
    for (const bool empty : { true, false }) {
        ShownListingHistory shown(empty, platform::DeviceProfile::phone());
        ListingHistoryViewController* screen = shown.screen;
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->navBarTitleLabel->text(), QStringLiteral("LISTING HISTORY"));
        EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), nullptr); // no "x" on the phone
        platform::TableView* table = screen->tableView;
        // An empty history still has one row, which carries the "NO HISTORY" text. The number of
        // rows therefore does not tell whether there are records.
        EXPECT_EQ(screen->numberOfRows(table, 0), empty ? 1 : 3);
        std::unique_ptr<platform::TableViewCell> first(screen->cellForRow(table, { 0, 0 }));
        auto* row = dynamic_cast<ListingHistoryTableViewCell*>(first.get());
        ASSERT_TRUE(row);
        // Row 2 does not exist in the empty case, yet the answer is 55 there too: the height does
        // not depend on the content.
        EXPECT_EQ(screen->heightForRow(table, { 0, 2 }), 55);
        if (empty) {
            EXPECT_EQ(row->centerLabel->text(), QStringLiteral("NO HISTORY"));
            EXPECT_TRUE(row->dateLabel->isHiddenView());
        } else {
            // Newest first, as the history list gives them; the screen keeps that order.
            EXPECT_EQ(row->dateLabel->text(), QStringLiteral("08/01/2024"));
            std::unique_ptr<platform::TableViewCell> last(screen->cellForRow(table, { 0, 2 }));
            EXPECT_EQ(dynamic_cast<ListingHistoryTableViewCell*>(last.get())->dateLabel->text(),
                QStringLiteral("02/01/2024"));
        }
        testsupport::saveToGallery(shown.navigation->view(), empty ? QStringLiteral("listing-history-empty-phone.png")
                                             : QStringLiteral("listing-history-phone.png"));
    }
}

TEST(ListingHistoryScreen, CloseButtonOnTheTabletAndDismissOnTheStack)
{
    platform::SceneRegistry::shared().clear();
    Storyboard::registerScenes();
    InspectorShell shell;
    // The manager keeps a pointer to a local object, so it is set back to null before the shell
    // goes out of scope.
    NavigationManager::sharedInstance().setContainer(&shell);
    for (const bool empty : { true, false }) {
        ShownListingHistory shown(empty, platform::DeviceProfile::tablet());
        ListingHistoryViewController* screen = shown.screen;
        ASSERT_TRUE(screen);
        platform::BarButtonItem* close = screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(close, nullptr);
        close->trigger();
        // One shell serves both rounds and its counter is not reset: the empty screen brings it to
        // 1 and the filled one to 2. The count is still 2 after the phone checks below, which
        // shows that nothing else went through the shell.
        EXPECT_EQ(shell.backs, empty ? 1 : 2);
        testsupport::saveToGallery(shown.navigation->view(), empty ? QStringLiteral("listing-history-empty-tablet.png")
                                             : QStringLiteral("listing-history-tablet.png"));
    }
    NavigationManager::sharedInstance().setContainer(nullptr);
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();

    // dismiss(): nothing outside a navigation stack; pops from one.
    ListingHistoryViewController alone;
    // Loads the view without putting the controller on a stack, so dismiss() is tried on a
    // controller that is fully built but has nothing to pop from.
    alone.loadViewIfNeeded();
    alone.dismiss();
    alone.dismissFromiPadInspector(); // the phone: nothing
    EXPECT_EQ(shell.backs, 2);
    uitest::ScreenFixture fixture;
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);
    fixture.show(&navigation);
    auto* pushed = new ListingHistoryViewController;
    navigation.pushViewController(pushed, false);
    // Lets the push finish before the pop is asked for, and the second settling does the same for
    // the pop, so the size read at the end is the final one.
    testsupport::settle();
    pushed->dismiss();
    testsupport::settle();
    EXPECT_EQ(navigation.viewControllers().size(), 1);
}

// ---- The more-info cell ----

TEST(PropertyMoreInfoCell, HeightsLinesAndRebuilding)
{
    using Item = PropertyMoreInfoCell::Item;
    // Without items the height is a tiny positive number and not 0. Otherwise it is 54 plus 45 for
    // each item: 54 + 45 = 99 for one and 54 + 3 * 45 = 189 for three, the height given to the
    // cell below.
    EXPECT_EQ(PropertyMoreInfoCell::cellHeightForInfoItem({}), 0.00001);
    EXPECT_EQ(PropertyMoreInfoCell::cellHeightForInfoItem({ { "a", "b" } }), 99);
    EXPECT_EQ(PropertyMoreInfoCell::cellHeightForInfoItem({ { "a", "b" }, { "c", "d" }, { "e", "f" } }), 189);

    PropertyMoreInfoCell cell;
    cell.setFrame(QRectF(0, 0, 375, 189));
    cell.titleLabel->setText(QStringLiteral("More Info"));
    cell.moreInfoItems = QList<Item> { { "Maintenance", "$2,400" }, { "Tax", "$2,373" }, { "Pets", "allowed" } };
    // Collects the labels made for the items and leaves out the heading, which is a label in the
    // same view. The order is that of the subviews, so the title and value of item n are at 2n and
    // 2n + 1.
    auto labels = [&] {
        QList<platform::Label*> found;
        for (QWidget* child : cell.contentView()->subviews()) {
            if (auto* label = qobject_cast<platform::Label*>(child); label && label != cell.titleLabel)
                found.append(label);
        }
        return found;
    };
    // The second pass repeats the setup on a filled cell. The counts stay the same only if
    // setupAppearance() removes the labels and rules of the previous pass before adding new ones.
    for (int pass = 0; pass < 2; ++pass) {
        cell.setupAppearance();
        cell.layoutIfNeeded();
        cell.contentView()->layoutIfNeeded();
        // Once, not twice: three pairs, four rules (the top one and one before each line).
        const QList<platform::Label*> texts = labels();
        ASSERT_EQ(texts.size(), 6);
        // One heading, four rules and six labels make 11 subviews. The heading is kept through
        // rebuilding and its text stays as written, while the item texts are put in capitals.
        EXPECT_EQ(cell.contentView()->subviews().size(), 1 + 4 + 6);
        EXPECT_EQ(texts[0]->text(), QStringLiteral("MAINTENANCE"));
        EXPECT_EQ(texts[1]->text(), QStringLiteral("$2,400"));
        EXPECT_EQ(texts[5]->text(), QStringLiteral("ALLOWED"));
        EXPECT_EQ(cell.titleLabel->text(), QStringLiteral("More Info"));
        const double heading = cell.titleLabel->frame().center().y();
        EXPECT_DOUBLE_EQ(heading, 32);
        // The lines are 45 apart, counted from the centre of the heading at 32: the first item is
        // centred at 77 and the second, whose title is texts[2], at 122. Values end 18 from the
        // right edge, at 357, and titles start 18 from the left.
        EXPECT_DOUBLE_EQ(texts[0]->frame().center().y(), heading + 45);
        EXPECT_DOUBLE_EQ(texts[2]->frame().center().y(), heading + 90);
        EXPECT_DOUBLE_EQ(texts[1]->frame().right(), 375 - 18);
        EXPECT_DOUBLE_EQ(texts[0]->frame().left(), 18);
    }
    // A missing list of items is treated like an empty one, and it has to clear what the passes
    // above have built, taking the cell from 11 subviews down to 2.
    cell.moreInfoItems = std::nullopt;
    cell.setupAppearance();
    EXPECT_EQ(cell.contentView()->subviews().size(), 2); // the top rule and the heading
}

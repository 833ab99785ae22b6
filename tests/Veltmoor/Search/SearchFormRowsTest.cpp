// The search form's rows on their own, each in a window as the form shows it, with a delegate that
// records what the row reports: the property types, the listing status and activity, the text search,
// the width slider and the location row's card; and the "Search" storyboard's picker scenes.
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Search/ListingStatusTableViewCell.h"
#include "Veltmoor/Search/LocationSearchTableViewCell.h"
#include "Veltmoor/Search/NeighborhoodSearchViewController.h"
#include "Veltmoor/Search/PropertyTypeTableViewCell.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/TextSearchTableViewCell.h"
#include "Veltmoor/Search/VLRangeSlider.h"
#include "VeltmoorUI/Cell/CollectionView/SelectionCollectionViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace Scenes = Constants::ViewControllerIdentifiers;

// A window holding one row at the top of its screen, laid out as the form lays it out.
class SearchFormRows : public ::testing::Test
{
protected:
    // A fatal assertion in here makes GoogleTest skip the test body, while TearDown still runs.
    // The window is shown before the host controller goes in.
    void SetUp() override
    {
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        ui->screen->show();
        host = new platform::ViewController;
        ui->show(host);
        // The clicks are sent to the window's own handle, so the window has to be exposed before a
        // test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    }
    void TearDown() override { ui.reset(); }

    // Takes a new cell and hands the same pointer back, so a test can build and place a row in one
    // expression. The row sits at y 60 and is 390 wide; only its height varies. It is settled
    // last, once the title, the expanded state and the frame are all set, so callers can read
    // frames straight away.
    template<typename Cell> Cell* place(Cell* cell, const QString& title, double height)
    {
        host->view()->addSubview(cell);
        cell->set(title);
        cell->setTitleLayout(TitleLayout::topLeft, true);
        cell->setCellExpanded(true);
        cell->setFrame(QRectF(0, 60, 390, height));
        testsupport::settle({ .layout = cell });
        return cell;
    }

    // A click on the window where `target`'s middle shows, as the display delivers it.
    void click(QWidget* target)
    {
        // An assertion in a void helper returns from the helper alone: a missing target is
        // recorded as a failure and no click is sent, but the calling test carries on.
        ASSERT_TRUE(target);
        const QPoint at = target->mapTo(ui->screen.get(), target->rect().center());
        // The event goes to the window rather than to the target, so whatever lies topmost at that
        // point receives it. A view covering the target would take the click, and the test would
        // notice.
        QTest::mouseClick(ui->screen->windowHandle(), Qt::LeftButton, {}, at);
        testsupport::settle({ .layout = target });
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
    // Set afresh in SetUp for each test and never deleted by this class; place() needs it to be
    // there.
    platform::ViewController* host = nullptr;
};

// ---- Property types

struct TypeReports : PropertyTypeTableViewCellDelegate
{
    // Appended in the order of the calls, so that a test can check the order of the codes as well
    // as their values.
    void propertyTypeCellDidSetPropertyType(PropertyType type, bool toState) override
    {
        codes.append({ type, toState });
    }
    // The flag is kept as it arrives: true when the Rentals button was touched, false for Sales.
    void propertyTypeCellShouldSetSalesButtonsToHidden(bool hidden) override { rentals.append(hidden); }
    QList<std::pair<PropertyType, bool>> codes;
    QList<bool> rentals;
};

// The item number is the position among the visible property types, in section 0; for sales, 1 is
// "Co-op" and 2 is "Townhouse". The result is null when there is no cell at that position or it is
// of another class.
SelectionCollectionViewCell* chip(PropertyTypeTableViewCell* cell, int item)
{
    return qobject_cast<SelectionCollectionViewCell*>(cell->collectionView()->cellForItem({ 0, item }));
}

// The chips the row draws as chosen, by their texts.
QStringList drawnChosen(PropertyTypeTableViewCell* cell)
{
    // Read from the accessibility labels the chips carry, not from the row's codes, so it can
    // disagree with isChosen() when a chip was not redrawn. A chip without a cell is left out,
    // which makes the comparison with the expected list fail.
    QStringList chosen;
    for (int item = 0; item < int(cell->visiblePropertyTypes().size()); ++item) {
        SelectionCollectionViewCell* c = chip(cell, item);
        if (c && c->elementLabel->accessibilityLabel().contains(QStringLiteral("Selected")))
            chosen << c->title;
    }
    return chosen;
}

TEST_F(SearchFormRows, AChipIsChosenWhenAnyOfItsCodesIsInTheSearch)
{
    using PT = PropertyType;
    struct Case
    {
        const char* name;
        ListingTypeClass listingType;
        QSet<PropertyType> codes;
        QStringList chosen;
    };
    // One chip can stand for several codes: condop alone is enough for "Co-op", and either
    // townhouse code for "Townhouse". A code with no chip under the current listing type adds
    // nothing, so rental and condo under sales give just "Condo", while under rentals the rental
    // code has its own chip.
    const QList<Case> cases {
        { "nothing", ListingTypeClass::sales, {}, {} },
        { "condop alone", ListingTypeClass::sales, { PT::condop }, { "Co-op" } },
        { "co-op alone", ListingTypeClass::sales, { PT::coop }, { "Co-op" } },
        { "single-family townhouse alone", ListingTypeClass::sales, { PT::singleFamilyTownhouse }, { "Townhouse" } },
        { "multi-family townhouse alone", ListingTypeClass::sales, { PT::multiFamilyTownhouse }, { "Townhouse" } },
        { "codes nobody picks", ListingTypeClass::sales, { PT::unknown, PT::commercial, PT::land }, {} },
        { "a rental among sales", ListingTypeClass::sales, { PT::rental, PT::condo }, { "Condo" } },
        { "every code, rentals", ListingTypeClass::rentals,
            { PT::condo, PT::condop, PT::singleFamilyTownhouse, PT::rental },
            { "Condo", "Co-op", "Townhouse", "Rental" } },
    };
    auto* cell = place(new PropertyTypeTableViewCell, QStringLiteral("PROPERTY TYPE"), 200);
    // The same cell serves all the cases, so each one replaces both the codes and the listing type
    // before the chips are reloaded; otherwise a choice from the case before could show through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->selectedPropertyTypeCodes = c.codes;
        cell->setCurrentListingType(c.listingType);
        cell->chipsView()->reloadData();
        testsupport::settle({ .layout = cell });
        QStringList answered;
        // Walks the types in the row's order, because the string lists compared below must match
        // in order too.
        for (const VisiblePropertyType& type : cell->visiblePropertyTypes()) {
            if (cell->isChosen(type))
                answered << type.toString();
        }
        EXPECT_EQ(answered, c.chosen);
        EXPECT_EQ(drawnChosen(cell), c.chosen);
    }
}

TEST_F(SearchFormRows, ChipTapsReportEveryCodeAndLeaveTheCodesToTheDelegate)
{
    auto* cell = place(new PropertyTypeTableViewCell, QStringLiteral("PROPERTY TYPE"), 200);
    TypeReports reports;
    cell->delegate = &reports;
    // Just one of the two "Co-op" codes is set, so the tap below has to turn off a code that is
    // not in the set as well as one that is.
    cell->selectedPropertyTypeCodes = { PropertyType::condop };
    cell->setCurrentListingType(ListingTypeClass::sales);
    cell->chipsView()->reloadData();
    testsupport::settle({ .layout = cell });

    // "Co-op" shows chosen for condop alone; a tap turns both its codes off, in order.
    click(chip(cell, 1));
    using Report = std::pair<PropertyType, bool>;
    EXPECT_EQ(reports.codes, (QList<Report> { { PropertyType::coop, false }, { PropertyType::condop, false } }));
    // The row reports the tap but does not edit its own set: condop is still there after being
    // reported off. Updating the codes is the delegate's part.
    EXPECT_EQ(cell->selectedPropertyTypeCodes, QSet<PropertyType> { PropertyType::condop });
    // The chip's drawing does change with the tap, ahead of any change to the codes.
    EXPECT_FALSE(chip(cell, 1)->elementLabel->accessibilityLabel().contains(QStringLiteral("Selected")));
    // Emptied so that the next comparison sees the reports of the second tap alone.
    reports.codes.clear();
    click(chip(cell, 2));
    EXPECT_EQ(reports.codes,
        (QList<Report> {
            { PropertyType::singleFamilyTownhouse, true }, { PropertyType::multiFamilyTownhouse, true } }));
    EXPECT_EQ(cell->selectedPropertyTypeCodes, QSet<PropertyType> { PropertyType::condop });
    // Neither the chip taps nor the setting of the listing type from code, done after the delegate
    // was attached, reached the listing type callback.
    EXPECT_TRUE(reports.rentals.isEmpty());
}

TEST_F(SearchFormRows, SelectorTouchesStoreTheListingTypeAndReportItEveryTime)
{
    auto* cell = place(new PropertyTypeTableViewCell, QStringLiteral("PROPERTY TYPE"), 200);
    // Fatal, because the lines below index both buttons.
    ASSERT_EQ(cell->selectorView()->buttons.size(), 2);
    EXPECT_EQ(cell->selectorView()->buttons[0]->title(platform::ControlState::normal), QStringLiteral("Sales"));
    EXPECT_EQ(cell->selectorView()->buttons[1]->title(platform::ControlState::normal), QStringLiteral("Rentals"));

    // Without a delegate a touch still moves the row to that listing type.
    click(cell->selectorView()->buttons[1]);
    EXPECT_EQ(cell->currentListingType(), ListingTypeClass::rentals);
    EXPECT_EQ(cell->visiblePropertyTypes(), VisiblePropertyType::RentalsTypes());

    TypeReports reports;
    cell->delegate = &reports;
    // The row stands on Rentals after the touch made without a delegate, so this touch is a real
    // change back to Sales.
    click(cell->selectorView()->buttons[0]);
    EXPECT_EQ(cell->currentListingType(), ListingTypeClass::sales);
    click(cell->selectorView()->buttons[1]);
    // Two reports for three touches: the first touch came before the delegate was attached.
    EXPECT_EQ(reports.rentals, (QList<bool> { false, true }));
    EXPECT_EQ(cell->currentListingType(), ListingTypeClass::rentals);
    // Moving the selector from code reports nothing.
    cell->setCurrentListingType(ListingTypeClass::sales);
    EXPECT_EQ(reports.rentals.size(), 2);
    EXPECT_TRUE(reports.codes.isEmpty());
}

// ---- Listing status and activity

struct StatusReports : ListingStatusTableViewCellDelegate
{
    bool listingStatusTableViewCellShouldDisplayVisibleListingStatusAt(
        ListingStatusTableViewCell*, const platform::IndexPath&) override
    {
        // No status counts as chosen, and the setters below ignore what they are told; the tests
        // using this delegate look at names, layout and dates only.
        return false;
    }
    void listingStatusTableViewCellDidSetListingStatusAt(
        ListingStatusTableViewCell*, const platform::IndexPath&, bool) override
    {
    }
    int numberOfStatuses(ListingStatusTableViewCell*) override { return 3; }
    QString listingStatusTableViewCellStatusAt(ListingStatusTableViewCell*, const platform::IndexPath& path) override
    {
        // value() gives an empty string for a row outside the list, where indexing would not be
        // allowed. The count returned by numberOfStatuses has to keep step with these names.
        return QStringList { "Active", "In Contract", "Sold/Rented" }.value(path.row);
    }
    bool listingStatusTableViewCellShouldDisplayActivityTypeAt(
        ListingStatusTableViewCell*, const platform::IndexPath&) override
    {
        return false;
    }
    void listingStatusTableViewCellDidSetActivityTypeAt(
        ListingStatusTableViewCell*, const platform::IndexPath&, bool) override
    {
    }
    int numberOfActivityTypes(ListingStatusTableViewCell*) override { return 2; }
    QString listingStatusTableViewCellActivityTypeAt(
        ListingStatusTableViewCell*, const platform::IndexPath& path) override
    {
        return QStringList { "Listed", "Price Drop" }.value(path.row);
    }
    void listingStatusTableViewCellRequiresDate(ListingStatusTableViewCell*, DateCompletion, bool) override { }
    void listingStatusTableViewCellDidSetDate(
        ListingStatusTableViewCell*, const std::optional<QDateTime>& date, bool isMinimum) override
    {
        // Cut down to the day, so that the time of day in a report does not matter to the
        // comparison. A report without a date stays apart from no report at all.
        dates.append({ date ? std::optional(date->date()) : std::nullopt, isMinimum });
    }
    QList<std::pair<std::optional<QDate>, bool>> dates;
};

TEST_F(SearchFormRows, TypedActivityDatesAreReportedWhenTheyReadWhole)
{
    using Report = std::pair<std::optional<QDate>, bool>;
    struct Case
    {
        std::optional<QString> min;
        std::optional<QString> max;
        QList<Report> reported;
    };
    // At most one date is reported per call. A minimum that reads wins, even beside a readable
    // maximum: 02/01/2020 with 03/01/2020 reports the first alone. The maximum is reported when
    // the minimum is absent or unreadable, as with "xx". Both digits of month and day are needed,
    // so 2/1/2020 is passed over, and so are days and months that do not exist, such as 02/30 and
    // 13/01.
    const QList<Case> cases {
        { "02/01/2020", "03/01/2020", { { QDate(2020, 2, 1), true } } },
        { "xx", "03/01/2020", { { QDate(2020, 3, 1), false } } },
        { "02/01/2020", std::nullopt, { { QDate(2020, 2, 1), true } } },
        { std::nullopt, "12/31/2021", { { QDate(2021, 12, 31), false } } },
        { "2/1/2020", std::nullopt, {} },
        { "02/30/2020", "13/01/2020", {} },
        { "", "", {} },
        { std::nullopt, std::nullopt, {} },
    };
    auto* cell = place(new ListingStatusTableViewCell, QStringLiteral("CURRENT STATUS"), 400);
    StatusReports reports;
    cell->delegate = &reports;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.min.value_or("(none)") + " / " + c.max.value_or("(none)")).toStdString());
        reports.dates.clear();
        // This overload takes the typed texts; the one without arguments, used in the next test,
        // returns the view holding the fields.
        cell->minMaxView(c.min, c.max);
        EXPECT_EQ(reports.dates, c.reported);
    }
    // Without a delegate nothing is reported, and nothing breaks.
    cell->delegate = nullptr;
    cell->minMaxView(QStringLiteral("02/01/2020"), std::nullopt);
}

TEST_F(SearchFormRows, ListingStatusNamesItsFieldsAndGridsAndSpacesTheStatuses)
{
    auto* cell = new ListingStatusTableViewCell;
    StatusReports reports;
    // Attached before the row is placed, so that it can already answer whatever the row asks for
    // during its first layout.
    cell->delegate = &reports;
    place(cell, QStringLiteral("CURRENT STATUS"), 400);
    cell->reloadData();
    testsupport::settle({ .layout = cell });

    EXPECT_EQ(cell->minMaxView()->minTextField->accessibilityIdentifier(),
        QStringLiteral("Listing Activity Minimum Value Input"));
    EXPECT_EQ(cell->minMaxView()->maxTextField->accessibilityIdentifier(),
        QStringLiteral("Listing Activity Maximum Value Input"));

    for (const auto& [tag, prefix] :
        { std::pair { 3, "Listing Status" }, std::pair { 5, "Listing Activity" }, std::pair { 7, "" } }) {
        // A bare view carrying nothing but a tag shows that the prefix is picked by tag: 3 for the
        // statuses, 5 for the activities.
        BaseView view;
        view.setTag(tag);
        EXPECT_EQ(static_cast<BaseViewDelegate*>(cell)->accessibilityPrefixTitle(&view), QLatin1String(prefix)) << tag;
    }
    // The chips carry their grid's prefix.
    auto* status
        = qobject_cast<SelectionCollectionViewCell*>(cell->statusView()->collectionView()->cellForItem({ 0, 0 }));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->elementLabel->accessibilityLabel().startsWith(QStringLiteral("Listing Status Suboption")))
        << status->elementLabel->accessibilityLabel().toStdString();

    // The status grid ends 20 points above its view's bottom; the activity grid fills its view.
    const QRectF statusGrid = cell->statusView()->collectionView()->frame();
    // The grid's frame is in its parent's coordinates, so a status view 120 high would have its
    // grid end at 100.
    EXPECT_EQ(statusGrid.bottom(), cell->statusView()->bounds().height() - 20);
    // A grid collapsed to no height could still end at the right place, so the height is checked
    // as well.
    EXPECT_GT(statusGrid.height(), 0);
    EXPECT_EQ(cell->activityView()->collectionView()->frame().bottom(), cell->activityView()->bounds().height());
}

// ---- Text search

struct TextReports : TextSearchTableViewCellDelegate
{
    void textSearchCellDidSetTextSearchAllWords(bool allWords) override { allWordsReports.append(allWords); }
    void textSearchCellDidUpdateText(const QString& text) override { texts.append(text); }
    void textSearchCellWillBeginEditing() override { }
    QList<bool> allWordsReports;
    QStringList texts;
};

TEST_F(SearchFormRows, AStoredAllWordsChoiceIsReportedOnceAndAnUnsetOneNever)
{
    struct Case
    {
        const char* name;
        std::optional<bool> stored;
        int selected;
        QList<bool> reported;
    };
    // Unset and "any" both show index 0; they differ only in the report, which is absent for unset
    // and false for "any".
    const QList<Case> cases {
        { "unset", std::nullopt, 0, {} },
        { "all of the terms", true, 1, { true } },
        { "any of the terms", false, 0, { false } },
    };
    auto* cell = place(new TextSearchTableViewCell, QStringLiteral("TEXT SEARCH"), 195);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextReports reports;
        cell->delegate = &reports;
        SearchModel search;
        search.setTextSearchTerms(QStringLiteral("garden"));
        search.setTextSearchAllWords(c.stored);
        cell->setUpAppearance(search);
        EXPECT_EQ(reports.allWordsReports, c.reported);
        EXPECT_EQ(cell->slideSelector()->getSelectedIndex(), c.selected);
        EXPECT_EQ(cell->searchTermsBar()->text(), QStringLiteral("garden"));
        // Filling the search bar from the model does not count as the user typing.
        EXPECT_TRUE(reports.texts.isEmpty());
        // The recorder lives for one pass of the loop while the cell lives on, so the pointer is
        // dropped before it dangles.
        cell->delegate = nullptr;
    }
    // Without a delegate the row only shows the choice.
    SearchModel search;
    // The last case left the selector at 0, so finding 1 below proves that the choice was applied
    // without a delegate.
    search.setTextSearchAllWords(true);
    cell->setUpAppearance(search);
    EXPECT_EQ(cell->slideSelector()->getSelectedIndex(), 1);
}

// ---- Width slider

TEST_F(SearchFormRows, WidthSliderCardStacksTheSliderUnderItsLabels)
{
    auto* cell = place(new RangeSliderCell, QStringLiteral("BUILDING WIDTH"), 160);
    cell->minLabel->setText(QStringLiteral("NO MIN"));
    cell->maxLabel->setText(QStringLiteral("50'+"));
    // Settled again because the texts were set after place() had laid the row out.
    testsupport::settle({ .layout = cell });

    EXPECT_EQ(cell->rangeSlider->rangeColor, QColor(0x37, 0xD2, 0xBE));
    const QRectF card = cell->bgView->bounds();
    const QRectF slider = cell->rangeSlider->frame();
    EXPECT_EQ(slider.bottom(), card.height() - 20);
    EXPECT_EQ(slider.left(), 0);
    EXPECT_EQ(slider.right(), card.width());
    for (platform::Label* label : { cell->minLabel, cell->maxLabel }) {
        EXPECT_EQ(label->frame().height(), 14);
        // With a height of 14 and a gap of 7, each label starts 21 above the slider's top.
        EXPECT_EQ(label->frame().bottom(), slider.top() - 7);
    }
    EXPECT_EQ(cell->minLabel->frame().left(), 0);
    EXPECT_EQ(cell->maxLabel->frame().right(), card.width());
    // Back to front: the slider, the minimum label, the maximum label.
    const QObjectList children = cell->bgView->children();
    // Qt keeps child widgets in stacking order, the lowest first. Children that are not widgets
    // are skipped, and the exact comparison below also fails if the card gains another widget.
    QList<QWidget*> stack;
    for (QObject* child : children) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            stack << widget;
    }
    EXPECT_EQ(stack, (QList<QWidget*> { cell->rangeSlider, cell->minLabel, cell->maxLabel }));
}

// ---- Location

TEST_F(SearchFormRows, TheLocationRowShowsTheHeadersCardUnderItsTitle)
{
    auto* cell = new LocationSearchTableViewCell;
    ASSERT_TRUE(cell->searchTableHeaderView);
    SearchTableHeaderView* header = cell->searchTableHeaderView;
    platform::View* card = header->tagListContainerView();
    EXPECT_EQ(cell->getContainerView(), card);
    // The height comes to 249.
    place(cell, QStringLiteral("LOCATION"), 72 + 3 * 40 + 2 * 19 + 19);

    // The card lies in the row's base view, under the title, with the three lists in it across its width.
    EXPECT_EQ(card->parent(), cell->baseView());
    // The header itself stays hidden: the row takes only its card, which now has the row's base
    // view as parent.
    EXPECT_TRUE(header->isHidden());
    EXPECT_GE(card->frame().top(), cell->titleLabel()->frame().bottom());
    EXPECT_GT(card->frame().width(), 300);
    // Carries the bottom edge of the list before, so each list must start at or below it:
    // neighborhoods, then custom boundaries, then buildings, without overlap.
    double y = 0;
    for (TagListView* list :
        { header->neighborhoodsTagListView(), header->customBoundariesTagListView(), header->buildingsTagListView() }) {
        EXPECT_EQ(list->parent(), card);
        EXPECT_FALSE(list->isHidden());
        EXPECT_EQ(list->frame().width(), card->frame().width());
        EXPECT_GE(list->frame().top(), y);
        y = list->frame().bottom();
    }
    // The header goes with the row, its card and lists with it.
    QPointer<platform::View> gone(card);
    // Deleting a QObject takes it off its parent's children, so the window's teardown does not
    // meet the cell again. The QPointer turns null once the card is destroyed, which shows that
    // the card went too.
    delete cell;
    EXPECT_FALSE(gone);
}

// ---- The storyboard

TEST(SearchStoryboard, GivesTheLocationPickers)
{
    // Comes before the lookups, which find their scenes by storyboard name and identifier.
    Storyboard::registerScenes();
    std::unique_ptr<platform::ViewController> neighborhoods(
        StoryboardNames::viewController(StoryboardName::search, Scenes::NeighborhoodSearchViewController));
    // The cast gives null both for a scene that was not created and for one of another class, so
    // this one check covers both.
    EXPECT_TRUE(qobject_cast<NeighborhoodSearchViewController*>(neighborhoods.get()));
    std::unique_ptr<platform::ViewController> boundaries(
        StoryboardNames::viewController(StoryboardName::search, Scenes::CustomBoundaryViewController));
    EXPECT_TRUE(qobject_cast<CustomBoundaryViewController*>(boundaries.get()));
}

} // namespace

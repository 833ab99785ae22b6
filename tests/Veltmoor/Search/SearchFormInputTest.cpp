// The search form's controls as a user works them through the window, on both devices: the yes/no toggles
// of its features and amenities, and the price fields with their number pad.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Search/Amenity.h"
#include "Veltmoor/Search/MinMaxTableViewCell.h"
#include "Veltmoor/Search/SearchFormTableViewRowKeys.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "VeltmoorUI/Cell/CollectionView/AmenityCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/AmenityTableViewCell.h"
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using K = SearchFormTableViewRowKeys;

std::shared_ptr<SearchModel> newDefaultSearch()
{
    std::optional<std::shared_ptr<SearchModel>> result;
    APIClient::sharedClient().createNewDefaultSearch([&](APIResponse<std::shared_ptr<SearchModel>> response) {
        const std::shared_ptr<SearchModel>* value = response.valueIfSuccess();
        result = value ? *value : nullptr;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }, 10000));
    return result.value_or(nullptr);
}

BoolState amenityState(const SearchModel& search, AmenityType type)
{
    for (const auto& amenity : search.amenities())
        if (amenity->type() == type)
            return amenity->state();
    return BoolState::ignore;
}

class SearchFormInput : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "40" }); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        const auto account = server->createUser({ { "email", QStringLiteral("form%1@example.com").arg(++accounts) },
            { "first_name", "Avery" }, { "role", "broker" } });
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        loadRegions();
    }
    void TearDown() override
    {
        ui.reset();
        StandInScreenTest::TearDown();
    }

    // The form on `search` in an active window of the device.
    SearchTableViewController* show(const platform::DeviceProfile& profile, const std::shared_ptr<SearchModel>& search)
    {
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto* form = new SearchTableViewController;
        ui->show(new platform::NavigationController(form));
        form->setSearchModel(search);
        ui->screen->show();
        ui->screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        form->view()->layoutIfNeeded();
        form->tableView()->layoutIfNeeded();
        ui->settle();
        return form;
    }

    template<typename Cell> Cell* rowCell(SearchTableViewController* form, K row)
    {
        const int index = SearchFormTableViewRowKeys::rowFor(row, true);
        form->tableView()->scrollToRow({ 0, index }, platform::TableView::ScrollPosition::top, false);
        form->tableView()->layoutIfNeeded();
        ui->settle();
        return qobject_cast<Cell*>(form->tableView()->cellForRow({ 0, index }));
    }

    void click(QWidget* widget, std::optional<QPointF> at = std::nullopt)
    {
        EXPECT_TRUE(uitest::waitUntilNoTapIsPending(widget));
        uitest::click(widget, at);
        ui->settle();
    }

    static inline int accounts = 0;
    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

// ---- Features and amenities

// Each amenity line's check mark, cross and name clicked through the window, on both devices: the check mark says
// yes, the cross no, the chosen answer clicked again clears it, and a click on the name goes to the control beside
// it as a click on the line's check mark would; a press held on a segment counts as its click. (The toggle of every line is drawn under the line's own views; a
// view that lay over it took every press and the search never heard one.)
TEST_F(SearchFormInput, EveryAmenityToggleAnswersClicksOnItsSegmentsAndItsName)
{
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SCOPED_TRACE(profile.idiom == platform::UserInterfaceIdiom::phone ? "phone" : "tablet");
        const std::shared_ptr<SearchModel> search = newDefaultSearch();
        ASSERT_TRUE(search);
        SearchTableViewController* form = show(profile, search);
        form->amenityCellWillExpand(nullptr, true);
        ui->settle();
        auto* row = rowCell<AmenityTableViewCell>(form, K::kAmenitiesRow);
        ASSERT_TRUE(row);
        const QList<AmenityType>& types = AmenityType::searchTypes();
        ASSERT_GE(types.size(), 6);
        for (int i = 0; i < types.size(); ++i) {
            const AmenityType type = types.at(i);
            SCOPED_TRACE(type.rawValue().toStdString());
            row = rowCell<AmenityTableViewCell>(form, K::kAmenitiesRow);
            ASSERT_TRUE(row);
            AmenityCollectionViewCell* line = nullptr;
            for (auto* candidate : row->buttonCollection->findChildren<AmenityCollectionViewCell*>())
                if (candidate->isVisible() && candidate->amenityType == type)
                    line = candidate;
            ASSERT_TRUE(line);
            // The line within the window: scrolled so that it stands in the middle of the form.
            const QPoint inForm = line->mapTo(form->tableView(), QPoint(0, 0));
            if (inForm.y() < 80 || inForm.y() + line->height() > form->tableView()->height() - 120) {
                form->tableView()->setContentOffset(
                    QPointF(0, form->tableView()->contentOffset().y() + inForm.y() - form->tableView()->height() / 3));
                ui->settle();
            }
            UnselectSegmentedControl* control = line->segmentedControl;
            ASSERT_TRUE(control);
            const QPointF check = control->segmentRect(0).center();
            const QPointF cross = control->segmentRect(1).center();

            click(control, check);
            EXPECT_EQ(amenityState(*form->viewModel().searchModel(), type), BoolState::yes);
            click(control, cross);
            EXPECT_EQ(amenityState(*form->viewModel().searchModel(), type), BoolState::no);
            click(control, cross);
            EXPECT_EQ(amenityState(*form->viewModel().searchModel(), type), BoolState::ignore);
            click(line->titleLabel());
            EXPECT_EQ(amenityState(*form->viewModel().searchModel(), type), BoolState::yes);
            // A press held on the cross before its release (the release stamped most of a second after it).
            QTest::mousePress(uitest::windowHandleOf(control), Qt::LeftButton, {}, uitest::windowPoint(control, cross));
            QTest::mouseRelease(
                uitest::windowHandleOf(control), Qt::LeftButton, {}, uitest::windowPoint(control, cross), 800);
            ui->settle();
            EXPECT_EQ(amenityState(*form->viewModel().searchModel(), type), BoolState::no);
        }
        // What the clicks set is what the search sends and what a save of it keeps: every amenity is now "no".
        const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
        ASSERT_TRUE(edited);
        std::optional<bool> stored;
        APIClient::sharedClient().overwriteSearchStateWithID(
            edited->searchId(), *edited, [&](APIResponse<bool> response) { stored = response.valueIfSuccess() != nullptr; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return stored.has_value(); }, 10000));
        ASSERT_TRUE(*stored);
        std::optional<std::shared_ptr<SearchModel>> reloaded;
        APIClient::sharedClient().requestGetSearchModelForSearchId(
            edited->searchId(), [&](APIResponse<std::shared_ptr<SearchModel>> response) {
                const std::shared_ptr<SearchModel>* value = response.valueIfSuccess();
                reloaded = value ? *value : nullptr;
            });
        ASSERT_TRUE(testsupport::waitUntil([&] { return reloaded.has_value(); }, 10000));
        ASSERT_TRUE(*reloaded);
        for (const AmenityType type : types)
            EXPECT_EQ(amenityState(**reloaded, type), BoolState::no) << type.rawValue().toStdString();
    }
}

// ---- The price fields and their number pad

namespace {

struct PriceFields
{
    MinMaxView* view = nullptr;
    platform::TextField* min = nullptr;
    platform::TextField* max = nullptr;
};

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

bool showsInvalidRange(MinMaxView* view)
{
    return view->bottomMessageLabel && view->bottomMessageLabel->text() == QStringLiteral("Min must be less than max");
}

} // namespace

// A Min typed above the Max, then each way a user has of leaving the number pad, on both devices: the pad goes
// (the Min no longer edits), the fields keep what was typed and the message stays; SHOW refuses the range and
// says why until it is mended. A click into a filled field keeps its value, the caret at its end, so a digit
// typed goes after it.
TEST_F(SearchFormInput, TheNumberPadCanBeLeftWithTheRangeTheWrongWayRoundAndShowRefusesIt)
{
    struct Way
    {
        const char* name;
        std::function<void(SearchTableViewController*, PriceFields&)> leave;
        bool maxEdits; // the way moves the editing to the Max rather than ending it
    };
    // A click on the pad's bar: its items are the previous and next arrows, a space and Done.
    const auto clickBarItem = [&](platform::TextField* field, int index) {
        auto* toolbar = qobject_cast<platform::Toolbar*>(field->inputAccessoryView());
        ASSERT_TRUE(toolbar);
        QWidget* button = toolbar->viewForItem(toolbar->items().value(index));
        ASSERT_TRUE(button && button->isVisible());
        click(button);
    };
    const std::vector<Way> ways {
        { "Done", [&](SearchTableViewController*, PriceFields& f) { clickBarItem(f.min, 3); }, false },
        { "Return", [&](SearchTableViewController*, PriceFields& f) { uitest::key(f.min, Qt::Key_Return); }, false },
        { "Escape", [&](SearchTableViewController*, PriceFields& f) { uitest::key(f.min, Qt::Key_Escape); }, false },
        { "the next arrow", [&](SearchTableViewController*, PriceFields& f) { clickBarItem(f.min, 1); }, true },
        { "a click on the row's title",
            [&](SearchTableViewController*, PriceFields& f) {
                click(f.view->window(), QPointF(f.view->mapTo(f.view->window(), QPoint(-120, f.view->height() / 2))));
            },
            false },
    };
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::tablet(), platform::DeviceProfile::phone() }) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(profile.idiom == platform::UserInterfaceIdiom::phone ? "phone, " : "tablet, ") + way.name);
            const std::shared_ptr<SearchModel> search = newDefaultSearch();
            ASSERT_TRUE(search);
            search->askingPriceRange() = VLRange<qint64>(1'000'000, 3'000'000);
            SearchTableViewController* form = show(profile, search);
            auto* row = rowCell<MinMaxTableViewCell>(form, K::kAskingPriceRow);
            ASSERT_TRUE(row);
            PriceFields f { row->minMaxView(), row->minMaxView()->minTextField, row->minMaxView()->maxTextField };
            ASSERT_TRUE(f.min && f.max);
            ASSERT_EQ(digitsOf(f.min->text()), QStringLiteral("1000000"));

            // A click into the filled Min keeps it; a digit goes after it: $10,000,000, above the Max.
            click(f.min);
            ASSERT_TRUE(f.min->isEditing());
            EXPECT_EQ(digitsOf(f.min->text()), QStringLiteral("1000000"));
            uitest::type(f.min, QStringLiteral("0"));
            ui->settle();
            EXPECT_EQ(digitsOf(f.min->text()), QStringLiteral("10000000"));
            EXPECT_TRUE(showsInvalidRange(f.view));

            way.leave(form, f);
            ui->settle();
            EXPECT_FALSE(f.min->isEditing());
            EXPECT_EQ(f.max->isEditing(), way.maxEdits);
            if (!way.maxEdits)
                EXPECT_FALSE(platform::Keyboard::shared().isVisible());
            platform::TextInput::endEditing(nullptr, false);
            ui->settle();
            EXPECT_EQ(platform::TextInput::current(), nullptr);
            EXPECT_EQ(digitsOf(f.min->text()), QStringLiteral("10000000"));
            EXPECT_TRUE(showsInvalidRange(f.view));

            // SHOW refuses the range, and says why.
            form->applyButtonTapped();
            ui->settle();
            EXPECT_FALSE(form->performingSearch());
            EXPECT_TRUE(qobject_cast<AlertController*>(form->presentedViewController()));
            if (auto* alert = qobject_cast<AlertController*>(form->presentedViewController()))
                EXPECT_EQ(alert->message().value_or(QString()).toLower(), QStringLiteral("min must be less than max"));
            form->platform::ViewController::dismiss(false);
            ui->settle();
        }
    }
}

// ---- The keyboard's scroll of the form, and leaving the form while it runs

// A click into the Min brings the keyboard up and the phone's form starts scrolling the row above it (the
// tablet's pad leaves the row in sight, and its form stays); NEIGHBORHOODS' add, asked for while that scroll
// is under way, leaves the form (its editing ends, the keyboard goes). Back from the
// neighbourhoods, the form shows as it was left, on both devices: its list where it stood at the click, its
// insets given back, the keyboard down. (The scroll ran on under the neighbourhoods to the place it had aimed at
// for the keyboard, and on the phone the keyboard's going left its bottom inset in place: the change of frame
// heard after the hide set the inset again to the height of the keys gone below the screen.)
TEST_F(SearchFormInput, LeftWhileTheKeyboardScrollsItComesBackAsItWasLeft)
{
    const auto advance = [](int ms) {
        testsupport::settle({ .advanceMs = ms, .frameMs = 16, .eventsFirst = true });
    };
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        const bool phone = profile.idiom == platform::UserInterfaceIdiom::phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        const std::shared_ptr<SearchModel> search = newDefaultSearch();
        ASSERT_TRUE(search);
        SearchTableViewController* form = show(profile, search);
        auto* stack = form->navigationController();
        ASSERT_TRUE(stack);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        platform::TableView* table = form->tableView();
        table->setContentOffset(QPointF(0, 0), false);
        advance(100);
        const platform::EdgeInsets insets = table->contentInset();
        auto* row = qobject_cast<MinMaxTableViewCell*>(
            table->cellForRow({ 0, SearchFormTableViewRowKeys::rowFor(K::kAskingPriceRow, true) }));
        ASSERT_TRUE(row && row->minMaxView() && row->minMaxView()->minTextField);
        platform::TextField* min = row->minMaxView()->minTextField;
        ASSERT_TRUE(uitest::waitUntilNoTapIsPending(min));
        uitest::click(min);
        advance(48);
        ASSERT_TRUE(min->isEditing());
        ASSERT_TRUE(platform::Keyboard::shared().isVisible());
        // The tablet's number pad leaves the row in sight: there the form stays under the pointer.
        if (phone)
            ASSERT_TRUE(table->isAnimatingScroll()) << "the row is on its way above the keyboard";
        else
            EXPECT_FALSE(table->isAnimatingScroll()) << "the form moved the row the pad leaves in sight";
        const QPointF left = table->contentOffset();

        // NEIGHBORHOODS' add, as its button asks for it (the button shows once the row is opened).
        form->locationSearchTableViewCellShouldBeginSearch(nullptr, TagListViewType::neighborhoods);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                advance(16);
                return stack->topViewController() != form;
            },
            10000));
        advance(1000);
        EXPECT_FALSE(platform::Keyboard::shared().isVisible());
        platform::View* back = stack->navigationBar()->backButtonView();
        ASSERT_TRUE(back && back->isVisible());
        ASSERT_TRUE(uitest::waitUntilNoTapIsPending(back));
        uitest::click(back);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                advance(16);
                return stack->topViewController() == form && form->view()->isVisible();
            },
            10000));
        advance(1000);

        EXPECT_NEAR(table->contentOffset().y(), left.y(), 0.5);
        EXPECT_EQ(table->contentInset(), insets);
        EXPECT_EQ(table->scrollIndicatorInsets(), insets);
        EXPECT_LE(table->contentOffset().y(), table->maximumContentOffset().y());
        EXPECT_FALSE(platform::Keyboard::shared().isVisible());
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    }
}

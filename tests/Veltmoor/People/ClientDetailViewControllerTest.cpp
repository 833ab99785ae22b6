// A person's card and the group picker: what the card shows per role and per data (groups, "Not Grouped",
// company, phone, picture and overlay), the picker's rows, marks, choices and Done on the card's own data;
// then against the seeded stand-in: an agent moves a client through the picker and the service and the list
// follow, a failed save, a second client of the same name, the client's card of an agent with its call
// prompt, and the discussions button on the tablet.
#include "Veltmoor/People/ClientDetailViewController.h"
#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/People/ClientGroupSelectionTableViewCell.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include "PeopleScreenTest.h"
#include "../Views/CaptionTaps.h"
#include "support/PostedWork.h"
#include "support/Settle.h"

namespace {

using namespace peopletest;
using platform::IndexPath;

// Builds a contact from the same JSON shape the service sends. The user's id is offset from the
// contact's, so contact 7 belongs to user 50007 and a mix-up of the two ids shows. Without a group
// the "list" key is left out altogether, not set to null or zero.
std::shared_ptr<VeltmoorContact> person(int id, std::optional<qint64> group, const QJsonObject& extra = {})
{
    QJsonObject user { { "id", id + 50000 }, { "first_name", "Dana" }, { "last_name", "Ortiz" },
        { "internal_full_name", "Dana Ortiz" }, { "email", "dana@example.com" } };
    // Inserted after the defaults, so a key in `extra` replaces the default of the same name and a
    // new key, such as "company", is added.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        user.insert(it.key(), it.value());
    QJsonObject record { { "id", id }, { "user", user } };
    if (group)
        record.insert("list", QJsonObject { { "id", *group } });
    return std::make_shared<VeltmoorContact>(record);
}

// A card on a phone screen, opened from `list` on `contact`.
struct CardOnScreen
{
    // `card` and `list` are raw pointers: the navigation controller holds the card, and the caller
    // keeps the list. Declare the list before this object in a test, so that it is destroyed after
    // the card that has it as delegate.
    CardOnScreen(VeltmoorUserListViewController* list, std::shared_ptr<VeltmoorContact> contact,
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
        : ui(profile)
    {
        Storyboard::registerScenes();
        DeviceManager::sharedInstance().reset();
        card = new ClientDetailViewController;
        // The contact and the delegate are set before the card is put on screen, because the card
        // fills its fields from both when it is shown.
        card->client = std::move(contact);
        card->delegate = list;
        navigation = std::make_unique<platform::NavigationController>(card);
        ui.show(navigation.get());
        ui.screen->show();
    }
    // Takes the controllers down while the screen fixture still exists. `ui` is declared first and
    // so is destroyed last.
    ~CardOnScreen() { navigation.reset(); }

    // The picker pushed from the card's group row.
    ClientGroupSelectionViewController* openPicker()
    {
        // Goes through a real click on the cover button, then lets the push finish before looking
        // at the top of the stack. The result is null if something else is on top, so callers
        // assert on it.
        uitest::click(card->groupCoverButton());
        uitest::ScreenFixture::settle();
        return qobject_cast<ClientGroupSelectionViewController*>(navigation->topViewController());
    }

    uitest::ScreenFixture ui;
    ClientDetailViewController* card = nullptr;
    std::unique_ptr<platform::NavigationController> navigation;
};

// The list's data the card and the picker read: five groups and their counts.
void fillGroups(VeltmoorUserListViewController& list)
{
    // The names are chosen for the sorting check: "renters" is in small letters and "Not Grouped"
    // would fall mid-list if sorted by name alone. Each value repeats its key as its own id.
    list.clientGroupsByIdentifier = { { 1, { "Buyers", 1 } }, { 2, { "renters", 2 } }, { 3, { "Investors", 3 } },
        { 9, { "Not Grouped", 9 } }, { 5, { "Zeta", 5 } } };
    // Covers the three wordings of a count: 1 for the singular, 12 and 2 for the plural. Groups 3
    // and 5 have no entry at all, which the picker shows as "No Clients".
    list.groupMembershipCount = { { 1, 1 }, { 2, 12 }, { 9, 2 } };
}

// What one picker row showed, copied out of its cell, so it stays valid after the table scrolls on
// or the picker closes.
struct PickerRow
{
    QString name;
    QString count;
    bool checked;
    QString identifier;
};

// Scrolls to each row in turn and reads the cell once the table has settled, so rows beyond the
// visible area are read too. A row without a cell is left out, which shows up as a shorter list
// when names are compared. The table is left scrolled to its last row.
QList<PickerRow> pickerRows(ClientGroupSelectionViewController* picker)
{
    QList<PickerRow> rows;
    platform::TableView* table = picker->groupsTableView();
    for (int r = 0; r < table->numberOfRows(0); ++r) {
        table->scrollToRow(IndexPath { 0, r }, platform::TableView::ScrollPosition::middle, false);
        uitest::ScreenFixture::settle();
        auto* cell = qobject_cast<ClientGroupSelectionTableViewCell*>(table->cellForRow(IndexPath { 0, r }));
        if (!cell)
            continue;
        rows << PickerRow { cell->groupLabel->text(), cell->numberOfMembersLabel->text(), !cell->checkmark->isHidden(),
            cell->accessibilityIdentifier() };
    }
    return rows;
}

QStringList names(const QList<PickerRow>& rows)
{
    QStringList list;
    for (const PickerRow& row : rows)
        list << row.name;
    return list;
}

// Finds a row by the name it shows and leaves the table scrolled there, so the cell can be clicked
// straight away. Use the pointer before scrolling again, for instance through pickerRows. If no
// row matches, the failure is recorded here and null is returned; the caller's assertion then ends
// the test before the null is used.
ClientGroupSelectionTableViewCell* pickerCell(ClientGroupSelectionViewController* picker, const QString& name)
{
    platform::TableView* table = picker->groupsTableView();
    for (int r = 0; r < table->numberOfRows(0); ++r) {
        table->scrollToRow(IndexPath { 0, r }, platform::TableView::ScrollPosition::middle, false);
        uitest::ScreenFixture::settle();
        auto* cell = qobject_cast<ClientGroupSelectionTableViewCell*>(table->cellForRow(IndexPath { 0, r }));
        if (cell && cell->groupLabel->text() == name)
            return cell;
    }
    ADD_FAILURE() << "no picker row " << name.toStdString();
    return nullptr;
}

} // namespace

// ---- The card on its own data

TEST(ClientCard, ShowsWhatThePersonsDataAllowsPerRole)
{
    // One person, role and group list, with what the card must show for them. `user` is laid over
    // the default person, so a case names only the fields that matter to it.
    struct Case
    {
        const char* name;
        Role role;
        std::optional<qint64> group;
        bool listHasNotGrouped;
        QJsonObject user;
        QString title;
        bool groupShown;
        // Expected in both groupId and newClientGroupId, since a card that has just opened holds
        // no pending change. It is -2 where no group could be found or where the role has no group
        // row.
        qint64 groupId;
        QString groupText;
        bool companyShown;
        bool phoneShown;
    };
    // The second and third cases differ only in the list: with group 9 present, a person without a
    // group gets id 9 and "Not Grouped"; with it removed, the id is -2 and the text is empty. The
    // three phone cases show that "unknown" hides the row in whatever case it is written. In the
    // last one the record does carry group 1, yet a client's card ignores it.
    const Case cases[] = {
        { "a client in a group, with company and phone", Role::Broker, 1, true,
            { { "company", "Ortiz Design" }, { "phone", "(212) 555-0134" } }, "CLIENT DETAIL", true, 1, "Buyers", true,
            true },
        { "no group: the list's Not Grouped", Role::Broker, std::nullopt, true, {}, "CLIENT DETAIL", true, 9,
            "Not Grouped", false, false },
        { "no group and no Not Grouped", Role::Broker, std::nullopt, false, {}, "CLIENT DETAIL", true, -2, "", false,
            false },
        { "an empty company", Role::Broker, 1, true, { { "company", "" }, { "phone", "555" } }, "CLIENT DETAIL", true, 1,
            "Buyers", false, true },
        { "phone Unknown", Role::Broker, 1, true, { { "phone", "Unknown" } }, "CLIENT DETAIL", true, 1, "Buyers", false,
            false },
        { "phone UNKNOWN", Role::Broker, 1, true, { { "phone", "UNKNOWN" } }, "CLIENT DETAIL", true, 1, "Buyers", false,
            false },
        { "phone unknown", Role::Broker, 1, true, { { "phone", "unknown" } }, "CLIENT DETAIL", true, 1, "Buyers", false,
            false },
        { "a client's agent", Role::Client, 1, true, { { "company", "Veltmoor Realty" }, { "phone", "555 0101" } },
            "AGENT DETAIL", false, -2, "", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoleSwitch role(c.role);
        VeltmoorUserListViewController list;
        fillGroups(list);
        // Has to happen before the card opens, because the card looks up the fallback group while
        // it is being shown.
        if (!c.listHasNotGrouped)
            list.clientGroupsByIdentifier.remove(9);
        CardOnScreen shown(&list, person(7, c.group, c.user));
        ClientDetailViewController* card = shown.card;
        EXPECT_EQ(card->titleLabel()->text(), c.title);
        EXPECT_EQ(card->clientNameField()->text(), "DANA ORTIZ");
        EXPECT_EQ(card->contactEmailValue()->text(), "dana@example.com");
        EXPECT_EQ(card->conversationsButtonLabel()->text(), "SEE OUR DISCUSSIONS");
        EXPECT_EQ(!card->contactGroupContainer()->isHidden(), c.groupShown);
        EXPECT_EQ(card->groupId, c.groupId);
        EXPECT_EQ(card->newClientGroupId, c.groupId);
        if (c.groupShown) {
            EXPECT_EQ(card->groupLabelField()->text(), c.groupText);
            // The identifier is built from the shown text, so "Buyers" gives "Text Field: Buyers
            // Group". With an empty text the two spaces stay side by side.
            EXPECT_EQ(card->groupLabelField()->accessibilityIdentifier(), "Text Field: " + c.groupText + " Group");
        }
        EXPECT_EQ(!card->contactCompanyContainer()->isHidden(), c.companyShown);
        EXPECT_EQ(!card->contactPhoneContainer()->isHidden(), c.phoneShown);
        // The company's text is compared only when its row is visible. Unlike the name, it is
        // shown as written and not in capitals.
        if (c.companyShown) {
            EXPECT_EQ(card->companyTextField()->text(), c.user.value("company").toString());
        }
        // No picture on file: the initials, drawn at the avatar size.
        EXPECT_EQ(card->clientImageView()->image().size(), QSize(400, 400));
        // Every layout pass keeps the header's overlay at the picture's width over 1.25.
        EXPECT_DOUBLE_EQ(card->transparentOverlayHeightConstraint(), card->clientImageView()->frame().width() / 1.25);
        // The same rule in plain numbers: a picture 100 wide gives 100 / 1.25 = 80. The line above
        // would still hold if the picture changed size; this one would not.
        EXPECT_DOUBLE_EQ(card->transparentOverlayHeightConstraint(), 80);
    }
}

TEST(ClientCard, TheWordsBesideTheDiscussionsButtonOpenTheDiscussionsWithThePerson)
{
    RoleSwitch role(Role::Broker);
    VeltmoorUserListViewController list;
    fillGroups(list);
    CardOnScreen shown(&list, person(7, 1, {}));
    ClientDetailViewController* card = shown.card;
    // The lambda checks what a tap opened and then clears it away, leaving the card uncovered for
    // whatever follows. A failed ASSERT inside it returns from the lambda only, not from the whole
    // test.
    captiontest::expectCaptionActsAsItsButton(card->conversationsButtonLabel(), card->conversationsButton(), [&] {
        auto* stack = qobject_cast<platform::NavigationController*>(card->presentedViewController());
        ASSERT_TRUE(stack);
        auto* inbox = qobject_cast<MessagesViewController*>(stack->viewControllers().value(0));
        ASSERT_TRUE(inbox);
        EXPECT_TRUE(inbox->allMessages);
        // The base class is named on purpose: it takes down what is presented over the card. The
        // card's own dismiss saves a pending group and leaves the card itself.
        card->platform::ViewController::dismiss(false);
        uitest::ScreenFixture::settle();
    });
}

// The header is one picture lightening towards the arc: down its left edge no row steps from the one above
// as the top of a band of another shade would.
TEST(ClientCard, TheHeaderShadesTowardsTheArcWithoutABand)
{
    RoleSwitch role(Role::Broker);
    VeltmoorUserListViewController list;
    fillGroups(list);
    CardOnScreen shown(&list, person(7, 1, {}));
    ClientDetailViewController* card = shown.card;
    uitest::ScreenFixture::settle();
    const QImage page = card->view()->grab().toImage();
    // Turns view units into pixels of the grabbed picture, which may be larger than the view. At a
    // scale of 2, the column 10 units from the left is pixel column 20.
    const double scale = page.height() / card->view()->bounds().height();
    const QRectF veil = card->transparentOverlay()->frame();
    ASSERT_GT(veil.height(), 0);
    const int x = int(10 * scale);
    int steepest = 0;
    int atRow = -1;
    // Starts 20 units above the veil so that its top edge, where a band would begin, lies inside
    // the range, and stops 2 units short of its bottom. With a veil from 100 to 180 at a scale of
    // 2, y runs from 160 to 355 and each pass also reads the row below.
    for (int y = int((veil.top() - 20) * scale); y < int((veil.bottom() - 2) * scale); ++y) {
        const QColor above = page.pixelColor(x, y);
        const QColor below = page.pixelColor(x, y + 1);
        // The step between two rows is the largest change in a single colour channel: from (200,
        // 180, 170) to (203, 178, 170) it is 3. Taking the largest keeps a change in one channel
        // from being averaged away.
        const int step = std::max({ std::abs(above.red() - below.red()), std::abs(above.green() - below.green()),
            std::abs(above.blue() - below.blue()) });
        if (step > steepest) {
            steepest = step;
            atRow = y;
        }
    }
    // Small steps of up to 6 out of 255 pass as part of a smooth shade. The message gives the row
    // and the veil's start in the same pixel units, so a failure at the veil's edge can be told
    // from one elsewhere.
    EXPECT_LE(steepest, 6) << "a step of " << steepest << " at row " << atRow << " (the veil starts at "
                           << veil.top() * scale << ")";
}

TEST(ClientCard, WithoutAPersonTheNameAndEMailAreEmptyAndAClearedChoiceKeepsTheField)
{
    RoleSwitch role(Role::Broker);
    VeltmoorUserListViewController list;
    fillGroups(list);
    // The record has an id and a group but no "user" object, so the group can still be resolved
    // while everything taken from the person is missing.
    auto nobody = std::make_shared<VeltmoorContact>(QJsonObject { { "id", 3 }, { "list", QJsonObject { { "id", 1 } } } });
    CardOnScreen shown(&list, nobody);
    // Qt treats a null string and an empty one as equal, so either passes here.
    EXPECT_EQ(shown.card->clientNameField()->text(), QString());
    EXPECT_EQ(shown.card->contactEmailValue()->text(), QString());
    // With no name there are no initials to draw, so the picture stays null instead of becoming
    // the 400 by 400 drawing a named person gets.
    EXPECT_TRUE(shown.card->clientImageView()->image().isNull());
    EXPECT_EQ(shown.card->groupLabelField()->text(), "Buyers");
    // Setting the pending id does not touch the field by itself; updateGroupField brings the text
    // and its identifier in line with it. The two calls belong together wherever the text is
    // checked.
    shown.card->newClientGroupId = 3;
    shown.card->updateGroupField();
    EXPECT_EQ(shown.card->groupLabelField()->text(), "Investors");
    EXPECT_EQ(shown.card->groupLabelField()->accessibilityIdentifier(), "Text Field: Investors Group");
    // By now the field says "Investors" while the card was opened on "Buyers". Clearing the choice
    // must keep the last text shown, and this order tells that apart from falling back to the
    // starting group.
    shown.card->newClientGroupId = Constants::ContactGroupIDs::Ungrouped;
    shown.card->updateGroupField();
    EXPECT_EQ(shown.card->groupLabelField()->text(), "Investors");
}

// ---- The picker on the card's data

TEST(GroupPicker, OneRowPerGroupNotGroupedLastWithCountsAndTheCardsChoiceMarked)
{
    RoleSwitch role(Role::Broker);
    VeltmoorUserListViewController list;
    fillGroups(list);
    // A sixth and a seventh group: every group has its row.
    list.clientGroupsByIdentifier.insert(6, { QString::fromUtf8("Ärzte 🏥"), 6 });
    list.clientGroupsByIdentifier.insert(7, { "Alpha", 7 });
    // The person is in group 2, so "renters" is the row that must carry the mark.
    CardOnScreen shown(&list, person(7, 2));
    ClientGroupSelectionViewController* picker = shown.openPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->titleLabel()->text(), "SELECT A GROUP");
    const QList<PickerRow> rows = pickerRows(picker);
    // Code-point order: capitals first, then small letters, then "Ä"; "Not Grouped" last.
    EXPECT_EQ(names(rows),
        (QStringList { "Alpha", "Buyers", "Investors", "Zeta", "renters", QString::fromUtf8("Ärzte 🏥"), "Not Grouped" }));
    QStringList counts;
    QStringList checked;
    for (const PickerRow& row : rows) {
        counts << row.count;
        if (row.checked)
            checked << row.name;
        EXPECT_EQ(row.identifier, "Table View Cell: " + row.name);
    }
    // Matched by position with the names above: Buyers has 1, renters 12 and Not Grouped 2. The
    // other four have no entry in the membership counts.
    EXPECT_EQ(counts, (QStringList { "No Clients", "1 Client", "No Clients", "No Clients", "12 Clients", "No Clients",
                          "2 Clients" }));
    EXPECT_EQ(checked, QStringList { "renters" });
    EXPECT_EQ(picker->heightForRow(picker->groupsTableView(), IndexPath { 0, 0 }), 67);
}

TEST(GroupPicker, ChoosingMovesTheMarkAndClosesClearingKeepsItOpenAndDoneAsksForAGroup)
{
    RoleSwitch role(Role::Broker);
    VeltmoorUserListViewController list;
    fillGroups(list);
    CardOnScreen shown(&list, person(7, 1));
    ClientGroupSelectionViewController* picker = shown.openPicker();
    ASSERT_TRUE(picker);

    // The chosen row again: the choice is cleared, the mark goes and the picker stays.
    ClientGroupSelectionTableViewCell* buyers = pickerCell(picker, "Buyers");
    // pickerCell has already reported a missing row; this only stops the test before a null cell
    // is clicked.
    ASSERT_TRUE(buyers);
    uitest::click(buyers);
    uitest::ScreenFixture::settle();
    // A cleared choice is the Ungrouped constant, which is not the same as choosing the "Not
    // Grouped" row with its own id 9. The field goes on showing the old name.
    EXPECT_EQ(shown.card->newClientGroupId, Constants::ContactGroupIDs::Ungrouped);
    EXPECT_EQ(shown.card->groupLabelField()->text(), "Buyers");
    // The closing is delayed, so a picker that is still on top proves little by itself. This asks
    // whether a closing has been scheduled at all.
    EXPECT_FALSE(picker->isDismissalPending());
    uitest::ScreenFixture::settle();
    EXPECT_EQ(shown.navigation->topViewController(), picker);
    for (const PickerRow& row : pickerRows(picker))
        EXPECT_FALSE(row.checked) << row.name.toStdString();
    // Done without a choice asks for one and stays.
    picker->doneButton()->trigger();
    uitest::ScreenFixture::settle();
    auto* ask = qobject_cast<AlertController*>(picker->presentedViewController());
    ASSERT_TRUE(ask);
    EXPECT_EQ(screentest::upperTitle(ask), "PLEASE SELECT A GROUP");
    EXPECT_EQ(screentest::actionTitles(ask), QStringList { "OK" });
    tapAlertButton(ask, "OK");
    EXPECT_EQ(shown.navigation->topViewController(), picker);

    // Another row: the mark moves there, the card shows it, and the picker closes 0.4 s later.
    ClientGroupSelectionTableViewCell* investors = pickerCell(picker, "Investors");
    ASSERT_TRUE(investors);
    uitest::click(investors);
    uitest::ScreenFixture::settle();
    EXPECT_EQ(shown.card->newClientGroupId, 3);
    EXPECT_EQ(shown.card->groupLabelField()->text(), "Investors");
    // The marks are read while the picker is still up, inside the 0.4 s before it closes. Slow
    // steps added between the click and the check of the top controller below would let it close
    // too early for them.
    QStringList checked;
    for (const PickerRow& row : pickerRows(picker))
        if (row.checked)
            checked << row.name;
    EXPECT_EQ(checked, QStringList { "Investors" });
    EXPECT_EQ(shown.navigation->topViewController(), picker);
    // Polls instead of sleeping for a fixed time, and settles on each try so that the closing
    // animation can move on.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        uitest::ScreenFixture::settle();
        return shown.navigation->topViewController() == shown.card;
    }));

    // Offline, a tap changes nothing and nothing closes.
    picker = shown.openPicker();
    ASSERT_TRUE(picker);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // The picker is told of the change directly, so it has taken in the offline state before the
    // tap.
    picker->networkStatusChanged();
    ClientGroupSelectionTableViewCell* zeta = pickerCell(picker, "Zeta");
    ASSERT_TRUE(zeta);
    uitest::click(zeta);
    // Checked right after the tap, while a scheduled closing would still be pending, and again
    // through the top controller after settling.
    EXPECT_FALSE(picker->isDismissalPending());
    uitest::ScreenFixture::settle();
    EXPECT_EQ(shown.card->newClientGroupId, 3);
    EXPECT_EQ(shown.navigation->topViewController(), picker);
    // Reachability is shared by the whole process. Ending the override here keeps the offline
    // state out of the next steps and later tests.
    platform::Reachability::shared().setStatusForTesting(std::nullopt);
    // Done with a choice closes.
    picker->doneButton()->trigger();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        uitest::ScreenFixture::settle();
        return shown.navigation->topViewController() == shown.card;
    }));
}

// ---- Against the stand-in

class ClientCardOnTheService : public PeopleScreens
{
};

TEST_F(ClientCardOnTheService, TheAgentMovesAClientThroughThePickerAndTheServiceAndTheListFollow)
{
    // A client with a company, a phone and an account of their own, who asked for the agent: the agent
    // sees her record once both have asked.
    const auto dana = server->createUser({ { "email", "dana.ortiz@example.com" }, { "role", "user" },
        { "first_name", "Dana" }, { "last_name", "Ortiz" }, { "internal_full_name", "Dana Ortiz" },
        { "company", "Ortiz Design" }, { "phone", "(212) 555-0134" } });
    // Dana's half of the connection, sent with her own token. The agent's half is the request to
    // /api/clients below, and both are needed before her record appears in the agent's list.
    ASSERT_EQ(server->request("POST", "/invite_agent",
                        QJsonDocument(QJsonObject { { "invitation",
                                          QJsonObject { { "friend_email", agentEmail }, { "notes", "" } } } })
                            .toJson(),
                        { { "authorization", dana.token.toUtf8() }, { "content-type", "application/json" } })
                  .status,
        200);
    signIn(agentEmail);
    const QHash<QString, qint64> groups = serviceGroups();
    ASSERT_EQ(call("POST", "/api/clients",
                  { { "name", "Dana Ortiz" }, { "email", "dana.ortiz@example.com" }, { "message", "Hello" },
                      { "list_id", groups.value("Investors") } })
                  .status,
        200);
    // Both passes use the same server, so the second starts from what the first saved: Dana goes
    // from Investors to Renters on the phone and back to Investors on the tablet.
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = openList(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        // The starting group is asked of the service instead of assumed, and the target is
        // whichever of the two groups she is not in. That makes every pass a real move.
        const qint64 from = serviceClientGroups().value("dana.ortiz@example.com");
        const qint64 to = from == groups.value("Investors") ? groups.value("Renters") : groups.value("Investors");
        // Both counts are taken before the card opens. A group without an entry reads as 0, so the
        // sums after the move still work out.
        const int fromCount = list->groupMembershipCount.value(from);
        const int toCount = list->groupMembershipCount.value(to);
        // The same path is used again after the save, so the check there relies on the move
        // leaving Dana in her row.
        const std::optional<IndexPath> path = pathOf(list, "dana.ortiz@example.com");
        ASSERT_TRUE(path);
        list->clientsTable()->tapRow(*path);
        auto* card = waitForTop<ClientDetailViewController>();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->titleLabel()->text(), "CLIENT DETAIL");
        EXPECT_EQ(card->clientNameField()->text(), "DANA ORTIZ");
        EXPECT_EQ(card->companyTextField()->text(), "Ortiz Design");
        EXPECT_EQ(card->contactPhoneTextField()->text(), "(212) 555-0134");
        EXPECT_EQ(card->groupLabelField()->text(), list->clientGroupsByIdentifier.value(from).name);
        save("client-card-" + device() + ".png");

        uitest::click(card->groupCoverButton());
        auto* picker = waitForTop<ClientGroupSelectionViewController>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(names(pickerRows(picker)), (QStringList { "Buyers", "Investors", "Renters", "past clients", "Not Grouped" }));
        save("group-picker-" + device() + ".png");
        ClientGroupSelectionTableViewCell* target = pickerCell(picker, list->clientGroupsByIdentifier.value(to).name);
        ASSERT_TRUE(target);
        uitest::click(target);
        // It must be the very card that opened the picker, not a fresh one, because the pending
        // choice lives in that object.
        ASSERT_EQ(waitForTop<ClientDetailViewController>(), card);
        EXPECT_EQ(card->groupLabelField()->text(), list->clientGroupsByIdentifier.value(to).name);
        // Nothing is saved before the agent leaves the card.
        EXPECT_EQ(serviceClientGroups().value("dana.ortiz@example.com"), from);

        card->navigationItem()->leftBarButtonItem()->trigger();
        // The card gives way to the list only once the save has been answered, so the service can
        // be asked right after this without a further wait.
        ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
        EXPECT_EQ(serviceClientGroups().value("dana.ortiz@example.com"), to);
        EXPECT_EQ(list->contactAt(*path)->groupId, to);
        // One client leaves one group and joins the other, so the two counts change by one each
        // and their total stays the same.
        EXPECT_EQ(list->groupMembershipCount.value(from), fromCount - 1);
        EXPECT_EQ(list->groupMembershipCount.value(to), toCount + 1);
        EXPECT_FALSE(alert());
        // Drops this pass's controllers before openList builds the next screen. `list`, `card` and
        // `picker` must not be used after this.
        navigation.reset();
    }
}

TEST_F(ClientCardOnTheService, ChoosingTheStartingGroupAgainSavesNothing)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    const std::optional<IndexPath> path = pathOf(list, "jordan.lee@example.com");
    ASSERT_TRUE(path);
    const std::shared_ptr<VeltmoorContact> jordan = list->contactAt(*path);
    // Any request for this client would fail and say so.
    server->setFault("/api/clients/" + jordan->objectId(), QJsonObject { { "status", 500 } });
    list->clientsTable()->tapRow(*path);
    auto* card = waitForTop<ClientDetailViewController>();
    ASSERT_TRUE(card);
    const qint64 start = card->groupId;
    // Moves the choice away and back again, so what is tested is the comparison of the final
    // choice with the starting group, not merely a card nobody touched.
    card->newClientGroupId = serviceGroups().value("Renters");
    card->updateGroupField();
    card->newClientGroupId = start;
    card->updateGroupField();
    card->dismissFromNavBar();
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
    // An attempt to save would have met the fault set above and raised the failure alert, so no
    // alert means no request was made.
    EXPECT_FALSE(alert());
}

TEST_F(ClientCardOnTheService, AFailedSaveSaysSoAndOKClosesTheCardWithTheOldGroup)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    const std::optional<IndexPath> path = pathOf(list, "theo.brandt@example.com");
    ASSERT_TRUE(path);
    const std::shared_ptr<VeltmoorContact> theo = list->contactAt(*path);
    const std::optional<qint64> before = theo->groupId;
    // A copy by value, so it keeps the old counts whatever the list does to its own afterwards.
    const QHash<qint64, int> counts = list->groupMembershipCount;
    server->setFault("/api/clients/" + theo->objectId(), QJsonObject { { "status", 500 } });
    list->clientsTable()->tapRow(*path);
    auto* card = waitForTop<ClientDetailViewController>();
    ASSERT_TRUE(card);
    card->newClientGroupId = serviceGroups().value("Buyers");
    card->updateGroupField();
    card->dismissFromNavBar();
    AlertController* failed = waitForAlert();
    ASSERT_TRUE(failed);
    EXPECT_EQ(screentest::upperTitle(failed), "FAILED TO SAVE CHANGES, PLEASE TRY AGAIN MOMENTARILY.");
    EXPECT_EQ(screentest::actionTitles(failed), QStringList { "OK" });
    // The card stays beneath the alert until OK is tapped; only that action closes it.
    EXPECT_EQ(navigation->topViewController(), card);
    screentest::runAction(failed, "OK");
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
    // `theo` is the entry held by the list itself, so this checks that the failed save did not
    // leave the new group behind in memory.
    EXPECT_EQ(theo->groupId, before);
    EXPECT_EQ(list->groupMembershipCount, counts);
    // The contact's group is optional, while the service's answer is a plain number. A contact
    // without a group is compared as -1.
    EXPECT_EQ(serviceClientGroups().value("theo.brandt@example.com"), before.value_or(-1));

    // A group of another agent is refused the same way.
    server->clearFaults();
    const auto other = server->createUser({ { "email", "other.agent@agents.example" }, { "role", "broker" },
        { "first_name", "Other" }, { "last_name", "Agent" } });
    // Read with the other agent's token, so the ids that come back belong to that agent and not to
    // the one signed in.
    const auto lists = server->request("GET", "/api/lists", {}, { { "authorization", other.token.toUtf8() } });
    const qint64 foreign = QJsonDocument::fromJson(lists.body).array().first()["id"].toInteger();
    // toInteger gives 0 when the list is empty or the id is missing. Without this check the test
    // could go on with 0 as the group and fail for a different reason.
    ASSERT_GT(foreign, 0);
    list->viewClientDetail(theo);
    card = waitForTop<ClientDetailViewController>();
    ASSERT_TRUE(card);
    // The pending id alone decides what is saved. The field's text is not checked here, so
    // updateGroupField is not needed.
    card->newClientGroupId = foreign;
    card->dismiss();
    failed = waitForAlert();
    ASSERT_TRUE(failed);
    EXPECT_EQ(screentest::upperTitle(failed), "FAILED TO SAVE CHANGES, PLEASE TRY AGAIN MOMENTARILY.");
    screentest::runAction(failed, "OK");
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
    EXPECT_EQ(theo->groupId, before);
    EXPECT_EQ(serviceClientGroups().value("theo.brandt@example.com"), before.value_or(-1));
}

TEST_F(ClientCardOnTheService, ASavedMoveFilesOnlyTheCardsClientNotAnotherOfTheSameName)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    const std::optional<IndexPath> path = pathOf(list, "kofi.mensah@example.com");
    ASSERT_TRUE(path);
    const std::shared_ptr<VeltmoorContact> kofi = list->contactAt(*path);
    const std::optional<qint64> before = kofi->groupId;
    // Another client of the same name, another entry.
    auto namesake = std::make_shared<VeltmoorContact>(*kofi);
    // The copy shares the name, email and group with Kofi and differs only in its id. It exists in
    // the list alone, not on the service, so a match by name or email would move it as well.
    namesake->setObjectId("987654");
    list->allContacts.append(namesake);
    const qint64 target = serviceGroups().value("past clients");
    // If Kofi were already in the target group, the checks below would hold without a move having
    // taken place.
    ASSERT_NE(before, target);

    list->viewClientDetail(kofi);
    auto* card = waitForTop<ClientDetailViewController>();
    ASSERT_TRUE(card);
    card->newClientGroupId = target;
    card->dismiss();
    ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
    EXPECT_EQ(kofi->groupId, target);
    EXPECT_EQ(namesake->groupId, before);
    EXPECT_EQ(serviceClientGroups().value("kofi.mensah@example.com"), target);
}

TEST_F(ClientCardOnTheService, TheClientSeesTheAgentsCardAndItsCallPrompt)
{
    signIn(clientEmail);
    platform::UrlOpener::shared().setRecording(true);
    // The opener is shared, so links recorded by earlier tests are dropped before the last one is
    // read.
    platform::UrlOpener::shared().clearRecordedUrls();
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        // Each pass gets its own shell, so a contact handed over in one pass cannot satisfy the
        // other. It is registered before the list opens and stays alive until after cleanup at the
        // end of the pass.
        RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        VeltmoorUserListViewController* list = openList(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        const std::optional<IndexPath> path = pathOf(list, agentEmail);
        ASSERT_TRUE(path);
        list->clientsTable()->tapRow(*path);
        auto* card = waitForTop<ClientDetailViewController>();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->titleLabel()->text(), "AGENT DETAIL");
        EXPECT_EQ(card->clientNameField()->text(), "AVERY AGENT");
        EXPECT_TRUE(card->contactGroupContainer()->isHidden());
        EXPECT_EQ(card->companyTextField()->text(), "Veltmoor Realty");
        EXPECT_EQ(card->contactPhoneTextField()->text(), "(555) 010-4242");
        save("client-card-agent-" + device() + ".png");

        uitest::click(card->contactPhoneContainer());
        AlertController* prompt = waitForAlert();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(screentest::upperTitle(prompt), "AVERY AGENT");
        EXPECT_EQ(prompt->message().value_or(QString()).toUpper(), "(555) 010-4242");
        EXPECT_EQ(screentest::actionTitles(prompt), (QStringList { "CANCEL", "CALL" }));
        save("client-card-call-" + device() + ".png");
        tapAlertButton(prompt, "CALL");
        // Calling last() on an empty list is not allowed in Qt, so the test stops here if no link
        // was opened.
        ASSERT_FALSE(platform::UrlOpener::shared().recordedUrls().isEmpty());
        EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().last().toString().remove("//"), "tel:5550104242");

        // The discussions with the agent: the shell's pane on the tablet; on the phone the inbox narrowed
        // to the agent, presented over the card.
        uitest::click(card->conversationsButton());
        testsupport::settle();
        if (device() == "tablet") {
            ASSERT_TRUE(shell.discussionsContact);
            EXPECT_EQ(shell.discussionsContact->email, agentEmail);
        } else {
            auto* stack = qobject_cast<platform::NavigationController*>(card->presentedViewController());
            // A missing or different presented controller gives a null inbox, so the one assertion
            // below covers both steps.
            auto* inbox = stack ? qobject_cast<MessagesViewController*>(stack->viewControllers().value(0)) : nullptr;
            ASSERT_TRUE(inbox);
            ASSERT_TRUE(inbox->selectedContact);
            EXPECT_EQ(inbox->selectedContact->email, agentEmail);
            EXPECT_TRUE(inbox->allMessages);
            // The typed null picks the dismiss that takes a QObject pointer, as when a control
            // calls it, here without a sender.
            inbox->dismiss(static_cast<QObject*>(nullptr));
            // The inbox has to be gone before the card is left, since it is presented over the
            // card.
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !card->presentedViewController();
            }));
        }
        // A client's card saves nothing: leaving closes it at once.
        card->dismissFromNavBar();
        ASSERT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
        // The controllers go first, then the navigation manager is cleaned up, and only then does
        // the shell it was pointed at go out of scope.
        navigation.reset();
        NavigationManager::sharedInstance().cleanup();
    }
    // Recording is switched off on the shared opener so that it does not carry over into later
    // tests.
    platform::UrlOpener::shared().setRecording(false);
}

// The client groups screen: its rows (one per group, "Not Grouped" last, counts and marks), switching groups
// on and off, which rows offer the rename, on the list's own data; then against the seeded stand-in: the
// screen from the list's GROUPS button on the phone and on the tablet, a row dragged open with the mouse, the
// rename typed and sent, "Done" filtering the list, and a refused rename with its retry.
#include "Veltmoor/People/ClientGroupsViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/People/ClientGroupsTableViewCell.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeActionsView.h"
#include "platform/ui/TextField.h"

#include "PeopleScreenTest.h"

#include "support/Settle.h"

namespace {

using namespace peopletest;
using platform::IndexPath;

// A copy of what one row shows, so it stays usable after the table scrolls on. checked is read
// from whether the row's checkmark button is hidden, not from the screen's data.
struct Row
{
    QString name;
    QString count;
    bool checked;
};

// Brings the row to the middle of the table and lets the event loop settle before asking for its
// cell. The table stays scrolled there. The result is null when the table gives no cell of this
// type, so callers that go on to use it assert it first.
ClientGroupsTableViewCell* cellAt(ClientGroupsViewController* screen, int row)
{
    platform::TableView* table = screen->groupsTableView();
    table->scrollToRow(IndexPath { 0, row }, platform::TableView::ScrollPosition::middle, false);
    uitest::ScreenFixture::settle();
    return qobject_cast<ClientGroupsTableViewCell*>(table->cellForRow(IndexPath { 0, row }));
}

QList<Row> rows(ClientGroupsViewController* screen)
{
    // A row without a cell is skipped, so positions in this list equal table rows only while every
    // row yields a cell. rowOf and the checks by index rest on that.
    QList<Row> shown;
    for (int r = 0; r < screen->groupsTableView()->numberOfRows(0); ++r)
        if (ClientGroupsTableViewCell* cell = cellAt(screen, r))
            shown << Row { cell->editGroupNameField->text(), cell->groupMembersCount->text(), !cell->checkmarkButton->isHidden() };
    return shown;
}

// Reads the names from the cells' text fields, which walks the whole table and leaves it scrolled
// to the last row. A cell fetched before such a call should be fetched again rather than reused.
QStringList names(ClientGroupsViewController* screen)
{
    QStringList list;
    for (const Row& row : rows(screen))
        list << row.name;
    return list;
}

// The match is exact and case-sensitive, and gives -1 when no row bears the name. The row holds
// only until the next rename, which can re-sort the table.
int rowOf(ClientGroupsViewController* screen, const QString& name)
{
    return int(names(screen).indexOf(name));
}

// Drags the row left with the mouse, as a user opens its actions.
void dragLeft(QWidget* cell)
{
    // The drag starts at 80% of the width and ends at 20%: on a cell 300 wide, from x = 240 to x =
    // 60, so both ends stay inside the row.
    const QPointF middle(cell->width() * 0.8, cell->height() / 2);
    uitest::drag(cell, middle, middle - QPointF(cell->width() * 0.6, 0));
    uitest::ScreenFixture::settle();
}

} // namespace

TEST(ClientGroups, OneRowPerGroupWithCountsMarksAndTheRenameOnEveryGroupButNotGrouped)
{
    uitest::ScreenFixture ui;
    DeviceManager::sharedInstance().reset();
    VeltmoorUserListViewController list;
    // The ids run against the names (Zeta is 5, Alpha is 6), so sorting by id would not pass. The
    // lower-case "renters" is there for the order too: it is expected after "Zeta", as upper-case
    // letters sort before lower-case ones.
    list.clientGroupsByIdentifier = { { 1, { "Buyers", 1 } }, { 2, { "renters", 2 } }, { 3, { "Investors", 3 } },
        { 9, { "Not Grouped", 9 } }, { 5, { "Zeta", 5 } }, { 6, { "Alpha", 6 } }, { 7, { "Beta", 7 } } };
    // The counts cover each wording: 0 gives "No Clients", 1 gives the singular "1 Client", and 2,
    // 3 and 12 give the plural.
    list.groupMembershipCount = { { 1, 1 }, { 2, 12 }, { 3, 0 }, { 9, 2 }, { 5, 0 }, { 6, 3 }, { 7, 0 } };
    list.resetContactsGroupDisplayStatus();
    // Switched off after the reset, which has to come first because it sets the display states
    // afresh. Zeta is then the one row expected without a mark.
    list.groupDisplayStateByID[5] = false;
    auto* screen = new ClientGroupsViewController;
    // list is declared before navigation, so it is destroyed after it and this pointer stays good
    // for as long as the screen is shown.
    screen->parentVC = &list;
    platform::NavigationController navigation(screen);
    ui.show(&navigation);
    ui.screen->show();

    EXPECT_EQ(screen->titleLabel()->text(), "SELECT GROUPS TO SHOW");
    EXPECT_EQ(screen->doneButton()->title(), "Done");
    const QList<Row> shown = rows(screen);
    QStringList described;
    for (const Row& row : shown)
        described << row.name + "|" + row.count + "|" + (row.checked ? "on" : "off");
    EXPECT_EQ(described,
        (QStringList { "Alpha|3 Clients|on", "Beta|No Clients|on", "Buyers|1 Client|on", "Investors|No Clients|on",
            "Zeta|No Clients|off", "renters|12 Clients|on", "Not Grouped|2 Clients|on" }));
    for (int r = 0; r < int(shown.size()); ++r)
        EXPECT_EQ(screen->canEditRow(IndexPath { 0, r }), shown.at(r).name != "Not Grouped") << r;
    // In the order checked above, row 6 is "Not Grouped" and row 5 is "renters": the swipe must
    // agree with canEditRow on both.
    EXPECT_EQ(screen->trailingSwipeActions(screen->groupsTableView(), IndexPath { 0, 6 }).size(), 0);
    EXPECT_EQ(screen->trailingSwipeActions(screen->groupsTableView(), IndexPath { 0, 5 }).size(), 1);

    // Taps switch groups off and on, every one of them off too; the list hears of it only on "Done".
    for (int r = 0; r < int(shown.size()); ++r) {
        // Fetched anew for each row, and clicked only while its mark shows. A click toggles, so
        // clicking Zeta, which is already off, would switch it on.
        ClientGroupsTableViewCell* cell = cellAt(screen, r);
        ASSERT_TRUE(cell);
        if (!cell->checkmarkButton->isHidden())
            uitest::click(cell);
    }
    uitest::ScreenFixture::settle();
    for (const Row& row : rows(screen))
        EXPECT_FALSE(row.checked) << row.name.toStdString();
    // The screen now shows Buyers (id 1) as off while the list still holds it as on: taps change
    // the screen's own states, and "Done" hands them over.
    EXPECT_TRUE(list.groupDisplayStateByID.value(1));
    // Row 2 is Buyers, so after this click id 1 is the only group on.
    uitest::click(cellAt(screen, 2));
    screen->doneButton()->trigger();
    // The whole map is compared, so a group dropped from it or added to it fails as well as a
    // wrong state. "Not Grouped" (9) is carried like the others.
    QHash<qint64, bool> expected { { 1, true }, { 2, false }, { 3, false }, { 9, false }, { 5, false }, { 6, false },
        { 7, false } };
    EXPECT_EQ(list.groupDisplayStateByID, expected);
}

TEST(ClientGroups, OfflineTapsAndTheRenameDoNothing)
{
    uitest::ScreenFixture ui;
    DeviceManager::sharedInstance().reset();
    VeltmoorUserListViewController list;
    list.clientGroupsByIdentifier = { { 1, { "Buyers", 1 } }, { 9, { "Not Grouped", 9 } } };
    list.resetContactsGroupDisplayStatus();
    auto* screen = new ClientGroupsViewController;
    screen->parentVC = &list;
    platform::NavigationController navigation(screen);
    ui.show(&navigation);
    ui.screen->show();
    // The status is forced on an object shared by the whole process. It is lifted again in the
    // last line, and the checks in between are EXPECTs so that a failed one does not return early
    // and leave later tests offline.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    screen->networkStatusChanged();
    uitest::click(cellAt(screen, 0));
    uitest::ScreenFixture::settle();
    // Row 0 is Buyers, on since the reset. A tap that got through would have made this false.
    EXPECT_TRUE(screen->groupDisplayStateByID.value(1));
    // Called directly, without a swipe, so it is beginRename itself that has to refuse while
    // offline.
    screen->beginRename(IndexPath { 0, 0 });
    EXPECT_FALSE(screen->textInputController);
    platform::Reachability::shared().setStatusForTesting(std::nullopt);
}

class ClientGroupsOnTheService : public PeopleScreens
{
protected:
    // The groups screen as the list's Groups button opens it for the signed-in agent on the phone: the
    // first screen of a stack presented over the loaded list.
    ClientGroupsViewController* openGroups()
    {
        signIn(agentEmail);
        VeltmoorUserListViewController* list = openList();
        // An ASSERT returns without a value and cannot be used in a function that returns one, so
        // the failure is recorded by hand. Callers assert the returned pointer and stop there.
        if (!loaded(list)) {
            ADD_FAILURE() << "the contact list did not load";
            return nullptr;
        }
        list->groupsButton()->trigger();
        platform::NavigationController* stack = nullptr;
        // Presented once its transition has run, which a loaded machine can delay past one settle.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            stack = qobject_cast<platform::NavigationController*>(navigation->presentedViewController());
            return stack != nullptr;
        }));
        // value(0) gives null on an empty stack, and the cast passes null on, so every failed step
        // ends as a null result.
        return stack ? qobject_cast<ClientGroupsViewController*>(stack->viewControllers().value(0)) : nullptr;
    }
};

TEST_F(ClientGroupsOnTheService, TheGroupsScreenFiltersTheListAndRenamesAGroupOnTheService)
{
    signIn(agentEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        // One shell per pass, made known to the shared NavigationManager. It dies with the loop
        // body, which is why cleanup() runs at the end of each pass.
        RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        VeltmoorUserListViewController* list = openList(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        const bool phone = device() == "phone";
        // The section titles before filtering, compared again after "Done" to show that the list
        // was really rebuilt.
        const QString before = list->sectionTitlesByIndex.join(",");
        list->groupsButton()->trigger();
        ClientGroupsViewController* screen = nullptr;
        platform::NavigationController* stack = nullptr;
        // Shown once its transition has run, which a loaded machine can delay past one settle.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            // The phone presents the stack over the list, while the tablet hands it to the shell
            // as its inspector. From here on both are driven through stack.
            testsupport::settle();
            stack = phone ? qobject_cast<platform::NavigationController*>(navigation->presentedViewController())
                          : qobject_cast<platform::NavigationController*>(shell.inspector.get());
            return stack != nullptr;
        }));
        screen = qobject_cast<ClientGroupsViewController*>(stack->viewControllers().value(0));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->parentVC.data(), list);
        if (!phone) {
            // Over the list, as the shell's inspector pane would show it.
            navigation->present(shell.inspector.release(), false);
            testsupport::settle();
        }
        EXPECT_EQ(names(screen), (QStringList { "Buyers", "Investors", "Renters", "past clients", "Not Grouped" }));

        // Investors off.
        ClientGroupsTableViewCell* investors = cellAt(screen, rowOf(screen, "Investors"));
        ASSERT_TRUE(investors);
        uitest::click(investors);
        testsupport::settle();
        // The cell is looked up again because rowOf scrolls through the whole table first.
        EXPECT_TRUE(cellAt(screen, rowOf(screen, "Investors"))->checkmarkButton->isHidden());
        save("client-groups-" + device() + ".png");

        // Renters dragged open: the rename.
        ClientGroupsTableViewCell* renters = cellAt(screen, rowOf(screen, "Renters"));
        ASSERT_TRUE(renters);
        dragLeft(renters);
        platform::SwipeActionsView* actions = screen->groupsTableView()->swipeActionsView();
        ASSERT_TRUE(actions);
        ASSERT_EQ(actions->actions().size(), 1);
        // The title is nothing but blanks, so the action is clicked by its position, not found by
        // its text.
        EXPECT_EQ(actions->actions().first().title, QString(13, u' '));
        uitest::click(actions, actions->rectForAction(0).center());
        testsupport::settle();
        TextInputViewController* input = screen->textInputController;
        ASSERT_TRUE(input);
        EXPECT_EQ(input->textFieldPlaceholder, "Rename this group...");
        EXPECT_EQ(input->emptySaveErrorMessage, "Please enter a group name.");
        if (phone) {
            // On the phone the input is a child of the groups screen; on the tablet it is passed
            // to the shell, and the test then does the shell's part of showing it.
            EXPECT_EQ(input->parentViewController(), screen);
        } else {
            ASSERT_EQ(shell.textInput.data(), input);
            // The shell shows it in its text-input frame.
            input->view()->setParent(stack->view());
            input->view()->setFrame(UIConstants::iPad::Modal::TextInput::Frame.value());
            // The view is placed in its parent and given its frame first, then shown between the
            // begin and end of the appearance transition, so the controller sees the usual order.
            input->beginAppearanceTransition(true, false);
            input->view()->show();
            input->view()->raise();
            input->endAppearanceTransition();
        }
        testsupport::settle();
        // The click puts the focus in the field before any text goes in, as a user would.
        uitest::click(input->textField());
        testsupport::settle();
        // The two names test different places in the order: "Tenants" stays between "Investors"
        // and "past clients", while "Alquiler 🏠" moves the row to the top and also sends text
        // outside ASCII.
        const QString renamed = phone ? QStringLiteral("Tenants") : QString::fromUtf8("Alquiler 🏠");
        input->textField()->insertText(renamed);
        save("client-groups-rename-" + device() + ".png");
        if (phone)
            uitest::click(input->saveButton());
        else
            input->saveButtonTapped();
        // The row takes the new name once the service has answered, so this polls instead of
        // checking after one settle.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return names(screen).contains(renamed);
        }));
        EXPECT_FALSE(screen->textInputController);
        EXPECT_EQ(names(screen), phone ? (QStringList { "Buyers", "Investors", "Tenants", "past clients", "Not Grouped" })
                                       : (QStringList { "Alquiler 🏠", "Buyers", "Investors", "past clients", "Not Grouped" }));
        EXPECT_TRUE(serviceGroups().contains(renamed));
        // serviceGroups() maps names to ids. The id found under the new name must lead to the same
        // name in the list's own record, not just in the cell.
        EXPECT_EQ(list->clientGroupsByIdentifier.value(serviceGroups().value(renamed)).name, renamed);

        // Done: the list shows every group but Investors.
        screen->doneButton()->trigger();
        testsupport::settle();
        if (phone)
            EXPECT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !navigation->presentedViewController();
            }));
        else
            EXPECT_TRUE(shell.calls.contains("previous inspector"));
        EXPECT_FALSE(list->groupDisplayStateByID.value(serviceGroups().value("Investors")));
        EXPECT_EQ(list->clientGroupsByIdentifier.value(serviceGroups().value(renamed)).name, renamed);
        // Collected over all sections, since filtering can move contacts between them. Two names
        // must be gone and one must remain, so neither an unfiltered nor an empty list passes.
        QStringList shownNames;
        for (int s = 0; s < list->clientsTable()->numberOfSections(); ++s)
            for (int r = 0; r < list->clientsTable()->numberOfRows(s); ++r)
                shownNames << list->contactAt(IndexPath { s, r })->displayName;
        EXPECT_FALSE(shownNames.contains("Ines Duval"));
        EXPECT_FALSE(shownNames.contains("Kofi Mensah"));
        EXPECT_TRUE(shownNames.contains("Jordan Lee"));
        EXPECT_NE(list->sectionTitlesByIndex.join(","), before);

        // Back to the seeded name for the next device.
        ASSERT_EQ(call("PUT", QString("/api/lists/%1").arg(serviceGroups().value(renamed)), { { "name", "Renters" } }).status, 200);
        navigation.reset();
        NavigationManager::sharedInstance().cleanup();
    }
}

TEST_F(ClientGroupsOnTheService, ARefusedRenameOffersTryAgainWithTheSameRequestOrCancel)
{
    ClientGroupsViewController* screen = openGroups();
    ASSERT_TRUE(screen);
    // Ids are taken while the seeded names still stand; the path of the fault, the retry and the
    // final restore all use this one.
    const qint64 buyers = serviceGroups().value("Buyers");
    // Only this group's path answers 500, so the list and the groups screen still load and work
    // normally.
    server->setFault(QString("/api/lists/%1").arg(buyers), QJsonObject { { "status", 500 } });
    const int row = rowOf(screen, "Buyers");
    screen->beginRename(IndexPath { 0, row });
    ASSERT_TRUE(screen->textInputController);
    // A name of any script and blanks around it is sent as typed.
    const QString typed = QString::fromUtf8("  Käufer 🔑  ");
    // Hands the text to the screen as the input would on saving. The input is let go at once,
    // before the service answers, so a refusal is shown by an alert over the groups screen.
    screen->textInputViewController(screen->textInputController, typed, std::nullopt);
    EXPECT_FALSE(screen->textInputController);
    AlertController* refused = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        refused = qobject_cast<AlertController*>(screen->presentedViewController());
        return refused != nullptr;
    }));
    EXPECT_EQ(screentest::upperTitle(refused), "FAILED TO UPDATE GROUP NAME");
    EXPECT_EQ(screentest::actionTitles(refused), (QStringList { "TRY AGAIN", "CANCEL" }));
    // The refused name never reaches the row: it changes on success only.
    EXPECT_EQ(names(screen).at(row), "Buyers");

    // "CANCEL" leaves everything as it was.
    screentest::runAction(refused, "CANCEL");
    testsupport::settle();
    EXPECT_TRUE(serviceGroups().contains("Buyers"));

    // Refused again, then "TRY AGAIN" once the service takes it: the same name goes out.
    screen->updateAPIGroupName(buyers, typed);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        refused = qobject_cast<AlertController*>(screen->presentedViewController());
        return refused != nullptr;
    }));
    // Cleared before the action runs, or the retry would be refused again.
    server->clearFaults();
    screentest::runAction(refused, "TRY AGAIN");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        // contains() compares exactly, so the two blanks on each side must have survived the retry
        // too.
        return names(screen).contains(typed);
    }));
    // A lookup from id to name: the group must be the same one under its new name, not a new
    // group.
    EXPECT_EQ(serviceGroups().key(buyers), typed);
    ASSERT_EQ(call("PUT", QString("/api/lists/%1").arg(buyers), { { "name", "Buyers" } }).status, 200);
}

TEST_F(ClientGroupsOnTheService, ARenameAnsweredWhileAnotherInputIsOpenLeavesThatInputOnItsOwnGroup)
{
    ClientGroupsViewController* screen = openGroups();
    ASSERT_TRUE(screen);
    const qint64 buyers = serviceGroups().value("Buyers");
    const qint64 renters = serviceGroups().value("Renters");

    // Renters' input opens; an earlier rename of Buyers lands meanwhile and moves Renters up a row.
    screen->beginRename(IndexPath { 0, rowOf(screen, "Renters") });
    ASSERT_TRUE(screen->textInputController);
    screen->updateAPIGroupName(buyers, "Zulu");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return names(screen).contains("Zulu");
    }));
    // Renters is now in row 1 and Zulu has taken row 2. An input that remembered its row instead
    // of its group would rename Zulu next.
    EXPECT_EQ(names(screen), (QStringList { "Investors", "Renters", "Zulu", "past clients", "Not Grouped" }));

    // Still the input opened for Renters: the answer to the Buyers rename must not have closed or
    // replaced it.
    screen->textInputViewController(screen->textInputController, "Tenants", std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return names(screen).contains("Tenants");
    }));
    // Checked by id: "Tenants" has to sit on the group that was Renters, and Zulu has to keep the
    // id of Buyers.
    EXPECT_EQ(serviceGroups().value("Tenants"), renters);
    EXPECT_EQ(serviceGroups().value("Zulu"), buyers);
    EXPECT_EQ(names(screen), (QStringList { "Investors", "Tenants", "Zulu", "past clients", "Not Grouped" }));

    // Both groups get their seeded names back, by the ids taken at the start.
    ASSERT_EQ(call("PUT", QString("/api/lists/%1").arg(buyers), { { "name", "Buyers" } }).status, 200);
    ASSERT_EQ(call("PUT", QString("/api/lists/%1").arg(renters), { { "name", "Renters" } }).status, 200);
}

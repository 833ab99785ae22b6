// The contact list: its sections and orders, the search and group filters and their intersection, the
// scroll to a name, removal of rows and sections; then the screen against the seeded stand-in with the
// demo accounts: titles and controls per role, typing and swiping through the window, the removal on the
// service (and its refusal), the load failure and the empty answer, the groups answer in either order,
// share mode on the phone and on the tablet, and the account panel's way in.
#include "Veltmoor/People/VeltmoorUserListViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Label.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/People/ClientDetailViewController.h"
#include "Veltmoor/People/ClientGroupSelectionTableViewCell.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "Veltmoor/People/ClientGroupsTableViewCell.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "platform/net/Reachability.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SwipeActionsView.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include <QLabel>

#include "support/DetailScreenTestBase.h"
#include "PeopleScreenTest.h"
#include "platform/ui/AnimationClock.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::IndexPath;
using Status = platform::Reachability::Status;
using Contacts = VeltmoorUserListViewController::Contacts;

using peopletest::agentEmail;
using peopletest::clientEmail;

std::shared_ptr<VeltmoorContact> contact(const QString& first, std::optional<qint64> group = std::nullopt, int id = 0)
{
    // The counter lives as long as the test program, so contacts made without an id differ from
    // each other in every test. It is raised before use: the first one handed out is 1001, well
    // clear of the small ids some tests pass themselves.
    static int next = 1000;
    const int entry = id ? id : ++next;
    QJsonObject record { { "id", entry }, { "user", QJsonObject { { "id", entry + 50000 }, { "first_name", first },
                                                        { "email", first.toLower() + "@example.com" } } } };
    // Without a group the record has no "list" entry at all. That is a different state from a
    // group id the list does not know, such as 99 below, and the tests use both.
    if (group)
        record.insert("list", QJsonObject { { "id", *group } });
    return std::make_shared<VeltmoorContact>(record);
}

// "TITLE: name, name | TITLE: …" of a section table, in the order of its titles.
QString describe(const VeltmoorUserListViewController::SectionTable& table, const QStringList& titles)
{
    // The titles passed in decide what is written and in which order. A title missing from the
    // table, or one with no contacts, still gives "TITLE: " with nothing after it, so an empty
    // section left standing shows up as a difference in the compared text. No titles at all give
    // an empty string.
    QStringList parts;
    for (const QString& title : titles) {
        QStringList names;
        for (const auto& c : table.value(title))
            names << c->displayName;
        parts << title + ": " + names.join(", ");
    }
    return parts.join(" | ");
}

using peopletest::RoleSwitch;

// A tablet shell that records what the list asks of it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // Takes ownership of the screen and destroys the one held before, so a pointer to an earlier
    // inspector screen is dead after this call.
    void showInInspector(platform::ViewController* screen) override { inspector.reset(screen); }
    void hideModalOverlay() override { }
    platform::ViewController* inspectorViewController() const override { return inspector.get(); }
    // The contacts state shows the list in the inspector pane, as the tablet's container does.
    void updateInterfaceForContacts() override { showInInspector(Storyboard::Instantiate::ContactsVC()); }
    // Notes the request as "pane", still without a conversation; openDiscussion fills that in when
    // it follows. The contact is copied out of the pointer, because the record is read after the
    // call has returned. A null contact is kept as an empty optional, which the tests can tell
    // from a contact with empty fields.
    void updateInterfaceForDiscussions(
        const ShortContact*, std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo) override
    {
        opened.append(
            { "pane", std::move(context), newMessageTo ? std::optional<ShortContact>(*newMessageTo) : std::nullopt, nullptr });
    }
    // Completes the entry made last instead of adding one, so a "pane" request and the discussion
    // opened in it count as one opening. With nothing recorded yet the conversation is dropped.
    void openDiscussion(std::shared_ptr<Conversation> conversation) override
    {
        if (!opened.isEmpty())
            opened.last().conversation = std::move(conversation);
    }
    // Here the conversation arrives together with the context and the contact, so the entry is
    // whole at once. The word "new" in it is what lets the tablet test tell this way in from the
    // "pane" one.
    void createNewDiscussion(const ShortContact* contact, std::shared_ptr<MessageContext> context,
        std::shared_ptr<Conversation> conversation) override
    {
        opened.append({ "new", std::move(context), contact ? std::optional<ShortContact>(*contact) : std::nullopt,
            std::move(conversation) });
    }

    // One opening as the shell was asked for it: by which call, about what, with whom, and the
    // discussion found, if there was one. The conversation may be null and the contact empty.
    struct Opened
    {
        QString how;
        std::shared_ptr<MessageContext> context;
        std::optional<ShortContact> contact;
        std::shared_ptr<Conversation> conversation;
    };
    // Openings in the order they were asked for. The tablet test takes each entry off the front
    // after looking at it, so its next pass can wait for the list to be non-empty again.
    QList<Opened> opened;
    std::unique_ptr<platform::ViewController> inspector;
};

} // namespace

// ---- Sections, orders and filters, on the list's own data

TEST(ContactListData, NamesAreSectionedByTheirUpperCasedInitialAndSortedIgnoringCase)
{
    RoleSwitch broker(Role::Broker);
    VeltmoorUserListViewController list;
    // Each name covers one rule of the sectioning. An accented, emoji or Cyrillic initial goes
    // under "#"; "ß" becomes "SS" when upper-cased and so lands under "S". The decomposed "Émile"
    // starts with a plain E as its first code unit, yet belongs under "#" beside the composed
    // "Élan": the accent counts as part of the initial.
    list.allContacts = { contact("amber"), contact("Birch"), contact("#1 Realty"), contact(QString::fromUtf8("Élan")),
        contact("adele"), contact("Adam"), contact("aaron"), contact(QString::fromUtf8("ßtraße")),
        contact(QString::fromUtf8("E\u0301mile")), contact(QString::fromUtf8("😀 Joy")), contact(QString::fromUtf8("Юлия")) };
    // No person: an empty name, listed under "#". Only an e-mail: listed by it, upper-cased.
    list.allContacts.append(std::make_shared<VeltmoorContact>(QJsonObject { { "id", 1 } }));
    list.allContacts.append(std::make_shared<VeltmoorContact>(
        QJsonObject { { "id", 2 }, { "user", QJsonObject { { "id", 2 }, { "email", "zed@example.com" } } } }));
    list.reloadMasterTableData();
    // Thirteen contacts fall into five sections: six under "#", four under "A" and one each under
    // "B", "S" and "Z". "#" comes before the letters.
    EXPECT_EQ(list.activeSections, (QStringList { "#", "A", "B", "S", "Z" }));
    EXPECT_EQ(list.sectionTitlesByIndex, list.activeSections);
    // The master table has 27 entries while five sections are active: sections without contacts
    // stay in the table and are left out of activeSections. Code that walks the master table must
    // therefore expect empty lists.
    EXPECT_EQ(list.masterTableData.size(), 27);
    EXPECT_EQ(describe(list.masterTableData, list.activeSections),
        QString::fromUtf8("#: , #1 Realty, E\u0301mile, Élan, Юлия, 😀 Joy | A: aaron, Adam, adele, amber | B: Birch | "
                          "S: ßtraße | Z: ZED@EXAMPLE.COM"));
    // Arranged again (back from the add form), each title is there once.
    list.reloadMasterTableData();
    EXPECT_EQ(list.activeSections, (QStringList { "#", "A", "B", "S", "Z" }));
}

// The list narrows in two independent ways, by text and by group, and shows what passes both. Take
// the query "a" with group 2 switched off: the text leaves Ana, Avi and Bea, the groups leave Ana,
// Bea, Cy and Dee, and the two share Ana and Bea.
TEST(ContactListData, TextGroupAndIntersectionDecideWhatTheTableShows)
{
    // One setting of the filters and the table it must give. hiddenGroups names the groups
    // switched off, not those shown, and shown is written as describe() writes it, so an empty
    // string stands for a table without sections.
    struct Case
    {
        const char* name;
        Role role;
        QString query;
        QList<qint64> hiddenGroups;
        QString shown;
    };
    const Case cases[] = {
        { "nothing narrowed", Role::Broker, "", {}, "A: Ana, Avi | B: Bea, Bo | C: Cy | D: Dee" },
        { "capitals find the same", Role::Broker, "A", {}, "A: Ana, Avi | B: Bea" },
        { "in the middle and at the end", Role::Broker, "e", {}, "B: Bea | D: Dee" },
        { "nobody matches", Role::Broker, "zz", {}, "" },
        { "a group switched off", Role::Broker, "", { 1 }, "A: Avi | B: Bo | C: Cy | D: Dee" },
        { "text and group together", Role::Broker, "a", { 2 }, "A: Ana | B: Bea" },
        // Contacts without a group, or with one the list does not know, are not filtered by group.
        { "every known group off", Role::Broker, "", { 1, 2 }, "C: Cy | D: Dee" },
        { "a client's agents are never filtered by group", Role::Client, "", { 1, 2 },
            "A: Ana, Avi | B: Bea, Bo | C: Cy | D: Dee" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoleSwitch role(c.role);
        VeltmoorUserListViewController list;
        // Four of the six are in a group the list knows, Cy is in none, and Dee is in group 99,
        // which is missing from the groups set next. The cases about unknown groups depend on that
        // gap.
        list.allContacts = { contact("Ana", 1), contact("Bea", 1), contact("Avi", 2), contact("Bo", 2), contact("Cy"),
            contact("Dee", 99) };
        list.clientGroupsByIdentifier = { { 1, ClientGroup { "One", 1 } }, { 2, ClientGroup { "Two", 2 } } };
        // The reset comes before any group is switched off. The other way round it would run over
        // the switches the case has just set.
        list.resetContactsGroupDisplayStatus();
        for (qint64 group : c.hiddenGroups)
            list.groupDisplayStateByID[group] = false;
        list.query = c.query;
        // Two steps in a fixed order: the first sorts all contacts into the master table, the
        // second applies the query and the group switches to get the displayed one. Refreshing
        // first would narrow a table that does not hold these contacts yet.
        list.reloadMasterTableData();
        list.refreshDisplayedData();
        EXPECT_EQ(describe(list.displayedTableData, list.sectionTitlesByIndex), c.shown);
        // The index of titles must match the displayed table key for key. Unlike the master table,
        // the displayed one drops its empty sections; a title without an entry, or an entry
        // without a title, would shift the rows against their headers.
        EXPECT_EQ(list.sectionTitlesByIndex, list.displayedTableData.keys());
    }
}

// Two rules of the bookkeeping. Counts are kept for the groups the list knows, including those
// without members, and two contacts are equal by what they say, not by their object id.
TEST(ContactListData, GroupCountsCoverKnownGroupsOnlyAndTheIntersectionUsesContactEquality)
{
    RoleSwitch broker(Role::Broker);
    VeltmoorUserListViewController list;
    list.allContacts = { contact("Ana", 1), contact("Bea", 1), contact("Cy"), contact("Dee", 99) };
    // Called on purpose while no group is known yet, as happens when the contacts arrive before
    // the groups. The flag must stay false, since counting against no groups has not counted
    // anything.
    list.updateGroupMembershipCounts();
    EXPECT_FALSE(list.groupMembershipsCounted);
    list.clientGroupsByIdentifier = { { 1, ClientGroup { "One", 1 } }, { 2, ClientGroup { "Two", 2 } } };
    list.updateGroupMembershipCounts();
    // Ana and Bea make two for group 1. Group 2 gets an explicit 0 and not a missing entry. Cy,
    // without a group, and Dee, in unknown group 99, are counted nowhere.
    EXPECT_EQ(list.groupMembershipCount, (QHash<qint64, int> { { 1, 2 }, { 2, 0 } }));
    EXPECT_TRUE(list.groupMembershipsCounted);

    // A copy of a record (same name, person and group) counts as the same contact.
    const auto ana = contact("Ana", 1, 7);
    // The twin is a separate object and gets a different object id below, so neither the pointer
    // nor the id can make the two match. What is left is the name, the person and the group.
    const auto twin = std::make_shared<VeltmoorContact>(*ana);
    twin->setObjectId("8");
    const VeltmoorUserListViewController::SectionTable a { { "A", { ana } } };
    // "B" exists in this table alone, so Bo must fall out and the section with him. Without it the
    // test would also pass if the intersection simply returned its second table.
    const VeltmoorUserListViewController::SectionTable b { { "A", { twin } }, { "B", { contact("Bo") } } };
    const auto both = list.determineIntersection(a, b);
    EXPECT_EQ(describe(both, list.sectionTitlesByIndex), "A: Ana");
}

// The sections here are A: Ana, B: Bea, Bo and C: Cy. Positions count from zero, so Bo is section
// 1, row 1 and Cy is section 2, row 0, whatever order the contacts were given in.
TEST(ContactListData, TheRequestedContactIsFoundByNameOrByEMailInSectionOrder)
{
    RoleSwitch broker(Role::Broker);
    VeltmoorUserListViewController list;
    list.allContacts = { contact("Cy"), contact("Bea"), contact("Bo"), contact("Ana") };
    list.reloadMasterTableData();
    list.refreshDisplayedData();
    list.scrollToName = "Bo";
    EXPECT_EQ(list.getIndexPathForName(), (IndexPath { 1, 1 }));
    // The name is withdrawn before the e-mail is set, so the next answer can come from the address
    // alone.
    list.scrollToName.reset();
    list.scrollToEmail = "cy@example.com";
    EXPECT_EQ(list.getIndexPathForName(), (IndexPath { 2, 0 }));
    // Same address, different capitals: no match is expected. The address is compared exactly, and
    // a request for somebody who is not listed gives an empty optional, not the first row.
    list.scrollToEmail = "CY@example.com";
    EXPECT_EQ(list.getIndexPathForName(), std::nullopt);
}

// ---- The screen against the stand-in

class ContactList : public peopletest::PeopleScreens
{
protected:
    void signInAs(const testsupport::StandInServer::Account& account)
    {
        token = account.token;
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    testsupport::StandInServer::Reply get(const QString& path) const
    {
        return server->request("GET", path, {}, { { "authorization", token.toUtf8() } });
    }
    // The service's names go through VeltmoorContact, so they are formed just like the list's own
    // display names and can be compared with them. They are not upper-cased, unlike those of
    // rowNames.
    QStringList serviceClientNames() const
    {
        QStringList names;
        for (const QJsonValue& entry : QJsonDocument::fromJson(get("/api/clients").body).array())
            names << VeltmoorContact(entry.toObject()).displayName;
        return names;
    }

    // The list as the account panel opens it (or as the factory makes it, for share mode), on a screen.
    VeltmoorUserListViewController* open(const platform::DeviceProfile& profile = platform::DeviceProfile::phone(),
        bool fromFactory = false, const std::function<void(VeltmoorUserListViewController*)>& before = {})
    {
        // The fixture going puts the phone back: it must go before the next one sets its device.
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // Done once the new profile is in place, because a single test opens the list on the phone
        // and then on the tablet. A device remembered from the first pass would give the second
        // one the wrong layout.
        DeviceManager::sharedInstance().reset();
        if (fromFactory) {
            // The factory hands over a navigation controller with the list already in it, and the
            // fixture now owns it. The other branch makes the bare scene and wraps it here, so
            // both leave the list as the first screen of the stack.
            navigation.reset(Storyboard::Instantiate::ContactsVC());
        } else {
            auto* scene = platform::SceneRegistry::shared().instantiate(
                "Contacts", Constants::ViewControllerIdentifiers::VeltmoorUserListViewController);
            navigation = std::make_unique<platform::NavigationController>(scene);
        }
        EXPECT_TRUE(navigation);
        // An EXPECT followed by a return, since googletest's ASSERT macros cannot be used in a
        // function that returns a value. The null then stops the caller at its own check.
        if (!navigation)
            return nullptr;
        auto* list = qobject_cast<VeltmoorUserListViewController*>(navigation->viewControllers().value(0));
        EXPECT_TRUE(list);
        // The hook runs before the list is put on the screen. Share mode, the subject, a delegate
        // or a requested name must be set by then, because showing the list starts the load that
        // uses them.
        if (before)
            before(list);
        ui->show(navigation.get());
        ui->screen->show();
        // Clicks, drags and key presses go through the real window, so it has to be exposed before
        // the first of them. The pointer returned below belongs to the navigation controller and
        // dies with navigation.reset().
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        return list;
    }
    // Reads through the table's own section and row counts and not from the list's arrays, so it
    // tells what the table would draw. Names come back in capitals, as the rows show them, in the
    // order from top to bottom.
    static QStringList rowNames(VeltmoorUserListViewController* list)
    {
        QStringList names;
        platform::TableView* table = list->clientsTable();
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRows(s); ++r)
                names << list->contactAt(IndexPath { s, r })->displayName.toUpper();
        return names;
    }
    // Finds a row by address, which holds even when the sections change. If there is none, the
    // failure is recorded and the first row returned, so the test runs on and may report further
    // failures that follow from the first.
    static IndexPath pathOf(VeltmoorUserListViewController* list, const QString& email)
    {
        platform::TableView* table = list->clientsTable();
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRows(s); ++r)
                if (list->contactAt(IndexPath { s, r })->user->email() == email)
                    return IndexPath { s, r };
        ADD_FAILURE() << "no row for " << email.toStdString();
        return IndexPath { 0, 0 };
    }
    // The table has cells for the rows in view, so the row is scrolled to the middle before its
    // cell is asked for. A cell can be reused once the table scrolls on: fetch it again after
    // looking at another row. The result may be null, and callers check it.
    static UserListTableViewCell* row(VeltmoorUserListViewController* list, const IndexPath& path)
    {
        list->clientsTable()->scrollToRow(path, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        return qobject_cast<UserListTableViewCell*>(list->clientsTable()->cellForRow(path));
    }
    // Drags the row left with the mouse, as a user opens its actions.
    static void dragLeft(UserListTableViewCell* cell)
    {
        // Starts at 80 percent of the width and goes left by 60 percent, at half the row's height.
        // In a row 400 wide that is from 320 to 80, so the drag begins and ends inside the row.
        const QPointF middle(cell->width() * 0.8, cell->height() / 2);
        uitest::drag(cell, middle, middle - QPointF(cell->width() * 0.6, 0));
        testsupport::settle();
    }
    // The signed-in user's discussion about this listing, as the service lists it.
    QJsonObject discussionAbout(qint64 listing) const
    {
        // Both sent and received discussions are asked for, as either side may have started it.
        // The first listing entry with this content is returned; if none fits, the result is an
        // empty object.
        for (const QJsonValue& n : get("/api/notifications.json?sent=both").json().value("notifications").toArray())
            if (n.toObject().value("n_type").toString() == "LISTINGS" && n.toObject().value("content").toInteger() == listing)
                return n.toObject();
        return {};
    }
    // Three answers: empty when there is no such discussion, otherwise read or unread. Keeping
    // "none" apart from "unread" lets a test prove that the discussion exists before it checks
    // that it is unread.
    std::optional<bool> discussionRead(qint64 listing) const
    {
        const QJsonObject found = discussionAbout(listing);
        return found.isEmpty() ? std::nullopt : std::optional<bool>(found.value("read").toBool());
    }
    // The signed-in user writes in the discussion about this listing, which makes it unread for the other side.
    void reply(qint64 listing, const QString& text) const
    {
        // The comment hangs on the discussion's own id, not on the listing's, so that is looked up
        // first. Author and lookup both depend on who is signed in: switch the user before calling
        // this.
        const QJsonObject body { { "body", text }, { "commentable_id", discussionAbout(listing).value("id") },
            { "commentable_type", "Notification" } };
        const auto answer = server->request("POST", "/api/comments", QJsonDocument(body).toJson(),
            { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
        EXPECT_LT(answer.status, 300) << answer.body.toStdString();
    }
    // A listing the demo agent discusses with the demo client.
    std::shared_ptr<MessageContext> discussedListing(bool withDiscussion) const
    {
        const QJsonObject answer = get("/api/notifications.json?sent=both").json();
        qint64 discussed = 0;
        // There is no break, so when several listings are discussed the last one in the answer is
        // taken.
        for (const QJsonValue& n : answer.value("notifications").toArray())
            if (n.toObject().value("n_type").toString() == "LISTINGS")
                discussed = n.toObject().value("content").toInteger();
        EXPECT_NE(discussed, 0);
        // For the case without a discussion a listing id is used that the demo data does not
        // discuss. The context needs no more than an id here, so the property is built from that
        // alone.
        const qint64 id = withDiscussion ? discussed : 987654321;
        return std::make_shared<PropertyMessageContext>(std::make_shared<Property>(QJsonObject { { "id", id } }));
    }
};

// Runs the whole screen once per device against the demo agent's twelve clients: titles, controls,
// sections, group counts and, on the phone, the end of the list.
TEST_F(ContactList, TheAgentsClientsInSectionsWithTheirControlsAndTheSwipeHint)
{
    signIn(agentEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        EXPECT_EQ(list->titleLabel()->text(), "MY CLIENTS");
        ASSERT_TRUE(list->groupsButton());
        EXPECT_EQ(list->groupsButton()->title(), "GROUPS");
        EXPECT_EQ(list->addButtonLabel()->text(), "ADD NEW CLIENT");
        // The floating button is for the phone; on the tablet its container must be hidden.
        EXPECT_EQ(list->addButtonContainerView()->isHidden(), device() == "tablet");
        EXPECT_EQ(OnboardingProcessManager::sharedManager().userListViewController.data(), list);
        EXPECT_EQ(list->numberOfCoachMarks(list->coachMarksController()), 0);
        // Twelve titles for twelve clients, so each section holds a single row. The removal test
        // below depends on that: taking one client away takes his section too.
        EXPECT_EQ(list->sectionTitlesByIndex, (QStringList { "C", "E", "I", "J", "K", "L", "M", "N", "P", "R", "S", "T" }));
        EXPECT_EQ(rowNames(list).mid(0, 3), (QStringList { "CASEY CLIENT", "ELLIOT PARK", "INES DUVAL" }));
        EXPECT_EQ(list->heightForHeader(list->clientsTable(), 0), 30);
        EXPECT_EQ(list->heightForHeader(list->clientsTable(), 1), 15);
        // Section 40 does not exist. The list must answer a question about it with an empty title
        // and no rows, so a table asking with an outdated section number gets an answer instead of
        // an out-of-range access.
        EXPECT_EQ(list->titleForHeader(list->clientsTable(), 40), QString());
        EXPECT_EQ(list->numberOfRows(list->clientsTable(), 40), 0);
        auto* first = row(list, IndexPath { 0, 0 });
        ASSERT_TRUE(first);
        EXPECT_EQ(first->userNameLabel->text(), "CASEY CLIENT");
        // The hint played: the row's backing is the removal grey.
        EXPECT_EQ(first->contentView()->backgroundColor(), Constants::Colors::SwipeDeleteColor());
        // The groups: every one of the agent's, all shown, the members counted.
        EXPECT_EQ(list->clientGroupsByIdentifier.size(), 5);
        // The counts are put into text and sorted, so the check does not depend on the order of
        // the group ids. The sort is case-sensitive, which is why "past clients" comes after the
        // capitalised names. 3, 2, 2, 3 and 2 add up to the twelve clients.
        QStringList counts;
        for (auto it = list->clientGroupsByIdentifier.cbegin(); it != list->clientGroupsByIdentifier.cend(); ++it)
            counts << it->name + "=" + QString::number(list->groupMembershipCount.value(it.key()));
        counts.sort();
        EXPECT_EQ(counts, (QStringList { "Buyers=3", "Investors=2", "Not Grouped=2", "Renters=3", "past clients=2" }));
        EXPECT_TRUE(std::all_of(list->groupDisplayStateByID.cbegin(), list->groupDisplayStateByID.cend(), [](bool v) { return v; }));
        EXPECT_FALSE(list->clientsTable()->tableFooterView() == list->loadingSpinner());
        save("contacts-" + device() + ".png");
        // Scrolled to its end, the list's last row stands clear of the floating ADD NEW CLIENT.
        if (device() == "phone") {
            platform::TableView* table = list->clientsTable();
            // The content height is known after a layout, so one is forced before the end offset
            // is worked out. The maximum with 0 covers a list shorter than its view. A second
            // layout then makes the cells for the new position, without which the last row would
            // have none.
            table->layoutIfNeeded();
            table->setContentOffset(QPointF(0, std::max(0.0, table->contentSize().height() - table->bounds().height())), false);
            table->layoutIfNeeded();
            const int lastSection = table->numberOfSections() - 1;
            int section = lastSection;
            // Steps back over empty sections at the end, so the index path below names a row that
            // exists.
            while (section > 0 && table->numberOfRows(section) == 0)
                --section;
            platform::TableViewCell* last = table->cellForRow(IndexPath { section, table->numberOfRows(section) - 1 });
            ASSERT_TRUE(last);
            // The row lies inside the scrolled table while the button lies over it. The row's
            // rectangle is brought into the coordinates of the list's view before the two are
            // compared.
            const QRectF lastRow(last->mapTo(list->view(), QPoint(0, 0)), last->size());
            EXPECT_FALSE(lastRow.intersects(list->addButtonContainerView()->frame()))
                << "row " << lastRow.top() << "-" << lastRow.bottom() << ", button from " << list->addButtonContainerView()->frame().top();
            save("contacts-end-" + device() + ".png");
        }
        navigation.reset();
    }
}

// The query is applied at each keystroke, not when the search ends, and it belongs to the list and
// not to one load. A refresh in the middle of a search must therefore come back narrowed by the
// same text.
TEST_F(ContactList, TypingNarrowsOnEveryKeystrokeAndTheTextSurvivesAReload)
{
    signIn(agentEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        platform::TextField* field = list->searchBar()->searchTextField();
        uitest::click(field);
        testsupport::settle();
        EXPECT_FALSE(list->transParentView()->isHidden());
        uitest::type(field, "r");
        testsupport::settle();
        // The rows after the first letter are kept so the two steps can be told apart: "r" has to
        // leave more than three clients before "ra" narrows them to four.
        const QStringList afterOne = rowNames(list);
        uitest::type(field, "a");
        testsupport::settle();
        EXPECT_EQ(list->query, "ra");
        // The text is looked for anywhere in the name: "ra" is inside Mara and Brandt and at the
        // start of Raman and Ravi.
        EXPECT_EQ(rowNames(list), (QStringList { "MARA QUIST", "PRIYA RAMAN", "RAVI SHAH", "THEO BRANDT" }));
        EXPECT_GT(afterOne.size(), 3);
        save("contacts-search-" + device() + ".png");
        list->refresh();
        ASSERT_TRUE(loaded(list));
        EXPECT_EQ(rowNames(list), (QStringList { "MARA QUIST", "PRIYA RAMAN", "RAVI SHAH", "THEO BRANDT" }));
        // Cleared, every section is back.
        list->searchBar()->setText(QString());
        // The text is set from code, so the delegate call that typing would cause is made by hand
        // with the same empty text. It is this call that clears the query and brings the twelve
        // rows back.
        list->searchBarTextDidChange(list->searchBar(), QString());
        testsupport::settle();
        EXPECT_EQ(list->query, QString());
        EXPECT_EQ(rowNames(list).size(), 12);
        navigation.reset();
    }
}

// The section letters stand in one size on either device: the first section's header is twice as high, and
// its "C" was drawn large over tiny letters below.
TEST_F(ContactList, EverySectionLetterHasOneSize)
{
    signIn(agentEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        testsupport::settle();
        // A set keeps each size once, so one entry at the end means all the letters agree,
        // whatever that size is.
        QSet<int> sizes;
        int shown = 0;
        for (auto* header : list->clientsTable()->findChildren<platform::TableViewHeaderFooterView*>()) {
            // Headers that are hidden or have no text are passed over: they show no letter and
            // could bring in a size nobody sees.
            if (!header->isVisibleTo(list->view()) || header->textLabel()->text().isEmpty())
                continue;
            ++shown;
            // QFontInfo reports the font really used for drawing, where the label's font is just
            // what was asked for.
            sizes.insert(QFontInfo(header->textLabel()->font()).pixelSize());
            // The headers after the first are half as high, 15 against 30. One common size is no
            // gain if the letter is then cut off in the low ones.
            EXPECT_LE(header->textLabel()->sizeHint().height(), header->height()) << header->textLabel()->text().toStdString();
        }
        // At least two letters must have been looked at. With one or none, a single size would
        // prove nothing.
        EXPECT_GE(shown, 2);
        EXPECT_EQ(sizes.size(), 1) << "letters in " << sizes.size() << " sizes";
        navigation.reset();
    }
}

// A notch of the wheel over the list, through the window, on either device: the letter of the rows at the top
// still stands at the list's top edge (it scrolled away with its place, CASEY CLIENT's row still showing).
TEST_F(ContactList, TheSectionLetterStaysAtTheTopAfterANotchOfTheWheel)
{
    signIn(agentEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        testsupport::settle();
        platform::TableView* table = list->clientsTable();
        // The tablet's pane holds the fixture's twelve clients whole: nothing to scroll there (the walk's
        // tablet step scrolls the real program's longer pane).
        if (table->maximumContentOffset().y() <= table->rectForHeader(0).height()) {
            EXPECT_EQ(device(), "tablet");
            navigation.reset();
            continue;
        }
        // In Qt one notch of an ordinary wheel is 120 units, and a negative value moves towards
        // the end of the list.
        uitest::wheel(table, QPointF(table->width() / 2, table->height() / 2), QPoint(0, -120));
        testsupport::settle();
        // The two limits make the check meaningful: the list has moved past the place where the
        // first header normally sits, but the first section is still partly in view. So its letter
        // has to be held at the top edge.
        ASSERT_GT(table->contentOffset().y(), table->rectForHeader(0).height());
        ASSERT_LT(table->contentOffset().y(), table->rectForSection(0).bottom());
        // Asks the window what lies 3 points under the table's top edge, so a header that exists
        // but is covered by a row does not count. The hit may be the label inside the header,
        // hence the walk up through the parents that follows.
        const QWidget* atTop = ui->window->childAt(table->mapTo(ui->window, QPoint(40, 3)));
        platform::TableViewHeaderFooterView* header = nullptr;
        for (const QWidget* w = atTop; w && !header; w = w->parentWidget())
            header = qobject_cast<platform::TableViewHeaderFooterView*>(const_cast<QWidget*>(w));
        ASSERT_TRUE(header) << "no section letter at the list's top after a notch of the wheel";
        EXPECT_EQ(header->textLabel()->text(), list->titleForHeader(table, 0).toUpper());
        navigation.reset();
    }
}

// MY CLIENTS with clients under many letters, End through the window and a fast drag to the end, on either
// device: at every frame as the list settles, the section letters that show lie side by side, never one over
// another ("E" stood over "I" a moment after End).
TEST_F(ContactList, TheSectionLettersNeverStackAfterAJumpToTheEnd)
{
    signIn(agentEmail);
    const QStringList surnames { "Abbot", "Baxter", "Cole", "Dunn", "Ellis", "Fenn", "Gray", "Hale", "Ives", "Jory",
        "Kerr", "Lowe", "Moss", "Nash", "Orme", "Pike", "Quinn", "Rudd", "Shaw", "Tate", "Upton", "Vane", "Wade" };
    // The stand-in mails 20 invitations a minute at most.
    for (int i = 0; i < 19; ++i) {
        // Each invitation has an address of its own, letters0 to letters18, so the service gets 19
        // different clients.
        const QString last = surnames.at(i);
        const auto answer = call("POST", "/api/clients",
            QJsonObject { { "email", QStringLiteral("letters%1@example.com").arg(i) },
                { "name", QStringLiteral("Ann %1").arg(last) } });
        ASSERT_LT(answer.status, 300) << answer.body.toStdString();
    }
    // The letters that show, with their frames in the list.
    auto overlapping = [](platform::TableView* table) {
        // Frames are taken relative to the table as it is seen, not to its scrolled content, so
        // headers held at the top are measured where they appear. Letters wholly above or below
        // the visible part are left out.
        QList<std::pair<QString, QRectF>> shown;
        for (auto* header : table->findChildren<platform::TableViewHeaderFooterView*>()) {
            if (!header->isVisibleTo(table) || header->textLabel()->text().isEmpty())
                continue;
            const QRectF at(header->mapTo(table, QPoint(0, 0)), QSizeF(header->size()));
            if (at.bottom() <= 0 || at.top() >= table->height())
                continue;
            shown.append({ header->textLabel()->text(), at });
        }
        QStringList found;
        for (int a = 0; a < shown.size(); ++a)
            for (int b = a + 1; b < shown.size(); ++b)
                if (shown[a].second.intersects(shown[b].second))
                    found << shown[a].first + " over " + shown[b].first;
        return found.join(QStringLiteral(", "));
    };
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        // The app's clock, a frame at a time: End pressed while the rows the load brought still come in.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        // Waits for the sections and not for loaded(): End has to be pressed while the rows are
        // still coming in. The rest of the test waits for the finished load.
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->clientsTable()->numberOfSections() > 5; }, 10000));
        SCOPED_TRACE(device().toStdString());
        platform::TableView* table = list->clientsTable();
        {
            QStringList early;
            uitest::key(table, Qt::Key_End);
            // Forty frames of 16 ms cover 640 ms after the key. Each overlap is noted once however
            // many frames it lasts, which keeps the failure text short.
            for (int frame = 0; frame < 40; ++frame) {
                testsupport::settle({ .advanceMs = 16, .frameMs = 16 });
                if (const QString now = overlapping(table); !now.isEmpty() && !early.contains(now))
                    early << now;
            }
            EXPECT_TRUE(early.isEmpty()) << "End as the rows come: " << early.join(" | ").toStdString();
            EXPECT_GE(table->contentOffset().y(), table->maximumContentOffset().y() - 0.5) << "End did not reach the end";
        }
        ASSERT_TRUE(loaded(list));
        // There must be clearly more to scroll than a header or two; otherwise a jump to the end
        // would move no letters past each other and the check would pass for nothing.
        ASSERT_GT(table->maximumContentOffset().y(), 2 * table->rectForHeader(1).height());
        for (const char* how : { "End", "drag" }) {
            SCOPED_TRACE(how);
            // Each way of scrolling starts from the top, without animation, so the drag does not
            // begin where End left the list.
            table->setContentOffset(QPointF(0, table->minimumContentOffset().y()), false);
            testsupport::settle();
            if (QString(how) == "End") {
                uitest::key(table, Qt::Key_End);
            } else {
                const QPointF from(table->width() / 2, table->height() - 20);
                uitest::drag(table, from, QPointF(from.x(), 20), 4, 8);
            }
            // Every frame until the list rests at its end.
            QStringList stacked;
            // The result of the wait is not used; its condition does the looking on every round.
            // For End the list must also have arrived, since right after the key it may be at rest
            // because it has not started yet. A drag may stop short, so rest alone ends that case.
            testsupport::waitUntil(
                [&] {
                    testsupport::settle({ .advanceMs = 50, .frameMs = 16 });
                    if (const QString now = overlapping(table); !now.isEmpty() && !stacked.contains(now))
                        stacked << now;
                    return !table->isDecelerating() && !table->isDragging()
                        && (QString(how) != "End" || table->contentOffset().y() >= table->maximumContentOffset().y() - 0.5);
                },
                10000);
            // One more second passes after the list has come to rest, for whatever still moves
            // into place, and then the letters are looked at a last time.
            testsupport::settle({ .advanceMs = 1000, .frameMs = 16 });
            if (const QString now = overlapping(table); !now.isEmpty())
                stacked << now;
            EXPECT_TRUE(stacked.isEmpty()) << stacked.join(" | ").toStdString();
            // Guards against an empty success: a list that did not move has no overlapping letters
            // either.
            EXPECT_GT(table->contentOffset().y(), table->minimumContentOffset().y() + 1) << how << " did not scroll";
        }
        // The mode is set for the whole program and not for this fixture, so it is put back before
        // the next list is opened.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        navigation.reset();
    }
}

// A search that finds nobody says so in place of the rows ("NO CLIENTS FOUND"), on either device; a letter
// taken back that finds someone again takes the words away.
TEST_F(ContactList, ASearchThatFindsNobodySaysSo)
{
    signIn(agentEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        SCOPED_TRACE(device().toStdString());
        platform::TextField* field = list->searchBar()->searchTextField();
        uitest::click(field);
        // "ra" finds four clients and "raz" none. One Backspace then leads from the empty result
        // back to rows, and the message has to follow in both directions.
        uitest::type(field, "raz");
        testsupport::settle();
        EXPECT_TRUE(rowNames(list).isEmpty());
        platform::Label* words = list->noMatchLabel();
        ASSERT_TRUE(words);
        // Visibility is asked relative to the list's view, so a hidden container in between would
        // be noticed. The check below that the label lies within the view covers the case of a
        // label that is shown but placed off screen.
        EXPECT_TRUE(words->isVisibleTo(list->view()));
        EXPECT_EQ(words->text(), "NO CLIENTS FOUND");
        EXPECT_TRUE(list->view()->rect().contains(words->geometry()));
        save("contacts-search-nobody-" + device() + ".png");
        uitest::key(field, Qt::Key_Backspace);
        testsupport::settle();
        EXPECT_FALSE(rowNames(list).isEmpty());
        EXPECT_FALSE(words->isVisibleTo(list->view()));
        navigation.reset();
    }
}

// The rows a typed text finds stand undimmed and take the first click (the overlay stayed over them and
// the first click only took it away); with nothing typed the list is dimmed, and a click on a row seen through
// the dimming ends the search and opens that row.
TEST_F(ContactList, TheRowsASearchFindsTakeTheFirstClick)
{
    signIn(agentEmail);
    for (const bool typed : { true, false }) {
        SCOPED_TRACE(typed ? "a text typed" : "nothing typed");
        VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone());
        ASSERT_TRUE(loaded(list));
        platform::TextField* field = list->searchBar()->searchTextField();
        uitest::click(field);
        // Waits until the dimming view has faded in fully. A click in the middle of the fade would
        // not test the state the user sees.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !list->transParentView()->isHidden() && list->transParentView()->alpha() == 1.0;
        }));
        if (typed) {
            // Waits for a state instead of reading it once, because the dimming follows a
            // keystroke after a moment. It returns whether that state was reached: dimmed(false)
            // wants the view hidden.
            const auto dimmed = [&](bool wanted) {
                return testsupport::waitUntil([&] {
                    testsupport::settle();
                    return list->transParentView()->isHidden() != wanted;
                });
            };
            uitest::type(field, "ra");
            ASSERT_TRUE(dimmed(false));
            // Emptied while it edits, the list is dimmed again; typed again, it is not.
            for (int i = 0; i < 2; ++i)
                uitest::key(field, Qt::Key_Backspace);
            ASSERT_TRUE(dimmed(true));
            uitest::type(field, "ra");
            ASSERT_TRUE(dimmed(false));
            // The dimming must go while the field still has the focus. If the search had simply
            // ended, the rows would be free as well, but for the wrong reason.
            EXPECT_TRUE(field->isFirstResponder());
        }
        const QStringList names = rowNames(list);
        ASSERT_FALSE(names.isEmpty());
        UserListTableViewCell* first = row(list, IndexPath { 0, 0 });
        ASSERT_TRUE(first);
        // The click goes to the row's place in the window. With nothing typed the dimming view
        // lies over that place, so the one click has to end the search and be passed on to the
        // row.
        uitest::click(first);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return qobject_cast<ClientDetailViewController*>(navigation->topViewController()) != nullptr;
        }));
        navigation.reset();
    }
}

// Follows one removal the whole way: drag, question, service, table, and then the group counts in
// the two other screens that show them. Elliot belongs to "Not Grouped", so its count must go from
// 2 to 1 everywhere.
TEST_F(ContactList, ARowDraggedLeftOffersTheRemovalWhichRemovesTheClientOnTheServiceAndInTheTable)
{
    signIn(agentEmail);
    const QString removedName = QStringLiteral("Elliot Park");
    VeltmoorUserListViewController* list = open();
    ASSERT_TRUE(loaded(list));
    ASSERT_TRUE(serviceClientNames().contains(removedName));
    // Counted before the drag, so the checks after CANCEL and after REMOVE compare with the same
    // starting point.
    const int sections = list->clientsTable()->numberOfSections();
    // "E" holds Elliot only: the section goes with him.
    UserListTableViewCell* cell = row(list, IndexPath { 1, 0 });
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->userNameLabel->text(), removedName.toUpper());
    dragLeft(cell);
    ASSERT_EQ(list->clientsTable()->swipedRow(), (IndexPath { 1, 0 }));
    platform::SwipeActionsView* actions = list->clientsTable()->swipeActionsView();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->actions().size(), 1);
    // The one action has no words: its title is fourteen blank characters. It can therefore be
    // recognised by its place, and the click below goes to the centre of its rectangle.
    EXPECT_EQ(actions->actions().first().title, QString(14, u' '));
    save("contacts-swipe-" + device() + ".png");
    uitest::click(actions, actions->rectForAction(0).center());
    // Asked first; CANCEL keeps him, REMOVE removes him.
    for (const QString answer : { QStringLiteral("CANCEL"), QStringLiteral("REMOVE") }) {
        AlertController* question = nullptr;
        // Waits for the alert by its title and not just for any alert, since one that is still
        // closing could be mistaken for the new question in the second round.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            question = alert();
            return question && question->alertTitle().value_or(QString()).toUpper() == QStringLiteral("REMOVE THIS CLIENT?");
        }));
        screentest::clickAlertButton(question, answer);
        // After CANCEL the table and the service must both be unchanged. The row is then dragged
        // and its action clicked again, because the second round of the loop expects the question
        // to be on the screen.
        if (answer == QStringLiteral("CANCEL")) {
            testsupport::settle();
            EXPECT_EQ(list->clientsTable()->numberOfSections(), sections);
            EXPECT_TRUE(serviceClientNames().contains(removedName));
            dragLeft(row(list, IndexPath { 1, 0 }));
            ASSERT_EQ(list->clientsTable()->swipedRow(), (IndexPath { 1, 0 }));
            actions = list->clientsTable()->swipeActionsView();
            ASSERT_TRUE(actions);
            uitest::click(actions, actions->rectForAction(0).center());
        }
    }
    // The section leaves the table once the service has answered, so its going is waited for.
    // Checking at once would look at the table from before the answer.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return list->clientsTable()->numberOfSections() == sections - 1;
    }));
    EXPECT_FALSE(serviceClientNames().contains(removedName));
    EXPECT_FALSE(rowNames(list).contains(removedName.toUpper()));
    EXPECT_EQ(list->allContacts.size(), 11);
    // The removed client leaves his group's count at once: the groups add up to the clients listed.
    int counted = 0;
    // Summed over all groups, the counts must equal the eleven clients left. A count that was not
    // lowered would give twelve.
    for (int n : list->groupMembershipCount)
        counted += n;
    EXPECT_EQ(counted, 11);
    EXPECT_FALSE(alert());
    // GROUPS, opened after the removal, and ADD CLIENT's SELECT A GROUP count him no more.
    const qint64 ungrouped = serviceGroups().value("Not Grouped");
    EXPECT_EQ(list->groupMembershipCount.value(ungrouped), 1);
    // GROUPS in the bar, clicked where it stands.
    platform::View* groupsInBar = nullptr;
    // The view is found by its accessibility identifier and must be visible, so that the click
    // lands on the button drawn in the bar.
    for (platform::View* view : navigation->view()->findChildren<platform::View*>())
        if (view->accessibilityIdentifier() == QStringLiteral("groupsButton") && view->isVisible())
            groupsInBar = view;
    ASSERT_TRUE(groupsInBar);
    uitest::click(groupsInBar);
    ClientGroupsViewController* groups = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        auto* stack = qobject_cast<platform::NavigationController*>(navigation->presentedViewController());
        groups = stack ? qobject_cast<ClientGroupsViewController*>(stack->topViewController()) : nullptr;
        // The groups screen comes in a navigation controller of its own. Being presented is not
        // enough: its rows are read after the presentation has ended.
        return groups && !groups->isBeingPresented();
    }));
    QStringList groupCounts;
    for (int r = 0; r < groups->groupsTableView()->numberOfRows(0); ++r) {
        // Every row is brought into view before it is read, as rows out of view have no cell. The
        // label must also use the singular for one member, "1 Client".
        groups->groupsTableView()->scrollToRow(IndexPath { 0, r }, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        if (auto* cell = qobject_cast<ClientGroupsTableViewCell*>(groups->groupsTableView()->cellForRow(IndexPath { 0, r })))
            groupCounts << cell->editGroupNameField->text() + "=" + cell->groupMembersCount->text();
    }
    EXPECT_TRUE(groupCounts.contains("Not Grouped=1 Client")) << groupCounts.join(", ").toStdString();
    navigation->dismiss(false);
    testsupport::settle();
    list->handleAddClient();
    auto* form = waitForTop<AddClientViewController>();
    ASSERT_TRUE(form);
    // The counts are what is looked at here; the group row's click is the add-contact tests' own.
    form->presentGroupSelectionView();
    auto* picker = waitForTop<ClientGroupSelectionViewController>();
    ASSERT_TRUE(picker);
    // Each row in turn, brought into view: only the rows in view are drawn.
    QStringList pickerCounts;
    for (int r = 0; r < picker->groupsTableView()->numberOfRows(0); ++r) {
        picker->groupsTableView()->scrollToRow(IndexPath { 0, r }, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        if (auto* cell = qobject_cast<ClientGroupSelectionTableViewCell*>(picker->groupsTableView()->cellForRow(IndexPath { 0, r })))
            pickerCounts << cell->groupLabel->text() + "=" + cell->numberOfMembersLabel->text();
    }
    EXPECT_TRUE(pickerCounts.contains("Not Grouped=1 Client")) << pickerCounts.join(", ").toStdString();
    navigation->popToRootViewController(false);
    testsupport::settle();

    // On the tablet the same drag uncovers the same action.
    list = open(platform::DeviceProfile::tablet());
    // Elliot is gone from the service for this second list too. Section 1, row 0 is now the next
    // client, so the tablet part checks the drag and not a name.
    ASSERT_TRUE(loaded(list));
    cell = row(list, IndexPath { 1, 0 });
    ASSERT_TRUE(cell);
    dragLeft(cell);
    ASSERT_EQ(list->clientsTable()->swipedRow(), (IndexPath { 1, 0 }));
    save("contacts-swipe-" + device() + ".png");
}

// The table changes after the service agrees, not before. When it refuses, the rows and
// allContacts both stay as they were, so there is nothing to put back.
TEST_F(ContactList, ARefusedRemovalKeepsTheRowAndSaysSo)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = open();
    ASSERT_TRUE(loaded(list));
    const auto victim = list->contactAt(IndexPath { 0, 0 });
    // The fault is tied to this one client's address, so other requests are still answered
    // normally.
    server->setFault("/api/clients/" + victim->objectId(), QJsonObject { { "status", 500 } });
    const QStringList before = rowNames(list);
    // Called directly, without the drag and the question, which have their own test; here the
    // service's answer is what matters.
    list->deleteContact(victim, IndexPath { 0, 0 });
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(rowNames(list), before);
    EXPECT_TRUE(list->allContacts.contains(victim));
}

TEST_F(ContactList, RemovalDeletesTheRowOrTheSectionItLeavesEmptyWithAndWithoutASearch)
{
    // sectionsGone counts sections of the shown table, not of the master table. In the last case
    // Bea is the one match for "e", so the shown section goes although Bo and Bud are still in
    // "B".
    struct Case
    {
        const char* name;
        QString query;
        QString removed;
        int sectionsGone;
        QString shownAfter;
    };
    const Case cases[] = {
        { "one of three rows of a section", "", "Bea", 0, "A: Ana | B: Bo, Bud" },
        { "the only row of a section", "", "Ana", 1, "B: Bea, Bo, Bud" },
        { "the only row the search shows of its section", "e", "Bea", 1, "" },
    };
    signIn(agentEmail);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the contacts as loaded and switches refreshing off before the list is shown.
        // Otherwise a load from the service would replace the four contacts set below.
        VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), false, [](auto* l) {
            l->refreshData = false;
            l->didLoadContacts = true;
        });
        list->allContacts = { contact("Ana"), contact("Bea"), contact("Bo"), contact("Bud") };
        list->query = c.query;
        list->reloadMasterTableData();
        testsupport::settle();
        const int sections = list->clientsTable()->numberOfSections();
        std::optional<IndexPath> path;
        // The row is looked up by name in the table as it is shown, since the search changes
        // positions. With the query "e" Bea is section 0, row 0; without it she is in section 1.
        for (int s = 0; s < sections && !path; ++s)
            for (int r = 0; r < list->clientsTable()->numberOfRows(s); ++r)
                if (list->contactAt(IndexPath { s, r })->displayName == c.removed)
                    path = IndexPath { s, r };
        ASSERT_TRUE(path);
        list->deleteLocalContact(list->contactAt(*path), *path);
        testsupport::settle();
        EXPECT_TRUE(list->clientsTable()->updateError().isEmpty()) << list->clientsTable()->updateError().toStdString();
        EXPECT_EQ(list->clientsTable()->numberOfSections(), sections - c.sectionsGone);
        EXPECT_EQ(describe(list->displayedTableData, list->sectionTitlesByIndex), c.shownAfter);
        navigation.reset();
    }
}

// Contacts and groups come from two requests that may finish in either order, and the counts need
// both. Each pass slows one of them down by 400 ms, so both orders are really met.
TEST_F(ContactList, TheGroupsAnswerBeforeOrAfterTheContactsEndsWithTheSameBookkeeping)
{
    signIn(agentEmail);
    for (const QString& slow : { QStringLiteral("/api/lists"), QStringLiteral("/api/clients") }) {
        SCOPED_TRACE(slow.toStdString());
        // Takes away the delay of the pass before; with both requests slow the order would be open
        // again.
        server->clearFaults();
        server->setFault(slow, QJsonObject { { "delay_ms", 400 } });
        VeltmoorUserListViewController* list = open();
        ASSERT_TRUE(loaded(list));
        // loaded() is not enough here, because the groups may still be on their way when the
        // contacts are in. The test waits until all five groups have a count.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return list->groupMembershipCount.size() == 5;
        }));
        int counted = 0;
        for (int n : list->groupMembershipCount)
            counted += n;
        // The total is compared with the service's own list of clients, so a contact counted
        // twice, or missed because the groups came late, would show.
        EXPECT_EQ(counted, serviceClientNames().size());
        EXPECT_EQ(list->groupDisplayStateByID.size(), 5);
        EXPECT_TRUE(list->groupMembershipsCounted);
        navigation.reset();
    }
}

TEST_F(ContactList, AGroupTheServiceNoLongerListsGoesAtTheNextLoad)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = open();
    ASSERT_TRUE(loaded(list));
    // The group is put into the list's map and nowhere else, so to the list it looks like one from
    // an earlier load that the service has since dropped. A load has to replace the groups; adding
    // to them would leave this one in, along with its display switch.
    list->clientGroupsByIdentifier.insert(424242, ClientGroup { "Gone", 424242 });
    list->refresh();
    ASSERT_TRUE(loaded(list));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !list->clientGroupsByIdentifier.contains(424242);
    }));
    EXPECT_EQ(list->clientGroupsByIdentifier.size(), 5);
    EXPECT_FALSE(list->groupDisplayStateByID.contains(424242));
}

TEST_F(ContactList, ScrollsToARequestedNameOrEMailOnceAndHighlightsItForASecond)
{
    signIn(agentEmail);
    for (const bool byName : { true, false }) {
        // The request is made before the list is shown, as a caller would do it: the person can be
        // found once the contacts have arrived. One pass asks by name and the other by e-mail.
        VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), false, [byName](auto* l) {
            if (byName)
                l->scrollToName = "Theo Brandt";
            else
                l->scrollToEmail = "ravi.shah@example.com";
        });
        ASSERT_TRUE(loaded(list));
        const std::optional<IndexPath> selected = list->clientsTable()->indexPathForSelectedRow();
        ASSERT_TRUE(selected);
        EXPECT_EQ(list->contactAt(*selected)->displayName, byName ? "Theo Brandt" : "Ravi Shah");
        // Both requests must be empty after use. That is what keeps the refresh below from
        // scrolling and selecting again.
        EXPECT_FALSE(list->scrollToName || list->scrollToEmail);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !list->clientsTable()->indexPathForSelectedRow();
        }));
        list->refresh();
        ASSERT_TRUE(loaded(list));
        EXPECT_FALSE(list->clientsTable()->indexPathForSelectedRow());
        navigation.reset();
    }
}

// For a client the same screen lists agents, and everything to do with groups is off: no button,
// no groups loaded and no counts. Removal is off as well, which is checked both by asking the list
// for its actions and by an actual drag.
TEST_F(ContactList, TheClientSeesAgentsWithoutGroupsOrRemoval)
{
    signIn(clientEmail);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        EXPECT_EQ(list->titleLabel()->text(), "MY AGENTS");
        EXPECT_FALSE(list->groupsButton());
        EXPECT_EQ(list->addButtonLabel()->text(), "ADD NEW AGENT");
        EXPECT_EQ(rowNames(list).size(), 2);
        EXPECT_TRUE(list->clientGroupsByIdentifier.isEmpty());
        EXPECT_FALSE(list->groupMembershipsCounted);
        EXPECT_TRUE(list->trailingSwipeActions(list->clientsTable(), IndexPath { 0, 0 }).isEmpty());
        UserListTableViewCell* cell = row(list, IndexPath { 0, 0 });
        ASSERT_TRUE(cell);
        // No hint where no swipe works.
        EXPECT_NE(cell->contentView()->backgroundColor(), Constants::Colors::SwipeDeleteColor());
        dragLeft(cell);
        EXPECT_FALSE(list->clientsTable()->swipedRow());
        save("contacts-agents-" + device() + ".png");
        navigation.reset();
    }
}

TEST_F(ContactList, AnAgentWithoutClientsGetsTheEmptyStateAndNoReloadStorm)
{
    // A fresh broker account, since the demo agent has clients. An empty answer has to count as a
    // finished load, different from no answer at all.
    const auto account = server->createUser({ { "email", "lonely@agents.example" }, { "role", "broker" },
        { "first_name", "Lone" }, { "last_name", "Agent" } });
    signInAs(account);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        VeltmoorUserListViewController* list = open(profile);
        ASSERT_TRUE(loaded(list));
        ASSERT_TRUE(list->emptyScreen());
        EXPECT_EQ(list->emptyScreen()->type, EmptyScreenType::noClients);
        EXPECT_NE(list->clientsTable()->tableFooterView(), list->loadingSpinner());
        // The network's return and the app's activation find the list loaded: no new request.
        list->networkStatusChanged();
        // If an empty list were taken for "not loaded yet", each change of the network would start
        // another request for a list that stays empty.
        EXPECT_FALSE(list->isWaitingForContacts);
        // The empty state's button takes its title a moment after it shows.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return list->emptyScreen()->button && !list->emptyScreen()->button->currentTitle().isEmpty();
        }));
        save("contacts-empty-" + device() + ".png");
        navigation.reset();
    }
}

// A failed reload costs nothing that was already there: the rows stay, the spinner at the foot
// goes, and an alert offers the retry.
TEST_F(ContactList, AFailedLoadKeepsTheRowsDropsTheFooterAndOffersARetry)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = open();
    ASSERT_TRUE(loaded(list));
    const QStringList before = rowNames(list);
    server->setFault("/api/clients", QJsonObject { { "status", 500 } });
    list->refresh();
    AlertController* shown = waitForAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(screentest::upperTitle(shown), "UNABLE TO LOAD");
    EXPECT_EQ(rowNames(list), before);
    EXPECT_NE(list->clientsTable()->tableFooterView(), list->loadingSpinner());
    // The flag speaks of the latest load and not of the rows on the screen. It is false here with
    // all the rows still showing, and that is what allows another load to start.
    EXPECT_FALSE(list->didLoadContacts);
    // The network's return reloads while nothing has loaded; the retry does too.
    server->clearFaults();
    screentest::runAction(shown, "RETRY");
    ASSERT_TRUE(loaded(list));
    EXPECT_EQ(rowNames(list), before);
}

TEST_F(ContactList, ShareModeOpensTheFoundDiscussionOrANewOneOnThePhone)
{
    signIn(agentEmail);
    for (const bool existing : { true, false }) {
        SCOPED_TRACE(existing ? "found" : "new");
        // Either a listing the agent and the client already discuss, or one nobody discusses. The
        // rest of the loop is the same for both, with the discussion present or absent.
        const std::shared_ptr<MessageContext> subject = discussedListing(existing);
        const qint64 listing = subject->objectId().toLongLong();
        if (existing) {
            // The client writes again, so the agent has not read the discussion yet.
            signIn(clientEmail);
            // The reply is sent as whoever is signed in, so the client is signed in for it and the
            // agent again afterwards. Without the switch the agent would be answering himself, and
            // the discussion would not be unread for him.
            reply(listing, QStringLiteral("Is it still available?"));
            signIn(agentEmail);
            EXPECT_EQ(discussionRead(listing), false);
        }
        VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), true, [&](auto* l) {
            l->shareMode = true;
            l->context = subject;
        });
        ASSERT_TRUE(loaded(list));
        EXPECT_EQ(list->titleLabel()->text(), "SELECT CLIENT");
        EXPECT_TRUE(list->trailingSwipeActions(list->clientsTable(), IndexPath { 0, 0 }).isEmpty());
        if (existing)
            save("contacts-share-phone.png");
        list->clientsTable()->tapRow(pathOf(list, clientEmail));
        // Read as it appears, once its push has ended: not as soon as it is on top.
        auto* chat = waitForTop<ChatViewController>();
        ASSERT_TRUE(chat);
        ASSERT_TRUE(chat->chatPartner);
        EXPECT_EQ(chat->chatPartner->email, clientEmail);
        EXPECT_EQ(chat->context, subject);
        EXPECT_EQ(bool(chat->conversation()), existing);
        EXPECT_EQ(chat->navBarTitleLabel->text(), QStringLiteral("Casey Client"));
        // The header names what is discussed: the found discussion's own listing, else the subject.
        const std::shared_ptr<MessageContext> shown = existing ? chat->conversation()->subjectContext() : subject;
        ASSERT_TRUE(shown);
        EXPECT_EQ(UILabelExtension::superscriptedText(chat->headerTitleLabel).value_or(QString()), shown->addressDisplay().toUpper());
        // The found discussion, opened from the client's row, is read as it would be from the inbox.
        if (existing) {
            EXPECT_TRUE(chat->conversation()->read.value_or(false));
            // The read mark on the phone is immediate, but the service hears of it through a
            // request, so its side is waited for.
            EXPECT_TRUE(testsupport::waitUntil([&] { return discussionRead(listing) == true; }));
        }
        navigation.reset();
    }
}

// A client the agent invited before she had an account: the picker says she has none yet and her row starts
// no discussion; a thread opened for her all the same says the service's reason when SEND is refused, not the
// connection message. Once she signs up with the invited address she is the agent's client: the picker shows
// her as any other, and the discussion starts.
TEST_F(ContactList, AnInvitedClientIsWrittenToOnceSheSignsUpAndThePickerSaysWhoCannotBeYet)
{
    signIn(agentEmail);
    const QString nadia = QStringLiteral("nadia.newman@example.com");
    const auto invited = server->request("POST", "/api/clients",
        QJsonDocument(QJsonObject { { "name", "Nadia Newman" }, { "email", nadia }, { "message", "" }, { "list_id", 0 } })
            .toJson(),
        { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
    ASSERT_EQ(invited.status, 200) << invited.body.toStdString();
    // A listing the agent discusses with another client: none with Nadia yet.
    const std::shared_ptr<MessageContext> subject = discussedListing(true);
    // Opened in share mode, since the picker is where an account matters: a row there leads to a
    // discussion, which needs somebody at the other end.
    VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), true, [&](auto* l) {
        l->shareMode = true;
        l->context = subject;
    });
    ASSERT_TRUE(loaded(list));
    UserListTableViewCell* cell = row(list, pathOf(list, nadia));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->noAccountLabel->isHiddenView());
    EXPECT_EQ(cell->noAccountLabel->text(), "NO ACCOUNT YET");
    EXPECT_FALSE(cell->userNameLabel->frame().intersects(cell->noAccountLabel->frame()));
    // Casey has an account and serves as the counterpart: her row must not carry the label. It
    // would otherwise go unnoticed if the label were shown on every row.
    UserListTableViewCell* casey = row(list, pathOf(list, clientEmail));
    ASSERT_TRUE(casey);
    EXPECT_TRUE(casey->noAccountLabel->isHiddenView());
    save("contacts-share-no-account-phone.png");
    // Fetched again, because looking at Casey's row scrolled the table and the earlier cell may
    // since have been used for another client.
    cell = row(list, pathOf(list, nadia));
    uitest::click(cell);
    AlertController* told = waitForAlert();
    ASSERT_TRUE(told);
    EXPECT_EQ(screentest::upperTitle(told), "THIS CLIENT HAS NOT MADE AN ACCOUNT YET");
    // The tap must not push anything: after the alert the list is still the top screen.
    EXPECT_EQ(navigation->topViewController(), list);
    peopletest::tapAlertButton(told, "OK");

    // A thread opened for her another way: SEND tells the service's reason.
    list->openChatView(ShortContact(*VeltmoorContact(QJsonObject { { "user", QJsonObject { { "email", nadia },
        { "first_name", "Nadia" }, { "last_name", "Newman" } } } }).user));
    ChatViewController* chat = nullptr;
    // Being on top of the stack is not enough for typing. The wait lasts until the screen has
    // appeared, when the push is over.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        chat = qobject_cast<ChatViewController*>(navigation->topViewController());
        return chat != nullptr && chat->isAppeared();
    }));
    uitest::click(chat->messageInputTextView.data());
    uitest::type(chat->messageInputTextView.data(), "Welcome, Nadia");
    uitest::click(chat->sendButton.data());
    told = waitForAlert();
    ASSERT_TRUE(told);
    // In the discussion the reason is in the alert's message, while in the picker the same words
    // are its title.
    EXPECT_EQ(told->message().value_or(QString()).toUpper(), "THIS CLIENT HAS NOT MADE AN ACCOUNT YET");
    // What was written must survive the refusal, so that it can be sent later without typing it
    // again.
    EXPECT_EQ(chat->messageInputTextView->text(), "Welcome, Nadia");
    peopletest::tapAlertButton(told, "OK");
    navigation.reset();

    // She signs up with the invited address.
    const auto created = server->request("POST", "/accounts",
        QJsonDocument(QJsonObject { { "user", QJsonObject { { "email", nadia }, { "password", "long enough pw" },
                                                 { "name", "Nadia Newman" } } } })
            .toJson(),
        { { "content-type", "application/json" } });
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    // A new list is opened on the same subject, so the difference to the first half is the account
    // alone.
    list = open(platform::DeviceProfile::phone(), true, [&](auto* l) {
        l->shareMode = true;
        l->context = subject;
    });
    ASSERT_TRUE(loaded(list));
    cell = row(list, pathOf(list, nadia));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->noAccountLabel->isHiddenView());
    uitest::click(cell);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        chat = qobject_cast<ChatViewController*>(navigation->topViewController());
        return chat != nullptr && chat->isAppeared();
    }));
    EXPECT_FALSE(alert());
    EXPECT_EQ(chat->chatPartner->email, nadia);
    uitest::click(chat->messageInputTextView.data());
    uitest::type(chat->messageInputTextView.data(), "Welcome, Nadia");
    uitest::click(chat->sendButton.data());
    // Ends on success or on an alert, whichever comes first. A refusal then fails at once, with
    // the alert's own text, and not after the full waiting time.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return chat->conversation() != nullptr || alert() != nullptr;
    }));
    EXPECT_FALSE(alert()) << (alert() ? alert()->message().value_or(QString()).toStdString() : std::string());
    EXPECT_TRUE(chat->conversation());
    navigation.reset();
}

TEST_F(ContactList, AFailedLookupStartsNoDiscussionAndSaysSo)
{
    signIn(agentEmail);
    const std::shared_ptr<MessageContext> subject = discussedListing(true);
    VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), true, [&](auto* l) {
        l->shareMode = true;
        l->context = subject;
    });
    ASSERT_TRUE(loaded(list));
    // Set after the list has loaded, and after discussedListing has used the same address, so it
    // hits the lookup behind the tap and nothing earlier.
    server->setFault("/api/notifications.json", QJsonObject { { "status", 500 } });
    list->clientsTable()->tapRow(pathOf(list, clientEmail));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(navigation->topViewController(), list);
}

namespace {

// The requests the API client sends, as its debug log writes them.
QStringList g_sentRequests;
// The handler that was in place before. Qt takes a plain function as message handler, which cannot
// carry state, so this pointer and the collected lines are globals.
QtMessageHandler g_earlierHandler = nullptr;
// Keeps the lines that mark a request and passes everything else on, so other log output still
// reaches its usual place. The request lines themselves are not passed on.
void noteRequests(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("--> [")))
        g_sentRequests << message;
    else if (g_earlierHandler)
        g_earlierHandler(type, context, message);
}

} // namespace

// A quick second tap on a row, clicked on the window, opens what the first opened once: one
// discussion lookup and one discussion in share mode, one detail card in the directory.
TEST_F(ContactList, AQuickDoubleTapOpensOneScreen)
{
    signIn(agentEmail);
    // The API client writes its requests while debugging is on, so it is switched on for this
    // test. The earlier setting is remembered and restored at the end together with the message
    // handler.
    const bool debugWasOn = DebugManager::isEnabled();
    DebugManager::setEnabled(true);
    g_earlierHandler = qInstallMessageHandler(noteRequests);
    const struct
    {
        const char* what;
        bool share;
    } cases[] = { { "share mode", true }, { "directory", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<MessageContext> subject = discussedListing(true);
        VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), true, [&](auto* l) {
            l->shareMode = c.share;
            l->context = subject;
        });
        ASSERT_TRUE(loaded(list));
        // The lookup is held until the second tap has come while it runs.
        server->holdAnswers("/api/notifications.json");
        UserListTableViewCell* cell = row(list, pathOf(list, clientEmail));
        ASSERT_TRUE(cell);
        // Emptied after the load, so what is counted below was caused by the two clicks.
        g_sentRequests.clear();
        uitest::click(cell);
        uitest::click(cell);
        if (c.share) {
            // Looked at while the answer is held back, which is when a second lookup would start.
            // The directory opens its card without this lookup, so the count is checked for share
            // mode alone.
            EXPECT_EQ(g_sentRequests.filter(QStringLiteral("notifications.json")).size(), 1) << g_sentRequests.join('\n').toStdString();
            ASSERT_TRUE(server->waitUntilHeld("/api/notifications.json"));
        }
        server->liftFault("/api/notifications.json");
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            platform::ViewController* top = navigation->topViewController();
            return c.share ? qobject_cast<ChatViewController*>(top) != nullptr
                           : qobject_cast<ClientDetailViewController*>(top) != nullptr;
        }));
        testsupport::settle();
        // Two screens: the list and the one that was opened. The settle before it gives a second
        // push, if there were one, time to arrive.
        EXPECT_EQ(navigation->viewControllers().size(), 2);
        server->clearFaults();
        // Back on the list, a tap opens again.
        navigation->popViewController(false);
        testsupport::settle();
        ASSERT_EQ(navigation->topViewController(), list);
        g_sentRequests.clear();
        // The guard against the second tap must not outlast the screen it opened. After going
        // back, the same row has to work again.
        uitest::click(row(list, pathOf(list, clientEmail)));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return navigation->viewControllers().size() == 2;
        }));
        navigation.reset();
    }
    qInstallMessageHandler(g_earlierHandler);
    DebugManager::setEnabled(debugWasOn);
}

TEST_F(ContactList, OnTheTabletShareModeHandsTheShellTheContextContactAndFoundDiscussion)
{
    signIn(agentEmail);
    RecordingShell shell;
    // Set before the list is opened, so that on the tablet its requests go to the recording shell
    // and not to the navigation stack.
    NavigationManager::sharedInstance().setContainer(&shell);
    const std::shared_ptr<MessageContext> subject = discussedListing(true);
    VeltmoorUserListViewController* list = open(platform::DeviceProfile::tablet(), true, [&](auto* l) {
        l->shareMode = true;
        l->context = subject;
    });
    ASSERT_TRUE(loaded(list));
    EXPECT_FALSE(list->closeButton()->isEnabled());
    save("contacts-share-tablet.png");
    // The shell's state decides the way in. In the default state the list has the discussions pane
    // opened, recorded as "pane"; with discussions already showing it asks for a new one there,
    // recorded as "new". Context, contact and discussion must be the same both ways.
    for (const auto type : { NavigationManager::StateType::default_, NavigationManager::StateType::discussions }) {
        NavigationManager::sharedInstance().currentState().type = type;
        list->clientsTable()->tapRow(pathOf(list, clientEmail));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !shell.opened.isEmpty();
        }));
        const RecordingShell::Opened opened = shell.opened.takeFirst();
        EXPECT_EQ(opened.how, type == NavigationManager::StateType::discussions ? "new" : "pane");
        EXPECT_EQ(opened.context, subject);
        ASSERT_TRUE(opened.contact);
        EXPECT_EQ(opened.contact->email, clientEmail);
        EXPECT_TRUE(opened.conversation);
    }
}

TEST_F(ContactList, OfflineTapsDoNothingAndAPickerHearsTheChoiceFirst)
{
    // Takes the place of a screen that wants a client chosen, and writes each choice down as "id
    // email". It lives on the stack and the list gets its address, so it is declared before the
    // list is opened.
    struct Picker : ClientSelectionDelegate
    {
        void didSelectClient(const QString& id, const QString& email) override { chosen << id + " " + email; }
        QStringList chosen;
    } picker;
    signIn(agentEmail);
    VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), true,
        [&](auto* l) { l->clientSelectionDelegate = &picker; });
    ASSERT_TRUE(loaded(list));
    const IndexPath casey = pathOf(list, clientEmail);
    const auto first = list->contactAt(casey);
    platform::Reachability::shared().setStatusForTesting(Status::Offline);
    // The list is told of the change by hand, since the status was set for the test and the row
    // taps depend on what the list last heard.
    list->networkStatusChanged();
    list->clientsTable()->tapRow(casey);
    testsupport::settle();
    EXPECT_TRUE(picker.chosen.isEmpty());
    // A tap that is turned down must not leave its row selected, or the row would look as if
    // something were about to open.
    EXPECT_FALSE(list->clientsTable()->indexPathForSelectedRow());
    platform::Reachability::shared().setStatusForTesting(Status::Wifi);
    list->networkStatusChanged();
    list->clientsTable()->tapRow(casey);
    testsupport::settle();
    // One entry exactly: the tap made offline was not stored up and delivered once the connection
    // was back.
    EXPECT_EQ(picker.chosen, QStringList { first->objectId() + " " + clientEmail });
    // Then the person's card opens on that very entry.
    ClientDetailViewController* card = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        card = qobject_cast<ClientDetailViewController*>(navigation->topViewController());
        return card != nullptr;
    }));
    // The card holds the very object from the list, not a copy, and the list is its delegate, so
    // the card can report back to the list it came from.
    EXPECT_EQ(card->client, first);
    EXPECT_EQ(card->delegate.data(), list);
}

TEST_F(ContactList, TheFactoryTitlesByRoleAndTheTabletShellReachesTheListInItsPane)
{
    const struct
    {
        QString email;
        std::optional<QString> title;
    } cases[] = { { agentEmail, QStringLiteral("SELECT CLIENT") }, { clientEmail, QStringLiteral("SELECT AGENT") },
        { QString(), std::nullopt } };
    for (const auto& c : cases) {
        // An empty address stands for nobody signed in. The factory must still make the list then,
        // with no title chosen.
        if (c.email.isEmpty())
            UserManager::sharedManager().purgeCurrentUser();
        else
            signIn(c.email);
        std::unique_ptr<platform::NavigationController> made(Storyboard::Instantiate::ContactsVC());
        ASSERT_TRUE(made);
        auto* list = qobject_cast<VeltmoorUserListViewController*>(made->viewControllers().value(0));
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->shouldPerformFadeDismiss);
        EXPECT_EQ(list->titleText, c.title);
    }

    signIn(agentEmail);
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    AccountViewController account;
    // Asking for the view loads it; its parts, such as the action row checked next, exist from
    // then on.
    account.view();
    EXPECT_EQ(account.accountActionView->titleLabel->text(), "CLIENTS");
    account.shouldPresentContactsView();
    auto* stack = qobject_cast<platform::NavigationController*>(shell.inspector.get());
    ASSERT_TRUE(stack);
    auto* list = qobject_cast<VeltmoorUserListViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(list);
    // The pane is held by the recording shell and is not on a screen, so loading the view and
    // starting the first load are done by hand.
    list->view();
    list->refresh();
    ASSERT_TRUE(loaded(list));
    // Checked just before the message is sent, so that the waiting seen two lines on can come from
    // didUpdateContacts alone.
    ASSERT_FALSE(list->isWaitingForContacts);
    NavigationManager::sharedInstance().didUpdateContacts();
    EXPECT_TRUE(list->isWaitingForContacts);
    ASSERT_TRUE(loaded(list));
}

TEST_F(ContactList, TheAccountPanelRowOpensTheListOverThePanelOnThePhone)
{
    signIn(clientEmail);
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    auto* account = new AccountViewController;
    navigation = std::make_unique<platform::NavigationController>(account);
    ui->show(navigation.get());
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    EXPECT_EQ(account->accountActionView->titleLabel->text(), "AGENTS");
    uitest::click(account->accountActionView.data());
    VeltmoorUserListViewController* list = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        // On the phone the list is presented over the panel in a navigation controller of its own
        // and not pushed, so it is found through the panel's presented screen.
        auto* shown = qobject_cast<platform::NavigationController*>(account->presentedViewController());
        list = shown ? qobject_cast<VeltmoorUserListViewController*>(shown->viewControllers().value(0)) : nullptr;
        return list != nullptr;
    }));
    ASSERT_TRUE(loaded(list));
    // True for this way in, while a list from the factory starts with false. It decides how the
    // list leaves again, which backbutton() then tries out.
    EXPECT_TRUE(list->shouldPerformFadeDismiss);
    EXPECT_EQ(list->titleLabel()->text(), "MY AGENTS");
    list->backbutton();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !account->presentedViewController();
    }));
}

// A share-mode list opened with no listing or building (a contact's discussions' START A NEW DISCUSSION):
// a client with an account, clicked through the window, opens nothing and says how a discussion starts,
// where nothing opened and nothing was said.
TEST_F(ContactList, AShareWithoutASubjectSaysHowADiscussionStarts)
{
    signIn(agentEmail);
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        // Share mode is set but no context, which is the one difference from the other share
        // tests.
        VeltmoorUserListViewController* list = open(profile, true, [&](auto* l) { l->shareMode = true; });
        ASSERT_TRUE(loaded(list));
        // The count of lookups sent so far. It must be the same after the tap, because without a
        // subject there is nothing to look up.
        const int requests = int(platform::sentHttpRequests(QStringLiteral("/api/notifications.json")));
        UserListTableViewCell* cell = row(list, pathOf(list, clientEmail));
        ASSERT_TRUE(cell);
        uitest::click(cell);
        AlertController* told = waitForAlert();
        ASSERT_TRUE(told);
        EXPECT_EQ(screentest::upperTitle(told), "CHOOSE A LISTING OR BUILDING FIRST");
        EXPECT_EQ(navigation->topViewController(), list);
        EXPECT_EQ(int(platform::sentHttpRequests(QStringLiteral("/api/notifications.json"))), requests);
        peopletest::tapAlertButton(told, "OK");
        navigation.reset();
    }
}

// A client invites the agent (ADD MY AGENT on her phone, the stand-in's API here) while his clients list is
// open: the service's user-record push (code 7) brings her row with no input of his, where she appeared
// only when the list was opened again.
// A client's ADD MY AGENT asks the agent: his open CLIENTS asks him (the push brings it, no input), with
// what she wrote, and she joins his clients only when he accepts; a refused invitation leaves nothing on either side.
TEST_F(ContactList, AClientWhoInvitesTheAgentIsAskedAboutInHisOpenListAndJoinsItOnlyWhenAccepted)
{
    signIn(agentEmail);
    VeltmoorUserListViewController* list = open(platform::DeviceProfile::phone(), true);
    ASSERT_TRUE(loaded(list));
    struct Case
    {
        const char* email;
        const char* first;
        const char* shown; // her row, as the list shows names
        const char* answer;
    };
    for (const Case& c : { Case { "olive.orchard@example.com", "Olive", "OLIVE ORCHARD", "ACCEPT" },
             Case { "ruth.reed@example.com", "Ruth", "RUTH ORCHARD", "REFUSE" } }) {
        SCOPED_TRACE(c.answer);
        // Both clients have the surname Orchard, whatever their address says. The row and the
        // title are made from the name, so Ruth appears as RUTH ORCHARD.
        const auto client = server->createUser({ { "email", c.email }, { "first_name", c.first }, { "last_name", "Orchard" } });
        const QJsonObject invitation { { "invitation",
            QJsonObject { { "friend_email", agentEmail }, { "notes", "Please take me on" } } } };
        // Sent with her token, because the invitation comes from the client's side; the agent's
        // app learns of it through the push that follows.
        ASSERT_EQ(server->request("POST", "/invite_agent", QJsonDocument(invitation).toJson(),
                      { { "authorization", client.token.toUtf8() }, { "content-type", "application/json" } })
                      .status,
            200);
        PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "7" } });
        AlertController* question = nullptr;
        const QString title = QStringLiteral("%1 ORCHARD ASKS YOU TO BE THEIR AGENT").arg(QString::fromLatin1(c.first).toUpper());
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            question = alert();
            return question && question->alertTitle().value_or(QString()).toUpper() == title;
        })) << (alert() ? alert()->alertTitle().value_or(QString()).toStdString() : std::string("no question"));
        // Held through a QPointer, which turns null if the alert is destroyed during the wait,
        // where a plain pointer would go on pointing at it.
        QPointer<AlertController> standing(question);
        ASSERT_TRUE(testsupport::waitUntilStands(standing, 10000));
        // What she wrote with it, as she wrote it, between who asks and the choice.
        const QString message = question->message().value_or(QString());
        EXPECT_TRUE(message.contains(QString::fromUtf8("\n\n\u201CPlease take me on\u201D\n\n"))) << message.toStdString();
        EXPECT_TRUE(message.startsWith(QStringLiteral("%1 INVITED YOU ON VELTMOOR.").arg(QString::fromLatin1(c.email).toUpper())))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("ACCEPT TO ADD THEM TO YOUR CLIENTS; REFUSE TO END THEIR INVITATION.")));
        // Not one of his clients while he has not answered.
        EXPECT_FALSE(rowNames(list).contains(c.shown));
        save(QStringLiteral("contacts-request-%1.png").arg(QString::fromLatin1(c.answer).toLower()));
        screentest::clickAlertButton(question, c.answer);
        const bool accepted = c.answer == std::string("ACCEPT");
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            // Three things have to hold together: the list has finished loading, the service has
            // no open request left, and the row is there or absent as the answer demands. On a
            // refusal the missing row alone would be true from the start and would prove nothing.
            return list->didLoadContacts && QJsonDocument::fromJson(get("/api/clients/requests").body).array().isEmpty()
                && rowNames(list).contains(c.shown) == accepted;
        })) << rowNames(list).join(" | ").toStdString();
        // Her side: the agent's name once he accepts; nothing once he refuses.
        const QByteArray agents = server->request("GET", "/my_agents", {}, { { "authorization", client.token.toUtf8() } }).body;
        // The service is asked with her token, so this is what she would see: the agent's address
        // is in the answer after ACCEPT and absent after REFUSE.
        EXPECT_EQ(agents.contains(agentEmail.toUtf8()), accepted) << agents.constData();
        EXPECT_FALSE(alert());
    }
    navigation.reset();
}

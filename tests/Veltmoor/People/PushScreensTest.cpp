// Every push code the service sends, as the other person (or another device of the user's) acts through the
// stand-in's API, against each screen that follows pushes and holds the user mid-task: the inbox of all
// discussions, MY AGENTS, CLIENTS and the profile editor, on a phone and on a tablet. The focus and the caret
// are in the screen's search or edit field with text typed, the list scrolled; each push must bring what it
// concerns (the new row, the row gone, the changed name) and leave the screen, the focus, the caret, the typed
// text, the scroll position, the user's choices (the groups a list shows) and the read marks as the user left them. One table of rows per
// device family, not one test per push.
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "platform/ui/SceneRegistry.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/AgentLinks.h"
#include "Veltmoor/People/ClientGroupsTableViewCell.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SwipeActionsView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include "DiscussionScreenTest.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using discussiontest::agentEmail;
using discussiontest::clientEmail;
using discussiontest::demoPassword;
using platform::IndexPath;

// What the user holds of a screen: which screen is on top, where the focus and the caret are, what the
// focused field holds, how far the list is scrolled, what the user chose on it (the groups it shows), and what is
// read on the service.
struct Held
{
    const platform::ViewController* top = nullptr;
    // A question shown over the screen, by its title.
    QString asked;
    const QWidget* focus = nullptr;
    QString typed;
    int caret = -1;
    QPointF offset;
    QString choice;
    QStringList read;
    bool operator==(const Held&) const = default;
    friend void PrintTo(const Held& h, std::ostream* os)
    {
        *os << "top " << h.top << ", asked \"" << h.asked.toStdString() << "\", focus " << (h.focus ? h.focus->metaObject()->className() : "none") << " " << h.focus
            << ", typed \"" << h.typed.toStdString() << "\", caret " << h.caret << ", offset " << h.offset.x() << ","
            << h.offset.y() << ", choice " << h.choice.toStdString() << ", read " << h.read.join(' ').toStdString();
    }
};

// One push: what the other side does on the service first, the payload the service then sends, and what
// the screen shows once it has followed.
struct Row
{
    const char* what;
    int code;
    std::function<void()> act;
    std::function<bool()> shows;
};

} // namespace

class PushScreens : public discussiontest::DiscussionScreens
{
protected:
    void SetUp() override
    {
        DiscussionScreens::SetUp();
        AgentLinks::shared().resetForTesting();
    }

    static QString tokenOf(const QString& email, const QString& password = demoPassword)
    {
        const QJsonObject body { { "user", QJsonObject { { "email", email }, { "password", password } } } };
        return server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
    }
    static testsupport::StandInServer::Reply as(const QString& token, const QByteArray& method, const QString& path,
        const QJsonObject& body = {})
    {
        return server->request(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
            { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
    }
    static void push(int code, std::optional<qint64> data = std::nullopt)
    {
        QJsonObject payload { { "Code", QString::number(code) } };
        if (data)
            payload.insert("Data", QString::number(*data));
        PushNotificationsManager::SharedManager().handlePayload(payload);
    }
    // A new account on the stand-in, signed in in the app; its address.
    QString signInNew(const QString& stem, const QString& role, const QString& first, const QString& last)
    {
        static int made = 0;
        const QString email = QStringLiteral("%1.%2.%3@example.com").arg(stem).arg(++made).arg(QDateTime::currentMSecsSinceEpoch());
        server->createUser({ { "email", email }, { "role", role }, { "first_name", first }, { "last_name", last },
            { "password", demoPassword } });
        UserManager::sharedManager().purgeCurrentUser();
        ConversationsManager::SharedManager().clearConversations();
        m_token = signInDemo(email, demoPassword);
        EXPECT_FALSE(m_token.isEmpty());
        return email;
    }
    // A fresh account of the other side's, with its token.
    static testsupport::StandInServer::Account otherAccount(const QString& stem, const QString& role, const QString& first,
        const QString& last)
    {
        static int made = 0;
        const QString email = QStringLiteral("%1.%2.%3@example.com").arg(stem).arg(++made).arg(QDateTime::currentMSecsSinceEpoch());
        return server->createUser({ { "email", email }, { "role", role }, { "first_name", first }, { "last_name", last },
            { "password", demoPassword } });
    }
    // The agent shares a fresh listing with the client: the new discussion's number.
    qint64 agentShares(const QString& agentToken, const QString& client, const QString& message)
    {
        const QJsonObject share { { "broker_share",
            QJsonObject { { "clients", client }, { "message", message },
                { "resources", QJsonArray { "listings, " + freshListing()->objectId() } } } } };
        const auto reply = as(agentToken, "POST", "/api/v2/share_with_client", share);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json().value("id").toInteger();
    }
    QStringList readOnTheService() const
    {
        QStringList read;
        for (const QJsonValue& n : as(m_token, "GET", "/api/notifications.json?sent=both").json().value("notifications").toArray())
            if (n.toObject().value("read").toBool())
                read << QString::number(n.toObject().value("id").toInteger());
        read.sort();
        return read;
    }

    // The contact list (MY AGENTS for a client, CLIENTS for an agent) as the account panel opens it, loaded.
    VeltmoorUserListViewController* showContacts(const platform::DeviceProfile& profile)
    {
        navigation.reset();
        // The fixture before goes first: going, it sets the phone again.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        EXPECT_TRUE(onDevice(profile));
        auto* scene = platform::SceneRegistry::shared().instantiate(
            "Contacts", Constants::ViewControllerIdentifiers::VeltmoorUserListViewController);
        navigation = std::make_unique<platform::NavigationController>(scene);
        auto* list = qobject_cast<VeltmoorUserListViewController*>(navigation->viewControllers().value(0));
        EXPECT_TRUE(list);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        EXPECT_TRUE(testsupport::waitUntilStands(list));
        EXPECT_TRUE(listLoaded(list));
        return list;
    }
    static bool listLoaded(VeltmoorUserListViewController* list)
    {
        return testsupport::waitUntil([list] {
            testsupport::settle();
            return !list->isWaitingForContacts && list->didLoadContacts
                && (UserManager::sharedManager().currentUserRole() != Role::Broker || list->allContacts.isEmpty()
                    || list->groupMembershipsCounted);
        });
    }
    static std::optional<IndexPath> pathOf(VeltmoorUserListViewController* list, const QString& email)
    {
        platform::TableView* table = list->clientsTable();
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRows(s); ++r)
                if (auto contact = list->contactAt(IndexPath { s, r });
                    contact && contact->user && contact->user->email().compare(email, Qt::CaseInsensitive) == 0)
                    return IndexPath { s, r };
        return std::nullopt;
    }
    SettingsViewController* showEditor(const platform::DeviceProfile& profile)
    {
        navigation.reset();
        // The fixture before goes first: going, it sets the phone again.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        EXPECT_TRUE(onDevice(profile));
        SettingsViewController* editor = Storyboard::Instantiate::SettingsVC();
        EXPECT_TRUE(editor);
        navigation = std::make_unique<platform::NavigationController>(editor);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        EXPECT_TRUE(testsupport::waitUntilStands(editor));
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        return editor;
    }

    // The group switched off on the groups screen that the list's GROUPS opens (presented over it on the phone,
    // in the shell's inspector on the tablet, shown here over it), clicked through the window, then Done.
    void switchGroupOff(VeltmoorUserListViewController* list, const QString& group, bool phone)
    {
        discussiontest::RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        list->groupsButton()->trigger();
        platform::NavigationController* stack = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            stack = phone ? qobject_cast<platform::NavigationController*>(navigation->presentedViewController())
                          : qobject_cast<platform::NavigationController*>(shell.inspector.get());
            return stack != nullptr;
        }));
        if (!phone) {
            navigation->present(shell.inspector.release(), false);
            testsupport::settle();
        }
        auto* screen = qobject_cast<ClientGroupsViewController*>(stack->viewControllers().value(0));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(testsupport::waitUntilStands(screen));
        platform::TableView* groups = screen->groupsTableView();
        ClientGroupsTableViewCell* cell = nullptr;
        for (int r = 0; r < groups->numberOfRows(0) && !cell; ++r) {
            groups->scrollToRow(IndexPath { 0, r }, platform::TableView::ScrollPosition::middle, false);
            testsupport::settle();
            auto* candidate = qobject_cast<ClientGroupsTableViewCell*>(groups->cellForRow(IndexPath { 0, r }));
            if (candidate && candidate->editGroupNameField->text() == group)
                cell = candidate;
        }
        ASSERT_TRUE(cell) << "no group " << group.toStdString();
        uitest::click(cell);
        testsupport::settle();
            screen->doneButton()->trigger();
        if (!phone)
            navigation->dismiss(false);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !navigation->presentedViewController();
        }));
        NavigationManager::sharedInstance().setContainer(nullptr);
        ASSERT_TRUE(testsupport::waitUntilStands(list));
        testsupport::settle();
    }

    // What the user holds now, with the screen's scrolled view and what he chose on it.
    Held held(platform::ScrollView* scrolled, const std::function<QString()>& choice = {}) const
    {
        Held now;
        now.top = navigation->topViewController();
        if (AlertController* alert = screentest::topAlert(navigation.get()))
            now.asked = screentest::upperTitle(alert);
        now.focus = QApplication::focusWidget();
        if (auto* line = qobject_cast<const QLineEdit*>(now.focus)) {
            now.typed = line->text();
            now.caret = line->cursorPosition();
        } else if (auto* text = qobject_cast<const QTextEdit*>(now.focus)) {
            now.typed = text->toPlainText();
            now.caret = text->textCursor().position();
        }
        now.offset = scrolled ? scrolled->contentOffset() : QPointF();
        now.choice = choice ? choice() : QString();
        now.read = readOnTheService();
        return now;
    }
    // Each row in turn: the other side acts, the push comes, the screen shows it, and nothing the user holds
    // moved.
    void runRows(const char* screen, const Held& before, platform::ScrollView* scrolled,
        const std::function<QString()>& choice, const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(QStringLiteral("%1, code %2: %3").arg(screen).arg(row.code).arg(row.what).toStdString());
            if (row.act)
                row.act();
            if (HasFatalFailure())
                return;
            push(row.code, m_data);
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle();
            if (row.shows)
                EXPECT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    return row.shows();
                })) << "the screen did not follow the push";
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle();
            EXPECT_EQ(held(scrolled, choice), before);
        }
    }
    // The pushes that concern nothing on the screen: it stays as it is.
    static std::vector<Row> unconcerned(std::initializer_list<int> codes)
    {
        std::vector<Row> rows;
        for (int code : codes)
            rows.push_back({ "nothing of this screen's", code, {}, {} });
        return rows;
    }

    // The screens were made for the device asked for (a fixture replaced by another sets the phone again as it
    // goes, so a tablet's table would have run on a phone).
    static bool onDevice(const platform::DeviceProfile& profile)
    {
        return DeviceManager::sharedInstance().iPhone() == (profile.idiom == platform::UserInterfaceIdiom::phone);
    }
    void inboxRows(const platform::DeviceProfile& profile);
    void myAgentsRows(const platform::DeviceProfile& profile);
    void clientsRows(const platform::DeviceProfile& profile);
    void clientsRemovalRows(const platform::DeviceProfile& profile);
    void editorRows(const platform::DeviceProfile& profile);
    void table(const platform::DeviceProfile& profile)
    {
        {
            SCOPED_TRACE("the inbox");
            inboxRows(profile);
        }
        {
            SCOPED_TRACE("MY AGENTS");
            myAgentsRows(profile);
        }
        {
            SCOPED_TRACE("CLIENTS");
            clientsRows(profile);
        }
        {
            SCOPED_TRACE("CLIENTS, a removal asked about");
            clientsRemovalRows(profile);
        }
        {
            SCOPED_TRACE("the profile editor");
            editorRows(profile);
        }
    }

    QString m_token;
    std::optional<qint64> m_data;
};

// The client's inbox of all discussions, scrolled, a name typed into its search with the caret inside it.
void PushScreens::inboxRows(const platform::DeviceProfile& profile)
{
    const QString client = signInNew(QStringLiteral("ines.inbox"), QStringLiteral("user"), QStringLiteral("Ines"), QStringLiteral("Inbox"));
    // Two agents of hers, of their own (each sends a bounded number of mails a minute), enough rows to scroll.
    QString agent;
    QList<qint64> discussions;
    for (const char* last : { "Agent", "Second" }) {
        const auto made = otherAccount(QStringLiteral("inbox.agent"), QStringLiteral("broker"), QStringLiteral("Ava"), QString::fromLatin1(last));
        agent = made.token;
        ASSERT_EQ(as(agent, "POST", "/api/clients", { { "email", client }, { "name", "Ines Inbox" }, { "message", "" } }).status, 200);
        for (int i = 0; i < 12; ++i)
            discussions << agentShares(agent, client, QStringLiteral("Have a look (%1)").arg(i));
    }
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = showInboxOfAll(profile);
    ASSERT_TRUE(inbox);
    EXPECT_TRUE(onDevice(profile));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return inbox->displayedMessages.size() >= discussions.size();
    }));
    auto rowOf = [inbox](qint64 discussion) {
        for (qsizetype i = 0; i < inbox->displayedMessages.size(); ++i)
            if (inbox->displayedMessages.at(i)->objectId() == QString::number(discussion))
                return int(i);
        return -1;
    };
    auto lastLineOf = [&](qint64 discussion) {
        const int row = rowOf(discussion);
        if (row < 0)
            return QString();
        const auto& comments = inbox->displayedMessages.at(row)->comments;
        return comments && !comments->isEmpty() ? comments->last()->body : QString();
    };
    platform::TableView* list = inbox->conversationsTable();
    list->layoutIfNeeded();
    ASSERT_GT(list->contentSize().height(), list->bounds().height() + 160) << "too few rows to scroll";
    list->setContentOffset(QPointF(0, 120));
    testsupport::settle();
    uitest::click(inbox->searchBar()->searchTextField());
    testsupport::settle();
    uitest::type(inbox->searchBar()->searchTextField(), QStringLiteral("Agen"));
    uitest::key(inbox->searchBar()->searchTextField(), Qt::Key_Left);
    testsupport::settle();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    const Held before = held(list);
    ASSERT_EQ(before.top, inbox);
    ASSERT_EQ(before.typed, QStringLiteral("Agen"));
    ASSERT_EQ(before.caret, 3);
    ASSERT_EQ(before.offset, QPointF(0, 120));

    qint64 added = 0;
    // The second agent's discussions: his token writes.
    const qint64 written = discussions.at(15);
    const qint64 deleted = discussions.at(21);
    std::vector<Row> rows {
        { "the agent shares another listing", 0, [&] { added = agentShares(agent, client, QStringLiteral("One more")); },
            [&] { return rowOf(added) >= 0; } },
        { "the agent writes in one discussion", 1,
            [&] {
                m_data = written;
                ASSERT_EQ(as(agent, "POST", "/api/comments",
                              { { "body", "Any thoughts?" }, { "commentable_id", QString::number(written) },
                                  { "commentable_type", "Notification" } })
                              .status,
                    200);
            },
            [&] { return lastLineOf(written) == QStringLiteral("Any thoughts?"); } },
        { "another device of hers deletes one", 3,
            [&] {
                m_data = deleted;
                ASSERT_EQ(as(m_token, "DELETE", QStringLiteral("/api/notifications/%1").arg(deleted)).status, 200);
            },
            [&] { return rowOf(deleted) < 0; } },
    };
    for (Row& row : unconcerned({ 2, 4, 5, 6, 7 }))
        rows.push_back(std::move(row));
    runRows("the inbox", before, list, {}, rows);
    m_data.reset();
}

// A client's MY AGENTS while her invitation waits, the agent's name typed into its search: the agent accepts,
// later removes her.
void PushScreens::myAgentsRows(const platform::DeviceProfile& profile)
{
    const QString agent = tokenOf(agentEmail);
    signInNew(QStringLiteral("mira.agents"), QStringLiteral("user"), QStringLiteral("Mira"), QStringLiteral("Lund"));
    ASSERT_EQ(as(m_token, "POST", "/invite_agent", { { "invitation", QJsonObject { { "friend_email", agentEmail }, { "notes", "" } } } })
                  .status,
        200);
    VeltmoorUserListViewController* list = showContacts(profile);
    ASSERT_TRUE(list);
    ASSERT_TRUE(pathOf(list, agentEmail)) << "her list does not show the agent she invited";
    auto waiting = [&] {
        const auto path = pathOf(list, agentEmail);
        if (!path)
            return std::optional<bool>();
        list->clientsTable()->layoutIfNeeded();
        auto* cell = qobject_cast<UserListTableViewCell*>(list->clientsTable()->cellForRow(*path));
        return cell ? std::optional<bool>(!cell->noAccountLabel->isHiddenView()) : std::nullopt;
    };
    ASSERT_EQ(waiting(), true);
    platform::TextField* field = list->searchBar()->searchTextField();
    uitest::click(field);
    testsupport::settle();
    uitest::type(field, QStringLiteral("ag"));
    uitest::key(field, Qt::Key_Left);
    testsupport::settle();
    const Held before = held(list->clientsTable());
    ASSERT_EQ(before.top, list);
    ASSERT_EQ(before.typed, QStringLiteral("ag"));
    ASSERT_EQ(before.caret, 1);
    ASSERT_TRUE(pathOf(list, agentEmail)) << "the typed name hides the agent";

    auto linkOf = [&](const QString& route) {
        for (const QJsonValue& entry : QJsonDocument::fromJson(as(agent, "GET", route).body).array())
            if (entry["user"]["email"].toString() == UserManager::sharedManager().currentUser()->email())
                return entry["id"].toInteger();
        return qint64(0);
    };
    std::vector<Row> rows = unconcerned({ 0, 1, 2, 3, 4, 5, 6 });
    rows.push_back({ "the agent accepts her invitation", 7,
        [&] { ASSERT_EQ(as(agent, "POST", QStringLiteral("/api/clients/%1/accept").arg(linkOf("/api/clients/requests"))).status, 200); },
        [&] { return list->didLoadContacts && waiting() == false; } });
    rows.push_back({ "the agent removes her", 7,
        [&] { ASSERT_EQ(as(agent, "DELETE", QStringLiteral("/api/clients/%1").arg(linkOf("/api/clients"))).status, 200); },
        [&] { return list->didLoadContacts && !pathOf(list, agentEmail) && !list->linkEndedLabel()->isHiddenView(); } });
    runRows("MY AGENTS", before, list->clientsTable(), {}, rows);
    EXPECT_FALSE(screentest::topAlert(navigation.get())) << "a question took the focus from her";
}

// The demo agent's CLIENTS, scrolled, a name typed into its search: his other device adds a client, a client
// ends the link on her side, a new client invites him.
void PushScreens::clientsRows(const platform::DeviceProfile& profile)
{
    UserManager::sharedManager().purgeCurrentUser();
    ConversationsManager::SharedManager().clearConversations();
    m_token = signIn(agentEmail);
    ASSERT_FALSE(m_token.isEmpty());
    // A client of his who ends the link later, with a session of her own.
    const auto leaving = otherAccount(QStringLiteral("remy.leaving"), QStringLiteral("user"), QStringLiteral("Remy"), QStringLiteral("Leaving"));
    ASSERT_EQ(as(m_token, "POST", "/api/clients", { { "email", leaving.email }, { "name", "Remy Leaving" }, { "message", "" } }).status, 200);
    // Enough rows that the list the typed text narrows still scrolls on a phone (each addition is a mail, and
    // the service bounds how many one user sends a minute).
    static int extras = 0;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("Eve Extra %1").arg(++extras);
        ASSERT_EQ(as(m_token, "POST", "/api/clients",
                      { { "email", QStringLiteral("eve.extra%1@example.com").arg(extras) }, { "name", name }, { "message", "" } })
                      .status,
            200);
    }
    VeltmoorUserListViewController* list = showContacts(profile);
    ASSERT_TRUE(list);
    ASSERT_TRUE(pathOf(list, leaving.email));
    // His choice on the list: Investors off, on the groups screen.
    switchGroupOff(list, QStringLiteral("Investors"), profile.idiom == platform::UserInterfaceIdiom::phone);
    if (HasFatalFailure())
        return;
    auto groupsShown = [list] {
        QStringList off;
        for (auto it = list->groupDisplayStateByID.cbegin(); it != list->groupDisplayStateByID.cend(); ++it)
            if (!it.value())
                off << list->clientGroupsByIdentifier.value(it.key()).name;
        off.sort();
        QStringList names;
        platform::TableView* rows = list->clientsTable();
        for (int s = 0; s < rows->numberOfSections(); ++s)
            for (int r = 0; r < rows->numberOfRows(s); ++r)
                if (auto contact = list->contactAt(IndexPath { s, r }))
                    names << contact->displayName;
        return QStringLiteral("off: %1; Ines Duval %2").arg(off.join(','), names.contains("Ines Duval") ? "shown" : "hidden");
    };
    ASSERT_EQ(groupsShown(), QStringLiteral("off: Investors; Ines Duval hidden"));
    platform::TableView* table = list->clientsTable();
    platform::TextField* field = list->searchBar()->searchTextField();
    uitest::click(field);
    testsupport::settle();
    uitest::type(field, QStringLiteral("e"));
    testsupport::settle();
    ASSERT_TRUE(pathOf(list, leaving.email)) << "the typed text hides the client who leaves";
    // Scrolled where the rows the text finds leave room to.
    table->layoutIfNeeded();
    if (table->contentSize().height() - table->bounds().height() > 40)
        table->setContentOffset(QPointF(0, 40));
    testsupport::settle();
    const Held before = held(table, groupsShown);
    if (profile.idiom == platform::UserInterfaceIdiom::phone)
        ASSERT_EQ(before.offset, QPointF(0, 40)) << "the phone's list does not scroll";
    ASSERT_EQ(before.top, list);
    ASSERT_EQ(before.typed, QStringLiteral("e"));
    ASSERT_EQ(before.caret, 1);

    const auto added = otherAccount(QStringLiteral("dana.newell"), QStringLiteral("user"), QStringLiteral("Dana"), QStringLiteral("Newell"));
    const auto inviting = otherAccount(QStringLiteral("ines.asking"), QStringLiteral("user"), QStringLiteral("Ines"), QStringLiteral("Asking"));
    std::vector<Row> rows = unconcerned({ 0, 1, 2, 3, 4, 5, 6 });
    rows.push_back({ "his other device adds a client", 7,
        [&] {
            ASSERT_EQ(as(tokenOf(agentEmail), "POST", "/api/clients", { { "email", added.email }, { "name", "Dana Newell" }, { "message", "" } })
                          .status,
                200);
        },
        [&] { return pathOf(list, added.email).has_value(); } });
    rows.push_back({ "a client ends the link on her side", 7,
        [&] {
            qint64 link = 0;
            for (const QJsonValue& entry : QJsonDocument::fromJson(as(leaving.token, "GET", "/my_agents").body).array())
                if (entry["user"]["email"].toString() == agentEmail)
                    link = entry["id"].toInteger();
            ASSERT_GT(link, 0);
            ASSERT_EQ(as(leaving.token, "DELETE", QStringLiteral("/my_agents/%1").arg(link)).status, 200);
        },
        [&] { return list->didLoadContacts && !pathOf(list, leaving.email); } });
    rows.push_back({ "a new client invites him", 7,
        [&] {
            ASSERT_EQ(as(inviting.token, "POST", "/invite_agent",
                          { { "invitation", QJsonObject { { "friend_email", agentEmail }, { "notes", "" } } } })
                          .status,
                200);
        },
        [&] { return list->didLoadContacts; } });
    runRows("CLIENTS", before, table, groupsShown, rows);

    // The invitation is asked about once he leaves the search: his typing is never answered by its keys.
    uitest::key(field, Qt::Key_Escape);
    testsupport::settle();
    if (QApplication::focusWidget() && field->isAncestorOf(QApplication::focusWidget()))
        field->resignFirstResponder();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screentest::topAlert(navigation.get()) != nullptr;
    })) << "the invitation was never asked about";
    EXPECT_EQ(screentest::upperTitle(screentest::topAlert(navigation.get())), QStringLiteral("INES ASKING ASKS YOU TO BE THEIR AGENT"));
    // Refused, so that no later list of his asks again.
    screentest::clickAlertButton(screentest::topAlert(navigation.get()), "REFUSE");
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return QJsonDocument::fromJson(as(m_token, "GET", "/api/clients/requests").body).array().isEmpty();
    }));
}

// CLIENTS with the question of a row's removal open (the row dragged open, its action clicked): his other device
// adds a client, whose row comes before the one asked about, and the list loads again under the question; its
// REMOVE still removes the client it names, and only him.
void PushScreens::clientsRemovalRows(const platform::DeviceProfile& profile)
{
    UserManager::sharedManager().purgeCurrentUser();
    ConversationsManager::SharedManager().clearConversations();
    m_token = signIn(agentEmail);
    ASSERT_FALSE(m_token.isEmpty());
    static int made = 0;
    const int n = ++made;
    const QString zoe = QStringLiteral("zoe.later%1@example.com").arg(n);
    ASSERT_EQ(as(m_token, "POST", "/api/clients", { { "email", zoe }, { "name", QStringLiteral("Zoe Later %1").arg(n) }, { "message", "" } }).status, 200);
    VeltmoorUserListViewController* list = showContacts(profile);
    ASSERT_TRUE(list);
    std::optional<IndexPath> path = pathOf(list, zoe);
    ASSERT_TRUE(path);
    platform::TableView* table = list->clientsTable();
    table->scrollToRow(*path, platform::TableView::ScrollPosition::middle, false);
    testsupport::settle();
    auto* cell = table->cellForRow(*path);
    ASSERT_TRUE(cell);
    const QPointF middle(cell->width() * 0.8, cell->height() / 2);
    uitest::drag(cell, middle, middle - QPointF(cell->width() * 0.6, 0));
    testsupport::settle();
    platform::SwipeActionsView* actions = table->swipeActionsView();
    ASSERT_TRUE(actions) << "the row did not open";
    uitest::click(actions, actions->rectForAction(0).center());
    AlertController* question = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        question = screentest::topAlert(navigation.get());
        return question && screentest::upperTitle(question) == QStringLiteral("REMOVE THIS CLIENT?");
    }));
    const QString asked = question->message().value_or(QString());

    const QString abe = QStringLiteral("abe.early%1@example.com").arg(n);
    ASSERT_EQ(as(tokenOf(agentEmail), "POST", "/api/clients", { { "email", abe }, { "name", QStringLiteral("Abe Early %1").arg(n) }, { "message", "" } })
                  .status,
        200);
    push(7);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return list->didLoadContacts && pathOf(list, abe).has_value();
    })) << "the list did not follow the push";
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    ASSERT_EQ(screentest::topAlert(navigation.get()), question) << "the push took the question away";
    EXPECT_EQ(question->message().value_or(QString()), asked);
    screentest::clickAlertButton(question, "REMOVE");
    auto onTheService = [&](const QString& email) {
        for (const QJsonValue& c : QJsonDocument::fromJson(as(m_token, "GET", "/api/clients").body).array())
            if (c["user"]["email"].toString().compare(email, Qt::CaseInsensitive) == 0 || c["email"].toString().compare(email, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !onTheService(zoe) && !pathOf(list, zoe);
    })) << "REMOVE did not remove the client it named";
    EXPECT_TRUE(onTheService(abe));
    EXPECT_TRUE(pathOf(list, abe)) << "another client's row went";
}

// The profile editor: a name typed over, then the caret moved inside the company, which is not typed into;
// his other device saves a name, a company and a picture.
void PushScreens::editorRows(const platform::DeviceProfile& profile)
{
    signInNew(QStringLiteral("ann.editor"), QStringLiteral("broker"), QStringLiteral("Ann"), QStringLiteral("Lee"));
    // Another device of his, with his account's token: the service's record changes, this device's not.
    auto otherDeviceSaves = [&](const QList<QPair<QString, QString>>& fields) {
        std::optional<bool> done;
        APIClient::sharedClient().updateUser(*UserManager::sharedManager().currentUser(), std::nullopt, std::nullopt,
            fields, [&](APIResponse<bool> answer) { done = answer.isSuccess(); });
        ASSERT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    };
    otherDeviceSaves({ { "user[company]", "Own Company" } });
    UserManager::sharedManager().refreshCurrentUser();
    ASSERT_TRUE(testsupport::waitUntil([] {
        return UserManager::sharedManager().currentUser()->company().value_or(QString()) == QStringLiteral("Own Company");
    }));
    SettingsViewController* editor = showEditor(profile);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return editor->companyTextField->text() == QStringLiteral("Own Company");
    }));
    uitest::click(editor->nameTextField);
    testsupport::settle();
    QTest::keyClick(uitest::windowHandleOf(editor->nameTextField), Qt::Key_A, Qt::ControlModifier);
    uitest::type(editor->nameTextField, QStringLiteral("Cara Lee"));
    uitest::click(editor->companyTextField);
    testsupport::settle();
    uitest::key(editor->companyTextField, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        uitest::key(editor->companyTextField, Qt::Key_Right);
    testsupport::settle();
    const Held before = held(editor->scrollView);
    ASSERT_EQ(before.top, editor);
    ASSERT_EQ(before.typed, QStringLiteral("Own Company"));
    ASSERT_EQ(before.caret, 3);
    ASSERT_EQ(editor->nameTextField->text(), QStringLiteral("Cara Lee"));

    std::vector<Row> rows = unconcerned({ 0, 1, 2, 3, 5, 6 });
    rows.push_back({ "his other device saves a name", 7,
        [&] { otherDeviceSaves({ { "user[first_name]", "Beth" }, { "user[last_name]", "Lee" } }); },
        [&] { return UserManager::sharedManager().currentUser()->firstName() == QStringLiteral("Beth"); } });
    const QImage shownBefore = editor->userImageView->image();
    rows.push_back({ "his other device saves a picture", 4,
        [&] {
            QImage green(64, 64, QImage::Format_RGB32);
            green.fill(QColor(20, 160, 60));
            std::optional<bool> done;
            APIClient::sharedClient().updateUser(*UserManager::sharedManager().currentUser(), QStringLiteral("user[picture]"),
                SettingsViewController::uploadData(green), QList<QPair<QString, QString>> {},
                [&](APIResponse<bool> answer) { done = answer.isSuccess(); });
            ASSERT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }));
            ASSERT_TRUE(*done);
        },
        [&] {
            const QImage shown = editor->userImageView->image();
            return !shown.isNull() && shown != shownBefore && qGreen(shown.pixel(shown.width() / 2, shown.height() / 2)) > 120;
        } });
    runRows("the profile editor", before, editor->scrollView, {}, rows);
    EXPECT_EQ(editor->nameTextField->text(), QStringLiteral("Cara Lee")) << "the typed name was replaced";

    // The company he stands in follows another device's save where it is not typed into; the caret stays.
    otherDeviceSaves({ { "user[company]", "Own Company Two" } });
    push(7);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return editor->companyTextField->text() == QStringLiteral("Own Company Two");
    })) << "the untouched company did not follow";
    Held after = before;
    after.typed = QStringLiteral("Own Company Two");
    EXPECT_EQ(held(editor->scrollView), after);
    EXPECT_EQ(editor->nameTextField->text(), QStringLiteral("Cara Lee"));
}

TEST_F(PushScreens, EachPushCodeOnThePhonesScreensFollowsAndMovesNothing)
{
    table(platform::DeviceProfile::phone());
}

TEST_F(PushScreens, EachPushCodeOnTheTabletsScreensFollowsAndMovesNothing)
{
    table(platform::DeviceProfile::tablet());
}

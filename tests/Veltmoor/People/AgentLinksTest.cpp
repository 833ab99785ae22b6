// A client's MY AGENTS as her agents answer or end the link on their side, the stand-in acting as the agent
// through its API and its push of the user record (code 7) handed to the app as the platform hands it over:
// her invitation waits, said as waiting; a refusal and a removal are told once, in words on the list; a list
// under other screens follows when she comes back to it.
#include "Veltmoor/People/VeltmoorUserListViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/People/AddAgentViewController.h"
#include "Veltmoor/People/AgentLinks.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include "PeopleScreenTest.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using platform::IndexPath;

const QString agentEmail = QStringLiteral("agent@veltmoor.example");

class AgentLinksOfAClient : public peopletest::PeopleScreens
{
protected:
    void SetUp() override
    {
        PeopleScreens::SetUp();
        AgentLinks::shared().resetForTesting();
    }

    // A new client account of her own, signed in in the app.
    QString signInNewClient(const QString& stem)
    {
        const QString email = QStringLiteral("%1.%2@example.com").arg(stem).arg(QDateTime::currentMSecsSinceEpoch());
        const auto account = server->createUser(
            { { "email", email }, { "first_name", "Mira" }, { "last_name", "Lund" }, { "password", peopletest::demoPassword } });
        signIn(email);
        return email;
    }
    static QString agentToken()
    {
        const QJsonObject body { { "user", QJsonObject { { "email", agentEmail }, { "password", peopletest::demoPassword } } } };
        return server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
    }
    static testsupport::StandInServer::Reply asAgent(const QByteArray& method, const QString& path)
    {
        return server->request(method, path, {}, { { "authorization", agentToken().toUtf8() } });
    }
    // The agent's entry for her among his requests (or, once accepted, his clients).
    static qint64 linkOf(const QString& email, const QString& list)
    {
        for (const QJsonValue& entry : QJsonDocument::fromJson(asAgent("GET", list).body).array())
            if (entry["user"]["email"].toString().compare(email, Qt::CaseInsensitive) == 0)
                return entry["id"].toInteger();
        return 0;
    }
    // The push the service sends her account when the agent answers or ends the link.
    static void userRecordPushed() { PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "7" } }); }

    // ADD MY AGENT from her list: the address typed and ADD clicked through the window; the alert it leaves.
    AlertController* addMyAgent(VeltmoorUserListViewController* list, const QString& agent)
    {
        // With no agent yet, the empty state's button; else the floating one.
        EmptyScreen* empty = list->emptyScreen();
        if (empty && empty->isVisible() && empty->button && empty->button->isVisible())
            uitest::click(empty->button.data());
        else
            uitest::click(list->addButton());
        auto* form = waitForTop<AddAgentViewController>();
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        uitest::click(form->agentEmailField());
        uitest::type(form->agentEmailField(), agent);
        testsupport::settle();
        uitest::click(form->addButton());
        EXPECT_EQ(waitForTop<VeltmoorUserListViewController>(), list);
        return waitForAlert();
    }
    static UserListTableViewCell* rowOf(VeltmoorUserListViewController* list, const QString& email)
    {
        const std::optional<IndexPath> path = pathOf(list, email);
        if (!path)
            return nullptr;
        list->clientsTable()->layoutIfNeeded();
        return qobject_cast<UserListTableViewCell*>(list->clientsTable()->cellForRow(*path));
    }
    static bool listsAgent(VeltmoorUserListViewController* list, const QString& email) { return pathOf(list, email).has_value(); }
    // The list left for a screen pushed over it and shown again, once it stands and its load has come.
    bool leftAndShownAgain(VeltmoorUserListViewController* list)
    {
        navigation->pushViewController(new platform::ViewController, false);
        testsupport::settle();
        navigation->popViewController(false);
        const bool stands = testsupport::waitUntilStands(list) && testsupport::waitUntilAnswersAreIn();
        testsupport::settle();
        return stands;
    }
};

} // namespace

// ADD MY AGENT says the invitation went and waits for his answer: the alert says so, and her row, by the
// address she typed, reads NOT ACCEPTED YET. His REFUSE takes the row away with words on the list, told once:
// the list shown again has only its rows.
TEST_F(AgentLinksOfAClient, AnInvitationWaitsInWordsAndARefusalIsToldOnce)
{
    const QString email = signInNewClient(QStringLiteral("mira.refused"));
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));

    AlertController* sent = addMyAgent(list, agentEmail);
    ASSERT_TRUE(sent);
    EXPECT_EQ(screentest::upperTitle(sent), "INVITATION SENT");
    EXPECT_EQ(sent->message().value_or(QString()).toUpper(), AddAgentViewController::invitationSentMessage(agentEmail).toUpper());
    screentest::clickAlertButton(sent, "OK");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !alert() && list->didLoadContacts && listsAgent(list, agentEmail);
    })) << "her list does not show the agent she invited";
    UserListTableViewCell* row = rowOf(list, agentEmail);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->noAccountLabel->isHiddenView());
    EXPECT_EQ(row->noAccountLabel->text(), "NOT ACCEPTED YET");
    EXPECT_TRUE(list->linkEndedLabel()->isHiddenView());
    save("agents-invitation-waiting-phone.png");

    // He refuses on his side; the service's push reaches her list as it stands.
    const qint64 link = linkOf(email, "/api/clients/requests");
    ASSERT_GT(link, 0);
    ASSERT_EQ(asAgent("DELETE", QStringLiteral("/api/clients/%1").arg(link)).status, 200);
    userRecordPushed();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return list->didLoadContacts && !listsAgent(list, agentEmail) && !list->linkEndedLabel()->isHiddenView();
    })) << "the refusal went without a word: listed " << listsAgent(list, agentEmail) << ", loaded " << list->didLoadContacts
        << ", words " << list->linkEndedLabel()->text().toStdString() << ", service "
        << server->request("GET", "/my_agents", {}, { { "authorization", token.toUtf8() } }).body.toStdString();
    EXPECT_EQ(list->linkEndedLabel()->text(), agentEmail.toUpper() + " DID NOT ACCEPT YOUR INVITATION");
    list->view()->layoutIfNeeded();
    EXPECT_FALSE(list->linkEndedLabel()->isTruncated());
    EXPECT_GE(list->linkEndedLabel()->frame().top(), list->searchBar()->frame().bottom());
    EXPECT_GE(list->clientsTable()->frame().top(), list->linkEndedLabel()->frame().bottom());
    EXPECT_FALSE(alert()) << "a question took the focus from her";
    save("agents-invitation-refused-phone.png");

    // Told once: shown again, the list has its rows only.
    ASSERT_TRUE(leftAndShownAgain(list));
    EXPECT_TRUE(list->linkEndedLabel()->isHiddenView());
}

// Her agent removes her while her MY AGENTS lies under another screen: when she comes back to it, the list
// has loaded again and no longer lists him, and says, once, that the link ended and what is left of the
// discussions (read and answered; a new one needs the link again).
TEST_F(AgentLinksOfAClient, AnAgentWhoEndsTheLinkLeavesTheListWhenSheComesBackToItWithWordsOnce)
{
    const QString email = signInNewClient(QStringLiteral("mira.removed"));
    VeltmoorUserListViewController* list = openList();
    ASSERT_TRUE(loaded(list));
    AlertController* sent = addMyAgent(list, agentEmail);
    ASSERT_TRUE(sent);
    screentest::clickAlertButton(sent, "OK");
    const qint64 link = linkOf(email, "/api/clients/requests");
    ASSERT_GT(link, 0);
    ASSERT_EQ(asAgent("POST", QStringLiteral("/api/clients/%1/accept").arg(link)).status, 200);
    userRecordPushed();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        UserListTableViewCell* row = list->didLoadContacts ? rowOf(list, agentEmail) : nullptr;
        return row && row->noAccountLabel->isHiddenView();
    })) << "the accepted agent still reads as waiting";
    EXPECT_TRUE(list->linkEndedLabel()->isHiddenView());
    const QString name = list->contactAt(*pathOf(list, agentEmail))->displayName.toUpper();

    // His card over the list, clicked through the window; he removes her meanwhile.
    uitest::click(rowOf(list, agentEmail));
    platform::ViewController* card = testsupport::waitForStandingScreen([&]() -> platform::ViewController* {
        return navigation->topViewController() != list ? navigation->topViewController() : nullptr;
    });
    ASSERT_TRUE(card);
    ASSERT_EQ(asAgent("DELETE", QStringLiteral("/api/clients/%1").arg(linkOf(email, "/api/clients"))).status, 200);
    userRecordPushed();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), card) << "the push moved her";

    navigation->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntilStands(list));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return list->didLoadContacts && !listsAgent(list, agentEmail);
    })) << "MY AGENTS still lists the agent who removed her";
    ASSERT_FALSE(list->linkEndedLabel()->isHiddenView()) << "the link ended without a word";
    EXPECT_EQ(list->linkEndedLabel()->text(),
        name + " IS NO LONGER YOUR AGENT\nYOUR DISCUSSIONS STAY: YOU CAN READ AND ANSWER THEM, BUT START NO NEW ONE");
    list->view()->layoutIfNeeded();
    EXPECT_FALSE(list->linkEndedLabel()->isTruncated());
    // The empty list's button takes its title a moment after the panel appears: the picture waits for it.
    ASSERT_TRUE(list->emptyScreen());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !list->emptyScreen()->button->currentTitle().isEmpty();
    })) << "the empty list's button has no title";
    save("agents-link-ended-phone.png");

    ASSERT_TRUE(leftAndShownAgain(list));
    EXPECT_TRUE(list->linkEndedLabel()->isHiddenView()) << "told twice";
}

// The words for links that ended: one line each, and what the discussions keep when an agent's link ended.
TEST(AgentLinksWords, EachEndedLinkHasItsLine)
{
    AgentLinks& links = AgentLinks::shared();
    links.resetForTesting();
    auto agent = [](qint64 id, const QString& email, bool waiting) {
        return std::make_shared<VeltmoorContact>(QJsonObject { { "id", id }, { "waiting", waiting },
            { "user", QJsonObject { { "email", email }, { "first_name", "" }, { "last_name", "" } } } });
    };
    const QList<std::shared_ptr<VeltmoorContact>> both { agent(1, "ava@agents.example", false), agent(2, "bo@agents.example", true) };
    EXPECT_TRUE(links.update("mira@example.com", both).isEmpty()) << "the first answer tells nothing";
    EXPECT_TRUE(links.update("MIRA@example.com", both).isEmpty());
    EXPECT_TRUE(links.update("other@example.com", {}).isEmpty()) << "another user's first answer";
    const QList<AgentLinks::Ended> ended = links.update("mira@example.com", {});
    ASSERT_EQ(ended.size(), 2);
    QString words = AgentLinks::notice(ended);
    EXPECT_TRUE(words.contains("AVA@AGENTS.EXAMPLE IS NO LONGER YOUR AGENT")) << words.toStdString();
    EXPECT_TRUE(words.contains("BO@AGENTS.EXAMPLE DID NOT ACCEPT YOUR INVITATION")) << words.toStdString();
    EXPECT_TRUE(words.endsWith("YOUR DISCUSSIONS STAY: YOU CAN READ AND ANSWER THEM, BUT START NO NEW ONE"));
    EXPECT_EQ(AgentLinks::notice({ AgentLinks::Ended { "Bo", true } }), "BO DID NOT ACCEPT YOUR INVITATION");
    EXPECT_TRUE(links.update("mira@example.com", {}).isEmpty()) << "told twice";
    links.resetForTesting();
}

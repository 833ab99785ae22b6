// The tablet's CONTACTS, in the real shell, reached from the discussions through the account panel, as a
// client's invitation reaches the agent: the question about it is answered through the window, and the bar's
// title stays the state's own whatever the answer, and whatever the discussions left under it do as a pushed
// message loads them (they opened their newest discussion, and the bar took its partner's name).
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationAnimator.h"

#include "TabletShellFixture.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using tabletshell::agentEmail;
using tabletshell::buttonTitled;
using tabletshell::clientEmail;
using tabletshell::shownAlert;

} // namespace

class TabletClientRequests : public tabletshell::HomeShellTest
{
protected:
    QString barTitle() const
    {
        platform::Label* label = container->navigationBar() ? container->navigationBar()->stateTitleLabel() : nullptr;
        return label ? label->text() : QString();
    }
    VeltmoorUserListViewController* contacts()
    {
        VeltmoorUserListViewController* list = nullptr;
        EXPECT_TRUE(waitFor([&] {
            auto* stack = qobject_cast<platform::NavigationController*>(container->inspectorViewController());
            list = stack ? qobject_cast<VeltmoorUserListViewController*>(stack->viewControllers().value(0)) : nullptr;
            return list && list->didLoadContacts && testsupport::waitUntilStands(list, 50);
        })) << "state " << int(navigation().currentState().type) << ", bar " << barTitle().toStdString() << ", list "
            << (list ? "there" : "none") << ", loaded " << (list && list->didLoadContacts);
        return list;
    }
    // A new client account that invites the demo agent, as her own app would.
    QString clientInvites(const QString& first, const QString& email)
    {
        const auto account = server->createUser({ { "email", email }, { "first_name", first }, { "last_name", "Rowe" },
            { "password", tabletshell::demoPassword } });
        const QJsonObject invitation { { "invitation", QJsonObject { { "friend_email", agentEmail }, { "notes", "" } } } };
        const auto answer = server->request("POST", "/invite_agent", QJsonDocument(invitation).toJson(),
            { { "authorization", account.token.toUtf8() }, { "content-type", "application/json" } });
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return first + QStringLiteral(" Rowe");
    }
    // The demo client's new message in the newest of their discussions, and the push the service sends for it.
    void clientWritesInADiscussion(const QString& text)
    {
        const QJsonObject body { { "user", QJsonObject { { "email", clientEmail }, { "password", tabletshell::demoPassword } } } };
        const QString token
            = server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
        const auto list = server->request("GET", "/api/notifications.json?sent=both", {}, { { "authorization", token.toUtf8() } });
        const QJsonArray discussions = list.json().value("notifications").toArray();
        ASSERT_FALSE(discussions.isEmpty());
        const qint64 discussion = discussions.first().toObject().value("id").toInteger();
        const QJsonObject comment { { "body", text }, { "commentable_id", QString::number(discussion) },
            { "commentable_type", "Notification" } };
        const auto written = server->request("POST", "/api/comments", QJsonDocument(comment).toJson(),
            { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
        ASSERT_EQ(written.status, 200) << written.body.toStdString();
        PushNotificationsManager::SharedManager().handlePayload(
            QJsonObject { { "Code", "1" }, { "Data", QString::number(discussion) } });
    }
    void answer(const QString& name, const QString& button)
    {
        QAbstractButton* pressed = nullptr;
        ASSERT_TRUE(waitFor([&] {
            AlertController* alert = shownAlert();
            pressed = alert && alert->alertTitle().value_or(QString()).contains(name, Qt::CaseInsensitive)
                ? buttonTitled(alert, button)
                : nullptr;
            return pressed && !platform::transitionTiming::isSliding(pressed);
        })) << "no question about " << name.toStdString() << "; shown: "
            << (shownAlert() ? (shownAlert()->alertTitle().value_or(QString()) + " | " + shownAlert()->message().value_or(QString())).toStdString() : std::string("none"));
        uitest::click(pressed);
        ASSERT_TRUE(waitFor([] { return !shownAlert(); }));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
    }
};

// Each answer to the question (ACCEPT, REFUSE, CANCEL) leaves the bar reading CONTACTS, and so do the
// list's own reload after it and a message pushed to the discussions under it.
TEST_F(TabletClientRequests, TheBarKeepsItsTitleThroughTheInvitationsQuestionAndAPushedMessage)
{
    UserManager::sharedManager().purgeCurrentUser();
    signInDemo(agentEmail, tabletshell::demoPassword);
    startHome();
    int made = 0;
    for (const char* button : { "ACCEPT", "REFUSE", "CANCEL" }) {
        SCOPED_TRACE(button);
        ++made;
        const QString name = clientInvites(QStringLiteral("Ines%1").arg(made),
            QStringLiteral("ines.rowe%1.%2@example.com").arg(made).arg(QDateTime::currentMSecsSinceEpoch()));
        // The discussions first, a discussion open: the bar names its partner there.
        navigation().shouldPresentDiscussionsInterface();
        ASSERT_TRUE(waitFor([&] { return testsupport::waitUntilAnswersAreIn(50); }));
        testsupport::settle({ .advanceMs = 1500 });
        // CLIENTS, clicked in the account panel.
        navigation().shouldPresentUserModal();
        AccountViewController* panel = nullptr;
        ASSERT_TRUE(waitFor([&] {
            panel = nullptr;
            for (platform::ViewController* screen : platform::ViewController::allViewControllers())
                if (auto* found = qobject_cast<AccountViewController*>(screen); found && found->isViewLoaded()
                    && found->view()->isVisible())
                    panel = found;
            return panel && testsupport::waitUntilStands(panel, 50);
        }));
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_TRUE(waitFor([&] { return !platform::transitionTiming::isSliding(panel->accountActionView.data()); }));
        uitest::click(panel->accountActionView.data());
        testsupport::settle({ .advanceMs = 300 });
        ASSERT_TRUE(contacts());
        answer(name, QString::fromLatin1(button));
        EXPECT_EQ(barTitle().toStdString(), "CONTACTS");
        EXPECT_EQ(navigation().currentState().title.value_or(QString()).toStdString(), "CONTACTS");
        // Whatever the answer asked for has come (the list loaded again), and the discussions, left under
        // CONTACTS, load again as a push loads them.
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(barTitle().toStdString(), "CONTACTS");
        ConversationsManager::SharedManager().refreshConversations();
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(barTitle().toStdString(), "CONTACTS") << "after the discussions loaded again";
        // The demo client writes in one of their discussions, and its push comes while CONTACTS stands.
        clientWritesInADiscussion(QStringLiteral("Written while CONTACTS stood %1").arg(made));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(barTitle().toStdString(), "CONTACTS") << "after a pushed message of a discussion";
        EXPECT_EQ(navigation().currentState().title.value_or(QString()).toStdString(), "CONTACTS");
        EXPECT_EQ(navigation().currentState().type, NavigationManager::StateType::contacts);
        save(QStringLiteral("tablet-contacts-after-invitation-%1.png").arg(QString::fromLatin1(button).toLower()));
        navigation().willNavigateToDefaultState();
        ASSERT_TRUE(waitFor([&] { return navigation().currentState().type == NavigationManager::StateType::default_; }));
        testsupport::settle({ .advanceMs = 1500 });
    }
}

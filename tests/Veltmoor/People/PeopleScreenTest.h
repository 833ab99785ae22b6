#pragma once

// The people screens against the seeded stand-in: signing in as the demo accounts, the contact list on a
// phone or a tablet screen, its rows, alerts over any screen of the stack, the gallery, and a tablet shell
// that records what the screens hand it (modals and their frames, inspector screens, the text input, the
// discussions pane).

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableView.h"

#include "support/DetailScreenTestBase.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace peopletest {

inline const QString demoPassword = QStringLiteral("people-demo-password");
inline const QString agentEmail = QStringLiteral("agent@veltmoor.example");
inline const QString clientEmail = QStringLiteral("client@veltmoor.example");

// The signed-in role for tests that need no account.
struct RoleSwitch
{
    explicit RoleSwitch(Role role)
    {
        Testing::AsBroker = role == Role::Broker;
        Testing::AsClient = role == Role::Client;
    }
    ~RoleSwitch()
    {
        Testing::AsBroker = false;
        Testing::AsClient = false;
    }
};

// A tablet shell that records what the people screens ask of it, in order.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override
    {
        calls << "inspector";
        inspector.reset(screen);
    }
    void dismissToPreviousInspectorView() override { calls << "previous inspector"; }
    void hideModalOverlay() override { calls << "dismiss modal"; }
    platform::ViewController* inspectorViewController() const override
    {
        calls << "inspected";
        return inspected ? inspected.data() : inspector.get();
    }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        calls << "modal";
        modal.reset(screen);
        modalFrames << frame;
    }
    void updateModalFrame(const QRectF& frame) override { modalFrames << frame; }
    void presentTextInputModal(platform::ViewController* screen) override
    {
        calls << "text input";
        textInput = screen;
    }
    void updateInterfaceForDiscussions(const ShortContact* selectedContact, std::shared_ptr<MessageContext> context,
        const ShortContact* newMessageTo) override
    {
        const ShortContact* contact = selectedContact ? selectedContact : newMessageTo;
        calls << "discussions";
        discussionsContext = std::move(context);
        discussionsContact = contact ? std::optional<ShortContact>(*contact) : std::nullopt;
    }

    mutable QStringList calls;
    std::unique_ptr<platform::ViewController> inspector;
    // A screen shown in the inspector pane that the test owns.
    QPointer<platform::ViewController> inspected;
    std::unique_ptr<platform::ViewController> modal;
    QList<QRectF> modalFrames;
    QPointer<platform::ViewController> textInput;
    std::shared_ptr<MessageContext> discussionsContext;
    std::optional<ShortContact> discussionsContact;
};

// Taps the alert's button of that (upper-cased) title through the window, as a user does, and lets the alert go.
inline void tapAlertButton(AlertController* alert, const QString& title)
{
    ASSERT_TRUE(alert);
    for (const auto& action : alert->actions()) {
        if (action->title().value_or(QString()).toUpper() != title)
            continue;
        QAbstractButton* button = alert->buttonForAction(action.get());
        ASSERT_TRUE(button);
        QPointer<AlertController> shown(alert);
        uitest::click(button);
        testsupport::waitUntil([shown] {
            testsupport::settle({ .events = false, .passes = 1 });
            return !shown || !shown->presentingViewController();
        });
        testsupport::settle({ .events = false, .passes = 3 });
        return;
    }
    FAIL() << "no action " << title.toStdString();
}

class PeopleScreens : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        OnboardingProcessManager::sharedManager().reset();
    }
    void TearDown() override
    {
        navigation.reset();
        ui.reset();
        server->clearFaults();
        NavigationManager::sharedInstance().cleanup();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    void signIn(const QString& email)
    {
        token = signInDemo(email, demoPassword);
        ASSERT_FALSE(token.isEmpty());
    }
    testsupport::StandInServer::Reply call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) const
    {
        return server->request(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
            { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
    }
    // The agent's groups on the service, by name.
    QHash<QString, qint64> serviceGroups() const
    {
        QHash<QString, qint64> groups;
        for (const QJsonValue& g : QJsonDocument::fromJson(call("GET", "/api/lists").body).array())
            groups.insert(g["name"].toString(), g["id"].toInteger());
        return groups;
    }
    // The agent's clients on the service: e-mail to group identifier.
    QHash<QString, qint64> serviceClientGroups() const
    {
        QHash<QString, qint64> clients;
        for (const QJsonValue& c : QJsonDocument::fromJson(call("GET", "/api/clients").body).array())
            clients.insert(c["user"]["email"].toString(), c["list"]["id"].toInteger());
        return clients;
    }

    // Loaded: the contacts are in and, for an agent with clients, the groups too. The two come from two
    // requests that may answer in either order, so the groups can still be on their way when the contacts
    // have landed.
    static bool loaded(VeltmoorUserListViewController* list)
    {
        return testsupport::waitUntil([list] {
            testsupport::settle();
            if (list->isWaitingForContacts || !list->didLoadContacts)
                return false;
            const bool agent = UserManager::sharedManager().currentUserRole() == Role::Broker;
            return !agent || list->allContacts.isEmpty() || list->groupMembershipsCounted;
        });
    }
    // The contact list on a new screen of the device, as the account panel opens it.
    VeltmoorUserListViewController* openList(const platform::DeviceProfile& profile = platform::DeviceProfile::phone(),
        const std::function<void(VeltmoorUserListViewController*)>& before = {})
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto* scene = platform::SceneRegistry::shared().instantiate(
            "Contacts", Constants::ViewControllerIdentifiers::VeltmoorUserListViewController);
        navigation = std::make_unique<platform::NavigationController>(scene);
        auto* list = qobject_cast<VeltmoorUserListViewController*>(navigation->viewControllers().value(0));
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        if (before)
            before(list);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        return list;
    }
    static std::optional<platform::IndexPath> pathOf(VeltmoorUserListViewController* list, const QString& email)
    {
        platform::TableView* table = list->clientsTable();
        for (int s = 0; s < table->numberOfSections(); ++s)
            for (int r = 0; r < table->numberOfRows(s); ++r)
                if (auto contact = list->contactAt(platform::IndexPath { s, r }); contact && contact->user
                    && contact->user->email() == email)
                    return platform::IndexPath { s, r };
        return std::nullopt;
    }
    // The screen on top of the list's stack, once it is of the type and stands (it has appeared: what it
    // does then has been done, and it takes a press).
    template<class Screen> Screen* waitForTop() const
    {
        return testsupport::waitForStandingTop<Screen>(navigation.get());
    }
    // An alert presented anywhere over the stack or its screens.
    AlertController* alert() const
    {
        QList<platform::ViewController*> screens { navigation.get() };
        if (navigation)
            screens += navigation->viewControllers();
        for (platform::ViewController* screen : screens)
            for (platform::ViewController* shown = screen; shown; shown = shown->presentedViewController())
                if (auto* found = qobject_cast<AlertController*>(shown->presentedViewController()))
                    return found;
        return nullptr;
    }
    AlertController* waitForAlert() const
    {
        testsupport::waitUntil([this] {
            testsupport::settle();
            return alert() != nullptr;
        });
        return alert();
    }
    void save(const QString& name) { testsupport::saveToGallery(ui->window, name); }
    static QString device() { return DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet"; }

    QString token;
    std::unique_ptr<uitest::ScreenFixture> ui;
    std::unique_ptr<platform::NavigationController> navigation;
};

} // namespace peopletest

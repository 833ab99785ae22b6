/*
 * Puts the listings screens on a tablet or phone that a test can drive, so that a test only opens
 * a screen, clicks and looks. SetUp stores two listings, signs the broker in, shares a picker and
 * calls useDevice, which builds the screen and makes `shell` the container of NavigationManager,
 * or sets no container on a phone. A modal presented through the manager then reaches the shell,
 * which hangs it under `host` and keeps the counts and frames that the tests read. `host` must be
 * set to the root controller before the first modal, as openGrid does. TearDown resets the shared
 * managers, because they outlive a test.
 */
#pragma once

// The agent's listings screens on a tablet against the stand-in server: a signed-in broker who lists two
// listings of the market, a recording tablet shell that hosts the modals it is handed, and a picker
// whose answers the test sets.

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalImagePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"

#include "support/MarketTestSupport.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

namespace mylistingstest {

// The tablet shell as far as these screens use it: a modal it is handed is shown at its frame over the
// shell's own screen, and goes when the shell is asked to close it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { viewController->deleteLater(); }
    void hideModalOverlay() override
    {
        // The count rises even when no modal is held, so it tells how often a close was asked for,
        // not how many modals went.
        ++modalsClosed;
        if (modal) {
            modal->removeFromParent();
            if (modal->viewIfLoaded())
                modal->viewIfLoaded()->hide();
            // The request can come from the modal's own code, as when its cancel runs, so the
            // deletion waits for the event loop. Until then `modal` still points at it; afterwards
            // the QPointer reads null.
            modal->deleteLater();
        }
    }
    void presentModal(platform::ViewController* viewController, const QRectF& frame) override
    {
        ++modalsPresented;
        // A modal replaced by a newer one is deleted here without being counted in modalsClosed.
        if (modal)
            modal->deleteLater();
        modal = viewController;
        presentedFrame = frame;
        // Without a host there is nowhere to show the modal: it is dropped, though its frame is
        // recorded and the presentation counted.
        if (!host) {
            viewController->deleteLater();
            return;
        }
        // Containment goes in order: the child first, then its view, then didMove. Being a child
        // of the host also puts the modal within reach of alertOver(root).
        host->addChild(viewController);
        host->view()->addSubview(viewController->view());
        viewController->view()->setFrame(frame);
        viewController->view()->show();
        viewController->didMove(host);
        uitest::ScreenFixture::settle();
    }
    void updateModalFrame(const QRectF& frame) override
    {
        // Recorded before the modal is looked at, so a frame asked for while none is held still
        // appears in the list.
        frames.append(frame);
        if (modal)
            modal->view()->setFrame(frame);
    }

    // Set by whoever opens the screen, not by the shell; it reads null by itself once the root is
    // deleted.
    QPointer<platform::ViewController> host;
    QPointer<platform::ViewController> modal;
    QRectF presentedFrame;
    QList<QRectF> frames;
    int modalsClosed = 0;
    int modalsPresented = 0;
};

inline QString writePicture(const QString& folder, const QString& name, QColor colour, QSize size = QSize(64, 48))
{
    // No format is passed to save, so the suffix of `name` picks it. One colour fills the whole
    // picture, so a single pixel is enough to recognise it later.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// The alert shown anywhere over `root`.
inline AlertController* alertOver(platform::ViewController* root)
{
    if (!root)
        return nullptr;
    // What is presented comes before the children, and a deeper alert before the one under it, so
    // of two stacked alerts the upper is returned. An alert presented by a step inside a modal is
    // found through the children of `root`.
    if (platform::ViewController* presented = root->presentedViewController()) {
        if (AlertController* deeper = alertOver(presented))
            return deeper;
        if (auto* alert = qobject_cast<AlertController*>(presented))
            return alert;
    }
    for (platform::ViewController* child : root->childViewControllers()) {
        if (AlertController* alert = alertOver(child))
            return alert;
    }
    return nullptr;
}

class MyListingsScreens : public markettest::MarketTest
{
protected:
    static void SetUpTestSuite() { Storyboard::registerScenes(); }

    void SetUp() override
    {
        MarketTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        // Kept from following the focus so that keyboard frames come when a test sends them with
        // simulateShow; TearDown turns it back on.
        platform::Keyboard::shared().setFollowsFocus(false);
        // Two listings of the market name the agent, one of them as the second agent.
        const QJsonObject agent { { "first_name", "Ann" }, { "email", brokerEmail } };
        const QJsonArray mine {
            QJsonObject { { "id", 9101 }, { "address_with_unit_hashed", "5 Quay Row #2" }, { "status_code", 100 },
                { "listing_price", 1250000 }, { "canonical_neighborhood_name", "Harbor" },
                { "list_date", "2026-03-01T10:00:00.000-0500" }, { "sale_or_rental", "S" },
                { "agents", QJsonArray { agent } } },
            QJsonObject { { "id", 9102 }, { "address_with_unit_hashed", "7 Mill Lane" }, { "status_code", 100 },
                { "listing_price", 0 }, { "list_date", "2026-01-01T10:00:00.000-0500" }, { "sale_or_rental", "S" },
                { "agents", QJsonArray { QJsonObject { { "email", "someone@else.example" } }, agent } } },
        };
        ASSERT_EQ(server.request("POST", "/__admin/listings", QJsonDocument(mine).toJson()).status, 200);
        signInWithRole(brokerEmail, QStringLiteral("broker"));
        // The manager is shared by the whole process, so ids left by an earlier test would
        // otherwise be compared with this one's.
        SearchModelManager::sharedManager().currentPropertyIDs.clear();
        picker = std::make_shared<platform::services::LocalImagePicker>();
        platform::services::ImagePicker::setShared(picker);
        useDevice(platform::DeviceProfile::tablet());
    }

    void TearDown() override
    {
        // The container goes first: `shell` is a member of this fixture, and the manager would
        // otherwise keep a pointer to it past its life.
        NavigationManager::sharedInstance().setContainer(nullptr);
        ui.reset();
        platform::services::ImagePicker::setShared(nullptr);
        platform::Keyboard::shared().setFollowsFocus(true);
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        DeviceManager::sharedInstance().reset();
        MarketTest::TearDown();
    }

    void useDevice(const platform::DeviceProfile& profile)
    {
        // The old screen goes before the new one is built. The assignment below alone would have
        // both alive for a moment, since make_unique runs before the old pointer is released.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        NavigationManager::sharedInstance().setContainer(DeviceManager::sharedInstance().iPhone() ? nullptr : &shell);
    }

    QByteArray token() const
    {
        return UserManager::sharedManager().currentUser()->authToken().toUtf8();
    }

    // A draft stored for the signed-in agent straight on the server.
    QJsonObject storeDraft(const QJsonObject& body)
    {
        const auto reply = server.request("POST", "/api/listing_drafts", QJsonDocument(body).toJson(),
            { { "authorization", token() }, { "content-type", "application/json" } });
        EXPECT_EQ(reply.status, 201) << reply.body.toStdString();
        return reply.json();
    }

    QJsonArray serverDrafts()
    {
        return server.request("GET", "/api/listing_drafts", {}, { { "authorization", token() } })
            .json()
            .value("drafts")
            .toArray();
    }

    // The grid as the shell's full-screen pane shows it, once its tiles have come.
    MyListingsViewController* openGrid(int tiles)
    {
        root = new platform::ViewController;
        ui->show(root);
        ui->screen->show(); // clicks reach shown views only
        shell.host = root;
        MyListingsViewController* grid = Storyboard::Instantiate::MyListings::VC();
        EXPECT_TRUE(grid);
        if (!grid)
            return nullptr;
        root->addChild(grid);
        root->view()->addSubview(grid->view());
        grid->view()->setFrame(root->view()->bounds());
        grid->view()->show();
        grid->didMove(root);
        // The tile count alone could match before a load has ended, so no load may be pending
        // either; both must hold within 8 seconds.
        const bool arrived = testsupport::waitUntil(
            [&] { return grid->pendingLoads() == 0 && grid->numberOfTiles() == tiles; }, 8000);
        EXPECT_TRUE(arrived) << "tiles: " << grid->numberOfTiles();
        testsupport::settle({ .layout = grid->view() });
        return grid;
    }

protected:
    static constexpr const char* brokerEmailText = "ann@agents.example";
    const QString brokerEmail = QString::fromLatin1(brokerEmailText);
    RecordingShell shell;
    std::unique_ptr<uitest::ScreenFixture> ui;
    QPointer<platform::ViewController> root;
    std::shared_ptr<platform::services::LocalImagePicker> picker;
    testsupport::TempDir pictures;
};

} // namespace mylistingstest

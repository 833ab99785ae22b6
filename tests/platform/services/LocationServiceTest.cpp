// The desktop location stand-in: its own permission dialog, the kept answer, the managers'
// callbacks and the device position from the settings; and the street panorama stand-in.
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/LocationManager.h"
#include "platform/services/PanoramaView.h"
#include "platform/ui/Screen.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <QPushButton>
#include <QThread>

using namespace platform;
using namespace platform::services;

namespace {

// Keeps the statuses in the order they arrive, so tests can check both how often and in what order
// a manager called.
class RecordingLocationDelegate : public LocationManagerDelegate
{
public:
    QList<LocationAuthorizationStatus> statuses;
    bool onMainThread = true;
    void locationManagerDidChangeAuthorization(LocationManager&, LocationAuthorizationStatus status) override
    {
        // The application object lives on the main thread, so its thread is the one to compare
        // with. One call from elsewhere leaves the flag false.
        onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
        statuses << status;
    }
};

class LocationServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileLocations::setRoot(dir.path());
        // Comes after the new root is set, so that the standard store is opened afresh from the
        // temporary folder and not kept from an earlier test.
        PreferenceStore::resetStandard();
        // The variable takes precedence over the settings, so one set in the developer's shell
        // would upset the position test.
        qunsetenv("LOCATION_POSITION");
    }
    void TearDown() override
    {
        // An empty prompt brings back the built-in dialog. It also drops the test's lambda, which
        // may hold references to locals that are gone by now.
        LocationService::shared().setPrompt({});
        FileLocations::setRoot({});
        // Without this the next user of the standard store would still see this test's values.
        PreferenceStore::resetStandard();
    }

    testsupport::TempDir dir;
};

TEST_F(LocationServiceTest, TheStatusesHaveThePlatformsRawValues)
{
    // The number itself is what the preferences keep, so renumbering would make a stored answer
    // mean something else.
    EXPECT_EQ(int(LocationAuthorizationStatus::notDetermined), 0);
    EXPECT_EQ(int(LocationAuthorizationStatus::restricted), 1);
    EXPECT_EQ(int(LocationAuthorizationStatus::denied), 2);
    EXPECT_EQ(int(LocationAuthorizationStatus::authorizedAlways), 3);
    EXPECT_EQ(int(LocationAuthorizationStatus::authorizedWhenInUse), 4);
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::notDetermined);
}

TEST_F(LocationServiceTest, TheFirstRequestAsksOnceAndTheAnswerIsKept)
{
    auto& service = LocationService::shared();
    int asked = 0;
    std::function<void(bool)> pending;
    service.setPrompt([&](std::function<void(bool)> answer) {
        ++asked;
        // Keeps the answer function instead of calling it, which leaves the question open until
        // the test decides.
        pending = std::move(answer);
    });
    LocationManager first;
    LocationManager second;
    RecordingLocationDelegate firstDelegate;
    RecordingLocationDelegate secondDelegate;
    first.setDelegate(&firstDelegate);
    second.setDelegate(&secondDelegate);
    first.setDesiredAccuracy(LocationManager::accuracyKilometer);
    EXPECT_EQ(first.desiredAccuracy(), 1000);

    first.requestWhenInUseAuthorization();
    second.requestWhenInUseAuthorization(); // the question is still open
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(firstDelegate.statuses.isEmpty());
    pending(true);
    pending(false); // a second answer to the same question is ignored
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::authorizedWhenInUse);
    // One question serves both managers: each delegate hears the answer exactly once, including
    // that of the manager whose request opened no prompt.
    EXPECT_EQ(firstDelegate.statuses, QList { LocationAuthorizationStatus::authorizedWhenInUse });
    EXPECT_EQ(secondDelegate.statuses, QList { LocationAuthorizationStatus::authorizedWhenInUse });

    // Once decided, nothing is asked again, also after a restart (the answer is in the preferences).
    PreferenceStore::resetStandard();
    first.requestWhenInUseAuthorization();
    EXPECT_EQ(asked, 1);
    // 4 is authorizedWhenInUse, read here from the store that was opened again.
    EXPECT_EQ(PreferenceStore::standard().integerValue(LocationService::statusKey), 4);
    // The delegates were declared after the managers and so are destroyed first; detaching them
    // keeps the managers from holding dead pointers.
    first.setDelegate(nullptr);
    second.setDelegate(nullptr);
}

TEST_F(LocationServiceTest, ARefusalDeniesAndTestsCanSetTheStatus)
{
    auto& service = LocationService::shared();
    // Answers inside the request, so the status can be checked right after it without waiting.
    service.setPrompt([](std::function<void(bool)> answer) { answer(false); });
    LocationManager manager;
    RecordingLocationDelegate delegate;
    manager.setDelegate(&delegate);
    manager.requestWhenInUseAuthorization();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationAuthorizationStatus::denied);

    // Set from another thread, the change still reaches the delegate on the main thread.
    QThread* thread = QThread::create([&] { service.setAuthorizationStatus(LocationAuthorizationStatus::restricted); });
    thread->start();
    // Blocks the main thread without running its event loop, so the delegate's call can arrive
    // only in the wait below.
    thread->wait();
    delete thread;
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate.statuses.size() == 2; }));
    EXPECT_EQ(delegate.statuses,
        (QList { LocationAuthorizationStatus::denied, LocationAuthorizationStatus::restricted }));
    EXPECT_TRUE(delegate.onMainThread);
    service.setAuthorizationStatus(LocationAuthorizationStatus::restricted);
    EXPECT_EQ(delegate.statuses.size(), 2) << "no change, no call";
    manager.setDelegate(nullptr);
}

// The question stands inside the phone's screen, no wider than it, with its title, and its buttons answer a click
// on the screen's window; a question asked with no screen up opens as a window of its own.
TEST_F(LocationServiceTest, TheDialogAsksInsideTheScreenWithItsOwnButtons)
{
    for (const bool answerYes : { false, true }) {
        SCOPED_TRACE(answerYes ? "allow" : "refuse");
        // Both steps put the question back to undecided; otherwise the second round would find the
        // first one's answer and ask nothing.
        PreferenceStore::standard().remove(LocationService::statusKey);
        LocationService::shared().setAuthorizationStatus(LocationAuthorizationStatus::notDetermined);
        uitest::ScreenFixture fixture(DeviceProfile::phone());
        fixture.show(new ViewController);
        fixture.screen->show();
        // The click below goes through the native window, which has to be on the screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        LocationManager manager;
        manager.requestWhenInUseAuthorization();
        auto* dialog = fixture.screen->findChild<QDialog*>(QStringLiteral("screenAlert"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_TRUE(QApplication::topLevelWidgets().contains(fixture.screen.get()));
        // A child widget of the screen, not a top-level window that could lie outside the phone.
        EXPECT_FALSE(dialog->isWindow());

        const QRect screenRect = fixture.screen->rect();
        // The dialog's position is relative to its parent, so it is mapped to the screen's
        // coordinates before the two are compared.
        const QRect dialogRect(dialog->mapTo(fixture.screen.get(), QPoint(0, 0)), dialog->size());
        EXPECT_TRUE(screenRect.contains(dialogRect)) << "the dialog lies inside the 390-point screen";
        auto* title = fixture.screen->findChild<QLabel*>(QStringLiteral("screenDialogTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->isVisible());
        EXPECT_EQ(title->text(), LocationService::promptTitle());
        EXPECT_TRUE(screenRect.contains(QRect(title->mapTo(fixture.screen.get(), QPoint(0, 0)), title->size())));
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("screenAlertMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), LocationService::promptMessage());

        QPushButton* chosen = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // Checked for each button, so a long label that pushes one past the edge fails even if
            // it isn't the one clicked.
            EXPECT_TRUE(screenRect.contains(QRect(button->mapTo(fixture.screen.get(), QPoint(0, 0)), button->size())))
                << qPrintable(button->text());
            if (button->text() == (answerYes ? "Allow While Using App" : "Don't Allow"))
                chosen = button;
        }
        ASSERT_NE(chosen, nullptr);
        // One picture is enough, so only the refusing round saves it.
        if (!answerYes) {
            const QString path = testsupport::galleryFolder();
            fixture.screen->grab().save(path + QStringLiteral("location-permission-phone.png"));
        }
        // Sent to the window at the button's centre and not to the button itself, so that Qt finds
        // the target as for a real click and anything lying over the button would take it.
        QTest::mouseClick(fixture.screen->windowHandle(), Qt::LeftButton, {},
            chosen->mapTo(fixture.screen.get(), chosen->rect().center()));
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return LocationManager::authorizationStatus()
                == (answerYes ? LocationAuthorizationStatus::authorizedWhenInUse : LocationAuthorizationStatus::denied);
        }));
        // The answer may be kept before the dialog is gone, so its removal is waited for
        // separately.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return !fixture.screen->findChild<QDialog*>(QStringLiteral("screenAlert")); }))
            << "the dialog and its backdrop go";
    }

    // Without a screen the question is a window of its own, titled.
    PreferenceStore::standard().remove(LocationService::statusKey);
    // The last round left an answer, so the question is reopened once more before it is asked
    // without a screen.
    LocationService::shared().setAuthorizationStatus(LocationAuthorizationStatus::notDetermined);
    LocationManager manager;
    manager.requestWhenInUseAuthorization();
    QDialog* window = nullptr;
    // This dialog has no parent to search from, so the visible top-level widgets are looked
    // through until one is a dialog.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<QDialog*>(widget); found && found->isVisible())
                window = found;
        return window != nullptr;
    }));
    EXPECT_EQ(window->windowTitle(), LocationService::promptTitle());
    // Closing the dialog without choosing a button counts as a refusal.
    window->reject();
    EXPECT_TRUE(testsupport::waitUntil(
        [] { return LocationManager::authorizationStatus() == LocationAuthorizationStatus::denied; }));
}

TEST_F(LocationServiceTest, ThePositionComesFromTheSettingsAndOnlyWhileAuthorised)
{
    auto& service = LocationService::shared();
    LocationManager manager;
    EXPECT_FALSE(service.devicePosition().has_value()) << "no position by default";
    service.setDevicePosition(map::Coordinate { 40.7237558, -74.0026127 });
    EXPECT_EQ(service.devicePosition()->latitude, 40.7237558);
    // The service knows the position regardless of permission; it is the manager that withholds it
    // until the status allows it.
    EXPECT_FALSE(manager.location().has_value()) << "not authorised yet";
    service.setAuthorizationStatus(LocationAuthorizationStatus::authorizedAlways);
    EXPECT_EQ(manager.location()->longitude, -74.0026127);

    // Wins over the stored 40.7237558, and the space after the comma is accepted.
    qputenv("LOCATION_POSITION", "51.5, -0.12");
    EXPECT_EQ(service.devicePosition()->latitude, 51.5);
    // Text that can't be read gives no position at all, rather than falling back to the stored
    // one.
    qputenv("LOCATION_POSITION", "north pole");
    EXPECT_FALSE(service.devicePosition().has_value());
    // Has to go before the next check, or the variable would hide the stored value being tested.
    qunsetenv("LOCATION_POSITION");
    // Well formed, but latitude ends at 90, so 95 is rejected when it is read.
    PreferenceStore::standard().setString(LocationService::positionKey, "95,0");
    EXPECT_FALSE(service.devicePosition().has_value()) << "out of range";
    // Setting no position removes the key instead of storing an empty value.
    service.setDevicePosition(std::nullopt);
    EXPECT_FALSE(PreferenceStore::standard().contains(LocationService::positionKey));
}

TEST(PanoramaViewTest, RecordsTheRequestAndSaysThereIsNoImagery)
{
    PanoramaView view;
    view.resize(390, 300);
    EXPECT_TRUE(view.message().isEmpty());
    // A latitude that isn't a number is dropped, so no request is recorded.
    view.moveNearCoordinate({ NAN, 0 }, PanoramaSource::outdoor);
    EXPECT_FALSE(view.requestedCoordinate().has_value());
    view.moveNearCoordinate({ 40.7237558, -74.0026127 }, PanoramaSource::outdoor);
    EXPECT_EQ(view.requestedCoordinate()->latitude, 40.7237558);
    EXPECT_EQ(view.requestedSource(), PanoramaSource::outdoor);
    EXPECT_TRUE(view.message().startsWith("Street-level imagery is not available here."));
    // The message rounds to six decimals: 40.7237558 becomes 40.723756 and -74.0026127 becomes
    // -74.002613.
    EXPECT_TRUE(view.message().contains("40.723756, -74.002613"));
    // Grabbing makes the view paint itself, which needs the size given above.
    EXPECT_FALSE(view.grab().isNull());
}

} // namespace

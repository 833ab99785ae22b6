// The account corner: the panel opened until its first frame is drawn (budget 50 ms), and a profile
// save carrying a picked 1,024-pixel picture until the stand-in server on loopback has answered
// (budget 150 ms). The aggregates report the median.
#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "BenchServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Filled in by main() once the server has started and before any benchmark runs; the save
// benchmark builds its account request from it.
QString g_rootURL;

// The token is set before the user is handed over, so the manager receives a user that is already
// complete.
void signIn(const QJsonObject& record, const QString& token)
{
    auto user = std::make_shared<User>(record);
    user->setAuthToken(token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
}

// Signs in a made-up user without asking the server for an account, then builds the panel anew in
// each iteration, so no iteration profits from views an earlier one left behind.
void BM_AccountPanelToFirstFrame(benchmark::State& state)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    signIn(QJsonObject { { "id", "41" }, { "email", "ann@example.com" }, { "first_name", "Ann" }, { "last_name", "Lee" },
               { "role", "broker" } },
        QStringLiteral("bench-token"));
    platform::Screen screen;
    screen.resize(390, 844);
    screen.show();
    // Allocated once, outside the timed loop, and as large as the screen so that the whole window
    // is drawn.
    QImage canvas(QSize(390, 844), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* window = new platform::Window(&screen);
        window->setRootViewController(Storyboard::Instantiate::AccountsVC());
        window->makeKeyAndVisible();
        // Queued events and then the animation clock are dealt with before drawing, so whatever
        // they change is part of the measured frame.
        QCoreApplication::processEvents();
        platform::AnimationClock::flush();
        QPainter painter(&canvas);
        window->render(&painter);
        // Ending the painter here keeps all of the drawing inside the timed stretch.
        painter.end();
        // Taking the window down is not part of opening the panel, so it happens with the clock
        // stopped.
        state.PauseTiming();
        delete window;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AccountPanelToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Makes a real account on the server first, since the save has to be answered for a user the
// server knows. Setup runs before the loop and is not timed; within a round only the tap on save
// and the wait for its outcome are.
void BM_AccountSaveWithPickedPicture(benchmark::State& state)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    QNetworkAccessManager manager;
    // Keeps the loopback request from going through a proxy set for the application.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(g_rootURL + QStringLiteral("/__admin/users")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("X-Veltmoor-Admin-Key"), benchserver::adminKey());
    // The function runs again for each repetition against the same server, so the counter gives
    // every run an e-mail address of its own: bench-editor1, bench-editor2 and so on.
    static int runs = 0;
    const QJsonObject fields { { "email", QStringLiteral("bench-editor%1@example.com").arg(++runs) }, { "first_name", "Ann" }, { "last_name", "Lee" },
        { "role", "broker" }, { "password", "bench-password" } };
    // Declared after the manager, so the reply is destroyed first; the manager, as its parent,
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, QJsonDocument(fields).toJson()));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not signal again, and the loop would then never quit.
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // Also catches a failed request: an empty or unreadable body parses to an empty object, which
    // has no "user".
    if (!answer.value("user").isObject()) {
        state.SkipWithError("the stand-in made no account");
        return;
    }
    signIn(answer.value("user").toObject(), answer.value("authentication_token").toString());

    QImage picture(1024, 1024, QImage::Format_RGB32);
    {
        // The first fill covers every pixel, needed because a new QImage holds uninitialised
        // memory. The inner scope ends the painter before the picture is handed to the editor.
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), QColor(40, 120, 200));
        painter.fillRect(QRect(200, 200, 600, 600), QColor(230, 180, 60));
    }
    platform::Screen screen;
    screen.resize(390, 844);
    screen.show();
    auto* window = new platform::Window(&screen);
    SettingsViewController* editor = Storyboard::Instantiate::SettingsVC();
    window->setRootViewController(new platform::NavigationController(editor));
    window->makeKeyAndVisible();
    QCoreApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Calls the picker's callback directly, so a picture is pending without the picker ever
        // being shown. It is set again each round because a successful save clears it.
        editor->imagePickerControllerDidFinishPickingImage(editor->imagePicker(), picture);
        // A different name each round, "Ann Lee 1", "Ann Lee 2" and on, so every save carries a
        // changed field as well as the picture.
        editor->nameTextField->setText(QStringLiteral("Ann Lee %1").arg(++round));
        state.ResumeTiming();
        editor->saveButtonTapped();
        // Saving is asynchronous, so events are processed until the editor reports it is done or
        // 10 seconds have passed.
        QDeadlineTimer deadline(10000);
        while (editor->isSaving() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        // Two ways to fail: still saving when the deadline passed, or finished with the picture
        // still pending. Leaving by break still reaches the delete below.
        if (editor->isSaving() || editor->pendingPicture()) {
            state.SkipWithError("the save did not succeed");
            break;
        }
        // The success alert goes before the next round.
        if (platform::ViewController* shown = editor->presentedViewController())
            shown->platform::ViewController::dismiss(false);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // Objects released with deleteLater() are normally freed by a running event loop; none
        // runs here, so their deletion is delivered by hand and does not pile up over the rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The window stands on `screen`, a local, and so has to go before the function returns.
    delete window;
}
// Ten saves in each of five repetitions, 50 in all. The fixed count stops the library from
// choosing its own number of iterations.
BENCHMARK(BM_AccountSaveWithPickedPicture)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    QTemporaryDir folder;
    // Files, preferences and credentials are redirected before any scene or user exists, so a run
    // neither reads nor changes what the machine's own user has stored.
    platform::FileLocations::setRoot(folder.path());
    platform::PreferenceStore::resetStandard();
    platform::CredentialStore::setStandard(std::make_unique<platform::MemoryCredentialStore>());
    Storyboard::registerScenes();
    QProcess server;
    const auto root = benchserver::start(server, folder.filePath(QStringLiteral("bench.db")), {}, 20000);
    if (!root) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    g_rootURL = *root;
    APIClient::setRootURL(g_rootURL);
    // Takes the library's own flags out of argv; whatever is left is unknown and ends the run with
    // 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    // Gives the server up to 5 seconds to exit, so its database is normally closed before the
    // temporary folder is removed.
    server.waitForFinished(5000);
    return 0;
}

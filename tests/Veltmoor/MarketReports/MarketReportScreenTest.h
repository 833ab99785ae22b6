#pragma once

// The market-report screen against the seeded stand-in: the demo agent's report, a screen on a phone or
// in a pane of the tablet's analytics width, taps and drags through its window, and its gallery.

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/ChartSelections.h"
#include "Veltmoor/MarketReports/FailedChartModel.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"

#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace reporttest {

inline const QString demoPassword = QStringLiteral("report-demo-password");
inline const QString agentEmail = QStringLiteral("agent@veltmoor.example");
inline const QString clientEmail = QStringLiteral("client@veltmoor.example");
inline const QString demoSearchName = QStringLiteral("Two bedrooms under three million");

// A pane of the tablet's analytics width holding the screen, as the tablet shell will.
class PaneHost : public platform::ViewController
{
public:
    explicit PaneHost(platform::ViewController* screen)
        : m_screen(screen)
    {
    }

protected:
    void viewDidLoad() override
    {
        addChild(m_screen);
        view()->addSubview(m_screen->view());
        m_screen->didMove(this);
    }
    void viewWillLayoutSubviews() override
    {
        m_screen->view()->setFrame(QRectF(0, 0, UIConstants::iPad::Analytics::Width.value(), view()->bounds().height()));
    }

private:
    platform::ViewController* m_screen;
};

class MarketReportScreen : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000);
    }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        ChartSelections::resetForTesting();
    }
    void TearDown() override
    {
        fixture.reset();
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        ChartSelections::resetForTesting();
        StandInScreenTest::TearDown();
    }

    // The screen on a phone, or in a pane of the analytics width on a tablet; `beforeShowing` runs once
    // the screen is made, before it first appears.
    MarketReportsMainViewController* show(bool tablet = false, const std::function<void()>& beforeShowing = {})
    {
        // The fixture going puts the phone back: it goes before the next device is chosen.
        fixture.reset();
        fixture = std::make_unique<uitest::ScreenFixture>(
            tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // Clicks reach shown views only.
        fixture->screen->show();
        screen = new MarketReportsMainViewController;
        if (beforeShowing)
            beforeShowing();
        if (tablet)
            fixture->show(new PaneHost(screen));
        else
            fixture->show(screen);
        testsupport::settle();
        return screen;
    }

    QByteArray authorized(const QByteArray& method, const QString& path, const QJsonObject& body = {}) const
    {
        const auto reply = server->request(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
            { { "authorization", token.toUtf8() } });
        EXPECT_LT(reply.status, 300) << path.toStdString() << " " << reply.body.toStdString();
        return reply.body;
    }

    // The signed-in demo account's saved search of that name, as the app reads it.
    std::shared_ptr<SearchModel> savedSearch(const QString& name = demoSearchName) const
    {
        const QJsonArray searches = QJsonDocument::fromJson(authorized("GET", "/api/favorites/searches")).object().value("searches").toArray();
        for (const QJsonValue& entry : searches) {
            if (entry.toObject().value("name").toString() != name)
                continue;
            const qint64 id = entry.toObject().value("id").toInteger();
            const QJsonObject state = QJsonDocument::fromJson(authorized("GET", QStringLiteral("/api/search/state/%1").arg(id))).object();
            auto search = std::make_shared<SearchModel>(state);
            search->name() = name;
            return search;
        }
        ADD_FAILURE() << "no saved search " << name.toStdString();
        return nullptr;
    }

    // A new report of the given catalogue templates on a search of the account's; each tile also
    // holds `tileKeys` (a saved range, say).
    std::shared_ptr<SearchModel> reportOf(
        const QList<qint64>& templates, const QString& name = demoSearchName, const QJsonObject& tileKeys = {})
    {
        auto search = savedSearch(name);
        const QJsonObject report = QJsonDocument::fromJson(authorized("POST", "/api/visual_reports",
            QJsonObject { { "name", name }, { "search_state_id", search->searchId() } })).object();
        const QString id = report.value("id").toString();
        const QJsonArray catalogue = QJsonDocument::fromJson(server->request("GET", "/api/chart_selections").body).array();
        int position = 0;
        for (const qint64 templateId : templates) {
            for (const QJsonValue& entry : catalogue) {
                if (entry.toObject().value("id").toInteger() != templateId)
                    continue;
                QJsonObject tile = entry.toObject();
                tile.remove("id");
                tile.insert("position", position++);
                for (auto key = tileKeys.begin(); key != tileKeys.end(); ++key)
                    tile.insert(key.key(), key.value());
                authorized("POST", QStringLiteral("/api/visual_reports/%1/tiles").arg(id), tile);
            }
        }
        search->setVisualReportID(id);
        return search;
    }

    // Makes `search` current and has the screen load its report; waits for the answer. `sent` runs once
    // the load has been sent, before the wait.
    void load(const std::shared_ptr<SearchModel>& search, int expected, const std::function<void()>& sent = {})
    {
        SearchModelManager::sharedManager().setCurrentSearch(search);
        SearchModelManager::sharedManager().shouldLoadMarketReports = true;
        screen->checkForChartUpdates(search);
        if (sent)
            sent();
        EXPECT_TRUE(testsupport::waitUntil([&] { return screen->chartCount() == expected && !screen->placeholderCellVisible; }, 20000))
            << screen->chartCount();
        testsupport::settle();
        screen->chartsCollection->layoutIfNeeded();
        testsupport::settle();
    }

    // The alert on show, whoever presented it: the screen, or in the tablet's pane the pane's host.
    AlertController* alert() const
    {
        QList<platform::ViewController*> from { screen };
        if (fixture && fixture->window && fixture->window->rootViewController())
            from.append(fixture->window->rootViewController());
        for (platform::ViewController* start : from) {
            for (platform::ViewController* at = start; at; at = at->presentedViewController()) {
                if (auto* shown = qobject_cast<AlertController*>(at->presentedViewController()))
                    return shown;
            }
        }
        return nullptr;
    }

    // Writes what the screen shows to gallery/<name>-phone.png or -tablet.png.
    void shoot(const QString& name, QWidget* what = nullptr) const
    {
        QWidget* widget = what ? what : static_cast<QWidget*>(fixture->window);
        const QString device = DeviceManager::sharedInstance().iPhone() ? QStringLiteral("phone") : QStringLiteral("tablet");
        testsupport::saveToGallery(widget, name + u'-' + device + QStringLiteral(".png"));
    }

    QString token;
    std::unique_ptr<uitest::ScreenFixture> fixture;
    QPointer<MarketReportsMainViewController> screen;
};

} // namespace reporttest

// Every chart tile drawn from the stand-in's answers, on a phone and on a tablet:
// gallery/chart-cell-*-phone.png and -tablet.png beside the test program.
#include "ChartTestSupport.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/MarketReports/ChartCellHeader.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"

#include "support/NetworkTestSupport.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

using namespace charttest;
using testsupport::StandInServer;

namespace {

// Puts back what the gallery changes for the whole program: animation mode, current user and
// device profile.
class ChartCellsGallery : public networktest::NetworkTestBase
{
protected:
    void TearDown() override
    {
        platform::AnimationClock::setMode(mode);
        UserManager::sharedManager().purgeCurrentUser();
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }
    // Read when the fixture is constructed, before the test body switches to instant, so TearDown
    // restores the mode that was in force earlier.
    platform::AnimationClock::Mode mode = platform::AnimationClock::mode();
};

// A chart as the app makes one: the shape from its template, the model from the answer, then the
// template, its range and its data set stored in the model.
std::shared_ptr<ChartBaseModel> chartOf(const QJsonObject& entry, const QJsonValue& answer)
{
    // The shape and the kind both come from the template, so an answer with unusual contents is
    // still drawn as its template says.
    const auto element = std::make_shared<ChartSelectionElement>(entry);
    const CellType shape(element->type, element->chart, element->beta);
    auto model = ChartBaseModel::chartModelFromRawData(shape, answer, element->kind, element->category);
    // Set again after the model is made, so the tile is drawn in the template's shape whatever the
    // model chose for itself.
    model->cellType = shape;
    model->chartSelection = ChartSelection(element);
    // Needs the category as well as the search index, since listings can mean current listings or
    // current townhouses.
    model->chartListingType = ChartListingType::fromSearchIndex(element->searchIndex, element->category);
    return model;
}

TEST_F(ChartCellsGallery, EveryTileFromTheStandInsAnswers)
{
    StandInServer server({ "--seed", "--seed-size", "400" }, 60000);
    ASSERT_TRUE(server.isRunning());
    // The two privileges are asked for because the gallery also draws management charts.
    const auto agent = server.createUser({ { "email", "gallery@agents.example" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 1 }, { "name", "Veltmoor Realty" } } },
        { "privileges", QJsonArray { "townhouse_charts", "management_charts" } } });
    auto user = std::make_shared<User>(agent.user);
    user->setAuthToken(agent.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    // The detail charts go through APIClient, so it must point at this server before they are
    // fetched. The template answers below are requested from the server directly and carry the
    // token themselves.
    APIClient::setRootURL(server.rootURL());

    // Keyed by id so the tiles below can name a template by number. An id that is not in the
    // catalogue gives an empty object, not an error.
    QHash<qint64, QJsonObject> catalogue;
    for (const QJsonValue& entry : QJsonDocument::fromJson(server.request("GET", "/api/chart_selections").body).array())
        catalogue.insert(entry.toObject().value("id").toInteger(), entry.toObject());
    // Posts the template's own parameters plus an empty search state, and returns the parsed
    // reply. The status is checked with EXPECT because ASSERT can't be used in a lambda that
    // returns a value.
    auto answerOf = [&](qint64 id) -> QJsonValue {
        QJsonObject body = ChartSelectionElement(catalogue.value(id)).jsonParams();
        body.insert("state", QJsonObject { { "search_params", QJsonObject {} }, { "is_saved", "false" } });
        const auto reply = server.request(
            "POST", "/api/report/fetch", QJsonDocument(body).toJson(), { { "authorization", agent.token.toUtf8() } });
        EXPECT_EQ(reply.status, 200) << id;
        const QJsonDocument parsed = QJsonDocument::fromJson(reply.body);
        // A reply may be an array or an object, and the document is unwrapped to whichever it
        // holds. A body that is not JSON ends up as an empty object.
        return parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(parsed.object());
    };
    // Fetches anew on each call, so a tile drawn on two devices makes two requests.
    auto chart = [&](qint64 id) { return chartOf(catalogue.value(id), answerOf(id)); };
    // Plain trends by quarter: the quarterly sales volume's periods with their totals.
    auto quarterlyTrends = [&] {
        QJsonArray periods;
        for (const QJsonValue& period : answerOf(25).toArray()) {
            const QJsonObject bucket = period.toObject();
            // Copies only the fields a plain trend needs and drops the rest of the period. The
            // separator is cut from the key, so one like "Q1 - 2015" would become "Q1 2015".
            periods.append(QJsonObject { { "key", bucket.value("key").toString().remove(" -") },
                { "value", bucket.value("value") }, { "date", bucket.value("date") },
                { "detail_query", bucket.value("detail_query") }, { "formats", QJsonArray { "dollar" } } });
        }
        // Combines template 28, which also draws the yearly trends tile, with the periods from
        // template 25.
        QJsonObject entry = catalogue.value(28);
        return chartOf(entry, periods);
    };
    // The charts of the first seeded listing or building that has both of its charts.
    auto detailCharts = [&](EntityType type) {
        QList<std::shared_ptr<ChartBaseModel>> charts;
        // Tries ids 1 to 399 and stops at the first that yields two charts. An id that fails or
        // has fewer charts is passed over.
        for (int id = 1; id < 400 && charts.size() < 2; ++id) {
            std::optional<APIResponse<QList<TileModel>>> answer;
            APIClient::sharedClient().fetchCharts(
                type, QString::number(id), [&](APIResponse<QList<TileModel>> result) { answer = result; });
            EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
            // Without this, one chart from id 5 and one from id 6 would add up to two and pass for
            // a single listing's pair.
            charts.clear();
            if (answer && answer->isSuccess()) {
                for (const TileModel& tile : answer->value())
                    charts.append(tile.chartModel);
            }
        }
        EXPECT_EQ(charts.size(), 2);
        return charts;
    };
    const QList<std::shared_ptr<ChartBaseModel>> listingCharts = detailCharts(EntityType::property);
    const QList<std::shared_ptr<ChartBaseModel>> buildingCharts = detailCharts(EntityType::building);
    // The lambda's own check doesn't stop the test, so the count is asserted here before first()
    // is called on the list.
    ASSERT_EQ(listingCharts.size(), 2);
    ASSERT_EQ(buildingCharts.size(), 2);
    auto listingPremium = [&] { return listingCharts.first(); };
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumForListingChartModel>(listingCharts.first()));
    const QJsonArray bothMissing { QJsonObject { { "key", "filtered" }, { "value", -1 } },
        QJsonObject { { "key", "all" }, { "value", -1 } } };

    // Holds functions rather than models, so each is called inside the device loop after the
    // profile is set. The listing premium is the exception: it returns the model fetched once
    // above, for both devices.
    const QList<std::pair<QString, std::function<std::shared_ptr<ChartBaseModel>()>>> tiles {
        { "chart-cell-two-piece-pie", [&] { return chart(1); } },
        { "chart-cell-pie", [&] { return chart(4); } },
        { "chart-cell-pie-volume", [&] { return chart(17); } },
        { "chart-cell-bar-percentiles", [&] { return chart(7); } },
        { "chart-cell-bar-types", [&] { return chart(9); } },
        { "chart-cell-bar-management", [&] { return chart(36); } },
        { "chart-cell-location", [&] { return chart(11); } },
        { "chart-cell-premium", [&] { return chart(14); } },
        { "chart-cell-premium-listing", listingPremium },
        { "chart-cell-stacked-yearly", [&] { return chart(22); } },
        { "chart-cell-stacked-quarterly", [&] { return chart(24); } },
        { "chart-cell-trends-yearly", [&] { return chart(28); } },
        { "chart-cell-trends-quarterly", quarterlyTrends },
        { "chart-cell-line", [&] { return chart(29); } },
        { "chart-cell-median", [&] { return chart(12); } },
        { "chart-cell-median-empty", [&] { return chartOf(catalogue.value(12), bothMissing); } },
        { "chart-cell-placeholder", [] { return std::make_shared<ChartBaseModel>(ChartKind::placeholder); } },
        { "chart-cell-beta", [&] { return chart(16); } },
        { "chart-cell-no-results", [&] { return chartOf(catalogue.value(7), QJsonArray()); } },
    };
    // Set before any row is built, so the pictures show finished charts rather than a frame of an
    // animation.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    const QString folder = testsupport::galleryFolder();
    for (const bool tablet : { false, true }) {
        // The profile must change before DeviceManager is reset and before the cell size is read
        // below, so that both follow the device being drawn.
        platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
        for (const auto& [name, make] : tiles) {
            // Puts the tile and device in the failure message, since the same checks run for each
            // pair.
            SCOPED_TRACE(name.toStdString() + " " + device.toStdString());
            const std::shared_ptr<ChartBaseModel> model = make();
            ASSERT_TRUE(model);
            AnalyticsTableViewCell row;
            row.setUpAppearance({ model });
            const QSizeF size = UIConstants::Charts::Cell::Size.value();
            row.resize(size.toSize());
            // The order matters: the row is shown and laid out, then the collection inside it,
            // then animations are flushed and events settled. Only after that is the cell looked
            // up.
            row.show();
            row.layoutIfNeeded();
            row.chartsCollection->layoutIfNeeded();
            platform::AnimationClock::flush();
            testsupport::settle();
            auto* tile = row.chartsCollection->cellForItem(platform::IndexPath(0, 0));
            ASSERT_TRUE(tile);
            tile->layoutIfNeeded();
            const QImage picture = tile->grab().toImage();
            // The picture is in device pixels and the size is not, so it is divided by the ratio:
            // at ratio 2, 700 pixels across count as 350.
            EXPECT_EQ(picture.size() / picture.devicePixelRatio(), size.toSize());
            ASSERT_TRUE(picture.save(folder + name + u'-' + device + QStringLiteral(".png")));
        }
        // The charts rows of the two detail screens, as tall as the screens make them.
        for (const auto& [name, charts] : { std::pair { QStringLiteral("listing-detail-charts"), listingCharts },
                 std::pair { QStringLiteral("building-detail-charts"), buildingCharts } }) {
            AnalyticsTableViewCell row;
            row.setUpAppearance(charts);
            // The height is one cell per chart plus 5, so with two charts it is twice the cell
            // height plus 5. A shorter row might not bring both cells into view, which the check
            // below requires.
            row.resize(int(tablet ? UIConstants::iPad::Analytics::Width.value() : UIConstants::Charts::Cell::Width()),
                int(UIConstants::Charts::Cell::Height * double(charts.size()) + 5));
            row.show();
            row.layoutIfNeeded();
            row.chartsCollection->layoutIfNeeded();
            platform::AnimationClock::flush();
            testsupport::settle();
            EXPECT_EQ(row.chartsCollection->visibleCells().size(), 2);
            ASSERT_TRUE(row.grab().toImage().save(folder + name + u'-' + device + QStringLiteral(".png")));
        }
        // The header of a chart over closings with its years.
        ChartCellHeader header;
        auto closings = chart(19);
        // The range is set before the header is set up, because the title is built from it: 2015
        // and 2019 become '15 and '19.
        closings->chartSelection->dateStart = QDateTime(QDate(2015, 1, 1), QTime(0, 0));
        closings->chartSelection->dateEnd = QDateTime(QDate(2019, 12, 31), QTime(23, 59));
        header.setUpForChartModel(closings, platform::IndexPath(0, 0));
        EXPECT_EQ(header.timeRangeButton->title(platform::ControlState::normal), QString::fromUtf8("'15  \u2014 '19"));
        header.show();
        header.layoutIfNeeded();
        ASSERT_TRUE(header.grab().toImage().save(
            folder + QStringLiteral("chart-cell-header-years-") + device + QStringLiteral(".png")));
    }
}

} // namespace

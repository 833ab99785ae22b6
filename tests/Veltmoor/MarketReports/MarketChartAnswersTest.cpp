// The chart answers of the stand-in server as the app reads them: every template of the catalogue,
// fetched over the default search from a small seeded market, makes a chart model with something to
// draw, of the shape the template calls for, and the first piece's list holds what the piece counts.
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "Veltmoor/Network/APIClient.h"

#include "support/NetworkTestSupport.h"
#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testsupport::StandInServer;

class MarketChartAnswers : public networktest::NetworkTestBase
{
};

// The query behind the first piece of a chart, and the count it says its list holds.
std::optional<std::pair<QJsonObject, double>> firstPiece(const std::shared_ptr<ChartBaseModel>& model)
{
    if (const auto pie = std::dynamic_pointer_cast<PieChartModel>(model); pie && !pie->values.isEmpty())
        return std::pair { pie->values.first().detailQuery, pie->values.first().value };
    if (const auto bars = std::dynamic_pointer_cast<BarChartModel>(model); bars && !bars->values.isEmpty())
        return std::pair { bars->values.first().detailQuery, bars->values.first().value };
    if (const auto places = std::dynamic_pointer_cast<MultipleBarChartModel>(model); places && !places->values.isEmpty())
        return std::pair { places->values.first().detailQuery, places->values.first().value };
    if (const auto periods = std::dynamic_pointer_cast<StackedBarChartModel>(model); periods && !periods->values.isEmpty())
        return std::pair { periods->values.first().detailQuery, periods->values.first().totalValue };
    return std::nullopt;
}

TEST_F(MarketChartAnswers, EveryTemplateDrawsFromTheStandInsMarket)
{
    StandInServer server({ "--seed", "--seed-size", "400" }, 60000);
    ASSERT_TRUE(server.isRunning());
    const auto agent = server.createUser({ { "email", "charts@agents.example" }, { "role", "broker" },
        { "brokerage", QJsonObject { { "id", 1 }, { "name", "Veltmoor Realty" } } },
        { "privileges", QJsonArray { "townhouse_charts", "management_charts" } } });
    auto user = std::make_shared<User>(agent.user);
    user->setAuthToken(agent.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    APIClient::setRootURL(server.rootURL());

    const QJsonArray catalogue = QJsonDocument::fromJson(server.request("GET", "/api/chart_selections").body).array();
    ASSERT_FALSE(catalogue.isEmpty());
    for (const QJsonValue& entry : catalogue) {
        const ChartSelectionElement element(entry.toObject());
        SCOPED_TRACE(element.label.toStdString() + " (" + element.chart.toStdString() + ")");
        QJsonObject body = element.jsonParams();
        body.insert("state", QJsonObject { { "search_params", QJsonObject {} }, { "is_saved", "false" } });
        const auto reply = server.request("POST", "/api/report/fetch", QJsonDocument(body).toJson(),
            { { "authorization", agent.token.toUtf8() } });
        ASSERT_EQ(reply.status, 200) << reply.body.constData();
        const QJsonDocument parsed = QJsonDocument::fromJson(reply.body);
        const QJsonValue data = parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(parsed.object());

        const CellType shape(element.type, element.chart, element.beta);
        const auto model = ChartBaseModel::chartModelFromRawData(shape, data, element.kind, element.category);
        ASSERT_TRUE(model);
        EXPECT_FALSE(ChartBaseModel::isEmpty(model));
        // Where the answer's form alone tells its shape, it is the template's; a ranged trend's periods,
        // with a figure range for each type, read as stacked bars by their form.
        if (shape != CellType::unknown && element.chart != u"RangedTrendLine")
            EXPECT_EQ(ChartBaseModel::cellTypeFromRawData(data), shape);
        if (element.chart == u"TrendLine" || element.chart == u"RangedTrendLine") {
            const auto trends = std::dynamic_pointer_cast<TrendsChartModel>(model);
            ASSERT_TRUE(trends);
            EXPECT_EQ(trends->hasIndividualMinMaxValues, element.chart == u"RangedTrendLine");
        }

        const auto piece = firstPiece(model);
        if (!piece)
            continue;
        std::optional<APIResponse<ChartDetailList>> page;
        APIClient::sharedClient().requestFetchDetailedPropertyListForChart(
            piece->first, std::nullopt, 1, [&](APIResponse<ChartDetailList> result) { page = std::move(result); });
        ASSERT_TRUE(testsupport::waitUntil([&] { return page.has_value(); }));
        ASSERT_TRUE(page->isSuccess()) << page->error().description().toStdString();
        // A count's list holds that many records; a percentile's every record the bars were taken over;
        // a stacked bar's period every closing of the three types.
        const bool percentile = piece->first.value("percentile").isDouble();
        const bool figures = element.chart == u"VolumePie" || (element.kind == ChartKind::trends
            && !element.chart.endsWith(u"Counts"));
        if (percentile) {
            const auto bars = std::dynamic_pointer_cast<BarChartModel>(model);
            if (bars)
                EXPECT_EQ(page->value().total, data.toArray().first().toObject().value("count").toInteger());
        } else if (!figures) {
            EXPECT_EQ(double(page->value().total), piece->second);
        }
    }
}

} // namespace

// The sale analysis walked step by step against the stand-in to a created report: the listing
// loaded from the stand-in, every step's form, the apply button through the window, the report
// read back by the agent and refused to a client, and a refused report offered again.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/Network/APIClient.h"

#include <QJsonArray>

namespace {

using namespace wizardtest;
using Report = APIClient::ReportWizardReport;

class ReportWizardStandInTest : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        agent = server.createUser({ { "email", "agent@agents.example" }, { "role", "broker" } });
        client = server.createUser({ { "email", "client@example.com" }, { "role", "user" } });
        signIn(agent.token, agent.email, agent.id);
        std::optional<APIResponse<std::shared_ptr<Property>>> loaded;
        APIClient::sharedClient().propertyDetails(QStringLiteral("5"), [&](auto r) { loaded = r; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }, 10000));
        ASSERT_TRUE(loaded->isSuccess());
        item = Entity(loaded->value());
    }

    // Walks the sale analysis to its last step, filling what each step needs.
    void walkToGenerate()
    {
        openWithTypes({ item });
        ASSERT_TRUE(wizard);
        chooseType("Comparative Market Analysis");
        chooseTypeAndWait("Sale CMA");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingEdit);
        // The show sheet needs a photo: the first one, chosen as the photo row would.
        for (Element element : wizard->elements) {
            if (element.elementType == ElementType::photoSelector && element.isRequired && !element.photos.isEmpty()) {
                element.photos.first()->isSelected = true;
                wizard->updateElement(element);
            }
        }
        ASSERT_TRUE(wizard->nextBarButton() && wizard->nextBarButton()->isEnabled());
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::additionalReportOptions);
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
        Element recipients = wizard->elements.first();
        recipients.tags = { QStringLiteral("buyer@example.com") };
        wizard->updateElement(recipients);
        ASSERT_FALSE(wizard->applyButton->isHidden());
        ASSERT_TRUE(wizard->applyButton->isEnabled());
    }
    void tapApply()
    {
        uitest::click(wizard->applyButton);
        QCoreApplication::processEvents();
    }
    APIResponse<Report> readBack(const QString& id)
    {
        std::optional<APIResponse<Report>> answer;
        APIClient::sharedClient().reportWizardReport(id, [&](auto r) { answer = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }, 10000));
        return answer.value_or(APIResponse<Report>::error(platform::Error {}));
    }

    testsupport::StandInServer::Account agent;
    testsupport::StandInServer::Account client;
    Entity item;
};

TEST_F(ReportWizardStandInTest, EveryStepOfTheSaleAnalysisLeadsToACreatedReport)
{
    walkToGenerate();
    ASSERT_TRUE(wizard);
    tapApply();
    // Off and under the HUD while it is sent.
    EXPECT_FALSE(wizard->applyButton->isEnabled());
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 10000));
    AlertController* created = wizardAlert();
    EXPECT_EQ(screentest::upperTitle(created), "REPORT CREATED");
    const QString message = created->message().value_or(QString()).toUpper();
    EXPECT_TRUE(message.contains("SALE CMA")) << message.toStdString();
    EXPECT_TRUE(message.contains("1 LISTING")) << message.toStdString();
    screentest::runAction(created, "OK");
    settleAll();
    // The wizard stays on its last step, ready again.
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
    EXPECT_TRUE(wizard->applyButton->isEnabled());

    ASSERT_TRUE(wizard->createdReport);
    const QJsonObject stored = wizard->createdReport->report;
    EXPECT_EQ(stored.value("identifier").toString(), "cma_sale");
    const QJsonArray edits = stored.value("listing_edit").toArray();
    ASSERT_EQ(edits.size(), 1);
    const auto mine = readBack(wizard->createdReport->id);
    ASSERT_TRUE(mine.isSuccess());
    EXPECT_EQ(mine.value().report, stored);
    signIn(client.token, client.email, client.id);
    const auto theirs = readBack(wizard->createdReport->id);
    ASSERT_FALSE(theirs.isSuccess());
    EXPECT_EQ(theirs.error().code, 404);
}

TEST_F(ReportWizardStandInTest, ARefusedReportIsOfferedAgainWithItsConfigurationWhole)
{
    walkToGenerate();
    ASSERT_TRUE(wizard);
    const QList<Element> shown = wizard->elements;
    server.setFault(QStringLiteral("/api/report_wizard/reports"), QJsonObject { { "status", 500 } });
    tapApply();
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 10000));
    AlertController* failure = wizardAlert();
    EXPECT_EQ(screentest::upperTitle(failure), "COULD NOT CREATE THE REPORT");
    QStringList buttons = screentest::actionTitles(failure);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "CANCEL", "RETRY" }));
    EXPECT_FALSE(wizard->createdReport);
    EXPECT_EQ(wizard->elements.first().tags, shown.first().tags);

    server.clearFaults();
    screentest::runAction(failure, "RETRY");
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizard->createdReport.has_value(); }, 10000));
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 10000));
    EXPECT_EQ(screentest::upperTitle(wizardAlert()), "REPORT CREATED");
    screentest::runAction(wizardAlert(), "OK");
    settleAll();
}

} // namespace

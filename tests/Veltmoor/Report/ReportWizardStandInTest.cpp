// The sale analysis walked step by step against the stand-in to a created report: the listing
// loaded from the stand-in, every step's form, the apply button through the window, the report
// read back by the agent and refused to a client, the wizard closed once it is made, a refused
// report offered again, the last step's rows after the show sheet's and what it needs, and the show
// sheet's editors clear of the status bar.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/Network/APIClient.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/DrawerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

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

    // The sale analysis's show sheet of the listing.
    void walkToListingEdit()
    {
        openWithTypes({ item });
        ASSERT_TRUE(wizard);
        chooseType("Comparative Market Analysis");
        chooseTypeAndWait("Sale CMA");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingEdit);
    }
    // Walks the sale analysis to its last step, filling what each step needs before it; with
    // `description`, the show sheet's description is that text and its row shows it.
    void walkToLastStep(const std::optional<QString>& description = std::nullopt)
    {
        walkToListingEdit();
        if (!wizard || wizard->viewModel().reportStep != ReportStep::listingEdit)
            return;
        // The show sheet needs a photo: the first one, chosen as the photo row would.
        for (Element element : wizard->elements) {
            if (element.elementType == ElementType::photoSelector && element.isRequired && !element.photos.isEmpty()) {
                element.photos.first()->isSelected = true;
                wizard->updateElement(element);
            }
            if (description && element.uiType == UIType::multiLine && element.title == QStringLiteral("Description")) {
                element.text = description;
                wizard->updateElement(element);
            }
        }
        wizard->tableView()->reloadData();
        settleAll();
        ASSERT_TRUE(wizard->nextBarButton() && wizard->nextBarButton()->isEnabled());
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::additionalReportOptions);
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
    }
    void walkToGenerate()
    {
        walkToLastStep();
        ASSERT_TRUE(wizard);
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
        addressTheReport();
        ASSERT_FALSE(wizard->applyButton->isHidden());
        ASSERT_TRUE(wizard->applyButton->isEnabled());
    }
    TextInputView* textRow(int row) const
    {
        auto* cell = dynamic_cast<TextInputTableViewCell*>(wizard->tableView()->cellForRow({ 0, row }));
        return cell ? cell->textInputView : nullptr;
    }
    // Where a view's top edge lies on the device's screen.
    static double screenTop(QWidget* view) { return view->mapTo(view->window(), QPoint(0, 0)).y(); }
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
    ASSERT_TRUE(wizard->createdReport);
    const QJsonObject stored = wizard->createdReport->report;
    const QString id = wizard->createdReport->id;
    // Nothing is left to lose: OK closes the wizard at once, back to the screen that opened it.
    EXPECT_FALSE(wizard->hasUnsavedChanges());
    QPointer<ReportWizardViewController> shown(wizard);
    screentest::runAction(created, "OK");
    ASSERT_TRUE(settleUntil([this] { return navigation->topViewController() == root; }));
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_FALSE(shown && shown->presentedViewController());

    EXPECT_EQ(stored.value("identifier").toString(), "cma_sale");
    const QJsonArray edits = stored.value("listing_edit").toArray();
    ASSERT_EQ(edits.size(), 1);
    const auto mine = readBack(id);
    ASSERT_TRUE(mine.isSuccess());
    EXPECT_EQ(mine.value().report, stored);
    signIn(client.token, client.email, client.id);
    const auto theirs = readBack(id);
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
    EXPECT_TRUE(settleUntil([this] { return navigation->topViewController() == root; }));
}

TEST_F(ReportWizardStandInTest, TheLastStepNeedsRecipientsAndASubjectAndItsRowsShowOnlyTheirOwnTexts)
{
    // The show sheet's rows go back to the table's store of rows, and the last step's take them up.
    walkToLastStep(QStringLiteral("Sunny corner 2 bed."));
    ASSERT_TRUE(wizard);
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
    TextInputView* recipients = textRow(0);
    TextInputView* subject = textRow(1);
    TextInputView* message = textRow(2);
    ASSERT_TRUE(recipients && subject && message);
    ASSERT_TRUE(recipients->tagContainerView()->searchTextField());
    EXPECT_EQ(recipients->tagContainerView()->searchTextField()->placeholder(), TextInputView::defaultTagPlaceholder);
    EXPECT_EQ(subject->titleLabel->text(), "Subject");
    EXPECT_EQ(message->titleLabel->text(), "Message (0/2000)");
    EXPECT_TRUE(message->textView->text().isEmpty());

    // Nobody to send it to, or no subject: GENERATE REPORT stays off.
    EXPECT_FALSE(wizard->applyButton->isEnabled());
    Element to = wizard->elements.first();
    to.tags = { QStringLiteral("buyer@example.com") };
    wizard->updateElement(to);
    EXPECT_FALSE(wizard->applyButton->isEnabled());
    Element line = wizard->elements.at(1);
    line.text = QStringLiteral("Comparables");
    wizard->updateElement(line);
    EXPECT_TRUE(wizard->applyButton->isEnabled());
    to.tags.clear();
    wizard->updateElement(to);
    EXPECT_FALSE(wizard->applyButton->isEnabled());
}

TEST_F(ReportWizardStandInTest, TheShowSheetsEditorsOpenBelowTheStatusBar)
{
    walkToListingEdit();
    ASSERT_TRUE(wizard);
    const double statusBar = platform::Device::current().statusBarHeight();
    int photoRow = -1;
    int descriptionRow = -1;
    for (int row = 0; row < wizard->elements.size(); ++row) {
        if (wizard->elements.at(row).uiType == UIType::halfWidth)
            photoRow = row;
        if (wizard->elements.at(row).uiType == UIType::multiLine && descriptionRow < 0)
            descriptionRow = row;
    }
    ASSERT_GE(photoRow, 0);
    ASSERT_GE(descriptionRow, 0);

    // The photo row's pencil, through the window: the grid and its close X start below the status bar.
    auto* photos = dynamic_cast<PhotoPreviewTableViewCell*>(wizard->tableView()->cellForRow({ 0, photoRow }));
    ASSERT_TRUE(photos && photos->photosPreviewView && photos->photosPreviewView->editButton);
    uitest::click(photos->photosPreviewView->editButton);
    ASSERT_TRUE(settleUntil([this] { return wizard->drawerView()->position() == platform::DrawerPosition::open; }));
    ASSERT_TRUE(wizard->photosEditView);
    const QList<platform::Button*> buttons = wizard->photosEditView->findChildren<platform::Button*>();
    ASSERT_FALSE(buttons.isEmpty());
    EXPECT_GE(screenTop(wizard->photosEditView), statusBar);
    EXPECT_GE(screenTop(buttons.first()), statusBar);
    detailtest::savePage(fixture->screen.get(), QStringLiteral("report-wizard-6-photos-phone.png"));
    uitest::click(buttons.first());
    ASSERT_TRUE(settleUntil([this] { return wizard->drawerView()->position() == platform::DrawerPosition::closed; }));

    // The description's editor likewise.
    auto* text = dynamic_cast<TextInputTableViewCell*>(wizard->tableView()->cellForRow({ 0, descriptionRow }));
    ASSERT_TRUE(text);
    uitest::click(text->textInputView->textView);
    ASSERT_TRUE(settleUntil([this] { return wizard->drawerView()->position() == platform::DrawerPosition::open; }));
    InputTextView* editor = nullptr;
    for (QWidget* subview : wizard->drawerView()->subviews())
        if (auto* found = qobject_cast<InputTextView*>(subview))
            editor = found;
    ASSERT_TRUE(editor);
    EXPECT_GE(screenTop(editor->shrinkButton), statusBar);
}

} // namespace

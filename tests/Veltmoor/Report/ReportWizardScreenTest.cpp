// The wizard screen: what each step shows (titles, progress row, instruction line, round buttons,
// Next and the apply button), the definitions from the stand-in or the bundle, Back and the
// discard question, refreshes that overlap, and the report sent to the stand-in.
#include "ReportWizardTestSupport.h"

#include "VeltmoorUI/ProgressStepView.h"
#include "VeltmoorUI/ReportProgressView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"

#include "platform/ui/Label.h"
#include "support/PostedWork.h"

#include <QFontMetricsF>
#include <QJsonArray>

namespace {

using namespace wizardtest;

// The stage the progress row shows as being edited; -1 for none.
int editedStage(ReportWizardViewController* wizard)
{
    const QList<ProgressStepView*>& steps = wizard->reportProgressView->stepViews;
    for (int i = 0; i < steps.size(); ++i)
        if (steps[i]->stateLabel->textColor() == UIColor::tradewindLight())
            return i;
    return -1;
}

class ReportWizardScreenTest : public WizardTest
{
};

TEST_F(ReportWizardScreenTest, OpeningShowsTheReportTypesAsRoundButtons)
{
    showStack();
    navigation->navigationBar()->setTranslucent(false);
    ViewControllerExtension::pushToReportWizard(root, { listing(1, 100) });
    // Before the first fade-out ends the title is still the scene's.
    wizard = qobject_cast<ReportWizardViewController*>(navigation->topViewController());
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->navigationItem()->title(), "CREATE REPORT");
    testsupport::settle({ .passes = 4 });
    // Signed out, the stand-in refuses the definitions: the bundled ones show.
    ASSERT_TRUE(testsupport::waitUntil([this] { return collection()->numberOfItems(0) > 0; }, 5000));
    testsupport::settle({ .passes = 4 });

    EXPECT_EQ(wizard->navigationItem()->title(), "Create Report");
    EXPECT_EQ(editedStage(wizard), 0);
    EXPECT_EQ(wizard->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_DOUBLE_EQ(wizard->instructionView->frame().height(), 0);
    EXPECT_TRUE(wizard->applyButton->isHidden());
    EXPECT_EQ(typeTitles(), (QStringList { "Comparative Market Analysis", "Building Comparison", "Showing Sheet" }));
    const QRectF first = collection()->layoutAttributesForItem({ 0, 0 })->frame;
    EXPECT_DOUBLE_EQ(first.height(), 42);
    EXPECT_DOUBLE_EQ(first.width(), collection()->contentSize().width() - 48);
    EXPECT_DOUBLE_EQ(first.top(), 24);
    EXPECT_DOUBLE_EQ(first.left(), 24);
    EXPECT_DOUBLE_EQ(collection()->layoutAttributesForItem({ 0, 1 })->frame.top(), first.bottom() + 10);
    // Three buttons fit: the collection does not scroll.
    EXPECT_FALSE(collection()->isScrollEnabled());
}

TEST_F(ReportWizardScreenTest, TheDefinitionsComeFromTheStandInOrFromTheBundleWhenItFails)
{
    const QString path = QStringLiteral("/api/report_wizard_configurations");
    const auto agent = server.createUser({ { "email", "agent@agents.example" }, { "role", "broker" } });
    signIn(agent.token, agent.email, agent.id);
    const bool wasLogging = DebugManager::isEnabled();
    DebugManager::setEnabled(true);

    // The stand-in answers a moment later: the buttons come with its answer, and no fallback runs
    // (the one line logged is the request's).
    server.holdAnswers(path);
    int lines = DebugManager::lineCount();
    open({ listing(1, 100) });
    ASSERT_TRUE(wizard);
    EXPECT_EQ(collection()->numberOfItems(0), 0);
    ASSERT_TRUE(server.waitUntilHeld(path));
    EXPECT_EQ(collection()->numberOfItems(0), 0);
    server.liftFault(path);
    EXPECT_TRUE(testsupport::waitUntil([this] { return collection()->numberOfItems(0) == 3; }, 5000));
    EXPECT_EQ(DebugManager::lineCount(), lines + 1);

    // Refused: the bundled definitions, so the wizard works offline.
    server.setFault(path, QJsonObject { { "status", 500 } });
    lines = DebugManager::lineCount();
    open({ listing(1, 100) });
    EXPECT_TRUE(testsupport::waitUntil([this] { return collection()->numberOfItems(0) == 3; }, 5000));
    EXPECT_GE(DebugManager::lineCount(), lines + 2);
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(typeTitles(), (QStringList { "Comparative Market Analysis", "Building Comparison", "Showing Sheet" }));
    DebugManager::setEnabled(wasLogging);
}

TEST_F(ReportWizardScreenTest, ChoosingTypesWalksTheTreeAndAppliesALeaf)
{
    openWithTypes({ listing(1, 100), listing(2, 500) });
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    // An inner type: the same step and title, its children as buttons.
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::reportTypeSelection);
    EXPECT_EQ(wizard->navigationItem()->title(), "Create Report");
    EXPECT_EQ(typeTitles(), (QStringList { "Sale CMA", "Rental CMA" }));

    chooseTypeAndWait("Sale CMA");
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    EXPECT_EQ(wizard->navigationItem()->title(), "Sale CMA");
    EXPECT_EQ(editedStage(wizard), 1);
    ASSERT_TRUE(wizard->nextBarButton());
    EXPECT_EQ(wizard->nextBarButton()->title(), "Next");
    EXPECT_TRUE(wizard->nextBarButton()->isEnabled());
    // The instruction fits one line: its height plus 24.
    const QString instruction = wizard->instructionLabel->text();
    EXPECT_FALSE(instruction.isEmpty());
    const double line = CGSize::estimateSize(instruction, wizard->instructionLabel->font(),
        QSizeF(wizard->instructionView->frame().width() - 48, 27)).height();
    EXPECT_NEAR(wizard->instructionView->frame().height(), line + 24, 0.5);
    EXPECT_DOUBLE_EQ(wizard->instructionHeight(), line + 24);
    // Subject property, tags, then a section per status.
    EXPECT_EQ(collection()->numberOfSections(), 4);
}

TEST_F(ReportWizardScreenTest, ALongInstructionWrapsWholeOnThePhone)
{
    // The showing sheet's instruction is wider than a phone: it takes two lines, none cut.
    openWithTypes({ listing(1, 100), listing(2, 500) });
    ASSERT_TRUE(wizard);
    chooseTypeAndWait("Showing Sheet");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    const QString instruction = wizard->instructionLabel->text();
    ASSERT_TRUE(instruction.contains("swipe a card")) << instruction.toStdString();
    const QFontMetricsF metrics(wizard->instructionLabel->font());
    ASSERT_GT(metrics.horizontalAdvance(instruction), wizard->instructionLabel->frame().width());
    EXPECT_FALSE(wizard->instructionLabel->isTruncated());
    EXPECT_GE(wizard->instructionLabel->frame().height(), 2 * metrics.height() - 1);
    EXPECT_LE(wizard->instructionLabel->frame().bottom(), wizard->instructionView->bounds().bottom());
    testsupport::saveToGallery(fixture->screen.get(), QStringLiteral("report-wizard-instruction-phone.png"));
}

// A listing with photos and floor plans, its first photo chosen, so its show sheet is valid.
Entity listingWithPhotos(int id)
{
    Entity item = listing(id, 100);
    item.photos = reportform::photos(3);
    item.photos[0]->isSelected = true;
    item.floorplans = reportform::photos(1, {}, QStringLiteral("f"));
    return item;
}

TEST_F(ReportWizardScreenTest, EachStepShowsItsListBarButtonAndApplyButton)
{
    openWithTypes({ listingWithPhotos(1) });
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");

    struct Expected
    {
        ReportStep step;
        bool table;
        bool next;
        bool apply;
        int stage;
    };
    const Expected steps[] = {
        { ReportStep::listingEdit, true, true, false, 1 },
        { ReportStep::additionalReportOptions, true, true, false, 1 },
        { ReportStep::generateReport, true, false, true, 2 },
    };
    for (const Expected& expected : steps) {
        clickBarButton("Next");
        SCOPED_TRACE(int(expected.step));
        EXPECT_EQ(wizard->viewModel().reportStep, expected.step);
        EXPECT_EQ(wizard->tableView()->alpha() == 1, expected.table);
        EXPECT_EQ(wizard->collectionView->alpha() == 1, !expected.table);
        EXPECT_EQ(wizard->nextBarButton() != nullptr, expected.next);
        EXPECT_EQ(!wizard->applyButton->isHidden(), expected.apply);
        EXPECT_EQ(editedStage(wizard), expected.stage);
        EXPECT_EQ(wizard->navigationItem()->title(), "Sale CMA");
        EXPECT_EQ(wizard->elements.size(), wizard->viewModel().loadElements().size());
        EXPECT_GT(wizard->elements.size(), 0);
    }
    // The generate form needs its recipients and subject; then an element over its limit turns the
    // button off until it is corrected.
    EXPECT_FALSE(wizard->applyButton->isEnabled());
    addressTheReport();
    EXPECT_TRUE(wizard->applyButton->isEnabled());
    Element message = wizard->elements.last();
    message.text = QString(2001, u'x');
    wizard->updateElement(message);
    EXPECT_FALSE(wizard->applyButton->isEnabled());
    message.text = QStringLiteral("Hello");
    wizard->updateElement(message);
    EXPECT_TRUE(wizard->applyButton->isEnabled());

    // Back through the forms to the listing step, "Next" still there.
    back();
    back();
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::listingEdit);
    back();
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    ASSERT_TRUE(wizard->nextBarButton());
    EXPECT_EQ(wizard->collectionView->alpha(), 1);
}

TEST_F(ReportWizardScreenTest, NextFollowsTheValidityOfTheShownForm)
{
    openWithTypes({ listing(1, 100) });
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    clickBarButton("Next");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingEdit);
    ASSERT_TRUE(wizard->nextBarButton());
    const bool valid = wizard->areElementsValid();
    EXPECT_EQ(wizard->nextBarButton()->isEnabled(), valid);
    // A text over its limit turns Next off at once.
    for (Element element : wizard->elements) {
        if (element.elementType == ElementType::text && element.max > 0) {
            element.text = QString(int(element.max) + 1, u'x');
            wizard->updateElement(element);
            break;
        }
    }
    EXPECT_FALSE(wizard->nextBarButton()->isEnabled());
}

TEST_F(ReportWizardScreenTest, BackAtTheTopPopsAndAsksFirstWhenAFormWasEdited)
{
    open({ listing(1, 100) });
    ASSERT_TRUE(wizard);
    // Nothing applied: Back pops at once.
    back();
    EXPECT_EQ(navigation->topViewController(), root);

    openWithTypes({ listing(1, 100) });
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    clickBarButton("Next");
    Element first = wizard->elements.first();
    first.text = QStringLiteral("Edited");
    wizard->updateElement(first);
    back(); // listing step
    back(); // report types of the CMA
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::reportTypeSelection);
    EXPECT_EQ(wizard->navigationItem()->rightBarButtonItem(), nullptr);
    back(); // top level
    back(); // leaving
    AlertController* question = wizardAlert();
    ASSERT_TRUE(question);
    EXPECT_EQ(screentest::upperTitle(question), "DISCARD REPORT?");
    QStringList buttons = screentest::actionTitles(question);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "CANCEL", "DISCARD" }));
    screentest::runAction(question, "CANCEL");
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(navigation->topViewController(), wizard);
    back();
    screentest::runAction(wizardAlert(), "DISCARD");
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(ReportWizardScreenTest, ARefreshStartedWhileAnotherRunsEndsOnTheLatestStep)
{
    openWithTypes({ listing(1, 100) });
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    // Real time: the first refresh is still fading when the next one starts.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    int firstFinished = 0;
    bool firstCompleted = false;
    wizard->viewModel().goToNextReportStep(wizard->elements);
    wizard->refreshSubview([&](bool finished) {
        firstCompleted = true;
        firstFinished = finished;
    });
    ASSERT_TRUE(wizard->isRefreshing()); // the first refresh is under way
    wizard->viewModel().goToNextReportStep(wizard->elements);
    bool secondDone = false;
    wizard->refreshSubview([&](bool) { secondDone = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return secondDone; }, 3000));
    EXPECT_TRUE(testsupport::runPostedSoFar());
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    EXPECT_FALSE(firstCompleted && firstFinished);
    EXPECT_FALSE(wizard->isRefreshing());
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::additionalReportOptions);
    EXPECT_EQ(wizard->tableView()->alpha(), 1);
    EXPECT_EQ(wizard->elements, wizard->viewModel().loadElements());
}

TEST_F(ReportWizardScreenTest, TheLogLineMasksEveryAddress)
{
    QJsonObject report { { "identifier", "cma_sale" },
        { "generate_report", QJsonObject { { "recipients", QJsonArray { "ann@example.com", "bo.b@mail.example.org" } },
                                 { "message", "Call me at cy@example.com, thanks" } } } };
    const QString line = ReportWizardViewController::configurationLogLine(report);
    EXPECT_TRUE(line.startsWith("--> configuration json: "));
    EXPECT_FALSE(line.contains("ann@example.com"));
    EXPECT_FALSE(line.contains("bo.b@mail.example.org"));
    EXPECT_FALSE(line.contains("cy@example.com"));
    EXPECT_TRUE(line.contains("Call me at"));
    EXPECT_TRUE(line.contains("cma_sale"));
}

} // namespace

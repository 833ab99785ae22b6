// The sale analysis walked step by step against the stand-in to a created report: the listing
// loaded from the stand-in, every step's form, the apply button through the window, the report
// read back by the agent and refused to a client, the wizard closed once it is made, a refused
// report offered again, the last step's rows after the show sheet's and what it needs, the show
// sheet's editors clear of the status bar, and the wizard as a listing's share sheet opens it: the
// listing's photos on its show sheet, a listing the report type does not take, a listing without
// photos, every report type over each kind of listing led to its last step, and a double click on GENERATE
// REPORT making one report.
#include "ReportWizardTestSupport.h"
#include "support/DoubleClick.h"
#include "support/Settle.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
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
#include <QJsonDocument>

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
        testsupport::settle({ .passes = 4 });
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
        testsupport::settle({ .postedSoFar = true });
    }
    APIResponse<Report> readBack(const QString& id)
    {
        std::optional<APIResponse<Report>> answer;
        APIClient::sharedClient().reportWizardReport(id, [&](auto r) { answer = r; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }, 10000));
        return answer.value_or(APIResponse<Report>::error(platform::Error {}));
    }

    // The fixture's listing again under `id`, with `changes`, as the stand-in serves it.
    void postListing(const QString& id, const QJsonObject& changes)
    {
        QJsonObject listing
            = QJsonDocument::fromJson(detailtest::fixtureBytes(QStringLiteral("listing.json"))).object();
        listing.insert("id", id.toLongLong());
        listing.insert("slug", listing.value("slug").toString() + u'-' + id);
        for (auto it = changes.begin(); it != changes.end(); ++it)
            listing.insert(it.key(), it.value());
        const QByteArray body = "[" + QJsonDocument(listing).toJson(QJsonDocument::Compact) + "]";
        ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), body).status, 200);
    }
    // The listing's screen pushed as a list pushes it, loaded from the stand-in, and the wizard its
    // share sheet's Create Report opens over it once the report types show; the screen's listing.
    std::shared_ptr<Property> openFromShareSheet(const QString& id)
    {
        signIn(agent.token, agent.email, agent.id)->setRole(Role::Broker);
        showPhoneStack();
        auto listing = std::make_shared<Property>(QJsonObject { { "id", id.toLongLong() } });
        ListingTableViewController* screen = Storyboard::Instantiate::PropertyInfoTableVC(root, listing);
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(settleUntil([screen] { return screen->tableViewContentFullyLoaded; }));
        AlertController* sheet = screen->shareButtonTapped();
        std::shared_ptr<AlertAction> create;
        for (const auto& action : sheet ? sheet->actions() : QList<std::shared_ptr<AlertAction>>())
            if (action->title().value_or(QString()).toUpper() == QStringLiteral("CREATE REPORT"))
                create = action;
        EXPECT_TRUE(create && create->handler());
        if (!create || !create->handler())
            return nullptr;
        sheet->dismiss(false);
        testsupport::settle({ .passes = 4 });
        create->handler()(*create);
        EXPECT_TRUE(settleUntil([this] {
            wizard = qobject_cast<ReportWizardViewController*>(navigation->topViewController());
            return wizard && collection()->numberOfItems(0) > 0;
        }));
        return screen->property;
    }
    // Every element that is not valid has a row the user sees.
    void expectHoldingElementsShown()
    {
        wizard->tableView()->layoutIfNeeded();
        for (int row = 0; row < wizard->elements.size(); ++row)
            if (!wizard->elements.at(row).isValid())
                EXPECT_GT(wizard->tableView()->rectForRow({ 0, row }).height(), 0)
                    << wizard->elements.at(row).title.value_or(QString()).toStdString();
    }
    // Gives each element that is not valid what a user would: the first photo, an address, a date,
    // a line of text.
    void fillWhatHolds()
    {
        for (Element element : wizard->elements) {
            if (element.isValid())
                continue;
            if (element.elementType == ElementType::photoSelector && !element.photos.isEmpty())
                element.photos.first()->isSelected = true;
            else if (element.uiType == UIType::tagBubble)
                element.tags = { QStringLiteral("buyer@example.com") };
            else if (element.format.formatType == FormatType::date)
                element.text = QStringLiteral("01/15/2027");
            else if (element.elementType == ElementType::text)
                element.text = QStringLiteral("Comparables");
            wizard->updateElement(element);
        }
        testsupport::settle({ .passes = 4 });
    }
    // The show sheet's row of that kind, or -1.
    int rowOf(UIType kind) const
    {
        for (int row = 0; row < wizard->elements.size(); ++row)
            if (wizard->elements.at(row).uiType == kind)
                return row;
        return -1;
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

// The last step's rows under a hardware keyboard, keys sent to the window: a click in the recipients, an
// address, Tab to the subject, Shift+Tab back and Tab again, then Tab to the message, whose long text is written
// in the drawer's editor as a tap on its row opens it; each text lands in its own row (the address as its
// bubble once the caret leaves). The wizard is the phone's (the tablet opens none). Before, the empty message
// (a text view of no height, its row taking the taps) was out of Tab's reach: Tab came round to the recipients.
TEST_F(ReportWizardStandInTest, TabAndShiftTabCarryTheTypingThroughTheLastStepsRows)
{
    walkToLastStep();
    ASSERT_TRUE(wizard);
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
    QWindow* window = uitest::windowHandleOf(fixture->screen.get());
    const auto press = [window](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, key, modifiers);
        testsupport::settle({ .passes = 4 });
    };
    const auto type = [this](const QString& text) {
        uitest::type(fixture->screen.get(), text);
        testsupport::settle({ .passes = 4 });
    };
    // Looked up as Tab reaches each: the recipients' field is made again once an address is taken in.
    const auto recipients = [this]() -> QWidget* {
        TextInputView* row = textRow(0);
        return row && row->tagContainerView() ? row->tagContainerView()->searchTextField() : nullptr;
    };
    const auto subject = [this]() -> QWidget* { return textRow(1) ? textRow(1)->textField : nullptr; };
    const auto message = [this]() -> QWidget* { return textRow(2) ? textRow(2)->textView : nullptr; };
    const auto messageEditor = [this]() -> InputTextView* {
        if (wizard->drawerView()->position() != platform::DrawerPosition::open)
            return nullptr;
        for (QWidget* subview : wizard->drawerView()->subviews())
            if (auto* editor = qobject_cast<InputTextView*>(subview))
                return editor;
        return nullptr;
    };
    const auto editing = [] {
        QWidget* now = platform::TextInput::currentWidget();
        return now ? QString::fromLatin1(now->metaObject()->className()).toStdString() + " "
                + now->objectName().toStdString()
                   : std::string("nothing");
    };
    ASSERT_TRUE(recipients() && subject() && message());

    uitest::click(recipients());
    testsupport::settle({ .passes = 4 });
    ASSERT_EQ(platform::TextInput::currentWidget(), recipients()) << editing();
    type(QStringLiteral("buyer@example.com"));
    press(Qt::Key_Tab);
    ASSERT_EQ(platform::TextInput::currentWidget(), subject()) << editing();
    type(QStringLiteral("Comps"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(platform::TextInput::currentWidget(), recipients()) << editing();
    press(Qt::Key_Tab);
    ASSERT_EQ(platform::TextInput::currentWidget(), subject()) << editing();
    type(QStringLiteral("b"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(settleUntil([&] { return messageEditor() != nullptr; })) << editing();
    ASSERT_EQ(platform::TextInput::currentWidget(), messageEditor()->textView) << editing();
    type(QStringLiteral("Hello"));
    // The editor's close control, through the window, writes the text back into its row.
    uitest::click(messageEditor()->shrinkButton);
    ASSERT_TRUE(settleUntil([this] { return wizard->drawerView()->position() == platform::DrawerPosition::closed; }));

    EXPECT_EQ(wizard->elements.at(0).tags, QStringList { QStringLiteral("buyer@example.com") });
    EXPECT_EQ(wizard->elements.at(1).text.value_or(QString()), QStringLiteral("Compsb"));
    EXPECT_EQ(wizard->elements.at(2).text.value_or(QString()), QStringLiteral("Hello"));
    EXPECT_EQ(uitest::textOf(subject()), QStringLiteral("Compsb"));
    EXPECT_EQ(uitest::textOf(message()), QStringLiteral("Hello"));
    // Someone to send it to and a subject: it can go.
    EXPECT_TRUE(wizard->applyButton->isEnabled());
}

// GENERATE REPORT follows every edit of the subject, typed through the window, while the field still edits: a
// click on blank space ends no editing, and the button stayed grey until Tab took the caret on. Deleting the
// subject again turns it off at once.
TEST_F(ReportWizardStandInTest, GenerateReportFollowsTheSubjectAsItIsTyped)
{
    walkToLastStep();
    ASSERT_TRUE(wizard);
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
    QWindow* window = uitest::windowHandleOf(fixture->screen.get());
    const auto recipients = [this]() -> QWidget* {
        TextInputView* row = textRow(0);
        return row && row->tagContainerView() ? row->tagContainerView()->searchTextField() : nullptr;
    };
    const auto subject = [this]() -> QWidget* { return textRow(1) ? textRow(1)->textField : nullptr; };
    ASSERT_TRUE(recipients() && subject());
    uitest::click(recipients());
    testsupport::settle({ .passes = 4 });
    uitest::type(fixture->screen.get(), QStringLiteral("buyer@example.com"));
    QTest::keyClick(window, Qt::Key_Return);
    testsupport::settle({ .passes = 4 });
    ASSERT_EQ(wizard->elements.at(0).tags, QStringList { QStringLiteral("buyer@example.com") });
    EXPECT_FALSE(wizard->applyButton->isEnabled());

    uitest::click(subject());
    testsupport::settle({ .passes = 4 });
    ASSERT_EQ(platform::TextInput::currentWidget(), subject());
    uitest::type(fixture->screen.get(), QStringLiteral("C"));
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(wizard->applyButton->isEnabled()) << "after the first letter";
    uitest::type(fixture->screen.get(), QStringLiteral("omps"));
    // A click on the form's blank space below its rows.
    platform::TableView* table = wizard->tableView();
    const QRectF last = table->rectForRow({ 0, table->numberOfRows(0) - 1 });
    uitest::click(table, QPointF(table->width() / 2, std::min<double>(table->height() - 80, last.bottom() + 40)));
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(wizard->applyButton->isEnabled());
    EXPECT_EQ(wizard->elements.at(1).text.value_or(QString()), QStringLiteral("Comps"));

    // Emptied again, while it edits: off at once.
    uitest::click(subject());
    testsupport::settle({ .passes = 4 });
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(window, Qt::Key_Backspace);
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(uitest::textOf(subject()), QString());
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
    testsupport::saveToGallery(fixture->screen.get(), QStringLiteral("report-wizard-6-photos-phone.png"));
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

TEST_F(ReportWizardStandInTest, TheShareSheetsAnalysisOffersTheListingsPhotosAndGoesOnOnceOneIsChosen)
{
    // The fixture's sale, and the same listing let: each in the analysis of its kind.
    postListing(QStringLiteral("6"), { { "sale_or_rental", "R" } });
    struct Case
    {
        const char* name;
        QString id;
        QString type;
    };
    for (const Case& c : { Case { "sale", QStringLiteral("5"), QStringLiteral("Sale CMA") },
             Case { "rental", QStringLiteral("6"), QStringLiteral("Rental CMA") } }) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<Property> listing = openFromShareSheet(c.id);
        ASSERT_TRUE(wizard);
        chooseType("Comparative Market Analysis");
        chooseTypeAndWait(c.type);
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
        ASSERT_TRUE(wizard->nextBarButton() && wizard->nextBarButton()->isEnabled());
        clickBarButton("Next");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingEdit);

        // The photo row shows the listing's photos; Next waits for one to be chosen.
        const int row = rowOf(UIType::halfWidth);
        ASSERT_GE(row, 0);
        EXPECT_EQ(wizard->elements.at(row).photos.size(), Entity(listing).photoUrls().size());
        ASSERT_FALSE(wizard->elements.at(row).photos.isEmpty());
        EXPECT_GT(wizard->tableView()->rectForRow({ 0, row }).height(), 0);
        EXPECT_FALSE(wizard->nextBarButton()->isEnabled());
        // The row says what holds Next back (the red marker alone said nothing), whole.
        auto* cell = dynamic_cast<PhotoPreviewTableViewCell*>(wizard->tableView()->cellForRow({ 0, row }));
        ASSERT_TRUE(cell && cell->photosPreviewView && cell->photosPreviewView->editButton);
        EXPECT_EQ(cell->photosPreviewView->titleLabel->text(), "Photos: choose at least one to go on");
        EXPECT_EQ(BaseReportViewController::choosePhotoText(wizard->elements.at(row)), "Photos: choose at least one to go on");
        EXPECT_TRUE(cell->photosPreviewView->titleLabel->isVisibleTo(wizard->view()));
        EXPECT_FALSE(cell->photosPreviewView->titleLabel->isTruncated());
        EXPECT_FALSE(cell->requiredView()->isHiddenView()) << "the red strip of a choice still to make";

        // The first photo chosen in the grid, through the window.
        uitest::click(cell->photosPreviewView->editButton);
        ASSERT_TRUE(settleUntil([this] { return wizard->drawerView()->position() == platform::DrawerPosition::open; }));
        ASSERT_TRUE(wizard->photosEditView);
        platform::CollectionViewCell* first = wizard->photosEditView->collectionView->cellForItem({ 0, 0 });
        ASSERT_TRUE(first);
        uitest::click(first);
        ASSERT_TRUE(settleUntil([this, row] { return wizard->elements.at(row).selectedPhotos().size() == 1; }));
        EXPECT_TRUE(wizard->nextBarButton()->isEnabled());
        // The row under the drawer follows the choice at once, whichever way the drawer closes later.
        auto* under = dynamic_cast<PhotoPreviewTableViewCell*>(wizard->tableView()->cellForRow({ 0, row }));
        ASSERT_TRUE(under);
        EXPECT_TRUE(under->requiredView()->isHiddenView()) << "the red strip stays with a photo chosen";
        EXPECT_FALSE(under->photosPreviewView->titleLabel->text().contains("choose"));
        // The grid closed by its X: the row names its photo again.
        const QList<platform::Button*> gridButtons = wizard->photosEditView->findChildren<platform::Button*>();
        ASSERT_FALSE(gridButtons.isEmpty());
        uitest::click(gridButtons.first());
        ASSERT_TRUE(settleUntil([this] { return wizard->drawerView()->position() == platform::DrawerPosition::closed; }));
        auto* chosen = dynamic_cast<PhotoPreviewTableViewCell*>(wizard->tableView()->cellForRow({ 0, row }));
        ASSERT_TRUE(chosen && chosen->photosPreviewView);
        EXPECT_FALSE(chosen->photosPreviewView->titleLabel->text().contains("choose"))
            << chosen->photosPreviewView->titleLabel->text().toStdString();
        EXPECT_TRUE(chosen->requiredView()->isHiddenView());
        clickBarButton("Next");
        EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::additionalReportOptions);
    }
}

TEST_F(ReportWizardStandInTest, AnAnalysisThatTakesNoneOfItsListingsDoesNotGoOnToAShowSheetOfNone)
{
    // A rental in the sale analysis: the analysis holds no listing, so there is no show sheet to
    // fill and no report the service would make; the listings step keeps Next off until one comes in.
    postListing(QStringLiteral("6"), { { "sale_or_rental", "R" } });
    openFromShareSheet(QStringLiteral("6"));
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    EXPECT_TRUE(wizard->viewModel().reportEntities().isEmpty());
    ASSERT_TRUE(wizard->nextBarButton());
    EXPECT_FALSE(wizard->nextBarButton()->isEnabled());


    // The sale analysis over the sale has Next on until its one listing is deleted.
    openFromShareSheet(QStringLiteral("5"));
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    ASSERT_TRUE(wizard->nextBarButton());
    EXPECT_TRUE(wizard->nextBarButton()->isEnabled());
    ReportListingCollectionViewCell* sale = nullptr;
    for (int section = 0; section < collection()->numberOfSections() && !sale; ++section)
        for (int row = 0; row < collection()->numberOfItems(section) && !sale; ++row)
            sale = card(section, row);
    ASSERT_TRUE(sale && sale->deleteButtonClosure);
    sale->deleteButtonClosure(nullptr);
    testsupport::settle({ .passes = 4 });
    EXPECT_TRUE(wizard->viewModel().reportEntities().isEmpty());
    EXPECT_FALSE(wizard->nextBarButton()->isEnabled());
}

TEST_F(ReportWizardStandInTest, BackFromTheSaleAnalysisOfARentalTheRentalAnalysisTakesItsTap)
{
    // A rental's share sheet: the sale analysis holds none of it; back among the two analyses, the rental's
    // takes the first tap (at once once the types stand, and again after a second look at the sale's) and
    // lists the rental.
    postListing(QStringLiteral("6"), { { "sale_or_rental", "R" } });
    openFromShareSheet(QStringLiteral("6"));
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        chooseTypeAndWait("Sale CMA");
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
        EXPECT_TRUE(wizard->viewModel().reportEntities().isEmpty());
        back();
        ASSERT_TRUE(settleUntil([this] { return !wizard->isRefreshing(); }));
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::reportTypeSelection);
        EXPECT_EQ(typeTitles(), (QStringList { "Sale CMA", "Rental CMA" }));
    }
    chooseTypeAndWait("Rental CMA");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    ASSERT_EQ(wizard->viewModel().reportEntities().size(), 1);
    EXPECT_EQ(wizard->viewModel().reportEntities().first().objectId(), QStringLiteral("6"));
    ASSERT_TRUE(wizard->nextBarButton());
    EXPECT_TRUE(wizard->nextBarButton()->isEnabled());
}

TEST_F(ReportWizardStandInTest, AListingWithoutPhotosLeavesTheShowSheetsPhotoChoiceSayingSoAndNextOn)
{
    postListing(QStringLiteral("7"),
        { { "image_list_without_floorplans", QJsonArray() }, { "image_list_original", QJsonArray() },
            { "image_list_large", QJsonArray() }, { "main_img", QJsonValue() } });
    openFromShareSheet(QStringLiteral("7"));
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    chooseTypeAndWait("Sale CMA");
    clickBarButton("Next");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingEdit);

    // The required photo row stays, saying the listing has none, with no grid to open; the floor
    // plans, which nothing asks for, stay out of sight.
    const int row = rowOf(UIType::halfWidth);
    ASSERT_GE(row, 0);
    const Element photo = wizard->elements.at(row);
    ASSERT_TRUE(photo.isRequired);
    EXPECT_TRUE(photo.photos.isEmpty());
    EXPECT_EQ(wizard->tableView()->rectForRow({ 0, row }).height(), PhotoPreviewView::topHeight);
    auto* cell = dynamic_cast<PhotoPreviewTableViewCell*>(wizard->tableView()->cellForRow({ 0, row }));
    ASSERT_TRUE(cell && cell->photosPreviewView);
    EXPECT_EQ(cell->photosPreviewView->titleLabel->text(), "Photo: the listing has none");
    EXPECT_EQ(BaseReportViewController::noPhotosText(photo), "Photo: the listing has none");
    EXPECT_TRUE(cell->photosPreviewView->editButton->isHidden());
    EXPECT_EQ(wizard->tableView()->rectForRow({ 0, rowOf(UIType::fullWidth) }).height(), 0);

    // Nothing to choose holds nothing: the sheet goes on, and the report is made with its listing.
    ASSERT_TRUE(wizard->nextBarButton() && wizard->nextBarButton()->isEnabled());
    clickBarButton("Next");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::additionalReportOptions);
    clickBarButton("Next");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
    addressTheReport();
    ASSERT_TRUE(wizard->applyButton->isEnabled());
    tapApply();
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizard->createdReport.has_value(); }, 10000));
    const QJsonArray edits = wizard->createdReport->report.value("listing_edit").toArray();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first().toObject().value("id").toVariant().toString(), "7");
}

TEST_F(ReportWizardStandInTest, EveryReportTypeOverEveryKindOfListingShowsWhatHoldsItsSteps)
{
    // Whatever listing the share sheet opens the wizard over, every report type either keeps Next
    // off in its listings step, where the listings are to be had, or leads to its last step with
    // each element that holds a step back drawn where the user can fill it.
    postListing(QStringLiteral("6"), { { "sale_or_rental", "R" } });
    postListing(QStringLiteral("7"),
        { { "image_list_without_floorplans", QJsonArray() }, { "image_list_original", QJsonArray() },
            { "image_list_large", QJsonArray() }, { "main_img", QJsonValue() } });
    const QList<QStringList> types { { "Comparative Market Analysis", "Sale CMA" },
        { "Comparative Market Analysis", "Rental CMA" }, { "Building Comparison" }, { "Showing Sheet" } };
    for (const QString& id : { QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7") }) {
        for (const QStringList& road : types) {
            SCOPED_TRACE((QStringLiteral("listing %1, ").arg(id) + road.join(" > ")).toStdString());
            openFromShareSheet(id);
            ASSERT_TRUE(wizard);
            for (const QString& title : road.mid(0, road.size() - 1))
                chooseType(title);
            chooseTypeAndWait(road.last());
            ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
            ASSERT_TRUE(wizard->nextBarButton());
            if (wizard->viewModel().reportEntities().isEmpty()) {
                EXPECT_FALSE(wizard->nextBarButton()->isEnabled());
                continue;
            }
            ASSERT_TRUE(wizard->nextBarButton()->isEnabled());
            clickBarButton("Next");
            for (int step = 0; step < 6 && wizard->viewModel().reportStep != ReportStep::generateReport; ++step) {
                expectHoldingElementsShown();
                fillWhatHolds();
                ASSERT_TRUE(wizard->nextBarButton() && wizard->nextBarButton()->isEnabled());
                clickBarButton("Next");
            }
            ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::generateReport);
            expectHoldingElementsShown();
            fillWhatHolds();
            EXPECT_TRUE(wizard->applyButton->isEnabled());
        }
    }
}

} // namespace

// The first listing's load refused with a reason shows that reason under the step's title; only a load
// that got no answer asks the user to check the connection.
TEST_F(ReportWizardStandInTest, AFailedListingLoadSaysTheServicesReasonAndTheConnectionOnlyWithoutAnAnswer)
{
    const std::vector<testsupport::FailureCase> cases = testsupport::refusalAndNoAnswer(422);
    // A listing known from a list only: choosing the analysis loads it in full.
    auto listed = std::make_shared<Property>(*item.property());
    listed->detailsFullyLoaded = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWithTypes({ Entity(std::make_shared<Property>(*listed)) });
        ASSERT_TRUE(wizard);
        chooseType("Comparative Market Analysis");
        server.setFault(QStringLiteral("/api/v3/listings/5"), c.fault);
        chooseType("Sale CMA");
        ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 10000));
        EXPECT_EQ(screentest::upperTitle(wizardAlert()), ReportWizardViewController::loadListingFailedTitle);
        EXPECT_EQ(wizardAlert()->message().value_or(QString()).toUpper(), c.message);
        screentest::runAction(wizardAlert(), "OK");
        server.clearFaults();
        testsupport::settle({ .passes = 4 });
    }
}

// A double click on GENERATE REPORT makes one report, whether the second click comes before the first one's
// answer or after it (the local service answers within the pair's interval; the wizard then says so and goes).
TEST_F(ReportWizardStandInTest, ADoubleClickOnGenerateReportMakesOneReport)
{
    qint64 made = 0;
    for (const uitest::DoubleClickPace pace : uitest::kDoubleClickPaces) {
        SCOPED_TRACE(uitest::paceName(pace));
        walkToGenerate();
        ASSERT_TRUE(wizard);
        uitest::doubleClick(wizard->applyButton, pace);
        ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 10000));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        EXPECT_EQ(screentest::upperTitle(wizardAlert()), "REPORT CREATED");
        ASSERT_TRUE(wizard->createdReport);
        // Each test has a stand-in of its own: the reports are numbered from 1, one a row.
        ++made;
        EXPECT_EQ(wizard->createdReport->id, QString::number(made));
        EXPECT_FALSE(readBack(QString::number(made + 1)).isSuccess());
        EXPECT_FALSE(wizard->applyButton->isEnabled());
        screentest::runAction(wizardAlert(), "OK");
        ASSERT_TRUE(settleUntil([this] { return navigation->topViewController() == root; }));
    }
}

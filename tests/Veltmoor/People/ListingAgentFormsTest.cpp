// The two e-mail forms to listing agents against the seeded stand-in: opened from the listing screen's agent
// row and as the several-listings scene, sending through the real routes, read back from the server's outbox.

#include "PeopleScreenTest.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/AgentContactCell.h"
#include "Veltmoor/People/AgentInformationCell.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/SendMessageViewController.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TextView.h"
#include "support/DoubleClick.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QFile>

using namespace peopletest;
using Section = ListingTableViewController::Section;

namespace {

constexpr qint64 threeAgentsListing = 990001;
constexpr qint64 oneAgentListing = 990002;
constexpr qint64 mixedAgentsListing = 990003;
const QString ida = QStringLiteral("ida.park@agents.example");
const QString ole = QStringLiteral("ole.berg@agents.example");
const QString desk = QStringLiteral("desk@harbor.example");
const QString bea = QStringLiteral("bea.lund@agents.example");
const QString address = QStringLiteral("396 Thistle Row #11H");

QJsonObject listingDoc(qint64 id, const QJsonArray& agents)
{
    QFile file(testsupport::testDataPath(u"/detail/listing.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    doc["id"] = id;
    doc["slug"] = QStringLiteral("contact-agents-%1").arg(id);
    doc.remove("building_id");
    doc["agents"] = agents;
    return doc;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList texts(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& v : list.toArray())
        out << v.toString();
    return out;
}

} // namespace

class ListingAgentForms : public PeopleScreens
{
protected:
    void SetUp() override
    {
        PeopleScreens::SetUp();
        platform::Keyboard::shared().setFollowsFocus(false);
        // Three agents: a photo, initials only, and a brokerage desk without a name.
        const QJsonArray three {
            QJsonObject { { "first_name", "Ida" }, { "last_name", "Park" }, { "email", ida },
                { "phone", "(555) 010-2000" }, { "brokerage_name", "Harbor Homes" },
                { "agent_image", server->rootURL() + "/photos/agent/5117/1.png" } },
            QJsonObject { { "first_name", "Ole" }, { "last_name", "Berg" }, { "email", ole },
                { "brokerage_name", "Harbor Homes" } },
            QJsonObject { { "brokerage_name", "Harbor Homes Desk" }, { "email", desk }, { "phone", "555 010 2002" } },
        };
        const QJsonArray one { QJsonObject { { "first_name", "Bea" }, { "last_name", "Lund" }, { "email", bea } } };
        const QByteArray docs = QJsonDocument(QJsonArray { listingDoc(threeAgentsListing, three),
                                                  listingDoc(oneAgentListing, one) })
                                    .toJson(QJsonDocument::Compact);
        ASSERT_EQ(server->request("POST", "/__admin/listings", docs).status, 200);
        mailsBefore = int(outbox().size());
    }
    void TearDown() override
    {
        platform::Keyboard::shared().setFollowsFocus(true);
        PeopleScreens::TearDown();
    }

    static QJsonArray outbox() { return server->adminGet("/__admin/outbox").value("mails").toArray(); }
    // The mails sent since the test began.
    QList<QJsonObject> newMails() const
    {
        QList<QJsonObject> mails;
        const QJsonArray all = outbox();
        for (qsizetype i = mailsBefore; i < all.size(); ++i)
            mails << all.at(i).toObject();
        return mails;
    }
    bool mailsArrive(int count) const
    {
        return testsupport::waitUntil([&] {
            testsupport::settle();
            return newMails().size() >= count;
        });
    }

    // The listing's screen on a new stack of the device, its content loaded.
    ListingTableViewController* openListing(
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone(), RecordingShell* shell = nullptr)
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        if (shell)
            NavigationManager::sharedInstance().setContainer(shell);
        auto* root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        auto property = std::make_shared<Property>(listingDoc(threeAgentsListing, {}));
        auto* screen = Storyboard::Instantiate::PropertyInfoTableVC(root, property);
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->tableViewContentFullyLoaded && !screen->fetchingOpenHouses
                && !screen->isWaitingForBuildingAPIResponse && screen->property
                && screen->property->agents.size() == 3;
        }));
        return screen;
    }
    static AgentInformationCell* agentRow(ListingTableViewController* screen)
    {
        const platform::IndexPath path(int(Section::agentInformation), 0);
        screen->tableView->scrollToRow(path, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        return dynamic_cast<AgentInformationCell*>(screen->tableView->cellForRow(path));
    }
    // The several-listings form pushed over a plain screen, as the results list pushes it.
    ContactListingAgentsViewController* openSeveral(
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto* form = qobject_cast<ContactListingAgentsViewController*>(
            platform::SceneRegistry::shared().instantiate("Contacts", "ContactListingAgentsViewController"));
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        form->listingIDs = { QString::number(threeAgentsListing), QString::number(oneAgentListing) };
        navigation = std::make_unique<platform::NavigationController>(new platform::ViewController);
        navigation->pushViewController(form, false);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
        return form;
    }
    // The one-listing form about listing `id` with `agents` (as that listing's answer gives them), as the
    // first screen of a new stack of the device.
    SendMessageViewController* openForm(const platform::DeviceProfile& profile, qint64 id, const QJsonArray& agents)
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto property = std::make_shared<Property>(listingDoc(id, agents));
        auto* form = new SendMessageViewController;
        form->context = std::make_shared<PropertyMessageContext>(property);
        form->agents = property->agents;
        navigation = std::make_unique<platform::NavigationController>(form);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
        return form;
    }
    // The several-listings form's way out: the tablet's X (its close), the phone's back.
    QWidget* wayOut(bool tablet) const
    {
        if (!navigation)
            return nullptr;
        if (!tablet)
            return navigation->navigationBar()->backButtonView();
        for (auto* view : navigation->view()->findChildren<platform::View*>())
            if (view->accessibilityIdentifier() == QLatin1String("contactAgentsClose") && view->isVisible())
                return view;
        return nullptr;
    }
    static void typeInto(QWidget* input, const QString& text)
    {
        uitest::click(input);
        testsupport::settle();
        uitest::type(input, text);
        testsupport::settle();
    }
    // An alert over the screen or over anything it presents.
    static AlertController* alertOver(platform::ViewController* screen)
    {
        AlertController* found = nullptr;
        testsupport::waitUntil([&] {
            testsupport::settle();
            for (platform::ViewController* shown = screen; shown && !found; shown = shown->presentedViewController())
                found = qobject_cast<AlertController*>(shown->presentedViewController());
            return found != nullptr;
        });
        return found;
    }
    static QStringList actionTitles(AlertController* alert)
    {
        QStringList titles;
        for (const auto& action : alert->actions())
            titles << action->title().value_or(QString());
        return titles;
    }

    int mailsBefore = 0;
};

TEST_F(ListingAgentForms, TheAgentRowOpensTheFormAndConfirmWritesToEachChosenAgentAlone)
{
    signIn(agentEmail);
    ListingTableViewController* listing = openListing();
    AgentInformationCell* row = agentRow(listing);
    ASSERT_TRUE(row);
    uitest::click(row);
    auto* form = waitForTop<SendMessageViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->headerLabel->text(), "CONTACT LISTING AGENTS");
    // Every agent with an address starts chosen: a bubble, a "To" tag and an accent mail button each.
    EXPECT_EQ(form->emails, (QStringList { ida, ole, desk }));
    EXPECT_EQ(sorted(form->tagBubbles->identifiers()), sorted({ ida, ole, desk }));
    ASSERT_EQ(form->agentCells.size(), 3);
    EXPECT_EQ(form->messageBody, "I'm interested in " + address);

    // Ole is toggled off in the checklist: his bubble, tag and recipient go together.
    AgentContactCell* oleRow = form->agentCells.value(ole);
    ASSERT_TRUE(oleRow);
    uitest::click(oleRow->emailButton);
    testsupport::settle();
    EXPECT_FALSE(form->recipients.contains(ole));
    EXPECT_EQ(form->emails, (QStringList { ida, desk }));
    EXPECT_EQ(sorted(form->tagBubbles->identifiers()), sorted({ ida, desk }));
    EXPECT_EQ(oleRow->emailTint(), QColor(Qt::black));
    // Ida's photo comes over the initials she shows meanwhile.
    AgentContactCell* idaRow = form->agentCells.value(ida);
    ASSERT_TRUE(idaRow);
    const QImage initials = AgentContactCell::agentImageFor("IP");
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !idaRow->agentImage->image().isNull() && idaRow->agentImage->image() != initials;
    }));
    // Rows are made more than once while the form lays out: the desk, who has no photo, never gets Ida's.
    EXPECT_NE(form->agentCells.value(desk)->agentImage->image(), idaRow->agentImage->image());
    save("contact-listing-agent-phone.png");

    uitest::click(form->sendButton);
    AlertController* confirm = waitForAlert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->alertTitle().value_or(QString()), "MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:");
    EXPECT_EQ(confirm->message().value_or(QString()), "IDA PARK\nHARBOR HOMES DESK\n");
    EXPECT_EQ(actionTitles(confirm), (QStringList { "CANCEL", "CONFIRM" }));
    save("contact-listing-agent-confirm-phone.png");
    tapAlertButton(confirm, "CONFIRM");

    ASSERT_TRUE(mailsArrive(2));
    const QList<QJsonObject> mails = newMails();
    ASSERT_EQ(mails.size(), 2);
    const QStringList expected[] = { { ida }, { desk } };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts(mails.at(i).value("to")), expected[i]);
        EXPECT_EQ(mails.at(i).value("from").toString(), agentEmail);
        EXPECT_EQ(mails.at(i).value("subject").toString(), "New interest in your listing " + address);
        EXPECT_EQ(mails.at(i).value("message").toString(), "I'm interested in " + address);
        EXPECT_TRUE(texts(mails.at(i).value("cc")).isEmpty());
    }
    EXPECT_EQ(mails.at(0).value("addressee_name").toString(), "Ida Park");
    EXPECT_EQ(mails.at(1).value("addressee_name").toString(), "Harbor Homes Desk");

    AlertController* done = waitForAlert();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->alertTitle().value_or(QString()), "MESSAGE SUCCESSFULLY SENT");
    // The form closes two seconds after the answer, whether or not the alert is still up.
    QPointer<SendMessageViewController> shown(form);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            testsupport::settle();
            return !shown || navigation->topViewController() == listing;
        },
        5000));
}

// Which agent records a form lists, lets the user choose and starts with as recipients, and so who is
// written to: an address is needed to be chosen, and a name or a company to be written to. An agent with an
// address alone is listed but neither starts chosen nor can be chosen, and is never mailed.
TEST_F(ListingAgentForms, AnAgentIsChosenAndMailedOnlyWithAnAddressAndANameOrCompany)
{
    struct Case
    {
        const char* what;
        QJsonObject record;
        QString email;
        bool chosen; // selectable, starts as a recipient, in the "To" field and mailed
    };
    const Case cases[] = {
        { "name and address", { { "first_name", "Ada" }, { "last_name", "Moss" }, { "email", "ada@agents.example" } },
            "ada@agents.example", true },
        { "company and address", { { "brokerage_name", "Moss Desk" }, { "email", "desk@moss.example" } },
            "desk@moss.example", true },
        { "first name and address", { { "first_name", "Ben" }, { "email", "ben@agents.example" } },
            "ben@agents.example", true },
        { "address alone", { { "email", "nobody@agents.example" } }, "nobody@agents.example", false },
        { "address, empty company", { { "brokerage_name", "" }, { "email", "blank@agents.example" } },
            "blank@agents.example", false },
        { "name and company, no address",
            { { "first_name", "Cy" }, { "last_name", "Ray" }, { "brokerage_name", "Ray" } }, QString(), false },
        { "nothing", {}, QString(), false },
    };
    QJsonArray records;
    for (const Case& c : cases)
        records.append(c.record);
    ASSERT_EQ(
        server
            ->request("POST", "/__admin/listings",
                QJsonDocument(QJsonArray { listingDoc(mixedAgentsListing, records) }).toJson(QJsonDocument::Compact))
            .status,
        200);
    signIn(agentEmail);
    for (const platform::DeviceProfile& profile :
        { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SendMessageViewController* form = openForm(profile, mixedAgentsListing, records);
        SCOPED_TRACE(device().toStdString());
        ASSERT_EQ(form->agents.size(), std::size(cases));
        form->agentsTableView->layoutIfNeeded();
        ASSERT_EQ(form->agentsTableView->numberOfRows(0), int(std::size(cases)));
        QStringList mailed;
        for (int row = 0; row < int(std::size(cases)); ++row) {
            const Case& c = cases[row];
            SCOPED_TRACE(c.what);
            auto* cell
                = dynamic_cast<AgentContactCell*>(form->agentsTableView->cellForRow(platform::IndexPath { 0, row }));
            ASSERT_TRUE(cell) << "every agent is listed";
            EXPECT_EQ(cell->emailButton->isVisibleTo(cell), c.chosen);
            EXPECT_EQ(SendMessageViewController::canBeRecipient(form->agents.at(row)), c.chosen);
            if (c.email.isEmpty())
                continue;
            EXPECT_EQ(form->recipients.contains(c.email), c.chosen);
            EXPECT_EQ(form->emails.contains(c.email), c.chosen);
            EXPECT_EQ(form->tagBubbles->identifiers().contains(c.email), c.chosen);
            if (c.chosen)
                mailed << c.email;
            // A toggle asked for an agent who cannot be written to changes nothing.
            if (!c.chosen) {
                form->toggleEmailRecipient(form->agents.at(row));
                EXPECT_FALSE(form->recipients.contains(c.email));
                // Nor does the row light itself up for nobody (the cell's own toggle had).
                const QColor tint = cell->emailButton->tintColor();
                cell->toggleEmailAgent();
                testsupport::settle();
                EXPECT_FALSE(cell->emailButtonSelected);
                EXPECT_EQ(cell->emailButton->tintColor(), tint);
                EXPECT_FALSE(AgentContactCell::canBeMailed(form->agents.at(row)));
            }
        }
        if (DeviceManager::sharedInstance().iPhone()) {
            const int before = int(newMails().size());
            uitest::click(form->sendButton);
            AlertController* confirm = waitForAlert();
            ASSERT_TRUE(confirm);
            EXPECT_EQ(confirm->message().value_or(QString()), "ADA MOSS\nMOSS DESK\nBEN\n");
            tapAlertButton(confirm, "CONFIRM");
            ASSERT_TRUE(mailsArrive(before + 3));
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            QStringList to;
            const QList<QJsonObject> mails = newMails();
            for (qsizetype i = before; i < mails.size(); ++i)
                to += texts(mails.at(i).value("to"));
            EXPECT_EQ(to, mailed);
        }
    }
}

// On both devices each recipient is listed once, in the "To" field (no second row of the same addresses
// above it), and a click anywhere in a form's message area, below its first line too, puts the cursor in it.
TEST_F(ListingAgentForms, EachRecipientShowsOnceAndAClickAnywhereInTheMessageEditsIt)
{
    signIn(agentEmail);
    const QJsonArray agents { QJsonObject { { "first_name", "Ida" }, { "last_name", "Park" }, { "email", ida } },
        QJsonObject { { "first_name", "Ole" }, { "last_name", "Berg" }, { "email", ole } },
        QJsonObject { { "brokerage_name", "Harbor Homes Desk" }, { "email", desk } } };
    for (const platform::DeviceProfile& profile :
        { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SendMessageViewController* form = openForm(profile, threeAgentsListing, agents);
        SCOPED_TRACE(device().toStdString());
        EXPECT_EQ(form->emails, (QStringList { ida, ole, desk }));
        EXPECT_FALSE(form->contactButtonsContainer->isVisibleTo(form->view()));
        EXPECT_EQ(form->contactButtonsContainer->frame().height(), 0);
        // What the form shows of an address is the "To" field's tag alone, never a second one: not in
        // capitals (the bubbles' own spelling) and not in a window of its own beside the screen.
        for (const QString& address : { ida, ole, desk }) {
            int shown = 0;
            QList<platform::Label*> labels = form->view()->window()->findChildren<platform::Label*>();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top != form->view()->window() && top->isVisible()) {
                    labels += top->findChildren<platform::Label*>();
                    if (auto* alone = qobject_cast<platform::Label*>(top))
                        labels << alone;
                }
            }
            for (const auto* label : labels)
                shown += label->isVisible() && label->text().compare(address, Qt::CaseInsensitive) == 0;
            EXPECT_LE(shown, 1) << address.toStdString();
        }
        int tags = 0;
        for (const auto* label : form->emailTextInputView->findChildren<platform::Label*>())
            tags += label->isVisibleTo(form->view()) && QStringList({ ida, ole, desk }).contains(label->text());
        EXPECT_GE(tags, 2);
        save("contact-listing-agent-recipients-once-" + device() + ".png");

        auto clickBelowTheFirstLine = [](TextInputView* message) {
            ASSERT_TRUE(message && message->textView);
            testsupport::settle();
            platform::TextView* text = message->textView;
            const QRect area = message->rect();
            const QPoint textBottom = text->mapTo(message, QPoint(0, text->height()));
            ASSERT_LT(textBottom.y() + 8, area.bottom()) << "room below the text's first line";
            // Just under the first line (the text view's own margin), then lower down in the input.
            const double below[] = { textBottom.y() - 3.0, (textBottom.y() + area.bottom()) / 2.0 };
            for (const double y : below) {
                SCOPED_TRACE(y);
                uitest::click(message, QPointF(area.center().x(), y));
                EXPECT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    return text->isEditing();
                }));
                uitest::type(text, "Hi");
                testsupport::settle();
                text->resignFirstResponder();
                testsupport::settle();
            }
            EXPECT_EQ(text->text(), "HiHi");
        };
        {
            SCOPED_TRACE("one listing");
            clickBelowTheFirstLine(form->messageTextInputView);
        }
        ContactListingAgentsViewController* several = openSeveral(profile);
        ASSERT_TRUE(several);
        {
            SCOPED_TRACE("several listings");
            clickBelowTheFirstLine(several->messageTextInputView);
        }
    }
}

TEST_F(ListingAgentForms, AFailedSendKeepsEverythingAndARetrySendsOnceHoweverOftenSendIsTapped)
{
    signIn(agentEmail);
    ListingTableViewController* listing = openListing();
    uitest::click(agentRow(listing));
    auto* form = waitForTop<SendMessageViewController>();
    ASSERT_TRUE(form);
    const QString typed = QStringLiteral("Ist die Wohnung noch frei? 見学できますか？");
    typeInto(form->messageTextInputView->textView, typed);

    server->setFault("/contact_broker_with_listing", QJsonObject { { "status", 500 } });
    uitest::click(form->sendButton);
    tapAlertButton(waitForAlert(), "CONFIRM");
    AlertController* failed = waitForAlert();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->alertTitle().value_or(QString()), "SOMETHING WENT WRONG. PLEASE TRY AGAIN.");
    EXPECT_EQ(actionTitles(failed), QStringList { "OK" });
    EXPECT_EQ(form->recipients.size(), 3);
    EXPECT_EQ(form->emails.size(), 3);
    EXPECT_EQ(form->messageBody, typed);
    EXPECT_EQ(form->messageTextInputView->textView->text(), typed);
    EXPECT_FALSE(form->isSending());
    tapAlertButton(failed, "OK");
    EXPECT_TRUE(newMails().isEmpty());

    // Again, with the answer held back for two more taps while it is out.
    server->setFault("/contact_broker_with_listing", QJsonObject { { "delay_ms", 600000 } });
    uitest::click(form->sendButton);
    tapAlertButton(waitForAlert(), "CONFIRM");
    EXPECT_TRUE(form->isSending());
    EXPECT_FALSE(form->sendButton->isEnabled());
    uitest::click(form->sendButton);
    uitest::click(form->sendButton);
    testsupport::settle();
    EXPECT_EQ(alert(), nullptr);
    server->setFault("/contact_broker_with_listing", QJsonObject {});
    ASSERT_TRUE(mailsArrive(3));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    const QList<QJsonObject> mails = newMails();
    ASSERT_EQ(mails.size(), 3);
    for (const QJsonObject& mail : mails)
        EXPECT_EQ(mail.value("message").toString(), typed);
}

TEST_F(ListingAgentForms, ARefusedAgentStopsTheSendingAndOnlyTheAgentsNotYetWrittenToStay)
{
    signIn(agentEmail);
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    auto* form = qobject_cast<SendMessageViewController*>(platform::SceneRegistry::shared().instantiate(
        "Conversations", Constants::ViewControllerIdentifiers::SendMessageViewController));
    ASSERT_TRUE(form);
    auto property = std::make_shared<Property>(listingDoc(threeAgentsListing, {}));
    form->context = std::make_shared<PropertyMessageContext>(property);
    // The second is no agent of this listing, so the server refuses to write to her.
    form->agents = { Agent(QJsonObject { { "first_name", "Ida" }, { "last_name", "Park" }, { "email", ida } }),
        Agent(QJsonObject { { "first_name", "Bea" }, { "last_name", "Lund" }, { "email", bea } }),
        Agent(QJsonObject { { "first_name", "Ole" }, { "last_name", "Berg" }, { "email", ole } }) };
    navigation = std::make_unique<platform::NavigationController>(new platform::ViewController);
    navigation->pushViewController(form, false);
    ui->show(navigation.get());
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    EXPECT_EQ(form->headerLabel->text(), "CONTACT LISTING AGENTS");

    uitest::click(form->sendButton);
    tapAlertButton(waitForAlert(), "CONFIRM");
    AlertController* failed = waitForAlert();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->alertTitle().value_or(QString()), "SOMETHING WENT WRONG. PLEASE TRY AGAIN.");
    const QList<QJsonObject> mails = newMails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(texts(mails.at(0).value("to")), QStringList { ida });
    // Ida has her mail: she leaves the recipients, her bubble, her tag and her row's accent with her.
    EXPECT_FALSE(form->recipients.contains(ida));
    EXPECT_EQ(form->emails, (QStringList { bea, ole }));
    EXPECT_EQ(sorted(form->tagBubbles->identifiers()), sorted({ bea, ole }));
    testsupport::settle();
    EXPECT_FALSE(form->agentCells.value(ida)->emailButtonSelected);
    tapAlertButton(failed, "OK");

    // Removing the last ones in the "To" field and the bubble row leaves nobody to write to.
    form->textInputViewRemoveTagAtRow(form->emailTextInputView, 0);
    form->removedTagWith(ole);
    testsupport::settle();
    EXPECT_TRUE(form->recipients.isEmpty());
    EXPECT_TRUE(form->emails.isEmpty());
    EXPECT_TRUE(form->tagBubbles->identifiers().isEmpty());
    EXPECT_EQ(form->emailTextInputViewHeight(), 0);
    uitest::click(form->sendButton);
    AlertController* nobody = waitForAlert();
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody->alertTitle().value_or(QString()), "PLEASE SELECT AN AGENT TO CONTACT.");
    tapAlertButton(nobody, "OK");
    EXPECT_EQ(newMails().size(), 1);
}

TEST_F(ListingAgentForms, OnlyAnAgentsTapOnTheAgentRowOpensTheFormAGuestIsAskedToLogIn)
{
    signIn(clientEmail);
    ListingTableViewController* listing = openListing();
    uitest::click(agentRow(listing));
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), listing);
    EXPECT_EQ(alert(), nullptr);

    UserManager::sharedManager().purgeCurrentUser();
    uitest::click(agentRow(listing));
    AlertController* login = waitForAlert();
    ASSERT_TRUE(login);
    EXPECT_EQ(actionTitles(login), (QStringList { "NOT NOW", "LOG IN" }));
    EXPECT_EQ(navigation->topViewController(), listing);
    login->platform::ViewController::dismiss(false);
    testsupport::settle();

    // Signed out while the form is open: Send asks to log in, and the prompt says why in its title.
    signIn(agentEmail);
    uitest::click(agentRow(listing));
    auto* form = waitForTop<SendMessageViewController>();
    ASSERT_TRUE(form);
    UserManager::sharedManager().purgeCurrentUser();
    uitest::click(form->sendButton);
    login = waitForAlert();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->alertTitle().value_or(QString()).toUpper(), "PLEASE LOG IN TO ACCESS THIS FEATURE");
    EXPECT_EQ(login->message().value_or(QString()), "");
    EXPECT_EQ(actionTitles(login), (QStringList { "NOT NOW", "LOG IN" }));
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(ListingAgentForms, TheSeveralListingsFormSendsAMailPerListingEachWithTheCopiesItShowsAndKeepsItsInputOnFailure)
{
    signIn(agentEmail);
    ContactListingAgentsViewController* form = openSeveral();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "CONTACT LISTING AGENTS");
    EXPECT_EQ(form->label->text(), "This will send separate emails to listing agents on each of the 2 listings selected");
    EXPECT_EQ(form->subjectTextInputView->textField->text(), "Inquiry about your listing");
    EXPECT_EQ(form->viewModel().subject, "Inquiry about your listing");
    EXPECT_EQ(form->viewModel().ccEmails, QStringList { agentEmail });
    EXPECT_FALSE(form->sendButton->isEnabled());
    EXPECT_GE(form->scrollView->contentInset().bottom, 10);

    // A text that is no address stays in the field, marked; an address becomes a bubble.
    platform::TextField* typing = form->ccEmailTextInputView->tagContainerView()->searchTextField();
    ASSERT_TRUE(typing);
    typeInto(typing, "nobody");
    uitest::key(typing, Qt::Key_Return);
    testsupport::settle();
    EXPECT_EQ(form->viewModel().ccEmails, QStringList { agentEmail });
    EXPECT_EQ(form->ccEmailTextInputView->backgroundColor(), TextInputView::requiredBgColor());
    EXPECT_EQ(form->ccEmailTextInputView->tagContainerView()->searchText(), "nobody");
    form->ccEmailTextInputView->tagContainerView()->setSearchText(QString());
    typing = form->ccEmailTextInputView->tagContainerView()->searchTextField();
    ASSERT_TRUE(typing);
    typeInto(typing, "boss@harbor.example");
    uitest::key(typing, Qt::Key_Return);
    testsupport::settle();
    EXPECT_EQ(form->viewModel().ccEmails, (QStringList { agentEmail, "boss@harbor.example" }));
    EXPECT_EQ(form->ccEmailTextInputView->backgroundColor(), QColor(Qt::white));
    // Two addresses: the field takes no more until one goes.
    EXPECT_EQ(form->viewModel().ccTagListViewMode(), TagListViewMode::none);

    const QString typed = QStringLiteral("Are both still available? — A.");
    typeInto(form->messageTextInputView->textView, typed);
    uitest::click(form->subjectTextInputView->textField);
    testsupport::settle();
    EXPECT_TRUE(form->sendButton->isEnabled());
    save("contact-listing-agents-phone.png");

    server->setFault("/contact_brokers_with_listings", QJsonObject { { "status", 500 } });
    uitest::click(form->sendButton);
    AlertController* failed = waitForAlert();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->alertTitle().value_or(QString()), "SOMETHING WENT WRONG. PLEASE TRY AGAIN.");
    EXPECT_EQ(actionTitles(failed), QStringList { "OK" });
    save("contact-listing-agents-failed-phone.png");
    tapAlertButton(failed, "OK");
    EXPECT_EQ(form->viewModel().message, typed);
    EXPECT_EQ(form->viewModel().ccEmails, (QStringList { agentEmail, "boss@harbor.example" }));
    EXPECT_EQ(form->messageTextInputView->textView->text(), typed);
    EXPECT_TRUE(form->sendButton->isEnabled());
    EXPECT_TRUE(newMails().isEmpty());

    // Again, the answer held back for a second tap while the first request is out: one request, a mail per listing.
    server->setFault("/contact_brokers_with_listings", QJsonObject { { "delay_ms", 600000 } });
    QPointer<ContactListingAgentsViewController> shown(form);
    uitest::click(form->sendButton);
    EXPECT_TRUE(form->isSending());
    EXPECT_FALSE(form->sendButton->isEnabled());
    uitest::click(form->sendButton);
    server->setFault("/contact_brokers_with_listings", QJsonObject {});
    ASSERT_TRUE(mailsArrive(2));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !shown || navigation->topViewController() != shown.data();
    }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    // What the form said: separate mails to each listing's agents, each copied to the addresses it showed.
    const QList<QJsonObject> mails = newMails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(texts(mails.at(0).value("to")), (QStringList { ida, ole, desk }));
    EXPECT_EQ(texts(mails.at(1).value("to")), QStringList { bea });
    for (const QJsonObject& mail : mails) {
        EXPECT_EQ(mail.value("kind").toString(), "contact_brokers_with_listings");
        EXPECT_EQ(texts(mail.value("cc")), (QStringList { agentEmail, "boss@harbor.example" }));
        EXPECT_EQ(mail.value("from").toString(), agentEmail);
        EXPECT_EQ(mail.value("subject").toString(), "Inquiry about your listing");
        EXPECT_EQ(mail.value("message").toString(), typed);
    }
}

// An address typed into CC and not made a bubble (no Return before SEND) goes with the mails, and one that is no
// address stops SEND with the reason and keeps everything: none is dropped without a word. Typed and left by
// clicking SEND at once, or by Return first (which marks a bad one and keeps it in the field).
TEST_F(ListingAgentForms, AnAddressTypedIntoCcIsSentOrRefusedWithTheReasonNeverDropped)
{
    signIn(agentEmail);
    struct CcCase
    {
        const char* typed;
        bool returnFirst;
        bool sends;
    };
    const CcCase cases[] = {
        { "not-an-email", false, false },
        { "bad@", true, false },
        { "bad@", false, false },
        { " boss@harbor.example", false, true },
    };
    for (const CcCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.returnFirst ? ", Return, SEND" : ", SEND"));
        ContactListingAgentsViewController* form = openSeveral();
        ASSERT_TRUE(form);
        typeInto(form->messageTextInputView->textView, QStringLiteral("Still available?"));
        platform::TextField* typing = form->ccEmailTextInputView->tagContainerView()->searchTextField();
        ASSERT_TRUE(typing);
        typeInto(typing, QString::fromLatin1(c.typed));
        if (c.returnFirst) {
            uitest::key(typing, Qt::Key_Return);
            testsupport::settle();
        }
        ASSERT_TRUE(form->sendButton->isEnabled());
        uitest::click(form->sendButton);
        if (!c.sends) {
            AlertController* refused = waitForAlert();
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->alertTitle().value_or(QString()), "INVALID EMAIL ADDRESS");
            EXPECT_TRUE(refused->message().value_or(QString()).contains(QString::fromLatin1(c.typed), Qt::CaseInsensitive));
            save("contact-listing-agents-bad-cc-phone.png");
            tapAlertButton(refused, "OK");
            EXPECT_FALSE(form->isSending());
            EXPECT_EQ(form->viewModel().ccEmails, QStringList { agentEmail });
            EXPECT_EQ(form->ccEmailTextInputView->backgroundColor(), TextInputView::requiredBgColor());
            EXPECT_EQ(form->ccEmailTextInputView->tagContainerView()->searchText().trimmed(), QString::fromLatin1(c.typed));
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            EXPECT_TRUE(newMails().isEmpty());
            navigation->popViewController(false);
            testsupport::settle();
            continue;
        }
        ASSERT_TRUE(mailsArrive(2));
        for (const QJsonObject& mail : newMails())
            EXPECT_EQ(texts(mail.value("cc")), (QStringList { agentEmail, "boss@harbor.example" }));
    }
}

// SEND follows the message as it is typed, on both devices: an address that is none typed into CC and Return
// (which marks it and keeps it), then the message typed and SEND clicked while the message still edits: SEND
// is lit and its click gives the reason, naming the address; nothing goes.
TEST_F(ListingAgentForms, SendFollowsTheMessageAsItIsTypedAndSaysWhyABadCcStopsIt)
{
    signIn(agentEmail);
    for (const bool tablet : { true, false }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        ContactListingAgentsViewController* form
            = openSeveral(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        ASSERT_TRUE(form);
        platform::TextField* typing = form->ccEmailTextInputView->tagContainerView()->searchTextField();
        ASSERT_TRUE(typing);
        typeInto(typing, QStringLiteral("not-an-email"));
        uitest::key(typing, Qt::Key_Return);
        testsupport::settle();
        EXPECT_FALSE(form->sendButton->isEnabled()) << "no message yet";
        typeInto(form->messageTextInputView->textView, QStringLiteral("Still available?"));
        ASSERT_TRUE(form->messageTextInputView->textView->isEditing());
        EXPECT_TRUE(form->sendButton->isEnabled()) << "a subject and a message typed: SEND is lit while they edit";
        uitest::click(form->sendButton);
        AlertController* refused = alertOver(form);
        ASSERT_TRUE(refused) << "SEND said nothing";
        EXPECT_EQ(refused->alertTitle().value_or(QString()), "INVALID EMAIL ADDRESS");
        EXPECT_TRUE(refused->message().value_or(QString()).contains("not-an-email", Qt::CaseInsensitive));
        tapAlertButton(refused, "OK");
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        EXPECT_TRUE(newMails().isEmpty());
        EXPECT_EQ(form->messageTextInputView->textView->text(), "Still available?");
        navigation->popViewController(false);
        testsupport::settle();
    }
}

// From the keyboard, on both devices: Ctrl+Return in the message (where Return starts a new line) presses
// SEND and the mails go. Before, no key sent the form.
TEST_F(ListingAgentForms, CtrlReturnInTheMessageSends)
{
    signIn(agentEmail);
    for (const bool tablet : { true, false }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        ContactListingAgentsViewController* form
            = openSeveral(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        ASSERT_TRUE(form);
        const qsizetype before = newMails().size();
        typeInto(form->messageTextInputView->textView, QStringLiteral("Still available?"));
        QTest::keyClick(uitest::windowHandleOf(form->messageTextInputView->textView), Qt::Key_Return);
        testsupport::settle();
        EXPECT_EQ(form->messageTextInputView->textView->text(), QStringLiteral("Still available?\n"))
            << "Return alone starts a new line";
        ASSERT_TRUE(form->sendButton->isEnabled());
        QTest::keyClick(uitest::windowHandleOf(form->messageTextInputView->textView), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return newMails().size() > before;
        })) << "Ctrl+Return sent the mails";
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    }
}

// SEND says the mails went, as sharing tagged items and a report's PDF do: the form closes and the screen
// it leaves for (the phone's screen beneath it, the tablet's presenter of its sheet) shows "MESSAGE SENT"
// naming what went, drawn in the window; a failed send says so over the form instead (tested above).
TEST_F(ListingAgentForms, SendSaysTheMailsWentOverTheScreenTheFormLeavesFor)
{
    signIn(agentEmail);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        mailsBefore = int(outbox().size());
        ContactListingAgentsViewController* form = nullptr;
        platform::ViewController* beneath = nullptr;
        if (!tablet) {
            form = openSeveral(platform::DeviceProfile::phone());
            ASSERT_TRUE(form);
            beneath = navigation->viewControllers().value(0);
        } else {
            // The tablet's sheet: the form's own stack presented over the screen it was opened from.
            navigation.reset();
            ui.reset();
            ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
            DeviceManager::sharedInstance().reset();
            navigation = std::make_unique<platform::NavigationController>(new platform::ViewController);
            ui->show(navigation.get());
            ui->screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
            form = qobject_cast<ContactListingAgentsViewController*>(
                platform::SceneRegistry::shared().instantiate("Contacts", "ContactListingAgentsViewController"));
            ASSERT_TRUE(form);
            form->listingIDs = { QString::number(threeAgentsListing), QString::number(oneAgentListing) };
            beneath = navigation->topViewController();
            beneath->present(new platform::NavigationController(form), false);
            testsupport::settle();
        }
        ASSERT_TRUE(beneath);
        QPointer<ContactListingAgentsViewController> shown(form);
        typeInto(form->messageTextInputView->textView, QStringLiteral("Are both still available?"));
        ASSERT_TRUE(form->sendButton->isEnabled());
        uitest::click(form->sendButton);
        ASSERT_TRUE(mailsArrive(2));
        AlertController* said = alertOver(beneath);
        ASSERT_TRUE(said) << "SEND confirmed nothing";
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !shown || !shown->view()->isVisible();
        })) << "the form stayed";
        EXPECT_EQ(said->alertTitle().value_or(QString()).toUpper(), "MESSAGE SENT");
        EXPECT_EQ(said->message().value_or(QString()).toUpper(),
            QStringLiteral("Your message went to the listing agents of each of the 2 listings.").toUpper());
        EXPECT_EQ(actionTitles(said), QStringList { "OK" });
        // Drawn where the user looks: the alert's view shown, inside the window.
        ASSERT_TRUE(said->view()->isVisible());
        const QRect inWindow(said->view()->mapTo(said->view()->window(), QPoint(0, 0)), said->view()->size());
        EXPECT_TRUE(said->view()->window()->rect().intersects(inWindow));
        save(tablet ? "contact-listing-agents-sent-tablet.png" : "contact-listing-agents-sent-phone.png");
        tapAlertButton(said, "OK");
        EXPECT_EQ(newMails().size(), 2);
    }
}

// CONTACT LISTING AGENTS' SEND, clicked twice, sends each listing's mail once, whether the second click comes
// before the first one's answers or after them, as the form goes.
TEST_F(ListingAgentForms, ADoubleClickOnSendSendsEachMailOnce)
{
    signIn(agentEmail);
    for (const uitest::DoubleClickPace pace : uitest::kDoubleClickPaces) {
        SCOPED_TRACE(uitest::paceName(pace));
        mailsBefore = int(outbox().size());
        ContactListingAgentsViewController* form = openSeveral(platform::DeviceProfile::phone());
        ASSERT_TRUE(form);
        platform::ViewController* beneath = navigation->viewControllers().value(0);
        typeInto(form->messageTextInputView->textView, QStringLiteral("Are both still available?"));
        ASSERT_TRUE(form->sendButton->isEnabled());
        uitest::doubleClick(form->sendButton, pace);
        ASSERT_TRUE(mailsArrive(2));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alertOver(beneath) != nullptr;
        }));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        EXPECT_EQ(newMails().size(), 2);
        tapAlertButton(alertOver(beneath), "OK");
    }
}

// A message or an address typed and not sent goes only when the user says so: the tablet's X and the phone's
// back ask "DISCARD CHANGES?"; CANCEL keeps the form and the typing, DISCARD closes it; untouched, it goes at once.
TEST_F(ListingAgentForms, TheSeveralListingsFormAsksBeforeItDropsWhatWasTyped)
{
    signIn(agentEmail);
    // The tablet's form closes through the shell that holds it in its overlay.
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    for (const bool tablet : { true, false }) {
        for (const bool message : { true, false }) {
            SCOPED_TRACE(std::string(tablet ? "tablet" : "phone") + (message ? ", a message" : ", an address in CC"));
            ContactListingAgentsViewController* form
                = openSeveral(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
            ASSERT_TRUE(form);
            QPointer<ContactListingAgentsViewController> shown(form);
            const auto leave = [&] {
                QWidget* way = wayOut(tablet);
                ASSERT_TRUE(way);
                uitest::click(way);
                testsupport::settle();
            };
            shell.calls.clear();
            const auto gone = [&] {
                return testsupport::waitUntil([&] {
                    testsupport::settle();
                    return tablet ? shell.calls.contains("dismiss modal")
                                  : !shown || navigation->topViewController() != shown.data();
                });
            };
            if (message) {
                typeInto(form->messageTextInputView->textView, QStringLiteral("Is it still available?"));
            } else {
                platform::TextField* typing = form->ccEmailTextInputView->tagContainerView()->searchTextField();
                ASSERT_TRUE(typing);
                typeInto(typing, QStringLiteral("boss@harbor.example"));
                uitest::key(typing, Qt::Key_Return);
                testsupport::settle();
                ASSERT_EQ(form->viewModel().ccEmails.size(), 2);
            }
            leave();
            AlertController* asked = alertOver(form);
            ASSERT_TRUE(asked) << "the typing was dropped without a question";
            EXPECT_EQ(asked->alertTitle().value_or(QString()).toUpper(), "DISCARD CHANGES?");
            tapAlertButton(asked, "CANCEL");
            ASSERT_TRUE(shown);
            EXPECT_EQ(navigation->topViewController(), shown.data());
            EXPECT_FALSE(shell.calls.contains("dismiss modal"));
            if (message)
                EXPECT_EQ(form->messageTextInputView->textView->text(), "Is it still available?");
            leave();
            asked = alertOver(form);
            ASSERT_TRUE(asked);
            tapAlertButton(asked, "DISCARD");
            EXPECT_TRUE(gone());
        }
        ContactListingAgentsViewController* untouched
            = openSeveral(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        ASSERT_TRUE(untouched);
        QPointer<ContactListingAgentsViewController> shown(untouched);
        shell.calls.clear();
        ASSERT_TRUE(wayOut(tablet));
        uitest::click(wayOut(tablet));
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return tablet ? shell.calls.contains("dismiss modal")
                          : !shown || navigation->topViewController() != shown.data();
        }));
        EXPECT_TRUE(newMails().isEmpty());
    }
    NavigationManager::sharedInstance().setContainer(nullptr);
}

TEST_F(ListingAgentForms, OnTheTabletTheFormsAreModalsWithTheirOwnSendAndClose)
{
    signIn(agentEmail);
    RecordingShell shell;
    ListingTableViewController* listing = openListing(platform::DeviceProfile::tablet(), &shell);
    uitest::click(agentRow(listing));
    testsupport::settle();
    ASSERT_TRUE(shell.modal);
    EXPECT_EQ(shell.modalFrames.value(0), UIConstants::iPad::Modal::ContactAgent::Frame.value());
    auto* stack = qobject_cast<platform::NavigationController*>(shell.modal.get());
    ASSERT_TRUE(stack);
    auto* form = qobject_cast<SendMessageViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(form);
    // The shell hands the stack to the screen it shows it over; here the listing's stack presents it.
    navigation->present(shell.modal.release(), false);
    testsupport::settle();
    EXPECT_TRUE(form->sendButton->isHidden());
    ASSERT_TRUE(form->sendBarButton);
    EXPECT_EQ(form->navigationItem()->rightBarButtonItem(), form->sendBarButton.data());
    EXPECT_EQ(form->sendBarButton->title(), "SEND");
    save("contact-listing-agent-tablet.png");

    // The keyboard comes and goes over the message; the floating button stays hidden throughout.
    platform::Keyboard::shared().simulateShow();
    testsupport::settle();
    EXPECT_TRUE(form->sendButton->isHidden());
    platform::Keyboard::shared().simulateHide();
    testsupport::settle();
    EXPECT_TRUE(form->sendButton->isHidden());

    form->handleSendButton();
    AlertController* confirm = alertOver(form);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->message().value_or(QString()), "IDA PARK\nOLE BERG\nHARBOR HOMES DESK\n");
    save("contact-listing-agent-confirm-tablet.png");
    tapAlertButton(confirm, "CANCEL");

    shell.calls.clear();
    form->cancel();
    testsupport::settle();
    EXPECT_TRUE(shell.calls.contains("dismiss modal"));
    EXPECT_TRUE(newMails().isEmpty());
}

TEST_F(ListingAgentForms, TheSeveralListingsFormOnTheTabletHidesSendUnderTheKeyboard)
{
    signIn(agentEmail);
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ContactListingAgentsViewController* form = openSeveral(platform::DeviceProfile::tablet());
    ASSERT_TRUE(form);
    // The navigation manager's opener hands the shell the form in a stack of its own.
    std::optional<bool> made;
    NavigationManager::sharedInstance().shouldPresentContactListingAgentsViewController(
        { "12", "34" }, [&](bool ok) { made = ok; });
    EXPECT_EQ(made, true);
    auto* sheet = qobject_cast<platform::NavigationController*>(shell.modal.get());
    ASSERT_TRUE(sheet);
    auto* presented = qobject_cast<ContactListingAgentsViewController*>(sheet->viewControllers().value(0));
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->listingIDs, (QStringList { "12", "34" }));
    ASSERT_TRUE(form->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(form->preferredContentSize(), form->platform::ViewController::preferredContentSize());
    const QString typed = QStringLiteral("Both, please.");
    typeInto(form->messageTextInputView->textView, typed);
    platform::Keyboard::shared().simulateShow();
    testsupport::settle();
    EXPECT_TRUE(form->sendButton->isHidden());
    uitest::click(form->subjectTextInputView->textField);
    platform::Keyboard::shared().simulateHide();
    testsupport::settle();
    EXPECT_FALSE(form->sendButton->isHidden());
    EXPECT_TRUE(form->sendButton->isEnabled());
    save("contact-listing-agents-tablet.png");

    server->setFault("/contact_brokers_with_listings", QJsonObject { { "status", 500 } });
    uitest::click(form->sendButton);
    AlertController* failed = alertOver(form);
    ASSERT_TRUE(failed);
    save("contact-listing-agents-failed-tablet.png");
    tapAlertButton(failed, "OK");
    EXPECT_EQ(form->viewModel().message, typed);
    EXPECT_TRUE(newMails().isEmpty());

    // The form shows the agent's own address as the copy; each listing's agents get a mail of their
    // own, and the agent is copied on each.
    EXPECT_EQ(form->viewModel().ccEmails, QStringList { agentEmail });
    server->clearFaults();
    shell.calls.clear();
    uitest::click(form->sendButton);
    ASSERT_TRUE(mailsArrive(2));
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shell.calls.contains("dismiss modal");
    }));
    const QList<QJsonObject> mails = newMails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(texts(mails.at(0).value("to")), (QStringList { ida, ole, desk }));
    EXPECT_EQ(texts(mails.at(1).value("to")), QStringList { bea });
    for (const QJsonObject& mail : mails) {
        EXPECT_EQ(texts(mail.value("cc")), QStringList { agentEmail });
        EXPECT_EQ(mail.value("message").toString(), typed);
    }
}

// A lit mail button means that agent is written to: on both devices, with the market's long addresses, each
// agent whose button is lit has its address whole in view in the "To" field, and a click on a lit button
// darkens it and takes the address out, a second one lights it and puts it back.
TEST_F(ListingAgentForms, ALitMailButtonIsAnAddressInViewInTo)
{
    signIn(agentEmail);
    const QString first = QStringLiteral("caleb.kimbrell@copperfield.example");
    const QString second = QStringLiteral("yvette.osgood@northgate-homes.example");
    const QJsonArray agents { QJsonObject { { "first_name", "Caleb" }, { "last_name", "Kimbrell" }, { "email", first },
                                  { "brokerage_name", "Copperfield Partners" }, { "phone", "(555) 015-4885" } },
        QJsonObject { { "first_name", "Yvette" }, { "last_name", "Osgood" }, { "email", second },
            { "brokerage_name", "Northgate Homes" }, { "phone", "(555) 014-1518" } } };
    for (const platform::DeviceProfile& profile :
        { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SendMessageViewController* form = openForm(profile, threeAgentsListing, agents);
        SCOPED_TRACE(device().toStdString());
        ASSERT_TRUE(testsupport::waitUntilStands(form));
        // The address's tag in the "To" field, whole inside every view it lies in, up to the window.
        auto inView = [&](const QString& address) {
            testsupport::settle();
            for (platform::Label* label : form->emailTextInputView->findChildren<platform::Label*>()) {
                if (label->text() != address || !label->isVisibleTo(form->view()->window()))
                    continue;
                QRect shown(label->mapTo(label->window(), QPoint(0, 0)), label->size());
                for (QWidget* holder = label->parentWidget(); holder && holder != label->window();
                     holder = holder->parentWidget())
                    shown &= QRect(holder->mapTo(label->window(), QPoint(0, 0)), holder->size());
                if (shown.size() == label->size())
                    return true;
            }
            return false;
        };
        auto cellOf = [&](int row) {
            return dynamic_cast<AgentContactCell*>(form->agentsTableView->cellForRow(platform::IndexPath { 0, row }));
        };
        auto lit = [&](int row) { return cellOf(row)->emailButton->tintColor() == UIColor::tradewindLight(); };
        for (int row = 0; row < 2; ++row) {
            ASSERT_TRUE(cellOf(row));
            const QString address = row == 0 ? first : second;
            EXPECT_TRUE(lit(row)) << address.toStdString();
            EXPECT_EQ(inView(address), lit(row)) << address.toStdString() << " lit but not in view in To";
        }
        save("contact-listing-agent-two-agents-" + device() + ".png");
        // The second agent's button: dark and out, then lit and back.
        for (const bool expected : { false, true }) {
            uitest::click(cellOf(1)->emailButton);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return lit(1) == expected;
            }));
            EXPECT_EQ(form->recipients.contains(second), expected);
            EXPECT_EQ(inView(second), expected);
            EXPECT_TRUE(inView(first));
        }
    }
}

TEST_F(ListingAgentForms, TitlesDefaultsTagHeightAndTheRoomAboveTheKeyboardFollowTheInput)
{
    signIn(agentEmail);
    struct Case
    {
        const char* what;
        QString address;
        QList<Agent> agents;
        const char* title;
        QString message;
        QStringList to;
    };
    auto agentFrom = [](const QJsonObject& json) { return Agent(json); };
    const QList<Case> cases {
        { "one agent, no address text", QString(), { agentFrom({ { "first_name", "Ida" }, { "email", ida } }) },
            "CONTACT LISTING AGENT", "I'm interested in this property.", { ida } },
        { "no e-mail, or an address alone: rows, never recipients", address,
            { agentFrom({ { "first_name", "Ole" }, { "last_name", "Berg" } }), agentFrom({ { "email", desk } }) },
            "CONTACT LISTING AGENTS", "I'm interested in " + address, {} },
        { "no agent", address, {}, "CONTACT LISTING AGENTS", "I'm interested in " + address, {} },
    };
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            navigation.reset();
            ui.reset();
            ui = std::make_unique<uitest::ScreenFixture>(profile);
            DeviceManager::sharedInstance().reset();
            auto* form = new SendMessageViewController;
            auto property = std::make_shared<Property>(c.address.isEmpty()
                    ? QJsonObject { { "id", threeAgentsListing } }
                    : listingDoc(threeAgentsListing, {}));
            form->context = std::make_shared<PropertyMessageContext>(property);
            form->agents = c.agents;
            navigation = std::make_unique<platform::NavigationController>(new platform::ViewController);
            navigation->pushViewController(form, false);
            ui->show(navigation.get());
            ui->screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
            EXPECT_EQ(form->headerLabel->text(), c.title);
            EXPECT_EQ(form->context->addressDisplay(), c.address);
            EXPECT_EQ(form->messageBody, c.message);
            EXPECT_EQ(form->emails, c.to);
            EXPECT_EQ(QStringList(form->recipients.keys()), c.to);
            EXPECT_EQ(form->sendButton->isHidden(), profile.idiom != platform::UserInterfaceIdiom::phone);
            // Sending to nobody says so.
            if (c.to.isEmpty()) {
                form->handleSendButton();
                AlertController* nobody = alertOver(form);
                ASSERT_TRUE(nobody);
                EXPECT_EQ(nobody->alertTitle().value_or(QString()), "PLEASE SELECT AN AGENT TO CONTACT.");
                tapAlertButton(nobody, "OK");
            }
        }
        // The tag area: none without an address, at most two rows of 30 plus 20.
        SendMessageViewController* form = qobject_cast<SendMessageViewController*>(navigation->topViewController());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->emailTextInputViewHeight(), 0);
        form->addOrRemoveEmail(ida);
        const double one = form->emailTextInputViewHeight();
        EXPECT_GT(one, 20);
        EXPECT_LT(one, 80);
        for (int i = 0; i < 30; ++i)
            form->addOrRemoveEmail(QStringLiteral("someone.with.a.long.address%1@agents.example").arg(i));
        EXPECT_EQ(form->emailTextInputViewHeight(), 80);

        // The message grows into the room above the keyboard: on a notched phone 34 points less is shown; on
        // the tablet the room of the modal moved above the keyboard, less two bars.
        const QRectF keyboard(0, form->view()->bounds().height() - 300, form->view()->bounds().width(), 300);
        const std::optional<QRectF> shownRect
            = form->calculateTextViewVisibleFrame(form->messageTextInputView->textView, keyboard);
        ASSERT_TRUE(shownRect);
        if (profile.idiom == platform::UserInterfaceIdiom::phone) {
            EXPECT_DOUBLE_EQ(shownRect->height(), form->view()->bounds().height() - 300 - 34);
        } else {
            const QRectF adjusted = UIConstants::iPad::Modal::KeyboardAdjustedFrame(
                UIConstants::iPad::Modal::ContactAgent::Frame.value(), keyboard);
            EXPECT_DOUBLE_EQ(shownRect->height(), adjusted.height() - 2 * 50);
            EXPECT_DOUBLE_EQ(shownRect->x(), adjusted.x());
            EXPECT_TRUE(form->sendButton->isHidden());
        }
        EXPECT_FALSE(form->scrollView->isScrollEnabled());
        EXPECT_FALSE(form->calculateTextViewVisibleFrame(form->messageTextInputView->textView, std::nullopt));
        EXPECT_FALSE(form->calculateTextViewVisibleFrame(form->headerLabel, keyboard));
    }
    // The several-listings sentence for one listing.
    ContactListingAgentsViewController* several = openSeveral();
    ASSERT_TRUE(several);
    several->listingIDs = { "1" };
    ContactListingAgentsViewController one;
    one.listingIDs = { QString::number(oneAgentListing) };
    one.loadViewIfNeeded();
    EXPECT_EQ(one.label->text(), "This will send separate emails to listing agents on the selected listing");
    // Identifiers set after loading change nothing.
    EXPECT_EQ(several->viewModel().listingIDs.size(), 2);
}

// The desktop's keyboard types the several listings' message: no keys come up as it takes the focus, so the
// message keeps its height however many lines are typed and SEND stays whole where it was drawn, and a click
// there sends, on both devices.
TEST_F(ListingAgentForms, TheSeveralListingsFormKeepsSendWhereItStoodWhileTheMessageIsTyped)
{
    signIn(agentEmail);
    platform::Keyboard::shared().setFollowsFocus(true);
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        const int before = int(newMails().size());
        ContactListingAgentsViewController* form
            = openSeveral(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        ASSERT_TRUE(form);
        platform::TextInput::endEditing(nullptr, true);
        ui->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        testsupport::settle();
        QWidget* window = ui->screen.get();
        const auto placeOf = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        const QRect send = placeOf(form->sendButton);
        const QRect message = placeOf(form->messageTextInputView);
        const QRect shown = placeOf(form->scrollView);
        ASSERT_TRUE(shown.contains(send)) << "SEND is drawn whole in the form before the message is clicked";
        uitest::click(window, QPointF(message.center()));
        testsupport::settle();
        ASSERT_TRUE(form->messageTextInputView->textView->isEditing());
        for (int line = 1; line <= 12; ++line) {
            uitest::type(window, QStringLiteral("Line %1 about the two homes").arg(line));
            uitest::key(window, Qt::Key_Return);
        }
        testsupport::settle();
        ASSERT_TRUE(form->messageTextInputView->textView->isEditing());
        EXPECT_FALSE(platform::Keyboard::shared().isVisible());
        EXPECT_EQ(placeOf(form->messageTextInputView).height(), message.height()) << "the message grew";
        EXPECT_FALSE(form->sendButton->isHidden());
        EXPECT_EQ(placeOf(form->sendButton), send) << "SEND moved while the message was typed";
        EXPECT_TRUE(placeOf(form->scrollView).contains(send));
        ASSERT_TRUE(form->sendButton->isEnabled());
        uitest::click(window, QPointF(send.center()));
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return int(newMails().size()) >= before + 2;
        })) << "the click where SEND stood sent nothing";
        navigation.reset();
        ui.reset();
        testsupport::settle();
    }
}

// The agent rows: the contact form's checklist row and the listing screen's agent row, on a shown screen so
// that taps go through the window.

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/AgentContactCell.h"
#include "Veltmoor/People/AgentInformationCell.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include "support/DetailScreenTestBase.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Writes down what a row reports, so that a test can check both the content and the number of
// callbacks.
struct RecordingAgentDelegate : AgentContactCellDelegate
{
    void requestPhoneCall(const QString& shown, const QString& digits, const QString& recipient) override
    {
        // One entry per request, in the order in which Case::call lists its strings.
        calls.append({ shown, digits, recipient });
    }
    void toggleEmailRecipient(const Agent& agent) override
    {
        // An agent without an address is noted as an empty string, so the callback still counts.
        toggled.append(agent.email.value_or(QString()));
        // Reads the flag while the callback is running, which is what shows whether the row
        // reports before or after it changes its own state. Tests that leave cell null skip this.
        if (cell)
            flagWhenTold.append(cell->emailButtonSelected);
    }
    QList<QStringList> calls;
    QStringList toggled;
    AgentContactCell* cell = nullptr;
    QList<bool> flagWhenTold;
};

Agent agent(const char* json)
{
    return Agent(QJsonDocument::fromJson(json).object());
}

// Looks at the view's own hidden flag and not at its ancestors, unlike isVisible(). A null view
// counts as not shown.
bool shown(const QWidget* view)
{
    return view && !view->isHidden();
}

// A screen of the device with one plain screen whose view holds the rows under test.
class AgentRows : public ::testing::Test
{
protected:
    // The device manager is reset after the fixture has set up the new profile and before any row
    // is built, so that rows do not work with what it kept from an earlier device.
    void show(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        root = std::make_unique<platform::ViewController>();
        root->view()->setBackgroundColor(Qt::white);
        fixture->show(root.get());
        fixture->screen->show();
        // Taps go through the window, so it has to be on screen before a test clicks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture->screen.get()));
    }
    // The new row is a child of the root view, which owns it unless a test deletes it sooner. A
    // child added to a parent that is already visible stays hidden until show(), and the frame has
    // to be set before the layout that uses it. Callers lay out again after setupAppearance(),
    // since that changes which parts are shown.
    template<class Cell> Cell* place(const QRectF& frame)
    {
        auto* cell = new Cell(root->view());
        cell->setFrame(frame);
        cell->show();
        cell->layoutIfNeeded();
        return cell;
    }
    void TearDown() override
    {
        // The controller goes before the screen that shows it. Both pointers may already be empty
        // when a test has cleared them itself; resetting them again does nothing.
        root.reset();
        fixture.reset();
        DeviceManager::sharedInstance().reset();
    }

    // Declared before root, so that by default too it is destroyed after it.
    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::ViewController> root;
};

} // namespace

TEST_F(AgentRows, TheChecklistRowShowsWhatTheAgentHasAndCallsOnlyWithDigitsAndAName)
{
    show();
    struct Case
    {
        const char* what;
        const char* json;
        const char* name;    // shown name, none when hidden
        const char* company; // shown company, none when hidden
        bool phoneShown, mailShown;
        // The call a tap on the call button asks for: shown number, digits, recipient; none when it asks nothing.
        QStringList call;
    };
    // Names and companies are shown in capitals, and the call's recipient is the text as shown:
    // the name, or the company when there is no name. "(555) 010-2000" is passed on both as shown
    // and as the digits 5550102000. The phone button depends on the phone text alone, so it is
    // also there for "ask the desk" or for an agent without name and company, where a tap asks for
    // nothing.
    const QList<Case> cases {
        { "everything", R"({"first_name": "Ida", "last_name": "Park", "brokerage_name": "Harbor Homes",
            "phone": "(555) 010-2000", "email": "ida@agents.example"})",
            "IDA PARK", "HARBOR HOMES", true, true, { "(555) 010-2000", "5550102000", "IDA PARK" } },
        { "no name: the company is called", R"({"first_name": "", "brokerage_name": "Harbor Homes",
            "phone": "555 010 2001", "email": "desk@agents.example"})",
            nullptr, "HARBOR HOMES", true, true, { "555 010 2001", "5550102001", "HARBOR HOMES" } },
        // Known only by an address: no mail button, as the mail form leaves such an agent out.
        { "a phone and neither name nor company", R"({"phone": "555-0100", "email": "x@agents.example"})", nullptr,
            nullptr, true, false, {} },
        { "a phone without digits", R"({"first_name": "Ole", "last_name": "Berg", "phone": "ask the desk"})",
            "OLE BERG", nullptr, true, false, {} },
        { "no phone, no e-mail", R"({"first_name": "Ada", "last_name": "Moss"})", "ADA MOSS", nullptr, false, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for every row, so calls starts out empty and holds only this row's tap.
        RecordingAgentDelegate delegate;
        auto* cell = place<AgentContactCell>(QRectF(0, 100, 390, AgentContactCell::rowHeight));
        cell->delegate = &delegate;
        cell->setupAppearance(agent(c.json));
        cell->layoutIfNeeded();
        EXPECT_EQ(shown(cell->agentName), c.name != nullptr);
        // The text is compared only for a label that is shown; what a hidden one contains is left
        // open.
        if (c.name) {
            EXPECT_EQ(cell->agentName->text(), c.name);
        }
        EXPECT_EQ(shown(cell->companyLabel), c.company != nullptr);
        if (c.company) {
            EXPECT_EQ(cell->companyLabel->text(), c.company);
        }
        EXPECT_EQ(shown(cell->phoneButton), c.phoneShown);
        EXPECT_EQ(shown(cell->phoneNumber), c.phoneShown);
        EXPECT_EQ(shown(cell->emailButton), c.mailShown);
        EXPECT_EQ(shown(cell->emailButtonAnchor), c.mailShown);
        if (c.phoneShown) {
            uitest::click(cell->phoneButton);
            // An empty call means that no request at all may have been made; otherwise exactly one
            // is expected.
            EXPECT_EQ(delegate.calls, c.call.isEmpty() ? QList<QStringList>() : QList<QStringList> { c.call });
        }
        EXPECT_EQ(cell->agentName->accessibilityIdentifier(), "agentName");
        // All rows use the same frame, so each must be gone before the next is placed. It also
        // points to the delegate, which ends with this loop pass.
        delete cell;
    }
}

TEST_F(AgentRows, TheMailButtonTogglesTheRecipientAndTellsTheFormOnlyWhenTheUserTapsIt)
{
    show();
    RecordingAgentDelegate delegate;
    auto* cell = place<AgentContactCell>(QRectF(0, 100, 390, AgentContactCell::rowHeight));
    cell->delegate = &delegate;
    // Lets the delegate note the flag at the moment it is told.
    delegate.cell = cell;

    // Never configured: nothing changes and nobody hears of it.
    cell->toggleEmailAgent(false);
    // Waits for any fade to end; without it the flag could look unchanged merely because it
    // changes late.
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(cell->emailButtonSelected);
    EXPECT_TRUE(delegate.toggled.isEmpty());

    cell->setupAppearance(agent(R"({"first_name": "Ida", "last_name": "Park", "email": "ida@agents.example"})"));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->emailTint(), UIColor::tradewindLight());
    uitest::click(cell->emailButton);
    // Told at once, before the flag follows at the end of the fade.
    EXPECT_EQ(delegate.toggled, QStringList { "ida@agents.example" });
    // The delegate still sees the old state, so a form cannot take the new one from
    // emailButtonSelected inside the callback.
    EXPECT_EQ(delegate.flagWhenTold, QList<bool> { true });
    // Right after the tap the tint is already that of the deselected state, while the flag is
    // still true.
    EXPECT_EQ(cell->emailTint(), QColor(Qt::black));
    uitest::ScreenFixture::settle();
    EXPECT_FALSE(cell->emailButtonSelected);
    // The fade must end with the button fully opaque again.
    EXPECT_DOUBLE_EQ(cell->emailButton->alpha(), 1.0);

    // The form's own change: the look and the flag follow, the form hears nothing.
    cell->toggleEmailAgent(true);
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(cell->emailButtonSelected);
    EXPECT_EQ(cell->emailTint(), UIColor::tradewindLight());
    // Still the one entry from the tap above.
    EXPECT_EQ(delegate.toggled.size(), 1);
}

TEST_F(AgentRows, TheListingsAgentRowCaptionsItsAgentsOrSaysTheInformationIsUnavailable)
{
    struct Case
    {
        const char* what;
        QJsonObject listing;
        // Length of the agents array, which is separate from the agent named in the listing's own
        // fields.
        int agents;
        const char* caption;
        const char* name; // none when hidden
        const char* more; // none when hidden
        const char* brokerage;
    };
    // Parts that are not wanted are left out of the JSON altogether, not sent as null or empty.
    auto listing = [](bool rental, bool named, bool brokerage) {
        QJsonObject json { { "id", 901 }, { "sale_or_rental", rental ? "R" : "S" },
            { "address", "12 Elm Street" } };
        if (named) {
            json.insert("agent_first_name", "Ida");
            json.insert("agent_last_name", "Park");
        }
        if (brokerage)
            json.insert("brokerage_name", "Harbor Homes");
        return json;
    };
    // The number of others is the array length minus one: 2 gives "AND 1 OTHER", 3 gives "AND 2
    // OTHERS". Without a named agent there is neither a caption nor a count, even with two agents
    // in the array.
    const QList<Case> cases {
        { "one agent for sale", listing(false, true, true), 1, "SELLER'S AGENT", "IDA PARK", nullptr, "HARBOR HOMES" },
        { "two agents", listing(false, true, false), 2, "SELLER'S AGENTS", "IDA PARK", "AND 1 OTHER", nullptr },
        { "three for a rental", listing(true, true, true), 3, "LANDLORD'S AGENTS", "IDA PARK", "AND 2 OTHERS",
            "HARBOR HOMES" },
        { "brokerage only", listing(false, false, true), 1, "", nullptr, nullptr, "HARBOR HOMES" },
        { "unavailable", listing(false, false, false), 2, "", "AGENT INFORMATION UNAVAILABLE", nullptr, nullptr },
    };
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        show(profile);
        const double width = root->view()->bounds().width();
        // The five rows are stacked 160 apart, from 20 down to 820, and all stay in place for the
        // picture taken after the loop.
        double y = 20;
        struct Recorder : AgentInformationCellDelegate
        {
            void showAgentInformation() override { ++taps; }
            int taps = 0;
        };
        Recorder delegate;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QJsonObject json = c.listing;
            QJsonArray agents;
            // These names differ from the listing's own agent on purpose of the check: a row that
            // took its name from the array would show Agent0 Lee and not IDA PARK.
            for (int i = 0; i < c.agents; ++i)
                agents.append(QJsonObject { { "first_name", QString("Agent%1").arg(i) }, { "last_name", "Lee" } });
            json.insert("agents", agents);
            auto property = std::make_shared<Property>(json);
            auto* cell = place<AgentInformationCell>(QRectF(0, y, width, 160));
            y += 160;
            cell->delegate = &delegate;
            cell->setupAppearance(property);
            cell->layoutIfNeeded();
            EXPECT_EQ(cell->contactListingAgentLabel->text(), c.caption);
            EXPECT_EQ(shown(cell->agentNameLabel), c.name != nullptr);
            if (c.name) {
                EXPECT_EQ(cell->agentNameLabel->text(), c.name);
            }
            // The unavailable text sits in the same label but belongs to no agent, so the
            // identifier is checked only when the property has a name.
            if (c.name && property->agentName) {
                EXPECT_EQ(cell->agentNameLabel->accessibilityIdentifier(), QStringLiteral("seller agent: ") + c.name);
            }
            EXPECT_EQ(shown(cell->moreAgentsLabel), c.more != nullptr);
            if (c.more) {
                EXPECT_EQ(cell->moreAgentsLabel->text(), c.more);
            }
            EXPECT_EQ(shown(cell->brokerageNameLabel), c.brokerage != nullptr);
            if (c.brokerage) {
                EXPECT_EQ(cell->brokerageNameLabel->text(), c.brokerage);
            }
            // Holds for every row, also the one without any agent information.
            EXPECT_FALSE(cell->agentInitialsImage->image().isNull());
            // The delegate is shared by all rows of this device, so a tap is measured as a
            // difference. The row without information reports its tap as well.
            const int before = delegate.taps;
            uitest::click(cell, QPointF(30, 30));
            EXPECT_EQ(delegate.taps, before + 1);
        }
        // Has to run while the window still exists. The device in the file name keeps the tablet
        // pass from overwriting the phone picture.
        testsupport::saveToGallery(fixture->window,
            QStringLiteral("agent-information-rows-%1.png").arg(DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet"));
        // Cleared here because show() replaces the fixture first, which would otherwise destroy
        // the old screen while the old controller is still alive.
        root.reset();
        fixture.reset();
    }
}

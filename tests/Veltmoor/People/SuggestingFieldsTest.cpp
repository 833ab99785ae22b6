// The forms where an address is typed into a field that may suggest contacts, against the seeded stand-in,
// through the window: a client's whole address typed, the next field clicked at once and typed into, the
// contacts coming before the typing or after it, on both devices; and a suggestion picked leaves the caret in
// a field, so the keys that follow land.
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/People/ContactSearchTable.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include "PeopleScreenTest.h"

#include <functional>

namespace {

using namespace peopletest;

// One of the agent's seeded clients.
const QString seededClient = QStringLiteral("jordan.lee@example.com");

enum class SuggestingForm { shareTaggedItems, addClient };

// A form on its screen: the field an address is typed into, the field a user clicks next, and what it
// suggests.
struct OpenForm
{
    QPointer<platform::ViewController> screen;
    QPointer<platform::TextField> addressField;
    QPointer<QWidget> nextField;
    // The form's contact suggestions; none where the form suggests nothing.
    QPointer<ContactSearchTable> suggestions;
};

class SuggestingFields : public PeopleScreens
{
protected:
    void SetUp() override
    {
        PeopleScreens::SetUp();
        signIn(agentEmail);
    }
    void TearDown() override
    {
        navigation.reset();
        ui.reset();
        NavigationManager::sharedInstance().setContainer(nullptr);
        list.reset();
        PeopleScreens::TearDown();
    }

    // The form on a new screen of the device, pushed as the app pushes it, once it stands.
    OpenForm open(SuggestingForm form, bool tablet)
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        NavigationManager::sharedInstance().setContainer(tablet ? &shell : nullptr);
        navigation = std::make_unique<platform::NavigationController>(new platform::ViewController);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        OpenForm open;
        switch (form) {
        case SuggestingForm::shareTaggedItems: {
            ShareTagsViewController* share = Storyboard::Instantiate::Tags::ShareTagsVC();
            navigation->pushViewController(share, true);
            if (!waitForTop<ShareTagsViewController>())
                return {};
            open.screen = share;
            open.addressField = share->recipientEmailTextField.data();
            open.nextField = share->titleTextField.data();
            open.suggestions = share->contactSearchTable.data();
            break;
        }
        case SuggestingForm::addClient: {
            // The list the form reports to stays off the stack.
            list = std::make_unique<VeltmoorUserListViewController>();
            list->refreshData = false;
            auto* add = new AddClientViewController;
            add->delegate = list.get();
            navigation->pushViewController(add, true);
            if (!waitForTop<AddClientViewController>())
                return {};
            open.screen = add;
            open.addressField = add->clientEmailField();
            open.nextField = add->messageTextView();
            break;
        }
        }
        return open;
    }
    // Whether the form's contacts came (at once for a form that suggests none).
    static bool contactsCame(const OpenForm& form)
    {
        return !form.suggestions || testsupport::waitUntil([&] {
            testsupport::settle();
            return form.suggestions && !form.suggestions->contacts().isEmpty();
        });
    }

    RecordingShell shell;
    std::unique_ptr<VeltmoorUserListViewController> list;
};

const char* formName(SuggestingForm form)
{
    return form == SuggestingForm::shareTaggedItems ? "SHARE TAGGED ITEMS" : "ADD CLIENT";
}

} // namespace

// A client's whole address typed into the field, then a click on the next field and more typing, as a user
// fills the form: the click lands on the next field and what is typed next is in it, on both devices, with
// the contacts there before the typing or coming after it (a slow answer). The one suggestion left is the
// address itself, so it stands nowhere over the form (on SHARE TAGGED ITEMS it once covered TITLE, took the
// click meant for it and left the keys in no field; contacts that came late stood unnarrowed over the form).
// Part of an address leaves its suggestion up, and a click on it fills the address and leaves the caret in
// the next field, so the keys that follow at once land there. ADD CLIENT suggests nothing: its rows guard
// that nothing comes over MESSAGE.
TEST_F(SuggestingFields, AWholeAddressTypedLeavesTheNextFieldToTheClickAndTheKeys)
{
    const QString next = QStringLiteral("Walked homes");
    for (const SuggestingForm which : { SuggestingForm::shareTaggedItems, SuggestingForm::addClient })
        for (const bool tablet : { false, true })
            for (const bool contactsLate : { false, true }) {
                SCOPED_TRACE(QStringLiteral("%1 on the %2, contacts %3")
                                 .arg(formName(which), tablet ? "tablet" : "phone",
                                     contactsLate ? "after the typing" : "before the typing")
                                 .toStdString());
                if (contactsLate)
                    server->setFault(QStringLiteral("/api/contacts"), QJsonObject { { "delay_ms", 60000 } });
                OpenForm form = open(which, tablet);
                ASSERT_TRUE(form.screen && form.addressField && form.nextField);
                if (!contactsLate)
                    ASSERT_TRUE(contactsCame(form));
                // Laid out where a user sees it.
                testsupport::settle();

                uitest::click(form.addressField);
                testsupport::settle();
                ASSERT_TRUE(form.addressField->isFirstResponder());
                uitest::type(form.addressField, seededClient);
                testsupport::settle();
                if (contactsLate) {
                    server->clearFaults();
                    ASSERT_TRUE(contactsCame(form));
                }
                if (form.suggestions)
                    EXPECT_TRUE(form.suggestions->isHidden() || form.suggestions->filteredContacts().isEmpty())
                        << form.suggestions->filteredContacts().size() << " suggestions stand over the form";
                uitest::click(form.nextField);
                uitest::type(form.nextField, next);
                testsupport::settle();
                EXPECT_EQ(form.addressField->text(), seededClient);
                EXPECT_EQ(uitest::textOf(form.nextField), next) << "the keys after the click went to no field";

                if (!form.suggestions)
                    continue;
                // A suggestion picked: the address filled, the caret in the next field for the keys that follow.
                form.addressField->setText(QString());
                if (auto* field = qobject_cast<platform::TextField*>(form.nextField.data()))
                    field->setText(QString());
                uitest::click(form.addressField);
                testsupport::settle();
                uitest::type(form.addressField, QStringLiteral("jordan"));
                ASSERT_TRUE(testsupport::waitUntil([&] {
                    testsupport::settle();
                    return !form.suggestions->isHidden() && form.suggestions->filteredContacts().size() == 1;
                }));
                platform::TableViewCell* row = form.suggestions->tableView()->cellForRow(platform::IndexPath { 0, 0 });
                ASSERT_TRUE(row);
                uitest::click(row);
                uitest::type(form.nextField, QStringLiteral("Homes"));
                testsupport::settle();
                EXPECT_EQ(form.addressField->text(), seededClient);
                EXPECT_EQ(uitest::textOf(form.nextField), QStringLiteral("Homes")) << "the keys after a pick went to no field";
            }
}

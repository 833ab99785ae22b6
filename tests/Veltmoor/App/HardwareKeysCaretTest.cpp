// Where the keys land once a form refused them, a sheet opened or a question went, on the phone and the
// tablet, the keys sent to the window as the display sends them: a field keeps the caret after its form's
// refusal, a sheet of one field opens with the caret in it, and a question raised by Return takes one Return
// and gives the caret back to the field it was raised from.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "Veltmoor/User/AuthErrorBanner.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/SignupViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/ShowOnDevice.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString demoPassword = QStringLiteral("caret-demo-password");

using screentest::devices;
using screentest::OnDevice;

class KeysLanding : public screentest::KeysOnDeviceTest
{
protected:
    static void SetUpTestSuite() { startSeededServer(demoPassword); }

public:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), key, modifiers);
        testsupport::settle();
    }
    // The field holds the caret: it edits, its editor has the focus, and what is typed next lands in it.
    static ::testing::AssertionResult holdsTheCaret(platform::TextField* field)
    {
        if (!field)
            return ::testing::AssertionFailure() << "no field";
        if (platform::TextInput::currentWidget() != field)
            return ::testing::AssertionFailure() << "another input edits, or none";
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !(focused == field || field->isAncestorOf(focused)))
            return ::testing::AssertionFailure() << "the field edits without the focus";
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// A form refused from the keyboard leaves the caret where the next attempt is typed: the password field after a
// refused sign-in (Return, the service's 401) and after sign-up's short password; Return in SIGN UP's password
// signs up. Before, the caret went with the refusal and the next attempt was typed into nothing, and Return in
// SIGN UP's password did nothing.
TEST_F(KeysLanding, AFieldKeepsTheCaretAfterItsFormsRefusal)
{
    int account = 0;
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        {
            SCOPED_TRACE("SIGN IN refused");
            UserManager::sharedManager().purgeCurrentUser();
            auto* screen = show(device.profile, new SigninViewController);
            uitest::click(screen->emailTextField());
            type(QStringLiteral("agent@veltmoor.example"));
            press(Qt::Key_Tab);
            type(QStringLiteral("wrong-password"));
            press(Qt::Key_Return);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !screen->isRequestRunning() && screen->errorView()->isVisible();
            }, 10000)) << "no refusal shown";
            EXPECT_FALSE(UserManager::sharedManager().currentUser());
            EXPECT_TRUE(holdsTheCaret(screen->passwordTextField()));
            // The next attempt is typed where the last one was, and signs in.
            press(Qt::Key_A, Qt::ControlModifier);
            type(demoPassword);
            EXPECT_EQ(screen->passwordTextField()->text(), demoPassword);
            press(Qt::Key_Return);
            EXPECT_TRUE(testsupport::waitUntil([] { return UserManager::sharedManager().currentUser() != nullptr; }, 10000))
                << "the second attempt never went";
        }
        {
            SCOPED_TRACE("SIGN UP with a short password");
            UserManager::sharedManager().purgeCurrentUser();
            auto* screen = show(device.profile, new SignupViewController);
            uitest::click(screen->fullNameTextField());
            type(QStringLiteral("Kim Keys"));
            press(Qt::Key_Tab);
            type(QStringLiteral("kim.keys.%1@example.com").arg(++account));
            press(Qt::Key_Tab);
            type(QStringLiteral("abc"));
            EXPECT_EQ(screen->passwordErrorLabel()->text(), QStringLiteral("Must be at least 6 characters."));
            EXPECT_TRUE(holdsTheCaret(screen->passwordTextField()));
            press(Qt::Key_Return);
            EXPECT_TRUE(screen->errorView()->isVisible()) << "Return in the password sent nothing";
            EXPECT_FALSE(screen->isRequestRunning());
            EXPECT_TRUE(holdsTheCaret(screen->passwordTextField()));
            type(QStringLiteral("defgh"));
            EXPECT_EQ(screen->passwordTextField()->text(), QStringLiteral("abcdefgh"));
            press(Qt::Key_Return);
            EXPECT_TRUE(testsupport::waitUntil([] { return UserManager::sharedManager().currentUser() != nullptr; }, 10000))
                << "Return in the password does not sign up";
        }
    }
}

namespace {

// Answers a one-field sheet as the saving screens do: the sheet goes with the answer.
class SheetAnswers : public TextInputViewControllerDelegate
{
public:
    void textInputViewControllerCancelButtonTapped(TextInputViewController* sheet) override { take(sheet); }
    void textInputViewController(TextInputViewController* sheet, const QString& title, const std::optional<QString>&) override
    {
        saved << title;
        take(sheet);
    }
    QStringList saved;

private:
    static void take(TextInputViewController* sheet)
    {
        sheet->removeFromParent();
        sheet->view()->removeFromSuperview();
        sheet->deleteLater();
    }
};

// Laid over `below`'s view as the search's SAVE AS… and the PDF's recipient are.
TextInputViewController* embedSheet(platform::ViewController* below, TextInputViewControllerDelegate* answers,
    const QString& emptyMessage, bool email)
{
    auto* input = new TextInputViewController;
    input->presentedInModal = false;
    input->emptySaveErrorMessage = emptyMessage;
    if (email)
        input->validationType = TextInputViewController::ValidationType::email;
    input->setDelegate(answers);
    below->addChild(input);
    below->view()->addSubview(input->view());
    input->view()->setFrame(below->view()->bounds());
    input->view()->raise();
    input->didMove(below);
    return input;
}

} // namespace

// A sheet of one field opens with the caret in it; Return on it as it is refused raises the question that says
// why, which one Return answers, the caret back in the field so that the answer is typed there and Return saves.
// Before, SAVE AS… opened with no caret, and on the phone the question took two Returns and left the field
// without its caret.
TEST_F(KeysLanding, AOneFieldSheetOpensWithTheCaretAndGetsItBackFromItsQuestion)
{
    struct Sheet
    {
        const char* name;
        QString empty;
        bool email;
        const char* refused; // typed before the refused Return
        const char* question;
        const char* answer;
    };
    const QList<Sheet> sheets {
        { "SAVE AS…", QStringLiteral("Please name your search."), false, "", "PLEASE NAME YOUR SEARCH.", "Harbour flats" },
        { "the PDF's recipient", QStringLiteral("Please enter an email address."), true, "kim@", "PLEASE ENTER A VALID EMAIL ADDRESS",
            "kim@example.com" },
    };
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    for (const OnDevice& device : devices()) {
        for (const Sheet& sheet : sheets) {
            SCOPED_TRACE(std::string(device.name) + ": " + sheet.name);
            auto* below = show(device.profile, new platform::ViewController);
            SheetAnswers answers;
            QPointer<TextInputViewController> input
                = embedSheet(below, &answers, sheet.empty, sheet.email);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return input && input->view()->isVisible() && input->view()->alpha() > 0.99;
            }, 5000));
            EXPECT_TRUE(holdsTheCaret(input->textField())) << "the sheet opened without the caret in its field";
            if (!holdsTheCaret(input->textField()))
                uitest::click(input->textField());
            type(QString::fromUtf8(sheet.refused));
            press(Qt::Key_Return);
            AlertController* question = nullptr;
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                question = screentest::topAlert(below->navigationController());
                return question && !question->isBeingPresented();
            }, 5000)) << "Return on the refused sheet said nothing";
            EXPECT_EQ(screentest::upperTitle(question).toStdString(), sheet.question);
            EXPECT_FALSE(holdsTheCaret(input->textField())) << "the field keeps the caret under the question";
            const QPointer<AlertController> asked(question);
            press(Qt::Key_Return);
            EXPECT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !asked && !screentest::topAlert(below->navigationController());
            }, 5000)) << "one Return did not answer the question";
            ASSERT_TRUE(input);
            EXPECT_TRUE(holdsTheCaret(input->textField())) << "the caret did not come back to the field";
            press(Qt::Key_A, Qt::ControlModifier);
            type(QString::fromUtf8(sheet.answer));
            EXPECT_EQ(input->textField()->text().toStdString(), sheet.answer);
            press(Qt::Key_Return);
            EXPECT_EQ(answers.saved, QStringList { QString::fromUtf8(sheet.answer) });
            testsupport::runPostedSoFar();
        }
    }
}

// Escape on the phone's SEARCH BY ADDRESS closes it as its X does, while its field edits and with the field left;
// the screen it came over takes the keys again. Before, Escape did nothing there.
TEST_F(KeysLanding, EscapeClosesSearchByAddress)
{
    for (const bool editing : { true, false }) {
        SCOPED_TRACE(editing ? "the address editing" : "no field editing");
        auto* below = show(platform::DeviceProfile::phone(), new platform::ViewController);
        QPointer<AddressSearchViewController> search = Storyboard::Instantiate::AddressSearchVC();
        ASSERT_TRUE(search);
        below->present(search, true);
        ASSERT_TRUE(testsupport::waitUntilStands(search));
        if (editing) {
            type(QStringLiteral("Harb"));
        } else {
            platform::TextInput::endEditing(nullptr, true);
            testsupport::settle();
        }
        press(Qt::Key_Escape);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !below->presentedViewController();
        }, 5000)) << "Escape left SEARCH BY ADDRESS up";
        EXPECT_FALSE(platform::TextInput::currentWidget()) << "its field still edits";
    }
}

namespace {

platform::TextField* priceField(platform::ViewController* form, const QString& identifier)
{
    for (auto* field : form->view()->findChildren<platform::TextField*>())
        if (field->accessibilityIdentifier() == identifier && field->isVisible())
            return field;
    return nullptr;
}

QString messageUnder(platform::TextField* field)
{
    for (QWidget* up = field; up; up = up->parentWidget())
        if (auto* pair = qobject_cast<MinMaxView*>(up))
            return pair->bottomMessageLabel ? pair->bottomMessageLabel->text() : QString();
    return QStringLiteral("(no pair)");
}

} // namespace

// The search form's price fields under the keys, sent to the window, on both devices: Ctrl+Z takes back the last
// change and Ctrl+Shift+Z brings it again; Ctrl+Backspace deletes; Tab into a field holding a price selects it,
// so that a new price typed replaces the old one; a digit typed inside a price goes where the caret is and the
// caret stays after it; a digit past the largest price is refused with a word; "Min must be less than max" shows
// only while it is so. Before, the formatting rewrote the text on each key, which left the editor no history and
// put the caret after the price: Ctrl+Z and Ctrl+Backspace did nothing, Tab put the caret after the old price and
// typing over it gave $100,000,300, and a tenth digit went without a word.
TEST_F(KeysLanding, PriceFieldsTakeTheEditingKeys)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    const QString minName = QStringLiteral("Asking Price Minimum Value Input");
    const QString maxName = QStringLiteral("Asking Price Maximum Value Input");
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        auto* form = screentest::showSearchForm(ui, device.profile);
        platform::TextField* min = priceField(form, minName);
        platform::TextField* max = priceField(form, maxName);
        ASSERT_TRUE(min && max);
        uitest::click(min);
        type(QStringLiteral("750000"));
        EXPECT_EQ(min->text(), QStringLiteral("$750,000"));
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(min->text(), QStringLiteral("$75,000")) << "Ctrl+Z took nothing back";
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(min->text(), QStringLiteral("$750,000")) << "Ctrl+Shift+Z brought nothing again";
        press(Qt::Key_Backspace, Qt::ControlModifier);
        EXPECT_NE(min->text(), QStringLiteral("$750,000")) << "Ctrl+Backspace deleted nothing";
        EXPECT_TRUE(QStringLiteral("$750,000").startsWith(min->text())) << min->text().toStdString();
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(min->text(), QStringLiteral("$750,000")) << "Ctrl+Z after Ctrl+Backspace";

        // Tab into the Max, then back into the Min holding its price: each selects what it holds.
        press(Qt::Key_Tab);
        ASSERT_TRUE(holdsTheCaret(max));
        type(QStringLiteral("900000"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(holdsTheCaret(min));
        EXPECT_EQ(min->selectedRange().length, min->text().size()) << "Shift+Tab put the caret after the price";
        type(QStringLiteral("1000000"));
        EXPECT_EQ(min->text(), QStringLiteral("$1,000,000")) << "typed over the old price";
        EXPECT_EQ(messageUnder(min), QStringLiteral("Min must be less than max"));
        press(Qt::Key_Tab);
        ASSERT_TRUE(holdsTheCaret(max));
        EXPECT_EQ(max->selectedRange().length, max->text().size()) << "Tab put the caret after the price";
        type(QStringLiteral("2000000"));
        EXPECT_EQ(max->text(), QStringLiteral("$2,000,000"));
        EXPECT_EQ(messageUnder(max), QString()) << "the range is the right way round";

        // A digit typed inside the price goes where the caret is, and the next after it.
        press(Qt::Key_Home);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        type(QStringLiteral("5"));
        EXPECT_EQ(max->text(), QStringLiteral("$25,000,000"));
        type(QStringLiteral("1"));
        EXPECT_EQ(max->text(), QStringLiteral("$251,000,000"));

        // The tenth digit: refused, with a word.
        press(Qt::Key_End);
        type(QStringLiteral("7"));
        EXPECT_EQ(max->text(), QStringLiteral("$251,000,000"));
        EXPECT_EQ(messageUnder(max), QStringLiteral("Outside of range")) << "a tenth digit went without a word";
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle();
    }
}

// The search form's open houses' dates under the keys, on both devices: Tab passes a date row without opening
// its calendar (the row takes the caret, typing reaches nothing), Return or Space opens it, Escape closes it and
// the caret is back on its row, from which Tab and Shift+Tab go on without opening a calendar again. Before,
// Tab past the prices opened the full-screen calendar, and after Escape Tab and Shift+Tab opened it again.
TEST_F(KeysLanding, TheDateRowsTakeTheKeysWithoutOpeningTheirCalendar)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    const QString start = QStringLiteral("Open Houses Minimum Value Input");
    const QString end = QStringLiteral("Open Houses Maximum Value Input");
    for (const OnDevice& device : devices()) {
        for (const Qt::Key opening : { Qt::Key_Return, Qt::Key_Space }) {
            SCOPED_TRACE(std::string(device.name) + (opening == Qt::Key_Return ? ": Return" : ": Space"));
            auto* form = screentest::showSearchForm(ui, device.profile);
            platform::NavigationController* stack = form->navigationController();
            const auto calendar = [&]() -> platform::ViewController* {
                if (platform::ViewController* shown = form->presentedViewController())
                    return shown;
                if (platform::ViewController* shown = stack->presentedViewController())
                    return shown;
                return stack->topViewController() != form ? stack->topViewController() : nullptr;
            };
            // From the price's Min by Tab to the rooms' Max, then on to the dates.
            ASSERT_TRUE(priceField(form, QStringLiteral("Asking Price Minimum Value Input")));
            uitest::click(priceField(form, QStringLiteral("Asking Price Minimum Value Input")));
            // Tab stops at the controls between the fields too, the rows past the list's edge among them (the
            // property types', the amenities'): on until the start date has the caret (or a calendar opened, which
            // the next check reports).
            const auto tabUntil = [&](const QString& name) {
                for (int i = 0; i < 120 && !holdsTheCaret(priceField(form, name)) && !calendar(); ++i)
                    press(Qt::Key_Tab);
            };
            tabUntil(start);
            ASSERT_TRUE(holdsTheCaret(priceField(form, start))) << "Tab did not reach the start date";
            EXPECT_FALSE(calendar()) << "Tab opened the calendar";
            type(QStringLiteral("12"));
            EXPECT_TRUE(priceField(form, start)->text().isEmpty() || !priceField(form, start)->text().contains(QStringLiteral("12")));
            tabUntil(end);
            ASSERT_TRUE(holdsTheCaret(priceField(form, end))) << "Tab did not reach the end date";
            EXPECT_FALSE(calendar()) << "Tab opened the calendar";
            press(opening);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return calendar() && !calendar()->isBeingPresented();
            }, 5000)) << "the key did not open the calendar";
            ASSERT_TRUE(testsupport::waitUntilStands(calendar()));
            press(Qt::Key_Escape);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !calendar() && testsupport::waitUntilStands(form);
            }, 5000)) << "Escape left the calendar up";
            // The offscreen platform takes the activation from the window as a screen goes, which a display does
            // not: given back, as the display's window keeps it.
            ui->screen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
            EXPECT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return holdsTheCaret(priceField(form, end));
            }, 3000)) << "the caret did not come back to the date row";
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(holdsTheCaret(priceField(form, start)));
            EXPECT_FALSE(calendar()) << "Shift+Tab opened the calendar again";
            press(Qt::Key_Tab);
            EXPECT_FALSE(calendar()) << "Tab opened the calendar again";
            platform::TextInput::endEditing(nullptr, true);
            testsupport::settle();
        }
    }
}

// Keys on the screens' own parts, on the phone and the tablet, the keys sent to the window as the display sends
// them: a form's one-line fields hand Return on to the form's main action; the calendar's days take the arrows,
// the Page keys and Return.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Control.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/ShowOnDevice.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString demoPassword = QStringLiteral("screens-keys-password");

using screentest::devices;
using screentest::OnDevice;

class KeysOnScreens : public screentest::KeysOnDeviceTest
{
protected:
    static void SetUpTestSuite() { startSeededServer(demoPassword); }

public:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        uitest::activateOnPress(uitest::windowHandleOf(ui->screen.get()));
        QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), key, modifiers);
        testsupport::settle();
    }
    template<class T> static T* byIdentifier(QWidget* in, const QString& identifier)
    {
        for (auto* view : in->findChildren<T*>())
            if (view->accessibilityIdentifier() == identifier && view->isVisible())
                return view;
        return nullptr;
    }
};

} // namespace

// Return in the search form's one-line fields (a price, the search terms) keeps what was typed and presses SHOW,
// the form's main action, on both devices; Escape in a price only puts the pad away. Before, Return in a price
// put the pad away and, pressed again, did nothing; Return in the terms did nothing.
TEST_F(KeysOnScreens, ReturnInTheSearchFormsFieldsRunsShow)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    struct Case
    {
        const char* field;
        const char* typed;
    };
    const Case cases[] = {
        { "Asking Price Minimum Value Input", "250000" },
        { "Asking Price Maximum Value Input", "900000" },
        { "Text Search Input", "garden" },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.field);
            auto search = std::make_shared<SearchModel>();
            auto* form = screentest::showSearchForm(ui, device.profile, search);
            auto* show = byIdentifier<platform::Control>(form->view(), QStringLiteral("Apply search"));
            ASSERT_TRUE(show);
            // SHOW's own work (the hand-over to the results) is not this test's: its presses are counted.
            int shows = 0;
            show->removeTargets(platform::ControlEvent::touchUpInside);
            show->addTarget(platform::ControlEvent::touchUpInside, [&](platform::Control*) { ++shows; }, form);
            const QString name = QString::fromLatin1(c.field);
            for (int i = 0; i < 40 && !byIdentifier<platform::TextField>(form->view(), name); ++i)
                press(Qt::Key_PageDown);
            auto* field = byIdentifier<platform::TextField>(form->view(), name);
            ASSERT_TRUE(field);
            uitest::click(field);
            ASSERT_TRUE(testsupport::waitUntil([&] { return field->isEditing(); }, 3000));
            type(QString::fromLatin1(c.typed));
            if (name.startsWith(QLatin1String("Asking"))) {
                press(Qt::Key_Escape);
                EXPECT_EQ(shows, 0) << "Escape pressed SHOW";
                uitest::click(field);
                ASSERT_TRUE(testsupport::waitUntil([&] { return field->isEditing(); }, 3000));
            }
            press(Qt::Key_Return);
            EXPECT_EQ(shows, 1) << "Return did not press SHOW";
            EXPECT_FALSE(field->isEditing());
            if (name.startsWith(QLatin1String("Asking")))
                EXPECT_TRUE(field->text().remove(QLatin1Char(',')).contains(QString::fromLatin1(c.typed)))
                    << field->text().toStdString();
            else
                EXPECT_EQ(search->textSearchTerms(), QString::fromLatin1(c.typed));
        }
    }
}

namespace {

// The calendar shown over `form` (presented on the phone, pushed on the tablet), if one is.
DatePickerViewController* shownCalendar(SearchTableViewController* form)
{
    platform::NavigationController* stack = form->navigationController();
    for (platform::ViewController* shown :
        { form->presentedViewController(), stack->presentedViewController(), stack->topViewController() }) {
        if (auto* nested = qobject_cast<platform::NavigationController*>(shown))
            shown = nested->topViewController();
        if (auto* calendar = qobject_cast<DatePickerViewController*>(shown))
            return calendar;
    }
    return nullptr;
}

} // namespace

// The open houses' calendar under the keys, on both devices: it opens with the focus on a day (today, within its
// span); Right and Left go a day on and back, Down and Up a week, Page Down and Page Up a month, the calendar
// paging along; Return chooses the day for the start and the focus stays in the calendar, which now sets the
// end; Return on a later day chooses the end, and the calendar closes with the range on the form's rows.
// Before, no day took the focus, and no key moved it or chose one.
TEST_F(KeysOnScreens, TheCalendarsDaysTakeTheArrowsThePageKeysAndReturn)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), demoPassword);
    loadRegions();
    const QString startName = QStringLiteral("Open Houses Minimum Value Input");
    const QString endName = QStringLiteral("Open Houses Maximum Value Input");
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        auto* form = screentest::showSearchForm(ui, device.profile);
        for (int i = 0; i < 40 && !byIdentifier<platform::TextField>(form->view(), startName); ++i)
            press(Qt::Key_PageDown);
        platform::TextField* start = byIdentifier<platform::TextField>(form->view(), startName);
        ASSERT_TRUE(start);
        uitest::click(start);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return shownCalendar(form) && testsupport::waitUntilStands(shownCalendar(form));
        }, 5000)) << "a click on the start date did not open the calendar";
        DatePickerViewController* picker = shownCalendar(form);
        CalendarView* calendar = picker->calendarView;
        ASSERT_TRUE(calendar);
        uitest::activateOnPress(uitest::windowHandleOf(ui->screen.get()));
        ASSERT_TRUE(testsupport::waitUntil([&] { return calendar->focusedDate().has_value(); }, 3000))
            << "the calendar opened with no day holding the focus: "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing") << " / "
            << (ui->screen->focusWidget() ? ui->screen->focusWidget()->metaObject()->className() : "nothing");
        const QDate first = calendar->focusedDate()->date();
        const auto focused = [&] { return calendar->focusedDate() ? calendar->focusedDate()->date() : QDate(); };
        struct Step
        {
            Qt::Key key;
            int days;
            int months;
        };
        // On from the first day, then back: each step from where the one before left the focus. (The offscreen
        // platform takes the window's activation as a screen comes, where a display keeps it: given back above.)
        const Step steps[] = { { Qt::Key_Right, 1, 0 }, { Qt::Key_Down, 7, 0 }, { Qt::Key_PageDown, 0, 1 },
            { Qt::Key_Left, -1, 0 }, { Qt::Key_PageUp, 0, -1 }, { Qt::Key_Up, -7, 0 } };
        QDate expected = first;
        for (const Step& step : steps) {
            SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
            press(step.key);
            expected = expected.addDays(step.days).addMonths(step.months);
            EXPECT_EQ(focused(), expected);
        }
        // The month the calendar shows follows the focus.
        press(Qt::Key_PageDown);
        const QDate later = focused();
        ASSERT_EQ(later, first.addMonths(1));
        ASSERT_TRUE(calendar->displayDate);
        EXPECT_EQ(calendar->displayDate->date().month(), later.month()) << "the calendar did not page along";
        press(Qt::Key_Return);
        ASSERT_TRUE(picker->minimumDate) << "Return chose no start";
        EXPECT_EQ(picker->minimumDate->date(), later);
        ASSERT_EQ(shownCalendar(form), picker) << "the calendar closed after the start";
        EXPECT_EQ(focused(), later) << "the focus left the chosen day";
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !shownCalendar(form) && testsupport::waitUntilStands(form);
        }, 5000)) << "choosing the end left the calendar up";
        const QString startText = byIdentifier<platform::TextField>(form->view(), startName)->text();
        const QString endText = byIdentifier<platform::TextField>(form->view(), endName)->text();
        EXPECT_EQ(startText, later.toString(QStringLiteral("MM/dd/yyyy")));
        EXPECT_EQ(endText, later.addDays(2).toString(QStringLiteral("MM/dd/yyyy")));
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle();
    }
}

// A question raised over a field being typed into, on both devices: while it stands the field shows no caret
// (its editor has given the focus up, the editing and its text stay) and what is typed reaches neither; once
// answered (Return, or Escape) the caret is back in the field and typing goes on where it stopped. Before, the
// field kept its focused look under every question but the one-field sheets' own.
TEST_F(KeysOnScreens, AFieldUnderAQuestionShowsNoCaretAndGetsItBack)
{
    for (const OnDevice& device : devices()) {
        for (const Qt::Key answer : { Qt::Key_Return, Qt::Key_Escape }) {
            SCOPED_TRACE(std::string(device.name) + (answer == Qt::Key_Return ? ": Return" : ": Escape"));
            auto* form = show(device.profile, new platform::ViewController);
            auto* field = new platform::TextField(form->view());
            field->setFrame(QRectF(20, 120, 300, 40));
            field->show();
            uitest::click(field);
            ASSERT_TRUE(testsupport::waitUntil([&] { return field->isEditing(); }, 3000));
            type(QStringLiteral("Har"));
            QStringList chosen;
            auto* question = new AlertController(QStringLiteral("A question"), QStringLiteral("Go on?"));
            question->addAction(std::make_shared<AlertAction>(QStringLiteral("Cancel"), AlertActionStyle::normal,
                [&chosen](AlertAction&) { chosen << QStringLiteral("cancel"); }));
            question->addAction(std::make_shared<AlertAction>(QStringLiteral("Yes"), AlertActionStyle::preferred,
                [&chosen](AlertAction&) { chosen << QStringLiteral("yes"); }));
            const QPointer<AlertController> asked(question);
            form->present(question, false);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return asked && !asked->isBeingPresented() && asked->view()->isVisible();
            }, 5000));
            EXPECT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                QWidget* focused = QApplication::focusWidget();
                return !(focused && (focused == field || field->isAncestorOf(focused)));
            }, 2000)) << "the field keeps its caret under the question";
            EXPECT_TRUE(field->isEditing()) << "the question ended the field's editing";
            type(QStringLiteral("xyz"));
            EXPECT_EQ(field->text(), QStringLiteral("Har")) << "typing under the question reached the field";
            press(answer);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !asked;
            }, 5000)) << "the question stands";
            EXPECT_EQ(chosen, QStringList { answer == Qt::Key_Return ? QStringLiteral("yes") : QStringLiteral("cancel") });
            uitest::activateOnPress(uitest::windowHandleOf(ui->screen.get()));
            EXPECT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                QWidget* focused = QApplication::focusWidget();
                return field->isEditing() && focused && (focused == field || field->isAncestorOf(focused));
            }, 3000)) << "the caret did not come back to the field";
            type(QStringLiteral("bour"));
            EXPECT_EQ(field->text(), QStringLiteral("Harbour"));
            platform::TextInput::endEditing(nullptr, true);
            testsupport::settle();
        }
    }
}

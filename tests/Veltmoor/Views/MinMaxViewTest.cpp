// The typed minimum/maximum pair: keystrokes per input type, range and order checks with their messages, what
// the delegate hears, the keyboard toolbar and its desktop keys. Writes gallery/minmax-<device>.png.
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "VeltmoorUtils/Extension/StringNumbers.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "VeltmoorUI/KitTestSupport.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include <QKeyEvent>
#include <QTest>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Keeps the two overloads apart: finished edits go to updates, a tapped field to selected. The
// optionals matter, because tests tell an empty text from a side that has no value.
struct Owner : MinMaxViewDelegate
{
    QList<std::pair<std::optional<QString>, std::optional<QString>>> updates;
    QList<bool> selected;
    void minMaxView(const std::optional<QString>& min, const std::optional<QString>& max) override
    {
        updates << std::pair { min, max };
    }
    void minMaxView(bool didSelectMinimum) override { selected << didSelectMinimum; }
};

// The text colour of a field that fails a check; grey() below is that of one that passes.
QColor red()
{
    return UIConstants::BaseColors::StandardRed.value();
}

QColor grey()
{
    return Constants::Colors::gray96();
}

class MinMaxViewTest : public kittest::KitTest
{
protected:
    // The base set-up comes first, then the screen, then the view inside it. The delegate is a
    // member of the fixture, so it outlives whatever TearDown destroys.
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        fixture = std::make_unique<uitest::ScreenFixture>();
        root = new platform::ViewController;
        fixture->show(root);
        view = new MinMaxView(QRectF(0, 100, 358, 96));
        root->view()->addSubview(view);
        view->delegate = &owner;
        view->show();
    }
    void TearDown() override
    {
        // The screen goes before the base tear-down, the reverse of the order in SetUp.
        fixture.reset();
        kittest::KitTest::TearDown();
    }
    // The form's order of set-up.
    void configure(InputType type, QVariantList range)
    {
        view->setViewStyle(ViewStyle::large);
        view->setMinPlaceholder(QStringLiteral("Min"));
        view->setMaxPlaceholder(QStringLiteral("Max"));
        view->setInputType(type);
        // The range must be in place before a test sets any text, since setMin and setMax check
        // against the type and range they find at that moment.
        view->minMaxRange = std::move(range);
    }
    QString message() const { return view->bottomMessageLabel->text(); }
    // Sends the press to the inner line edit, the widget that takes the keys. sendEvent returns
    // after the handling, so callers can check the outcome at once.
    static void key(platform::TextField* field, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(field->lineEdit(), &press);
    }

    std::unique_ptr<uitest::ScreenFixture> fixture;
    platform::ViewController* root = nullptr;
    MinMaxView* view = nullptr;
    Owner owner;
};

} // namespace

TEST_F(MinMaxViewTest, TextsSetFromOutsideAreCheckedByType)
{
    struct Case
    {
        InputType type;
        QString text;
        QString message; // empty: passes
    };
    // The range is 0 to 10, so "$11" is a readable amount that fails for its size, while "abc" has
    // no number at all; both get the same message. Dates need two-digit months and days that exist
    // in the calendar, and pass whatever the numeric range.
    const QList<Case> cases = {
        { InputType::currency, "", "" },
        { InputType::currency, "0", "" },
        { InputType::currency, "$11", "Invalid input" },
        { InputType::currency, "abc", "Invalid input" },
        { InputType::percent, "8 %", "" },
        { InputType::none, "5", "Unknown error" },
        { InputType::date, "03/05/2019", "" },
        { InputType::date, "3/5/2019", "Invalid date" },
        { InputType::date, "02/30/2019", "Invalid date" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // One view serves the whole table, so the message of the case before is cleared first.
        view->showErrorMessage(std::nullopt);
        configure(c.type, { 0, 10 });
        view->setMin(c.text);
        EXPECT_EQ(view->minTextField->text(), c.text); // kept in either case
        EXPECT_EQ(message(), c.message);
        // Colour and message go together: red exactly when there is a message.
        EXPECT_EQ(view->minTextField->textColor(), c.message.isEmpty() ? grey() : red());
    }
    // Without a usable range every number fails.
    configure(InputType::number, { 0 });
    view->setMax(QStringLiteral("3"));
    EXPECT_EQ(message(), "Invalid input");
}

TEST_F(MinMaxViewTest, TheOrderCheckTurnsBothFieldsRedAndEqualValuesPass)
{
    configure(InputType::number, { 0, 100 });
    view->setMin(QStringLiteral("5"));
    view->setMax(QStringLiteral("5"));
    // The order of the two values is looked at here and not in setMin or setMax, so tests that
    // need it call this themselves.
    view->validateTextFields();
    EXPECT_EQ(message(), "");
    // 6 against 5 breaks the order. Each value is within 0 to 100, so the message can only come
    // from comparing the two.
    view->setMin(QStringLiteral("6"));
    view->validateTextFields();
    EXPECT_EQ(message(), "Min must be less than max");
    EXPECT_EQ(view->minTextField->textColor(), red());
    EXPECT_EQ(view->maxTextField->textColor(), red());
    // The large style, set in configure, hides this separator, so the failed check must have
    // brought it back.
    EXPECT_FALSE(view->bottomSeparatorView->isHiddenView());
    // The values are neither swapped nor cleared; both can still be read as entered.
    EXPECT_EQ(view->getMinValue(), 6);
    EXPECT_EQ(view->getMaxValue(), 5);
}

TEST_F(MinMaxViewTest, DecimalFieldsTakeAtMostThreeCharactersWithinTheRange)
{
    configure(InputType::double_, { 2, 10 });
    platform::TextField* field = view->minTextField;
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->keyboardType(), platform::KeyboardType::decimalPad);
    // The typing limit is a little wider than the range: 2 - 0.1 = 1.9. So 1 is dropped without a
    // trace, while 1.9 below is written and then marked as out of range.
    field->insertText(QStringLiteral("1")); // below 2 - 0.1: dropped
    EXPECT_EQ(field->text(), "");
    field->insertText(QStringLiteral("9"));
    EXPECT_EQ(field->text(), "9");
    field->setText(QString());
    field->insertText(QStringLiteral("1.9")); // written, but out of range
    EXPECT_EQ(field->text(), "1.9");
    // Typing has its own wording for this; a number set from code outside the range gives "Invalid
    // input" instead.
    EXPECT_EQ(message(), "Outside of range");
    EXPECT_EQ(field->textColor(), red());
    // Out of range, the field can still be left: the text stays, in red, with its message.
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "1.9");
    EXPECT_EQ(message(), "Outside of range");
    EXPECT_EQ(field->textColor(), red());
    ASSERT_TRUE(field->becomeFirstResponder());
    // Three characters already, the most a decimal field takes, with the point counted among them.
    field->setText(QStringLiteral("2.5"));
    field->insertText(QStringLiteral("5")); // a fourth character is refused
    EXPECT_EQ(field->text(), "2.5");
    field->deleteBackward(); // deleting still works
    EXPECT_EQ(field->text(), "2.");
    EXPECT_TRUE(field->resignFirstResponder());
    ASSERT_FALSE(owner.updates.isEmpty());
    // The text is reported as it stands, with its trailing point, and is not tidied to "2". The
    // maximum was never set, so its side has no value rather than an empty text.
    EXPECT_EQ(owner.updates.last().first, "2.");
    EXPECT_FALSE(owner.updates.last().second);
}

TEST_F(MinMaxViewTest, EditsGoThroughTheFormattingClosureAndLettersAreRefused)
{
    configure(InputType::currency, { 0, 500'000'000 });
    QStringList seen;
    // Stands in for the form's formatter. It writes the formatted text itself and returns false,
    // so that the raw edit is not applied on top of it.
    view->enteredTextClosure = [&](const QString& text, platform::TextField* field) {
        seen << text;
        field->setText(StringExtension::currencyString(text).value_or(QString()));
        return false;
    };
    platform::TextField* field = view->maxTextField;
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->keyboardType(), platform::KeyboardType::numberPad);
    field->insertText(QStringLiteral("1"));
    field->insertText(QStringLiteral("2"));
    field->insertText(QStringLiteral("x")); // the number pad has no letters
    // The closure receives the text as it would be after the edit. The first digit arrives as "1"
    // and is shown as "$1", so the second arrives as "$12". The x is refused before the closure is
    // asked, which leaves two entries.
    EXPECT_EQ(seen, QStringList({ "1", "$12" }));
    EXPECT_EQ(field->text(), "$12");
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(owner.updates.last().second, "$12");
}

TEST_F(MinMaxViewTest, PercentDeletionTakesTheSignWithADigitAndStaysInsideTheText)
{
    configure(InputType::percent, { 0, 100 });
    QStringList seen;
    view->enteredTextClosure = [&](const QString& text, platform::TextField*) {
        seen << text;
        return false;
    };
    struct Case
    {
        QString text;
        platform::TextRange range;
        QString expected;
    };
    // A range is position and length. In "12 %" the range 3, 1 covers just the sign; the blank and
    // the 2 go with it and "1" is left. Removing the sign alone would get the user nowhere if the
    // formatter put it straight back.
    const QList<Case> cases = {
        { "12 %", { 3, 1 }, "1" }, // the form's percent text
        { "12%", { 2, 1 }, "1" }, // without a blank
        { "5%", { 1, 1 }, "" }, // the range would start before the text
        { "5 %", { 0, 1 }, "" }, // an edit at the start
        { "12", { 1, 1 }, "1" }, // no sign: a plain deletion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MinMaxView::percentDeletion(c.text, c.range), c.expected);
    }
    view->minTextField->setText(QStringLiteral("12 %"));
    // An empty replacement means deletion. The answer is false because the closure was given the
    // new text, "1", and has the say over what is written.
    EXPECT_FALSE(view->textFieldShouldChangeCharacters(view->minTextField, { 3, 1 }, QString()));
    EXPECT_EQ(seen, QStringList({ "1" }));
}

// A press on a date field tells which was tapped (its picker opens) and never edits it; reached by the keys (Tab
// gives it the caret as becomeFirstResponder does) it edits without telling, and nothing can be typed into it.
TEST_F(MinMaxViewTest, DateFieldsAreNeverTypedIntoAndTellWhichWasTapped)
{
    // Dates are set up without a range, which must not make a valid date fail at the end of this
    // test.
    configure(InputType::date, {});
    fixture->screen->show();
    // The clicks go through a real window, so it has to be on screen before the first one is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture->screen.get()));
    for (platform::TextField* field : { view->minTextField.data(), view->maxTextField.data() }) {
        uitest::click(field);
        EXPECT_FALSE(field->isEditing());
    }
    // True stands for the minimum and false for the maximum, in the order of the clicks, with one
    // report for each.
    EXPECT_EQ(owner.selected, QList<bool>({ true, false }));
    EXPECT_TRUE(view->minTextField->becomeFirstResponder());
    EXPECT_EQ(owner.selected, QList<bool>({ true, false })) << "the keys opened the picker";
    // The field is editing at this point, so it is the refusal of the change that keeps typed text
    // out, not a lack of focus.
    EXPECT_FALSE(view->textFieldShouldChangeCharacters(view->minTextField, { 0, 0 }, QStringLiteral("1")));
    view->minTextField->resignFirstResponder();
    // Only typing is barred; a date set from code, as after a choice in the picker, is still taken
    // and checked.
    view->setMin(QStringLiteral("12/31/2025"));
    EXPECT_EQ(message(), "");
}

TEST_F(MinMaxViewTest, AnEmptyFieldEndsAndStillReports)
{
    configure(InputType::number, { 0, 10 });
    ASSERT_TRUE(view->minTextField->becomeFirstResponder());
    EXPECT_TRUE(view->minTextField->resignFirstResponder());
    // Leaving without typing still sends exactly one report. The edited side arrives as an empty
    // text, which differs from no value.
    ASSERT_EQ(owner.updates.size(), 1);
    EXPECT_EQ(owner.updates.first().first, "");
}

TEST_F(MinMaxViewTest, TheToolbarAndItsKeysMoveBetweenTheFields)
{
    configure(InputType::number, { 0, 100 });
    ASSERT_TRUE(view->minTextField->becomeFirstResponder());
    platform::Toolbar* toolbar = view->keyboardToolbar();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->frame().height(), platform::Toolbar::barHeight); // 50 high, then sized to fit
    EXPECT_EQ(view->minTextField->inputAccessoryView(), toolbar);
    // Item 1 moves to the next field, item 2 is the flexible space and item 3 is Done. The indices
    // are used directly, hence the assertion on the size first.
    const auto items = toolbar->items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(platform::Toolbar::isFlexibleSpace(items.at(2)));
    EXPECT_EQ(items.at(3)->title(), "Done");
    items.at(1)->trigger(); // next
    EXPECT_TRUE(view->maxTextField->isFirstResponder());
    // Qt delivers Shift+Tab as Key_Backtab, not as Key_Tab with a modifier, so the view has to
    // handle it as a key of its own.
    key(view->maxTextField, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(view->minTextField->isFirstResponder());
    key(view->minTextField, Qt::Key_Tab);
    EXPECT_TRUE(view->maxTextField->isFirstResponder());
    // A minimum above the maximum: Return puts the pad away all the same, and the message stays until the
    // range is put right; Escape puts it away too.
    view->minTextField->setText(QStringLiteral("50"));
    view->maxTextField->setText(QStringLiteral("40"));
    key(view->maxTextField, Qt::Key_Return);
    EXPECT_FALSE(view->maxTextField->isFirstResponder());
    EXPECT_EQ(message(), "Min must be less than max");
    EXPECT_EQ(view->maxTextField->text(), "40");
    ASSERT_TRUE(view->maxTextField->becomeFirstResponder());
    view->maxTextField->setText(QStringLiteral("60"));
    // Key_Enter is the key on the numeric keypad, separate from Key_Return above, and must act the
    // same. With 60 against 50 the order is right again, so the message goes.
    key(view->maxTextField, Qt::Key_Enter);
    EXPECT_FALSE(view->maxTextField->isFirstResponder());
    EXPECT_FALSE(view->minTextField->isFirstResponder());
    EXPECT_EQ(message(), "");
    ASSERT_TRUE(view->minTextField->becomeFirstResponder());
    key(view->minTextField, Qt::Key_Escape);
    EXPECT_FALSE(view->minTextField->isFirstResponder());
}

TEST_F(MinMaxViewTest, TitleAndStyle)
{
    view->hideTitle();
    // Hiding the title also gives up its 24 points of height, so the fields move up instead of
    // leaving a gap.
    EXPECT_EQ(view->minMaxViewTopConstraint, 0);
    EXPECT_TRUE(view->titleLabel->isHiddenView());
    view->hideTitle(false);
    EXPECT_EQ(view->minMaxViewTopConstraint, 24);
    // The styles differ in two ways checked here: small has a title of size 10 and shows the
    // bottom separator, large has size 12 and hides it.
    view->setViewStyle(ViewStyle::small);
    EXPECT_EQ(view->titleLabel->fontSize(), 10);
    EXPECT_FALSE(view->bottomSeparatorView->isHiddenView());
    view->setViewStyle(ViewStyle::large);
    EXPECT_EQ(view->titleLabel->fontSize(), 12);
    EXPECT_TRUE(view->bottomSeparatorView->isHiddenView());
}

TEST(MinMaxViewGallery, NormalOutOfRangeAndMinAboveMax)
{
    // A plain TEST has no fixture, so the suite's shared set-up has to be called by hand.
    kittest::KitTest::SetUpTestSuite();
    for (const auto& device : kittest::devices()) {
        // The device is set before its views are made, so that they are built and measured for
        // that device.
        platform::Device::configure(device.profile);
        const double width = device.profile.portraitSize.width();
        // Owns the views while shown holds bare pointers to them, so it must live until
        // saveGallery has drawn them.
        std::vector<std::unique_ptr<MinMaxView>> views;
        QList<std::pair<QString, QWidget*>> shown;
        const auto make = [&](const QString& caption, const QString& min, const QString& max) {
            auto view = std::make_unique<MinMaxView>(QRectF(0, 0, width, 96));
            view->setBackgroundColor(Qt::white);
            view->titleLabel->setText(QStringLiteral("ASKING PRICE"));
            view->setViewStyle(ViewStyle::large);
            view->setMinPlaceholder(QStringLiteral("No min"));
            view->setMaxPlaceholder(QStringLiteral("No max"));
            view->setInputType(InputType::currency);
            view->minMaxRange = { 0, 500'000'000 };
            view->setMin(min);
            view->setMax(max);
            // The third picture depends on this call, since setting the texts alone does not
            // compare them.
            view->validateTextFields();
            view->layoutIfNeeded();
            // The views are never shown here, so the nested views are laid out by hand, after the
            // view that gives them their frames.
            for (auto* child : view->findChildren<platform::View*>())
                child->layoutIfNeeded();
            // The bare pointer is taken before the move below empties the unique_ptr. The view
            // itself stays where it is, so the pointer remains good.
            shown << std::pair { caption, static_cast<QWidget*>(view.get()) };
            views.push_back(std::move(view));
        };
        make(QStringLiteral("normal"), QStringLiteral("$500,000"), QStringLiteral("$2,000,000"));
        // 900 million is over the upper bound of 500 million, while the minimum is in range, so
        // only one side is wrong here.
        make(QStringLiteral("out of range"), QStringLiteral("$500,000"), QStringLiteral("$900,000,000"));
        make(QStringLiteral("minimum above maximum"), QStringLiteral("$3,000,000"), QStringLiteral("$2,000,000"));
        kittest::saveGallery(QStringLiteral("minmax"), device.name, shown, width);
    }
    // The device setting is shared by the whole process, so the phone is put back for tests that
    // run afterwards.
    platform::Device::configure(platform::DeviceProfile::phone());
}

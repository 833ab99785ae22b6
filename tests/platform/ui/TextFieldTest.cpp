// Text input driven as a user drives it: keys into the line edit, taps on the clear button, the return key,
// and clicks and keys that reach the screen's window as a display sends them.
#include "platform/ui/TextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace platform;

namespace {

struct Change
{
    TextRange range;
    QString replacement;
};

// Records every question and answers as told.
class RecordingDelegate : public TextFieldDelegate
{
public:
    bool allowBegin = true;
    bool allowEnd = true;
    bool allowReturn = true;
    bool allowClear = true;
    std::function<bool(TextRange, const QString&)> allowChange;
    std::function<void(TextField*)> onReturn;
    QList<Change> changes;
    QStringList calls;

    bool textFieldShouldBeginEditing(TextField*) override
    {
        calls << "shouldBegin";
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField*) override { calls << "didBegin"; }
    bool textFieldShouldEndEditing(TextField*) override
    {
        calls << "shouldEnd";
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField*, EndReason) override { calls << "didEnd"; }
    bool textFieldShouldChangeCharacters(TextField*, TextRange range, const QString& replacement) override
    {
        changes.append({ range, replacement });
        return allowChange ? allowChange(range, replacement) : true;
    }
    bool textFieldShouldClear(TextField*) override
    {
        calls << "shouldClear";
        return allowClear;
    }
    bool textFieldShouldReturn(TextField* field) override
    {
        calls << "shouldReturn";
        if (onReturn)
            onReturn(field);
        return allowReturn;
    }
};

struct Form
{
    std::unique_ptr<View> root = std::make_unique<View>();
    TextField* first = new TextField(root.get());
    TextField* second = new TextField(root.get());
    Form()
    {
        root->resize(390, 200);
        first->setFrame(QRectF(16, 16, 300, 34));
        second->setFrame(QRectF(16, 60, 300, 34));
        root->show();
        root->activateWindow();
    }
    ~Form() { TextInput::endEditing(nullptr, true); }
};

} // namespace

TEST(TextField, TypingOffersEachChangeWithItsUtf16Range)
{
    RecordingDelegate delegate; // before the form: the field ends editing with it as the form goes
    Form form;
    form.first->setDelegate(&delegate);
    int editingChanged = 0;
    form.first->addTarget(ControlEvent::editingChanged, [&](Control*) { ++editingChanged; });
    ASSERT_TRUE(form.first->becomeFirstResponder());

    QTest::keyClicks(form.first->lineEdit(), "ab");
    // A character outside the basic plane is two UTF-16 units.
    form.first->insertText(QString::fromUtf8("\xF0\x9F\x98\x80"));
    form.first->insertText("c");
    EXPECT_EQ(form.first->text(),
        QString::fromUtf8("ab\xF0\x9F\x98\x80"
                          "c"));
    ASSERT_EQ(delegate.changes.size(), 4);
    EXPECT_EQ(delegate.changes[0].range, (TextRange { 0, 0 }));
    EXPECT_EQ(delegate.changes[1].range, (TextRange { 1, 0 }));
    EXPECT_EQ(delegate.changes[2].range, (TextRange { 2, 0 }));
    EXPECT_EQ(delegate.changes[3].range, (TextRange { 4, 0 }));
    EXPECT_EQ(editingChanged, 4);

    // Backspace removes the last character; before it, the emoji as a whole (both units).
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Backspace);
    ASSERT_EQ(delegate.changes.size(), 6);
    EXPECT_EQ(delegate.changes[4].range, (TextRange { 4, 1 }));
    EXPECT_EQ(delegate.changes[4].replacement, "");
    EXPECT_EQ(delegate.changes[5].range, (TextRange { 2, 2 }));
    EXPECT_EQ(form.first->text(), "ab");

    // Typing over a selection replaces it.
    form.first->setSelectedRange({ 0, 1 });
    QTest::keyClicks(form.first->lineEdit(), "X");
    EXPECT_EQ(delegate.changes.last().range, (TextRange { 0, 1 }));
    EXPECT_EQ(delegate.changes.last().replacement, "X");
    EXPECT_EQ(form.first->text(), "Xb");
}

TEST(TextField, RefusedChangesLeaveTheTextAlone)
{
    RecordingDelegate delegate;
    Form form;
    // At most four characters, as a PIN field would.
    delegate.allowChange = [&](TextRange range, const QString& replacement) {
        return form.first->text().size() - range.length + replacement.size() <= 4;
    };
    form.first->setDelegate(&delegate);
    int editingChanged = 0;
    form.first->addTarget(ControlEvent::editingChanged, [&](Control*) { ++editingChanged; });
    form.first->becomeFirstResponder();
    QTest::keyClicks(form.first->lineEdit(), "123456");
    EXPECT_EQ(form.first->text(), "1234");
    EXPECT_EQ(editingChanged, 4);
    EXPECT_EQ(delegate.changes.size(), 6u);

    // Edits Qt performs itself (delete forward, word deletion) are offered too, and undone when refused.
    delegate.allowChange = [](TextRange, const QString&) { return false; };
    form.first->setSelectedRange({ 1, 0 });
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(form.first->text(), "1234");
    EXPECT_EQ(delegate.changes.last().range, (TextRange { 1, 1 }));
    EXPECT_EQ(form.first->selectedRange(), (TextRange { 1, 0 }));
    delegate.allowChange = {};
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(form.first->text(), "134");

    // Text set in code is not offered.
    const auto offered = delegate.changes.size();
    form.first->setText("new");
    EXPECT_EQ(delegate.changes.size(), offered);
    EXPECT_EQ(editingChanged, 5);
}

TEST(TextField, KeyboardTypesFilterWhatCanBeTyped)
{
    struct Case
    {
        KeyboardType type;
        const char* typed;
        const char* expected;
    };
    const QString dot = QLocale().decimalPoint();
    for (const Case& c : { Case { KeyboardType::numberPad, "1a2.3-", "123" },
             Case { KeyboardType::decimalPad, "12.5.7x", "12.57" }, Case { KeyboardType::standard, "a1.", "a1." },
             Case { KeyboardType::phonePad, "+1 (555) x", "+1 (555) " } }) {
        SCOPED_TRACE(c.typed);
        RecordingDelegate delegate;
        Form form;
        form.first->setDelegate(&delegate);
        form.first->setKeyboardType(c.type);
        form.first->becomeFirstResponder();
        QTest::keyClicks(form.first->lineEdit(), c.typed);
        QString expected = QString::fromUtf8(c.expected);
        if (c.type == KeyboardType::decimalPad)
            expected.replace(".", dot);
        EXPECT_EQ(form.first->text(), expected);
        // Filtered-out keys never reach the delegate.
        EXPECT_EQ(delegate.changes.size(), expected.size());
    }
    // A paste into a number pad keeps the digits.
    Form form;
    form.first->setKeyboardType(KeyboardType::numberPad);
    form.first->becomeFirstResponder();
    QApplication::clipboard()->setText("12 34-56");
    QTest::keySequence(form.first->lineEdit(), QKeySequence::Paste);
    EXPECT_EQ(form.first->text(), "123456");
}

TEST(TextField, ReturnMovesFocusWhenTheDelegateSaysSo)
{
    Form form;
    RecordingDelegate firstDelegate, secondDelegate;
    firstDelegate.onReturn = [&](TextField*) { form.second->becomeFirstResponder(); };
    firstDelegate.allowReturn = false;
    form.first->setDelegate(&firstDelegate);
    form.second->setDelegate(&secondDelegate);
    ASSERT_TRUE(form.first->becomeFirstResponder());
    QTest::keyClicks(form.first->lineEdit(), "name");
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(form.first->isEditing());
    EXPECT_TRUE(form.second->isEditing());
    EXPECT_EQ(TextInput::current(), form.second);
    EXPECT_EQ(firstDelegate.calls, (QStringList { "shouldBegin", "didBegin", "shouldReturn", "shouldEnd", "didEnd" }));
    EXPECT_EQ(secondDelegate.calls, (QStringList { "shouldBegin", "didBegin" }));

    // A field that refuses to end keeps the focus: the next cannot take it.
    secondDelegate.allowEnd = false;
    EXPECT_FALSE(form.first->becomeFirstResponder());
    EXPECT_TRUE(form.second->isEditing());
    // Forced ending (a screen going away) ends it all the same.
    EXPECT_TRUE(TextInput::endEditing(form.root.get(), true));
    EXPECT_FALSE(form.second->isEditing());
    EXPECT_EQ(secondDelegate.calls.last(), "didEnd");

    // A refused begin leaves the field alone.
    firstDelegate.allowBegin = false;
    EXPECT_FALSE(form.first->becomeFirstResponder());
    EXPECT_FALSE(form.first->isEditing());
}

TEST(TextField, ReturnEndsEditingWhenSomeoneListensForIt)
{
    Form form;
    int onExit = 0;
    form.first->addTarget(ControlEvent::editingDidEndOnExit, [&](Control*) { ++onExit; });
    int ended = 0;
    form.first->addTarget(ControlEvent::editingDidEnd, [&](Control*) { ++ended; });
    form.first->setEnablesReturnKeyAutomatically(true);
    form.first->becomeFirstResponder();
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(onExit, 0) << "an empty field's return key is disabled";
    QTest::keyClicks(form.first->lineEdit(), "x");
    QTest::keyClick(form.first->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(onExit, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form.first->isEditing());
}

TEST(TextField, ClearButtonLeftViewAndModes)
{
    RecordingDelegate delegate;
    Form form;
    form.first->setDelegate(&delegate);
    form.first->setClearButtonMode(TextFieldViewMode::whileEditing);
    auto* prefix = new View;
    prefix->resize(20, 20);
    form.first->setLeftView(prefix);
    form.first->setLeftViewMode(TextFieldViewMode::unlessEditing);
    form.first->setText("abc");
    EXPECT_FALSE(form.first->isClearButtonVisible());
    EXPECT_TRUE(form.first->isLeftViewVisible());
    form.first->becomeFirstResponder();
    EXPECT_TRUE(form.first->isClearButtonVisible());
    EXPECT_FALSE(form.first->isLeftViewVisible());

    int changed = 0;
    form.first->addTarget(ControlEvent::editingChanged, [&](Control*) { ++changed; });
    delegate.allowClear = false;
    QTest::mouseClick(form.first->clearButton(), Qt::LeftButton);
    EXPECT_EQ(form.first->text(), "abc");
    delegate.allowClear = true;
    QTest::mouseClick(form.first->clearButton(), Qt::LeftButton);
    EXPECT_EQ(form.first->text(), "");
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(form.first->isClearButtonVisible()) << "nothing left to clear";

    struct ModeCase
    {
        TextFieldViewMode mode;
        bool editing, shown;
    };
    for (const ModeCase& c : { ModeCase { TextFieldViewMode::never, true, false },
             ModeCase { TextFieldViewMode::always, false, true }, ModeCase { TextFieldViewMode::always, true, true },
             ModeCase { TextFieldViewMode::whileEditing, false, false },
             ModeCase { TextFieldViewMode::unlessEditing, true, false } }) {
        form.first->setLeftViewMode(c.mode);
        if (c.editing)
            form.first->becomeFirstResponder();
        else
            TextInput::endEditing(nullptr, true);
        EXPECT_EQ(form.first->isLeftViewVisible(), c.shown) << int(c.mode) << c.editing;
    }
}

TEST(TextField, SecureEntryPlaceholderAndAccessoryBar)
{
    Form form;
    form.first->setSecureTextEntry(true);
    form.first->setPlaceholder("Password");
    QTest::keyClicks(form.first->lineEdit(), "secret");
    EXPECT_EQ(form.first->text(), "secret");
    EXPECT_EQ(form.first->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_NE(form.first->lineEdit()->displayText(), "secret");

    auto* bar = new Toolbar;
    bool done = false;
    bar->setItems({ Toolbar::flexibleSpace(), new BarButtonItem("Done", BarButtonItem::Style::done, [&] {
                       form.first->resignFirstResponder();
                       done = true;
                   }) });
    form.first->setInputAccessoryView(bar);
    EXPECT_FALSE(bar->isVisible());
    form.first->becomeFirstResponder();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->window(), form.root.get());
    bar->layoutIfNeeded();
    auto* doneButton = bar->viewForItem(bar->items().last());
    ASSERT_NE(doneButton, nullptr);
    EXPECT_GT(doneButton->x(), bar->width() / 2) << "the flexible space pushes Done to the right";
    QTest::mouseClick(doneButton, Qt::LeftButton, {}, QPoint(doneButton->width() / 2, doneButton->height() / 2));
    EXPECT_TRUE(done);
    EXPECT_FALSE(form.first->isEditing());
    EXPECT_FALSE(bar->isVisible());
}

namespace {
class ViewDelegate : public TextViewDelegate
{
public:
    QList<Change> changes;
    int didChange = 0;
    bool allowNewline = true;
    bool textViewShouldChangeText(TextView*, TextRange range, const QString& replacement) override
    {
        changes.append({ range, replacement });
        return allowNewline || replacement != "\n";
    }
    void textViewDidChange(TextView*) override { ++didChange; }
};
} // namespace

TEST(TextView, PlaceholderAndRefusableChanges)
{
    View root;
    root.resize(390, 300);
    auto* view = new TextView(&root);
    view->setFrame(QRectF(0, 0, 300, 120));
    root.show();
    ViewDelegate delegate;
    view->setDelegate(&delegate);
    view->setPlaceholder("Add a note");
    EXPECT_TRUE(view->isPlaceholderVisible());
    view->becomeFirstResponder();
    QTest::keyClicks(view->textEdit(), "hi");
    EXPECT_FALSE(view->isPlaceholderVisible());
    delegate.allowNewline = false;
    QTest::keyClick(view->textEdit(), Qt::Key_Return);
    EXPECT_EQ(view->text(), "hi");
    EXPECT_EQ(delegate.changes.last().range, (TextRange { 2, 0 }));
    EXPECT_EQ(delegate.changes.last().replacement, "\n");
    delegate.allowNewline = true;
    QTest::keyClick(view->textEdit(), Qt::Key_Return);
    QTest::keyClicks(view->textEdit(), "x");
    EXPECT_EQ(view->text(), "hi\nx");
    EXPECT_EQ(delegate.changes.last().range, (TextRange { 3, 0 }));
    QTest::keyClick(view->textEdit(), Qt::Key_Backspace);
    EXPECT_EQ(delegate.changes.last().range, (TextRange { 3, 1 }));
    EXPECT_EQ(delegate.didChange, 5) << "h, i, newline, x, backspace";
    view->setText("");
    EXPECT_TRUE(view->isPlaceholderVisible());
    TextInput::endEditing(nullptr, true);
}

namespace {
class BarDelegate : public SearchBarDelegate
{
public:
    QStringList calls;
    void searchBarTextDidChange(SearchBar*, const QString& text) override { calls << "change:" + text; }
    void searchBarSearchButtonClicked(SearchBar*) override { calls << "search"; }
    void searchBarCancelButtonClicked(SearchBar*) override { calls << "cancel"; }
    void searchBarResultsListButtonClicked(SearchBar*) override { calls << "results"; }
};
} // namespace

TEST(TextView, ATextViewDestroyedWhileEditingWithItsBarShownTakesTheBarAlong)
{
    Form form;
    // The owner holds the bar beside the text view, as an editor with a keyboard bar does.
    auto* holder = new View(form.root.get());
    holder->setFrame(QRectF(0, 100, 390, 100));
    auto* view = new TextView(holder);
    view->setFrame(QRectF(0, 0, 390, 60));
    auto* bar = new Toolbar(holder);
    QPointer<Toolbar> watched(bar);
    view->setInputAccessoryView(bar);
    holder->show();
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(bar->isVisible());
    delete holder;
    EXPECT_EQ(TextInput::current(), nullptr);
    EXPECT_TRUE(watched.isNull());
}

TEST(SearchBar, FieldCancelAndResultsButtons)
{
    View root;
    root.resize(390, 100);
    auto* bar = new SearchBar(&root);
    bar->setFrame(QRectF(0, 0, 390, SearchBar::barHeight));
    root.show();
    BarDelegate delegate;
    bar->setDelegate(&delegate);
    bar->setPlaceholder("Address, neighborhood");
    EXPECT_EQ(bar->searchTextField()->placeholder(), "Address, neighborhood");
    bar->setShowsCancelButton(true);
    bar->setCancelButtonTitle("Apply");
    bar->setShowsSearchResultsButton(true);
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->cancelButton()->currentTitle(), "Apply");
    EXPECT_LT(bar->searchTextField()->frame().right(), bar->cancelButton()->frame().left());

    bar->becomeFirstResponder();
    QTest::keyClicks(bar->searchTextField()->lineEdit(), "so");
    QTest::keyClick(bar->searchTextField()->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(bar->cancelButton(), Qt::LeftButton);
    QTest::mouseClick(bar->searchResultsButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.calls, (QStringList { "change:s", "change:so", "search", "cancel", "results" }));
    bar->setSearchResultsButtonSelected(true);
    EXPECT_TRUE(bar->isSearchResultsButtonSelected());
    TextInput::endEditing(nullptr, true);
}

TEST(TextInputHelpers, ChangedRangeFindsTheEdit)
{
    struct Case
    {
        const char *before, *after;
        qsizetype cursor;
        TextRange range;
        const char* replacement;
    };
    for (const Case& c : { Case { "abc", "abxc", 2, { 2, 0 }, "x" }, Case { "aab", "ab", 2, { 1, 1 }, "" },
             Case { "aab", "ab", 1, { 0, 1 }, "" }, Case { "hello", "help", 5, { 3, 2 }, "p" },
             Case { "", "new", 0, { 0, 0 }, "new" } }) {
        SCOPED_TRACE(c.before);
        QString replacement;
        EXPECT_EQ(textinput::changedRange(c.before, c.after, c.cursor, &replacement), c.range);
        EXPECT_EQ(replacement, c.replacement);
    }
}

namespace {

// A screen as the app builds its forms: two fields and a text view over a root whose background tap ends
// editing (it lets other touches through), and a table whose one row holds a field.
struct WindowForm : TableViewDataSource
{
    uitest::ScreenFixture fixture;
    ViewController* root = new ViewController;
    TextField* email = nullptr;
    TextField* password = nullptr;
    TextView* note = nullptr;
    TableView* table = nullptr;
    TextField* rowField = nullptr;
    int backgroundTaps = 0;

    WindowForm()
    {
        fixture.show(root);
        View* view = root->view();
        email = new TextField(view);
        email->setFrame(QRectF(20, 100, 300, 34));
        password = new TextField(view);
        password->setFrame(QRectF(20, 150, 300, 34));
        password->setSecureTextEntry(true);
        note = new TextView(view);
        note->setFrame(QRectF(20, 200, 300, 100));
        table = new TableView(QRectF(0, 320, 390, 200), TableView::Style::plain, view);
        table->registerCellClass<TableViewCell>("row");
        table->setDataSource(this);
        table->reloadData();
        for (QWidget* w : std::initializer_list<QWidget*> { email, password, note, table })
            w->show();
        auto* tap = new TapGestureRecognizer([this, view](GestureRecognizer&) {
            ++backgroundTaps;
            TextInput::endEditing(view, true);
        });
        tap->setCancelsTouchesInView(false);
        view->addGestureRecognizer(tap);
        fixture.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        table->layoutIfNeeded();
    }
    ~WindowForm() override { TextInput::endEditing(nullptr, true); }

    int numberOfRows(TableView*, int) override { return 1; }
    TableViewCell* cellForRow(TableView* t, const IndexPath& p) override
    {
        auto* cell = t->dequeueReusableCell("row", p);
        if (!rowField) {
            rowField = new TextField(cell->contentView());
            rowField->setFrame(QRectF(100, 5, 200, 34));
            rowField->show();
        }
        return cell;
    }
};

} // namespace

TEST(TextInputFromTheWindow, AClickedFieldOrTextViewTypesWhatTheWindowGets)
{
    WindowForm form;
    uitest::click(form.email);
    EXPECT_TRUE(form.email->isEditing());
    uitest::type(form.email, "agent@veltmoor.example");
    EXPECT_EQ(form.email->text(), "agent@veltmoor.example");
    EXPECT_EQ(form.backgroundTaps, 0) << "a click into a field is the field's, not the background's";

    uitest::click(form.password);
    EXPECT_FALSE(form.email->isEditing());
    EXPECT_TRUE(form.password->isEditing());
    uitest::type(form.password, "Secret 1");
    EXPECT_EQ(form.password->text(), "Secret 1");
    EXPECT_EQ(form.email->text(), "agent@veltmoor.example");

    uitest::click(form.note);
    uitest::type(form.note, "Hi");
    uitest::key(form.note, Qt::Key_Return);
    uitest::type(form.note, "there");
    EXPECT_EQ(form.note->text(), "Hi\nthere");

    ASSERT_TRUE(form.rowField);
    uitest::click(form.rowField);
    uitest::type(form.rowField, "12");
    EXPECT_EQ(form.rowField->text(), "12");
    EXPECT_EQ(form.backgroundTaps, 0);

    // A click beside every input is the background's: editing ends, and the window's keys reach no input.
    uitest::click(form.root->view(), QPointF(200, 700));
    EXPECT_EQ(form.backgroundTaps, 1);
    EXPECT_EQ(TextInput::current(), nullptr);
    uitest::type(form.root->view(), "x");
    EXPECT_EQ(form.rowField->text(), "12");
    EXPECT_EQ(form.note->text(), "Hi\nthere");

    // A field that cannot edit takes no tap of its own: the click is the background's.
    form.email->setEnabled(false);
    uitest::click(form.email);
    EXPECT_EQ(form.backgroundTaps, 2);
    EXPECT_FALSE(form.email->isEditing());
}

// A click anywhere in a text view edits it: on its text, and in the margins around the text (below its last
// line, above its first, at its sides), where the view itself lies and the text's own widget does not.
TEST(TextInputFromTheWindow, AClickAnywhereInATextViewEditsIt)
{
    WindowForm form;
    TextView* note = form.note;
    note->setText(QStringLiteral("One line"));
    const QRectF box = note->bounds();
    const EdgeInsets inset = note->textContainerInset();
    ASSERT_GT(inset.bottom, 2);
    struct Case
    {
        const char* what;
        QPointF at;
    };
    const Case cases[] = {
        { "on the text", QPointF(30, inset.top + 6) },
        { "in the margin below the last line", QPointF(box.center().x(), box.bottom() - inset.bottom / 2) },
        { "in the margin above the first line", QPointF(box.center().x(), inset.top / 2) },
        { "at the left edge", QPointF(1, box.center().y()) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::click(form.root->view(), QPointF(200, 700));
        ASSERT_FALSE(note->isEditing());
        uitest::click(note, c.at);
        EXPECT_TRUE(note->isEditing());
        EXPECT_EQ(form.backgroundTaps, int(&c - cases) + 1) << "the click is the text view's, not the background's";
    }
    uitest::key(note, Qt::Key_End);
    uitest::type(note, "!");
    EXPECT_EQ(note->text(), "One line!");
}

// What the window's input method commits (a composition, a dead key, an on-screen keyboard) reaches the
// focused input as an input-method event, not as keys: a number field holds it to its keyboard too.
TEST(TextInputFromTheWindow, ANumberInputTakesDigitsOnlyWhateverWayTheTextComes)
{
    WindowForm form;
    form.email->setKeyboardType(KeyboardType::numberPad);
    form.note->setKeyboardType(KeyboardType::decimalPad);
    const auto commit = [](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        ASSERT_TRUE(QGuiApplication::focusObject());
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
    };
    uitest::click(form.email);
    ASSERT_TRUE(form.email->isEditing());
    uitest::type(form.email, "4a5");
    EXPECT_EQ(form.email->text(), "45");
    commit("abc");
    EXPECT_EQ(form.email->text(), "45");
    commit("6");
    EXPECT_EQ(form.email->text(), "456");
    QApplication::clipboard()->setText("7x8");
    QTest::keySequence(uitest::windowHandleOf(form.email), QKeySequence::Paste);
    EXPECT_EQ(form.email->text(), "45678");

    const QString dot = QLocale().decimalPoint();
    uitest::click(form.note);
    ASSERT_TRUE(form.note->isEditing());
    uitest::type(form.note, "1x2.5");
    EXPECT_EQ(form.note->text(), "12" + dot + "5");
    commit("abc");
    commit(dot + "7");
    EXPECT_EQ(form.note->text(), "12" + dot + "5") << "a second separator is no figure";
    commit("0");
    EXPECT_EQ(form.note->text(), "12" + dot + "50");

    // Other fields take what the input method gives.
    ASSERT_TRUE(form.rowField);
    uitest::click(form.rowField);
    ASSERT_TRUE(form.rowField->isEditing());
    commit(QString::fromUtf8("\u00e9t\u00e9"));
    EXPECT_EQ(form.rowField->text(), QString::fromUtf8("\u00e9t\u00e9"));
}

TEST(TextInputFromTheWindow, EditingEndedInAWindowThatIsNotActiveDoesNotComeBackWithIt)
{
    View window;
    window.resize(390, 200);
    auto* field = new TextField(&window);
    field->setFrame(QRectF(16, 16, 300, 34));
    window.show();
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_NE(QApplication::activeWindow(), &window);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(TextInput::currentWidget(), field);
    EXPECT_TRUE(TextInput::endEditing());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(TextInput::currentWidget(), nullptr);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(field->isEditing()) << "the window's return must not begin editing again";
    uitest::type(field, "x");
    EXPECT_EQ(field->text(), QString());
}

// A field still editing when its window gets the keyboard back with the focus on nothing (another window
// took it, and the window's focus widget was cleared meanwhile) takes the window's keys, as its caret says.
TEST(TextInputFromTheWindow, AFieldStillEditingTakesTheKeysOfItsWindowWhoseFocusIsOnNothing)
{
    WindowForm form;
    uitest::click(form.email);
    uitest::type(form.email, "ab");
    ASSERT_EQ(form.email->text(), "ab");
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(form.email->isEditing()) << "another window taking the keyboard ends no editing";
    ASSERT_TRUE(form.fixture.screen->focusWidget());
    form.fixture.screen->focusWidget()->clearFocus();
    form.fixture.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.fixture.screen.get()));
    ASSERT_FALSE(QApplication::focusWidget()) << "the window came back with the focus on nothing";
    ASSERT_TRUE(form.email->isEditing());

    uitest::type(form.email, "cd");
    EXPECT_EQ(form.email->text(), "abcd");
    EXPECT_TRUE(form.email->isEditing());
    uitest::type(form.email, "e");
    EXPECT_EQ(form.email->text(), "abcde") << "the field keeps the focus it took back";
}

namespace {

// A screen whose field lies in a table and which, when the field ends editing, reads its own view (as a
// screen that filters and reloads its rows does).
class FilteringScreen : public ViewController, public TextFieldDelegate
{
public:
    struct Seen
    {
        int ends = 0;
        bool viewWhole = false;
    };
    explicit FilteringScreen(Seen* seen)
        : m_seen(seen)
    {
    }
    TableView* table = nullptr;
    TextField* field = nullptr;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        table = new TableView(TableView::Style::plain, view());
        table->setFrame(QRectF(0, 0, 390, 400));
        field = new TextField(table);
        field->setFrame(QRectF(16, 16, 300, 34));
        field->setDelegate(this);
    }
    void textFieldDidEndEditing(TextField*, EndReason) override
    {
        ++m_seen->ends;
        const QObject* root = viewIfLoaded();
        m_seen->viewWhole = root && root->metaObject()->inherits(&View::staticMetaObject)
            && static_cast<const QWidget*>(root)->isAncestorOf(field);
    }

private:
    Seen* m_seen;
};

} // namespace

// The screen holding an editing field goes with the screen it lies in (a stack closing, a window going):
// the field ends editing while the screen's views are still whole, so the screen answering it reads a view,
// not a widget half torn down.
namespace {
class EndRecordingViewDelegate : public TextViewDelegate
{
public:
    QStringList calls;
    bool textViewShouldEndEditing(TextView*) override
    {
        calls << "shouldEnd";
        return true;
    }
    void textViewDidEndEditing(TextView*) override { calls << "didEnd"; }
};
} // namespace

namespace {
// Watches an input's editor lose the focus, and whether its input was still whole then (while a widget's
// base destructors run, it is no longer of its own class).
struct FocusOutWitness : QObject
{
    QWidget* input = nullptr;
    const QMetaObject* inputClass = nullptr;
    int focusOuts = 0;
    int whileWhole = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            ++focusOuts;
            if (inputClass->cast(input))
                ++whileWhole;
        }
        return false;
    }
};
} // namespace

// An input deleted while it edits, with its editor holding the focus of the active window. The focus leaves
// the editor while the input is whole: left to the widget's own teardown, the editor's focus-out reached an
// input half destroyed (its delegate's question through a pure virtual call ended the program; later a
// member call on the destroyed input). Nothing is asked, and the input is no longer the current one.
TEST(TextInputTeardown, AnInputDeletedWhileItsEditorHoldsTheWindowsFocusGoesAskingNothing)
{
    for (const bool textView : { false, true }) {
        SCOPED_TRACE(textView ? "text view" : "text field");
        Form form;
        ASSERT_TRUE(testsupport::waitUntil([&] { return form.root->isActiveWindow(); })) << "the window never became active";
        RecordingDelegate fieldDelegate;
        EndRecordingViewDelegate viewDelegate;
        QWidget* input = nullptr;
        QWidget* editor = nullptr;
        if (textView) {
            auto* view = new TextView(form.root.get());
            view->setFrame(QRectF(16, 104, 300, 60));
            view->setDelegate(&viewDelegate);
            view->show();
            ASSERT_TRUE(view->becomeFirstResponder());
            input = view;
            editor = view->textEdit();
        } else {
            auto* field = new TextField(form.root.get());
            field->setFrame(QRectF(16, 104, 300, 34));
            field->setDelegate(&fieldDelegate);
            field->show();
            ASSERT_TRUE(field->becomeFirstResponder());
            input = field;
            editor = field->lineEdit();
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == editor; }))
            << "the editor never took the window's focus";
        fieldDelegate.calls.clear();
        FocusOutWitness witness;
        witness.input = input;
        witness.inputClass = input->metaObject();
        editor->installEventFilter(&witness);
        delete input;
        EXPECT_EQ(witness.focusOuts, 1);
        EXPECT_EQ(witness.whileWhole, witness.focusOuts) << "the editor lost the focus after its input began to go";
        EXPECT_EQ(TextInput::current(), nullptr);
        EXPECT_TRUE(fieldDelegate.calls.isEmpty()) << qPrintable(fieldDelegate.calls.join(", "));
        EXPECT_TRUE(viewDelegate.calls.isEmpty()) << qPrintable(viewDelegate.calls.join(", "));
        // The window goes on taking the focus for its other fields.
        ASSERT_TRUE(form.first->becomeFirstResponder());
        EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == form.first->lineEdit(); }));
    }
}

TEST(TextInputTeardown, AFieldEndsWhileItsScreensViewIsWholeWhenAnOuterScreenGoes)
{
    for (const bool windowGoes : { false, true }) {
        SCOPED_TRACE(windowGoes ? "the window goes" : "the outer screen goes");
        auto fixture = std::make_unique<uitest::ScreenFixture>();
        auto* outer = new ViewController;
        fixture->show(outer);
        FilteringScreen::Seen seen;
        auto* screen = new FilteringScreen(&seen);
        QPointer<FilteringScreen> alive(screen);
        outer->addChild(screen);
        outer->view()->addSubview(screen->view());
        screen->didMove(outer);
        ASSERT_TRUE(screen->field->becomeFirstResponder());

        if (windowGoes)
            fixture.reset();
        else
            delete outer;
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(TextInput::current(), nullptr);
        EXPECT_EQ(seen.ends, 1);
        EXPECT_TRUE(seen.viewWhole);
    }
}

namespace {

// A screen that is the delegate of its own field, search bar and text view, as most of the app's are,
// with a member its answers use. Its destructor's body marks it gone: its base's teardown comes after.
class OwnDelegateScreen : public ViewController,
                          public TextFieldDelegate,
                          public SearchBarDelegate,
                          public TextViewDelegate
{
public:
    struct Seen
    {
        bool gone = false;
        QStringList heardAfterGone;
    };
    explicit OwnDelegateScreen(Seen* seen)
        : m_seen(seen)
    {
    }
    ~OwnDelegateScreen() override { m_seen->gone = true; }
    TextField* field = nullptr;
    SearchBar* searchBar = nullptr;
    TextView* note = nullptr;

    void textFieldDidEndEditing(TextField*, EndReason) override { heard("field"); }
    void searchBarTextDidEndEditing(SearchBar*) override { heard("search bar"); }
    void textViewDidEndEditing(TextView*) override { heard("text view"); }

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        field = new TextField(view());
        field->setFrame(QRectF(16, 16, 300, 34));
        field->setDelegate(this);
        searchBar = new SearchBar(view());
        searchBar->setFrame(QRectF(0, 60, 390, 56));
        searchBar->setDelegate(this);
        note = new TextView(view());
        note->setFrame(QRectF(16, 130, 300, 80));
        note->setDelegate(this);
    }

private:
    void heard(const char* what)
    {
        if (m_seen->gone)
            m_seen->heardAfterGone.append(QString::fromLatin1(what));
        m_rows = { 1, 2, 3 };
    }
    Seen* m_seen;
    QList<int> m_rows;
};

} // namespace

// A screen deleted while one of its own inputs edits: the editing ends in its base's teardown, after the
// screen's own parts are gone, so the input tells it nothing then (before, the search bar told the screen
// its text had ended, and the screen reloaded its list from members already destroyed).
TEST(TextInputTeardown, AScreenGoingWhileItsOwnInputEditsIsToldNothingOnceItsPartsAreGone)
{
    for (const char* which : { "field", "search bar", "text view" }) {
        SCOPED_TRACE(which);
        uitest::ScreenFixture fixture;
        auto* outer = new ViewController;
        fixture.show(outer);
        OwnDelegateScreen::Seen seen;
        auto* screen = new OwnDelegateScreen(&seen);
        outer->addChild(screen);
        outer->view()->addSubview(screen->view());
        screen->didMove(outer);
        const std::string name = which;
        TextInput* input = name == "field" ? static_cast<TextInput*>(screen->field)
            : name == "search bar"         ? static_cast<TextInput*>(screen->searchBar->searchTextField())
                                           : static_cast<TextInput*>(screen->note);
        ASSERT_TRUE(input->becomeFirstResponder());
        ASSERT_NE(TextInput::current(), nullptr);

        delete screen;
        EXPECT_TRUE(seen.gone);
        EXPECT_EQ(TextInput::current(), nullptr);
        EXPECT_TRUE(seen.heardAfterGone.isEmpty()) << qPrintable(seen.heardAfterGone.join(", "));
    }
}

// An input asks its delegate only while the delegate lives; a copy of a delegate is one of its own.
TEST(TextInputTeardown, AnInputForgetsADelegateThatWent)
{
    auto* field = new TextField;
    std::unique_ptr<QWidget> owner(field);
    {
        RecordingDelegate delegate;
        field->setDelegate(&delegate);
        EXPECT_EQ(field->delegate(), &delegate);
        RecordingDelegate copy(delegate);
        {
            RecordingDelegate other;
            field->setDelegate(&other);
            EXPECT_EQ(field->delegate(), &other);
        }
        EXPECT_EQ(field->delegate(), nullptr) << "the delegate went";
        field->setDelegate(&copy);
        copy = delegate;
        EXPECT_EQ(field->delegate(), &copy) << "an assignment keeps the copy's own life";
    }
    EXPECT_EQ(field->delegate(), nullptr);
    field->insertText(QStringLiteral("typed with no delegate"));
}

namespace {

// A form as the app presents one in a navigation stack: a field and a text view, each with an accessory bar
// that holds widgets taking the focus (a line edit and a button), and a field delegate that refuses to end
// the editing (as a form does with a range it finds wrong), so the input still edits when the form goes.
class AccessoryForm : public ViewController, public TextFieldDelegate, public TextViewDelegate
{
public:
    struct Seen
    {
        int fieldEnds = 0;
        int noteEnds = 0;
        QList<QPointer<QWidget>> bars;
    };
    explicit AccessoryForm(Seen* seen)
        : m_seen(seen)
    {
    }
    TextField* field = nullptr;
    TextView* note = nullptr;

    bool textFieldShouldEndEditing(TextField*) override { return false; }
    void textFieldDidEndEditing(TextField*, EndReason) override { ++m_seen->fieldEnds; }
    void textViewDidEndEditing(TextView*) override { ++m_seen->noteEnds; }

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        field = new TextField(view());
        field->setFrame(QRectF(20, 150, 300, 34));
        field->setKeyboardType(KeyboardType::numberPad);
        field->setDelegate(this);
        field->setInputAccessoryView(bar());
        note = new TextView(view());
        note->setFrame(QRectF(20, 200, 300, 100));
        note->setDelegate(this);
        note->setInputAccessoryView(bar());
    }

private:
    QWidget* bar()
    {
        auto* bar = new View;
        bar->resize(390, 44);
        auto* edit = new QLineEdit(bar);
        edit->setGeometry(8, 6, 200, 32);
        auto* button = new QPushButton(QStringLiteral("Done"), bar);
        button->setGeometry(300, 6, 80, 32);
        button->setFocusPolicy(Qt::StrongFocus);
        m_seen->bars.append(bar);
        return bar;
    }
    Seen* m_seen;
};

} // namespace

// A field or text view still editing, its accessory bar shown in the window with widgets that take the
// focus, goes with its form when the presented stack holding the form is dismissed and released: the input
// ends its editing during that teardown, and nothing is moved into the window Qt is taking down.
TEST(TextInputTeardown, AnInputWithAFocusableAccessoryEndsWhileItsDismissedStackIsReleased)
{
    for (const bool textView : { false, true }) {
        SCOPED_TRACE(textView ? "text view" : "field");
        uitest::ScreenFixture fixture;
        auto* root = new ViewController;
        fixture.show(root);
        fixture.screen->show();
        fixture.screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        AccessoryForm::Seen seen;
        auto* form = new AccessoryForm(&seen);
        QPointer<AccessoryForm> alive(form);
        root->present(new NavigationController(form), false);
        uitest::ScreenFixture::settle();
        QWidget* input = textView ? static_cast<QWidget*>(form->note) : form->field;
        uitest::click(input);
        ASSERT_EQ(TextInput::currentWidget(), input);
        if (!textView)
            uitest::type(input, "5000000");
        QPointer<QWidget> bar = seen.bars.value(textView ? 1 : 0);
        ASSERT_TRUE(bar);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->window(), fixture.screen.get());

        root->dismiss(false);
        // The stack goes on a later turn.
        EXPECT_TRUE(testsupport::waitUntil([&] { return alive.isNull(); }));
        EXPECT_EQ(TextInput::current(), nullptr);
        EXPECT_EQ(textView ? seen.noteEnds : seen.fieldEnds, 1);
        EXPECT_TRUE(bar.isNull()) << "the input takes its accessory along";

        // The screen still takes input: a new field edits and types.
        auto* next = new TextField(root->view());
        next->setFrame(QRectF(20, 400, 300, 34));
        next->show();
        uitest::click(next);
        uitest::type(next, "ok");
        EXPECT_EQ(next->text(), QStringLiteral("ok"));
        TextInput::endEditing(nullptr, true);
    }
}

// A field whose delegate will not let it end (a Min above its Max) keeps its editing when a click goes
// elsewhere, but a click into another field moves the editing there for good: the keys the window gets
// next type into the field clicked, and the first field does not take the focus back.
TEST(TextInputFromTheWindow, AClickIntoAnotherFieldMovesTheEditingThereWhenTheFirstRefusesToEnd)
{
    uitest::ScreenFixture fixture;
    auto* root = new ViewController;
    fixture.show(root);
    RecordingDelegate refusing;
    refusing.allowEnd = false;
    RecordingDelegate alsoRefusing;
    alsoRefusing.allowEnd = false;
    auto* min = new TextField(root->view());
    min->setFrame(QRectF(20, 100, 150, 34));
    min->setDelegate(&refusing);
    auto* max = new TextField(root->view());
    max->setFrame(QRectF(200, 100, 150, 34));
    max->setDelegate(&alsoRefusing);
    auto* background = new Button(Button::Type::custom, root->view());
    background->setFrame(QRectF(20, 300, 300, 60));
    for (QWidget* w : std::initializer_list<QWidget*> { min, max, background })
        w->show();
    fixture.screen->show();
    fixture.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));

    uitest::click(min);
    uitest::type(min, "5000000");
    ASSERT_TRUE(min->isEditing());
    // A click beside the fields: the refusing field keeps its editing and the keys.
    uitest::click(background);
    testsupport::settle();
    EXPECT_TRUE(min->isEditing());
    EXPECT_EQ(TextInput::currentWidget(), min);

    uitest::click(max);
    // Turns of the event loop, so whatever the refusals scheduled runs: the editing never goes back to the
    // first field (it used to go to and fro between the two on every turn).
    bool wentBack = false;
    for (int turn = 0; turn < 6; ++turn) {
        testsupport::settle({ .postedSoFar = true });
        wentBack = wentBack || min->isEditing();
    }
    EXPECT_FALSE(wentBack);
    EXPECT_TRUE(max->isEditing());
    EXPECT_FALSE(min->isEditing());
    EXPECT_EQ(TextInput::currentWidget(), max);
    EXPECT_TRUE(max->lineEdit()->hasFocus());
    uitest::type(max, "3000000");
    EXPECT_EQ(max->text(), QStringLiteral("3000000"));
    EXPECT_EQ(min->text(), QStringLiteral("5000000"));
    TextInput::endEditing(nullptr, true);
}

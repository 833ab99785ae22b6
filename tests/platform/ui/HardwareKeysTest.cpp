// A hardware keyboard on the device, as the display delivers its keys to the window: Tab through a screen's
// fields in reading order and never into a screen under the one on top, Return and Escape on what is
// presented, the scrolling keys on the list or scroll view under the pointer or the screen's largest, a
// field's editing keys, and Ctrl+Q. Each on the phone and the tablet.
#include <QPointF>

#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/ScreenDialog.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "support/AskingCloseGuard.h"
#include "support/ScreenFixture.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace platform;

namespace {

struct OnDevice
{
    const char* name;
    DeviceProfile profile;
};

QList<OnDevice> devices()
{
    return { { "phone", DeviceProfile::phone() }, { "tablet", DeviceProfile::tablet() } };
}

void press(const QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(uitest::windowHandleOf(widget), key, modifiers);
    uitest::ScreenFixture::settle();
}

TextField* fieldAt(QWidget* parent, const QRectF& frame, const QString& name)
{
    auto* field = new TextField(parent);
    field->setObjectName(name);
    field->setFrame(frame);
    field->show();
    return field;
}

// A screen whose fields were made in another order than they read: a row of two at the top (made right
// one first), one below, a multi-line note, and at the bottom a field that cannot edit and a hidden one.
struct FormScreen
{
    uitest::ScreenFixture fixture;
    ViewController* root = new ViewController;
    QList<TextField*> fields; // in reading order
    TextView* note = nullptr;
    TextField* disabled = nullptr;

    explicit FormScreen(const DeviceProfile& profile)
        : fixture(profile)
    {
        fixture.show(root);
        View* view = root->view();
        TextField* email = fieldAt(view, QRectF(20, 200, 300, 34), "email");
        TextField* last = fieldAt(view, QRectF(180, 120, 140, 34), "last");
        TextField* first = fieldAt(view, QRectF(20, 124, 140, 34), "first");
        note = new TextView(view);
        note->setObjectName("note");
        note->setFrame(QRectF(20, 260, 300, 80));
        note->show();
        disabled = fieldAt(view, QRectF(20, 360, 300, 34), "disabled");
        disabled->setEnabled(false);
        fieldAt(view, QRectF(20, 400, 300, 34), "hidden")->hide();
        fields = { first, last, email };
        fixture.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        fixture.screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
    }
    ~FormScreen() { TextInput::endEditing(nullptr, true); }

    QString texts() const
    {
        QStringList out;
        for (TextField* field : fields)
            out << field->objectName() + "=" + field->text();
        out << "note=" + note->text();
        return out.join(' ');
    }
};

// A sheet of one screen in a navigation controller, its left bar button a close button that asks first.
class SheetScreen : public ViewController
{
public:
    QStringList* log = nullptr;
    TextField* field = nullptr;
    bool asksBeforeClosing = false;

protected:
    void viewDidLoad() override
    {
        field = fieldAt(view(), QRectF(20, 120, 280, 34), "sheetField");
        navigationItem()->setLeftBarButtonItem(new BarButtonItem("Close", BarButtonItem::Style::plain, [this] {
            log->append("close tapped");
            if (!asksBeforeClosing)
                dismiss(false);
        }));
    }
};

// A screen that takes Return and Escape itself.
class CommandScreen : public ViewController
{
public:
    QStringList* log = nullptr;
    bool performReturnKeyCommand() override
    {
        log->append("return");
        return true;
    }
    bool performEscapeKeyCommand() override
    {
        log->append("escape");
        return true;
    }
};

} // namespace

TEST(HardwareKeys, TabAndShiftTabMoveThroughTheFieldsOfTheScreenOnTopInReadingOrder)
{
    struct Case
    {
        const char* name;
        // The field clicked first (-1: none), then each key and the text typed after it.
        int clicked;
        QList<std::pair<Qt::KeyboardModifiers, const char*>> steps;
        const char* expected;
    };
    const QList<Case> cases {
        { "Tab with nothing editing begins at the first field", -1, { { {}, "a" } },
            "first=a last= email= note=" },
        { "Shift+Tab with nothing editing begins at the last input", -1, { { Qt::ShiftModifier, "a" } },
            "first= last= email= note=a" },
        { "Tab goes along the row, then down", 0, { { {}, "b" }, { {}, "c" } }, "first= last=b email=c note=" },
        { "Shift+Tab goes back", 2, { { Qt::ShiftModifier, "b" }, { Qt::ShiftModifier, "a" } },
            "first=a last=b email= note=" },
        { "past the last input Tab comes round to the first, passing what cannot edit or is hidden", 2,
            { { {}, "n" }, { {}, "a" } }, "first=a last= email= note=n" },
        { "before the first Shift+Tab comes round to the last", 0, { { Qt::ShiftModifier, "n" } },
            "first= last= email= note=n" },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            FormScreen form(device.profile);
            QWidget* start = form.root->view();
            if (c.clicked >= 0) {
                start = form.fields.at(c.clicked);
                uitest::click(start);
                ASSERT_TRUE(form.fields.at(c.clicked)->isEditing());
            }
            for (const auto& [modifiers, text] : c.steps) {
                press(start, modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
                uitest::type(start, QString::fromUtf8(text));
            }
            EXPECT_EQ(form.texts().toStdString(), c.expected);
            EXPECT_TRUE(form.disabled->text().isEmpty());
        }
    }
}

// An empty text view sized to its text has no height; the block around it shows (a form row's long text with
// no placeholder, its row taking the clicks): Tab reaches it. A field of no size at all stays passed over.
TEST(HardwareKeys, TabReachesAnEmptyTextViewOfNoHeightWhoseBlockShows)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        uitest::ScreenFixture fixture(device.profile);
        auto* root = new ViewController;
        fixture.show(root);
        View* view = root->view();
        TextField* field = fieldAt(view, QRectF(20, 120, 300, 34), "field");
        auto* block = new View(view);
        block->setFrame(QRectF(20, 200, 300, 60));
        block->show();
        auto* note = new TextView(block);
        note->setFrame(QRectF(0, 20, 300, 0));
        note->show();
        TextField* none = fieldAt(view, QRectF(20, 300, 0, 0), "none");
        fixture.screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        fixture.screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        uitest::click(field);
        ASSERT_TRUE(field->isEditing());
        press(field, Qt::Key_Tab);
        EXPECT_TRUE(note->isEditing());
        uitest::type(field, QStringLiteral("x"));
        press(field, Qt::Key_Tab);
        EXPECT_TRUE(field->isEditing());
        uitest::type(field, QStringLiteral("y"));
        EXPECT_EQ(note->text(), QStringLiteral("x"));
        EXPECT_EQ(field->text(), QStringLiteral("y"));
        EXPECT_TRUE(none->text().isEmpty());
        TextInput::endEditing(nullptr, true);
    }
}

TEST(HardwareKeys, NothingTypedReachesAScreenUnderASheetOrAPrompt)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        FormScreen form(device.profile);
        QStringList log;
        uitest::click(form.fields.at(0));
        uitest::type(form.fields.at(0), "a");
        auto* sheet = new SheetScreen;
        sheet->log = &log;
        auto* navigation = new NavigationController(sheet);
        navigation->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        form.root->present(navigation, false);
        uitest::ScreenFixture::settle();
        // The field under the sheet may still think it edits: keys meant for typing stop short of it.
        uitest::type(form.root->view(), "zz");
        press(form.root->view(), Qt::Key_Backspace);
        EXPECT_EQ(form.fields.at(0)->text().toStdString(), "a");
        // Into the sheet, in its reading order: its bar's Close, then its field.
        press(form.root->view(), Qt::Key_Tab);
        EXPECT_FALSE(form.fields.at(0)->hasFocus());
        press(form.root->view(), Qt::Key_Tab);
        EXPECT_TRUE(sheet->field->isEditing()) << "Tab goes into the sheet";
        uitest::type(form.root->view(), "s");
        press(form.root->view(), Qt::Key_Tab);
        press(form.root->view(), Qt::Key_Tab);
        uitest::type(form.root->view(), "t");
        EXPECT_EQ(sheet->field->text().toStdString(), "st") << "Tab comes round inside the sheet, never to the screen under it";
        EXPECT_EQ(form.texts().toStdString(), "first=a last= email= note=");
    }
}

TEST(HardwareKeys, ReturnAndEscapeOnPromptsAndSheets)
{
    struct Case
    {
        const char* name;
        std::function<void(ViewController* root, QStringList& log)> open;
        Qt::Key key;
        QStringList expectedLog;
        bool stillPresented;
    };
    auto sheet = [](bool asks) {
        return [asks](ViewController* root, QStringList& log) {
            auto* screen = new SheetScreen;
            screen->log = &log;
            screen->asksBeforeClosing = asks;
            auto* navigation = new NavigationController(screen);
            navigation->setModalPresentationStyle(ModalPresentationStyle::formSheet);
            root->present(navigation, false);
        };
    };
    auto commands = [](ViewController* root, QStringList& log) {
        auto* screen = new CommandScreen;
        screen->log = &log;
        screen->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
        root->present(screen, false);
    };
    auto pushed = [](ViewController* root, QStringList&) {
        auto* navigation = new NavigationController(new ViewController);
        root->present(navigation, false);
        navigation->pushViewController(new ViewController, false);
    };
    auto popover = [](bool allows) {
        return [allows](ViewController* root, QStringList& log) {
            auto* picker = new ViewController;
            picker->setModalPresentationStyle(ModalPresentationStyle::popover);
            picker->popoverOptions().adaptsToFullScreenOnPhone = false;
            picker->popoverOptions().shouldDismiss = [allows, &log] {
                log.append("asked");
                return allows;
            };
            root->present(picker, false);
        };
    };
    auto bare = [](ViewController* root, QStringList&) { root->present(new ViewController, false); };
    const QList<Case> cases {
        { "Escape on a sheet presses its close button", sheet(false), Qt::Key_Escape, { "close tapped" }, false },
        { "Escape on a sheet whose close button asks only asks", sheet(true), Qt::Key_Escape, { "close tapped" },
            true },
        { "Return on a sheet with nothing editing does nothing", sheet(false), Qt::Key_Return, {}, true },
        { "Return reaches the screen on top", commands, Qt::Key_Return, { "return" }, true },
        { "Escape reaches the screen on top", commands, Qt::Key_Escape, { "escape" }, true },
        { "Escape on a pushed screen goes back", pushed, Qt::Key_Escape, {}, true },
        { "Escape closes a picker as a tap beside it does", popover(true), Qt::Key_Escape, { "asked" }, false },
        { "a picker that refuses a tap beside refuses Escape", popover(false), Qt::Key_Escape, { "asked" }, true },
        { "a screen only its own buttons close stays", bare, Qt::Key_Escape, {}, true },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            uitest::ScreenFixture fixture(device.profile);
            auto* root = new ViewController;
            fixture.show(root);
            fixture.screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
            QStringList log;
            c.open(root, log);
            uitest::ScreenFixture::settle();
            ViewController* presented = root->presentedViewController();
            ASSERT_TRUE(presented);
            auto* navigation = qobject_cast<NavigationController*>(presented);
            const qsizetype depth = navigation ? navigation->viewControllers().size() : 0;
            press(root->view(), c.key);
            EXPECT_EQ(log.join(", ").toStdString(), c.expectedLog.join(", ").toStdString());
            EXPECT_EQ(root->presentedViewController() != nullptr, c.stillPresented);
            if (navigation && depth > 1 && c.key == Qt::Key_Escape)
                EXPECT_EQ(navigation->viewControllers().size(), depth - 1) << "Back pops the pushed screen";
        }
    }
}

// A screen presented from the main window but shown in a layer in front of every window that holds no screen of its
// own (as an alert's rises to the alerts' layer) takes Return and Escape while another window has the key (a
// progress HUD that came after it), and once that window goes: the key then passes back to the window that holds a
// screen, never to the layer, where the keys would have found none.
TEST(HardwareKeys, AScreenShownInALayerInFrontOfTheKeyWindowTakesReturnAndEscape)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        uitest::ScreenFixture fixture(device.profile);
        auto* root = new ViewController;
        fixture.show(root);
        fixture.screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        QStringList log;
        auto* question = new CommandScreen;
        question->log = &log;
        question->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
        root->present(question, false);
        uitest::ScreenFixture::settle();
        auto* layer = new Window(fixture.screen.get());
        layer->setWindowLevel(Window::levelAlert);
        layer->setPassesTouchesThrough(true);
        QWidget* container = question->view()->parentWidget();
        ASSERT_TRUE(container);
        container->setParent(layer);
        container->show();
        layer->setVisible(true);
        layer->makeKey();
        EXPECT_TRUE(fixture.window->isKeyWindow()) << "a layer of no screen takes no key";

        auto* hud = new Window(fixture.screen.get());
        hud->setWindowLevel(Window::levelNormal + 1);
        hud->setPassesTouchesThrough(true);
        hud->setRootViewController(new ViewController);
        hud->makeKeyAndVisible();
        ASSERT_TRUE(hud->isKeyWindow());
        press(root->view(), Qt::Key_Escape);
        EXPECT_EQ(log.join(", ").toStdString(), "escape") << "with the HUD key";

        hud->setVisible(false);
        EXPECT_TRUE(fixture.window->isKeyWindow()) << "the key passes over the layer to the window of a screen";
        press(root->view(), Qt::Key_Return);
        EXPECT_EQ(log.join(", ").toStdString(), "escape, return") << "once the HUD went";
        delete hud;
        root->dismiss(false);
        uitest::ScreenFixture::settle();
        delete layer;
    }
}

TEST(HardwareKeys, ReturnAndEscapeOnAPlatformDialog)
{
    for (const OnDevice& device : devices()) {
        for (const auto& [key, expected] : { std::pair { Qt::Key_Return, 0 }, std::pair { Qt::Key_Escape, -1 } }) {
            SCOPED_TRACE(std::string(device.name) + (key == Qt::Key_Return ? ": Return" : ": Escape"));
            FormScreen form(device.profile);
            uitest::click(form.fields.at(0));
            int answer = -2;
            QPointer<QDialog> dialog = ScreenDialog::alert("Allow?", "A question", { "Allow", "Don't Allow" },
                [&answer](int button) { answer = button; });
            uitest::type(form.root->view(), "x");
            press(form.root->view(), Qt::Key_Tab);
            press(form.root->view(), Qt::Key_Tab);
            EXPECT_EQ(form.fields.at(0)->text().toStdString(), "") << "nothing typed reaches the screen under the dialog";
            // Tab went round the two buttons to the first again.
            press(form.root->view(), key);
            EXPECT_EQ(answer, expected);
            EXPECT_TRUE(testsupport::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        }
    }
}

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    int count = 60;
    int scrolls = 0;
    int numberOfRows(TableView*, int) override { return count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        return table->dequeueReusableCell("row", path);
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return 50; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

} // namespace

TEST(HardwareKeys, TheScrollingKeysMoveTheListUnderThePointerOrTheLargest)
{
    struct Case
    {
        const char* name;
        QList<Qt::Key> keys;
        // The offset of the list that should move; the other stays at 0.
        std::function<double(const ScrollView&)> expected;
    };
    const QList<Case> cases {
        { "Down moves by a row", { Qt::Key_Down, Qt::Key_Down }, [](const ScrollView&) { return 100.0; } },
        { "Up comes back by a row", { Qt::Key_Down, Qt::Key_Down, Qt::Key_Up }, [](const ScrollView&) { return 50.0; } },
        { "Page Down moves by the height less a row", { Qt::Key_PageDown },
            [](const ScrollView& list) { return list.height() - 50; } },
        { "Page Up comes back", { Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp },
            [](const ScrollView& list) { return list.height() - 50; } },
        { "End goes to the end", { Qt::Key_End }, [](const ScrollView& list) { return list.maximumContentOffset().y(); } },
        { "Home comes back to the top", { Qt::Key_End, Qt::Key_Home }, [](const ScrollView&) { return 0.0; } },
        { "Up at the top stays", { Qt::Key_Up }, [](const ScrollView&) { return 0.0; } },
    };
    for (const OnDevice& device : devices()) {
        for (const bool pointerOverSmall : { false, true }) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(device.name) + (pointerOverSmall ? " (pointer over the small list): " : ": ")
                    + c.name);
                uitest::ScreenFixture fixture(device.profile);
                auto* root = new ViewController;
                fixture.show(root);
                Rows bigRows;
                Rows smallRows;
                auto* big = new TableView(QRectF(0, 100, 300, 500), TableView::Style::plain, root->view());
                auto* small = new TableView(QRectF(310, 100, 60, 300), TableView::Style::plain, root->view());
                for (auto [table, rows] : { std::pair { big, &bigRows }, std::pair { small, &smallRows } }) {
                    table->registerCellClass<TableViewCell>("row");
                    table->setDataSource(rows);
                    table->setDelegate(rows);
                    table->reloadData();
                    table->show();
                }
                fixture.screen->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
                big->layoutIfNeeded();
                small->layoutIfNeeded();
                QTest::mouseMove(uitest::windowHandleOf(root->view()),
                    uitest::windowPoint(pointerOverSmall ? static_cast<QWidget*>(small) : root->view(),
                        pointerOverSmall ? QPointF(30, 150) : QPointF(5, 60)));
                TableView* moved = pointerOverSmall ? small : big;
                TableView* still = pointerOverSmall ? big : small;
                Rows& movedRows = pointerOverSmall ? smallRows : bigRows;
                for (Qt::Key key : c.keys)
                    press(root->view(), key);
                EXPECT_DOUBLE_EQ(moved->contentOffset().y(), c.expected(*moved));
                EXPECT_DOUBLE_EQ(still->contentOffset().y(), 0.0);
                if (moved->contentOffset().y() > 0)
                    EXPECT_GT(movedRows.scrolls, 0) << "the delegate hears each move, as under the wheel";
            }
        }
    }
}

TEST(HardwareKeys, AFieldHasTheEditingKeysOfADesktopField)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        FormScreen form(device.profile);
        TextField* field = form.fields.at(2);
        uitest::click(field);
        uitest::type(field, "hello world");
        // Shift+Left selects; typing replaces the selection.
        for (int i = 0; i < 5; ++i)
            press(field, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(field->selectedRange().length, 5);
        uitest::type(field, "there");
        EXPECT_EQ(field->text().toStdString(), "hello there");
        // Select all and copy.
        press(field, Qt::Key_A, Qt::ControlModifier);
        press(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "hello there");
        // Cut, then undo brings it back.
        press(field, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(field->text().toStdString(), "");
        press(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text().toStdString(), "hello there");
        // Backspace is undone too.
        press(field, Qt::Key_End);
        press(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text().toStdString(), "hello ther");
        press(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text().toStdString(), "hello there");
        // Arrows and Home/End are the field's caret keys, not the screen's scrolling.
        press(field, Qt::Key_Home);
        uitest::type(field, ">");
        EXPECT_EQ(field->text().toStdString(), ">hello there");
        // Return keeps the field's own action.
        int returns = 0;
        struct Returns : TextFieldDelegate
        {
            int* count;
            bool textFieldShouldReturn(TextField*) override { return ++*count, true; }
        } delegate;
        delegate.count = &returns;
        field->setDelegate(&delegate);
        press(field, Qt::Key_Return);
        EXPECT_EQ(returns, 1);
        field->setDelegate(nullptr);
    }
}

// Ctrl+Q, like the desktop's close button, closes the window only as the application's close guard lets it:
// with none at once; a guard that asks first keeps it open until it calls its close, which is not asked again.
TEST(HardwareKeys, ControlQAndTheDesktopsCloseAskTheCloseGuard)
{
    struct Way
    {
        const char* name;
        std::function<void(FormScreen&)> close;
    };
    const QList<Way> ways {
        { "Ctrl+Q", [](FormScreen& form) { press(form.fields.at(0), Qt::Key_Q, Qt::ControlModifier); } },
        { "the desktop's close", [](FormScreen& form) {
             // As the desktop closes it: through the platform window, which sends the window its close event.
             uitest::windowHandleOf(form.fixture.screen.get())->close();
             uitest::ScreenFixture::settle();
         } },
    };
    Application& application = Application::shared();
    const Application::CloseGuard before = application.closeGuard();
    for (const OnDevice& device : devices()) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(device.name) + ", " + way.name);
            {
                application.setCloseGuard({});
                FormScreen form(device.profile);
                uitest::click(form.fields.at(0));
                way.close(form);
                EXPECT_TRUE(testsupport::waitUntil([&] { return !form.fixture.screen->isVisible(); }))
                    << "with no guard it closes at once";
                EXPECT_EQ(form.fields.at(0)->text().toStdString(), "") << "nothing typed";
            }
            uitest::AskingCloseGuard asking;
            application.setCloseGuard(asking.guard());
            FormScreen form(device.profile);
            uitest::click(form.fields.at(0));
            uitest::type(form.fields.at(0), "kept");
            way.close(form);
            EXPECT_EQ(asking.asked, 1);
            EXPECT_TRUE(form.fixture.screen->isVisible()) << "the guard keeps it open while it asks";
            EXPECT_EQ(form.fields.at(0)->text().toStdString(), "kept");
            ASSERT_TRUE(asking.closeLater);
            asking.closeLater();
            EXPECT_TRUE(testsupport::waitUntil([&] { return !form.fixture.screen->isVisible(); }))
                << "the guard's close closes it";
            EXPECT_EQ(asking.asked, 1) << "and is not asked again";
        }
    }
    application.setCloseGuard(before);
}

namespace {

// A form made of a list's rows, each row's field named by its row: the list makes the rows it shows only.
class FieldRows : public TableViewDataSource, public TableViewDelegate
{
public:
    int count = 30;
    int withFields = 30; // the rows from the first that hold a field
    int scrolls = 0;
    int numberOfRows(TableView*, int) override { return count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell("field", path);
        auto* field = cell->findChild<TextField*>();
        if (!field) {
            field = new TextField(cell->contentView());
            field->setFrame(QRectF(10, 8, 200, 34));
        }
        field->setObjectName(QString::number(path.row));
        field->setHidden(path.row >= withFields);
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return 50; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
};

} // namespace

// Tab and Shift+Tab go on through a list's rows past what it shows, the list moved to each (before, Tab came
// round to the first row from the last shown); a list whose one field is the one editing neither moves nor
// loses the caret.
TEST(HardwareKeys, TabGoesOnThroughAListsRowsPastWhatItShows)
{
    for (const OnDevice& device : devices()) {
        for (const bool oneField : { false, true }) {
            SCOPED_TRACE(std::string(device.name) + (oneField ? ": one field" : ": a field a row"));
            uitest::ScreenFixture fixture(device.profile);
            auto* root = new ViewController;
            fixture.show(root);
            FieldRows rows;
            if (oneField)
                rows.withFields = 1;
            auto* list = new TableView(QRectF(0, 100, 300, 400), TableView::Style::plain, root->view());
            list->registerCellClass<TableViewCell>("field");
            list->setDataSource(&rows);
            list->setDelegate(&rows);
            // Rows that take no choice: only their fields take the focus.
            list->setAllowsSelection(false);
            list->reloadData();
            list->show();
            fixture.screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
            list->layoutIfNeeded();
            auto editing = [] {
                QWidget* now = TextInput::currentWidget();
                return now ? now->objectName().toStdString() : std::string("nothing");
            };
            uitest::click(list->findChild<TextField*>(QStringLiteral("0")));
            ASSERT_EQ(editing(), "0");
            if (oneField) {
                rows.scrolls = 0;
                press(root->view(), Qt::Key_Tab);
                EXPECT_EQ(editing(), "0");
                EXPECT_DOUBLE_EQ(list->contentOffset().y(), 0.0);
                EXPECT_EQ(rows.scrolls, 0) << "the list was moved looking for fields it does not hold";
                TextInput::endEditing(nullptr, true);
                continue;
            }
            for (int row = 1; row <= 12; ++row) {
                press(root->view(), Qt::Key_Tab);
                ASSERT_EQ(editing(), std::to_string(row));
                EXPECT_FALSE(TextInput::currentWidget()->visibleRegion().isEmpty()) << "row " << row << " out of sight";
            }
            EXPECT_GT(list->contentOffset().y(), 0.0);
            for (int row = 11; row >= 0; --row) {
                press(root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
                ASSERT_EQ(editing(), std::to_string(row));
                EXPECT_FALSE(TextInput::currentWidget()->visibleRegion().isEmpty()) << "row " << row << " out of sight";
            }
            TextInput::endEditing(nullptr, true);
        }
    }
}

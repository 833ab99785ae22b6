// A hardware keyboard on the device, as the display delivers its keys to the window: Tab through a screen's
// fields in reading order and never into a screen under the one on top, Return and Escape on what is
// presented, the scrolling keys on the list or scroll view under the pointer or the screen's largest, a
// field's editing keys, and Ctrl+Q. Each on the phone and the tablet.
#include <QPointF>

#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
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
#include "support/MapScreen.h"
#include "support/OnDevice.h"
#include "support/ScreenFixture.h"
#include "support/Tabbing.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"
#include "support/Settle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace platform;

namespace {

using uitest::devices;
using uitest::OnDevice;
using uitest::press;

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
        // The sheet stands with the focus on its bar's Close (it has no control but its field); Tab goes on into
        // its field.
        EXPECT_TRUE(testsupport::waitUntil([&] { return HardwareKeys::focusSettled(); }, 3000));
        EXPECT_FALSE(form.fields.at(0)->hasFocus());
        QWidget* first = QApplication::focusWidget();
        EXPECT_TRUE(first && navigation->view()->isAncestorOf(first)) << "the sheet stood with the focus on "
                                                                       << (first ? first->metaObject()->className() : "nothing");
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
                // With no control holding the focus (the screen put it on the big list's first row as it
                // appeared, where the arrows walk the rows: the table of groups below).
                uitest::fromNoFocus();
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

namespace {


// A row a tap chooses, its title its row.
class ChoiceRows : public TableViewDataSource, public TableViewDelegate
{
public:
    int count = 40;
    QList<int> chosen;
    int numberOfRows(TableView*, int) override { return count; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override
    {
        TableViewCell* cell = table->dequeueReusableCell("row", path);
        cell->setObjectName(QStringLiteral("row%1").arg(path.row));
        return cell;
    }
    qreal heightForRow(TableView*, const IndexPath&) override { return 44; }
    void didSelectRow(TableView* table, const IndexPath& path) override
    {
        chosen.append(path.row);
        table->deselectRow(path, false);
    }
};

// A screen of one of each control, made in another order than they read, on a background of its own, in a
// stack with a bar button on each side; beside them controls that take no focus (disabled, hidden, faded out,
// untouchable) and a list of rows that a tap chooses.
struct ControlsScreen
{
    uitest::ScreenFixture fixture;
    ViewController* root = new ViewController;
    QStringList log;
    QList<QWidget*> readingOrder; // without the bar's buttons, which come first
    Button* button = nullptr;
    Switch* toggle = nullptr;
    SegmentedControl* segments = nullptr;
    Slider* slider = nullptr;
    TextField* field = nullptr;
    TableView* list = nullptr;
    ChoiceRows rows;

    ControlsScreen(const DeviceProfile& profile, const QColor& background)
        : fixture(profile)
    {
        root->navigationItem()->setLeftBarButtonItem(
            new BarButtonItem("Close", BarButtonItem::Style::plain, [this] { log << "close"; }));
        root->navigationItem()->setRightBarButtonItem(
            new BarButtonItem("Done", BarButtonItem::Style::done, [this] { log << "done"; }));
        fixture.show(new NavigationController(root));
        View* view = root->view();
        view->setBackgroundColor(background);
        slider = new Slider(view);
        slider->setFrame(QRectF(20, 250, 300, 30));
        slider->setMinimumValue(0);
        slider->setMaximumValue(200);
        slider->setValue(100);
        slider->addTarget(ControlEvent::valueChanged, [this](Control*) { log << "slider"; });
        field = fieldAt(view, QRectF(20, 300, 300, 34), "field");
        toggle = new Switch(view);
        toggle->setFrame(QRectF(200, 150, 51, 31));
        toggle->addTarget(ControlEvent::valueChanged, [this](Control*) { log << "switch"; });
        button = new Button("Press", Button::Type::system, view);
        button->setFrame(QRectF(20, 150, 120, 34));
        button->addTarget(ControlEvent::touchUpInside, [this](Control*) { log << "button"; });
        segments = new SegmentedControl(QStringList { "One", "Two", "Three" }, view);
        segments->setFrame(QRectF(20, 200, 300, 30));
        segments->setSelectedSegmentIndex(0);
        segments->addTarget(ControlEvent::valueChanged, [this](Control*) { log << "segment"; });
        auto* disabled = new Button("Disabled", Button::Type::system, view);
        disabled->setFrame(QRectF(20, 350, 120, 34));
        disabled->addTarget(ControlEvent::touchUpInside, [this](Control*) { log << "disabled"; });
        disabled->setEnabled(false);
        auto* hidden = new Button("Hidden", Button::Type::system, view);
        hidden->setFrame(QRectF(180, 350, 120, 34));
        hidden->addTarget(ControlEvent::touchUpInside, [this](Control*) { log << "hidden"; });
        hidden->hide();
        auto* faded = new Button("Faded", Button::Type::system, view);
        faded->setFrame(QRectF(180, 390, 120, 34));
        faded->addTarget(ControlEvent::touchUpInside, [this](Control*) { log << "faded"; });
        faded->setAlpha(0);
        list = new TableView(QRectF(0, 440, 390, 176), TableView::Style::plain, view);
        list->registerCellClass<TableViewCell>("row");
        list->setDataSource(&rows);
        list->setDelegate(&rows);
        list->reloadData();
        for (QWidget* w : view->findChildren<QWidget*>())
            w->show();
        hidden->hide();
        fixture.screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture.screen.get()));
        fixture.screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        list->layoutIfNeeded();
        readingOrder = { button, toggle, segments, slider, field };
        for (int row = 0; row < 4; ++row)
            readingOrder.append(list->findChild<TableViewCell*>(QStringLiteral("row%1").arg(row)));
        // As it appeared, the focus went to its first control of the content, not to the bar's Close.
        EXPECT_TRUE(testsupport::waitUntil([this] { return QApplication::focusWidget() == button; }, 2000))
            << "the screen appeared with the focus elsewhere";
    }
    ~ControlsScreen() { TextInput::endEditing(nullptr, true); }

    // The bar's buttons, left to right.
    QList<QWidget*> barButtons() const
    {
        QList<QWidget*> found;
        NavigationBar* bar = root->navigationController()->navigationBar();
        for (QWidget* w : bar->findChildren<QWidget*>()) {
            if (Accessibility::isPressable(w) && w->isVisible())
                found.append(w);
        }
        std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        return found;
    }
};

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    const QString name = w->objectName().isEmpty() ? Accessibility::name(w) : w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + " " + name;
}

// The focused control's ring read from the window's pixels: each side's two bands, the better of which stands
// out at least 3:1 from the background just outside the ring.
void expectRingDrawnAround(QWidget* control)
{
    ASSERT_TRUE(FocusRing::showsAround(control)) << nameOf(control).toStdString();
    QWidget* top = control->window();
    uitest::expectRingDrawnAround(top, QRect(control->mapTo(top, QPoint(0, 0)), control->size()),
        nameOf(control).toStdString());
}

} // namespace

// Tab reaches every enabled control of the screen that shows once, in reading order (the bar's buttons, then
// the screen's from the top, the list's rows that show), and Shift+Tab comes back; the one it reached holds the
// Qt focus and is drawn with its ring, which stands out from a light and a dark background alike. Before, Tab
// went to the text field alone.
TEST(HardwareKeys, TabReachesEveryControlOfTheScreenOnTopOnceInReadingOrderWithItsRing)
{
    for (const OnDevice& device : devices()) {
        for (const QColor& background : { QColor(Qt::white), QColor(28, 28, 30), QColor(0, 122, 255) }) {
            SCOPED_TRACE(std::string(device.name) + " on " + background.name().toStdString());
            ControlsScreen screen(device.profile, background);
            QList<QWidget*> expected = screen.barButtons();
            ASSERT_EQ(expected.size(), 2);
            expected += screen.readingOrder;
            QStringList reached;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                // From the first control of the content, where the focus is as the screen appears, Shift+Tab
                // twice to the bar's first button; Tab from there on.
                if (i == 0) {
                    press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
                    press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
                } else {
                    press(screen.root->view(), Qt::Key_Tab);
                }
                QWidget* focused = QApplication::focusWidget();
                QWidget* now = focused && screen.field->isAncestorOf(focused) ? screen.field : focused;
                reached << nameOf(now);
                ASSERT_EQ(nameOf(now).toStdString(), nameOf(expected.at(i)).toStdString()) << "Tab " << i;
                testsupport::waitUntil([&] { return FocusRing::showsAround(expected.at(i)); }, 2000);
                expectRingDrawnAround(expected.at(i));
                if (expected.at(i) == screen.segments && background == QColor(Qt::white))
                    screen.fixture.screen->grab().save(
                        QDir(testsupport::galleryFolder()).filePath(QStringLiteral("focus-ring-%1.png").arg(device.name)));
            }
            // On past the rows that show: the list's next row, not one beyond it and not round.
            EXPECT_TRUE(std::none_of(expected.begin(), expected.end(), [](QWidget* w) { return w->objectName() == "row4"; }));
            for (int back = int(expected.size()) - 2; back >= 0; --back) {
                press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
                QWidget* focused = QApplication::focusWidget();
                QWidget* now = focused && screen.field->isAncestorOf(focused) ? screen.field : focused;
                ASSERT_EQ(nameOf(now).toStdString(), nameOf(expected.at(back)).toStdString()) << "Shift+Tab " << back;
            }
            EXPECT_TRUE(screen.log.isEmpty()) << screen.log.join(' ').toStdString() << ": Tab pressed something";
            // A click hides the ring; the focus stays where it was.
            uitest::click(screen.root->view(), QPointF(300, 420));
            EXPECT_TRUE(testsupport::waitUntil([&] { return !FocusRing::showsAround(expected.first()); }, 2000));
        }
    }
}

// The focus never goes under the screen on top: with a sheet over the controls, Tab goes round the sheet's
// own (its bar's Close and its field), and a control of the screen under it that held the focus lets it go.
TEST(HardwareKeys, TabNeverReachesAControlUnderASheet)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        ControlsScreen screen(device.profile, Qt::white);
        ASSERT_EQ(QApplication::focusWidget(), screen.button);
        auto* sheet = new SheetScreen;
        sheet->log = &screen.log;
        auto* navigation = new NavigationController(sheet);
        navigation->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        screen.root->present(navigation, false);
        uitest::ScreenFixture::settle();
        EXPECT_TRUE(testsupport::waitUntil([&] { return !screen.button->hasFocus(); }, 2000))
            << "the focus stayed under the sheet";
        EXPECT_FALSE(FocusRing::showsAround(screen.button));
        for (int i = 0; i < 6; ++i) {
            press(screen.root->view(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused);
            EXPECT_TRUE(sheet->view()->window() == focused->window()
                && (navigation->view()->isAncestorOf(focused)))
                << "Tab " << i << " reached " << nameOf(focused).toStdString();
        }
        // Space and Return in the sheet's field (on its Close they would close it, and the focus would go back to
        // the opener, as it should).
        if (!sheet->field->isEditing())
            press(screen.root->view(), Qt::Key_Tab);
        ASSERT_TRUE(sheet->field->isEditing());
        press(screen.root->view(), Qt::Key_Space);
        press(screen.root->view(), Qt::Key_Return);
        EXPECT_FALSE(screen.log.contains("button")) << "a key pressed the control under the sheet";
    }
}

namespace {

// A screen that gives its field the caret once it is in place, as the app's sheets of one field do.
class CaretOnAppearScreen : public ViewController
{
public:
    TextField* field = nullptr;

protected:
    void viewDidLoad() override { field = fieldAt(view(), QRectF(20, 120, 280, 34), "caretField"); }
    void viewDidAppear(bool animated) override
    {
        ViewController::viewDidAppear(animated);
        field->becomeFirstResponder();
    }
};

} // namespace

// Keys typed while a screen comes in (its presentation running, as it runs in real time on a display) wait for
// it and reach the field it gives the caret to as it stands, and none reaches the screen under it. Before, the
// keys typed at once reached the screen under it or nothing.
TEST(HardwareKeys, KeysTypedAsAScreenComesInReachTheFieldItGivesTheCaret)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        ControlsScreen screen(device.profile, Qt::white);
        ASSERT_EQ(QApplication::focusWidget(), screen.button);
        // Typed as the next screen comes in, in real time.
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        auto* coming = new CaretOnAppearScreen;
        screen.root->present(coming, true);
        testsupport::settle({ .postedSoFar = true });
        ASSERT_TRUE(coming->isBeingPresented()) << "the screen was in place at once";
        uitest::type(screen.root->view(), QStringLiteral("Harbour"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return coming->field->text() == QStringLiteral("Harbour"); }, 5000))
            << "the field reads \"" << coming->field->text().toStdString() << "\"";
        EXPECT_FALSE(screen.log.contains("button")) << "a key typed reached the screen under";
        AnimationClock::setMode(AnimationClock::Mode::instant);
        TextInput::endEditing(nullptr, true);
        coming->dismiss(false);
        uitest::ScreenFixture::settle();
    }
}

// Space and Return press the focused button, switch, bar button and row; the arrows move within a group: a
// list's rows (on past those it has made), a segmented control's segments, a slider by a step, a tenth and to
// its ends. Before, no key reached any of them.
TEST(HardwareKeys, SpaceReturnAndTheArrowsOnEachKindOfControl)
{
    // A row of the table: the keys pressed once the focus is on the group's control, on a screen of each kind of
    // control or a screen of a map (the map's own group: its pins and its pan and zoom), and what they did.
    struct Case
    {
        const char* name;
        std::function<std::string(const DeviceProfile&)> run;
        std::string expected;
    };
    const auto onControls = [](std::function<QWidget*(ControlsScreen&)> controlOf, QList<Qt::Key> keys,
                                std::function<std::string(ControlsScreen&)> outcome) {
        return [=](const DeviceProfile& profile) -> std::string {
            ControlsScreen screen(profile, Qt::white);
            QWidget* control = controlOf(screen);
            // The bar's buttons come before the first control of the content, where the focus starts.
            const bool before = screen.barButtons().contains(control);
            for (int i = 0; i < 12 && QApplication::focusWidget() != control; ++i)
                press(screen.root->view(), before ? Qt::Key_Backtab : Qt::Key_Tab,
                    before ? Qt::ShiftModifier : Qt::NoModifier);
            if (QApplication::focusWidget() != control)
                return "Tab never reached it";
            for (Qt::Key key : keys)
                press(screen.root->view(), key);
            return outcome(screen);
        };
    };
    // On the map's screen, from the map itself (Tab from the button before it).
    const auto onMap = [](QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys,
                           std::function<std::string(uitest::MapScreen&)> outcome) {
        return [=](const DeviceProfile& profile) -> std::string {
            uitest::MapScreen screen(profile);
            press(screen.map, Qt::Key_Tab);
            if (screen.focus() != "map")
                return "Tab never reached the map";
            screen.owner.gestureMoves = 0; // the moves the keys make, not the map's first camera
            for (const auto& [key, modifiers] : keys)
                press(screen.map, key, modifiers);
            return outcome(screen);
        };
    };
    const auto logged = [](ControlsScreen& s) { return s.log.join(' ').toStdString(); };
    const auto sliderAt = [](ControlsScreen& s) { return std::to_string(int(std::lround(s.slider->value()))); };
    const auto mapLogged = [](uitest::MapScreen& s) { return s.owner.log.join(", ").toStdString() + " | " + s.focus(); };
    const auto mapCamera = [](uitest::MapScreen& s) {
        return s.camera() + " | moves " + std::to_string(s.owner.gestureMoves) + " | " + s.focus();
    };
    const QList<Case> cases = {
        { "button by Space and Return", onControls([](ControlsScreen& s) { return s.button; },
                                            { Qt::Key_Space, Qt::Key_Return }, logged),
            "button button" },
        { "bar button by Return", onControls([](ControlsScreen& s) { return s.barButtons().last(); }, { Qt::Key_Return }, logged),
            "done" },
        { "switch by Space", onControls([](ControlsScreen& s) { return s.toggle; }, { Qt::Key_Space },
                                 [](ControlsScreen& s) { return s.log.join(' ').toStdString() + (s.toggle->isOn() ? " on" : " off"); }),
            "switch on" },
        { "segments by Right, Right, Right, Left",
            onControls([](ControlsScreen& s) { return s.segments; }, { Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left },
                [](ControlsScreen& s) {
                    return s.log.join(' ').toStdString() + " at " + std::to_string(s.segments->selectedSegmentIndex());
                }),
            "segment segment segment at 1" },
        { "slider by Right, Left, Left, Page Up",
            onControls([](ControlsScreen& s) { return s.slider; }, { Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_PageUp },
                sliderAt),
            "118" },
        { "slider to its ends by Home and End", onControls([](ControlsScreen& s) { return s.slider; }, { Qt::Key_Home }, sliderAt),
            "0" },
        { "rows by Down past those made, Up, Return",
            onControls([](ControlsScreen& s) { return s.readingOrder.at(5); },
                { Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up,
                    Qt::Key_Return, Qt::Key_Space },
                [](ControlsScreen& s) {
                    std::string out;
                    for (int row : s.rows.chosen)
                        out += std::to_string(row) + " ";
                    out += nameOf(QApplication::focusWidget()).toStdString();
                    if (s.list->contentOffset().y() <= 0.0)
                        out += ", the list never moved to the row";
                    if (QApplication::focusWidget()->visibleRegion().isEmpty())
                        out += ", the row is out of sight";
                    return out;
                }),
            "5 5 platform::TableViewCell row5" },
        { "map's pins by Tab, then Right, Down, Left in reading order",
            onMap({ { Qt::Key_Tab, {} }, { Qt::Key_Right, {} }, { Qt::Key_Down, {} }, { Qt::Key_Left, {} } },
                [](uitest::MapScreen& s) { return s.focus(); }),
            "pin B" },
        { "map's pin by Return and Space, Escape closing what it opened",
            onMap({ { Qt::Key_Tab, {} }, { Qt::Key_End, {} }, { Qt::Key_Return, {} }, { Qt::Key_Escape, {} },
                      { Qt::Key_Space, {} }, { Qt::Key_Escape, {} }, { Qt::Key_Escape, {} } },
                mapLogged),
            "tap D, close D, tap D, close D | map" },
        { "map itself by the arrows and Page Down, which pan",
            onMap({ { Qt::Key_Right, {} }, { Qt::Key_Up, {} }, { Qt::Key_PageDown, {} } }, mapCamera),
            "moved 45,350 zoom 13 | moves 3 | map" },
        { "map itself by + and −, which zoom", onMap({ { Qt::Key_Plus, Qt::ShiftModifier }, { Qt::Key_Plus, Qt::KeypadModifier },
                                                      { Qt::Key_Minus, {} } },
                                                  mapCamera),
            "moved 0,0 zoom 14 | moves 3 | map" },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            EXPECT_EQ(c.run(device.profile), c.expected);
        }
    }
}

namespace {

// A screen of two buttons, the first of which deletes (marked so) where `firstDeletes`; a form where `withFields`:
// two fields under the buttons.
class ButtonsScreen : public ViewController
{
public:
    bool firstDeletes = false;
    bool withFields = false;
    Button* first = nullptr;
    Button* second = nullptr;

protected:
    void viewDidLoad() override
    {
        view()->setBackgroundColor(Qt::white);
        first = new Button(firstDeletes ? "Delete" : "First", Button::Type::system, view());
        first->setObjectName("first");
        first->setFrame(QRectF(20, 120, 160, 34));
        if (firstDeletes)
            HardwareKeys::markDestructive(first);
        second = new Button("Second", Button::Type::system, view());
        second->setObjectName("second");
        second->setFrame(QRectF(20, 180, 160, 34));
        for (Button* button : { first, second }) {
            button->addTarget(ControlEvent::touchUpInside, [this, button](Control*) { pressed << button->objectName(); });
            button->show();
        }
        if (withFields) {
            fieldAt(view(), QRectF(20, 240, 280, 34), "nameField");
            fieldAt(view(), QRectF(20, 300, 280, 34), "mailField");
        }
    }

public:
    QStringList pressed;
};

// What holds the focus, a field's editor named as its field.
QString focusName()
{
    QWidget* focused = QApplication::focusWidget();
    for (QWidget* w = focused; w; w = w->parentWidget()) {
        if (dynamic_cast<TextInput*>(w))
            return nameOf(w);
    }
    return nameOf(focused);
}

} // namespace

// Where the focus is once a screen, a sheet or a pushed screen appears, and where it goes once it closes: on its
// field given the caret, else its first control of the content (not the bar's Back or Close, not one that
// deletes); back on the control that opened it (pressed by the keys or clicked) once the closing screen has
// gone from the display (never while it still shows over it), or the screen's first control where the opener
// went meanwhile. Before, a screen without a field caret left the focus nowhere, and a closed one left it there.
TEST(HardwareKeys, AScreenThatAppearsTakesTheFocusAndGivesItBackToItsOpenerAsItCloses)
{
    struct Case
    {
        const char* name;
        bool byClick; // the opener clicked, the focus elsewhere; else pressed by Space where the focus is
        std::function<ViewController*(ControlsScreen&)> open; // returns what it showed
        std::string appearsOn;
        std::function<void(ControlsScreen&)> whileOpen;
        std::function<QWidget*(ControlsScreen&)> closesOn; // none: where the focus goes back is not read
    };
    // A sheet of two buttons in a stack of its own.
    const auto sheetOfButtons = [](ControlsScreen& s) -> ViewController* {
        auto* sheet = new ButtonsScreen;
        auto* navigation = new NavigationController(sheet);
        navigation->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        s.root->present(navigation, true);
        return sheet;
    };
    const QList<Case> cases = {
        { "a pushed screen whose first button deletes", false,
            [](ControlsScreen& s) {
                auto* pushed = new ButtonsScreen;
                pushed->firstDeletes = true;
                s.root->navigationController()->pushViewController(pushed, true);
                return pushed;
            },
            "platform::Button second", {}, [](ControlsScreen& s) { return s.button; } },
        { "a sheet of buttons, opened by a click", true,
            sheetOfButtons,
            "platform::Button first", {}, [](ControlsScreen& s) { return s.button; } },
        { "a sheet that gives its field the caret", false,
            [](ControlsScreen& s) {
                auto* sheet = new CaretOnAppearScreen;
                sheet->setModalPresentationStyle(ModalPresentationStyle::formSheet);
                s.root->present(sheet, true);
                return sheet;
            },
            "platform::TextField caretField", {}, [](ControlsScreen& s) { return s.button; } },
        { "a form of buttons and fields: its first button, no field begun", false,
            [](ControlsScreen& s) -> ViewController* {
                auto* form = new ButtonsScreen;
                form->withFields = true;
                auto* navigation = new NavigationController(form);
                navigation->setModalPresentationStyle(ModalPresentationStyle::formSheet);
                s.root->present(navigation, true);
                return form;
            },
            "platform::Button first", {}, [](ControlsScreen& s) { return s.button; } },
        { "a sheet whose opener went while it stood", false,
            sheetOfButtons,
            "platform::Button first", [](ControlsScreen& s) { s.button->hide(); },
            [](ControlsScreen& s) { return s.toggle; } },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ": " + c.name);
            ControlsScreen screen(device.profile, Qt::white);
            // As the screen itself appeared: its first control, not its bar's Close.
            ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == screen.button; }, 2000))
                << "the screen appeared with the focus on " << focusName().toStdString();
            QPointer<ViewController> shown;
            screen.button->addTarget(ControlEvent::touchUpInside, [&](Control*) { shown = c.open(screen); });
            AnimationClock::setMode(AnimationClock::Mode::realTime);
            if (c.byClick) {
                press(screen.root->view(), Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), screen.toggle);
                uitest::click(screen.button);
            } else {
                press(screen.root->view(), Qt::Key_Space);
            }
            ASSERT_TRUE(testsupport::waitUntil([&] { return shown && focusName().toStdString() == c.appearsOn; }, 5000))
                << "appeared with the focus on " << focusName().toStdString();
            EXPECT_EQ(screen.log.join(' ').toStdString(), "button");
            if (c.whileOpen)
                c.whileOpen(screen);
            // Closed as its bar's Back or Close, or its own dismissal, animated in real time: the focus comes back
            // only once it has gone from the display.
            QPointer<QWidget> closing = shown->navigationController() && shown->navigationController() != screen.root->navigationController()
                ? static_cast<QWidget*>(shown->navigationController()->view())
                : static_cast<QWidget*>(shown->view());
            if (shown->navigationController() == screen.root->navigationController())
                screen.root->navigationController()->popViewController(true);
            else
                shown->dismiss(true);
            if (!c.closesOn) {
                testsupport::waitUntil([&] { return !closing || !closing->isVisible(); }, 5000);
                AnimationClock::setMode(AnimationClock::Mode::instant);
                TextInput::endEditing(nullptr, true);
                uitest::ScreenFixture::settle();
                continue;
            }
            bool early = false;
            const bool back = testsupport::waitUntil([&] {
                QWidget* focused = QApplication::focusWidget();
                const bool stillShows = closing && closing->isVisible() && closing->window() == screen.fixture.screen.get();
                if (stillShows && focused && focused != focused->window() && !closing->isAncestorOf(focused))
                    early = true;
                return !stillShows && focused == c.closesOn(screen);
            }, 5000);
            AnimationClock::setMode(AnimationClock::Mode::instant);
            EXPECT_TRUE(back) << "closed with the focus on " << focusName().toStdString();
            EXPECT_FALSE(early) << "the focus went back under the screen while it still showed";
            EXPECT_EQ(screen.log.join(' ').toStdString(), "button") << "a key pressed something more";
        }
    }
}

// A key sent the moment a screen stands meets the focus that screen places, as a key sent once that focus shows:
// Space presses the same button at once or later, however fast the machine. Before, the focus was placed at the
// wait's next look, a hundredth of a second on, and a key sent sooner (a fast machine's test) reached no control
// where a slow machine's reached the placed one.
TEST(HardwareKeys, AKeySentAsAScreenStandsMeetsTheFocusItPlaces)
{
    struct Case
    {
        const char* name;
        bool pushed; // else presented as a sheet
        bool firstDeletes;
        const char* pressed;
    };
    const QList<Case> cases = {
        { "a pushed screen", true, false, "first" },
        { "a pushed screen whose first button deletes", true, true, "second" },
        { "a sheet", false, false, "first" },
    };
    for (const OnDevice& device : devices()) {
        for (const Case& c : cases) {
            for (const bool atOnce : { true, false }) {
                SCOPED_TRACE(std::string(device.name) + ": " + c.name + (atOnce ? ", the key at once" : ", the key later"));
                ControlsScreen screen(device.profile, Qt::white);
                auto* shown = new ButtonsScreen;
                shown->firstDeletes = c.firstDeletes;
                if (c.pushed) {
                    screen.root->navigationController()->pushViewController(shown, false);
                } else {
                    shown->setModalPresentationStyle(ModalPresentationStyle::formSheet);
                    screen.root->present(shown, false);
                }
                if (!atOnce)
                    ASSERT_TRUE(testsupport::waitUntil([] { return HardwareKeys::focusSettled(); }, 3000));
                press(shown->view(), Qt::Key_Space);
                EXPECT_EQ(shown->pressed.join(' ').toStdString(), c.pressed);
                EXPECT_TRUE(screen.log.isEmpty()) << "pressed under it: " << screen.log.join(' ').toStdString();
            }
        }
    }
}

namespace {

// A sheet that begins its field as it is made: the field has the caret before the sheet stands.
class CaretAtOnceScreen : public ViewController
{
public:
    TextField* field = nullptr;

protected:
    void viewDidLoad() override { field = fieldAt(view(), QRectF(20, 120, 280, 34), "caretAtOnce"); }
    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        field->becomeFirstResponder();
    }
};

// A screen of nothing the keys can take but its bar's Back.
class EmptyScreen : public ViewController
{
protected:
    void viewDidLoad() override { view()->setBackgroundColor(Qt::white); }
};

} // namespace

// Where the focus goes when the screen on top does not come to stand as one screen over another: a sheet closed
// while it was still coming in gives the focus back to its opener; a screen shown inside the one on top (a
// pane's, a panel's) while the focus is on nothing takes it to its first control, and leaves a focus the user
// put elsewhere where it is; a screen with no control but its bar's Back puts it there, where Return does not
// press it (Space does). Before, the first left the focus on nothing (the sheet never counted as a screen the
// keys were on, so nothing was given back), the second left it on nothing (the screen on top, the container,
// had not changed) and so did the third.
TEST(HardwareKeys, TheFocusFollowsASheetClosedAsItCameAScreenShownInsideTheTopOneAndABarOnlyScreen)
{
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        {
            ControlsScreen screen(device.profile, Qt::white);
            ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::focusWidget() == screen.button; }, 2000));
            QPointer<CaretAtOnceScreen> sheet;
            screen.button->addTarget(ControlEvent::touchUpInside, [&](Control*) {
                sheet = new CaretAtOnceScreen;
                sheet->setModalPresentationStyle(ModalPresentationStyle::formSheet);
                screen.root->present(sheet, true);
            });
            AnimationClock::setMode(AnimationClock::Mode::realTime);
            press(screen.root->view(), Qt::Key_Space);
            ASSERT_TRUE(sheet);
            ASSERT_TRUE(sheet->isBeingPresented()) << "the sheet stood at once";
            EXPECT_TRUE(sheet->field->isEditing());
            QPointer<QWidget> closing = sheet->view();
            sheet->dismiss(true);
            const bool back = testsupport::waitUntil([&] {
                return (!closing || !closing->isVisible()) && QApplication::focusWidget() == screen.button;
            }, 5000);
            AnimationClock::setMode(AnimationClock::Mode::instant);
            EXPECT_TRUE(back) << "closed with the focus on " << focusName().toStdString();
            uitest::ScreenFixture::settle();
        }
        {
            ControlsScreen screen(device.profile, Qt::white);
            uitest::fromNoFocus();
            const auto showInside = [&](const QRectF& frame) {
                auto* pane = new ButtonsScreen;
                screen.root->addChild(pane);
                pane->view()->setFrame(frame);
                screen.root->view()->addSubview(pane->view());
                pane->didMove(screen.root);
                return pane;
            };
            ButtonsScreen* pane = showInside(QRectF(0, 340, 180, 240));
            EXPECT_TRUE(testsupport::waitUntil([&] {
                return HardwareKeys::focusSettled() && QApplication::focusWidget() == pane->first;
            }, 3000)) << "a screen shown inside put the focus on " << focusName().toStdString();
            // The user's focus stays where a key put it as another one comes.
            press(screen.root->view(), Qt::Key_Tab);
            QPointer<QWidget> chosen = QApplication::focusWidget();
            ASSERT_EQ(chosen, pane->second);
            ButtonsScreen* other = showInside(QRectF(180, 340, 180, 240));
            EXPECT_TRUE(testsupport::waitUntil([&] { return HardwareKeys::focusSettled() && other->isAppeared(); }, 3000));
            EXPECT_EQ(QApplication::focusWidget(), chosen.data()) << "the focus went to " << focusName().toStdString();
        }
        {
            ControlsScreen screen(device.profile, Qt::white);
            auto* empty = new EmptyScreen;
            screen.root->navigationController()->pushViewController(empty, false);
            NavigationBar* bar = screen.root->navigationController()->navigationBar();
            ASSERT_TRUE(testsupport::waitUntil([&] {
                return HardwareKeys::focusSettled() && QApplication::focusWidget() == bar->backButtonView();
            }, 3000)) << "a screen of its Back alone put the focus on " << focusName().toStdString();
            press(QApplication::focusWidget(), Qt::Key_Return);
            uitest::ScreenFixture::settle();
            EXPECT_EQ(screen.root->navigationController()->topViewController(), empty) << "Return took the Back put there";
            press(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_TRUE(testsupport::waitUntil([&] { return screen.root->navigationController()->topViewController() == screen.root; }, 3000))
                << "Space pressed no Back";
            uitest::ScreenFixture::settle();
        }
    }
}

// Where Tab goes as the screen changes under the focus, and which controls the order holds, on a screen of each
// control: a focused control that leaves the order (faded out, hidden) hands the next Tab on to the one after its
// place, not back to the screen's first (a drop-down closing under its row, a row made again); a control under an
// opaque view laid over it takes no focus, as a click reaches the view; and a tall control beside a column reads
// before the column, whose controls read from its top down. Before, the first two went round to the bar's Close
// and to the covered slider, and the column was read as one row, its lower control (further left) first.
TEST(HardwareKeys, TheOrderFollowsWhatTheScreenShowsAsItChangesUnderTheFocus)
{
    const auto focused = [] { return nameOf(QApplication::focusWidget()).toStdString(); };
    for (const OnDevice& device : devices()) {
        SCOPED_TRACE(device.name);
        {
            ControlsScreen screen(device.profile, Qt::white);
            const auto tab = [&] { press(screen.root->view(), Qt::Key_Tab); };
            ASSERT_EQ(QApplication::focusWidget(), screen.button);
            screen.button->setAlpha(0);
            uitest::ScreenFixture::settle();
            tab();
            EXPECT_EQ(focused(), nameOf(screen.toggle).toStdString()) << "from a control faded out under the focus";
            screen.toggle->hide();
            uitest::ScreenFixture::settle();
            tab();
            EXPECT_EQ(focused(), nameOf(screen.segments).toStdString()) << "from a control hidden under the focus";
            // A focus cleared on purpose starts again from the first stop.
            QApplication::focusWidget()->clearFocus();
            tab();
            EXPECT_EQ(QApplication::focusWidget(), screen.barButtons().first());
        }
        {
            // A bar made again while one of its buttons holds the focus (its item changed: a title, a button set
            // again, as a screen does when an answer comes in) keeps it on the button made for the same item, ring
            // and all. Before, the button went and the focus with it, and the next Tab went on from nowhere.
            ControlsScreen screen(device.profile, Qt::white);
            NavigationItem* item = screen.root->navigationItem();
            BarButtonItem* done = item->rightBarButtonItems().value(0);
            ASSERT_TRUE(done);
            // From the first control of the content, where the screen put the focus, back to the bar's Done.
            const auto tab = [&] { press(screen.root->view(), Qt::Key_Tab); };
            press(screen.root->view(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(nameOf(QApplication::focusWidget()).toStdString(), nameOf(screen.barButtons().value(1)).toStdString());
            QPointer<QWidget> before = QApplication::focusWidget();
            item->setTitle(QStringLiteral("Another title"));
            item->setRightBarButtonItem(done);
            testsupport::settle(); // the old buttons' deletion and the ring's update
            EXPECT_FALSE(before) << "the bar made its buttons again";
            ASSERT_EQ(screen.barButtons().size(), 2);
            EXPECT_EQ(QApplication::focusWidget(), screen.barButtons().value(1)) << "the focus went to " << focused();
            EXPECT_TRUE(FocusRing::showsAround(screen.barButtons().value(1)));
            tab();
            EXPECT_EQ(focused(), nameOf(screen.button).toStdString()) << "Tab goes on from the button made again";
            press(screen.root->view(), Qt::Key_Tab, Qt::ShiftModifier);
            press(screen.root->view(), Qt::Key_Return);
            EXPECT_EQ(screen.log.value(screen.log.size() - 1), QStringLiteral("done"));
        }
        {
            ControlsScreen screen(device.profile, Qt::white);
            auto* cover = new View(screen.root->view());
            cover->setBackgroundColor(Qt::white);
            cover->setFrame(screen.slider->frame().adjusted(-4, -4, 4, 4));
            cover->show();
            cover->raise();
            QStringList passed;
            ASSERT_TRUE(uitest::tabUntil([&](Qt::Key key, Qt::KeyboardModifiers m) { press(screen.root->view(), key, m); },
                [&] { return QApplication::focusWidget() == screen.segments; }, passed, 8));
            press(screen.root->view(), Qt::Key_Tab);
            EXPECT_TRUE(screen.field->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == screen.field)
                << "Tab reached " << focused() << " under the opaque view";
        }
        {
            // A button whose middle lies past the window's edge and whose part that shows lies under an opaque
            // view: a click on what shows of it reaches the view. Before, the middle outside the window hit
            // nothing, and the button was taken for one a click reaches.
            ControlsScreen screen(device.profile, Qt::white);
            View* view = screen.root->view();
            auto* peeking = new Button("Peeking", Button::Type::system, view);
            peeking->setObjectName(QStringLiteral("peeking"));
            peeking->setFrame(QRectF(20, view->height() - 20, 120, 60));
            peeking->addTarget(ControlEvent::touchUpInside, [&screen](Control*) { screen.log << "peeking"; });
            auto* cover = new View(view);
            cover->setBackgroundColor(Qt::white);
            cover->setFrame(QRectF(0, view->height() - 40, view->width(), 40));
            peeking->show();
            cover->show();
            cover->raise();
            uitest::ScreenFixture::settle();
            ASSERT_FALSE(peeking->visibleRegion().isEmpty());
            const QList<QWidget*> order = HardwareKeys::focusOrder(view);
            EXPECT_FALSE(order.contains(peeking)) << "the button under the opaque view takes the focus";
        }
        {
            ControlsScreen screen(device.profile, Qt::white);
            uitest::fromNoFocus();
            for (QWidget* w : screen.readingOrder)
                w->hide();
            screen.list->hide();
            View* view = screen.root->view();
            auto* tall = new Button("Tall", Button::Type::system, view);
            tall->setFrame(QRectF(20, 100, 100, 200));
            auto* upper = new Button("Upper", Button::Type::system, view);
            upper->setFrame(QRectF(200, 210, 100, 30));
            auto* lower = new Button("Lower", Button::Type::system, view);
            lower->setFrame(QRectF(150, 260, 100, 30));
            tall->setObjectName(QStringLiteral("tall"));
            upper->setObjectName(QStringLiteral("upper"));
            lower->setObjectName(QStringLiteral("lower"));
            for (Button* b : { tall, upper, lower }) {
                b->addTarget(ControlEvent::touchUpInside, [&screen](Control*) { screen.log << "pressed"; });
                b->show();
            }
            uitest::ScreenFixture::settle();
            QList<QWidget*> expected = screen.barButtons();
            expected << tall << upper << lower;
            for (qsizetype i = 0; i < expected.size(); ++i) {
                press(view, Qt::Key_Tab);
                EXPECT_EQ(focused(), nameOf(expected.at(i)).toStdString()) << "Tab " << i;
            }
        }
    }
}

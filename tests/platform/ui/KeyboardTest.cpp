#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <tuple>

using namespace platform;
using uitest::ScreenFixture;

namespace {
struct KeyboardLog
{
    QList<Notification> received;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(QString(), [this](const Notification& n) {
        if (n.name.startsWith("Keyboard"))
            received.append(n);
    });
    QStringList names() const
    {
        QStringList result;
        for (const Notification& n : received)
            result << n.name;
        return result;
    }
};
} // namespace

TEST(Keyboard, FocusOnANumberFieldShowsItsPadAndFocusElsewhereHides)
{
    struct Case
    {
        const char* name;
        DeviceProfile profile;
        double height;
    };
    DeviceProfile plainPhone = DeviceProfile::phone();
    plainPhone.hasNotch = false;
    const QList<Case> cases = {
        { "notched phone", DeviceProfile::phone(), 336 },
        { "phone", plainPhone, 291 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture fixture(c.profile);
        auto* root = new ViewController;
        fixture.show(root);
        // A number field: the one input that brings keys up (its drawn pad).
        auto* number = new TextField(root->view());
        number->setKeyboardType(KeyboardType::numberPad);
        number->setFrame(QRectF(20, 100, 200, 36));
        QLineEdit* field = number->lineEdit();
        auto* button = new QPushButton("Go", root->view());
        button->setGeometry(20, 200, 80, 36);
        button->setFocusPolicy(Qt::StrongFocus);
        number->show();
        button->show();
        fixture.screen->show();
        fixture.screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        // Activation may have focused the field already; start from the button.
        button->setFocus();
        ScreenFixture::settle();
        ASSERT_FALSE(Keyboard::shared().isVisible());

        KeyboardLog log;
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(log.names(), (QStringList { Keyboard::willShowNotification, Keyboard::willChangeFrameNotification }));
        ASSERT_FALSE(log.received.isEmpty());
        const QVariantMap info = log.received.first().userInfo;
        const QSizeF screen = Device::current().screenSize();
        EXPECT_EQ(info.value(Keyboard::frameEndKey).toRectF(),
            QRectF(0, screen.height() - c.height, screen.width(), c.height));
        EXPECT_EQ(info.value(Keyboard::frameBeginKey).toRectF().top(), screen.height());
        EXPECT_DOUBLE_EQ(info.value(Keyboard::animationDurationKey).toDouble(), 0.25);
        EXPECT_EQ(info.value(Keyboard::animationCurveKey).toInt(), 7);
        EXPECT_TRUE(Keyboard::shared().isVisible());

        // Moving between inputs keeps it up; the did-notifications follow on the clock.
        ScreenFixture::settle();
        log.received.clear();
        button->setFocus();
        EXPECT_EQ(log.names(), (QStringList { Keyboard::willHideNotification, Keyboard::willChangeFrameNotification }));
        EXPECT_EQ(log.received.first().userInfo.value(Keyboard::frameEndKey).toRectF().top(), screen.height());
        EXPECT_FALSE(Keyboard::shared().isVisible());
        EXPECT_EQ(Keyboard::shared().frame().top(), screen.height());
        ScreenFixture::settle();
        fixture.screen->hide();
    }
}

// This machine is typed on with the desktop's keyboard, on the phone as on the tablet: a text input takes the focus
// with no keyboard coming up, so no screen moves its bars and fields from under the pointer; a number field brings
// up its drawn pad, the frame screens keep clear of; text after it takes the pad down again.
TEST(Keyboard, OnEitherDeviceOnlyANumberFieldBringsItsPadUp)
{
    for (const auto& [name, profile, padHeight] : { std::tuple { "phone", DeviceProfile::phone(), 336.0 },
             std::tuple { "tablet", DeviceProfile::tablet(), 398.0 } }) {
        SCOPED_TRACE(name);
        ScreenFixture fixture(profile);
        auto* root = new ViewController;
        fixture.show(root);
        auto* line = new QLineEdit(root->view());
        line->setGeometry(20, 100, 200, 36);
        auto* text = new TextField(root->view());
        text->setFrame(QRectF(20, 150, 200, 36));
        auto* view = new TextView(root->view());
        view->setFrame(QRectF(20, 200, 200, 80));
        auto* number = new TextField(root->view());
        number->setKeyboardType(KeyboardType::decimalPad);
        number->setFrame(QRectF(20, 300, 200, 36));
        auto* button = new QPushButton("Go", root->view());
        button->setGeometry(20, 400, 80, 36);
        button->setFocusPolicy(Qt::StrongFocus);
        for (QWidget* w : std::initializer_list<QWidget*> { line, text, view, number, button })
            w->show();
        fixture.screen->show();
        fixture.screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
        button->setFocus();
        ScreenFixture::settle();
        ASSERT_FALSE(Keyboard::shared().isVisible());

        KeyboardLog log;
        for (QWidget* input : std::initializer_list<QWidget*> { line, text, view }) {
            uitest::click(input);
            ScreenFixture::settle();
            EXPECT_TRUE(input->hasFocus() || input->isAncestorOf(QApplication::focusWidget()));
        }
        EXPECT_EQ(log.names(), QStringList());
        EXPECT_FALSE(Keyboard::shared().isVisible());

        uitest::click(number);
        ScreenFixture::settle();
        ASSERT_TRUE(Keyboard::shared().isVisible());
        ASSERT_FALSE(log.received.isEmpty());
        EXPECT_EQ(log.received.first().name, Keyboard::willShowNotification);
        EXPECT_EQ(log.received.first().userInfo.value(Keyboard::frameEndKey).toRectF().height(), padHeight);

        log.received.clear();
        uitest::click(text);
        ScreenFixture::settle();
        EXPECT_FALSE(Keyboard::shared().isVisible());
        ASSERT_FALSE(log.received.isEmpty());
        EXPECT_EQ(log.received.first().name, Keyboard::willHideNotification);
        TextInput::endEditing(nullptr, true);
        ScreenFixture::settle();
        fixture.screen->hide();
    }
}

TEST(Keyboard, TextViewsCountAndReadOnlyOnesDoNot)
{
    QTextEdit editable;
    QTextEdit readOnly;
    readOnly.setReadOnly(true);
    QLineEdit disabled;
    disabled.setEnabled(false);
    QLabel label;
    QWidget custom;
    custom.setProperty("platformTextInput", true);
    EXPECT_TRUE(Keyboard::isTextInput(&editable));
    EXPECT_TRUE(Keyboard::isTextInput(editable.viewport()));
    EXPECT_FALSE(Keyboard::isTextInput(&readOnly));
    EXPECT_FALSE(Keyboard::isTextInput(&disabled));
    EXPECT_FALSE(Keyboard::isTextInput(&label));
    EXPECT_FALSE(Keyboard::isTextInput(nullptr));
    EXPECT_TRUE(Keyboard::isTextInput(&custom));
}

TEST(Keyboard, TestsCanPostTheNotificationsThemselves)
{
    ScreenFixture fixture;
    if (Keyboard::shared().isVisible())
        Keyboard::shared().simulateHide();
    ScreenFixture::settle();
    KeyboardLog log;
    Keyboard::shared().simulateShow(QRectF(0, 500, 390, 344), 0.3, 7);
    Keyboard::shared().simulateFrameChange(QRectF(0, 480, 390, 364));
    ScreenFixture::settle();
    Keyboard::shared().simulateHide();
    ScreenFixture::settle();
    EXPECT_EQ(log.names(),
        (QStringList { Keyboard::willShowNotification, Keyboard::willChangeFrameNotification,
            Keyboard::willChangeFrameNotification, Keyboard::didChangeFrameNotification, Keyboard::willHideNotification,
            Keyboard::willChangeFrameNotification, Keyboard::didHideNotification,
            Keyboard::didChangeFrameNotification }));
    EXPECT_EQ(log.received.at(2).userInfo.value(Keyboard::frameBeginKey).toRectF(), QRectF(0, 500, 390, 344));
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

// A text field or text view begins editing when tapped or asked to, never because its window became
// active; and a table whose row still edits ends that editing while it is whole, so a screen reading
// the table on the keyboard's notification finds every row in place.
TEST(Keyboard, FieldsEditOnlyWhenTappedOrAskedAndATableEndsItsEditingWhileWhole)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* root = new ViewController;
    fixture.show(root);
    auto* field = new TextField(root->view());
    field->setKeyboardType(KeyboardType::numberPad);
    field->setFrame(QRectF(20, 100, 200, 36));
    auto* notes = new TextView(root->view());
    notes->setFrame(QRectF(20, 200, 200, 80));
    fixture.screen->show();
    fixture.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
    ScreenFixture::settle();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(notes->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());

    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    field->resignFirstResponder();
    ScreenFixture::settle();

    auto* table = new TableView(QRectF(0, 300, 390, 300), TableView::Style::plain, root->view());
    table->show();
    auto* rowField = new TextField(table);
    rowField->setKeyboardType(KeyboardType::numberPad);
    rowField->setFrame(QRectF(20, 20, 200, 36));
    rowField->show();
    ASSERT_TRUE(rowField->becomeFirstResponder());
    ASSERT_TRUE(Keyboard::shared().isVisible());
    int visibleRowsRead = -1;
    QPointer<TableView> watched(table);
    ObserverToken token
        = NotificationCenter::defaultCenter().addObserver(Keyboard::willHideNotification, [&](const Notification&) {
              if (watched)
                  visibleRowsRead = int(watched->indexPathsForVisibleRows().size());
          });
    delete table;
    EXPECT_EQ(visibleRowsRead, 0);
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

namespace {
// A screen as the app's forms are: a table whose rows hold fields, and keyboard observers of both kinds (one
// for its view, one registered for its lifetime) that read what they are given.
class KeyboardScreen : public ViewController
{
public:
    struct Heard
    {
        int changes = 0;
        int owned = 0;
        QList<QPointer<QWidget>> responders;
        QList<QPointF> origins;
    };
    explicit KeyboardScreen(Heard* heard)
        : m_heard(heard)
    {
    }
    TableView* table = nullptr;
    TextField* rowField = nullptr;

protected:
    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        table = new TableView(QRectF(0, 300, 390, 300), TableView::Style::plain, view());
        rowField = new TextField(table->contentView());
        rowField->setKeyboardType(KeyboardType::numberPad);
        rowField->setFrame(QRectF(20, 40, 200, 36));
        Heard* heard = m_heard;
        TableView* rows = table;
        m_token = Keyboard::observe(view(), [heard, rows](const KeyboardTransition& change) {
            ++heard->changes;
            heard->responders.append(change.responder);
            // What a form does with its responder: where it lies in the rows.
            if (change.responder)
                heard->origins.append(rows->contentView()->convertPointFrom(QPointF(0, 0), change.responder));
        });
        NotificationCenter::defaultCenter().addObserver(
            this, Keyboard::willHideNotification, [heard, rows](const Notification&) {
                ++heard->owned;
                // Reading its own parts, as a screen does.
                heard->origins.append(rows->contentView()->pos());
            });
    }

private:
    Heard* m_heard;
    ObserverToken m_token;
};
} // namespace

// A screen's keyboard observer sees the responder only where it lies inside the screen (a field of a prompt
// laid beside or over the screen is not the screen's), and no observer of a screen is called once the screen
// has begun to go, although its field ending its editing in that teardown brings the keyboard down.
TEST(Keyboard, AScreensObserversSeeOnlyTheirOwnResponderAndHearNothingWhileTheScreenGoes)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* root = new ViewController;
    fixture.show(root);
    KeyboardScreen::Heard heard;
    auto* screen = new KeyboardScreen(&heard);
    QPointer<KeyboardScreen> alive(screen);
    root->addChild(screen);
    root->view()->addSubview(screen->view());
    screen->view()->setFrame(QRectF(0, 0, 390, 700));
    screen->didMove(root);
    // The prompt's field: in the same window, outside the screen's view.
    auto* prompt = new TextField(root->view());
    prompt->setKeyboardType(KeyboardType::numberPad);
    prompt->setFrame(QRectF(20, 720, 300, 36));
    prompt->show();
    screen->view()->show();
    screen->table->show();
    screen->rowField->show();
    fixture.screen->show();
    fixture.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
    ScreenFixture::settle();
    if (Keyboard::shared().isVisible())
        Keyboard::shared().simulateHide();
    heard = {};

    uitest::click(prompt);
    ASSERT_TRUE(prompt->isEditing());
    ASSERT_TRUE(Keyboard::shared().isVisible());
    ASSERT_GE(heard.changes, 1) << "the screen hears the keyboard come up for the prompt";
    EXPECT_EQ(Keyboard::responderIn(screen->view()), nullptr);
    for (const QPointer<QWidget>& responder : heard.responders)
        EXPECT_EQ(responder, nullptr) << "the prompt's field is not the screen's";

    // Into the screen's own row.
    prompt->resignFirstResponder();
    ScreenFixture::settle();
    heard = {};
    uitest::click(screen->rowField);
    ASSERT_TRUE(screen->rowField->isEditing());
    ASSERT_GE(heard.changes, 1);
    EXPECT_EQ(heard.responders.last(), screen->rowField);
    ASSERT_FALSE(heard.origins.isEmpty());
    EXPECT_EQ(heard.origins.last(), QPointF(20, 40));
    EXPECT_EQ(Keyboard::responderIn(screen->view()), screen->rowField);
    EXPECT_EQ(Keyboard::responderIn(screen->table), screen->rowField);

    // The screen goes while its row edits: the keyboard goes down, and neither observer is called.
    KeyboardLog log;
    heard = {};
    delete screen;
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_TRUE(log.names().contains(Keyboard::willHideNotification));
    EXPECT_EQ(heard.changes, 0);
    EXPECT_EQ(heard.owned, 0);
    EXPECT_TRUE(heard.origins.isEmpty());
}

// As on the devices, the frame the keyboard comes up with takes in the bar the edited input shows above it; a text
// input, which brings no keys up, shows its bar at the foot of the screen, as a device with a hardware keyboard
// does, and the frame is the bar alone.
TEST(Keyboard, TheFrameTakesInTheEditedInputsAccessoryBar)
{
    ScreenFixture fixture(DeviceProfile::phone());
    auto* root = new ViewController;
    fixture.show(root);
    auto* plain = new TextField(root->view());
    plain->setKeyboardType(KeyboardType::numberPad);
    plain->setFrame(QRectF(20, 100, 200, 36));
    auto* barred = new TextField(root->view());
    barred->setKeyboardType(KeyboardType::numberPad);
    barred->setFrame(QRectF(20, 160, 200, 36));
    auto* bar = new View;
    bar->resize(390, 50);
    barred->setInputAccessoryView(bar);
    auto* barredText = new TextView(root->view());
    barredText->setFrame(QRectF(20, 220, 200, 80));
    auto* textBar = new View;
    textBar->resize(390, 44);
    barredText->setInputAccessoryView(textBar);
    for (QWidget* w : std::initializer_list<QWidget*> { plain, barred, barredText })
        w->show();
    fixture.screen->show();
    fixture.screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.screen.get()));
    ScreenFixture::settle();
    if (Keyboard::shared().isVisible())
        Keyboard::shared().simulateHide();
    ScreenFixture::settle();

    KeyboardLog log;
    // The end frame of the last will-change-frame notification.
    const auto lastEnd = [&log]() -> std::optional<QRectF> {
        for (qsizetype i = log.received.size() - 1; i >= 0; --i)
            if (log.received.at(i).name == Keyboard::willChangeFrameNotification)
                return log.received.at(i).userInfo.value(Keyboard::frameEndKey).toRectF();
        return std::nullopt;
    };
    uitest::click(plain);
    ASSERT_TRUE(lastEnd());
    EXPECT_EQ(*lastEnd(), Keyboard::shared().shownFrame());
    log.received.clear();
    uitest::click(barred);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(lastEnd()) << "moving to a field with a bar changes the frame";
    const QRectF end = *lastEnd();
    EXPECT_EQ(end.top(), Keyboard::shared().shownFrame().top() - 50);
    EXPECT_EQ(end.bottom(), Keyboard::shared().shownFrame().bottom());
    EXPECT_EQ(bar->mapTo(fixture.screen.get(), QPoint(0, 0)).y(), int(end.top()));

    log.received.clear();
    uitest::click(barredText);
    ASSERT_TRUE(textBar->isVisible());
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(lastEnd()) << "a text view's bar is the frame";
    const QSizeF screen = Device::current().screenSize();
    EXPECT_EQ(*lastEnd(), QRectF(0, screen.height() - 44, screen.width(), 44));
    EXPECT_EQ(textBar->mapTo(fixture.screen.get(), QPoint(0, 0)).y(), int(screen.height() - 44));
    EXPECT_TRUE(Keyboard::shared().isVisible());
    TextInput::endEditing(nullptr, true);
    ScreenFixture::settle();
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

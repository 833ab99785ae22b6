// What a screen reader hears of the platform's views: each kind's role, name, press action and states through
// Qt's accessibility interfaces, the screen on top alone showing, and the events a reader follows.
#include "platform/map/CameraPosition.h"
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include "support/AccessibleTree.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Serves as the table's data source and its delegate at once, so one object both supplies the
// three rows and records which of them were chosen.
struct Rows : TableViewDataSource, TableViewDelegate
{
    // Paths are appended in the order the rows are chosen and repeats are kept, so comparing the
    // whole list also catches a press delivered twice.
    QList<IndexPath> chosen;
    int numberOfSections(TableView*) override { return 1; }
    int numberOfRows(TableView*, int) override { return 3; }
    // The identifier must match the one the form registers with the table. Both labels are set on
    // every call, because a dequeued cell may have served another row before.
    TableViewCell* cellForRow(TableView* t, const IndexPath& p) override
    {
        auto* cell = t->dequeueReusableCell("row", p);
        cell->textLabel()->setText(QStringLiteral("12 Main St %1").arg(p.row));
        // The row number is added to 500, so row 1 reads "$501,000" and the rows stay distinct in
        // both of their labels.
        cell->detailTextLabel()->setText(QStringLiteral("$%1,000").arg(500 + p.row));
        return cell;
    }
    void didSelectRow(TableView*, const IndexPath& p) override { chosen << p; }
};

// A form of every kind of control, as a screen builds it.
class Form : public ViewController
{
public:
    // The pointers stay null until viewDidLoad has run, so tests take the form from showForm and
    // not from the constructor.
    Button* save = nullptr;
    Button* send = nullptr;
    Label* caption = nullptr;
    TextField* email = nullptr;
    TextField* password = nullptr;
    Switch* toggle = nullptr;
    Slider* slider = nullptr;
    SegmentedControl* segments = nullptr;
    View* chip = nullptr;
    TableView* table = nullptr;
    // The table is handed the address of this member as source and delegate, so the rows have to
    // live as long as the table may ask them for anything; being part of the form sees to that.
    Rows rows;
    // Each count is raised by one control's own action. Tests expect exactly 1 after a press,
    // which fails both when the action never ran and when it ran twice.
    int saved = 0, sent = 0, chipTaps = 0, toggled = 0;

protected:
    // The frames matter to the names as well as to the layout. The caption spans y 60 to 80 and
    // the email field starts at 82, right under it, while the password field starts at 130 with no
    // caption of its own and is expected to be called by its placeholder alone.
    void viewDidLoad() override
    {
        setTitle(QStringLiteral("SIGN IN"));
        View* v = view();
        save = new Button(QStringLiteral("SAVE"));
        save->setFrame(QRectF(10, 10, 100, 40));
        save->addTarget(ControlEvent::touchUpInside, [this](Control*) { ++saved; });
        // This button is left without an accessible name on purpose: the first test expects a
        // finding about its glyph. Tests that want an empty list of findings have to name it
        // first.
        send = new Button(Button::Type::custom);
        send->setTitle(QStringLiteral("➜"));
        send->setFrame(QRectF(120, 10, 40, 40));
        send->addTarget(ControlEvent::touchUpInside, [this](Control*) { ++sent; });
        caption = new Label(QStringLiteral("EMAIL"));
        caption->setFrame(QRectF(10, 60, 200, 20));
        email = new TextField;
        email->setFrame(QRectF(10, 82, 300, 34));
        email->setPlaceholder(QStringLiteral("name@example.com"));
        password = new TextField;
        password->setFrame(QRectF(10, 130, 300, 34));
        password->setPlaceholder(QStringLiteral("Password"));
        password->setSecureTextEntry(true);
        toggle = new Switch;
        toggle->setFrame(QRectF(10, 180, 51, 31));
        toggle->setAccessibilityLabel(QStringLiteral("Open houses only"));
        toggle->addTarget(ControlEvent::valueChanged, [this](Control*) { ++toggled; });
        slider = new Slider;
        slider->setFrame(QRectF(10, 220, 300, 34));
        // The maximum is in place before the value is set, so 4 lies below it whatever range a new
        // slider starts with.
        slider->setMaximumValue(10);
        slider->setValue(4);
        slider->setAccessibilityLabel(QStringLiteral("Radius"));
        segments = new SegmentedControl({ QStringLiteral("SALE"), QStringLiteral("RENT") });
        segments->setFrame(QRectF(10, 260, 200, 30));
        segments->setSelectedSegmentIndex(0);
        // The chip is a plain view given no role and no name. What a reader learns of it has to
        // come from the tap recognizer attached to it and the label inside it.
        chip = new View(QRectF(220, 260, 90, 30));
        auto* chipText = new Label(QStringLiteral("Waterfront"), chip);
        chipText->setFrame(QRectF(0, 0, 90, 30));
        chip->addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer&) { ++chipTaps; }));
        table = new TableView(QRectF(0, 300, 390, 300));
        // The cell class is registered before the data source is set, so the identifier is known
        // by the time the table first asks for a row.
        table->registerCellClass<TableViewCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        for (QWidget* w :
            QList<QWidget*> { save, send, caption, email, password, toggle, slider, segments, chip, table })
            v->addSubview(w);
    }
};

// A fresh form as the first screen of a stack shown in `ui`.
Form* showForm(uitest::ScreenFixture& ui)
{
    // The form goes into the navigation controller, which is handed to the fixture, so callers
    // hold a plain pointer that is good only while the fixture keeps that stack. Its controls are
    // ready to use on return.
    auto* form = new Form;
    ui.show(new NavigationController(form));
    ui.screen->show();
    return form;
}

// Used wherever a test needs an object's interface. An ASSERT cannot stand in a function that
// returns a value, so a missing interface is recorded as a failure and null is handed back, which
// canPress accepts.
QAccessibleInterface* of(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_TRUE(iface);
    return iface;
}

// False for a null interface, for one without actions and for one whose actions do not include a
// press. It asks afresh on each call, so the same interface can answer yes at first and no once
// its button is disabled.
bool canPress(QAccessibleInterface* iface)
{
    return iface && iface->actionInterface()
        && iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// A failed ASSERT leaves this helper but not the test that called it, so the caller's next check
// still runs. Settling before the return lets callers check the effect of the press straight away.
void press(QAccessibleInterface* iface)
{
    ASSERT_TRUE(canPress(iface));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    uitest::ScreenFixture::settle();
}

} // namespace

// Each profile gets its own fixture and form, so counts and selections start over. Within one pass
// the order matters: a control is pressed before it is disabled, and the chosen rows add up from
// one press to the next.
TEST(Accessibility, EachKindOfViewHasItsRoleItsNameItsPressActionAndItsStates)
{
    for (const auto& profile : { DeviceProfile::phone(), DeviceProfile::tablet() }) {
        uitest::ScreenFixture ui(profile);
        Form* form = showForm(ui);
        // Layout is forced here so that neither the walk through the tree nor the later requests
        // for cells depend on when the table would have laid itself out.
        form->table->layoutIfNeeded();

        // The icon's button says nothing of itself until it is given its word.
        const QStringList before = accessibletree::findings(ui.screen.get());
        EXPECT_TRUE(before.join(u'\n').contains(QStringLiteral("cannot name: button \"➜\"")))
            << before.join(u'\n').toStdString();
        // With the name given, the whole list must be empty, which shows that the glyph was the
        // one complaint about this form and that every other control is named well enough as
        // built.
        Accessibility::setName(form->send, QStringLiteral("Send"));
        const QStringList after = accessibletree::findings(ui.screen.get());
        EXPECT_TRUE(after.isEmpty()) << after.join(u'\n').toStdString();

        QAccessibleInterface* screen = of(ui.screen.get());
        EXPECT_EQ(screen->role(), QAccessible::Window);
        // Nothing names the window directly: the text is the title the form gave itself in
        // viewDidLoad.
        EXPECT_EQ(screen->text(QAccessible::Name), QStringLiteral("SIGN IN"));

        QAccessibleInterface* save = of(form->save);
        EXPECT_EQ(save->role(), QAccessible::Button);
        EXPECT_EQ(save->text(QAccessible::Name), QStringLiteral("SAVE"));
        press(save);
        EXPECT_EQ(form->saved, 1);
        press(of(form->send));
        EXPECT_EQ(form->sent, 1);
        // The interface fetched before the change is used again after it, so its state and its
        // actions have to be read from the button at the time of asking and not kept from the
        // first query.
        form->save->setEnabled(false);
        EXPECT_TRUE(save->state().disabled);
        EXPECT_FALSE(canPress(save));

        QAccessibleInterface* caption = of(form->caption);
        EXPECT_EQ(caption->role(), QAccessible::StaticText);
        EXPECT_EQ(caption->text(QAccessible::Name), QStringLiteral("EMAIL"));

        // A field is Qt's own line edit, named by the caption above it and its placeholder; a secure one is a
        // password field; the focus the tree reports is the keyboard's.
        QAccessibleInterface* email = nullptr;
        QAccessibleInterface* fieldView = of(form->email);
        // The text field is a view around a line edit, so the editable element is looked for among
        // its children by role and not by position. The ASSERT after the loop stops the test
        // before a null result could be used.
        for (int i = 0; i < fieldView->childCount(); ++i) {
            if (fieldView->child(i)->role() == QAccessible::EditableText)
                email = fieldView->child(i);
        }
        ASSERT_TRUE(email);
        QAccessibleInterface* password = nullptr;
        QAccessibleInterface* passwordView = of(form->password);
        for (int i = 0; i < passwordView->childCount(); ++i) {
            if (passwordView->child(i)->role() == QAccessible::EditableText)
                password = passwordView->child(i);
        }
        ASSERT_TRUE(password);
        EXPECT_EQ(email->text(QAccessible::Name), QStringLiteral("EMAIL, name@example.com"));
        uitest::click(form->email);
        // Keyboard focus is made certain first. If the window never got it, the test stops here
        // and does not blame the accessibility state for it.
        ASSERT_TRUE(form->email->lineEdit()->hasFocus());
        EXPECT_TRUE(email->state().focused);
        EXPECT_FALSE(password->state().focused);
        EXPECT_EQ(password->text(QAccessible::Name), QStringLiteral("Password"));
        EXPECT_TRUE(password->state().passwordEdit);

        // A switch is checked or not, and a press turns it.
        QAccessibleInterface* toggle = of(form->toggle);
        EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
        EXPECT_EQ(toggle->text(QAccessible::Name), QStringLiteral("Open houses only"));
        EXPECT_TRUE(toggle->state().checkable);
        EXPECT_FALSE(toggle->state().checked);
        // The switch starts off, so one press must turn it on. The count shows that the press also
        // reached the valueChanged handler, as well as altering the switch.
        press(toggle);
        EXPECT_TRUE(form->toggle->isOn());
        EXPECT_TRUE(toggle->state().checked);
        EXPECT_EQ(form->toggled, 1);

        QAccessibleInterface* slider = of(form->slider);
        EXPECT_EQ(slider->role(), QAccessible::Slider);
        ASSERT_TRUE(slider->valueInterface());
        EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 4);
        EXPECT_DOUBLE_EQ(slider->valueInterface()->maximumValue().toDouble(), 10);
        // Writing through the value interface must move the real slider: it goes from 4 to 7,
        // inside its maximum of 10.
        slider->valueInterface()->setCurrentValue(7.0);
        EXPECT_FLOAT_EQ(form->slider->value(), 7);

        // A segmented control's segments are tabs, the chosen one selected; a press chooses.
        QAccessibleInterface* segments = of(form->segments);
        EXPECT_EQ(segments->role(), QAccessible::PageTabList);
        ASSERT_EQ(segments->childCount(), 2);
        QAccessibleInterface* rent = segments->child(1);
        EXPECT_EQ(rent->role(), QAccessible::PageTab);
        EXPECT_EQ(rent->text(QAccessible::Name), QStringLiteral("RENT"));
        EXPECT_TRUE(segments->child(0)->state().selected);
        EXPECT_FALSE(rent->state().selected);
        // Readers walk the tree both ways, so child, index and parent must agree. The parent is
        // compared by pointer, which means a segment has to return the very interface that the
        // query for the control gave.
        EXPECT_EQ(segments->indexOfChild(rent), 1);
        EXPECT_EQ(rent->parent(), segments);
        press(rent);
        EXPECT_EQ(form->segments->selectedSegmentIndex(), 1);
        EXPECT_TRUE(segments->child(1)->state().selected);

        // A view with a tap of its own is a button named by what it shows.
        QAccessibleInterface* chip = of(form->chip);
        EXPECT_EQ(chip->role(), QAccessible::Button);
        EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("Waterfront"));
        press(chip);
        EXPECT_EQ(form->chipTaps, 1);

        // A list and its rows: a row reads its whole text, in reading order, and a press chooses it.
        QAccessibleInterface* list = of(form->table);
        EXPECT_EQ(list->role(), QAccessible::List);
        // The path is section 0, row 1. The row's expected name joins its main and detail texts
        // with a comma, here "12 Main St 1" and "$501,000".
        TableViewCell* cell = form->table->cellForRow({ 0, 1 });
        ASSERT_TRUE(cell);
        QAccessibleInterface* row = of(cell);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("12 Main St 1, $501,000"));
        press(row);
        EXPECT_EQ(form->rows.chosen, QList<IndexPath> { IndexPath(0, 1) });
        EXPECT_TRUE(row->state().selected);
        // A row that does not highlight is chosen by a tap all the same (the results' rows open their listing
        // so): a reader presses it too. The list says nothing of its rows at once; each row says itself.
        EXPECT_TRUE(list->text(QAccessible::Name).isEmpty()) << list->text(QAccessible::Name).toStdString();
        TableViewCell* plain = form->table->cellForRow({ 0, 2 });
        ASSERT_TRUE(plain);
        plain->setSelectionStyle(TableViewCell::SelectionStyle::none);
        EXPECT_TRUE(accessibletree::findings(ui.screen.get()).isEmpty())
            << accessibletree::findings(ui.screen.get()).join(u'\n').toStdString();
        press(of(plain));
        // This is the second row pressed, hence index 1. QList::value returns a default path when
        // the entry is missing, so a press that chose nothing fails the comparison without reading
        // past the end.
        EXPECT_EQ(form->rows.chosen.value(1), IndexPath(0, 2));
    }
}

TEST(Accessibility, OnlyTheScreenOnTopReportsItselfShowingAndTheScreenIsNamedByIt)
{
    for (const auto& profile : { DeviceProfile::phone(), DeviceProfile::tablet() }) {
        uitest::ScreenFixture ui(profile);
        Form* form = showForm(ui);
        Accessibility::setName(form->send, QStringLiteral("Send"));
        QAccessibleInterface* save = of(form->save);
        // A check of the starting state, so that the later change to invisible is known to come
        // from the sheet.
        EXPECT_FALSE(save->state().invisible);

        auto* sheet = new ViewController;
        sheet->setTitle(QStringLiteral("ADD CLIENT"));
        auto* close = new Button(QStringLiteral("Close"));
        close->setFrame(QRectF(10, 10, 80, 40));
        // The dismissal is asked of the inner controller, although the navigation controller
        // around it is what was presented. The checks after the press show that it brings the
        // first screen back.
        close->addTarget(ControlEvent::touchUpInside, [sheet](Control*) { sheet->dismiss(false); });
        sheet->view()->addSubview(close);
        form->present(new NavigationController(sheet), false);
        uitest::ScreenFixture::settle();

        EXPECT_TRUE(save->state().invisible);
        EXPECT_TRUE(of(form->table)->state().invisible);
        EXPECT_FALSE(of(close)->state().invisible);
        // The title belongs to the controller inside the navigation controller, so the window's
        // name has to be found through the container.
        EXPECT_EQ(of(ui.screen.get())->text(QAccessible::Name), QStringLiteral("ADD CLIENT"));
        const QStringList found = accessibletree::findings(ui.screen.get());
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();

        press(of(close));
        // After the press the checks turn to the form and the window alone, since the sheet may be
        // gone along with its button.
        EXPECT_FALSE(save->state().invisible);
        EXPECT_EQ(of(ui.screen.get())->text(QAccessible::Name), QStringLiteral("SIGN IN"));
    }
}

TEST(Accessibility, AReaderHearsValuesSelectionsCheckedStatesAndTheScreenOnTopChange)
{
    uitest::ScreenFixture ui;
    Form* form = showForm(ui);
    form->table->layoutIfNeeded();

    // Two lists filled together: the same index in both describes one event. Type and object are
    // copied out because the event itself is only lent to the observer for the call.
    QList<QAccessible::Event> heard;
    QList<QObject*> heardFrom;
    Accessibility::setEventObserverForTesting([&](QAccessibleEvent& event) {
        heard << event.type();
        heardFrom << event.object();
    });
    // The observer is set after the form is built, so its construction is not recorded. Each call
    // makes a real change, such as the slider from 4 to 3 or the segment from 0 to 1, because
    // setting an equal value might announce nothing.
    form->slider->setValue(3);
    form->segments->setSelectedSegmentIndex(1);
    form->toggle->setOn(true);
    form->table->selectRow({ 0, 0 }, false);
    // Looks for the type and the sender at the same index. Searching the lists separately would
    // accept a type from one object and a sender from another event. Order and repeats do not
    // matter.
    const auto told = [&](QAccessible::Event type, QObject* from) {
        for (int i = 0; i < heard.size(); ++i) {
            if (heard.at(i) == type && heardFrom.at(i) == from)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(told(QAccessible::ValueChanged, form->slider));
    EXPECT_TRUE(told(QAccessible::Selection, form->segments));
    EXPECT_TRUE(told(QAccessible::StateChanged, form->toggle));
    EXPECT_TRUE(told(QAccessible::StateChanged, form->table->cellForRow({ 0, 0 })));

    auto* sheet = new ViewController;
    sheet->setTitle(QStringLiteral("ADD CLIENT"));
    form->present(sheet, false);
    uitest::ScreenFixture::settle();
    EXPECT_TRUE(told(QAccessible::NameChanged, ui.screen.get()));
    EXPECT_TRUE(told(QAccessible::ObjectShow, sheet->view()));

    // The observer holds references to local lists, so it must be removed before they go out of
    // scope.
    Accessibility::setEventObserverForTesting({});
}

TEST(Accessibility, APromptOnTopIsAnAlertNamedByItsTitleAndTheScreenUnderItIsNotRead)
{
    for (const auto& profile : { DeviceProfile::phone(), DeviceProfile::tablet() }) {
        uitest::ScreenFixture ui(profile);
        Form* form = showForm(ui);
        Accessibility::setName(form->send, QStringLiteral("Send"));

        // A screen's own prompt: an alert with its title, else its message.
        auto* prompt = new ViewController;
        Accessibility::setRole(prompt->view(), Accessibility::Role::alert);
        // No title is set yet, so the alert is expected to read this message as its name. Once
        // setName supplies a title further down, the title takes its place.
        prompt->view()->setAccessibleDescription(QStringLiteral("The search could not be saved."));
        auto* ok = new Button(QStringLiteral("OK"));
        ok->setFrame(QRectF(10, 10, 80, 40));
        ok->addTarget(ControlEvent::touchUpInside, [prompt](Control*) { prompt->dismiss(false); });
        prompt->view()->addSubview(ok);
        // This style keeps the form visible beneath the prompt, so hiding it from the reader
        // cannot simply follow from the widget being hidden.
        prompt->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
        form->present(prompt, false);
        uitest::ScreenFixture::settle();
        QAccessibleInterface* alert = of(prompt->view());
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), QStringLiteral("The search could not be saved."));
        Accessibility::setName(prompt->view(), QStringLiteral("UNABLE TO SAVE"));
        EXPECT_EQ(alert->text(QAccessible::Name), QStringLiteral("UNABLE TO SAVE"));
        // The prompt's controller has no title, so the window takes its name from the one given to
        // the prompt's view.
        EXPECT_EQ(of(ui.screen.get())->text(QAccessible::Name), QStringLiteral("UNABLE TO SAVE"));
        // The screen under an over-full-screen prompt still shows to the eye, but not to the reader: its views
        // say so and what they hold is left out.
        EXPECT_TRUE(form->save->isVisible());
        EXPECT_TRUE(of(form->save)->state().invisible);
        EXPECT_EQ(of(form->table)->childCount(), 0);
        const QStringList found = accessibletree::findings(ui.screen.get());
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
        press(of(ok));
        // Dismissing the prompt must give the form back to the reader, not just leave it on show.
        EXPECT_FALSE(of(form->save)->state().invisible);
    }
}

TEST(Accessibility, ATabIsSelectedWhenChosenAndNeverReadAsDisabledForTakingNoTap)
{
    uitest::ScreenFixture ui(DeviceProfile::phone());
    Form* form = showForm(ui);
    Accessibility::setName(form->send, QStringLiteral("Send"));
    auto* bar = new View(QRectF(0, 600, 390, 48));
    Accessibility::setRole(bar, Accessibility::Role::tabBar);
    Accessibility::setName(bar, QStringLiteral("Views"));
    QList<Button*> tabs;
    // Starts at 0, the tab already selected, so only a press that reaches the second tab can
    // change it to 1.
    int chosen = 0;
    for (int i = 0; i < 2; ++i) {
        auto* tab = new Button(Button::Type::system, bar);
        // Two tabs of 195 fill the bar's 390: the first starts at x 0, the second at 195.
        tab->setFrame(QRectF(i * 195, 0, 195, 48));
        Accessibility::setRole(tab, Accessibility::Role::tab);
        Accessibility::setName(tab, i == 0 ? QStringLiteral("List") : QStringLiteral("Map"));
        // The index is captured by value because the loop variable is gone by the time the tab is
        // pressed, while the shared result is captured by reference.
        tab->addTarget(ControlEvent::touchUpInside, [&chosen, i](Control*) { chosen = i; });
        tabs << tab;
    }
    form->view()->addSubview(bar);
    // The chosen tab takes no tap, as a shell's does.
    tabs[0]->setSelected(true);
    tabs[0]->setUserInteractionEnabled(false);
    QList<QAccessible::Event> kinds;
    QList<QObject*> from;
    Accessibility::setEventObserverForTesting([&](QAccessibleEvent& event) {
        kinds << event.type();
        from << event.object();
    });
    EXPECT_EQ(of(bar)->role(), QAccessible::PageTabList);
    QAccessibleInterface* list = of(tabs[0]);
    QAccessibleInterface* map = of(tabs[1]);
    EXPECT_EQ(list->role(), QAccessible::PageTab);
    EXPECT_TRUE(list->state().selectable);
    EXPECT_TRUE(list->state().selected);
    EXPECT_FALSE(list->state().disabled);
    EXPECT_TRUE(map->state().selectable);
    EXPECT_FALSE(map->state().selected);
    EXPECT_FALSE(map->state().disabled);
    press(map);
    EXPECT_EQ(chosen, 1);
    // The tab's action only notes its index, and these are plain buttons with no group behind
    // them, so the selection is moved by hand.
    tabs[0]->setSelected(false);
    tabs[1]->setSelected(true);
    EXPECT_TRUE(map->state().selected);
    EXPECT_FALSE(list->state().selected);
    // The reader hears both changes of selection.
    EXPECT_TRUE(from.contains(tabs[0]) && from.contains(tabs[1]));
    EXPECT_TRUE(kinds.contains(QAccessible::StateChanged));
    // A tab that takes no tap and is not the chosen one is disabled.
    tabs[0]->setUserInteractionEnabled(false);
    // This tab has refused taps since before the first checks, when it was selected and not
    // reported as disabled. Losing the selection is what makes the difference.
    EXPECT_TRUE(list->state().disabled);
    Accessibility::setEventObserverForTesting({});
    EXPECT_TRUE(accessibletree::findings(ui.screen.get()).isEmpty())
        << accessibletree::findings(ui.screen.get()).join(u'\n').toStdString();
}

// A map is a list of the pins that show, each a row named by its marker's title (a cluster "12 listings", one
// listing its address and price), which a press taps; a title given later is what the reader hears next.
TEST(Accessibility, AMapsPinsAreRowsNamedByTheirTitlesAndAPressTapsOne)
{
    uitest::ScreenFixture ui(DeviceProfile::phone());
    Form* form = showForm(ui);
    Accessibility::setName(form->send, QStringLiteral("Send"));
    auto* map = new map::MapView;
    map->setFrame(QRectF(0, 300, 390, 300));
    form->view()->addSubview(map);
    // A local variable is also called map here. Lookup before :: passes over variables, so
    // map::Coordinate still finds the namespace.
    const map::Coordinate centre { 40.74, -73.99 };
    map->model().setCamera(map::CameraPosition(centre, 16));
    // Set outright so that the pins are exposed to the reader whatever the model's default is.
    map->model().setAccessibilityElementsHidden(false);
    // Records the markers by address, so a press can be matched to the exact marker even where two
    // share a position.
    struct Taps : map::MapModelDelegate
    {
        QList<map::Marker*> tapped;
        bool mapDidTapMarker(map::MapModel&, map::Marker& marker) override
        {
            tapped << &marker;
            return true;
        }
    } taps;
    map->model().setDelegate(&taps);
    // Holding the shared pointers here keeps the markers alive for the whole test, so the raw
    // pointers recorded by the delegate stay valid to compare.
    QList<std::shared_ptr<map::Marker>> markers;
    // The second pin is 0.001 degrees north of the centre and shows with the first. The third is
    // 0.74 degrees south and 3.99 degrees east, well off the picture.
    for (const auto& [at, title] : { std::pair { centre, QStringLiteral("12 listings") },
             std::pair { map::Coordinate { 40.7410, -73.9900 }, QStringLiteral("1 listing") },
             std::pair { map::Coordinate { 40.0, -70.0 }, QStringLiteral("far away") } }) {
        auto marker = map::Marker::markerWithPosition(at);
        marker->setTitle(title);
        auto* icon = new View(QRectF(0, 0, 30, 50));
        marker->setIconView(icon);
        marker->setMap(&map->model());
        markers << marker;
    }
    map->layoutIfNeeded();
    uitest::ScreenFixture::settle();
    QAccessibleInterface* pins = of(map);
    EXPECT_EQ(pins->role(), QAccessible::List);
    EXPECT_EQ(pins->text(QAccessible::Name), QStringLiteral("Map"));
    // Asks for the children anew on each call and keeps the list items only, so other children of
    // the map do not disturb the comparison. The order of the names counts.
    auto heard = [&] {
        QStringList names;
        for (int i = 0; i < pins->childCount(); ++i) {
            if (QAccessibleInterface* pin = pins->child(i); pin && pin->role() == QAccessible::ListItem)
                names << pin->text(QAccessible::Name);
        }
        return names;
    };
    // The pin off the map's picture is not read.
    EXPECT_EQ(heard(), (QStringList { QStringLiteral("12 listings"), QStringLiteral("1 listing") }));
    markers[1]->setTitle(QStringLiteral("12 Main St #3B, $500,000"));
    // No layout or settling comes between the new title and this check, so the name has to be read
    // from the marker when asked.
    EXPECT_EQ(heard(), (QStringList { QStringLiteral("12 listings"), QStringLiteral("12 Main St #3B, $500,000") }));
    QAccessibleInterface* listing = nullptr;
    for (int i = 0; i < pins->childCount(); ++i)
        if (pins->child(i)->text(QAccessible::Name).startsWith(QStringLiteral("12 Main")))
            listing = pins->child(i);
    ASSERT_TRUE(listing);
    press(listing);
    EXPECT_EQ(taps.tapped, QList<map::Marker*> { markers[1].get() });
    // A pin under another at the same spot (a building's listings): its press is its own, not the top one's.
    auto over = map::Marker::markerWithPosition(map::Coordinate { 40.7410, -73.9900 });
    over->setTitle(QStringLiteral("12 Main St #9F, $700,000"));
    // The icon has the same size and position as the one beneath and so covers it. A press passed
    // on as a tap at that point could land on this pin.
    over->setIconView(new View(QRectF(0, 0, 30, 50)));
    over->setMap(&map->model());
    map->layoutIfNeeded();
    uitest::ScreenFixture::settle();
    taps.tapped.clear();
    // Cleared so that the ASSERT below proves the pin was found again after the new layout and is
    // not satisfied by the earlier interface.
    listing = nullptr;
    // The longer prefix is needed now: "12 Main" would fit both pins at this spot, and the loop
    // keeps the last match.
    for (int i = 0; i < pins->childCount(); ++i)
        if (pins->child(i)->text(QAccessible::Name).startsWith(QStringLiteral("12 Main St #3B")))
            listing = pins->child(i);
    ASSERT_TRUE(listing);
    press(listing);
    EXPECT_EQ(taps.tapped, QList<map::Marker*> { markers[1].get() }) << "the pin on top took the press";
    // The delegate is a local declared after the fixture, so it is destroyed first. Detaching it
    // keeps the model from holding a dead pointer while the screen is torn down.
    map->model().setDelegate(nullptr);
}

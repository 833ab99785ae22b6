// Every screen and every field on both devices, tried as a user would: for the phone and the landscape tablet,
// and for a guest, a client and an agent, each screen the app builds is opened in the running shell the way
// the app opens it (pushed on the phone's stack or presented over it; on the tablet a modal over the dimmed
// panes or a screen in the inspector pane; the screens that other screens open, such as a listing's contact
// form or tag editor, through their opener), and then every text field and text view on it takes a click at
// its place on the window (a field out of sight first scrolled into reach by the wheel over its list; a screen
// that shows a field only once the user has done something on it, first brought there the same way: a shape
// drawn on the custom boundary map, a discussion chosen in the tablet's discussions) and the keys of each of
// the inputs below, a Return, a Tab and a click into another field; the screen is then left by its own way
// out (back, X, cancel, a click on the backdrop), and once more while a field is still editing. A crash, a
// field that takes no focus or no keys, a key that lands in another field, a screen that cannot be left or a
// screen's view alive after it went fails; the table printed at the end of each device and role shows what
// was visited, so a screen that was never reached shows too.
#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/PropertiesContainerViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "Veltmoor/Views/VeltmoorCheckBox.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "platform/map/MapView.h"
#include "platform/net/HttpActivity.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Device.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDialog.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiActivity.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include "support/PostedWork.h"
#include "support/StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

const QString demoPassword = QStringLiteral("crawler-demo-password");

enum class Device { phone, tablet };
enum class Role { guest, client, broker };
const char* deviceName(Device device) { return device == Device::phone ? "phone" : "tablet"; }
const char* roleName(Role role) { return role == Role::guest ? "guest" : role == Role::client ? "Client" : "Broker"; }
// The demo account a role signs in with; none for a guest.
QString demoEmail(Role role)
{
    return role == Role::client ? QStringLiteral("client@veltmoor.example")
        : role == Role::broker  ? QStringLiteral("agent@veltmoor.example")
                                : QString();
}

// A tag on a building for the signed-in demo account, so that its tag lists and the tag editor have one to open.
void tagABuilding(testsupport::StandInServer& server, const QString& token)
{
    const QJsonObject body { { "tag", QJsonObject { { "type", "Building" }, { "id", 1 },
                                          { "tags", QJsonArray { QStringLiteral("Crawler's picks") } } } } };
    const auto reply = server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
        { { "authorization", token.toUtf8() }, { "Content-Type", "application/json" } });
    EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
}

// With VELTMOOR_CRAWL_DEBUG set the crawler says on the error stream which fields each screen holds, why a
// field was out of reach, where each click went and how each nested screen was reached.
bool crawlDebug()
{
    static const bool on = qEnvironmentVariableIsSet("VELTMOOR_CRAWL_DEBUG");
    return on;
}

// Who reaches a screen.
enum Reach { guest = 1, client = 2, broker = 4, signedIn = client | broker, everyone = guest | client | broker };
bool reaches(int reach, Role role)
{
    return reach & (role == Role::guest ? guest : role == Role::client ? client : broker);
}

// What users type: the crawler types each into every field, the empty value last (the Return, the Tab and the
// click into another field then come on an empty field, which submits nothing).
struct Input
{
    const char* name;
    QString text;
};
const QList<Input>& inputs()
{
    static const QList<Input> list {
        { "digits", QStringLiteral("4815162342") },
        { "letters", QStringLiteral("abcXYZ") },
        { "300 characters", QStringLiteral("Corner lot, park view. ").repeated(14).left(300) },
        { "quotes", QStringLiteral("\"Two\" bedrooms 'near' the park") },
        { "ampersand", QStringLiteral("Smith & Sons") },
        { "percent", QStringLiteral("100% down") },
        { "emoji and right-to-left", QStringLiteral("Home 🏠 בית") },
        { "empty", QString() },
    };
    return list;
}

using uitest::textOf;
bool isEditing(QWidget* input)
{
    if (auto* field = qobject_cast<platform::TextField*>(input))
        return field->isEditing();
    if (auto* view = qobject_cast<platform::TextView*>(input))
        return view->isEditing();
    return false;
}
// A click as a display delivers it: the display gives the window it clicks into the activation, and with it the
// keyboard focus that brings the keyboard up, before the press. Qt's test clicks do not, and the offscreen
// platform gives the activation away while the app runs (the app's window was left without it as the shell
// came up): a click into a field then set it editing with no keyboard shown, so no screen ever moved out of the
// keyboard's way.
void displayClick(const QWidget* widget, std::optional<QPointF> at = std::nullopt)
{
    if (QWindow* window = uitest::windowHandleOf(widget); QGuiApplication::focusWindow() != window) {
        window->requestActivate();
        QTest::qWaitForWindowActive(window, 1000);
    }
    uitest::click(widget, at);
}

platform::KeyboardType keyboardOf(QWidget* input)
{
    if (auto* field = qobject_cast<platform::TextField*>(input))
        return field->keyboardType();
    if (auto* view = qobject_cast<platform::TextView*>(input))
        return view->keyboardType();
    return platform::KeyboardType::standard;
}
QString nameOf(QWidget* input)
{
    QString name;
    if (auto* field = qobject_cast<platform::TextField*>(input)) {
        name = field->accessibilityIdentifier();
        if (name.isEmpty())
            name = field->placeholder();
    }
    if (name.isEmpty())
        name = input->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(input->metaObject()->className());
    return name;
}
// A text holding half of a character that needs two UTF-16 units.
bool brokenSurrogates(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (text.at(i).isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

// Every text field and editable text view in `root`.
QList<QWidget*> textInputsIn(QWidget* root)
{
    QList<QWidget*> found;
    if (!root)
        return found;
    for (auto* field : root->findChildren<platform::TextField*>())
        found << field;
    for (auto* view : root->findChildren<platform::TextView*>())
        if (view->isEditable())
            found << view;
    return found;
}
// Visible, enabled and on top at its centre on the window: where a click at its place lands in it.
bool reachable(QWidget* input)
{
    if (!input || !input->isVisible() || !input->isEnabled())
        return false;
    if (auto* view = qobject_cast<platform::View*>(input); view && !view->isUserInteractionEnabled())
        return false;
    QWidget* top = input->window();
    const QPoint at = input->mapTo(top, input->rect().center());
    if (!top->rect().contains(at))
        return false;
    QWidget* hit = top->childAt(at);
    return hit && (hit == input || input->isAncestorOf(hit));
}

// A view that lies over `input` at its centre and paints all of itself (an opaque background): what it covers
// does not show, and a user has nothing there to click.
bool hiddenUnder(QWidget* input)
{
    QWidget* top = input->window();
    const QPoint at = input->mapTo(top, input->rect().center());
    for (QWidget* up = top->rect().contains(at) ? top->childAt(at) : nullptr;
         up && up != input && !up->isAncestorOf(input); up = up->parentWidget())
        if (auto* shown = qobject_cast<platform::View*>(up);
            shown && shown->backgroundColor().alpha() == 255 && shown->alpha() >= 0.99)
            return true;
    return false;
}

// The middle of `view` inside every view round it: a view shows nothing of itself beyond the bounds of those
// it lies in (a row of buttons folded to no height, say).
bool middleShows(QWidget* view)
{
    const QPoint middle = view->rect().center();
    for (QWidget* up = view->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (!up->rect().contains(view->mapTo(up, middle)))
            return false;
    return true;
}

// All of `view`'s height inside what shows of every scrolling list round it that is high enough to show it all
// (the wheel scrolls up and down).
bool shownWhole(QWidget* view)
{
    for (QWidget* up = view->parentWidget(); up; up = up->parentWidget()) {
        auto* scroll = qobject_cast<platform::ScrollView*>(up);
        if (!scroll || !scroll->isScrollEnabled() || scroll->height() < view->height())
            continue;
        const int top = view->mapTo(scroll, QPoint(0, 0)).y();
        if (top < 0 || top + view->height() > scroll->height())
            return false;
    }
    return true;
}

// The view of the screen `root` that lies over `input` at its centre, when a view of the screen's own covers it.
QWidget* coverOf(QWidget* input, QWidget* root)
{
    if (!input || !root || !input->isVisible())
        return nullptr;
    QWidget* top = input->window();
    const QPoint at = input->mapTo(top, input->rect().center());
    QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
    if (!hit || hit == input || input->isAncestorOf(hit) || !root->isAncestorOf(hit))
        return nullptr;
    // The child of the screen's view that holds what took the click.
    QWidget* cover = hit;
    while (cover->parentWidget() && cover->parentWidget() != root && !cover->parentWidget()->isAncestorOf(input))
        cover = cover->parentWidget();
    return cover;
}

// A field out of sight in its scrolling list (below its end or under the keyboard), brought into reach by the
// wheel over the list, a notch at a time, as a user scrolls to it; false when no list around it moves it there.
// `whole`: until all of it shows, not only its middle (a control half cut by its list's edge is scrolled on, as a
// user brings what they are about to press into sight).
bool scrollIntoReach(QWidget* field, const std::function<void()>& settle, bool whole = false)
{
    // What a turn of the wheel sets off may take the field or a list round it away.
    QPointer<QWidget> input(field);
    auto there = [&] { return reachable(input) && (!whole || shownWhole(input)); };
    for (QPointer<QWidget> up = input->parentWidget(); input && up && !there();
         up = up ? up->parentWidget() : nullptr) {
        auto* scroll = qobject_cast<platform::ScrollView*>(up.data());
        if (!scroll || !scroll->isVisible() || !scroll->isScrollEnabled())
            continue;
        for (int notch = 0; notch < 60 && input && !there(); ++notch) {
            const QRect seen = scroll->rect().intersected(QRect(scroll->mapFrom(scroll->window(), QPoint(0, 0)), scroll->window()->size()));
            if (seen.isEmpty())
                break;
            const int fieldY = input->mapTo(scroll, input->rect().center()).y();
            // Towards the field: below the middle of what shows of the list, the content goes up.
            const int delta = fieldY > seen.center().y() ? -120 : 120;
            const QPointF before = scroll->contentOffset();
            QPointer<platform::ScrollView> list(scroll);
            uitest::wheel(scroll, QPointF(seen.center().x(), seen.top() + 8), QPoint(0, delta));
            settle();
            if (!list || list->contentOffset() == before)
                break;
        }
    }
    return input && there();
}

// A button of the screen that closes it, by its title or its name: a close, a cancel, a back.
platform::Button* closeButtonIn(QWidget* root)
{
    static const QStringList words { QStringLiteral("close"), QStringLiteral("cancel"), QStringLiteral("back"),
        QStringLiteral("dismiss"), QStringLiteral("x") };
    for (auto* button : root->findChildren<platform::Button*>()) {
        if (!reachable(button))
            continue;
        for (const QString& said : { button->currentTitle(), button->accessibilityIdentifier(), button->accessibilityLabel(), button->objectName() }) {
            const QString lower = said.trimmed().toLower();
            for (const QString& word : words)
                if (lower == word || (word.size() > 1 && lower.contains(word)))
                    return button;
        }
    }
    return nullptr;
}

// One row of the table: a screen on a device for a role.
struct Row
{
    QString screen;
    QString how;
    int fields = 0;      // text inputs the screen holds
    int reached = 0;     // of those, reachable by a click
    int typed = 0;       // inputs typed (fields × inputs)
    QStringList exits;   // the ways out taken
    QStringList unreached; // fields that show but that no click reaches, nor the wheel brings into reach
    QStringList covered; // fields the screen itself covers with a view of its own, which takes the click
    QString note;
    int controls = 0; // controls a user can press that the screen showed
    int clicked = 0; // of those, clicked at their place
    int disabled = 0; // of those, disabled when reached (not clicked)
    QStringList states; // the states the screen was left in, each with its way out
    int standing = 0; // the states in which the screen was left alone for a second and looked at
    QStringList wheeled; // the lists' filters and section switches changed while the wheel turned them
    QStringList findings; // what a user would see as broken, each once
    QStringList known; // of those, the ones listed as known, with their reason
    qint64 ms = 0; // the screen's time in the pass, as the clock on the wall counts it
    void find(const QString& finding)
    {
        if (!findings.contains(finding))
            findings << finding;
    }
};

// How a screen was opened, and so how it is left.
enum class Way { none, pushed, presented, tabletModal, tabletInspector, prompt };
const char* wayName(Way way)
{
    switch (way) {
    case Way::none: return "-";
    case Way::pushed: return "pushed";
    case Way::presented: return "presented";
    case Way::tabletModal: return "modal";
    case Way::tabletInspector: return "inspector";
    case Way::prompt: return "prompt";
    }
    return "?";
}

struct Opened
{
    QPointer<platform::ViewController> screen;
    Way way = Way::none;
    // The view whose fields are crawled and that must go with the screen (the screen's own view unless set).
    QPointer<QWidget> root;
    // A way out of the screen's own other than the one its opening implies (a prompt's cancel, say).
    std::function<void()> close;
};

// ---- What the crawl is doing, said should the program end under it

// A crash ends the test program, and with it every report gtest would give: the handler says on the error stream
// which device, role, screen, state and control the crawl was at, then lets the signal end the program as before.
char crawlPlace[700] = "starting";
struct sigaction previousHandlers[32];
void setPlace(const QString& place)
{
    qstrncpy(crawlPlace, place.toUtf8().constData(), sizeof crawlPlace);
}
extern "C" void crawlEnded(int signal)
{
    static const char head[] = "\n*** THE PROGRAM ENDED DURING THE CRAWL, at: ";
    [[maybe_unused]] auto a = ::write(2, head, sizeof head - 1);
    [[maybe_unused]] auto b = ::write(2, crawlPlace, std::strlen(crawlPlace));
    [[maybe_unused]] auto c = ::write(2, "\n", 1);
    sigaction(signal, &previousHandlers[signal], nullptr);
    std::raise(signal);
}
void watchForTheEnd()
{
    static const bool installed = [] {
        for (int signal : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL }) {
            struct sigaction handler
            {
            };
            handler.sa_handler = crawlEnded;
            sigemptyset(&handler.sa_mask);
            sigaction(signal, &handler, &previousHandlers[signal]);
        }
        return true;
    }();
    Q_UNUSED(installed);
}

// ---- Controls: what a user can press, and whether pressing it shows anything

// A view a click acts on: a control (a button, a check box's button, a switch, a segmented control, a slider),
// a list's row, or a view with a tap recognizer of its own.
struct Pressable
{
    QPointer<QWidget> view;
    QString key; // the same control on the screen opened again
    QString name; // what the table and a finding call it
};

bool insideTextInput(QWidget* view, QWidget* root)
{
    for (QWidget* up = view; up && up != root; up = up->parentWidget())
        if (qobject_cast<platform::TextField*>(up) || qobject_cast<platform::TextView*>(up))
            return true;
    return false;
}

// A text input's name: its own identifier, or the first one of a view it lies in, with its placeholder.
QString inputName(QWidget* input)
{
    QString name;
    for (QWidget* up = input; up && name.isEmpty(); up = up->parentWidget())
        if (auto* shown = qobject_cast<platform::View*>(up))
            name = shown->accessibilityIdentifier();
    QString placeholder;
    if (auto* field = qobject_cast<platform::TextField*>(input))
        placeholder = field->placeholder();
    if (name.isEmpty())
        name = QString::fromLatin1(input->metaObject()->className());
    return placeholder.trimmed().isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, placeholder.trimmed().left(40));
}

QString pressName(QWidget* view)
{
    if (auto* button = qobject_cast<platform::Button*>(view)) {
        for (const QString& said :
            { button->accessibilityIdentifier(), button->currentTitle(), button->accessibilityLabel() })
            if (!said.trimmed().isEmpty())
                return said.trimmed().left(40);
    }
    if (auto* shown = qobject_cast<platform::View*>(view)) {
        if (!shown->accessibilityIdentifier().isEmpty())
            return shown->accessibilityIdentifier();
        if (!shown->accessibilityLabel().trimmed().isEmpty())
            return shown->accessibilityLabel().trimmed().left(40);
    }
    if (!view->objectName().isEmpty())
        return view->objectName();
    // The text it shows, or that shows beside it (a check box's button over its label, say).
    for (QWidget* at : { view, view->parentWidget() }) {
        if (!at)
            continue;
        if (auto* box = qobject_cast<VeltmoorCheckBox*>(at); box && !box->text.isEmpty())
            return box->text;
        for (auto* label : at->findChildren<platform::Label*>())
            if (label->isVisible() && !label->text().trimmed().isEmpty())
                return label->text().trimmed().simplified().left(40);
    }
    return QString::fromLatin1(view->metaObject()->className());
}

// The state a control shows of itself: a click that changes it is undone by a second click.
QString ownStateOf(QWidget* view)
{
    QString state;
    if (auto* control = qobject_cast<platform::Control*>(view))
        state += control->isSelected() ? QStringLiteral("selected ") : QString();
    if (auto* toggle = qobject_cast<platform::Switch*>(view))
        state += toggle->isOn() ? QStringLiteral("on ") : QStringLiteral("off ");
    if (auto* segments = qobject_cast<platform::SegmentedControl*>(view))
        state += QString::number(segments->selectedSegmentIndex());
    if (auto* row = qobject_cast<platform::TableViewCell*>(view))
        state += row->isSelected() ? QStringLiteral("chosen") : QString();
    if (auto* box = qobject_cast<VeltmoorCheckBox*>(view ? view->parentWidget() : nullptr))
        state += box->checkboxSelected() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* slider = qobject_cast<platform::Slider*>(view))
        state += QString::number(slider->value());
    if (auto* picker = qobject_cast<platform::DatePicker*>(view))
        state += picker->date().toString(Qt::ISODate);
    if (auto* wheels = qobject_cast<platform::PickerView*>(view))
        for (int component = 0; component < wheels->numberOfComponents(); ++component)
            state += QStringLiteral("%1 ").arg(wheels->selectedRow(component));
    return state;
}

// Where a click on a control goes, and where a second one puts back what the first changed (none: at the same
// place). The middle of most; a wheel's row under the one chosen (a click there turns the wheel to it; the one
// above turns it back); a slider's track away from its knob (a click on the knob grabs it; one where the knob
// stood brings it back).
struct PressAt
{
    std::optional<QPointF> press;
    std::optional<QPointF> undo;
};
PressAt pressPlaces(QWidget* view)
{
    platform::PickerView* wheels = qobject_cast<platform::PickerView*>(view);
    if (auto* picker = qobject_cast<platform::DatePicker*>(view))
        wheels = picker->pickerView();
    if (wheels && wheels->numberOfComponents() > 0 && wheels->numberOfRows(0) > 1) {
        const double x = wheels->componentRect(0).center().x();
        const double middle = wheels->height() / 2.0;
        const double step = wheels->rowHeight(0);
        // The row under the chosen one, or over it where the chosen one is the last.
        const double towards = wheels->selectedRow(0) + 1 < wheels->numberOfRows(0) || wheels->wraps(0) ? step : -step;
        return { QPointF(wheels->mapTo(view, QPointF(x, middle + towards).toPoint())),
            QPointF(wheels->mapTo(view, QPointF(x, middle - towards).toPoint())) };
    }
    if (auto* slider = qobject_cast<platform::Slider*>(view)) {
        const QRectF track = slider->trackRect();
        const QPointF knob = slider->thumbRect().center();
        const double quarter = track.left() + track.width() / 4, threeQuarters = track.left() + track.width() * 3 / 4;
        const double x = std::abs(knob.x() - quarter) > std::abs(knob.x() - threeQuarters) ? quarter : threeQuarters;
        return { QPointF(x, track.center().y()), knob };
    }
    return {};
}

// The words of a screen's way out: the crawl takes those when it leaves the screen, not among its controls.
bool isWayOut(QWidget* view)
{
    static const QStringList words { QStringLiteral("close"), QStringLiteral("cancel"), QStringLiteral("back"),
        QStringLiteral("dismiss") };
    auto* button = qobject_cast<platform::Button*>(view);
    if (!button)
        return false;
    for (const QString& said : { button->currentTitle(), button->accessibilityIdentifier(),
             button->accessibilityLabel(), button->objectName() }) {
        const QString lower = said.trimmed().toLower();
        if (lower == QLatin1String("x"))
            return true;
        for (const QString& word : words)
            if (lower.contains(word))
                return true;
    }
    return false;
}

// A view an animation faded out all the way, or inside one: it shows nothing, and a click at its place goes to
// what lies under it.
bool fadedOut(QWidget* view, QWidget* root)
{
    for (QWidget* up = view; up && up != root; up = up->parentWidget())
        if (auto* shown = qobject_cast<platform::View*>(up); shown && shown->alpha() <= 0.01)
            return true;
    return false;
}

// A row its list takes a tap on: one the list's delegate neither keeps from lighting up nor turns away when it is
// chosen (a row of text that only shows, in a list whose other rows open screens, is no control of its own).
bool rowChoosable(platform::TableView* list, platform::TableViewCell* row)
{
    platform::TableViewDelegate* delegate = list->tableDelegate();
    const std::optional<platform::IndexPath> path = list->indexPathForCell(row);
    if (!delegate || !path)
        return true;
    return delegate->shouldHighlightRow(list, *path) && delegate->willSelectRow(list, *path).has_value();
}

// Every view of `root` a user can press, in the order they are laid out in the tree; of a list's rows the first
// three and the last one made (the others are more of the same), of the navigation bar the items other than its
// way out.
QList<Pressable> pressablesIn(QWidget* root, platform::NavigationBar* bar)
{
    QList<Pressable> found;
    if (!root)
        return found;
    QHash<QWidget*, int> rowsOfList;
    QHash<QString, int> ordinals;
    QList<QWidget*> exits;
    if (bar) {
        exits << bar->backButtonView();
        for (auto* view : bar->leftButtonViews())
            exits << view;
    }
    auto take = [&](QWidget* view) {
        const QString name = pressName(view);
        const QString base = QStringLiteral("%1:%2").arg(QString::fromLatin1(view->metaObject()->className()), name);
        found << Pressable { view, QStringLiteral("%1#%2").arg(base).arg(ordinals[base]++), name };
    };
    // Of a list's rows the first three it made, and the one furthest down of the others.
    QHash<QWidget*, QWidget*> lastRowOf;
    auto takeRow = [&](QWidget* list, QWidget* row) {
        if (rowsOfList[list]++ < 3) {
            take(row);
            return;
        }
        QWidget*& last = lastRowOf[list];
        if (!last || row->mapTo(list, QPoint(0, 0)).y() > last->mapTo(list, QPoint(0, 0)).y())
            last = row;
    };
    QList<QWidget*> all = root->findChildren<QWidget*>();
    QList<QWidget*> items;
    if (bar)
        for (auto* view : bar->rightButtonViews()) {
            items << view;
            if (!root->isAncestorOf(bar))
                all << view << view->findChildren<QWidget*>();
        }
    for (QWidget* view : all) {
        if (items.contains(view) && view->isVisible()) {
            // A bar item: a button of the bar's own, named by what it says.
            take(view);
            continue;
        }
        if (!view->isVisible() || fadedOut(view, root) || insideTextInput(view, root) || isWayOut(view))
            continue;
        bool exit = false;
        for (QWidget* way : exits)
            if (way && (way == view || way->isAncestorOf(view)))
                exit = true;
        if (exit)
            continue;
        // A field's frame: the field takes its clicks, which the typing pass crawls.
        if (!textInputsIn(view).isEmpty())
            continue;
        // A row that holds controls of its own (a section of a form): its controls are what a user presses.
        if ((qobject_cast<platform::TableViewCell*>(view) || qobject_cast<platform::CollectionViewCell*>(view))
            && !view->findChildren<platform::Control*>().isEmpty())
            continue;
        if (qobject_cast<platform::Control*>(view)) {
            take(view);
        } else if (qobject_cast<platform::PickerView*>(view)) {
            // A wheel of its own (a date picker's wheels are the picker's): its rows take clicks.
            if (!qobject_cast<platform::DatePicker*>(view->parentWidget()))
                take(view);
        } else if (auto* row = qobject_cast<platform::TableViewCell*>(view)) {
            // A row its list lets a user choose.
            platform::TableView* list = nullptr;
            for (QWidget* up = view->parentWidget(); up && !list; up = up->parentWidget())
                list = qobject_cast<platform::TableView*>(up);
            if (list && list->allowsSelection()
                && row->selectionStyle() != platform::TableViewCell::SelectionStyle::none && rowChoosable(list, row))
                takeRow(list, view);
        } else if (qobject_cast<platform::CollectionViewCell*>(view)) {
            platform::CollectionView* list = nullptr;
            for (QWidget* up = view->parentWidget(); up && !list; up = up->parentWidget())
                list = qobject_cast<platform::CollectionView*>(up);
            if (list && list->allowsSelection())
                takeRow(list, view);
        } else if (qobject_cast<platform::ScrollView*>(view) || qobject_cast<platform::map::MapView*>(view)) {
            // A list or a map as a whole: its rows and its markers are what a user presses.
            continue;
        } else if (auto* shown = qobject_cast<platform::View*>(view)) {
            // A tap on the background that ends the editing is no control of its own.
            if (view->width() * view->height() > root->width() * root->height() * 6 / 10)
                continue;
            for (platform::GestureRecognizer* recognizer : shown->gestureRecognizers())
                if (qobject_cast<platform::TapGestureRecognizer*>(recognizer) && recognizer->isEnabled()) {
                    take(view);
                    break;
                }
        }
    }
    for (QWidget* row : std::as_const(lastRowOf))
        take(row);
    return found;
}

// ---- Looks

// A picture of one colour, sampled on a grid: nothing drew into it.
std::optional<QRgb> oneColour(const QImage& picture)
{
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2)
        return std::nullopt;
    const QRgb first = picture.pixel(0, 0);
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 24; ++column) {
            const int x = (picture.width() - 1) * column / 23;
            const int y = (picture.height() - 1) * row / 23;
            if (picture.pixel(x, y) != first)
                return std::nullopt;
        }
    return first;
}

// ---- Findings known and being mended elsewhere: each with its reason, so that the crawl stays green meanwhile.
// A finding is matched by device ("" for both), role ("" for every one), screen and the start of its text.
struct KnownFinding
{
    const char* device;
    const char* role;
    const char* screen;
    const char* finding;
    const char* reason;
};
const KnownFinding knownFindings[] = {
    // The account panel's HELP: its notice, once answered, takes the program down as its backdrop goes.
    // A list scrolled on purpose: the tag list brings the tag just made to its top and flashes its row.
    { "", "", "tag editor's copy prompt", "platform::TableView shows scrolled",
        "once the copy is made the tag list scrolls the new tag to its top and flashes it, by its design: the "
        "list shows where the user's new tag is, not a list left scrolled" },
    // Controls rightly inert in the state the crawl finds them in, each with its reason.
    { "", "", "EDIT SEARCH (menu)", "NEIGHBORHOODS",
        "a token list's own tap beside its bubbles, which only the report wizard's and a listing's lists answer; "
        "the search form's lists answer their bubbles, their x and their +" },
    { "", "", "EDIT SEARCH (menu)", "BUILDINGS", "a token list's own tap beside its bubbles (see NEIGHBORHOODS)" },
    { "", "", "EDIT SEARCH (menu)", "CUSTOM BOUNDARIES",
        "a token list's own tap beside its bubbles (see NEIGHBORHOODS)" },
    { "", "", "EDIT SEARCH (menu)", "Port Averell",
        "a neighbourhood's bubble: of the location bubbles only a custom boundary's opens something (its drawing); "
        "a neighbourhood goes by its x" },
    { "", "", "building detail", "CO-OP",
        "the building's stacked sales chart: its legend's taps go to a chart delegate that only the market report's "
        "bar and pie charts have" },
    { "", "", "building detail", "CONDO", "the building's stacked sales chart's legend (see CO-OP)" },
    { "", "", "building detail", "TOWNHOUSE", "the building's stacked sales chart's legend (see CO-OP)" },
    { "", "", "building detail", "202", "the building's stacked sales chart's year labels (see CO-OP)" },
    { "", "", "building detail", "'2", "the building's stacked sales chart's period label (see CO-OP)" },
    { "", "", "calculator (tablet)", "MONTHLY PAYMENT",
        "the payment chart's pages: they show and turn by a swipe or a click on their dots; a click on a page chooses nothing" },
    { "", "", "calculator (tablet)", "LIFETIME PAYMENTS",
        "the payment chart's second page, which a click on its dot now shows (see MONTHLY PAYMENT)" },
    { "", "", "chat", "ccContainer",
        "the chat placed by the crawler with neither a discussion nor a subject, as no screen of the app opens it: "
        "its header, CC and send have nothing to act on; the chosen discussion's crawl covers them" },
    { "", "", "chat", "chatHeader", "the chat placed with neither a discussion nor a subject (see ccContainer)" },
    { "", "", "chat", "sendButton", "the chat placed with neither a discussion nor a subject (see ccContainer)" },
    { "", "", "DISCUSSIONS, a discussion chosen", "sendButton",
        "a reply without words sends nothing, and the button is drawn pale while the message is empty" },
    { "tablet", "", "compare", "START SEARCHING",
        "the compare list placed by the crawler in the inspector pane of the shell's default state (the app opens it "
        "over the account panel, which START SEARCHING closes): going to the default state changes nothing there" },
    { "", "", "historical period selector", "resetYears",
        "RESET with the years as they opened: nothing to put back (after a turn of the wheels it puts them back)" },
    { "tablet", "", "price range (tablet)", "RESET",
        "RESET with the wheels where they opened: nothing to put back (after a turn it puts them back)" },
    { "", "", "EDIT SEARCH (menu)", "NO MIN takes a click",
        "the price range slider moves by a drag of its knobs; a click on it is no way to set it" },
    { "", "", "property analytics", "platform::CollectionViewCell",
        "a screen no code of the app opens, whose two pages are blank" },
};
const char* knownReason(Device device, Role role, const QString& screen, const QString& finding)
{
    for (const KnownFinding& known : knownFindings) {
        if (!known.reason)
            continue;
        if (*known.device && QString::fromLatin1(known.device) != QLatin1String(deviceName(device)))
            continue;
        if (*known.role && QString::fromLatin1(known.role) != QLatin1String(roleName(role)))
            continue;
        if ((*known.screen && screen != QString::fromUtf8(known.screen))
            || !finding.startsWith(QString::fromUtf8(known.finding)))
            continue;
        return known.reason;
    }
    return nullptr;
}

// The screens whose first field takes no input of a form's, so that leaving with it typed into asks nothing: it
// narrows a list, looks something up or is kept by the screen. Matched by screen and the start of the field's name.
struct TypingNotAsked
{
    const char* screen;
    const char* field;
    const char* reason;
};
const TypingNotAsked typingNotAskedFor[] = {
    // A field that narrows a list or looks something up: what it holds is a query, gone with the list.
    { "", "Tag Cell: Search Text Field", "the tag and neighbourhood pickers' search: a query, not an input to keep" },
    { "", "contactsSearchBar", "the contacts' search: a query" },
    { "", "messagesSearchBar", "the discussions' search: a query" },
    { "SEARCH BY ADDRESS (menu)", "", "the address search: a query, whose answers the screen shows as it is typed" },
    // A prompt's CANCEL is the user's own answer that the typing goes.
    { "SAVE's name prompt", "", "a prompt: its CANCEL says the name goes" },
    { "market report's name prompt", "", "a prompt: its CANCEL says the name goes" },
    { "market report's e-mail prompt", "", "a prompt: its CANCEL says the address goes" },
    { "tag editor's copy prompt", "", "a prompt: its CANCEL says the name goes" },
    { "client groups' rename prompt", "", "a prompt: its CANCEL says the name goes" },
    // What the user typed there is no work of theirs to lose.
    { "sign in", "", "the sign-in's address and password, typed again in a moment; its back is the way to give up" },
    { "forgot password", "", "the reset's one address; its back is the way to give up" },
    { "sign up", "", "the account's details before there is an account; its back is the way to give up" },
    { "custom boundary of EDIT SEARCH", "Polygon Name TextField",
        "the name of a boundary not drawn: nothing of it is kept; a boundary being drawn asks before it goes" },
    // The reply bar of a discussion: one line of a conversation, sent by its SEND.
    { "chat", "messageInput", "a discussion's reply bar: a line of the conversation, not a form" },
    { "DISCUSSIONS, a discussion chosen", "messageInput", "a discussion's reply bar: a line of the conversation, not a form" },
};
bool typingNotAsked(const QString& screen, const QString& field)
{
    for (const TypingNotAsked& known : typingNotAskedFor) {
        if (!known.reason)
            continue;
        if ((*known.screen && screen != QString::fromUtf8(known.screen)) || !field.startsWith(QString::fromUtf8(known.field)))
            continue;
        return true;
    }
    return false;
}

class Crawler;
Opened promptOpened(TextInputViewController* input);
// A screen the crawl opens: its name, who reaches it, and how the shell opens it (none: not reached).
struct Entry
{
    QString name;
    int reach = everyone;
    std::function<Opened(Crawler&)> open;
    bool tabletOnly = false;
    // Opened through the shell's own controls (its menu, its bar), so its ways out are the app's own; a screen
    // the crawler places itself may lack the control its real opener gives it, which the table notes.
    bool byShell = false;
    // Opened from another screen (the listing detail's contact form, say): once it is left, the screen under it
    // stays, and the crawler takes the shell home before it opens the two again.
    bool nested = false;
    bool phoneOnly = false;
};

// Every screen a device's crawl opens, in the crawl's order (each device's and role's own are those it reaches).
QList<Entry> crawlScreens(Device device);
// Whether a device and a role reach the screen at all.
bool reachedBy(const Entry& entry, Device device, Role role)
{
    return reaches(entry.reach, role) && (!entry.tabletOnly || device == Device::tablet)
        && (!entry.phoneOnly || device == Device::phone);
}
// The screens of `all` that part `index` of `count` of a pass takes: the ones the device and role reach, in
// their order, cut into `count` runs of nearly equal length, of which the part takes the `index`-th (from 1).
// Every screen reached falls in one part, so the parts of a pass crawl together what the whole pass does.
QList<Entry> screensOfPart(const QList<Entry>& all, Device device, Role role, int index, int count)
{
    QList<Entry> reached;
    for (const Entry& entry : all)
        if (reachedBy(entry, device, role))
            reached << entry;
    const qsizetype begin = reached.size() * (index - 1) / count;
    const qsizetype end = reached.size() * index / count;
    return reached.mid(begin, end - begin);
}

class Crawler
{
public:
    Crawler(Device device, Role role)
        : device(device)
        , role(role)
    {
    }
    virtual ~Crawler() = default;

    Device device;
    Role role;
    QList<Row> rows;

    // The shell's own window.
    virtual QWidget* window() const = 0;
    virtual void settle(int ms) = 0;
    void settle() { settle(400); }
    // Until `gone` holds (it settles `stepMs` of the crawl's clock at each look), for a screen that may rightly stay:
    // it is taken to stay once `ms` have passed both in real time and on the crawl's clock, on which its animations
    // run, with no answer on its way. A bound in real time alone stretches eight times in the sanitizers' build, where
    // the tablet's states passes spent most of their minutes waiting out screens that stay (an inspector's back).
    bool goesWithin(int ms, int stepMs, const std::function<bool()>& gone)
    {
        QElapsedTimer real;
        real.start();
        int quiet = 0;
        bool went = false;
        testsupport::waitUntil([&] {
            if (gone())
                return went = true;
            quiet = platform::unfinishedHttpRequests() == 0 ? quiet + stepMs : 0;
            return quiet >= ms && real.elapsed() >= ms;
        }, ms);
        return went;
    }
    // Until the stack's push or pop has ended: its bar takes no press while its screens slide, as a user's tap
    // there then would be meant for the screen going. A user taps its back once the screen stands.
    void untilStands(platform::NavigationController* stack)
    {
        testsupport::waitUntil([&] {
            settle(50);
            return !stack || !stack->isTransitioning();
        }, 5000);
    }
    // The shell's opening of a screen the factory made.
    // `modal`: a screen the phone presents in a stack of its own rather than pushes.
    virtual Opened show(platform::ViewController* screen, bool modal = false) = 0;
    // A listing of the shell's list.
    virtual std::shared_ptr<Property> listing() const = 0;
    // A parent for the factories that want one.
    virtual platform::ViewController* parent() const = 0;
    // The shell after a screen went: nothing of it still over the shell.
    virtual bool atHome() const = 0;
    // Puts the shell back at home whatever the screen left (after a failure), so the next screen opens.
    virtual void recover() = 0;
    // What the shell shows on top now, after a screen's own control opened it.
    virtual Opened topmost() const = 0;
    // The search the shell showed when the crawl began, and the shell's own way of showing a search.
    std::shared_ptr<SearchModel> startSearch;
    virtual void showSearch(std::shared_ptr<SearchModel> search) = 0;
    // Home in full, for a screen that the clicks on the screens before it left out of reach: the shell home, and
    // its list showing the search it began with when those clicks left it without a listing (a search changed
    // and shown, say).
    void recoverFully()
    {
        recover();
        if (listing() || !startSearch)
            return;
        if (crawlDebug())
            std::fprintf(stderr, "HOME: the list shows no listing; the first search shown again\n");
        SearchModelManager::sharedManager().setCurrentSearch(std::make_shared<SearchModel>(*startSearch));
        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
        showSearch(SearchModelManager::sharedManager().currentSearch());
        testsupport::waitUntil([&] { settle(50); return listing() && !ZarHUD::sharedHUD().isVisible(); }, 20000);
        answerQuestions();
        recover();
    }
    // A listing's and a building's detail screen, opened the way the shell opens them from the results.
    virtual Opened openListing()
    {
        auto item = listing();
        return item ? show(Storyboard::Instantiate::PropertyInfoTableVC(parent(), item)) : Opened {};
    }
    virtual Opened openBuilding() { return show(Storyboard::Instantiate::BuildingInfoTableVC(parent(), 1)); }
    // The search form, from the search menu's EDIT SEARCH.
    virtual Opened editSearch() = 0;
    // The market report's prompt for the search's name (`unnamed`) or for the client's address.
    virtual Opened reportPrompt(bool unnamed) = 0;
    // The screen of type T that `opened` shows, the top of its stack included.
    template<class T> static T* shownAs(const Opened& opened)
    {
        auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        platform::ViewController* shown = stack ? stack->topViewController() : opened.screen.data();
        if (auto* typed = dynamic_cast<T*>(shown))
            return typed;
        return opened.root ? opened.root->findChild<T*>() : nullptr;
    }

    // Closes any question the app put up (an alert after a Return, say). While a screen is being left, a
    // question whether to keep what was typed is answered as a user leaving it does: by its Discard.
    void answerQuestions(bool leaving = false)
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers()) {
            auto* question = qobject_cast<AlertController*>(screen);
            if (!question || !question->presentingViewController())
                continue;
            if (leaving && screentest::actionTitles(question).contains(QStringLiteral("DISCARD"))) {
                m_askedToDiscard = true;
                screentest::runAction(question, QStringLiteral("DISCARD"));
                continue;
            }
            // "Would you like to discard this boundary?": its YES discards.
            if (leaving
                && question->message().value_or(QString()).contains(QLatin1String("discard"), Qt::CaseInsensitive)
                && screentest::actionTitles(question).contains(QStringLiteral("YES"))) {
                m_askedToDiscard = true;
                screentest::runAction(question, QStringLiteral("YES"));
                continue;
            }
            if (crawlDebug())
                std::fprintf(stderr, "QUESTION %s: %s\n", qPrintable(question->alertTitle().value_or(QString())), qPrintable(question->message().value_or(QString())));
            question->platform::ViewController::dismiss(false);
        }
        // The platform's own dialogs (a notice that a service is not available here) go by their Escape.
        for (QDialog* dialog : window()->findChildren<QDialog*>())
            if (dialog->isVisible())
                dialog->reject();
        settle(100);
    }

    bool reachesEntry(const Entry& entry) const { return reachedBy(entry, device, role); }
    // The screens of `all` that this crawl's part takes (`screensOfPart`).
    QList<Entry> partOf(const QList<Entry>& all) const { return screensOfPart(all, device, role, part.index, part.count); }

    void crawl(const Entry& entry)
    {
        Row row;
        row.screen = entry.name;
        m_strict = entry.byShell;
        if (!reachesEntry(entry))
            return;
        // A developer crawls one screen again with VELTMOOR_CRAWL_ONLY set to part of its name, or a few screens
        // in their order with parts of their names between "|" (to find which screen before one leaves it out
        // of reach).
        if (const QStringList only = qEnvironmentVariable("VELTMOOR_CRAWL_ONLY").split(QLatin1Char('|'), Qt::SkipEmptyParts);
            !only.isEmpty() && std::none_of(only.cbegin(), only.cend(), [&](const QString& part) { return entry.name.contains(part); }))
            return;
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2: %3").arg(deviceName(device), roleName(role), entry.name)));
        QElapsedTimer clock;
        clock.start();
        if (pass != Pass::fields) {
            if (pass == Pass::controls)
                crawlControls(entry, row);
            else
                crawlStates(entry, row);
            if (!atHome())
                recover();
            judge(row);
            row.ms = clock.elapsed();
            rows << row;
            return;
        }
        setPlace(where(row, QStringLiteral("typing")));
        Opened opened = entry.open(*this);
        settle();
        answerQuestions();
        // What the screen loads first (a list behind the progress window) comes before the typing.
        testsupport::waitUntil([&] { settle(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        if (!opened.screen) {
            row.note = QStringLiteral("not reached");
            row.ms = clock.elapsed();
            rows << row;
            ADD_FAILURE() << "not reached";
            return;
        }
        if (!opened.root)
            opened.root = opened.screen->view();
        row.how = QString::fromLatin1(wayName(opened.way));
        checkStandsStill(QStringLiteral("fresh"), row);
        typeIntoEveryField(opened, row);
        wheelWhileListsChange(opened, row);
        if (entry.name == QLatin1String("building detail"))
            wheelTheListingsOfABuilding(opened, row);
        pressKeyboardKeys(opened, row);
        if (opened.screen && opened.root && opened.root->isVisible()) {
            leave(opened, row, false);
        }
        if (entry.nested && !atHome())
            recover();
        // Again, left while a field is still editing.
        if (atHome()) {
            Opened again = entry.open(*this);
            settle();
            answerQuestions();
            if (again.screen) {
                if (!again.root)
                    again.root = again.screen->view();
                QWidget* first = nullptr;
                for (QWidget* input : textInputsIn(again.root))
                    if (reachable(input)) {
                        first = input;
                        break;
                    }
                if (first) {
                    displayClick(first);
                    uitest::type(first, QStringLiteral("12"));
                    EXPECT_TRUE(isEditing(first)) << qPrintable(nameOf(first));
                    checkStandsStill(QStringLiteral("editing"), row);
                    leave(again, row, true);
                } else {
                    leave(again, row, false);
                }
            }
        }
        if (!atHome()) {
            if (entry.byShell && !entry.nested)
                ADD_FAILURE() << "the shell is not back at home";
            recover();
        }
        judge(row);
        row.ms = clock.elapsed();
        rows << row;
    }

    // A hardware keyboard on the screen, its keys sent to the window: Tab through its fields (a digit typed at
    // each), Return, then Escape. No key moves the caret into, or types into, an input of a screen under the one
    // on top; Escape takes the screen's way out or leaves it standing, as the platform's keyboard does.
    void pressKeyboardKeys(Opened& opened, Row& row)
    {
        if (!opened.root || !opened.root->isVisible())
            return;
        QWidget* layer = platform::HardwareKeys::topLayer(platform::Screen::main());
        if (!layer)
            return;
        QList<std::pair<QPointer<QWidget>, QString>> under;
        for (QWidget* input : textInputsIn(window()))
            if (!layer->isAncestorOf(input))
                under.append({ input, textOf(input) });
        // What Return and Escape do may change such an input's text on purpose (a rename saved shows in its row):
        // past the typing only the caret is checked.
        auto checkUnder = [&](const char* key, bool typed = true) {
            if (crawlDebug()) {
                QWidget* now = platform::TextInput::currentWidget();
                QWidget* top = platform::HardwareKeys::topLayer(platform::Screen::main());
                std::fprintf(stderr, "KEY %s: top %s, editing %s, screen %s\n", key, top ? top->metaObject()->className() : "-",
                    now ? qPrintable(nameOf(now)) : "-", opened.root && opened.root->isVisible() ? "shows" : "gone");
            }
            for (const auto& [input, text] : under)
                if (typed && input && textOf(input) != text)
                    row.find(QStringLiteral("%1 typed into %2 under the top screen").arg(QLatin1String(key), nameOf(input)));
            if (QWidget* now = platform::TextInput::currentWidget(); now && std::any_of(under.cbegin(), under.cend(), [now](const auto& held) { return held.first == now; }))
                row.find(QStringLiteral("%1 moved the caret into %2 under the top screen").arg(QLatin1String(key), nameOf(now)));
        };
        const qsizetype tabs = platform::HardwareKeys::tabOrder(layer).size() + 1;
        for (qsizetype i = 0; i < tabs && layer->isVisible(); ++i) {
            uitest::key(window(), Qt::Key_Tab);
            settle(50);
            uitest::type(window(), QStringLiteral("7"));
            settle(50);
            checkUnder("Tab");
        }
        auto gone = [&] { return !opened.root || !opened.root->isVisible(); };
        // Return with no field editing is the screen's (a field's own return key is the typing's, above).
        platform::TextInput::endEditing(nullptr, true);
        settle(50);
        uitest::key(window(), Qt::Key_Return);
        settle();
        answerQuestions();
        checkUnder("Return", false);
        platform::TextInput::endEditing(nullptr, true);
        if (goesWithin(400, 50, gone))
            return;
        uitest::key(window(), Qt::Key_Escape);
        // What Escape closes slides or fades away as its close button's screen does, once the question it may
        // ask first (whether to drop what was typed) has come and been answered as a user leaving answers it.
        bool went = false;
        for (int look = 0; look < 4 && !went; ++look) {
            settle();
            answerQuestions(true);
            went = goesWithin(500, 50, gone);
        }
        checkUnder("Escape", false);
        if (went)
            row.exits << QStringLiteral("Escape");
    }

    // A list whose rows change while the wheel turns it: every filter field inside a list (its header's, a
    // section's) typed into and cleared, and every switch of its sections (a segmented control inside it)
    // turned to each of its segments, the list taken through its whole length (SHOW MORE first) and the wheel
    // turned down and up between each change and while it comes. Nothing may end the program; under the
    // sanitizers no row the list no longer has may be read.
    void wheelWhileListsChange(Opened& opened, Row& row)
    {
        if (!opened.root || !opened.root->isVisible())
            return;
        for (const QPointer<platform::TableView> table : opened.root->findChildren<platform::TableView*>()) {
            if (!table || !table->isVisible() || !reachable(table))
                continue;
            const auto turn = [&](int notches) {
                for (int i = 0; i < std::abs(notches) && table && table->isVisible(); ++i) {
                    uitest::wheel(table, QRectF(table->rect()).center(), QPoint(0, notches > 0 ? -120 : 120));
                    settle(16);
                }
            };
            const auto turnings = [&] { turn(10); turn(-12); turn(-6); };
            // Down the list a notch at a time: each filter, switch and SHOW MORE as it comes into reach, once.
            QSet<QObject*> done;
            for (int notch = 0; notch < 80 && table && table->isVisible(); ++notch) {
                for (auto* more : table->findChildren<platform::Button*>()) {
                    if (!done.contains(more) && more->currentTitle() == QLatin1String("SHOW MORE") && reachable(more)) {
                        done << more;
                        displayClick(more);
                        settle(100);
                    }
                }
                QList<QPointer<platform::TextField>> filters;
                for (auto* field : table ? table->findChildren<platform::TextField*>() : QList<platform::TextField*>())
                    if (!done.contains(field) && reachable(field))
                        filters << field;
                for (const QPointer<platform::TextField>& filter : filters) {
                    if (!filter || !reachable(filter))
                        continue;
                    done << filter.data();
                    displayClick(filter);
                    if (filter && isEditing(filter))
                        uitest::type(filter, QStringLiteral("1"));
                    turnings();
                    if (filter && (reachable(filter) || scrollIntoReach(filter, [this] { settle(50); }))) {
                        displayClick(filter);
                        clear(filter);
                    }
                    turnings();
                    if (filter)
                        row.wheeled << QStringLiteral("filter %1").arg(nameOf(filter));
                }
                QList<QPointer<platform::SegmentedControl>> switches;
                for (auto* control : table ? table->findChildren<platform::SegmentedControl*>() : QList<platform::SegmentedControl*>())
                    if (!done.contains(control) && reachable(control))
                        switches << control;
                for (const QPointer<platform::SegmentedControl>& control : switches) {
                    done << control.data();
                    for (int segment = 0; control && segment < control->numberOfSegments(); ++segment) {
                        if (!(reachable(control) || scrollIntoReach(control, [this] { settle(50); })))
                            break;
                        displayClick(control, control->segmentRect(segment).center());
                        turnings();
                    }
                    row.wheeled << QStringLiteral("sections %1").arg(control ? pressName(control) : QStringLiteral("(gone)"));
                }
                if (!table)
                    break;
                const QPointF before = table->contentOffset();
                turn(1);
                if (!table || table->contentOffset() == before)
                    break;
            }
            platform::TextInput::endEditing(nullptr, true);
            answerQuestions();
        }
    }

    // The building of the list's first listing, whose listings (a filter over them, their current and past
    // halves) the crawl's own building may lack: its lists changed under the wheel as above, then left.
    void wheelTheListingsOfABuilding(Opened& opened, Row& row)
    {
        const std::shared_ptr<Property> item = listing();
        if (!item || !item->buildingId || *item->buildingId == 1)
            return;
        if (opened.screen && opened.root && opened.root->isVisible())
            leave(opened, row, false);
        if (!atHome())
            recover();
        Opened building = show(Storyboard::Instantiate::BuildingInfoTableVC(parent(), int(*item->buildingId)));
        testsupport::waitUntil([&] { settle(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        if (!building.root && building.screen)
            building.root = building.screen->view();
        wheelWhileListsChange(building, row);
        if (building.screen && building.root && building.root->isVisible())
            leave(building, row, false);
    }

    // The screen's own way out: a click on it through the window.
    void leave(Opened& opened, Row& row, bool editing)
    {
        const bool strict = m_strict;
        QPointer<QWidget> root = opened.root;
        const QString label = editing ? QStringLiteral("%1 while editing") : QStringLiteral("%1");
        QString exit;
        answerQuestions();
        if (opened.close) {
            exit = QStringLiteral("cancel");
            opened.close();
        } else {
            switch (opened.way) {
            case Way::pushed: {
                platform::NavigationController* stack = opened.screen ? opened.screen->navigationController() : nullptr;
                untilStands(stack);
                platform::View* back = stack ? stack->navigationBar()->backButtonView() : nullptr;
                platform::BarButtonItem* leftItem
                    = opened.screen && opened.screen->navigationItem() ? opened.screen->navigationItem()->leftBarButtonItem() : nullptr;
                if (back && reachable(back)) {
                    exit = QStringLiteral("back");
                    displayClick(back);
                } else if (leftItem && leftItem->customView() && reachable(leftItem->customView())) {
                    // A screen that replaces the back button with a close of its own.
                    exit = QStringLiteral("X");
                    displayClick(leftItem->customView());
                } else if (stack) {
                    const QList<platform::View*> left = stack->navigationBar()->leftButtonViews();
                    if (!left.isEmpty() && reachable(left.first())) {
                        exit = QStringLiteral("X");
                        displayClick(left.first());
                    }
                }
                break;
            }
            case Way::presented: {
                auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
                if (!stack && opened.screen)
                    stack = opened.screen->navigationController();
                untilStands(stack);
                platform::ViewController* shown = stack ? stack->topViewController() : opened.screen.data();
                platform::BarButtonItem* leftItem = shown && shown->navigationItem() ? shown->navigationItem()->leftBarButtonItem() : nullptr;
                if (leftItem && leftItem->customView() && reachable(leftItem->customView())) {
                    exit = QStringLiteral("X");
                    displayClick(leftItem->customView());
                } else if (stack && !stack->viewControllers().isEmpty()) {
                    platform::NavigationBar* bar = stack->navigationBar();
                    const QList<platform::View*> left = bar->leftButtonViews();
                    if (bar->backButtonView() && bar->backButtonView()->isVisible() && stack->viewControllers().size() > 1) {
                        exit = QStringLiteral("back");
                        displayClick(bar->backButtonView());
                    } else if (!left.isEmpty() && left.first()->isVisible()) {
                        exit = QStringLiteral("X");
                        displayClick(left.first());
                    } else if (!bar->rightButtonViews().isEmpty() && bar->rightButtonViews().last()->isVisible()) {
                        exit = QStringLiteral("right button");
                        displayClick(bar->rightButtonViews().last());
                    }
                }
                break;
            }
            case Way::tabletModal: {
                exit = QStringLiteral("outside");
                tabletBackdropClick();
                break;
            }
            case Way::tabletInspector: {
                exit = QStringLiteral("back");
                tabletBack();
                break;
            }
            case Way::prompt:
            case Way::none:
                break;
            }
        }
        if (exit.isEmpty() && opened.root) {
            // A way out of the screen's own: its close, cancel or back button.
            if (platform::Button* button = closeButtonIn(opened.root)) {
                exit = !button->accessibilityLabel().isEmpty() ? button->accessibilityLabel() : !button->currentTitle().isEmpty() ? button->currentTitle() : button->accessibilityIdentifier();
                displayClick(button);
            }
        }
        if (exit.isEmpty()) {
            row.exits << label.arg(QStringLiteral("none"));
            if (strict)
                ADD_FAILURE() << "no way out" << (editing ? " while editing" : "");
            recover();
            return;
        }
        auto left = [&] {
            settle(100);
            answerQuestions(true);
            return !root || !root->isVisible();
        };
        const bool gone = strict || opened.way == Way::prompt ? testsupport::waitUntil(left, 5000) : goesWithin(500, 100, left);
        if (strict)
            EXPECT_TRUE(gone) << "the screen stays after its " << qPrintable(exit) << (editing ? " while editing" : "");
        if (!gone) {
            row.exits << label.arg(exit + (strict ? QStringLiteral(" FAILED") : QStringLiteral(" (stays)")));
            recover();
            return;
        }
        const bool released = testsupport::waitUntil([&] {
            settle(100);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !root;
        }, 3000);
        EXPECT_TRUE(released) << "the screen's view outlives it after its " << qPrintable(exit);
        EXPECT_EQ(platform::TextInput::current(), nullptr) << "an input still edits after its screen went";
        row.exits << label.arg(released ? exit : exit + QStringLiteral(" (view alive)"));
    }

    // The market report's PDF button and its CLIENT EMAIL on `charts`: the prompt for the search's name when it
    // has none, otherwise the one for the client's address.
    Opened reportPromptOn(MarketReportsMainViewController* charts, bool unnamed)
    {
        if (!charts)
            return {};
        SearchModelManager& searches = SearchModelManager::sharedManager();
        searches.currentSearchIsUnnamed = unnamed;
        if (!unnamed)
            searches.currentSearchState = SearchState::clean;
        QPointer<MarketReportsMainViewController> shown(charts);
        // A prompt cancelled just before goes first. One left standing keeps this wait to its end (eight times its
        // bound under the sanitizers) and is then replaced, as the charts replace a prompt that stands when another
        // opens: the shell's recover() cancels one a state left. On the tablet, under a whole suite's load, one
        // cancelled just before has now and then still stood at the wait's end: said on the log, with its state.
        if (!testsupport::waitUntil([&] { settle(); return !shown || !shown->currentTextInputViewController; }, 20000)
            && shown && shown->currentTextInputViewController) {
            TextInputViewController* standing = shown->currentTextInputViewController;
            qWarning("crawl: the prompt before still stands on the charts (view %s, presented by %s, parent %s)",
                standing->viewIfLoaded() && standing->view()->isVisible() ? "shown" : "hidden",
                standing->presentingViewController() ? standing->presentingViewController()->metaObject()->className() : "none",
                standing->parentViewController() ? standing->parentViewController()->metaObject()->className() : "none");
        }
        if (!shown)
            return {};
        charts->reportPDFButtonTapped();
        AlertController* menu = nullptr;
        testsupport::waitUntil([&] { settle(); menu = shown ? screentest::topAlert(shown) : nullptr; return menu != nullptr; }, 20000);
        if (!menu)
            return {};
        screentest::runAction(menu, QStringLiteral("CLIENT EMAIL"));
        testsupport::waitUntil([&] { settle(); return !shown || (shown->currentTextInputViewController && !screentest::topAlert(shown)); }, 20000);
        return shown ? promptOpened(shown->currentTextInputViewController) : Opened {};
    }

    // ---- The passes over the screens besides the typing: every control clicked, every state left

    enum class Pass { fields, controls, states };
    Pass pass = Pass::fields;
    // Which part of the pass this crawl is (1 of 1: the whole pass).
    struct Part
    {
        int index = 1;
        int count = 1;
    };
    Part part;
    // The pass's name in the tables, with its part when it has parts ("states 2/4").
    std::string passName() const
    {
        std::string name = pass == Pass::fields ? "fields" : pass == Pass::controls ? "controls" : "states";
        if (part.count > 1)
            name += " " + std::to_string(part.index) + "/" + std::to_string(part.count);
        return name;
    }
    // For the saved search the states pass loads: the stand-in and the signed-in account's token.
    testsupport::StandInServer* server = nullptr;
    QString token;

    // What the shell leaves on the window once a screen went that belongs to none: a dimming, say.
    virtual QString leftOver() const { return {}; }

    QString where(const Row& row, const QString& what) const
    {
        return QStringLiteral("%1 %2: %3, %4").arg(deviceName(device), roleName(role), row.screen, what);
    }

    Opened openEntry(const Entry& entry)
    {
        Opened opened = entry.open(*this);
        settle();
        answerQuestions();
        testsupport::waitUntil(
            [&] {
                settle(50);
                return !ZarHUD::sharedHUD().isVisible();
            },
            10000);
        if (opened.screen && !opened.root)
            opened.root = opened.screen->view();
        return opened;
    }
    static platform::NavigationController* stackOf(const Opened& opened)
    {
        auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        if (!stack && opened.screen)
            stack = opened.screen->navigationController();
        return stack;
    }
    QString questionTitles() const
    {
        QStringList titles;
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* question = qobject_cast<AlertController*>(screen);
                question && question->presentingViewController())
                titles << question->alertTitle().value_or(question->message().value_or(QString()));
        for (QDialog* dialog : window()->findChildren<QDialog*>())
            if (dialog->isVisible())
                titles << dialog->windowTitle();
        return titles.join(QStringLiteral(", "));
    }
    bool questionShown() const
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* question = qobject_cast<AlertController*>(screen);
                question && question->presentingViewController())
                return true;
        for (QDialog* dialog : window()->findChildren<QDialog*>())
            if (dialog->isVisible())
                return true;
        return false;
    }

    // What a click may change: the views on the window (their frames, texts and states), the requests sent, the
    // addresses handed to the desktop, and which screen is on top.
    struct Look
    {
        size_t tree = 0;
        qint64 sent = 0;
        qsizetype opened = 0;
        QPointer<platform::ViewController> top;
        QPointer<QWidget> topRoot;
        QPointer<platform::ViewController> stackTop;
    };
    Look look(const Opened& opened) const
    {
        const Opened top = topmost();
        platform::NavigationController* stack = stackOf(opened);
        return { qHash(platform::ViewDump::describeVisibleWindows()), platform::sentHttpRequests(),
            platform::UrlOpener::shared().recordedUrls().size(), top.screen, top.root,
            stack ? stack->topViewController() : nullptr };
    }

    // The views on the window without the marks of what is still moving (with the space that parts each from
    // the flag before it): a press's own highlight fading out is no change of the screen.
    static size_t steadyTree()
    {
        static const QRegularExpression moving(QStringLiteral(" ?\\b(sliding|fading|moving|opacity)\\b"));
        return qHash(platform::ViewDump::describeVisibleWindows().remove(moving));
    }

    // A layer over the whole screen that a viewer opened (a listing's photos), above the app's windows.
    platform::Window* fullScreenLayer() const
    {
        for (auto* layer : window()->findChildren<platform::Window*>(Qt::FindDirectChildrenOnly))
            if (layer->isVisible() && layer->windowLevel() >= platform::Window::levelNormal + platform::ScreenDialog::fullScreenLayerLevel)
                return layer;
        return nullptr;
    }

    // The texts on the window that shows but that an animation has faded out: a message shown for its reading
    // time, where animations take no time, is among them as soon as it showed.
    QStringList fadedTexts() const
    {
        QStringList texts;
        for (auto* label : window()->findChildren<platform::Label*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            for (QWidget* up = label; up; up = up->parentWidget())
                if (auto* shown = qobject_cast<platform::View*>(up); shown && shown->alpha() <= 0.01) {
                    texts << label->text();
                    break;
                }
        }
        return texts;
    }

    // What a user sees as broken on the screen now: a window of the app's besides its own, a window or screen of
    // one colour, a text cut by the window's edge, a list that shows scrolled past its first row. `picture`:
    // grab the window (once a screen; the cheap checks run after every click that brought a new screen).
    void checkLooks(QWidget* root, Row& row, bool picture)
    {
        // Looked at where it comes to rest: a screen still sliding in lies partly off the window.
        if (QPointer<QWidget> shown = root) {
            testsupport::waitUntil([&] { settle(50); return !shown || !platform::isMoving(shown); }, 5000);
            root = shown;
        }
        QWidget* own = window();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == own || top->isAncestorOf(own) || top->windowType() == Qt::Desktop)
                continue;
            QString finding = QStringLiteral("a window of its own beside the app's: %1 \"%2\"")
                                  .arg(QString::fromLatin1(top->metaObject()->className()), top->windowTitle());
            if (const auto colour = oneColour(top->grab().toImage()))
                finding += QStringLiteral(", all %1").arg(QColor(*colour).name());
            row.find(finding);
        }
        if (picture) {
            if (const auto colour = oneColour(own->grab().toImage()))
                row.find(QStringLiteral("the window is all %1").arg(QColor(*colour).name()));
            else if (root && root->isVisible() && root->width() > 40 && root->height() > 40) {
                const auto pane = oneColour(root->grab().toImage());
                if (pane && qAlpha(*pane) == 255 && qGray(*pane) < 16)
                    row.find(QStringLiteral("the screen is all %1").arg(QColor(*pane).name()));
            }
        }
        if (!root || !root->isVisible())
            return;
        const QRect edge = own->rect();
        for (auto* label : root->findChildren<platform::Label*>()) {
            if (!label->isVisible() || label->text().trimmed().isEmpty() || label->numberOfLines() != 1)
                continue;
            bool scrolls = false;
            for (QWidget* up = label->parentWidget(); up && up != own; up = up->parentWidget())
                if (qobject_cast<platform::ScrollView*>(up))
                    scrolls = true;
            if (scrolls)
                continue;
            const QRect frame(label->mapTo(own, QPoint(0, 0)), label->size());
            const int wide = std::min(frame.width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
            const platform::TextAlignment along = label->textAlignment();
            const int left = along == platform::TextAlignment::Center ? frame.center().x() - wide / 2
                : along == platform::TextAlignment::Right             ? frame.right() - wide
                                                                      : frame.left();
            const QRect text(left, frame.top(), wide, frame.height());
            if (text.intersects(edge) && (text.left() < edge.left() || text.right() > edge.right()))
                row.find(QStringLiteral("\"%1\" is cut by the window's edge").arg(label->text().simplified().left(30)));
        }
        for (auto* list : root->findChildren<platform::ScrollView*>()) {
            if (!list->isVisible() || !list->isScrollEnabled() || list->contentSize().height() <= list->height())
                continue;
            const double top = -list->adjustedContentInset().top;
            if (list->contentOffset().y() > top + 1)
                row.find(QStringLiteral("%1 shows scrolled %2 px past its first row")
                             .arg(QString::fromLatin1(list->metaObject()->className()))
                             .arg(int(list->contentOffset().y() - top)));
        }
    }

    // A screen that stands asks for nothing more: over the next second of the clock no view is laid out or
    // painted and no timer fires, besides what shows moving on purpose (a spinner, the caret of the field that
    // edits, an animation that loops), which stays inside its own place and its own rate. A view that changes
    // in its own layout what that layout reads (a label's font set as its bar lays out) lays the screen out and
    // paints it on every turn for ever, and burns a core while nobody touches the app. `held`: the screen's
    // requests are held back by the stand-in, so it stands without their answers.
    void checkStandsStill(const QString& state, Row& row, bool held = false)
    {
        static const QRegularExpression moving(QStringLiteral("\\b(sliding|fading|moving)\\b"));
        auto answersIn = [&] {
            if (!held)
                testsupport::waitUntilPhotosAreIn();
        };
        answersIn();
        testsupport::waitUntil([&] {
            settle(50);
            return !moving.match(platform::ViewDump::describeVisibleWindows()).hasMatch();
        }, 5000);
        auto finished = [] { return platform::sentHttpRequests() - platform::unfinishedHttpRequests(); };
        // What the opening or the last input started (a keyboard coming up, a spring, a picture fading in)
        // runs to its end within a few seconds, and the screen then stands a whole second without asking for
        // anything. One that never stands still for a second does it for ever. A second in which an answer
        // came is looked at again.
        QStringList last;
        for (int second = 0; second < 6; ++second) {
            const qint64 before = finished();
            const qint64 sentBefore = platform::sentHttpRequests();
            platform::UiActivity::Watch watch;
            settle(1000);
            if (finished() != before && platform::sentHttpRequests() == sentBefore) {
                answersIn();
                continue;
            }
            last.clear();
            if (const QString account = watch.account(); !account.isEmpty())
                last << account;
            for (const QString& fast : watch.overRate())
                last << QStringLiteral("faster than it says, %1").arg(fast);
            if (platform::sentHttpRequests() != sentBefore)
                last << QStringLiteral("%1 requests sent").arg(platform::sentHttpRequests() - sentBefore);
            if (crawlDebug())
                std::fprintf(stderr, "STANDS %s (%s), second %d: %s; on purpose: %s\n", qPrintable(row.screen),
                    qPrintable(state), second + 1, last.isEmpty() ? "still" : qPrintable(last.join(QStringLiteral("; "))),
                    qPrintable(watch.declared().join(QStringLiteral("; "))));
            if (last.isEmpty()) {
                ++row.standing;
                return;
            }
        }
        row.find(QStringLiteral("does not stand still (%1): in its sixth second %2")
                     .arg(state, last.isEmpty() ? QStringLiteral("answers still came") : last.join(QStringLiteral("; "))));
    }

    // The shell's home as it came up, with what it puts on the clock to come by itself within a few seconds (the
    // results map asks about the location five seconds after it appeared, and the shell about notifications
    // once its first results are in): what came so is looked at standing with the home, and only then answered,
    // as a user who waits sees it. The crawl answers every question before it looks at a screen, and a screen
    // stands after its first still second, before such a question comes: without this row no question the app
    // asks by itself was ever looked at standing.
    // A part of a pass after the first (`look` false) waits for the same before its screens, and looks no more
    // at the home: the first part's row is the pass's.
    void crawlHome(bool look = true)
    {
        Row row;
        row.screen = QStringLiteral("home, with what it asks by itself");
        row.how = QStringLiteral("-");
        QElapsedTimer clock;
        clock.start();
        setPlace(where(row, QStringLiteral("standing")));
        constexpr double comesByItselfMs = 10000;
        int clockMs = 0;
        testsupport::waitUntil([&] {
            settle(50);
            clockMs += 50;
            return (platform::UiActivity::untilNextOnce() > comesByItselfMs || clockMs > 2 * comesByItselfMs)
                && platform::unfinishedHttpRequests() == 0;
        }, 30000);
        if (crawlDebug())
            std::fprintf(stderr, "HOME: %s after %d ms of the clock\n",
                questionShown() ? qPrintable(QStringLiteral("asks \"%1\"").arg(questionTitles())) : "asks nothing",
                clockMs);
        if (!look)
            return;
        checkStandsStill(QStringLiteral("fresh"), row);
        answerQuestions();
        judge(row);
        row.ms = clock.elapsed();
        rows << row;
    }

    // The pass over the controls: on the screen opened fresh, each control a user can press is clicked at its
    // place through the window, one at a time (a control out of sight first scrolled into reach by the wheel); a
    // click must change what the window shows (the control's own state, the screen, a question, another screen),
    // send a request or hand an address to the desktop. A control that does none is a finding. A click that
    // changed the control's own state is undone by a second; one that brought a screen over this one is undone
    // by that screen's back, or the shell is taken home and the screen opened again, and the crawl goes on with
    // the controls not yet clicked.
    void crawlControls(const Entry& entry, Row& row)
    {
        QSet<QString> tried;
        for (int opening = 0; opening < 40; ++opening) {
            setPlace(where(row, QStringLiteral("opening for its controls")));
            Opened opened = openEntry(entry);
            if (!opened.screen && opening == 0) {
                // What the last screen's clicks left (a list still loading, a panel on its way, a search shown
                // without a listing) may keep the opener from it: the shell goes home in full and opens it again.
                recoverFully();
                settle(1000);
                opened = openEntry(entry);
            }
            if (!opened.screen) {
                if (opening == 0) {
                    // What the clicks on the screens before it changed (a search emptied, a tag taken off) may leave
                    // a screen out of the crawl's reach; the typing pass fails a screen that no opener reaches.
                    row.note = QStringLiteral("not reached after the clicks before it");
                }
                break;
            }
            if (opening == 0) {
                row.how = QString::fromLatin1(wayName(opened.way));
                checkLooks(opened.root, row, true);
            }
            bool again = false;
            for (int click = 0; click < 160 && !again; ++click) {
                if (!opened.root || !opened.root->isVisible()) {
                    again = true;
                    break;
                }
                platform::NavigationController* stack = stackOf(opened);
                std::optional<Pressable> next;
                for (const Pressable& each : pressablesIn(opened.root, stack ? stack->navigationBar() : nullptr))
                    if (!tried.contains(each.key)) {
                        next = each;
                        break;
                    }
                if (!next)
                    break;
                tried.insert(next->key);
                ++row.controls;
                again = clickControl(opened, *next, row);
            }
            recover();
            if (!again)
                break;
            if (opening == 39)
                row.note = QStringLiteral("controls left unclicked after 40 openings");
        }
        settle();
    }

    // One control clicked; true when the screen went (another over it, or it closed) and must be opened again.
    bool clickControl(Opened& opened, const Pressable& pressable, Row& row)
    {
        QPointer<QWidget> view = pressable.view;
        auto* shown = qobject_cast<platform::View*>(view.data());
        if (!view->isEnabled() || (shown && !shown->isUserInteractionEnabled())) {
            ++row.disabled;
            return false;
        }
        if (!reachable(view) || !shownWhole(view))
            scrollIntoReach(view, [this] { settle(100); }, true);
        if (!view || !view->isVisible())
            return false;
        // A control that shows but that a view of the screen's own covers still takes the click, as a user
        // clicks what they see; one out of the window, or under another screen or the keyboard, does not.
        QWidget* top = view->window();
        const QPoint at = view->mapTo(top, view->rect().center());
        if (!top->rect().contains(at) || !middleShows(view)
            || (!reachable(view) && (!coverOf(view, opened.root) || hiddenUnder(view)))) {
            if (crawlDebug()) {
                QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
                std::fprintf(stderr, "CONTROL %s out of reach at (%d,%d): %s %s\n", qPrintable(pressable.name), at.x(),
                    at.y(), hit ? hit->metaObject()->className() : "-",
                    hit && hit->parentWidget() ? hit->parentWidget()->metaObject()->className() : "");
            }
            return false;
        }
        // A control known to end the program is not clicked until its mend is in.
        if (const QString ends = QStringLiteral("ends the program when clicked: %1").arg(pressable.name);
            knownReason(device, role, row.screen, ends)) {
            row.find(ends);
            return false;
        }
        setPlace(where(row, QStringLiteral("clicking %1").arg(pressable.name)));
        if (crawlDebug() && !reachable(view)) {
            QWidget* cover = coverOf(view, opened.root);
            std::fprintf(stderr, "CONTROL %s under %s %s\n", qPrintable(pressable.name),
                cover ? cover->metaObject()->className() : "-", cover ? qPrintable(pressName(cover)) : "");
        }
        uitest::waitUntilNoTapIsPending(view, 2000);
        const Look before = look(opened);
        const size_t steadyBefore = steadyTree();
        const QStringList fadedBefore = fadedTexts();
        const QString state = ownStateOf(view);
        // Its own picture, for a change that only shows in what it draws (a tick, a tint, a ring).
        const QImage drawn = view->grab().toImage();
        // And the window's, for a change elsewhere that only shows in what is drawn (a shape's colour on a map).
        const QImage whole = window()->grab().toImage();
        auto* control = qobject_cast<platform::Control*>(view.data());
        auto* option = qobject_cast<platform::Button*>(view.data());
        // A selector's knob lies over the option already chosen.
        auto* selector = qobject_cast<SlideSelectionView*>(view->parentWidget());
        const bool chosen = (control && control->isSelected()) || (selector && selector->slideButton() == view)
            || (option && option->accessibilityLabel().startsWith(QLatin1String("Option Selected")))
            || pressable.name.contains(QLatin1String("Option Selected"));
        const PressAt where = pressPlaces(view);
        displayClick(view, where.press);
        ++row.clicked;
        // What shows at once, before the shell's settling runs every animation to its end, or what an animation
        // faded out at once: a message that stays for its reading time and then fades (a form's error banner)
        // is gone again once the shell settled, or at once where the shell's animations take no time.
        const bool shownAtOnce = steadyTree() != steadyBefore || fadedTexts() != fadedBefore;
        settle();
        const bool asked = questionShown();
        answerQuestions();
        const Look after = look(opened);
        const bool went = !opened.root || !opened.root->isVisible() || after.top != before.top
            || after.topRoot != before.topRoot || after.stackTop != before.stackTop;
        // A viewer over the whole screen (a listing's photos): looked at, then closed as its Done closes it.
        if (QPointer<platform::Window> layer = fullScreenLayer(); layer && !went) {
            if (crawlDebug())
                std::fprintf(stderr, "CONTROL %s: opened a full-screen layer %s\n", qPrintable(pressable.name),
                    qPrintable(layer->objectName()));
            checkLooks(layer, row, false);
            // The photo comes from the stand-in, drawn on its first request: a loaded machine takes a while, and
            // the viewer is black until it is there. It must come, not be there at once.
            testsupport::waitUntil([&] { settle(50); return !layer || !oneColour(layer->grab().toImage()); }, 20000);
            if (const auto colour = layer ? oneColour(layer->grab().toImage()) : std::nullopt)
                row.find(QStringLiteral("%1 opens a viewer all %2").arg(pressable.name, QColor(*colour).name()));
            layer->close();
            testsupport::waitUntil([&] { settle(50); return !layer || !layer->isVisible(); }, 3000);
            return !opened.root || !opened.root->isVisible();
        }
        if (crawlDebug())
            std::fprintf(stderr, "CONTROL %s (%s) [%s -> %s]: %s%s%s%s%s\n", qPrintable(pressable.name),
                qPrintable(pressable.key.section(QLatin1Char(':'), 0, 0)), qPrintable(state),
                view ? qPrintable(ownStateOf(view)) : "gone", went ? "went " : "",
                asked ? "asked " : "", shownAtOnce ? "showed " : "", after.tree != before.tree ? "changed " : "",
                after.sent != before.sent ? "sent" : "");
        if (went) {
            // What came over the screen is looked at too, then left.
            const Opened now = topmost();
            checkLooks(now.root ? now.root.data() : now.screen ? now.screen->view() : nullptr, row, false);
            checkStandsStill(QStringLiteral("after %1").arg(pressable.name), row);
            platform::NavigationController* stack = stackOf(opened);
            if (opened.root && stack && before.stackTop && stack->topViewController() != before.stackTop
                && stack->viewControllers().contains(before.stackTop.data())) {
                // Pushed on the screen's own stack: its back comes back.
                stack->popToViewController(before.stackTop, false);
                settle();
                if (opened.root && opened.root->isVisible() && topmost().screen == before.top)
                    return false;
            }
            return true;
        }
        if (!asked && !shownAtOnce && after.tree == before.tree && after.sent == before.sent && after.opened == before.opened && view
            && view->grab().toImage() == drawn && window()->grab().toImage() == whole) {
            // The option already chosen, chosen again, changes nothing.
            if (!chosen)
                row.find(QStringLiteral("%1 takes a click and nothing changes").arg(pressable.name));
            return false;
        }
        if (view && !state.isEmpty() && ownStateOf(view) != state) {
            uitest::waitUntilNoTapIsPending(view, 2000);
            if (reachable(view) || coverOf(view, opened.root))
                displayClick(view, where.undo ? where.undo : where.press);
            settle();
            answerQuestions();
        }
        return false;
    }

    // The ways out of a screen as it shows now, by name: its bar's back or X, its own close, cancel or back
    // buttons, the tablet's backdrop and back, a prompt's cancel.
    struct WayOut
    {
        QString name;
        std::function<void()> take;
    };
    QList<WayOut> waysOutOf(const Opened& opened)
    {
        QList<WayOut> ways;
        QList<QWidget*> taken;
        auto add = [&](const QString& name, QWidget* view) {
            if (!view || taken.contains(view) || !reachable(view))
                return;
            taken << view;
            QPointer<QWidget> at(view);
            QString unique = name;
            for (int n = 2; std::any_of(ways.begin(), ways.end(), [&](const WayOut& w) { return w.name == unique; });
                 ++n)
                unique = QStringLiteral("%1 %2").arg(name).arg(n);
            ways << WayOut { unique, [at] {
                                if (at)
                                    displayClick(at);
                            } };
        };
        if (opened.close)
            ways << WayOut { opened.way == Way::prompt ? QStringLiteral("cancel") : QStringLiteral("outside"),
                opened.close };
        if (opened.way == Way::prompt)
            return ways;
        platform::NavigationController* stack = stackOf(opened);
        if (stack && (opened.way == Way::pushed || opened.way == Way::presented)) {
            platform::NavigationBar* bar = stack->navigationBar();
            platform::ViewController* shown = stack->topViewController();
            platform::BarButtonItem* left
                = shown && shown->navigationItem() ? shown->navigationItem()->leftBarButtonItem() : nullptr;
            if (left && left->customView())
                add(QStringLiteral("X"), left->customView());
            if (stack->viewControllers().size() > 1 || opened.way == Way::pushed)
                add(QStringLiteral("back"), bar->backButtonView());
            for (auto* view : bar->leftButtonViews())
                add(QStringLiteral("X"), view);
        }
        if (opened.way == Way::tabletModal)
            ways << WayOut { QStringLiteral("outside"), [this] { tabletBackdropClick(); } };
        if (opened.way == Way::tabletInspector)
            ways << WayOut { QStringLiteral("back"), [this] { tabletBack(); } };
        if (opened.root)
            for (auto* button : opened.root->findChildren<platform::Button*>())
                if (isWayOut(button) && button->isVisible())
                    add(pressName(button), button);
        // Another tab of the shell, when its bar shows beside the screen: the first that is not the one shown.
        const QList<QWidget*> shellTabs = tabs();
        if (crawlDebug())
            std::fprintf(stderr, "TABS %lld beside the screen, %lld in reach\n", qint64(shellTabs.size()),
                qint64(std::count_if(shellTabs.begin(), shellTabs.end(), [](QWidget* tab) { return reachable(tab); })));
        for (QWidget* tab : shellTabs)
            if (!opened.root || !opened.root->isAncestorOf(tab)) {
                const qsizetype before = ways.size();
                add(QStringLiteral("a tab"), tab);
                if (ways.size() > before)
                    break;
            }
        return ways;
    }

    // The seeded saved search of the states pass: prices, rooms, amenities and a boundary round a listing.
    std::shared_ptr<SearchModel> savedSearch()
    {
        if (m_saved)
            return std::make_shared<SearchModel>(*m_saved);
        const auto fresh
            = server->request("GET", "/api/search/state?new_search=true", {}, { { "authorization", token.toUtf8() } });
        QJsonObject state = fresh.json();
        QJsonObject params = state.value(QStringLiteral("search_params")).toObject();
        const auto item = listing();
        const double lat = item && item->location ? item->location->lat : 40.75;
        const double lng = item && item->location ? item->location->lng : -73.98;
        QJsonObject corners;
        const QList<QPointF> square { { -0.01, -0.01 }, { 0.01, -0.01 }, { 0.01, 0.01 }, { -0.01, 0.01 } };
        for (int i = 0; i < square.size(); ++i)
            corners.insert(
                QString::number(i), QJsonObject { { "lat", lat + square[i].y() }, { "lng", lng + square[i].x() } });
        params.insert("price_min", 1000);
        params.insert("price_max", 5000);
        params.insert("sale_or_rental", "R");
        params.insert("beds_min", 2);
        params.insert("baths_min", 1);
        params.insert("num_rooms_min", 3);
        params.insert("must_have_doorman", "true");
        params.insert("must_have_elevator", "true");
        params.insert("custom_boundaries",
            QJsonObject { { "0",
                QJsonObject { { "id", 0 }, { "name", "Crawler's square" }, { "color", "#2a9d8f" },
                    { "type", "custom_boundary" }, { "display_name", "Crawler's square" },
                    { "coordinates", corners } } } });
        state.insert("search_params", params);
        state.insert("name", "Crawler's rentals under $5,000");
        if (!token.isEmpty() && state.contains("id")) {
            const QJsonObject body { { "search_params", params }, { "name", state.value("name") },
                { "is_saved", "true" }, { "ui_state", "Grid" }, { "description", "Saved from Mobile App" } };
            const auto saved = server->request("POST",
                QStringLiteral("/api/search/state/%1/save_as").arg(state.value("id").toVariant().toLongLong()),
                QJsonDocument(body).toJson(QJsonDocument::Compact),
                { { "authorization", token.toUtf8() }, { "Content-Type", "application/json" } });
            EXPECT_EQ(saved.status, 200) << saved.body.toStdString();
            const qint64 id = saved.json().value("id").toVariant().toLongLong();
            const auto back = server->request(
                "GET", QStringLiteral("/api/search/state/%1").arg(id), {}, { { "authorization", token.toUtf8() } });
            if (back.status == 200 && back.json().contains("search_params"))
                state = back.json();
        }
        m_saved = std::make_shared<SearchModel>(state);
        return std::make_shared<SearchModel>(*m_saved);
    }
    std::shared_ptr<SearchModel> m_saved;

    // The first pair of price fields of the screen.
    static MinMaxView* rangeIn(QWidget* root)
    {
        if (!root)
            return nullptr;
        for (auto* range : root->findChildren<MinMaxView*>())
            if (range->minTextField && range->maxTextField && range->inputType() == InputType::currency)
                return range;
        return nullptr;
    }

    // The pass over the states: the screen is left by each of its ways out, opened fresh, opened with a saved
    // search's values (a screen with a range of numbers only), after a minimum typed above the maximum (left while
    // that field still edits), while a field edits, and while a request it sent (or its load) is still on its way.
    // Nothing may end the program, the screen must go, and once every request has come back nothing of it may
    // stay: no progress card, no question, no dimming. In each state its link, when it has one, is followed too:
    // the linked screen must show, and its way back must bring the screen again as it was.
    void crawlStates(const Entry& entry, Row& row)
    {
        setPlace(where(row, QStringLiteral("opening fresh")));
        Opened first = openEntry(entry);
        if (!first.screen) {
            // Once more from home; a screen still out of reach is noted (the typing pass fails an unreachable one).
            recoverFully();
            settle(1000);
            first = openEntry(entry);
        }
        if (!first.screen) {
            row.note = QStringLiteral("not reached after the screens before it");
            return;
        }
        row.how = QString::fromLatin1(wayName(first.way));
        QStringList ways;
        for (const WayOut& way : waysOutOf(first))
            ways << way.name;
        if (ways.isEmpty()) {
            row.states << QStringLiteral("none");
            if (entry.byShell)
                ADD_FAILURE() << "no way out";
            recover();
            return;
        }
        const bool holdsRange = rangeIn(first.root) != nullptr;
        QStringList states { QStringLiteral("fresh"), QStringLiteral("editing"), QStringLiteral("request on its way") };
        if (holdsRange)
            states << QStringLiteral("saved") << QStringLiteral("min above max");
        // The screen's link, found in its fresh state, then the same control in the others; a prompt's buttons
        // answer it, and are no links. It is followed in the opening of each state's last way out, before it: once
        // the link brought the screen back, the screen is put in its state again and left by that way.
        std::optional<Link> link;
        bool linkLooked = first.way == Way::prompt;
        bool reuse = true;
        for (const QString& state : states) {
            for (const QString& way : ways) {
                const bool byLinkFirst = way == ways.last() && (link || !linkLooked)
                    && !knownReason(device, role, row.screen,
                        QStringLiteral("ends the program when left by %1 in its state %2").arg(linkWay(), state));
                // A way out known to end the program in this state is not taken until its mend is in.
                const QString ends = QStringLiteral("ends the program when left by %1 in its state %2").arg(way, state);
                if (knownReason(device, role, row.screen, ends)) {
                    row.find(ends);
                    row.states << QStringLiteral("%1: %2 (not taken: known to end the program)").arg(state, way);
                    continue;
                }
                std::shared_ptr<SearchModel> kept;
                const bool saved = state == QLatin1String("saved") || state == QLatin1String("min above max");
                Opened opened;
                if (reuse) {
                    opened = first;
                    reuse = false;
                } else {
                    if (!atHome())
                        recover();
                    if (saved) {
                        kept = SearchModelManager::sharedManager().currentSearch();
                        SearchModelManager::sharedManager().setCurrentSearch(savedSearch());
                        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
                    }
                    setPlace(where(row, QStringLiteral("opening for %1").arg(state)));
                    opened = openEntry(entry);
                }
                if (opened.screen) {
                    setPlace(where(row, QStringLiteral("putting it in its state %1").arg(state)));
                    putInState(opened, state, row);
                    if (way == ways.first())
                        checkStandsStill(state, row, state == QLatin1String("request on its way"));
                    if (byLinkFirst) {
                        setPlace(where(row, QStringLiteral("leaving it by %1 in its state %2").arg(linkWay(), state)));
                        bool back = false;
                        if (!linkLooked) {
                            linkLooked = true;
                            link = findLink(entry, opened, row, entry.byShell, back);
                        } else {
                            back = leaveByLink(opened, *link, state, row, entry.byShell);
                        }
                        if (!back) {
                            if (!atHome())
                                recover();
                            setPlace(where(row, QStringLiteral("opening again for %1").arg(state)));
                            opened = openEntry(entry);
                        }
                        // What the linked screen's load put over the window goes first (a request held back
                        // keeps its own card).
                        testsupport::waitUntil([&] {
                            settle(50);
                            return !ZarHUD::sharedHUD().isVisible() || platform::unfinishedHttpRequests() > 0;
                        }, 10000);
                        if (opened.screen && opened.root && opened.root->isVisible()) {
                            setPlace(where(row, QStringLiteral("putting it in its state %1 again").arg(state)));
                            putInState(opened, state, row);
                        }
                    }
                    setPlace(where(row, QStringLiteral("leaving it by %1 in its state %2").arg(way, state)));
                    if (opened.screen)
                        leaveBy(opened, way, state, row, entry.byShell);
                }
                if (kept) {
                    if (!atHome())
                        recover();
                    SearchModelManager::sharedManager().setCurrentSearch(kept);
                    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
                }
            }
        }
        server->clearFaults();
        if (!atHome())
            recover();
    }

    void putInState(Opened& opened, const QString& state, Row& row)
    {
        Q_UNUSED(row);
        auto firstField = [&]() -> QWidget* {
            for (QWidget* input : textInputsIn(opened.root))
                if (reachable(input))
                    return input;
            return nullptr;
        };
        m_typedInto.clear();
        if (state == QLatin1String("editing")) {
            if (QWidget* field = firstField()) {
                displayClick(field);
                uitest::type(field, QStringLiteral("12"));
                settle(100);
                m_typedInto = inputName(field);
            }
        } else if (state == QLatin1String("min above max")) {
            MinMaxView* range = rangeIn(opened.root);
            if (!range)
                return;
            QPointer<platform::TextField> min = range->minTextField.data();
            QPointer<platform::TextField> max = range->maxTextField.data();
            if (max && max->text().trimmed().isEmpty()
                && (reachable(max) || scrollIntoReach(max, [this] { settle(100); }))) {
                displayClick(max);
                uitest::type(max, QStringLiteral("1000"));
                settle(100);
            }
            if (min && (reachable(min) || scrollIntoReach(min, [this] { settle(100); }))) {
                displayClick(min);
                clear(min);
                uitest::type(min, QStringLiteral("900000000"));
                settle(100);
            }
        } else if (state == QLatin1String("request on its way")) {
            // Every answer held back from now until the screen was left; then the screen's save, send or
            // search is asked for, or else a Return in its first field.
            // An edit first, so that a save has something to send.
            server->setFault(QStringLiteral("/*"), QJsonObject { { "delay_ms", 120000 } });
            QPointer<QWidget> field = firstField();
            if (field) {
                displayClick(field);
                uitest::type(field, QStringLiteral("12"));
                settle(100);
            }
            static const QStringList words { QStringLiteral("save"), QStringLiteral("send"), QStringLiteral("submit"),
                QStringLiteral("update"), QStringLiteral("apply"), QStringLiteral("done") };
            QList<QWidget*> buttons;
            for (auto* button : opened.root->findChildren<platform::Button*>())
                buttons << button;
            if (platform::NavigationController* stack = stackOf(opened))
                for (auto* view : stack->navigationBar()->rightButtonViews()) {
                    buttons << view;
                    for (auto* inside : view->findChildren<platform::Button*>())
                        buttons << inside;
                }
            QPointer<QWidget> asks;
            for (QWidget* button : buttons) {
                auto* titled = qobject_cast<platform::Button*>(button);
                auto* shown = qobject_cast<platform::View*>(button);
                const QString said = (titled ? titled->currentTitle()
                        : shown              ? shown->accessibilityLabel()
                                             : QString())
                                         .trimmed()
                                         .toLower();
                if (reachable(button)
                    && std::any_of(words.begin(), words.end(), [&](const QString& w) { return said.startsWith(w); }))
                    asks = button;
            }
            const qint64 sent = platform::sentHttpRequests();
            if (asks) {
                uitest::waitUntilNoTapIsPending(asks, 2000);
                displayClick(asks);
                settle();
            }
            if (platform::sentHttpRequests() == sent && field && isEditing(field)) {
                QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Return);
                settle();
            }
            if (crawlDebug())
                std::fprintf(stderr, "SLOW %s: %s, %lld requests on their way, progress card %d\n",
                    qPrintable(row.screen), asks ? qPrintable(pressName(asks)) : "no button",
                    platform::sentHttpRequests() - sent, int(ZarHUD::sharedHUD().isVisible()));
            answerQuestions();
        }
    }

    void leaveBy(Opened& opened, const QString& wayName, const QString& state, Row& row, bool strict)
    {
        QPointer<QWidget> root = opened.root;
        const QString label = QStringLiteral("%1: %2").arg(state, wayName);
        if (!root || !root->isVisible()) {
            // The state's own click left the screen (a search's SHOW, say).
            row.states << QStringLiteral("%1: by itself").arg(state);
        } else {
            std::optional<WayOut> way;
            for (const WayOut& each : waysOutOf(opened))
                if (each.name == wayName)
                    way = each;
            if (!way) {
                // Gone in this state (a close hidden while a save runs): the shell leaves the screen instead, as
                // another screen's tab would, and what it leaves behind is looked at all the same.
                row.states << label + QStringLiteral(" (not there: left by the shell)");
                recover();
            } else {
                // A user leaves a screen once it stands: its bar and its views take no press while it slides.
                untilStands(stackOf(opened));
                testsupport::waitUntil([&] {
                    settle(50);
                    return !root || !platform::transitionTiming::isSliding(root);
                }, 5000);
                m_askedToDiscard = false;
                way->take();
                auto left = [&] {
                    settle(100);
                    if (!root || !root->isVisible())
                        return true;
                    answerQuestions(true);
                    return false;
                };
                const bool gone = strict ? testsupport::waitUntil(left, 5000) : goesWithin(1000, 100, left);
                if (!gone) {
                    if (strict)
                        row.find(QStringLiteral("stays after its %1 (%2)").arg(wayName, state));
                    row.states << label + QStringLiteral(" (stays)");
                    server->clearFaults();
                    recover();
                    return;
                }
                row.states << label;
                checkAskedBeforeDroppingTyping(state, wayName, row);
            }
        }
        checkLeftBehind(label, wayName, row);
    }

    // A form left while what was typed into it still edits asks "DISCARD CHANGES?" before it goes, by every way
    // out, on both devices; a screen whose field only narrows or looks something up (a filter, a search) or
    // that keeps what was typed goes at once (`typingNotAsked`).
    bool m_askedToDiscard = false;
    QString m_typedInto;
    void checkAskedBeforeDroppingTyping(const QString& state, const QString& wayName, Row& row)
    {
        if (state != QLatin1String("editing") || m_typedInto.isEmpty() || m_askedToDiscard)
            return;
        if (typingNotAsked(row.screen, m_typedInto))
            return;
        row.find(QStringLiteral("drops what was typed into %1 without asking when left by %2").arg(m_typedInto, wayName));
    }

    // Once the screen was left by `wayName`: nothing of it stays behind when every answer came back (a question,
    // a progress card, a dimming), and the screen under it shows as it should.
    // Where the screen's lists stood before its link was followed.
    using Offsets = QList<QPair<QPointer<platform::ScrollView>, double>>;
    static Offsets offsetsIn(QWidget* root)
    {
        Offsets offsets;
        if (root)
            for (auto* list : root->findChildren<platform::ScrollView*>())
                if (list->isVisible())
                    offsets << qMakePair(QPointer<platform::ScrollView>(list), list->contentOffset().y());
        return offsets;
    }
    // After a link, the screen come back to: its lists must stand where they stood before it was followed (what
    // a user scrolled to stays so; a list the way back moved is the finding).
    // With the keyboard down, no list keeps the room it made for the keys (a bottom inset as tall as they are).
    void checkScrolled(const Offsets& scrolled, const QString& label, Row& row)
    {
        const double keys = platform::Keyboard::shared().shownFrame().height();
        for (const auto& [list, y] : scrolled) {
            if (!list || !list->isVisible())
                continue;
            if (list->contentOffset().y() > y + 1)
                row.find(QStringLiteral("%1 shows scrolled %2 px further once back from its link (%3)")
                             .arg(QString::fromLatin1(list->metaObject()->className()))
                             .arg(int(list->contentOffset().y() - y))
                             .arg(label));
            if (!platform::Keyboard::shared().isVisible() && list->contentInset().bottom >= keys - 1)
                row.find(QStringLiteral("%1 keeps a bottom inset of %2 px for a keyboard gone once back from its link (%3)")
                             .arg(QString::fromLatin1(list->metaObject()->className()))
                             .arg(int(list->contentInset().bottom))
                             .arg(label));
        }
    }
    void checkLeftBehind(const QString& label, const QString& wayName, Row& row)
    {
        // A question of the screen's own that stays once it went (before any answer has come to ask another).
        settle();
        if (questionShown())
            row.find(QStringLiteral("a question stays after it was left (%1): %2").arg(label, questionTitles()));
        answerQuestions();
        // Every answer let go, and back.
        server->clearFaults();
        testsupport::waitUntil(
            [&] {
                settle(50);
                return platform::unfinishedHttpRequests() == 0;
            },
            20000);
        testsupport::waitUntil(
            [&] {
                settle(100);
                return !ZarHUD::sharedHUD().isVisible();
            },
            3000);
        if (ZarHUD::sharedHUD().isVisible())
            row.find(QStringLiteral("a progress card stays after it was left (%1)").arg(label));
        if (const QString left = leftOver(); !left.isEmpty())
            row.find(QStringLiteral("%1 stays after it was left (%2)").arg(left, label));
        answerQuestions();
        if (wayName == QLatin1String("a tab"))
            backFromTab();
        // The screen that it was opened from shows again as it should: a list at its first row.
        if (!atHome()) {
            const Opened under = topmost();
            checkLooks(under.root ? under.root.data() : under.screen ? under.screen->view() : nullptr, row, false);
            recover();
        }
    }

    // ---- A link: a control of the screen that brings another screen over it or in its place, the screen
    // staying under it (a row opening a listing or a building, a "Forgot password?", a chooser pushing its list)

    struct Link
    {
        QString key;
        QString name;
    };
    static QString linkWay() { return QStringLiteral("a link"); }

    // Which screen is on top: the shell's topmost, with the view it shows, and the top of the screen's stack.
    struct OnTop
    {
        QPointer<platform::ViewController> top;
        QPointer<QWidget> topRoot;
        QPointer<platform::ViewController> stackTop;
        bool operator==(const OnTop& other) const
        {
            return top == other.top && topRoot == other.topRoot && stackTop == other.stackTop;
        }
    };
    OnTop onTop(const Opened& opened) const
    {
        const Opened top = topmost();
        platform::NavigationController* stack = stackOf(opened);
        return { top.screen, top.root, stack ? stack->topViewController() : nullptr };
    }

    // A control a link may be: in reach where it shows (a link is what a user sees and clicks, not what they
    // scroll to), enabled, not known to end the program, and no control that takes something away.
    bool linkCandidate(const Pressable& pressable, const Row& row) const
    {
        static const QStringList away { QStringLiteral("delete"), QStringLiteral("remove"),
            QStringLiteral("sign out"), QStringLiteral("log out"), QStringLiteral("logout") };
        QWidget* view = pressable.view;
        if (!view || !view->isEnabled() || !reachable(view) || !middleShows(view))
            return false;
        if (auto* shown = qobject_cast<platform::View*>(view); shown && !shown->isUserInteractionEnabled())
            return false;
        // What a click only sets (a switch, segments, a slider, a wheel, a check box) brings no screen, and the
        // screen's own ways out (its close, cancel and back) close it: neither is clicked in the search.
        if (qobject_cast<platform::Switch*>(view) || qobject_cast<platform::SegmentedControl*>(view)
            || qobject_cast<platform::Slider*>(view) || qobject_cast<platform::DatePicker*>(view)
            || qobject_cast<platform::PickerView*>(view) || qobject_cast<VeltmoorCheckBox*>(view->parentWidget())
            || isWayOut(view))
            return false;
        const QString name = pressable.name.toLower();
        if (std::any_of(away.begin(), away.end(), [&](const QString& word) { return name.contains(word); }))
            return false;
        return !knownReason(device, role, row.screen, QStringLiteral("ends the program when clicked: %1").arg(pressable.name));
    }

    // The screen's link found in its fresh state: the controls in reach, in the order they are laid out, clicked
    // one at a time (a dozen at most) until one brings another screen with the screen still under it; it is
    // followed and left as in every other state. A click that changed its control's own state is undone by a
    // second; one that closed the screen, or put another in its place, has it opened again (twice at most).
    // `back`: the screen shows at the end (come back to from its link, or no link found and the screen there).
    std::optional<Link> findLink(const Entry& entry, Opened& opened, Row& row, bool strict, bool& back)
    {
        QSet<QString> tried;
        int reopened = 0;
        // The link is looked for once the screen's answers are in: a list still loading offers its other controls
        // first (the contacts' add button before their rows), so a slow machine would follow another link than a
        // quick one and crawl another road.
        const auto answersIn = [this] {
            testsupport::waitUntil([&] {
                settle(50);
                return platform::unfinishedHttpRequests() == 0;
            }, 20000);
        };
        answersIn();
        for (int click = 0; click < 12; ++click) {
            if (!opened.root || !opened.root->isVisible()) {
                if (reopened++ == 2)
                    break;
                recover();
                setPlace(where(row, QStringLiteral("opening again to find its link")));
                opened = openEntry(entry);
                if (!opened.screen)
                    break;
                answersIn();
            }
            platform::NavigationController* stack = stackOf(opened);
            std::optional<Pressable> next;
            for (const Pressable& each : pressablesIn(opened.root, stack ? stack->navigationBar() : nullptr))
                if (!tried.contains(each.key) && linkCandidate(each, row)) {
                    next = each;
                    break;
                }
            if (!next)
                break;
            tried.insert(next->key);
            const Link candidate { next->key, next->name };
            const OnTop before = onTop(opened);
            const Offsets offsets = offsetsIn(opened.root);
            const QString state = ownStateOf(next->view);
            const PressAt at = pressPlaces(next->view);
            setPlace(where(row, QStringLiteral("looking for its link: clicking %1").arg(next->name)));
            uitest::waitUntilNoTapIsPending(next->view, 2000);
            displayClick(next->view, at.press);
            settle();
            answerQuestions();
            if (QPointer<platform::Window> layer = fullScreenLayer()) {
                // A viewer over the whole screen is looked at by the controls pass: closed, and no link.
                layer->close();
                testsupport::waitUntil([&] { settle(50); return !layer || !layer->isVisible(); }, 3000);
                continue;
            }
            if (onTop(opened) == before) {
                QPointer<QWidget> view = next->view;
                if (view && !state.isEmpty() && ownStateOf(view) != state && reachable(view)) {
                    uitest::waitUntilNoTapIsPending(view, 2000);
                    displayClick(view, at.undo ? at.undo : at.press);
                    settle();
                    answerQuestions();
                }
                continue;
            }
            // A click that closed the screen took the shell home: no link.
            if (!opened.root || atHome())
                continue;
            if (crawlDebug())
                std::fprintf(stderr, "LINK %s: %s brings %s\n", qPrintable(row.screen), qPrintable(candidate.name),
                    topmost().screen ? topmost().screen->metaObject()->className() : "-");
            back = followed(opened, candidate, before, offsets, 0, QStringLiteral("fresh"), row, strict);
            return candidate;
        }
        if (crawlDebug())
            std::fprintf(stderr, "LINK %s: none among %lld controls clicked\n", qPrintable(row.screen), qint64(tried.size()));
        back = opened.root && opened.root->isVisible();
        return std::nullopt;
    }

    // The screen left by its link in `state`: the same control clicked, by its place in the screen's layout or
    // else by its name, when it is in reach.
    // True when the screen shows again at the end (or stayed, its link out of reach).
    bool leaveByLink(Opened& opened, const Link& link, const QString& state, Row& row, bool strict)
    {
        const QString label = QStringLiteral("%1: %2").arg(state, linkWay());
        if (!opened.root || !opened.root->isVisible()) {
            row.states << QStringLiteral("%1: by itself").arg(state);
            checkLeftBehind(label, linkWay(), row);
            return false;
        }
        platform::NavigationController* stack = stackOf(opened);
        const QList<Pressable> all = pressablesIn(opened.root, stack ? stack->navigationBar() : nullptr);
        auto same = std::find_if(all.begin(), all.end(), [&](const Pressable& each) { return each.key == link.key; });
        if (same == all.end())
            same = std::find_if(all.begin(), all.end(), [&](const Pressable& each) { return each.name == link.name; });
        if (same == all.end() || !linkCandidate(*same, row)) {
            // Out of reach in this state (under the keyboard, say): the screen is left by its other way alone.
            row.states << label + QStringLiteral(" (not in reach)");
            return true;
        }
        const OnTop before = onTop(opened);
        const Offsets offsets = offsetsIn(opened.root);
        const qint64 held = platform::unfinishedHttpRequests();
        uitest::waitUntilNoTapIsPending(same->view, 2000);
        displayClick(same->view, pressPlaces(same->view).press);
        return followed(opened, link, before, offsets, held, state, row, strict);
    }

    // After a click on the link: the linked screen must show (while a request is held back, once the answers
    // are let go: it may wait for its own), then it is left by its own way out (the back of the stack it was
    // pushed on, its X or close, the tablet's back or backdrop) and the screen must show again in its place.
    // `strict`: a screen the shell opens itself, whose way back must bring it; one the crawler placed (in the
    // tablet's inspector, say) may lack the history its real opener gives it, which the table shows.
    // True when the screen shows again; else the shell was taken home and what it left looked at.
    bool followed(Opened& opened, const Link& link, const OnTop& before, const Offsets& offsets, qint64 heldBefore,
        const QString& state, Row& row, bool strict)
    {
        const QString label = QStringLiteral("%1: %2").arg(state, linkWay());
        QPointer<QWidget> root = opened.root;
        auto linkedShows = [&] {
            if (!(onTop(opened) == before))
                return true;
            answerQuestions();
            return false;
        };
        // A linked screen that waits for an answer held back gets it once it asked (or, should it ask nothing,
        // after a while: the answer it waits for may be the screen's own).
        bool shows = testsupport::waitUntil([&] {
            settle(50);
            return linkedShows() || platform::unfinishedHttpRequests() > heldBefore;
        }, 2000) && linkedShows();
        if (!shows) {
            server->clearFaults();
            shows = testsupport::waitUntil([&] { settle(100); return linkedShows(); }, 20000);
        }
        if (!shows) {
            row.find(QStringLiteral("its link %1 brings no screen (%2)").arg(link.name, state));
            row.states << label + QStringLiteral(" (nothing came)");
            recover();
            checkLeftBehind(label, linkWay(), row);
            return false;
        }
        Opened linked = topmost();
        if (!linked.root && linked.screen)
            linked.root = linked.screen->view();
        checkLooks(linked.root, row, state == QLatin1String("fresh"));
        // Back: the stack the linked screen was pushed on pops it, else the linked screen's own way out.
        QString back;
        platform::NavigationController* stack = stackOf(opened);
        if (stack && before.stackTop && stack->topViewController() != before.stackTop
            && stack->viewControllers().contains(before.stackTop.data())) {
            back = QStringLiteral("back");
            untilStands(stack);
            if (platform::View* button = stack->navigationBar()->backButtonView(); button && reachable(button))
                displayClick(button);
            else if (opened.way == Way::tabletInspector)
                tabletBack();
            else
                stack->popToViewController(before.stackTop, false);
        } else {
            for (const WayOut& way : waysOutOf(linked))
                if (!way.name.startsWith(QLatin1String("a tab"))) {
                    back = way.name;
                    way.take();
                    break;
                }
        }
        // Back once the shell settled: a second of its animations at most.
        bool backAgain = false;
        for (int round = 0; round < 10 && !back.isEmpty() && !backAgain; ++round) {
            settle(100);
            backAgain = root && root->isVisible() && onTop(opened) == before;
            if (!backAgain)
                answerQuestions(true);
        }
        // The screen stays under the linked one where its place still shows (a stack's, a pane's, the window's);
        // one put in its place (a panel that closes as its row opens what it names) need not come back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool under = root && root->parentWidget() && root->parentWidget()->isVisible();
        if (!backAgain && !under) {
            row.states << label + QStringLiteral(" %1, in its place").arg(link.name);
            recover();
        } else if (!backAgain) {
            if (!back.isEmpty() && strict)
                row.find(QStringLiteral("does not show again after the %1 of the screen its link %2 brought (%3)")
                             .arg(back, link.name, state));
            row.states << label + QStringLiteral(" (back by the shell)");
            recover();
        } else {
            row.states << QStringLiteral("%1 %2 and %3").arg(label, link.name, back);
            checkScrolled(offsets, label, row);
            return true;
        }
        checkLeftBehind(label, linkWay(), row);
        return false;
    }

    bool m_strict = true;
    virtual void tabletBackdropClick() { }
    // The shell's tabs a user can switch to now, and the way back to the tab the screens open from.
    virtual QList<QWidget*> tabs() const { return {}; }
    virtual void backFromTab() { }
    virtual void tabletBack() { }

    // Clears what the field holds by the keys a user has for it: select all, then delete.
    void clear(QWidget* input)
    {
        QTest::keyClick(uitest::windowHandleOf(input), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(uitest::windowHandleOf(input), Qt::Key_Backspace);
    }

    void typeIntoEveryField(Opened& opened, Row& row)
    {
        // Every field of the screen, and of those every one that shows and takes input, in reach now or once its
        // list is scrolled to it. Once those are done, the fields that have come to show since (a list's rows
        // after their load, a row that an answer opened) are taken too, up to a bound, so that none is passed
        // over unseen.
        QList<QPointer<QWidget>> all;
        QList<QPointer<QWidget>> reached;
        auto takeShown = [&] {
            if (!opened.root || !opened.root->isVisible())
                return;
            for (QWidget* input : textInputsIn(opened.root)) {
                if (!all.contains(input)) {
                    all << input;
                    if (crawlDebug())
                        std::fprintf(stderr, "FIELD %s %s visible %d enabled %d\n", input->metaObject()->className(),
                            qPrintable(nameOf(input)), int(input->isVisible()), int(input->isEnabled()));
                }
                auto* view = qobject_cast<platform::View*>(input);
                if (input->isVisible() && input->isEnabled() && (!view || view->isUserInteractionEnabled())
                    && !reached.contains(input))
                    reached << input;
            }
            row.fields = int(all.size());
        };
        takeShown();
        // A field that is a button in disguise (a group chooser, say) opens a screen of its own on the screen's
        // stack: the crawler notes it and comes back by the bar's back button.
        QPointer<platform::NavigationController> ownStack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        if (!ownStack && opened.screen)
            ownStack = opened.screen->navigationController();
        QPointer<platform::ViewController> own = ownStack ? ownStack->topViewController() : nullptr;
        auto cameBack = [&](const QString& field) {
            if (!ownStack || !own || ownStack->topViewController() == own)
                return false;
            platform::ViewController* shown = ownStack->topViewController();
            row.note = QStringLiteral("%1 opens %2").arg(field, shown ? QString::fromLatin1(shown->metaObject()->className()) : QString());
            untilStands(ownStack);
            platform::View* back = ownStack->navigationBar()->backButtonView();
            if (back && reachable(back))
                displayClick(back);
            else
                ownStack->popToViewController(own, false);
            // Back once the screen stands in its place again: until its slide back has ended its fields lie
            // where no click reaches them.
            EXPECT_TRUE(testsupport::waitUntil([&] {
                settle(50);
                return !ownStack || (ownStack->topViewController() == own && !ownStack->isTransitioning());
            }, 5000))
                << "the screen that " << qPrintable(field) << " opened cannot be left";
            platform::TextInput::endEditing(nullptr, true);
            return true;
        };
        const qsizetype bound = 2 * reached.size() + 8;
        for (qsizetype i = 0; i < bound && (i < reached.size() || (takeShown(), i < reached.size())); ++i) {
            QPointer<QWidget> input = reached.at(i);
            if (!opened.root || !opened.root->isVisible())
                break;
            // A field gone meanwhile (its list made its rows again) leaves the others to be crawled.
            if (!input)
                continue;
            // A question the app put up meanwhile (its location question comes while the search form is typed
            // into) lies over the field: answered first, as a user does before going on.
            answerQuestions();
            if (!reachable(input) && !scrollIntoReach(input, [this] { settle(50); })) {
                // A field its own screen covers with a view of its own (the tablet chat's empty state over the
                // message box while no discussion is chosen) is not offered: a click at its place goes to the
                // cover and must not start its editing.
                if (QWidget* cover = coverOf(input, opened.root)) {
                    const QString cause = cover->objectName().isEmpty() ? QString::fromLatin1(cover->metaObject()->className()) : cover->objectName();
                    row.covered << QStringLiteral("%1 (under %2)").arg(nameOf(input).trimmed(), cause);
                    QWidget* top = input->window();
                    displayClick(top, QPointF(input->mapTo(top, input->rect().center())));
                    settle(100);
                    answerQuestions();
                    if (input)
                        EXPECT_FALSE(isEditing(input)) << "a click on the view over " << qPrintable(nameOf(input)) << " starts its editing";
                    platform::TextInput::endEditing(nullptr, true);
                    if (!opened.root || !opened.root->isVisible())
                        break;
                    continue;
                }
                // Out of sight with no list to scroll it into view (under another view, say).
                if (input)
                    row.unreached << nameOf(input).trimmed();
                if (crawlDebug() && input) {
                    QWidget* top = input->window();
                    const QPoint at = input->mapTo(top, input->rect().center());
                    QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
                    std::fprintf(stderr, "UNREACHED %s at (%d,%d) size %dx%d window %dx%d hit %s %s\n", qPrintable(nameOf(input)), at.x(), at.y(),
                        input->width(), input->height(), top->width(), top->height(), hit ? hit->metaObject()->className() : "-",
                        hit ? qPrintable(hit->objectName()) : "");
                    for (QWidget* up = input; up && up != top; up = up->parentWidget()) {
                        const QRect r(up->mapTo(top, QPoint(0, 0)), up->size());
                        std::fprintf(stderr, "   in %s %s (%d,%d %dx%d)\n", up->metaObject()->className(), qPrintable(up->objectName()), r.x(), r.y(), r.width(), r.height());
                    }
                    for (QWidget* up = hit; up && up != top; up = up->parentWidget()) {
                        const QRect r(up->mapTo(top, QPoint(0, 0)), up->size());
                        auto* shown = qobject_cast<platform::View*>(up);
                        std::fprintf(stderr, "   hit in %s %s %s alpha %.2f (%d,%d %dx%d)\n", up->metaObject()->className(), qPrintable(up->objectName()),
                            shown ? qPrintable(shown->accessibilityIdentifier()) : "", shown ? double(shown->alpha()) : 1.0, r.x(), r.y(), r.width(), r.height());
                        for (platform::ViewController* vc : platform::ViewController::allViewControllers())
                            if (vc->presentationController() && vc->presentationController()->containerView() == up)
                                std::fprintf(stderr, "      the container of %s presented by %s\n", vc->metaObject()->className(),
                                    vc->presentingViewController() ? vc->presentingViewController()->metaObject()->className() : "-");
                        for (platform::ViewController* vc : platform::ViewController::allViewControllers())
                            if (vc->viewIfLoaded() == up)
                                std::fprintf(stderr, "      the view of %s presenting %d presented-by %s\n", vc->metaObject()->className(),
                                    int(vc->presentedViewController() != nullptr), vc->presentingViewController() ? vc->presentingViewController()->metaObject()->className() : "-");
                        if (up->parent() && up->parent() != up->parentWidget())
                            std::fprintf(stderr, "      owned by %s\n", up->parent()->metaObject()->className());
                    }
                }
                continue;
            }
            ++row.reached;
            const QString name = nameOf(input);
            SCOPED_TRACE(qPrintable(name));
            displayClick(input);
            settle(100);
            if (cameBack(name))
                continue;
            if (!isEditing(input)) {
                ADD_FAILURE() << "the field takes no focus on a click";
                continue;
            }
            for (const Input& typed : inputs()) {
                SCOPED_TRACE(typed.name);
                if (!input || !isEditing(input))
                    break;
                QHash<QWidget*, QString> others;
                for (const auto& other : all)
                    if (other && other != input)
                        others.insert(other, textOf(other));
                clear(input);
                uitest::type(input, typed.text);
                settle(50);
                if (!input)
                    break;
                ++row.typed;
                const QString now = textOf(input);
                const QString typable = platform::textinput::filtered(typed.text, keyboardOf(input));
                if (typed.text.isEmpty())
                    EXPECT_FALSE(now.contains(inputs().at(0).text)) << "the field kept what was typed before: " << qPrintable(now);
                else if (QString::fromLatin1(typed.name) == QLatin1String("digits") && !typable.isEmpty())
                    EXPECT_FALSE(now.isEmpty()) << "the field takes no keys";
                EXPECT_FALSE(brokenSurrogates(now)) << "half a character in " << qPrintable(now);
                for (auto it = others.cbegin(); it != others.cend(); ++it)
                    EXPECT_EQ(textOf(it.key()), it.value())
                        << "a key for " << qPrintable(name) << " landed in " << qPrintable(nameOf(it.key()));
                EXPECT_TRUE(isEditing(input)) << "the field stopped editing while typed into";
            }
            if (!input || !opened.root || !opened.root->isVisible())
                break;
            uitest::key(input, Qt::Key_Return);
            settle(100);
            answerQuestions();
            cameBack(name + QStringLiteral("'s Return"));
            if (!opened.root || !opened.root->isVisible()) {
                row.note = QStringLiteral("left by Return in %1").arg(name);
                break;
            }
            if (input && isEditing(input)) {
                uitest::key(input, Qt::Key_Tab);
                settle(100);
            }
            // A click into another field moves the editing there.
            answerQuestions();
            QWidget* next = nullptr;
            for (qsizetype j = 1; j < reached.size() && !next; ++j) {
                QWidget* candidate = reached.at((i + j) % reached.size());
                if (candidate && candidate != input && reachable(candidate))
                    next = candidate;
            }
            if (next) {
                if (crawlDebug()) {
                    QWidget* now = platform::TextInput::currentWidget();
                    std::fprintf(stderr, "BEFORE CLICK current %s\n", now ? qPrintable(nameOf(now)) : "-");
                }
                const QPoint before = next->mapTo(next->window(), next->rect().center());
                displayClick(next);
                settle(100);
                answerQuestions();
                if (crawlDebug() && next) {
                    const QPoint after = next->mapTo(next->window(), next->rect().center());
                    QWidget* now = platform::TextInput::currentWidget();
                    std::fprintf(stderr, "CLICK %s at (%d,%d) now at (%d,%d) editing %d current %s\n", qPrintable(nameOf(next)),
                        before.x(), before.y(), after.x(), after.y(), int(isEditing(next)), now ? qPrintable(nameOf(now)) : "-");
                }
                if (next && cameBack(nameOf(next))) {
                    // The click went to a field that opens a screen, which was left again.
                } else if (opened.root && opened.root->isVisible() && next) {
                    // A field may refuse to end its editing on a value its screen does not take (an empty name);
                    // it then keeps the editing, and the click moves nothing. Either way one field edits.
                    const bool kept = input && isEditing(input);
                    EXPECT_TRUE(isEditing(next) || kept) << "a click into " << qPrintable(nameOf(next)) << " after "
                                                         << qPrintable(name) << " leaves no field editing";
                    EXPECT_FALSE(isEditing(next) && kept) << "two fields edit at once";
                    if (kept)
                        row.note = QStringLiteral("%1 keeps its editing when left empty").arg(name);
                }
            }
            platform::TextInput::endEditing(nullptr, true);
            settle(50);
        }
    }

    // Each finding is a failure unless it is listed as known, with its reason.
    void judge(Row& row)
    {
        for (const QString& finding : row.findings) {
            if (const char* reason = knownReason(device, role, row.screen, finding)) {
                row.known << QStringLiteral("%1 (known: %2)").arg(finding, QString::fromUtf8(reason));
                continue;
            }
            ADD_FAILURE() << qPrintable(row.screen) << ": " << qPrintable(finding);
        }
    }

    void printPass(qint64 ms) const;
    // One line for the crawl's table across its passes (`grep '^CRAWL '` of the test programs' output): the
    // screens reached, the fields or controls clicked, the states left, the findings and the time.
    void summary(int clicked, int states, int findings, qint64 ms) const
    {
        const auto reached = std::count_if(rows.begin(), rows.end(), [](const Row& row) { return !row.how.isEmpty(); });
        std::printf("CRAWL %-6s %-6s %-12s | screens %3lld of %3lld | clicked %4d | states left %4d | findings %3d | "
                    "%7lld ms\n",
            deviceName(device), roleName(role), passName().c_str(), qint64(reached), qint64(rows.size()), clicked, states,
            findings, ms);
    }
    void print(qint64 ms) const
    {
        if (pass != Pass::fields) {
            printPass(ms);
            return;
        }
        int fields = 0, reached = 0, typed = 0;
        std::printf("\n%-6s %-6s | %-44s | %-9s | %5s | %6s | %7s | %5s | %s\n", "device", "role", "screen", "opened",
            "s", "fields", "clicked", "typed", "ways out");
        for (const Row& row : rows) {
            fields += row.fields;
            reached += row.reached;
            typed += row.typed;
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %6d | %7d | %5d | %s%s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, row.fields, row.reached, row.typed,
                qPrintable(row.exits.join(QStringLiteral(", "))),
                row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
            if (!row.covered.isEmpty())
                std::printf("%-6s %-6s |   covered by the screen: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.covered.join(QStringLiteral(", "))));
            if (!row.unreached.isEmpty())
                std::printf("%-6s %-6s |   out of reach: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.unreached.join(QStringLiteral(", "))));
            if (!row.wheeled.isEmpty())
                std::printf("%-6s %-6s |   changed under the wheel: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.wheeled.join(QStringLiteral(", "))));
            for (const QString& finding : row.findings)
                std::printf("%-6s %-6s |   FINDING: %s\n", deviceName(device), roleName(role), qPrintable(finding));
        }
        std::printf("%-6s %-6s | %-44s | %-9s | %5s | %6d | %7d | %5d | %lld ms\n\n", deviceName(device), roleName(role),
            qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", "", fields, reached, typed, ms);
        summary(reached, 0, 0, ms);
        std::fflush(stdout);
    }
};

void Crawler::printPass(qint64 ms) const
{
    const bool controls = pass == Pass::controls;
    int found = 0, clicked = 0, disabled = 0, states = 0, findings = 0;
    std::printf("\n%-6s %-6s | %-44s | %-9s | %5s | %s\n", "device", "role", "screen", "opened", "s",
        controls ? "controls | clicked | disabled | findings" : "states left | findings");
    for (const Row& row : rows) {
        found += row.controls;
        clicked += row.clicked;
        disabled += row.disabled;
        states += int(row.states.size());
        findings += int(row.findings.size());
        if (controls)
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %8d | %7d | %8d | %d%s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, row.controls, row.clicked, row.disabled,
                int(row.findings.size()),
                row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
        else
            std::printf("%-6s %-6s | %-44s | %-9s | %5.1f | %11d | %d  %s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.ms / 1000.0, int(row.states.size()), int(row.findings.size()),
                qPrintable(row.states.join(QStringLiteral(", "))));
        for (const QString& finding : row.findings) {
            const auto known = std::find_if(
                row.known.begin(), row.known.end(), [&](const QString& k) { return k.startsWith(finding); });
            std::printf("%-6s %-6s |   FINDING: %s\n", deviceName(device), roleName(role),
                qPrintable(known != row.known.end() ? *known : finding));
        }
    }
    summary(clicked, states, findings, ms);
    std::printf("%-6s %-6s | %-44s | %-9s | %5s | ", deviceName(device), roleName(role),
        qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", "");
    if (controls)
        std::printf("%8d | %7d | %8d | %d | %lld ms, %lld ms of processor time\n\n", found, clicked, disabled, findings,
            ms, qint64(std::clock()) * 1000 / CLOCKS_PER_SEC);
    else
        std::printf("%11d | %d | %lld ms, %lld ms of processor time\n\n", states, findings, ms,
            qint64(std::clock()) * 1000 / CLOCKS_PER_SEC);
    std::fflush(stdout);
}

// ---- The screens: what the factory builds, and what the shells open themselves

QList<Entry> factoryEntries()
{
    using namespace Storyboard::Instantiate;
    auto made = [](const char* name, int reach, std::function<platform::ViewController*(Crawler&)> make,
                    bool modal = false) {
        return Entry { QString::fromLatin1(name), reach, [make, modal](Crawler& crawler) {
                          platform::ViewController* screen = make(crawler);
                          return screen ? crawler.show(screen, modal) : Opened {};
                      } };
    };
    QList<Entry> list {
        { QStringLiteral("listing detail"), everyone, [](Crawler& c) { return c.openListing(); } },
        { QStringLiteral("building detail"), everyone, [](Crawler& c) { return c.openBuilding(); } },
        made("property analytics", everyone, [](Crawler&) -> platform::ViewController* { return PropertyAnalyticsVC(); }),
        made("saved searches", signedIn, [](Crawler&) -> platform::ViewController* { return SavedSearchesNavigationController(); }),
        made("contacts", signedIn, [](Crawler&) -> platform::ViewController* { return ContactsVC(); }),
        made("discussions", signedIn, [](Crawler&) -> platform::ViewController* { return DiscussionsVC(); }),
        made("tags", signedIn, [](Crawler&) -> platform::ViewController* { return TagsVC(); }),
        made("chat", signedIn, [](Crawler&) -> platform::ViewController* { return ChatVC(); }),
        made("account", signedIn, [](Crawler&) -> platform::ViewController* { return AccountsVC(); }),
        made("settings", signedIn, [](Crawler&) -> platform::ViewController* { return SettingsVC(); }, true),
        made("invite friends", signedIn, [](Crawler&) -> platform::ViewController* { return InviteFriendsVC(); }, true),
        // With what its openers give it: the span of days (the search form's listing dates, from 1980 to today)
        // and the end being chosen; a picker given neither has no day to choose.
        made("date picker", everyone,
            [](Crawler&) -> platform::ViewController* {
                DatePickerViewController* picker = DatePickerVC();
                const std::optional<QDateTime> first = Date::firstDay(1980);
                const std::optional<QDateTime> last = Date::endOfDay(QDateTime::currentDateTime());
                if (picker && first && last)
                    picker->dates = { *first, *last };
                if (picker)
                    picker->dateType = DateType::start;
                return picker;
            },
            true),
        made("chart type selector", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::ChartTypeSelectorVC(); }, true),
        made("chart detail list", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::DetailListVC(); }, true),
        made("chart detail item selector", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::DetailItemSelectorVC(); }, true),
        made("historical period selector", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::HistoricalPeriodSelectorVC(); }, true),
        made("calculator (tablet)", everyone,
            [](Crawler& c) -> platform::ViewController* {
                return c.device == Device::tablet && c.listing() ? Calculator::iPadEntryVC(c.listing()) : nullptr;
            }),
        made("compare", signedIn, [](Crawler&) -> platform::ViewController* { return Compare::NavigationVC(); }),
        made("listing history", everyone, [](Crawler&) -> platform::ViewController* { return Storyboard::Instantiate::ListingHistory::VC(); }),
        made("unit history", everyone, [](Crawler&) -> platform::ViewController* { return UnitHistory::VC(); }),
        made("open houses", everyone, [](Crawler&) -> platform::ViewController* { return OpenHouses::VC(); }),
        made("share tags", signedIn, [](Crawler&) -> platform::ViewController* { return Tags::ShareTagsVC(); }),
        made("create CMA", broker, [](Crawler&) -> platform::ViewController* { return Tags::CreateCMAVC(); }),
        // The listing forms open on the tablet only: the phone's my-listings screen offers neither.
        made("new listing (tablet)", broker, [](Crawler&) -> platform::ViewController* { return MyListings::New::VC(); }),
        made("edit listing (tablet)", broker, [](Crawler&) -> platform::ViewController* { return MyListings::Edit::VC(); }),
        made("my listings", broker, [](Crawler&) -> platform::ViewController* { return MyListings::VC(); }),
        made("sort panel", everyone, [](Crawler&) -> platform::ViewController* { return Popover::sortPanelCollectionViewController(); }, true),
    };
    for (Entry& entry : list)
        entry.tabletOnly = entry.name.endsWith(QLatin1String("(tablet)"));
    return list;
}

// ---- Screens that other screens open: reached through their opener, as a user reaches them

// Opens `first`, then what `then` opens from it; the result is what the shell shows on top.
Opened through(Crawler& c, const Opened& first, const std::function<bool(const Opened&)>& then)
{
    if (!first.screen)
        return {};
    c.settle();
    c.answerQuestions();
    if (!then(first)) {
        if (crawlDebug())
            std::fprintf(stderr, "THROUGH: the opener refused on %s\n", first.screen ? first.screen->metaObject()->className() : "-");
        return {};
    }
    // The new screen comes once its opener's load and the shell's transition are done, which on a loaded
    // machine takes a while: polled for until it shows.
    auto isNew = [&first](const Opened& top) {
        return top.screen && (top.screen != first.screen || (top.root && top.root != first.root));
    };
    Opened top;
    testsupport::waitUntil([&] {
        c.settle(50);
        c.answerQuestions();
        top = c.topmost();
        return isNew(top) && !ZarHUD::sharedHUD().isVisible();
    }, 20000);
    if (crawlDebug())
        std::fprintf(stderr, "THROUGH: from %s to %s\n", first.screen ? first.screen->metaObject()->className() : "-",
            top.screen ? top.screen->metaObject()->className() : "-");
    return isNew(top) ? top : Opened {};
}

// A screen EDIT SEARCH's form opens, through the form the shell shows.
Opened fromSearchForm(Crawler& c, const std::function<void(SearchTableViewController&)>& open)
{
    return through(c, c.editSearch(), [&open](const Opened& opened) {
        auto* form = Crawler::shownAs<SearchTableViewController>(opened);
        if (!form && opened.screen)
            form = opened.screen->view()->findChild<SearchTableViewController*>();
        if (form)
            open(*form);
        return form != nullptr;
    });
}

// A text prompt laid over its screen: left by its CANCEL.
Opened promptOpened(TextInputViewController* input)
{
    Opened opened;
    if (!input)
        return opened;
    opened.screen = input;
    opened.way = Way::prompt;
    QPointer<platform::Button> cancel = input->cancelButton();
    opened.close = [cancel] {
        if (crawlDebug() && cancel) {
            QWidget* top = cancel->window();
            const QPoint at = cancel->mapTo(top, cancel->rect().center());
            QWidget* hit = top->childAt(at);
            std::fprintf(stderr, "CANCEL at (%d,%d) visible %d hit %s %s\n", at.x(), at.y(), int(cancel->isVisible()),
                hit ? hit->metaObject()->className() : "-", hit && (hit == cancel || cancel->isAncestorOf(hit)) ? "(the button)" : "");
            for (QWidget* up = hit; up && up != top && !(hit == cancel || cancel->isAncestorOf(hit)); up = up->parentWidget()) {
                auto* label = qobject_cast<platform::Label*>(up);
                auto* shown = qobject_cast<platform::View*>(up);
                std::fprintf(stderr, "   over it: %s %s %s %s\n", up->metaObject()->className(), qPrintable(up->objectName()),
                    shown ? qPrintable(shown->accessibilityIdentifier()) : "", label ? qPrintable(label->text()) : "");
            }
        }
        if (cancel)
            displayClick(cancel);
    };
    return opened;
}

// Once the tag list has loaded, a tag to open: the account's first, or one made by the list's own add when the
// account has none.
bool someTag(Crawler& c, EditTagsViewController* screen)
{
    QPointer<EditTagsViewController> list(screen);
    testsupport::waitUntil([&] { c.settle(50); return !list || list->allTagsFetched; }, 20000);
    if (list && list->allTags.isEmpty()) {
        // The answer may come after the wait has given up: it writes into what it shares, never this frame.
        auto made = std::make_shared<std::optional<bool>>();
        list->createTag(QStringLiteral("Crawler's own"), [made](bool ok) { *made = ok; });
        testsupport::waitUntil([&] { c.settle(50); return !list || made->has_value(); }, 20000);
    }
    if (crawlDebug() && list)
        std::fprintf(stderr, "TAGS: %d fetched %d waiting %d model %d visible %d\n", int(list->allTags.size()), int(list->allTagsFetched),
            int(list->isWaitingForAPIRequest), int(list->viewModel()->tags().size()), int(list->view()->isVisible()));
    return list && !list->allTags.isEmpty();
}

// What `open` opens from a listing's detail screen, opened as the shell opens it.
Opened fromListing(Crawler& c, const std::function<bool(ListingTableViewController*)>& open)
{
    return through(c, c.openListing(), [&open](const Opened& detail) {
        auto* screen = Crawler::shownAs<ListingTableViewController>(detail);
        return screen && open(screen);
    });
}
Opened listingsTags(Crawler& c)
{
    return fromListing(c, [](ListingTableViewController* screen) { return screen->presentEditTagsViewController() != nullptr; });
}
// The tag editor of the account's first tag, from a listing's tag list.
Opened tagEditor(Crawler& c)
{
    return through(c, listingsTags(c), [&c](const Opened& list) {
        auto* screen = Crawler::shownAs<EditTagsViewController>(list);
        if (!screen || !someTag(c, screen))
            return false;
        screen->pushEditTagTableViewController(screen->allTags.first());
        return true;
    });
}

// Whether a press at `local` in `view` reaches `view` or a view in it, rather than one laid over it.
bool pressReaches(QWidget* view, const QPointF& local)
{
    QWidget* top = view->window();
    const QPoint at = view->mapTo(top, local.toPoint());
    QWidget* hit = top->rect().contains(at) ? top->childAt(at) : nullptr;
    return hit && (hit == view || view->isAncestorOf(hit));
}

// The custom boundary screen with a shape drawn on its map as a user draws one, every press through the
// window: its add button when it shows its list, a tap at each corner of a square round the middle of the
// map, a tap on the first corner again to close the shape, then one corner dragged further out by its handle.
// The name field of the shape then shows in the toolbar over the map.
Opened withShapeDrawn(Crawler& c, const Opened& opened)
{
    QPointer<CustomBoundaryViewController> screen = Crawler::shownAs<CustomBoundaryViewController>(opened);
    if (!screen)
        return opened;
    Opened drawn = opened;
    drawn.root = screen->view();
    // Until its slide in has ended the screen lies where no press reaches it.
    QPointer<platform::NavigationController> stack = screen->navigationController();
    testsupport::waitUntil([&] { c.settle(50); return !screen || !stack || !stack->isTransitioning(); }, 5000);
    if (!screen)
        return {};
    CustomBoundaryViewModel* model = screen->viewModel();
    auto settled = [&](const std::function<bool()>& done) {
        return testsupport::waitUntil([&] { c.settle(50); return !screen || done(); }, 5000) && screen;
    };
    if (model->isNoneState() || model->isSavedState()) {
        platform::Button* add = screen->addBoundaryButton();
        if (!reachable(add)) {
            ADD_FAILURE() << "the custom boundary screen's add button is out of reach";
            return drawn;
        }
        displayClick(add);
        if (!settled([&] { return model->drawingState() == DrawingState::preEditing; })) {
            ADD_FAILURE() << "the add button starts no boundary";
            return drawn;
        }
    }
    CustomBoundaryView* map = screen->customBoundaryView();
    const QPointF middle = QRectF(map->rect()).center();
    const double half = std::min(70.0, std::min(map->width(), map->height()) / 4.0);
    const QList<QPointF> corners { middle + QPointF(-half, -half), middle + QPointF(half, -half),
        middle + QPointF(half, half), middle + QPointF(-half, half) };
    for (qsizetype i = 0; i <= corners.size(); ++i) {
        // The last tap, on the first corner again, closes the shape.
        const QPointF corner = corners.at(i % corners.size());
        if (!pressReaches(map, corner)) {
            ADD_FAILURE() << "a press on the map at (" << corner.x() << ", " << corner.y()
                          << ") goes to a view over it";
            return drawn;
        }
        displayClick(map, corner);
        const bool taken = i < corners.size()
            ? settled([&] { return model->coordinates.size() == i + 1; })
            : settled([&] { return model->isFinishedState(); });
        if (!taken) {
            ADD_FAILURE() << (i < corners.size() ? "a tap on the map adds no corner"
                                                 : "a tap on the first corner does not close the shape")
                          << " (" << model->coordinates.size() << " corners)";
            return drawn;
        }
    }
    // A corner dragged by its handle: press on it, moves through the window, release further out.
    CanvasView* canvas = map->canvasView();
    const QPointF third = canvas->mapFrom(map, corners.at(2).toPoint());
    CanvasHandle* handle = nullptr;
    for (CanvasHandle* each : canvas->handles())
        if (!handle || QLineF(each->centre(), third).length() < QLineF(handle->centre(), third).length())
            handle = each;
    if (!handle || QLineF(handle->centre(), third).length() > CanvasView::tappableLength
        || !pressReaches(canvas, handle->centre())) {
        ADD_FAILURE() << "the closed shape shows no handle on its corner";
        return drawn;
    }
    const platform::map::Coordinate before = model->coordinates.at(2);
    const QPointF from = handle->centre();
    uitest::drag(canvas, from, from + QPointF(24, 24));
    EXPECT_TRUE(settled([&] { return !(model->coordinates.value(2) == before); }))
        << "the drag of a corner moves no corner";
    if (crawlDebug() && screen)
        std::fprintf(stderr, "BOUNDARY: %d corners, finished %d, corner dragged from (%.0f,%.0f)\n",
            int(model->coordinates.size()), int(model->isFinishedState()), from.x(), from.y());
    if (screen) {
        EXPECT_TRUE(model->isFinishedState()) << "the drag of a corner opens the shape again";
        EXPECT_EQ(model->coordinates.size(), corners.size()) << "the drag of a corner changes the number of corners";
    }
    return drawn;
}

QList<Entry> nestedEntries()
{
    auto nested = [](const char* name, int reach, std::function<Opened(Crawler&)> open) {
        Entry entry { QString::fromLatin1(name), reach, std::move(open) };
        entry.nested = true;
        entry.phoneOnly = entry.name.endsWith(QLatin1String("(phone)"));
        return entry;
    };
    auto tabletOnly = [](Entry entry) {
        entry.tabletOnly = true;
        return entry;
    };
    return {
        nested("listing's contact form", broker,
            [](Crawler& c) {
                return fromListing(c, [](ListingTableViewController* screen) {
                    screen->showAgentInformation();
                    return true;
                });
            }),
        nested("listing's tags", signedIn, listingsTags),
        nested("building's tags", signedIn,
            [](Crawler& c) {
                return through(c, c.openBuilding(), [](const Opened& detail) {
                    auto* screen = Crawler::shownAs<BuildingTableViewController>(detail);
                    return screen && screen->presentEditTagsViewController();
                });
            }),
        nested("tag editor", signedIn, tagEditor),
        nested("tag editor's copy prompt", signedIn,
            [](Crawler& c) {
                auto* screen = Crawler::shownAs<EditTagTableViewController>(tagEditor(c));
                if (!screen)
                    return Opened {};
                screen->promptDuplicateTagName();
                c.settle();
                return promptOpened(screen->textInputScreen);
            }),
        nested("report wizard (phone)", broker,
            [](Crawler& c) {
                return fromListing(c, [](ListingTableViewController* screen) {
                    screen->createReport();
                    return true;
                });
            }),
        nested("add contact", signedIn,
            [](Crawler& c) {
                return through(c, c.show(Storyboard::Instantiate::ContactsVC()), [&c](const Opened& list) {
                    QWidget* root = list.root ? list.root.data() : list.screen ? list.screen->view() : nullptr;
                    platform::View* add = nullptr;
                    testsupport::waitUntil([&] {
                        c.settle(50);
                        for (auto* view : root->findChildren<platform::View*>())
                            if (view->accessibilityIdentifier() == QLatin1String("addContactButton") && reachable(view))
                                add = view;
                        return add != nullptr;
                    }, 3000);
                    if (add) {
                        displayClick(add);
                        return true;
                    }
                    // The tablet's list, placed in the inspector pane here, keeps its floating button hidden:
                    // its handler opens the form as the tablet does.
                    auto* contacts = Crawler::shownAs<VeltmoorUserListViewController>(list);
                    if (contacts)
                        contacts->handleAddClient();
                    return contacts != nullptr;
                });
            }),
        nested("client groups' rename prompt", broker,
            [](Crawler& c) {
                Opened list = c.show(Storyboard::Instantiate::ContactsVC());
                auto* contacts = Crawler::shownAs<VeltmoorUserListViewController>(list);
                if (!contacts)
                    return Opened {};
                QPointer<VeltmoorUserListViewController> shown(contacts);
                testsupport::waitUntil([&] { c.settle(50); return !shown || (shown->groupMembershipsCounted && !shown->allContacts.isEmpty()); }, 20000);
                if (crawlDebug())
                    std::fprintf(stderr, "RENAME: contacts %s, %d contacts, to refresh %d, loaded %d, waiting %d, memberships counted %d, role %d\n",
                        shown ? (shown->view()->isVisible() ? "shown" : "hidden") : "gone", shown ? int(shown->allContacts.size()) : -1,
                        shown ? int(shown->refreshData) : -1, shown ? int(shown->didLoadContacts) : -1, shown ? int(shown->isWaitingForContacts) : -1,
                        shown ? int(shown->groupMembershipsCounted) : -1, int(UserManager::sharedManager().currentUserRole()));
                if (!shown)
                    return Opened {};
                // The list's groups button, as its handler opens the groups.
                shown->presentGroupsView();
                ClientGroupsViewController* groups = nullptr;
                testsupport::waitUntil([&] {
                    c.settle(50);
                    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
                        if (auto* found = qobject_cast<ClientGroupsViewController*>(screen); found && found->isViewLoaded() && found->view()->isVisible())
                            groups = found;
                    return groups && !groups->displayedGroups.isEmpty();
                }, 20000);
                if (crawlDebug())
                    std::fprintf(stderr, "RENAME: groups %s, %d groups\n", groups ? "shown" : "not shown",
                        groups ? int(groups->displayedGroups.size()) : -1);
                if (!groups)
                    return Opened {};
                // A row's rename, as its swipe action opens it.
                for (int row = 0; row < groups->displayedGroups.size(); ++row)
                    if (groups->canEditRow(platform::IndexPath { 0, row })) {
                        groups->beginRename(platform::IndexPath { 0, row });
                        break;
                    }
                c.settle();
                return promptOpened(groups->textInputController);
            }),
        nested("custom boundary of EDIT SEARCH", everyone,
            [](Crawler& c) {
                return withShapeDrawn(c, fromSearchForm(c, [](SearchTableViewController& form) {
                    form.presentCustomBoundariesViewController(DrawingState::none);
                }));
            }),
        // The tablet's pickers, pushed on the form's stack by its rows as the form opens them: with the bounds
        // and the form that takes what they set.
        tabletOnly(nested("price range (tablet)", everyone,
            [](Crawler& c) {
                return fromSearchForm(c, [](SearchTableViewController& form) { form.openPicker(QStringLiteral("ShowAskingPriceSqFt")); });
            })),
        tabletOnly(nested("date range (tablet)", everyone,
            [](Crawler& c) {
                return fromSearchForm(
                    c, [](SearchTableViewController& form) { form.openPicker(QStringLiteral("ShowOpenHousesPicker")); });
            })),
        nested("neighbourhoods of EDIT SEARCH", everyone,
            [](Crawler& c) {
                return fromSearchForm(
                    c, [](SearchTableViewController& form) { form.presentNeighborhoodSearchViewController(); });
            }),
    };
}

// ---- The passes as tests

// A pass of a device's crawl for a role, as tests: the whole pass one test, or a long pass in parts, each part a
// test of its own (`TabletCrawl.BrokerStates/2of4`) that crawls its run of the pass's screens in a shell and with
// a stand-in of its own, so that CTest runs the parts beside each other. Under the sanitizers the tablet's states
// pass of an agent took some ten minutes as one test, more than the rest of the suite beside it.
struct PassTest
{
    const char* name;
    Role role;
    Crawler::Pass pass;
    int parts;
};
template<class Fixture> class CrawlPass : public Fixture
{
public:
    CrawlPass(Role role, Crawler::Pass pass, Crawler::Part part)
        : m_role(role)
        , m_pass(pass)
        , m_part(part)
    {
    }
    void TestBody() override { this->run(m_role, m_pass, m_part); }

private:
    Role m_role;
    Crawler::Pass m_pass;
    Crawler::Part m_part;
};
template<class Fixture> bool registerPasses(const char* suite, std::initializer_list<PassTest> passes)
{
    for (const PassTest& each : passes) {
        for (int index = 1; index <= each.parts; ++index) {
            std::string name = each.name;
            if (each.parts > 1)
                name += "/" + std::to_string(index) + "of" + std::to_string(each.parts);
            const Crawler::Part part { index, each.parts };
            testing::RegisterTest(suite, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                [role = each.role, pass = each.pass, part]() -> Fixture* { return new CrawlPass<Fixture>(role, pass, part); });
        }
    }
    return true;
}

// ---- The phone

class PhoneCrawler : public Crawler
{
public:
    using Crawler::settle;
    PhoneCrawler(Role role, platform::NavigationController* main, iPhoneRootViewController* root, uitest::ScreenFixture* ui)
        : Crawler(Device::phone, role)
        , main(main)
        , root(root)
        , ui(ui)
    {
    }
    QWidget* window() const override { return ui->screen.get(); }
    // Time passes on the hand-stepped clock, frame by frame: the animations run as they do in the app, each
    // step moving its views and calling out to what they move.
    void settle(int ms) override { advance(ms); }
    static void advance(int ms)
    {
        QCoreApplication::processEvents();
        for (int passed = 0; passed < ms; passed += frameMs) {
            platform::AnimationClock::advance(frameMs);
            QCoreApplication::processEvents();
        }
    }
    static constexpr int frameMs = 16;
    // What the shell presents now: a screen presents from itself, the root or the stack.
    platform::ViewController* presented() const
    {
        for (platform::ViewController* from : { static_cast<platform::ViewController*>(main),
                 static_cast<platform::ViewController*>(root), stack()->topViewController() })
            if (from && from->presentedViewController())
                return from->presentedViewController();
        return nullptr;
    }
    platform::ViewController* top() const
    {
        platform::ViewController* top = main;
        while (top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }
    Opened show(platform::ViewController* screen, bool modal) override
    {
        Opened opened;
        opened.screen = screen;
        if (modal && !qobject_cast<platform::NavigationController*>(screen)) {
            opened.way = Way::presented;
            opened.root = screen->view();
            opened.screen = new platform::NavigationController(screen);
            top()->present(opened.screen, false);
        } else if (qobject_cast<platform::NavigationController*>(screen)) {
            opened.way = Way::presented;
            top()->present(screen, false);
        } else {
            // Pushed where the app pushes its detail screens: on the stack of the results list.
            opened.way = Way::pushed;
            stack()->pushViewController(screen, false);
        }
        settle();
        return opened;
    }
    std::shared_ptr<Property> listing() const override
    {
        auto* list = root ? root->propertiesTableViewController() : nullptr;
        return list && !list->properties().isEmpty() ? list->properties().first() : nullptr;
    }
    platform::ViewController* parent() const override { return root; }
    platform::NavigationController* stack() const
    {
        auto* list = root ? root->propertiesTableViewController() : nullptr;
        platform::NavigationController* own = list ? list->navigationController() : nullptr;
        return own ? own : main;
    }
    bool atHome() const override
    {
        return main && !presented() && stack()->viewControllers().size() == 1 && !chartsPrompt();
    }
    // A prompt of the charts (the market report's name or address) stands in the charts' own view rather than
    // being presented, so dismissing what is presented leaves it.
    TextInputViewController* chartsPrompt() const
    {
        MarketReportsMainViewController* charts = root && root->container() ? root->container()->chartsMainViewController() : nullptr;
        return charts ? charts->currentTextInputViewController.data() : nullptr;
    }
    void recover() override
    {
        platform::TextInput::endEditing(nullptr, true);
        for (int i = 0; i < 4 && presented(); ++i)
            presented()->presentingViewController()->platform::ViewController::dismiss(false);
        // A prompt left standing on the charts (its SAVE answered with a reason) is cancelled as its CANCEL does.
        if (TextInputViewController* prompt = chartsPrompt())
            prompt->cancelButtonTapped();
        stack()->popToRootViewController(false);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Opened topmost() const override
    {
        Opened opened;
        platform::ViewController* shown = presented();
        while (shown && shown->presentedViewController())
            shown = shown->presentedViewController();
        if (shown) {
            opened.screen = shown;
            opened.way = Way::presented;
            auto* stack = qobject_cast<platform::NavigationController*>(shown);
            if (stack && stack->viewControllers().size() > 1)
                opened.root = stack->topViewController()->view();
            return opened;
        }
        opened.screen = stack()->topViewController();
        opened.way = Way::pushed;
        return opened;
    }
    Opened editSearch() override { return fromMenu(&SearchMenuView::editSearch); }
    void showSearch(std::shared_ptr<SearchModel> search) override
    {
        backToList();
        root->searchViewControllerDidDefineSearch(std::move(search));
    }

    // What stands between a click at the middle of `widget` and a user's tap on it, or nothing once the tap would
    // land: the loading HUD over the window (its window takes the press), an answer still out that would put it up
    // again, a screen sliding or the menu moving (their bars and buttons take no press meanwhile), a tap elsewhere
    // still waiting for its second, or another view, or one that takes no input, where the window's hit test lands.
    QString inTheWay(QWidget* widget) const
    {
        if (!widget || !widget->isVisible())
            return QStringLiteral("not shown");
        if (ZarHUD::sharedHUD().isVisible())
            return QStringLiteral("the progress HUD is up");
        if (const int out = platform::unfinishedHttpRequests())
            return QStringLiteral("%1 answer(s) still out").arg(out);
        if (stack()->isTransitioning() || main->isTransitioning())
            return QStringLiteral("a screen slides");
        if (root->isSearchMenuAnimating())
            return QStringLiteral("the search menu moves");
        if (!uitest::waitUntilNoTapIsPending(widget, 0))
            return QStringLiteral("a tap waits for its second");
        QWidget* top = widget->window();
        QWidget* at = top->childAt(widget->mapTo(top, widget->rect().center()));
        if (at != widget && !widget->isAncestorOf(at))
            return QStringLiteral("the click lands on %1").arg(at ? QString::fromLatin1(at->metaObject()->className()) : QStringLiteral("nothing"));
        for (QWidget* view = at; view && view != top; view = view->parentWidget())
            if (auto* platformView = qobject_cast<platform::View*>(view); platformView && !platformView->isUserInteractionEnabled())
                return QStringLiteral("%1 takes no input").arg(QString::fromLatin1(view->metaObject()->className()));
        return {};
    }
    // Taps `widget` through the window once nothing stands in the way (the clock running meanwhile, so what is
    // timed on it ends); a failure says what still stood there.
    bool tapWhenFree(QWidget* widget, const char* what)
    {
        if (QWindow* handle = uitest::windowHandleOf(widget); QGuiApplication::focusWindow() != handle) {
            handle->requestActivate();
            QTest::qWaitForWindowActive(handle, 1000);
        }
        if (!testsupport::waitUntil([&] { settle(50); return inTheWay(widget).isEmpty(); }, 20000)) {
            ADD_FAILURE() << what << " takes no tap: " << qPrintable(inTheWay(widget));
            return false;
        }
        uitest::click(widget);
        return true;
    }

    // The search menu's buttons, tapped on the window.
    Opened fromMenu(QPointer<TagButtonView> SearchMenuView::*button)
    {
        Opened opened;
        if (!root->isSearchMenuOpen() && !tapWhenFree(root->savedSearchBar(), "the search bar"))
            return opened;
        if (!testsupport::waitUntil([&] { settle(); return root->isSearchMenuOpen() && !root->isSearchMenuAnimating(); }, 20000)) {
            ADD_FAILURE() << "the search bar's tap opened no menu";
            return opened;
        }
        if (!tapWhenFree((root->searchMenuView()->*button).data(), "the search menu's button"))
            return opened;
        testsupport::waitUntil([&] { settle(); return presented() != nullptr; }, 20000);
        testsupport::waitUntil([&] { settle(); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        opened.screen = presented();
        opened.way = Way::presented;
        return opened;
    }

    // The market report's prompts over the charts screen.
    Opened reportPrompt(bool unnamed) override
    {
        // On the charts already (the name prompt's crawl left it there), the swap does nothing.
        std::optional<bool> swapped;
        if (root->swapTo(iPhoneRootViewController::Mode::charts, [&](bool finished) { swapped = finished; }))
            testsupport::waitUntil([&] { settle(); return swapped.has_value(); }, 20000);
        return reportPromptOn(root->container() ? root->container()->chartsMainViewController() : nullptr, unnamed);
    }
    QList<QWidget*> tabs() const override
    {
        QList<QWidget*> found;
        if (platform::View* bar = root ? root->tabBarView() : nullptr; bar && root->isTabBarShown())
            for (auto* button : bar->findChildren<platform::Button*>())
                if (button->isUserInteractionEnabled() && button->isEnabled())
                    found << button;
        return found;
    }
    void backFromTab() override
    {
        recover();
        backToList();
    }
    // Back to the results list, where the other screens open from.
    void backToList()
    {
        std::optional<bool> swapped;
        if (root->swapTo(iPhoneRootViewController::Mode::list, [&](bool finished) { swapped = finished; }))
            testsupport::waitUntil([&] { settle(); return swapped.has_value(); }, 20000);
    }

    platform::NavigationController* main;
    iPhoneRootViewController* root;
    uitest::ScreenFixture* ui;
};

// The market report's prompts, crawled last: on the phone they leave the shell on its charts.
QList<Entry> reportEntries()
{
    auto prompt = [](const char* name, bool unnamed) {
        Entry entry { QString::fromLatin1(name), signedIn, [unnamed](Crawler& c) { return c.reportPrompt(unnamed); } };
        entry.nested = true;
        return entry;
    };
    return { prompt("market report's name prompt", true), prompt("market report's e-mail prompt", false) };
}

QList<Entry> phoneShellEntries()
{
    auto* unused = static_cast<PhoneCrawler*>(nullptr);
    Q_UNUSED(unused);
    return {
        { QStringLiteral("EDIT SEARCH (menu)"), everyone,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::editSearch); }, false, true },
        { QStringLiteral("SEARCH BY ADDRESS (menu)"), everyone,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::searchByAddress); }, false, true },
        { QStringLiteral("MY SAVED SEARCHES (menu)"), signedIn,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::savedSearches); }, false, true },
        { QStringLiteral("sign in"), guest,
            [](Crawler& c) {
                return c.show(platform::SceneRegistry::shared().instantiate(
                    Constants::StoryboardIdentifiers::Authentication, QStringLiteral("SigninViewController")));
            } },
        { QStringLiteral("sign up"), guest,
            [](Crawler& c) {
                return c.show(platform::SceneRegistry::shared().instantiate(
                    Constants::StoryboardIdentifiers::Authentication, QStringLiteral("SignupViewController")));
            } },
        { QStringLiteral("forgot password"), guest,
            [](Crawler& c) {
                return c.show(platform::SceneRegistry::shared().instantiate(
                    Constants::StoryboardIdentifiers::Authentication, QStringLiteral("ForgotPasswordViewController")));
            } },
    };
}

class PhoneCrawl : public screentest::StandInScreenTest
{
protected:
    // One seeded stand-in for each device and role: what one role's crawl leaves on the server (its typing into
    // the search and contact fields) never reaches the next.
    void SetUp() override
    {
        startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000);
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        testsupport::markFirstTimeToursShown();
    }
    void TearDown() override
    {
        NavigationManager::sharedInstance().cleanup();
        if (ui)
            PhoneCrawler::advance(5000);
        ui.reset();
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
        TearDownTestSuite();
    }
    void run(Role role, Crawler::Pass pass = Crawler::Pass::fields, Crawler::Part part = {})
    {
        QElapsedTimer clock;
        clock.start();
        watchForTheEnd();
        platform::UrlOpener::shared().setRecording(true);
        QString token;
        if (const QString email = demoEmail(role); !email.isEmpty()) {
            token = signInDemo(email, demoPassword);
            ASSERT_FALSE(token.isEmpty());
            tagABuilding(*server, token);
        }
        loadRegions();
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        // Animations run, on the crawl's own clock: a step of one calls out to the views it moves (a field that
        // places its bar, a layout), which instant animations never do.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        DeviceManager::sharedInstance().reset();
        iPhoneRootViewController* root = nullptr;
        platform::NavigationController* main = screentest::instantiatePhoneMain(root);
        ASSERT_TRUE(main && root);
        ui->show(main);
        ui->screen->show();
        ui->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        QPointer<iPhoneRootViewController> shown = root;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            PhoneCrawler::advance(50);
            if (!shown)
                return false;
            auto* list = root->propertiesTableViewController();
            return list && !root->searchIsInProgress && !list->properties().isEmpty() && !ZarHUD::sharedHUD().isVisible();
        }, 20000));
        PhoneCrawler crawler(role, main, root, ui.get());
        crawler.pass = pass;
        crawler.part = part;
        if (const auto search = SearchModelManager::sharedManager().currentSearch())
            crawler.startSearch = std::make_shared<SearchModel>(*search);
        crawler.server = server;
        crawler.token = token;
        // What the app asks at start (a question over the shell) is looked at standing with the home, then
        // answered.
        crawler.crawlHome(part.index == 1);
        crawler.answerQuestions();
        for (const Entry& entry : crawler.partOf(crawlScreens(Device::phone)))
            crawler.crawl(entry);
        crawler.recover();
        crawler.backToList();
        crawler.print(clock.elapsed());
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

// The passes, each a test of its own: the typing (the role's name), every control clicked (`Controls`) and every
// screen left in every state (`States`), so that CTest runs them beside each other; the last number is the pass's
// parts. A pass gets more parts once one of them takes some two minutes or more under the sanitizers (the whole
// passes took, on a shared machine: the phone's controls of a client and an agent 213 and 220 s, the tablet's
// typing 251 and 292 s, its states 224 s for a guest, 533 for a client and 634 for an agent).
[[maybe_unused]] const bool phonePasses = registerPasses<PhoneCrawl>("PhoneCrawl", {
    { "Guest", Role::guest, Crawler::Pass::fields, 1 },
    { "Client", Role::client, Crawler::Pass::fields, 1 },
    { "Broker", Role::broker, Crawler::Pass::fields, 1 },
    { "GuestControls", Role::guest, Crawler::Pass::controls, 1 },
    { "ClientControls", Role::client, Crawler::Pass::controls, 2 },
    { "BrokerControls", Role::broker, Crawler::Pass::controls, 2 },
    { "GuestStates", Role::guest, Crawler::Pass::states, 1 },
    { "ClientStates", Role::client, Crawler::Pass::states, 1 },
    { "BrokerStates", Role::broker, Crawler::Pass::states, 1 },
});

// ---- The tablet in landscape

void useLandscapeTablet()
{
    platform::Device::configure(platform::DeviceProfile::tablet());
    platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    DeviceManager::sharedInstance().reset();
}

class TabletCrawler : public Crawler
{
public:
    using Crawler::settle;
    TabletCrawler(Role role, iPadContainerViewController* container, platform::Screen* screen)
        : Crawler(Device::tablet, role)
        , container(container)
        , screen(screen)
    {
    }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }
    QWidget* window() const override { return screen; }
    void settle(int ms) override
    {
        for (int passed = 0; passed < ms; passed += 50) {
            platform::AnimationClock::advance(50);
            QCoreApplication::processEvents();
        }
    }
    Opened show(platform::ViewController* made, bool) override
    {
        Opened opened;
        opened.screen = made;
        auto* stack = qobject_cast<platform::NavigationController*>(made);
        platform::ViewController* first = stack ? stack->viewControllers().value(0) : made;
        if (dynamic_cast<ModalViewController*>(first)) {
            opened.way = Way::tabletModal;
            if (stack)
                navigation().shouldPresentModalIn(stack);
            else
                navigation().shouldPresentModal(made);
        } else {
            // A screen of its own goes into the inspector pane in a stack, as the detail screens do.
            opened.way = Way::tabletInspector;
            if (!stack) {
                stack = new platform::NavigationController(made);
                stack->navigationBar()->setTranslucent(true);
            }
            opened.screen = stack;
            opened.root = made->view();
            navigation().currentStateShouldUpdateInspectorViewWith(stack);
        }
        settle(400);
        return opened;
    }
    std::shared_ptr<Property> listing() const override
    {
        auto* list = qobject_cast<PropertiesTableViewController*>(navigation().defaultState()->inspectorView.data());
        return list && !list->properties().isEmpty() ? list->properties().first() : nullptr;
    }
    platform::ViewController* parent() const override { return container; }
    bool atHome() const override
    {
        return !container->currentModalViewController() && !container->presentedViewController()
            && navigation().previousStates().size() <= 1 && !navigation().currentState().modified && !accountWindowShown();
    }
    void recover() override
    {
        platform::TextInput::endEditing(nullptr, true);
        if (container->presentedViewController())
            container->platform::ViewController::dismiss(false);
        // A screen a modal's own control presented (a "show" with no stack under it: the settings' reset
        // password, say) goes first, so the shell under it appears again once the modal went.
        if (Opened over = presentedOverModal(); over.screen)
            over.screen->platform::ViewController::dismiss(false);
        if (container->currentModalViewController())
            navigation().didDismissModal();
        if (accountWindowShown())
            navigation().shouldDismissUserModal();
        for (int i = 0; i < 8 && !atHome(); ++i) {
            if (navigation().currentState().modified)
                navigation().shouldRestoreCurrentState();
            else
                navigation().shouldReturnToPreviousState();
            settle(500);
        }
        settle(800);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void tabletBackdropClick() override
    {
        platform::View* overlay = container->transparentOverlay();
        // At the left edge halfway down: outside every modal's frame and above the keyboard a field brings up.
        displayClick(overlay, QPointF(12, overlay->height() / 2));
    }
    void tabletBack() override
    {
        platform::View* back = container->navigationBar()->backButton();
        if (back)
            displayClick(back);
    }

    Opened topmost() const override
    {
        Opened opened;
        if (platform::ViewController* shown = container->presentedViewController()) {
            while (shown->presentedViewController())
                shown = shown->presentedViewController();
            opened.screen = shown;
            opened.way = Way::presented;
        } else if (Opened over = presentedOverModal(); over.screen) {
            opened = over;
        } else if (container->currentModalViewController()) {
            opened = currentModal();
        } else {
            // What the inspector pane shows now, which a screen's own opener may have just replaced.
            opened.screen = container->inspectorViewController();
            if (!opened.screen)
                opened.screen = navigation().currentState().inspectorView.data();
            opened.way = Way::tabletInspector;
        }
        auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        if (stack && stack->viewControllers().size() > 1)
            opened.root = stack->topViewController()->view();
        return opened;
    }
    Opened editSearch() override { return fromMenu(&SearchMenuView::editSearch); }
    void showSearch(std::shared_ptr<SearchModel> search) override { navigation().didDefineSearchModel(std::move(search), false); }
    // The charts of the analytics pane under the map.
    Opened reportPrompt(bool unnamed) override
    {
        AnalyticsContainerViewController* pane = container->analyticsPaneViewController();
        return reportPromptOn(pane ? pane->analyticsViewController() : nullptr, unnamed);
    }
    // The detail screens come into the inspector pane as a new state, as a tap on a row or a pin brings them.
    Opened openListing() override
    {
        auto item = listing();
        if (!item)
            return {};
        navigation().willNavigateToProperty(item, false);
        return inspectorOnceLoaded();
    }
    Opened openBuilding() override
    {
        navigation().willNavigateToBuilding(1, false);
        // The building comes once its details came back, with no progress window while they load: a busy
        // stand-in answers after the shell settled, so its screen is polled for.
        testsupport::waitUntil([&] {
            settle(50);
            const Opened top = topmost();
            return top.way == Way::tabletInspector && shownAs<BuildingTableViewController>(top);
        }, 20000);
        return inspectorOnceLoaded();
    }
    Opened inspectorOnceLoaded()
    {
        settle(400);
        testsupport::waitUntil([&] { settle(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        Opened opened = topmost();
        if (opened.way != Way::tabletInspector)
            return {};
        auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
        if (stack && !opened.root)
            opened.root = stack->topViewController() ? stack->topViewController()->view() : nullptr;
        return opened;
    }

    // The screen that the modal, or its stack, presents over the shell, and the one that presents over it.
    Opened presentedOverModal() const
    {
        Opened opened;
        auto* modal = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
        if (!modal)
            return opened;
        platform::ViewController* shown = modal->presentedViewController();
        if (!shown && modal->navigationController())
            shown = modal->navigationController()->presentedViewController();
        if (!shown)
            return opened;
        while (shown->presentedViewController())
            shown = shown->presentedViewController();
        opened.screen = shown;
        opened.way = Way::presented;
        return opened;
    }
    // The modal the shell shows now, as the screen it is in.
    Opened currentModal() const
    {
        Opened opened;
        auto* modal = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
        if (!modal)
            return opened;
        opened.screen = modal->navigationController() ? modal->navigationController() : modal;
        opened.way = Way::tabletModal;
        return opened;
    }
    Opened fromMenu(QPointer<TagButtonView> SearchMenuView::*button)
    {
        navigation().showSearchMenu(true);
        settle(700);
        answerQuestions();
        SearchMenuView* menu = container->searchMenuView();
        if (!menu || !(menu->*button))
            return {};
        displayClick((menu->*button).data());
        settle(800);
        testsupport::waitUntil([&] { settle(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        return currentModal();
    }
    // The bar's user picture: the account panel in a window of its own over the shell, left by a click on the
    // backdrop beside the panel.
    Opened accountWindow()
    {
        platform::View* picture = container->navigationBar()->userButton();
        if (!picture || !reachable(picture))
            return {};
        uitest::waitUntilNoTapIsPending(picture);
        displayClick(picture);
        platform::Window* shown = nullptr;
        testsupport::waitUntil([&] {
            settle(50);
            shown = container->userModalWindow();
            return shown && shown->isWindowVisible() && shown->rootViewController();
        }, 20000);
        if (!shown)
            return {};
        settle(800);
        Opened opened;
        opened.screen = shown->rootViewController();
        opened.root = opened.screen->view();
        QPointer<platform::Window> window(shown);
        opened.close = [window] {
            if (window)
                displayClick(window, QPointF(12, window->height() / 2.0));
        };
        return opened;
    }
    QString leftOver() const override
    {
        if (container->currentModalViewController() || accountWindowShown())
            return {};
        if (container->opaqueOverlay())
            return QStringLiteral("the shell's dimming");
        platform::View* backdrop = container->transparentOverlay();
        if (backdrop && backdrop->isVisible() && backdrop->alpha() > 0.01)
            return QStringLiteral("the backdrop's dimming");
        return {};
    }
    bool accountWindowShown() const { return container->userModalWindow() && container->userModalWindow()->isWindowVisible(); }
    // The account panel's DISCUSSIONS, then a discussion chosen by a click on its row in the list beside the
    // thread: the thread with its message box in place of its empty state, left by the bar's back.
    Opened chosenDiscussion()
    {
        Opened panel = accountWindow();
        if (!panel.root)
            return {};
        platform::View* row = nullptr;
        for (auto* view : panel.root->findChildren<platform::View*>())
            if (view->accessibilityIdentifier() == QLatin1String("discussionsActionView") && reachable(view))
                row = view;
        if (!row) {
            ADD_FAILURE() << "the account panel offers no DISCUSSIONS";
            panel.close();
            return {};
        }
        displayClick(row);
        QPointer<ChatViewController> thread;
        QPointer<MessagesViewController> list;
        testsupport::waitUntil([&] {
            settle(50);
            const InterfaceState& current = navigation().currentState();
            thread = current.type == NavigationManager::StateType::discussions
                ? qobject_cast<ChatViewController*>(current.fullscreenViewController.data())
                : nullptr;
            auto* stack = qobject_cast<platform::NavigationController*>(current.inspectorView.data());
            list = stack ? qobject_cast<MessagesViewController*>(stack->viewControllers().value(0)) : nullptr;
            return thread && list && !accountWindowShown() && thread->isViewLoaded() && thread->view()->isVisible()
                && list->conversationsTable() && list->conversationsTable()->cellForRow(platform::IndexPath { 0, 0 })
                && !ZarHUD::sharedHUD().isVisible();
        }, 20000);
        if (!thread || !list || list->displayedMessages.isEmpty()) {
            ADD_FAILURE() << "the discussions list shows no discussion to choose";
            return {};
        }
        // The second row when there is one: the first may be the one the list opens by itself.
        const int pick = list->displayedMessages.size() > 1 ? 1 : 0;
        const std::shared_ptr<Conversation> chosen = list->displayedMessages.at(pick);
        platform::TableViewCell* cell = list->conversationsTable()->cellForRow(platform::IndexPath { 0, pick });
        if (!cell || !reachable(cell)) {
            ADD_FAILURE() << "the row of a discussion is out of reach";
            return {};
        }
        if (crawlDebug())
            std::fprintf(stderr, "DISCUSSIONS: %d listed, row %d chosen, %s shown before\n",
                int(list->displayedMessages.size()), pick,
                thread->conversation() == chosen ? "it" : thread->conversation() ? "another" : "none");
        displayClick(cell);
        const bool shown = testsupport::waitUntil([&] {
            settle(50);
            return !thread
                || (thread->conversation() == chosen && thread->noChatScreen && !thread->noChatScreen->isVisible()
                    && !ZarHUD::sharedHUD().isVisible());
        }, 20000);
        if (!thread || !shown) {
            ADD_FAILURE() << "a click on a discussion's row does not show it beside the list";
            return {};
        }
        Opened opened;
        opened.screen = thread.data();
        opened.root = thread->view();
        opened.way = Way::tabletInspector;
        return opened;
    }
    // The bar's SAVE on a search without a name: the prompt for its name over the saving form.
    Opened savePrompt()
    {
        SearchModelManager& searches = SearchModelManager::sharedManager();
        searches.currentSearchIsUnnamed = true;
        if (searches.currentSearch())
            searches.currentSearch()->name().reset();
        platform::Button* save = container->navigationBar()->saveButton();
        if (!save)
            return {};
        save->setHidden(false);
        displayClick(save);
        settle(500);
        answerQuestions();
        auto* modal = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
        auto* stack = modal ? (qobject_cast<platform::NavigationController*>(modal) ? qobject_cast<platform::NavigationController*>(modal) : modal->navigationController()) : nullptr;
        auto* form = stack ? qobject_cast<SearchTableViewController*>(stack->viewControllers().value(0)) : nullptr;
        TextInputViewController* input = form ? form->textInputViewController() : nullptr;
        return promptOpened(input);
    }

    iPadContainerViewController* container;
    platform::Screen* screen;
};

QList<Entry> tabletShellEntries()
{
    return {
        { QStringLiteral("EDIT SEARCH (menu)"), everyone,
            [](Crawler& c) { return static_cast<TabletCrawler&>(c).fromMenu(&SearchMenuView::editSearch); }, false, true },
        { QStringLiteral("SEARCH BY ADDRESS (menu)"), everyone,
            [](Crawler& c) { return static_cast<TabletCrawler&>(c).fromMenu(&SearchMenuView::searchByAddress); }, false, true },
        { QStringLiteral("MY SAVED SEARCHES (menu)"), signedIn,
            [](Crawler& c) { return static_cast<TabletCrawler&>(c).fromMenu(&SearchMenuView::savedSearches); }, false, true },
        { QStringLiteral("SAVE's name prompt"), signedIn, [](Crawler& c) { return static_cast<TabletCrawler&>(c).savePrompt(); }, false, true },
        { QStringLiteral("account window"), everyone, [](Crawler& c) { return static_cast<TabletCrawler&>(c).accountWindow(); }, false, true },
        { QStringLiteral("DISCUSSIONS, a discussion chosen"), signedIn,
            [](Crawler& c) { return static_cast<TabletCrawler&>(c).chosenDiscussion(); }, false, true },
    };
}

class TabletCrawl : public screentest::StandInScreenTest
{
protected:
    void SetUp() override
    {
        useLandscapeTablet();
        startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000);
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        testsupport::markFirstTimeToursShown();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        platform::Application::shared().setDelegate(&delegate);
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        window = new platform::Window(screen.get());
    }
    void TearDown() override
    {
        ZarHUD::sharedHUD().hide(false);
        NavigationManager::sharedInstance().cleanup();
        platform::AnimationClock::advance(5000);
        screen.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Application::shared().setDelegate(nullptr);
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        StandInScreenTest::TearDown();
        TearDownTestSuite();
        platform::Device::configure(platform::DeviceProfile::phone());
    }
    void run(Role role, Crawler::Pass pass = Crawler::Pass::fields, Crawler::Part part = {})
    {
        QElapsedTimer clock;
        clock.start();
        watchForTheEnd();
        platform::UrlOpener::shared().setRecording(true);
        QString token;
        if (const QString email = demoEmail(role); !email.isEmpty()) {
            token = signInDemo(email, demoPassword);
            ASSERT_FALSE(token.isEmpty());
            tagABuilding(*server, token);
        }
        loadRegions();
        auto* container = new iPadContainerViewController;
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        screen->show();
        container->sessionHasRequestedPushNotifications = true;
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        TabletCrawler crawler(role, container, screen.get());
        crawler.pass = pass;
        crawler.part = part;
        crawler.server = server;
        crawler.token = token;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            crawler.settle(50);
            return crawler.listing() && !container->opaqueOverlay();
        }, 20000));
        crawler.settle(1500);
        if (const auto search = SearchModelManager::sharedManager().currentSearch())
            crawler.startSearch = std::make_shared<SearchModel>(*search);
        // The states pass wants every question it sees after a screen went to be that screen's: the first-run
        // question that the shell asks some seconds after it starts is waited for and answered first.
        if (pass == Crawler::Pass::states)
            testsupport::waitUntil([&] { crawler.settle(50); return crawler.questionShown(); }, 10000);
        crawler.crawlHome(part.index == 1);
        crawler.answerQuestions();
        for (const Entry& entry : crawler.partOf(crawlScreens(Device::tablet)))
            crawler.crawl(entry);
        crawler.recover();
        crawler.print(clock.elapsed());
    }

    AppDelegate delegate;
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
};

[[maybe_unused]] const bool tabletPasses = registerPasses<TabletCrawl>("TabletCrawl", {
    { "Guest", Role::guest, Crawler::Pass::fields, 1 },
    { "Client", Role::client, Crawler::Pass::fields, 2 },
    { "Broker", Role::broker, Crawler::Pass::fields, 2 },
    { "GuestControls", Role::guest, Crawler::Pass::controls, 1 },
    { "ClientControls", Role::client, Crawler::Pass::controls, 1 },
    { "BrokerControls", Role::broker, Crawler::Pass::controls, 1 },
    { "GuestStates", Role::guest, Crawler::Pass::states, 2 },
    { "ClientStates", Role::client, Crawler::Pass::states, 4 },
    { "BrokerStates", Role::broker, Crawler::Pass::states, 5 },
});

// Every screen a device's crawl opens, in its order: the shell's own (its menu, its bar), then what the factory
// builds, the screens other screens open, and last the market report's prompts (on the phone they leave the
// shell on its charts).
QList<Entry> crawlScreens(Device device)
{
    return (device == Device::phone ? phoneShellEntries() : tabletShellEntries()) + factoryEntries() + nestedEntries()
        + reportEntries();
}

// The parts of a pass crawl together the screens the whole pass does, each once and in the pass's order, each
// part some of them, whatever the number of parts: for each device and role.
TEST(CrawlParts, TogetherTheyCrawlEveryScreenOfThePassOnceInItsOrder)
{
    for (const Device device : { Device::phone, Device::tablet }) {
        const QList<Entry> all = crawlScreens(device);
        for (const Role role : { Role::guest, Role::client, Role::broker }) {
            SCOPED_TRACE(std::string(deviceName(device)) + " " + roleName(role));
            QStringList whole;
            for (const Entry& entry : all)
                if (reachedBy(entry, device, role))
                    whole << entry.name;
            ASSERT_GE(whole.size(), 8);
            for (int count = 1; count <= 8; ++count) {
                QStringList joined;
                for (int index = 1; index <= count; ++index) {
                    const QList<Entry> part = screensOfPart(all, device, role, index, count);
                    EXPECT_FALSE(part.isEmpty()) << "part " << index << " of " << count;
                    for (const Entry& entry : part)
                        joined << entry.name;
                }
                EXPECT_EQ(joined.join(QStringLiteral(", ")).toStdString(), whole.join(QStringLiteral(", ")).toStdString())
                    << "in " << count << " parts";
            }
        }
    }
}

} // namespace

#pragma once

// The crawl's words: devices and roles, the inputs typed, what a field and a control are and where a
// click goes, the screen's table row, how a screen was opened, and the looks at a screen's picture.
//
// A part of the screen crawler, which is one translation unit: ScreenCrawlerTest.cpp includes the parts, each
// after the one before it, and they share its unnamed namespace. No other file includes them.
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

} // namespace

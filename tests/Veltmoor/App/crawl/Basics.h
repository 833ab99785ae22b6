#pragma once

// The crawl's words: devices and roles, the inputs typed, what a field and a control are and where a
// click goes, the screen's table row, how a screen was opened, and the looks at a screen's picture.
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/StandInServer.h"
#include "support/WindowInput.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>

namespace veltmoor::crawl {

inline const QString demoPassword = QStringLiteral("crawler-demo-password");

enum class Device { phone, tablet };
enum class Role { guest, client, broker };
inline const char* deviceName(Device device) { return device == Device::phone ? "phone" : "tablet"; }
inline const char* roleName(Role role) { return role == Role::guest ? "guest" : role == Role::client ? "Client" : "Broker"; }
// The demo account a role signs in with; none for a guest.
QString demoEmail(Role role);

// A tag on a building for the signed-in demo account, so that its tag lists and the tag editor have one to open.
void tagABuilding(testsupport::StandInServer& server, const QString& token);

// With VELTMOOR_CRAWL_DEBUG set the crawler says on the error stream which fields each screen holds, why a
// field was out of reach, where each click went and how each nested screen was reached.
bool crawlDebug();

// Who reaches a screen.
enum Reach { guest = 1, client = 2, broker = 4, signedIn = client | broker, everyone = guest | client | broker };
bool reaches(int reach, Role role);

// What users type: the crawler types each into every field, the empty value last (the Return, the Tab and the
// click into another field then come on an empty field, which submits nothing).
struct Input
{
    const char* name;
    QString text;
};
const QList<Input>& inputs();

using uitest::textOf;
bool isEditing(QWidget* input);
// A click as a display delivers it: the display gives the window it clicks into the activation, and with it the
// keyboard focus that brings the keyboard up, before the press. Qt's test clicks do not, and the offscreen
// platform gives the activation away while the app runs (the app's window was left without it as the shell
// came up): a click into a field then set it editing with no keyboard shown, so no screen ever moved out of the
// keyboard's way.
void displayClick(const QWidget* widget, std::optional<QPointF> at = std::nullopt);

platform::KeyboardType keyboardOf(QWidget* input);
QString nameOf(QWidget* input);
// A text holding half of a character that needs two UTF-16 units.
bool brokenSurrogates(const QString& text);

// Every text field and editable text view in `root`.
QList<QWidget*> textInputsIn(QWidget* root);
// Visible, enabled and on top at its centre on the window: where a click at its place lands in it.
bool reachable(QWidget* input);

// A view that lies over `input` at its centre and paints all of itself (an opaque background): what it covers
// does not show, and a user has nothing there to click.
bool hiddenUnder(QWidget* input);

// The middle of `view` inside every view round it: a view shows nothing of itself beyond the bounds of those
// it lies in (a row of buttons folded to no height, say).
bool middleShows(QWidget* view);

// All of `view`'s height inside what shows of every scrolling list round it that is high enough to show it all
// (the wheel scrolls up and down).
bool shownWhole(QWidget* view);

// The view of the screen `root` that lies over `input` at its centre, when a view of the screen's own covers it.
QWidget* coverOf(QWidget* input, QWidget* root);

// A field out of sight in its scrolling list (below its end or under the keyboard), brought into reach by the
// wheel over the list, a notch at a time, as a user scrolls to it; false when no list around it moves it there.
// `whole`: until all of it shows, not only its middle (a control half cut by its list's edge is scrolled on, as a
// user brings what they are about to press into sight).
bool scrollIntoReach(QWidget* field, const std::function<void()>& settle, bool whole = false);

// A button of the screen that closes it, by its title or its name: a close, a cancel, a back.
platform::Button* closeButtonIn(QWidget* root);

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
const char* wayName(Way way);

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
void setPlace(const QString& place);
void watchForTheEnd();

// ---- Controls: what a user can press, and whether pressing it shows anything

// A view a click acts on: a control (a button, a check box's button, a switch, a segmented control, a slider),
// a list's row, or a view with a tap recognizer of its own.
struct Pressable
{
    QPointer<QWidget> view;
    QString key; // the same control on the screen opened again
    QString name; // what the table and a finding call it
};

bool insideTextInput(QWidget* view, QWidget* root);

// A text input's name: its own identifier, or the first one of a view it lies in, with its placeholder.
QString inputName(QWidget* input);

QString pressName(QWidget* view);

// The state a control shows of itself: a click that changes it is undone by a second click.
QString ownStateOf(QWidget* view);

// Where a click on a control goes, and where a second one puts back what the first changed (none: at the same
// place). The middle of most; a wheel's row under the one chosen (a click there turns the wheel to it; the one
// above turns it back); a slider's track away from its knob (a click on the knob grabs it; one where the knob
// stood brings it back).
struct PressAt
{
    std::optional<QPointF> press;
    std::optional<QPointF> undo;
};
PressAt pressPlaces(QWidget* view);

// The words of a screen's way out: the crawl takes those when it leaves the screen, not among its controls.
bool isWayOut(QWidget* view);

// A view an animation faded out all the way, or inside one: it shows nothing, and a click at its place goes to
// what lies under it.
bool fadedOut(QWidget* view, QWidget* root);

// A row its list takes a tap on: one the list's delegate neither keeps from lighting up nor turns away when it is
// chosen (a row of text that only shows, in a list whose other rows open screens, is no control of its own).
bool rowChoosable(platform::TableView* list, platform::TableViewCell* row);

// Every view of `root` a user can press, in the order they are laid out in the tree; of a list's rows the first
// three and the last one made (the others are more of the same), of the navigation bar the items other than its
// way out.
QList<Pressable> pressablesIn(QWidget* root, platform::NavigationBar* bar);

// ---- Looks

// A picture of one colour, sampled on a grid: nothing drew into it.
std::optional<QRgb> oneColour(const QImage& picture);

} // namespace veltmoor::crawl

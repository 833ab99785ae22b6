#pragma once

// The engine: a screen's entry (who reaches it, how it is opened), the parts of a pass, and the Crawler
// that opens each screen, types into its fields, clicks its controls and leaves it in every state.
#include "Veltmoor/App/crawl/Basics.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/Settle.h"
#include "support/StandInServer.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veltmoor::crawl {

class Crawler;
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
// Whether a device and a role reach the screen at all.
bool reachedBy(const Entry& entry, Device device, Role role);
// The screens of `all` that part `index` of `count` of a pass takes: the ones the device and role reach, in
// their order, cut into `count` runs of nearly equal length, of which the part takes the `index`-th (from 1).
// Every screen reached falls in one part, so the parts of a pass crawl together what the whole pass does.
QList<Entry> screensOfPart(const QList<Entry>& all, Device device, Role role, int index, int count);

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
    // How the crawl's clock runs on this device: hand-stepped, in frames of the device's length.
    testsupport::Settling frames;
    // Moves the crawl's clock `ms` forward, frame by frame, with the events between frames.
    void runClock(int ms = 400) const { testsupport::settle(frames.advancing(ms)); }
    // What a click started, run to its end before the click is judged: its animations on the crawl's clock, and
    // the answers it asked for with what they bring (the tablet's detail of a discussion's building, shown once its
    // record came). The answers come in real time while the clock moves on in next to none: judged after a stretch
    // of the clock alone, a screen brought by a slow answer comes during the next click and is taken for its doing.
    void runClick() const;
    // Until `gone` holds (it settles `stepMs` of the crawl's clock at each look), for a screen that may rightly stay:
    // it is taken to stay once `ms` have passed both in real time and on the crawl's clock, on which its animations
    // run, with no answer on its way. A bound in real time alone stretches eight times in the sanitizers' build, where
    // the tablet's states passes spent most of their minutes waiting out screens that stay (an inspector's back).
    bool goesWithin(int ms, int stepMs, const std::function<bool()>& gone);
    // Until the stack's push or pop has ended: its bar takes no press while its screens slide, as a user's tap
    // there then would be meant for the screen going. A user taps its back once the screen stands.
    void untilStands(platform::NavigationController* stack);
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
    void recoverFully();
    // A listing's and a building's detail screen, opened the way the shell opens them from the results.
    virtual Opened openListing();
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
    void answerQuestions(bool leaving = false);

    bool reachesEntry(const Entry& entry) const { return reachedBy(entry, device, role); }
    // The screens of `all` that this crawl's part takes (`screensOfPart`).
    QList<Entry> partOf(const QList<Entry>& all) const { return screensOfPart(all, device, role, part.index, part.count); }

    void crawl(const Entry& entry);

    // A hardware keyboard on the screen, its keys sent to the window: Tab through its fields (a digit typed at
    // each), Return, then Escape. No key moves the caret into, or types into, an input of a screen under the one
    // on top; Escape takes the screen's way out or leaves it standing, as the platform's keyboard does.
    void pressKeyboardKeys(Opened& opened, Row& row);

    // A list whose rows change while the wheel turns it: every filter field inside a list (its header's, a
    // section's) typed into and cleared, and every switch of its sections (a segmented control inside it)
    // turned to each of its segments, the list taken through its whole length (SHOW MORE first) and the wheel
    // turned down and up between each change and while it comes. Nothing may end the program; under the
    // sanitizers no row the list no longer has may be read.
    void wheelWhileListsChange(Opened& opened, Row& row);

    // The building of the list's first listing, whose listings (a filter over them, their current and past
    // halves) the crawl's own building may lack: its lists changed under the wheel as above, then left.
    void wheelTheListingsOfABuilding(Opened& opened, Row& row);

    // The Tab pass (CrawlerTabbing.cpp): one round of Tab from no focus over the screen on top reaches every
    // enabled control and field a user sees and can click on it, once each, in reading order, never one outside
    // it (under it, or under a sheet or prompt over it), and each drawn with its ring (the window's pixels read).
    // What it finds is the row's, with `state`.
    void tabThroughEveryControl(const Opened& opened, const QString& state, Row& row);
    // The controls and fields of `layer` that Tab must reach, as the Tab tables take them.
    static QList<QWidget*> tabbableControlsIn(QWidget* layer);

    // The screen's own way out: a click on it through the window.
    void leave(Opened& opened, Row& row, bool editing);

    // The market report's PDF button and its CLIENT EMAIL on `charts`: the prompt for the search's name when it
    // has none, otherwise the one for the client's address.
    Opened reportPromptOn(MarketReportsMainViewController* charts, bool unnamed);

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
    std::string passName() const;
    // For the saved search the states pass loads: the stand-in and the signed-in account's token.
    testsupport::StandInServer* server = nullptr;
    QString token;

    // What the shell leaves on the window once a screen went that belongs to none: a dimming, say.
    virtual QString leftOver() const { return {}; }

    QString where(const Row& row, const QString& what) const;

    Opened openEntry(const Entry& entry);
    static platform::NavigationController* stackOf(const Opened& opened);
    QString questionTitles() const;
    bool questionShown() const;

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
    Look look(const Opened& opened) const;

    // The views on the window without the marks of what is still moving (with the space that parts each from
    // the flag before it): a press's own highlight fading out is no change of the screen.
    static size_t steadyTree();

    // A layer over the whole screen that a viewer opened (a listing's photos), above the app's windows.
    platform::Window* fullScreenLayer() const;

    // The texts on the window that shows but that an animation has faded out: a message shown for its reading
    // time, where animations take no time, is among them as soon as it showed.
    QStringList fadedTexts() const;

    // What a user sees as broken on the screen now: a window of the app's besides its own, a window or screen of
    // one colour, a text cut by the window's edge, a list that shows scrolled past its first row. `picture`:
    // grab the window (once a screen; the cheap checks run after every click that brought a new screen).
    void checkLooks(QWidget* root, Row& row, bool picture);

    // A screen that stands asks for nothing more: over the next second of the clock no view is laid out or
    // painted and no timer fires, besides what shows moving on purpose (a spinner, the caret of the field that
    // edits, an animation that loops), which stays inside its own place and its own rate. A view that changes
    // in its own layout what that layout reads (a label's font set as its bar lays out) lays the screen out and
    // paints it on every turn for ever, and burns a core while nobody touches the app. `held`: the screen's
    // requests are held back by the stand-in, so it stands without their answers.
    void checkStandsStill(const QString& state, Row& row, bool held = false);

    // The screen as a screen reader reads it, wherever it stands: every enabled control that shows has its role,
    // a name a user would say and its press action, every row's name holds the text it shows, the screen and a
    // prompt on top name themselves, and nothing under the screen on top reports itself showing. Each finding
    // once a screen, with the first state it was found in.
    void checkReadable(const QString& state, Row& row);

    // The shell's home as it came up, with what it puts on the clock to come by itself within a few seconds (the
    // results map asks about the location five seconds after it appeared, and the shell about notifications
    // once its first results are in): what came so is looked at standing with the home, and only then answered,
    // as a user who waits sees it. The crawl answers every question before it looks at a screen, and a screen
    // stands after its first still second, before such a question comes: without this row no question the app
    // asks by itself was ever looked at standing.
    // A part of a pass after the first (`look` false) waits for the same before its screens, and looks no more
    // at the home: the first part's row is the pass's.
    void crawlHome(bool look = true);

    // The pass over the controls: on the screen opened fresh, each control a user can press is clicked at its
    // place through the window, one at a time (a control out of sight first scrolled into reach by the wheel); a
    // click must change what the window shows (the control's own state, the screen, a question, another screen),
    // send a request or hand an address to the desktop. A control that does none is a finding. A click that
    // changed the control's own state is undone by a second; one that brought a screen over this one is undone
    // by that screen's back, or the shell is taken home and the screen opened again, and the crawl goes on with
    // the controls not yet clicked.
    void crawlControls(const Entry& entry, Row& row);

    // One control clicked; true when the screen went (another over it, or it closed) and must be opened again.
    bool clickControl(Opened& opened, const Pressable& pressable, Row& row);
    // The menu `name` opened within its screen, checked as the keys take it, then closed by Escape.
    void checkMenuTakesTheKeys(QPointer<QWidget> menu, QPointer<QWidget> opener, const QString& name, Row& row);

    // The ways out of a screen as it shows now, by name: its bar's back or X, its own close, cancel or back
    // buttons, the tablet's backdrop and back, a prompt's cancel.
    struct WayOut
    {
        QString name;
        std::function<void()> take;
    };
    QList<WayOut> waysOutOf(const Opened& opened);

    // The seeded saved search of the states pass: prices, rooms, amenities and a boundary round a listing.
    std::shared_ptr<SearchModel> savedSearch();
    std::shared_ptr<SearchModel> m_saved;

    // The first pair of price fields of the screen.
    static MinMaxView* rangeIn(QWidget* root);

    // The pass over the states: the screen is left by each of its ways out, opened fresh, opened with a saved
    // search's values (a screen with a range of numbers only), after a minimum typed above the maximum (left while
    // that field still edits), while a field edits, and while a request it sent (or its load) is still on its way.
    // Nothing may end the program, the screen must go, and once every request has come back nothing of it may
    // stay: no progress card, no question, no dimming. In each state its link, when it has one, is followed too:
    // the linked screen must show, and its way back must bring the screen again as it was.
    void crawlStates(const Entry& entry, Row& row);

    void putInState(Opened& opened, const QString& state, Row& row);

    void leaveBy(Opened& opened, const QString& wayName, const QString& state, Row& row, bool strict);

    // A form left while what was typed into it still edits asks "DISCARD CHANGES?" before it goes, by every way
    // out, on both devices; a screen whose field only narrows or looks something up (a filter, a search) goes at
    // once (`typingNotAsked`), and so does a discussion's reply bar, whose typing waits for its thread, which the
    // crawl sees it does (`typingKept`).
    bool m_askedToDiscard = false;
    QString m_typedInto;
    QString m_typedText;
    void checkAskedBeforeDroppingTyping(const QString& state, const QString& wayName, Row& row);

    // Once the screen was left by `wayName`: nothing of it stays behind when every answer came back (a question,
    // a progress card, a dimming), and the screen under it shows as it should.
    // Where the screen's lists stood before its link was followed.
    using Offsets = QList<QPair<QPointer<platform::ScrollView>, double>>;
    static Offsets offsetsIn(QWidget* root);
    // After a link, the screen come back to: its lists must stand where they stood before it was followed (what
    // a user scrolled to stays so; a list the way back moved is the finding).
    // With the keyboard down, no list keeps the room it made for the keys (a bottom inset as tall as they are).
    void checkScrolled(const Offsets& scrolled, const QString& label, Row& row);
    void checkLeftBehind(const QString& label, const QString& wayName, Row& row);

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
    OnTop onTop(const Opened& opened) const;

    // A control a link may be: in reach where it shows (a link is what a user sees and clicks, not what they
    // scroll to), enabled, not known to end the program, and no control that takes something away.
    bool linkCandidate(const Pressable& pressable, const Row& row) const;

    // The screen's link found in its fresh state: the controls in reach, in the order they are laid out, clicked
    // one at a time (a dozen at most) until one brings another screen with the screen still under it; it is
    // followed and left as in every other state. A click that changed its control's own state is undone by a
    // second; one that closed the screen, or put another in its place, has it opened again (twice at most).
    // `back`: the screen shows at the end (come back to from its link, or no link found and the screen there).
    std::optional<Link> findLink(const Entry& entry, Opened& opened, Row& row, bool strict, bool& back);

    // The screen left by its link in `state`: the same control clicked, by its place in the screen's layout or
    // else by its name, when it is in reach.
    // True when the screen shows again at the end (or stayed, its link out of reach).
    bool leaveByLink(Opened& opened, const Link& link, const QString& state, Row& row, bool strict);

    // After a click on the link: the linked screen must show (while a request is held back, once the answers
    // are let go: it may wait for its own), then it is left by its own way out (the back of the stack it was
    // pushed on, its X or close, the tablet's back or backdrop) and the screen must show again in its place.
    // `strict`: a screen the shell opens itself, whose way back must bring it; one the crawler placed (in the
    // tablet's inspector, say) may lack the history its real opener gives it, which the table shows.
    // True when the screen shows again; else the shell was taken home and what it left looked at.
    bool followed(Opened& opened, const Link& link, const OnTop& before, const Offsets& offsets, qint64 heldBefore,
        const QString& state, Row& row, bool strict);

    bool m_strict = true;
    virtual void tabletBackdropClick() { }
    // The shell's tabs a user can switch to now, and the way back to the tab the screens open from.
    virtual QList<QWidget*> tabs() const { return {}; }
    virtual void backFromTab() { }
    virtual void tabletBack() { }

    // Clears what the field holds by the keys a user has for it: select all, then delete.
    void clear(QWidget* input);

    void typeIntoEveryField(Opened& opened, Row& row);

    // Each finding is a failure unless it is listed as known, with its reason.
    void judge(Row& row);

    void printPass(qint64 ms) const;
    // One line for the crawl's table across its passes (`grep '^CRAWL '` of the test programs' output): the
    // screens reached, the fields or controls clicked, the states left, the findings and the time.
    void summary(int clicked, int states, int findings, qint64 ms) const;
    void print(qint64 ms) const;
};


} // namespace veltmoor::crawl

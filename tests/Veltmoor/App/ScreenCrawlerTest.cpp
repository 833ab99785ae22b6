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
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/App/PropertiesContainerViewController.h"
#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/RecordingViewController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInput.h"

#include "StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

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

QString textOf(QWidget* input)
{
    if (auto* field = qobject_cast<platform::TextField*>(input))
        return field->text();
    if (auto* view = qobject_cast<platform::TextView*>(input))
        return view->text();
    return {};
}
bool isEditing(QWidget* input)
{
    if (auto* field = qobject_cast<platform::TextField*>(input))
        return field->isEditing();
    if (auto* view = qobject_cast<platform::TextView*>(input))
        return view->isEditing();
    return false;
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
bool scrollIntoReach(QWidget* input, const std::function<void()>& settle)
{
    for (QWidget* up = input->parentWidget(); up && !reachable(input); up = up->parentWidget()) {
        auto* scroll = qobject_cast<platform::ScrollView*>(up);
        if (!scroll || !scroll->isVisible() || !scroll->isScrollEnabled())
            continue;
        for (int notch = 0; notch < 60 && input && !reachable(input); ++notch) {
            const QRect seen = scroll->rect().intersected(QRect(scroll->mapFrom(scroll->window(), QPoint(0, 0)), scroll->window()->size()));
            if (seen.isEmpty())
                break;
            const int fieldY = input->mapTo(scroll, input->rect().center()).y();
            // Towards the field: below the middle of what shows of the list, the content goes up.
            const int delta = fieldY > seen.center().y() ? -120 : 120;
            const QPointF before = scroll->contentOffset();
            uitest::wheel(scroll, QPointF(seen.center().x(), seen.top() + 8), QPoint(0, delta));
            settle();
            if (scroll->contentOffset() == before)
                break;
        }
    }
    return input && reachable(input);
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
                screentest::runAction(question, QStringLiteral("DISCARD"));
                continue;
            }
            // "Would you like to discard this boundary?": its YES discards.
            if (leaving
                && question->message().value_or(QString()).contains(QLatin1String("discard"), Qt::CaseInsensitive)
                && screentest::actionTitles(question).contains(QStringLiteral("YES"))) {
                screentest::runAction(question, QStringLiteral("YES"));
                continue;
            }
            if (crawlDebug())
                std::fprintf(stderr, "QUESTION %s: %s\n", qPrintable(question->alertTitle().value_or(QString())), qPrintable(question->message().value_or(QString())));
            question->platform::ViewController::dismiss(false);
        }
        settle(100);
    }

    void crawl(const Entry& entry)
    {
        Row row;
        row.screen = entry.name;
        m_strict = entry.byShell;
        if (!reaches(entry.reach, role) || (entry.tabletOnly && device != Device::tablet)
            || (entry.phoneOnly && device != Device::phone))
            return;
        // A developer crawls one screen again with VELTMOOR_CRAWL_ONLY set to part of its name.
        if (const QString only = qEnvironmentVariable("VELTMOOR_CRAWL_ONLY"); !only.isEmpty() && !entry.name.contains(only))
            return;
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2: %3").arg(deviceName(device), roleName(role), entry.name)));
        Opened opened = entry.open(*this);
        settle();
        answerQuestions();
        // What the screen loads first (a list behind the progress window) comes before the typing.
        testsupport::waitUntil([&] { settle(50); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
        if (!opened.screen) {
            row.note = QStringLiteral("not reached");
            rows << row;
            ADD_FAILURE() << "not reached";
            return;
        }
        if (!opened.root)
            opened.root = opened.screen->view();
        row.how = QString::fromLatin1(wayName(opened.way));
        typeIntoEveryField(opened, row);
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
                    uitest::click(first);
                    uitest::type(first, QStringLiteral("12"));
                    EXPECT_TRUE(isEditing(first)) << qPrintable(nameOf(first));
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
        rows << row;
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
                platform::View* back = stack ? stack->navigationBar()->backButtonView() : nullptr;
                platform::BarButtonItem* leftItem
                    = opened.screen && opened.screen->navigationItem() ? opened.screen->navigationItem()->leftBarButtonItem() : nullptr;
                if (back && reachable(back)) {
                    exit = QStringLiteral("back");
                    uitest::click(back);
                } else if (leftItem && leftItem->customView() && reachable(leftItem->customView())) {
                    // A screen that replaces the back button with a close of its own.
                    exit = QStringLiteral("X");
                    uitest::click(leftItem->customView());
                } else if (stack) {
                    const QList<platform::View*> left = stack->navigationBar()->leftButtonViews();
                    if (!left.isEmpty() && reachable(left.first())) {
                        exit = QStringLiteral("X");
                        uitest::click(left.first());
                    }
                }
                break;
            }
            case Way::presented: {
                auto* stack = qobject_cast<platform::NavigationController*>(opened.screen.data());
                if (!stack && opened.screen)
                    stack = opened.screen->navigationController();
                platform::ViewController* shown = stack ? stack->topViewController() : opened.screen.data();
                platform::BarButtonItem* leftItem = shown && shown->navigationItem() ? shown->navigationItem()->leftBarButtonItem() : nullptr;
                if (leftItem && leftItem->customView() && reachable(leftItem->customView())) {
                    exit = QStringLiteral("X");
                    uitest::click(leftItem->customView());
                } else if (stack && !stack->viewControllers().isEmpty()) {
                    platform::NavigationBar* bar = stack->navigationBar();
                    const QList<platform::View*> left = bar->leftButtonViews();
                    if (bar->backButtonView() && bar->backButtonView()->isVisible() && stack->viewControllers().size() > 1) {
                        exit = QStringLiteral("back");
                        uitest::click(bar->backButtonView());
                    } else if (!left.isEmpty() && left.first()->isVisible()) {
                        exit = QStringLiteral("X");
                        uitest::click(left.first());
                    } else if (!bar->rightButtonViews().isEmpty() && bar->rightButtonViews().last()->isVisible()) {
                        exit = QStringLiteral("right button");
                        uitest::click(bar->rightButtonViews().last());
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
                uitest::click(button);
            }
        }
        if (exit.isEmpty()) {
            row.exits << label.arg(QStringLiteral("none"));
            if (strict)
                ADD_FAILURE() << "no way out" << (editing ? " while editing" : "");
            recover();
            return;
        }
        const bool gone = testsupport::waitUntil([&] {
            settle(100);
            answerQuestions(true);
            return !root || !root->isVisible();
        }, strict || opened.way == Way::prompt ? 5000 : 500);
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
        // A prompt cancelled just before goes first.
        testsupport::waitUntil([&] { settle(); return !shown || !shown->currentTextInputViewController; }, 20000);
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

    bool m_strict = true;
    virtual void tabletBackdropClick() { }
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
            platform::View* back = ownStack->navigationBar()->backButtonView();
            if (back && reachable(back))
                uitest::click(back);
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
                    uitest::click(top, QPointF(input->mapTo(top, input->rect().center())));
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
            uitest::click(input);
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
                uitest::click(next);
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

    void print(qint64 ms) const
    {
        int fields = 0, reached = 0, typed = 0;
        std::printf("\n%-6s %-6s | %-44s | %-9s | %6s | %7s | %5s | %s\n", "device", "role", "screen", "opened",
            "fields", "clicked", "typed", "ways out");
        for (const Row& row : rows) {
            fields += row.fields;
            reached += row.reached;
            typed += row.typed;
            std::printf("%-6s %-6s | %-44s | %-9s | %6d | %7d | %5d | %s%s\n", deviceName(device), roleName(role),
                qPrintable(row.screen), qPrintable(row.how), row.fields, row.reached, row.typed,
                qPrintable(row.exits.join(QStringLiteral(", "))),
                row.note.isEmpty() ? "" : qPrintable(QStringLiteral("  [") + row.note + QLatin1Char(']')));
            if (!row.covered.isEmpty())
                std::printf("%-6s %-6s |   covered by the screen: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.covered.join(QStringLiteral(", "))));
            if (!row.unreached.isEmpty())
                std::printf("%-6s %-6s |   out of reach: %s\n", deviceName(device), roleName(role),
                    qPrintable(row.unreached.join(QStringLiteral(", "))));
        }
        std::printf("%-6s %-6s | %-44s | %-9s | %6d | %7d | %5d | %lld ms\n\n", deviceName(device), roleName(role),
            qPrintable(QStringLiteral("%1 screens").arg(rows.size())), "", fields, reached, typed, ms);
        std::fflush(stdout);
    }
};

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
        made("date picker", everyone, [](Crawler&) -> platform::ViewController* { return DatePickerVC(); }, true),
        made("price range (tablet)", everyone,
            [](Crawler& c) -> platform::ViewController* { return c.device == Device::tablet ? iPadPriceRangeVC() : nullptr; }),
        made("date range (tablet)", everyone,
            [](Crawler& c) -> platform::ViewController* { return c.device == Device::tablet ? iPadDateRangeVC() : nullptr; }),
        made("chart type selector", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::ChartTypeSelectorVC(); }, true),
        made("chart detail list", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::DetailListVC(); }, true),
        made("chart detail item selector", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::DetailItemSelectorVC(); }, true),
        made("historical period selector", everyone, [](Crawler&) -> platform::ViewController* { return Analytics::HistoricalPeriodSelectorVC(); }, true),
        made("calculator (tablet)", everyone,
            [](Crawler& c) -> platform::ViewController* {
                return c.device == Device::tablet && c.listing() ? Calculator::iPadEntryVC(c.listing()) : nullptr;
            }),
        made("compare", signedIn, [](Crawler&) -> platform::ViewController* { return Compare::NavigationVC(); }),
        made("listing history", everyone, [](Crawler&) -> platform::ViewController* { return ListingHistory::VC(); }),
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
            uitest::click(cancel);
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
        uitest::click(add);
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
        uitest::click(map, corner);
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
                        uitest::click(add);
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
        nested("neighbourhoods of EDIT SEARCH", everyone,
            [](Crawler& c) {
                return fromSearchForm(
                    c, [](SearchTableViewController& form) { form.presentNeighborhoodSearchViewController(); });
            }),
    };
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
    void settle(int ms) override
    {
        Q_UNUSED(ms);
        QCoreApplication::processEvents();
        ui->settle();
        QCoreApplication::processEvents();
    }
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
        return main && !presented() && stack()->viewControllers().size() == 1;
    }
    void recover() override
    {
        platform::TextInput::endEditing(nullptr, true);
        for (int i = 0; i < 4 && presented(); ++i)
            presented()->presentingViewController()->platform::ViewController::dismiss(false);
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

    // The search menu's buttons, tapped on the window.
    Opened fromMenu(QPointer<TagButtonView> SearchMenuView::*button)
    {
        Opened opened;
        if (!root->isSearchMenuOpen()) {
            // The loading HUD of the last search lies over the bar until it has gone (after its least
            // showing time, longer on a loaded machine), and the bar's tap must be no second tap of the last.
            testsupport::waitUntil([&] { settle(); return !ZarHUD::sharedHUD().isVisible(); }, 10000);
            uitest::waitUntilNoTapIsPending(root->savedSearchBar());
            uitest::click(root->savedSearchBar());
        }
        testsupport::waitUntil([&] { settle(); return root->isSearchMenuOpen() && !root->isSearchMenuAnimating(); }, 20000);
        if (!root->isSearchMenuOpen())
            return opened;
        uitest::click((root->searchMenuView()->*button).data());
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
        ui.reset();
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
        TearDownTestSuite();
    }
    void run(Role role)
    {
        QElapsedTimer clock;
        clock.start();
        if (const QString email = demoEmail(role); !email.isEmpty()) {
            const QString token = signInDemo(email, demoPassword);
            ASSERT_FALSE(token.isEmpty());
            tagABuilding(*server, token);
        }
        loadRegions();
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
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
            ui->settle();
            if (!shown)
                return false;
            auto* list = root->propertiesTableViewController();
            return list && !root->searchIsInProgress && !list->properties().isEmpty() && !ZarHUD::sharedHUD().isVisible();
        }, 20000));
        PhoneCrawler crawler(role, main, root, ui.get());
        // What the app asks at start (a question over the shell) is answered first.
        crawler.answerQuestions();
        for (const Entry& entry : phoneShellEntries())
            crawler.crawl(entry);
        for (const Entry& entry : factoryEntries())
            crawler.crawl(entry);
        for (const Entry& entry : nestedEntries())
            crawler.crawl(entry);
        for (const Entry& entry : reportEntries())
            crawler.crawl(entry);
        crawler.recover();
        crawler.backToList();
        crawler.print(clock.elapsed());
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

TEST_F(PhoneCrawl, Guest) { run(Role::guest); }
TEST_F(PhoneCrawl, Client) { run(Role::client); }
TEST_F(PhoneCrawl, Broker) { run(Role::broker); }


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
        uitest::click(overlay, QPointF(12, overlay->height() / 2));
    }
    void tabletBack() override
    {
        platform::View* back = container->navigationBar()->backButton();
        if (back)
            uitest::click(back);
    }

    Opened topmost() const override
    {
        Opened opened;
        if (platform::ViewController* shown = container->presentedViewController()) {
            while (shown->presentedViewController())
                shown = shown->presentedViewController();
            opened.screen = shown;
            opened.way = Way::presented;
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
        uitest::click((menu->*button).data());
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
        uitest::click(picture);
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
                uitest::click(window, QPointF(12, window->height() / 2.0));
        };
        return opened;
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
        uitest::click(row);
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
        uitest::click(cell);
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
        uitest::click(save);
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
    void run(Role role)
    {
        QElapsedTimer clock;
        clock.start();
        if (const QString email = demoEmail(role); !email.isEmpty()) {
            const QString token = signInDemo(email, demoPassword);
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
        ASSERT_TRUE(testsupport::waitUntil([&] {
            crawler.settle(50);
            return crawler.listing() && !container->opaqueOverlay();
        }, 20000));
        crawler.settle(1500);
        crawler.answerQuestions();
        for (const Entry& entry : tabletShellEntries())
            crawler.crawl(entry);
        for (const Entry& entry : factoryEntries())
            crawler.crawl(entry);
        for (const Entry& entry : nestedEntries())
            crawler.crawl(entry);
        for (const Entry& entry : reportEntries())
            crawler.crawl(entry);
        crawler.recover();
        crawler.print(clock.elapsed());
    }

    AppDelegate delegate;
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
};

TEST_F(TabletCrawl, Guest) { run(Role::guest); }
TEST_F(TabletCrawl, Client) { run(Role::client); }
TEST_F(TabletCrawl, Broker) { run(Role::broker); }

} // namespace

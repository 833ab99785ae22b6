// Every screen and every field on both devices, tried as a user would: for the phone and the landscape tablet,
// and for a guest, a client and an agent, each screen the app builds is opened in the running shell the way
// the app opens it (pushed on the phone's stack or presented over it; on the tablet a modal over the dimmed
// panes or a screen in the inspector pane), and then every text field and text view on it that a click can
// reach takes a click at its place on the window and the keys of each of the inputs below, a Return, a Tab
// and a click into another field; the screen is then left by its own way out (back, X, cancel, a click on
// the backdrop), and once more while a field is still editing. A crash, a field that takes no focus or no
// keys, a key that lands in another field, a screen that cannot be left or a screen's view alive after it
// went fails; the table printed at the end of each device and role shows what was visited, so a screen that
// was never reached shows too.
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
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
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
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RecordingViewController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInput.h"

#include "StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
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

    // Closes any question the app put up (an alert after a Return, say).
    void answerQuestions()
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* question = qobject_cast<AlertController*>(screen); question && question->presentingViewController())
                question->platform::ViewController::dismiss(false);
        settle(100);
    }

    void crawl(const Entry& entry)
    {
        Row row;
        row.screen = entry.name;
        m_strict = entry.byShell;
        if (!reaches(entry.reach, role) || (entry.tabletOnly && device != Device::tablet))
            return;
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2: %3").arg(deviceName(device), roleName(role), entry.name)));
        Opened opened = entry.open(*this);
        settle();
        answerQuestions();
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
            if (entry.byShell)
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
                if (back && back->isVisible()) {
                    exit = QStringLiteral("back");
                    uitest::click(back);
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
            answerQuestions();
            return !root || !root->isVisible();
        }, strict ? 5000 : 500);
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
        QList<QPointer<QWidget>> all;
        for (QWidget* input : textInputsIn(opened.root))
            all << input;
        row.fields = int(all.size());
        QList<QPointer<QWidget>> reached;
        for (const auto& input : all)
            if (reachable(input))
                reached << input;
        row.reached = int(reached.size());
        for (qsizetype i = 0; i < reached.size(); ++i) {
            QPointer<QWidget> input = reached.at(i);
            if (!input || !opened.root || !opened.root->isVisible())
                break;
            if (!reachable(input)) {
                // Moved under the keyboard or off the screen by the earlier fields' typing.
                continue;
            }
            const QString name = nameOf(input);
            SCOPED_TRACE(qPrintable(name));
            uitest::click(input);
            settle(100);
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
            if (!opened.root || !opened.root->isVisible()) {
                row.note = QStringLiteral("left by Return in %1").arg(name);
                break;
            }
            if (input && isEditing(input)) {
                uitest::key(input, Qt::Key_Tab);
                settle(100);
            }
            // A click into another field moves the editing there.
            QWidget* next = nullptr;
            for (qsizetype j = 1; j < reached.size() && !next; ++j) {
                QWidget* candidate = reached.at((i + j) % reached.size());
                if (candidate && candidate != input && reachable(candidate))
                    next = candidate;
            }
            if (next) {
                uitest::click(next);
                settle(100);
                answerQuestions();
                if (opened.root && opened.root->isVisible() && next) {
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
        made("listing detail", everyone,
            [](Crawler& c) -> platform::ViewController* {
                auto listing = c.listing();
                return listing ? PropertyInfoTableVC(c.parent(), listing) : nullptr;
            }),
        made("building detail", everyone, [](Crawler& c) -> platform::ViewController* { return BuildingInfoTableVC(c.parent(), 1); }),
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
        made("new listing", broker, [](Crawler&) -> platform::ViewController* { return MyListings::New::VC(); }),
        made("edit listing", broker, [](Crawler&) -> platform::ViewController* { return MyListings::Edit::VC(); }),
        made("my listings", broker, [](Crawler&) -> platform::ViewController* { return MyListings::VC(); }),
        made("sort panel", everyone, [](Crawler&) -> platform::ViewController* { return Popover::sortPanelCollectionViewController(); }, true),
    };
    for (Entry& entry : list)
        entry.tabletOnly = entry.name.endsWith(QLatin1String("(tablet)"));
    return list;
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

    platform::NavigationController* main;
    iPhoneRootViewController* root;
    uitest::ScreenFixture* ui;
};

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
        if (const QString email = demoEmail(role); !email.isEmpty())
            ASSERT_FALSE(signInDemo(email, demoPassword).isEmpty());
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
        crawler.recover();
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
            && navigation().previousStates().size() <= 1 && !navigation().currentState().modified;
    }
    void recover() override
    {
        platform::TextInput::endEditing(nullptr, true);
        if (container->presentedViewController())
            container->platform::ViewController::dismiss(false);
        if (container->currentModalViewController())
            navigation().didDismissModal();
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

    // The modal the shell shows now, as the screen it is in.
    Opened currentModal()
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
        if (!input)
            return {};
        Opened opened;
        opened.screen = input;
        opened.way = Way::prompt;
        QPointer<platform::Button> cancel = input->cancelButton();
        opened.close = [cancel] {
            if (cancel)
                uitest::click(cancel);
        };
        return opened;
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
        if (const QString email = demoEmail(role); !email.isEmpty())
            ASSERT_FALSE(signInDemo(email, demoPassword).isEmpty());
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

/*
 * Builds the ordered table of screens for a device's crawl, each row pairing a name and a reach
 * with a function that opens the screen on a Crawler and returns an Opened. Building the table
 * opens nothing: the work, and the reading of data such as the current listing or the held
 * conversations, happens when a row's function is called. crawlScreens joins the lists, and small
 * local helpers give the rows their flags, some of them from the ending of the name. An opening
 * that cannot be made is reported as an Opened without a screen.
 */
#pragma once

// The screens' openings, a row each: the shells' own (their menus, their bars), what the factory builds, and the
// screens other screens open, reached through their opener (Openers.h). A new screen's row goes here: its name,
// who reaches it (Reach), and how the shell opens it.
#include "Veltmoor/App/crawl/Crawler.h"
#include "Veltmoor/App/crawl/Openers.h"
#include "Veltmoor/App/crawl/PhoneCrawler.h"
#include "Veltmoor/App/crawl/TabletCrawler.h"

#include "Veltmoor/Account/InviteFriendsViewController.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Boundary/CanvasView.h"
#include "Veltmoor/Boundary/CustomBoundaryView.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Boundary/CustomBoundaryViewModel.h"
#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Calculator/PropertyAnalyticsViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingHistoryViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ClientGroupsViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Report/CreateCMAViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/map/Coordinate.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"
#include <QLineF>
#include <QPointer>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace veltmoor::crawl {

// The phone shell's own screens: its search menu's, and the guest's sign-in screens.
inline QList<Entry> phoneShellEntries()
{
    auto* unused = static_cast<PhoneCrawler*>(nullptr);
    Q_UNUSED(unused);
    // The casts to PhoneCrawler are unchecked, so these rows may only be run with a phone's
    // crawler. crawlScreens sees to this by taking this list for Device::phone alone.
    return {
        { QStringLiteral("EDIT SEARCH (menu)"), everyone,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::editSearch); }, false, true },
        { QStringLiteral("SEARCH BY ADDRESS (menu)"), everyone,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::searchByAddress); }, false, true },
        { QStringLiteral("MY SAVED SEARCHES (menu)"), signedIn,
            [](Crawler& c) { return static_cast<PhoneCrawler&>(c).fromMenu(&SearchMenuView::savedSearches); }, false, true },
        { QStringLiteral("sign in"), guest,
            [](Crawler& c) {
                // The scene is looked up by strings at run time, so a misspelt or renamed
                // identifier still compiles and only shows when the row is run. The two rows below
                // work the same way, from the same storyboard.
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

// The tablet shell's own screens: its search menu's, its bar's and its panes'.
inline QList<Entry> tabletShellEntries()
{
    // The casts need a TabletCrawler, as crawlScreens arranges. The first three names match the
    // phone's rows, which causes no clash because a crawl's table takes only one of the two shell
    // lists.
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

// Most rows go through `made`, which turns a factory call into an opening. The listing and
// building details do not, because the crawler has its own way to open them.
inline QList<Entry> factoryEntries()
{
    using namespace Storyboard::Instantiate;
    // The factory and the modal flag are captured by value, since the row's function is called
    // long after this helper has returned. The factory runs anew at each call, so no screen is
    // built with the table.
    auto made = [](const char* name, int reach, std::function<platform::ViewController*(Crawler&)> make,
                    bool modal = false) {
        return Entry { QString::fromLatin1(name), reach, [make, modal](Crawler& crawler) {
                          platform::ViewController* screen = make(crawler);
                          // A factory may answer null to say that its screen cannot be had now, as
                          // the calculator's does without a listing. That becomes an empty Opened,
                          // and show() is not called.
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
        // The thread of the user's newest discussion, as its row in the inbox opens it; with none, an empty thread.
        made("chat", signedIn, [](Crawler&) -> platform::ViewController* {
            // Read when the row runs, so it sees the conversations held by then. `held` is tested
            // before isEmpty() because the list may not be set at all; unset and empty both lead
            // to a null conversation.
            const auto& held = ConversationsManager::SharedManager().conversations();
            return ChatVC(held && !held->isEmpty() ? held->first() : nullptr);
        }),
        made("account", signedIn, [](Crawler&) -> platform::ViewController* { return AccountsVC(); }),
        made("settings", signedIn, [](Crawler&) -> platform::ViewController* { return SettingsVC(); }, true),
        made("invite friends", signedIn, [](Crawler&) -> platform::ViewController* { return InviteFriendsVC(); }, true),
        // With what its openers give it: the span of days (the search form's listing dates, from 1980 to today)
        // and the end being chosen; a picker given neither has no day to choose.
        made("date picker", everyone,
            [](Crawler&) -> platform::ViewController* {
                DatePickerViewController* picker = DatePickerVC();
                // Both ends come as optionals and are taken when the row runs, so the span ends
                // with the day of the crawl and not with the day the table was built.
                const std::optional<QDateTime> first = Date::firstDay(1980);
                const std::optional<QDateTime> last = Date::endOfDay(QDateTime::currentDateTime());
                // The two ends are set together or not at all, so the picker never gets half a
                // span.
                if (picker && first && last)
                    picker->dates = { *first, *last };
                // Set even when the span could not be made. A null picker skips both steps and is
                // returned as null, which `made` turns into an empty Opened.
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
                // Needs both a tablet and a listing the crawler already holds. The row does not
                // open a listing itself, so without one it gives null and no screen.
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
    // The limit to the tablet hangs on the name alone: "calculator (tablet)" gets the flag, "my
    // listings" does not. Dropping the ending from a name lifts the limit, and a flag set by hand
    // in the list above would be overwritten here.
    for (Entry& entry : list)
        entry.tabletOnly = entry.name.endsWith(QLatin1String("(tablet)"));
    return list;
}

// These rows start from another screen and act on it. Most lean on `through` or the helpers built
// on it, which find the new screen on top of the shell; the two that end in a text prompt take it
// from the field of the screen that holds it.
inline QList<Entry> nestedEntries()
{
    // Marks the row as nested and reads the phone's limit from the name's ending. The ending
    // "(tablet)" has no effect here, unlike in factoryEntries: such a row must also be wrapped in
    // tabletOnly.
    auto nested = [](const char* name, int reach, std::function<Opened(Crawler&)> open) {
        Entry entry { QString::fromLatin1(name), reach, std::move(open) };
        entry.nested = true;
        entry.phoneOnly = entry.name.endsWith(QLatin1String("(phone)"));
        return entry;
    };
    // Takes the row by value and hands back the changed copy, so it can be wrapped round
    // nested(...) right in the list.
    auto tabletOnly = [](Entry entry) {
        entry.tabletOnly = true;
        return entry;
    };
    return {
        nested("listing's contact form", broker,
            [](Crawler& c) {
                // showAgentInformation() is not asked for a result, so true only says that the
                // call was made. If no form comes up, `through` finds nothing new in its wait and
                // the row ends with an empty Opened.
                return fromListing(c, [](ListingTableViewController* screen) {
                    screen->showAgentInformation();
                    return true;
                });
            }),
        nested("listing's tags", signedIn, listingsTags),
        nested("building's tags", signedIn,
            [](Crawler& c) {
                // The pointer returned by the presenting call serves as the answer: null, or a top
                // screen that is not the building's, is a refusal.
                return through(c, c.openBuilding(), [](const Opened& detail) {
                    auto* screen = Crawler::shownAs<BuildingTableViewController>(detail);
                    return screen && screen->presentEditTagsViewController();
                });
            }),
        nested("tag editor", signedIn, tagEditor),
        nested("tag editor's copy prompt", signedIn,
            [](Crawler& c) {
                // All the hops to the editor are run first. If one of them failed, the screen on
                // top is not an editor, and the row gives up before it asks for a prompt.
                auto* screen = Crawler::shownAs<EditTagTableViewController>(tagEditor(c));
                if (!screen)
                    return Opened {};
                // The clock is run between the request and the reading of textInputScreen, to give
                // the prompt time to be made. If the field is still null, promptOpened returns an
                // empty Opened.
                screen->promptDuplicateTagName();
                c.runClock();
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
                    // Searches from the root the crawler reports, or from the screen's own view
                    // when there is none. `through` has already turned away an Opened without a
                    // screen.
                    QWidget* root = list.root ? list.root.data() : list.screen ? list.screen->view() : nullptr;
                    platform::View* add = nullptr;
                    // The button may come into reach only after the list has settled, so it is
                    // looked for again at each turn, for 3 seconds at most. It has to match by
                    // identifier and be reachable, so a hidden one is passed over and the handler
                    // below is used instead.
                    testsupport::waitUntil([&] {
                        c.runClock(50);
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
                    // False when the screen on top is not the contact list, which `through` takes
                    // as a refusal. Otherwise the handler has been called and the form is waited
                    // for as after a click.
                    if (contacts)
                        contacts->handleAddClient();
                    return contacts != nullptr;
                });
            }),
        nested("client groups' rename prompt", broker,
            [](Crawler& c) {
                // Does without `through`: the groups screen is found by its type among the live
                // view controllers and the prompt by its field, so neither has to be the shell's
                // topmost screen.
                Opened list = c.show(Storyboard::Instantiate::ContactsVC());
                auto* contacts = Crawler::shownAs<VeltmoorUserListViewController>(list);
                if (!contacts)
                    return Opened {};
                // From here on the guarded pointer stands in for `contacts`, as the list may be
                // destroyed while the clock runs. The groups are asked for only after the contacts
                // are in and their memberships counted, or after 20 seconds.
                QPointer<VeltmoorUserListViewController> shown(contacts);
                testsupport::waitUntil([&] { c.runClock(50); return !shown || (shown->groupMembershipsCounted && !shown->allContacts.isEmpty()); }, 20000);
                // Each -1 in this line stands for a list that is gone, to tell it from a list with
                // no contacts or a flag that is off.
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
                // Scans the live view controllers at each turn and keeps one whose view is loaded
                // and visible. isViewLoaded() comes before view(), so a screen that has no view
                // yet is not asked for one. The wait goes on until the groups have rows as well.
                testsupport::waitUntil([&] {
                    c.runClock(50);
                    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
                        if (auto* found = qobject_cast<ClientGroupsViewController*>(screen); found && found->isViewLoaded() && found->view()->isVisible())
                            groups = found;
                    return groups && !groups->displayedGroups.isEmpty();
                }, 20000);
                if (crawlDebug())
                    std::fprintf(stderr, "RENAME: groups %s, %d groups\n", groups ? "shown" : "not shown",
                        groups ? int(groups->displayedGroups.size()) : -1);
                // Only a missing screen ends the row here. A groups screen that stayed empty goes
                // on, finds no row to rename, and leaves the outcome to textInputController.
                if (!groups)
                    return Opened {};
                // A row's rename, as its swipe action opens it.
                for (int row = 0; row < groups->displayedGroups.size(); ++row)
                    if (groups->canEditRow(platform::IndexPath { 0, row })) {
                        // The first row that allows editing is enough, so the loop stops there: if
                        // row 0 refuses and row 1 allows it, row 1 is renamed. A second
                        // beginRename would ask for another prompt on top of the first.
                        groups->beginRename(platform::IndexPath { 0, row });
                        break;
                    }
                c.runClock();
                return promptOpened(groups->textInputController);
            }),
        nested("custom boundary of EDIT SEARCH", everyone,
            [](Crawler& c) {
                // The inner call runs first and returns the boundary screen, on which
                // withShapeDrawn then draws. If the form or the screen did not come up, what was
                // returned is passed through undrawn.
                return withShapeDrawn(c, fromSearchForm(c, [](SearchTableViewController& form) {
                    form.presentCustomBoundariesViewController(DrawingState::none);
                }));
            }),
        // The tablet's pickers, pushed on the form's stack by its rows as the form opens them: with the bounds
        // and the form that takes what they set.
        tabletOnly(nested("price range (tablet)", everyone,
            [](Crawler& c) {
                // The picker is chosen by a string key, here and in the row below, so a wrong key
                // is not caught when compiling. It would show as a row where no new screen comes
                // up.
                return fromSearchForm(c, [](SearchTableViewController& form) { form.openPicker(QStringLiteral("ShowAskingPriceSqFt")); });
            })),
        tabletOnly(nested("date range (tablet)", everyone,
            [](Crawler& c) {
                return fromSearchForm(
                    c, [](SearchTableViewController& form) { form.openPicker(QStringLiteral("ShowOpenHousesPicker")); });
            })),
        nested("neighbourhoods of EDIT SEARCH", everyone,
            [](Crawler& c) {
                // Returns nothing to check: fromSearchForm reports success once the form was
                // found, and the wait for a new top screen decides the rest.
                return fromSearchForm(
                    c, [](SearchTableViewController& form) { form.presentNeighborhoodSearchViewController(); });
            }),
    };
}

// The market report's prompts, crawled last: on the phone they leave the shell on its charts.
inline QList<Entry> reportEntries()
{
    // Both prompts come from the same crawler call, told apart by the flag: true leads to the name
    // prompt, false to the e-mail prompt. The flag is captured by value because the helper has
    // returned by the time the row runs.
    auto prompt = [](const char* name, bool unnamed) {
        Entry entry { QString::fromLatin1(name), signedIn, [unnamed](Crawler& c) { return c.reportPrompt(unnamed); } };
        entry.nested = true;
        return entry;
    };
    return { prompt("market report's name prompt", true), prompt("market report's e-mail prompt", false) };
}

// Every screen a device's crawl opens, in its order: the shell's own (its menu, its bar), then what the factory
// builds, the screens other screens open, and last the market report's prompts (on the phone they leave the
// shell on its charts).
inline QList<Entry> crawlScreens(Device device)
{
    // Joining keeps each list's inner order, so a new row is crawled where it stands in its list.
    // Nothing is filtered here: the phone's table still holds "calculator (tablet)", with
    // tabletOnly set, and whoever walks the table has to heed that flag.
    return (device == Device::phone ? phoneShellEntries() : tabletShellEntries()) + factoryEntries() + nestedEntries()
        + reportEntries();
}

} // namespace veltmoor::crawl

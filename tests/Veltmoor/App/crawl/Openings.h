#pragma once

// The screens' openings: what the factory builds, and the screens other screens open, reached
// through their opener. A new screen's row goes here (or in its shell's list, in PhoneCrawler.h and
// TabletCrawler.h).
//
// A part of the screen crawler, which is one translation unit: ScreenCrawlerTest.cpp includes the parts, each
// after the one before it, and they share its unnamed namespace. No other file includes them.
#include "Veltmoor/App/crawl/Crawler.h"

namespace {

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
        // The thread of the user's newest discussion, as its row in the inbox opens it; with none, an empty thread.
        made("chat", signedIn, [](Crawler&) -> platform::ViewController* {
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
    c.runClock();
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
        c.runClock(50);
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
    testsupport::waitUntil([&] { c.runClock(50); return !list || list->allTagsFetched; }, 20000);
    if (list && list->allTags.isEmpty()) {
        // The answer may come after the wait has given up: it writes into what it shares, never this frame.
        auto made = std::make_shared<std::optional<bool>>();
        list->createTag(QStringLiteral("Crawler's own"), [made](bool ok) { *made = ok; });
        testsupport::waitUntil([&] { c.runClock(50); return !list || made->has_value(); }, 20000);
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
    testsupport::waitUntil([&] { c.runClock(50); return !screen || !stack || !stack->isTransitioning(); }, 5000);
    if (!screen)
        return {};
    CustomBoundaryViewModel* model = screen->viewModel();
    auto settled = [&](const std::function<bool()>& done) {
        return testsupport::waitUntil([&] { c.runClock(50); return !screen || done(); }, 5000) && screen;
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
                    QWidget* root = list.root ? list.root.data() : list.screen ? list.screen->view() : nullptr;
                    platform::View* add = nullptr;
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
                testsupport::waitUntil([&] { c.runClock(50); return !shown || (shown->groupMembershipsCounted && !shown->allContacts.isEmpty()); }, 20000);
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
                    c.runClock(50);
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
                c.runClock();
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

} // namespace

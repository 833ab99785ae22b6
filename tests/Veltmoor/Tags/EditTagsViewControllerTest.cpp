// The tag-and-untag screen against the stand-in, driven through the window: the items' tags as bubbles
// and the user's tags in sections, a tapped row applied at once and on the service (and undone when
// the service refuses), the create offer and creation, a row dragged open with the mouse and its edit
// and bell buttons, the hand-back to the detail screens and the results' multi-select, the notice to
// other screens per parent kind, the guest's empty state, the tablet's inspector and modal, and the
// gallery pictures.
#include "Veltmoor/Tags/EditTagsViewController.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include "support/DetailScreenTestBase.h"
#include "platform/ui/Animation.h"
#include "support/DoubleClick.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include "platform/ui/PresentationAnimator.h"
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::IndexPath;
using Status = platform::Reachability::Status;

// A tablet shell that records the inspector's close and the modals it is handed.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void dismissToPreviousInspectorView() override { ++inspectorCloses; }
    void hideModalOverlay() override { ++overlayHides; }
    void presentModal(platform::ViewController* screen, const QRectF&) override { modals.append(screen); }

    int inspectorCloses = 0;
    int overlayHides = 0;
    QList<QPointer<platform::ViewController>> modals;
};

class EditTagsScreen : public detailtest::DetailScreenTestBase
{
protected:
    // The strip's search field, given the keyboard's focus: keys sent to the window go to it.
    static platform::TextField* searchFieldFocused(EditTagsViewController* screen)
    {
        platform::TextField* found = screen->tagSearchView()->tagContainerView->searchTextField();
        if (found)
            found->becomeFirstResponder();
        return found;
    }
    void SetUp() override
    {
        DetailScreenTestBase::SetUp();
        account = server.createUser(QJsonObject { { "email", "bea@example.com" }, { "first_name", "Bea" } });
        signIn(Role::Broker);
        // Four tags on listing 5; three more of the user's on building 5 only.
        addTags("Listing", 5, { "Favourites", "Open house", "Clients: Upper West", "Waterfront" });
        addTags("Building", 5, { "Doorman", "Garden", "Roof deck" });
        // One tag shared with a client: the first section.
        const QJsonArray tags = QJsonDocument::fromJson(get("/tags").body).array();
        for (const QJsonValue& tag : tags) {
            if (tag.toObject().value("name").toString() == QStringLiteral("Clients: Upper West"))
                server.request("POST", QStringLiteral("/__admin/tags/%1/client").arg(tag.toObject().value("id").toInt()),
                    R"({"client_id": 9})");
        }
    }
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        NavigationManager::sharedInstance().cleanup();
        DetailScreenTestBase::TearDown();
    }

    void signIn(Role role)
    {
        auto user = std::make_shared<User>(account.user);
        user->setRole(role);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    testsupport::StandInServer::Reply get(const QString& path) const
    {
        return server.request("GET", path, {}, { { "authorization", account.token.toUtf8() } });
    }
    void addTags(const QString& type, int id, const QStringList& names)
    {
        const QJsonObject body { { "tag",
            QJsonObject { { "type", type }, { "id", QString::number(id) }, { "tags", QJsonArray::fromStringList(names) } } } };
        ASSERT_EQ(server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
                          { { "authorization", account.token.toUtf8() } })
                      .status,
            200);
    }
    // The names the service holds on an item, sorted.
    QStringList tagsOn(const QString& type, int id) const
    {
        QStringList names;
        for (const QJsonValue& tag :
            QJsonDocument::fromJson(get(QStringLiteral("/api/v2/tags/tags_for_id?taggable_id=%1&type=%2").arg(id).arg(type)).body)
                .array())
            names << tag.toObject().value("name").toString();
        names.sort();
        return names;
    }
    // The user's tag of that name as the service holds it.
    QJsonObject serviceTag(const QString& name) const
    {
        for (const QJsonValue& tag : QJsonDocument::fromJson(get("/tags").body).array()) {
            if (tag.toObject().value("name").toString() == name)
                return tag.toObject();
        }
        return {};
    }

    // The listing as the detail screen gets it: with the tags the service holds.
    std::shared_ptr<Property> listing()
    {
        const QJsonObject json = QJsonDocument::fromJson(detailtest::fixtureBytes(QStringLiteral("listing.json"))).object();
        auto property = std::make_shared<Property>(json);
        TagList tags;
        for (const QJsonValue& tag :
            QJsonDocument::fromJson(get("/api/v2/tags/tags_for_id?taggable_id=5&type=Listing").body).array()) {
            if (const std::optional<Tag> made = Tag::fromRawData(tag.toObject()))
                tags.append(std::make_shared<Tag>(*made));
        }
        property->setTags(tags);
        return property;
    }

    // The screen pushed on a phone stack for `entities`, its tags loaded.
    // Input comes through the window: it is on the display.
    void onDisplay()
    {
        if (!fixture->screen->isVisible()) {
            fixture->screen->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(fixture->screen.get()));
        }
    }
    EditTagsViewController* open(const QList<Entity>& entities, platform::ViewController* parent = nullptr)
    {
        if (!fixture)
            showStack();
        onDisplay();
        EditTagsViewController* made = entities.size() == 1
            ? ViewControllerExtension::editTagsViewController(parent, entities.first())
            : ViewControllerExtension::editTagsViewController(parent, entities, BaseTagsVewModel::uniqueTagsFromEntities(entities));
        EXPECT_TRUE(made);
        navigation->pushViewController(made, false);
        testsupport::settle();
        if (UserManager::sharedManager().currentUserRole() != Role::Unknown) {
            EXPECT_TRUE(loaded(made));
        }
        return made;
    }
    static bool loaded(EditTagsViewController* screen)
    {
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->allTagsFetched && !screen->isWaitingForAPIRequest;
        });
    }
    static QStringList bubbles(EditTagsViewController* screen)
    {
        QStringList names;
        for (const Tag& tag : screen->selectedTags)
            names << tag.originalName;
        return names;
    }
    // The row of a tag on screen, with its index path.
    static TagTableViewCell* row(EditTagsViewController* screen, const QString& name, IndexPath* where = nullptr)
    {
        const std::optional<IndexPath> path = screen->indexPathOfTagName(name);
        if (!path)
            return nullptr;
        screen->tableView()->scrollToRow(*path, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        if (where)
            *where = *path;
        return qobject_cast<TagTableViewCell*>(screen->tableView()->cellForRow(*path));
    }
    // Waits until no row's request is out.
    static bool answered(EditTagsViewController* screen, const QString& name)
    {
        return testsupport::waitUntil([&] {
            testsupport::settle();
            return !screen->isRowWaiting(name);
        });
    }
    static QStringList names(const TagList& tags)
    {
        QStringList list;
        for (const auto& tag : tags)
            list << tag->originalName;
        list.sort();
        return list;
    }

    testsupport::StandInServer::Account account;
};

TEST_F(EditTagsScreen, ShowsTheListingsTagsAndTheUsersTagsInSections)
{
    EditTagsViewController* screen = open({ Entity(listing()) });
    // The bubbles: the listing's four tags.
    EXPECT_EQ(bubbles(screen).size(), 4);
    EXPECT_EQ(screen->tagNames().first(), QStringLiteral("tag16"));
    EXPECT_EQ(screen->textFieldPlaceholder(), QStringLiteral("Type to find or create a tag"));
    EXPECT_EQ(screen->selectedTagNameSet,
        (QSet<QString> { "Favourites", "Open house", "Clients: Upper West", "Waterfront" }));
    // All seven of the user's tags, the shared one first.
    ASSERT_EQ(screen->numberOfSections(screen->tableView()), 2);
    EXPECT_EQ(screen->viewModel()->tagSectionTitle(0), QStringLiteral("Shared with clients"));
    EXPECT_EQ(screen->viewModel()->tagSectionTitle(1), QStringLiteral("Other Tags"));
    EXPECT_EQ(screen->numberOfRows(screen->tableView(), 0), 1);
    EXPECT_EQ(screen->numberOfRows(screen->tableView(), 1), 6);
    // Applied rows carry the selected mark in their accessibility identifier.
    TagTableViewCell* favourites = row(screen, QStringLiteral("Favourites"));
    ASSERT_TRUE(favourites);
    EXPECT_TRUE(favourites->activeImageView->accessibilityIdentifier().startsWith(QStringLiteral("image: tag selected ")));
    TagTableViewCell* garden = row(screen, QStringLiteral("Garden"));
    ASSERT_TRUE(garden);
    EXPECT_TRUE(garden->activeImageView->accessibilityIdentifier().startsWith(QStringLiteral("image: tag deselected ")));
    EXPECT_TRUE(garden->titleLabel->text().startsWith(QStringLiteral("Garden")));
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-phone.png"));
}

TEST_F(EditTagsScreen, ATappedRowIsAppliedAtOnceAndOnTheService)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    TagTableViewCell* garden = row(screen, QStringLiteral("Garden"));
    ASSERT_TRUE(garden);
    const qint64 countBefore = screen->tagByName(QStringLiteral("Garden"))->taggingsCount;
    // The service's answer is held until the second tap has been tried: on a busy machine it could come
    // between the two, and the second tap would then rightly take the tag off.
    server.holdAnswers("/tags/set_tag");
    uitest::click(garden);
    // At once: selection, bubble, the listing's tags, the count by one item.
    EXPECT_TRUE(screen->selectedTagNameSet.contains(QStringLiteral("Garden")));
    EXPECT_TRUE(bubbles(screen).contains(QStringLiteral("Garden")));
    EXPECT_TRUE(names(property->tags()).contains(QStringLiteral("Garden")));
    EXPECT_EQ(screen->tagByName(QStringLiteral("Garden"))->taggingsCount, countBefore + 1);
    EXPECT_TRUE(screen->isRowWaiting(QStringLiteral("Garden")));
    // A second tap before the answer does nothing.
    garden = row(screen, QStringLiteral("Garden"));
    uitest::click(garden);
    EXPECT_TRUE(screen->selectedTagNameSet.contains(QStringLiteral("Garden")));
    ASSERT_TRUE(server.waitUntilHeld("/tags/set_tag"));
    server.liftFault("/tags/set_tag");
    ASSERT_TRUE(answered(screen, QStringLiteral("Garden")));
    EXPECT_TRUE(tagsOn("Listing", 5).contains(QStringLiteral("Garden")));

    // Tapped again: off, here and there.
    uitest::click(row(screen, QStringLiteral("Garden")));
    EXPECT_FALSE(screen->selectedTagNameSet.contains(QStringLiteral("Garden")));
    ASSERT_TRUE(answered(screen, QStringLiteral("Garden")));
    EXPECT_FALSE(tagsOn("Listing", 5).contains(QStringLiteral("Garden")));
    EXPECT_EQ(screen->tagByName(QStringLiteral("Garden"))->taggingsCount, countBefore);
    EXPECT_FALSE(alert());
}

TEST_F(EditTagsScreen, ARefusedToggleIsUndoneAndSaid)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    const qint64 countBefore = screen->tagByName(QStringLiteral("Roof deck"))->taggingsCount;
    server.setFault("/tags/set_tag", QJsonObject { { "status", 500 } });
    uitest::click(row(screen, QStringLiteral("Roof deck")));
    EXPECT_TRUE(screen->selectedTagNameSet.contains(QStringLiteral("Roof deck")));
    ASSERT_TRUE(answered(screen, QStringLiteral("Roof deck")));
    EXPECT_FALSE(screen->selectedTagNameSet.contains(QStringLiteral("Roof deck")));
    EXPECT_FALSE(bubbles(screen).contains(QStringLiteral("Roof deck")));
    EXPECT_FALSE(names(property->tags()).contains(QStringLiteral("Roof deck")));
    EXPECT_EQ(screen->tagByName(QStringLiteral("Roof deck"))->taggingsCount, countBefore);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("TAG/UNTAG ACTION NOT COMPLETED"));
    alert()->dismiss(false);
    testsupport::settle();

    // A bubble removed and refused comes back.
    uitest::click(row(screen, QStringLiteral("Waterfront")));
    ASSERT_TRUE(answered(screen, QStringLiteral("Waterfront")));
    EXPECT_TRUE(screen->selectedTagNameSet.contains(QStringLiteral("Waterfront")));
    server.clearFaults();
}

TEST_F(EditTagsScreen, TypingOffersToCreateANewTag)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    // The strip's search field, with the keyboard's focus: keys go to the window.
    auto field = [screen] { return searchFieldFocused(screen); };
    ASSERT_TRUE(field());
    struct Case
    {
        QString typed;
        bool offered;
    };
    // Blanks offer nothing; an existing name offers nothing; another letter case is another tag.
    const QList<Case> cases {
        { QStringLiteral("   "), false },
        { QStringLiteral("Garden"), false },
        { QStringLiteral("garden"), true },
        { QStringLiteral("  Penthouse  "), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        screen->clearSearchText();
        testsupport::settle();
        uitest::type(field(), c.typed);
        testsupport::settle();
        EXPECT_EQ(field()->text(), c.typed);
        EXPECT_EQ(screen->barViewType() == BaseTagsViewController::BarViewType::createButton, c.offered);
        // Without the offer the bar under the field has no height: no button shows.
        EXPECT_EQ(screen->tagSearchView()->barHeight() > 0, c.offered);
        if (c.offered) {
            EXPECT_FALSE(screen->barViewButton()->isHiddenView());
            EXPECT_TRUE(screen->barViewButton()->title(platform::ControlState::normal).contains(c.typed.trimmed()));
        }
    }
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-create-phone.png"));

    // A name that is another's in other capitals is created only once the user says so: CANCEL keeps the
    // typing and creates nothing; CREATE makes it beside its twin.
    screen->clearSearchText();
    testsupport::settle();
    uitest::type(field(), QStringLiteral("garden"));
    testsupport::settle();
    for (const QString& answer : { QStringLiteral("CANCEL"), QStringLiteral("CREATE") }) {
        SCOPED_TRACE(answer.toStdString());
        uitest::click(screen->barViewButton());
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        }));
        // Both names as they are written, which capitals would make alike.
        EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("TAG ALREADY EXISTS"));
        EXPECT_EQ(alert()->message().value_or(QString()), QStringLiteral("\"Garden\" exists. Create \"garden\" beside it?"));
        AlertController* asked = alert();
        QAbstractButton* choice = nullptr;
        for (const auto& action : asked->actions())
            if (action->title().value_or(QString()).toUpper() == answer)
                choice = asked->buttonForAction(action.get());
        ASSERT_TRUE(choice);
        ASSERT_TRUE(testsupport::waitUntilStands(asked));
        uitest::click(choice);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() == nullptr;
        }));
        if (answer == QStringLiteral("CANCEL")) {
            testsupport::settle();
            EXPECT_EQ(field()->text(), QStringLiteral("garden"));
            EXPECT_FALSE(screen->tagByName(QStringLiteral("garden")));
        }
    }
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->selectedTagNameSet.contains(QStringLiteral("garden"));
    }));
    EXPECT_TRUE(screen->tagByName(QStringLiteral("Garden")));
    screen->clearSearchText();
    testsupport::settle();
    uitest::type(field(), QStringLiteral("  Penthouse  "));
    testsupport::settle();

    // The button creates the trimmed name and applies it.
    uitest::click(screen->barViewButton());
    EXPECT_FALSE(screen->barViewButton()->isEnabled());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->selectedTagNameSet.contains(QStringLiteral("Penthouse"));
    }));
    EXPECT_TRUE(screen->barViewButton()->isEnabled());
    EXPECT_TRUE(bubbles(screen).contains(QStringLiteral("Penthouse")));
    EXPECT_TRUE(tagsOn("Listing", 5).contains(QStringLiteral("Penthouse")));
    EXPECT_TRUE(screen->tagByName(QStringLiteral("Penthouse")));
    EXPECT_TRUE(screen->viewModel()->searchText.isEmpty());

    // Refused: said, and the typed text stays.
    server.setFault("/tags/set_tag", QJsonObject { { "status", 500 } });
    uitest::type(field(), QStringLiteral("Attic"));
    testsupport::settle();
    uitest::click(screen->barViewButton());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("TAG WAS NOT CREATED"));
    alert()->dismiss(false);
    testsupport::settle();
    EXPECT_EQ(field()->text(), QStringLiteral("Attic"));
    EXPECT_TRUE(screen->barViewButton()->isEnabled());
    EXPECT_FALSE(screen->selectedTagNameSet.contains(QStringLiteral("Attic")));

    // A name past the service's 200 characters: the bound is said before anything is sent, and the typing
    // stays to be shortened (the service's refusal had read as a failure worth trying again).
    server.clearFaults();
    screen->clearSearchText();
    testsupport::settle();
    const QString tooLong = QString(QStringLiteral("Loft ")).repeated(53) + QStringLiteral("Attic");
    uitest::type(field(), tooLong);
    testsupport::settle();
    const qint64 sentBefore = platform::sentHttpRequests();
    uitest::click(screen->barViewButton());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("TAG WAS NOT CREATED"));
    EXPECT_TRUE(alert()->message().value_or(QString()).contains(QStringLiteral("200")));
    EXPECT_TRUE(alert()->message().value_or(QString()).contains(QStringLiteral("270")));
    EXPECT_EQ(platform::sentHttpRequests(), sentBefore);
    alert()->dismiss(false);
    testsupport::settle();
    EXPECT_EQ(field()->text(), tooLong);
    EXPECT_TRUE(screen->barViewButton()->isEnabled());

    // At the bound the name is kept.
    screen->clearSearchText();
    testsupport::settle();
    const QString longest = QString(QStringLiteral("Loft ")).repeated(39) + QStringLiteral("Attic");
    ASSERT_EQ(longest.size(), 200);
    uitest::type(field(), longest);
    testsupport::settle();
    uitest::click(screen->barViewButton());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->selectedTagNameSet.contains(longest);
    }));
}

// A tag created from the field, through the window and on the clock: once the list has come to rest after
// its reload, the bar's going and the scroll to the new tag, it shows from its first section's header on
// when its rows fit, and a list longer than the screen ends with its last row (nothing blank under it).
// A double click on CREATE TAG creates the typed tag once, whether its second click comes before the first
// one's answer or after it.
TEST_F(EditTagsScreen, ADoubleClickOnCreateTagCreatesOneTag)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    auto field = [screen] { return searchFieldFocused(screen); };
    const QStringList names { QStringLiteral("Loft"), QStringLiteral("Mews") };
    int row = 0;
    for (const uitest::DoubleClickPace pace : uitest::kDoubleClickPaces) {
        SCOPED_TRACE(uitest::paceName(pace));
        const QString name = names.at(row++);
        ASSERT_TRUE(field());
        uitest::type(field(), name);
        testsupport::settle();
        ASSERT_FALSE(screen->barViewButton()->isHiddenView());
        const qint64 sent = platform::sentHttpRequests(QStringLiteral("POST"), QStringLiteral("/tags/set_tag"));
        uitest::doubleClick(screen->barViewButton(), pace);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->selectedTagNameSet.contains(name);
        }));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        EXPECT_EQ(platform::sentHttpRequests(QStringLiteral("POST"), QStringLiteral("/tags/set_tag")), sent + 1);
        EXPECT_FALSE(alert());
        EXPECT_EQ(tagsOn("Listing", 5).count(name), 1);
    }
}

// From the keyboard, in the window: a new name typed and Return takes "+ Create tag": the tag is made and
// applied on the service. Before, Return put the field away and made nothing.
TEST_F(EditTagsScreen, ReturnAfterANewNameCreatesIt)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    platform::TextField* field = screen->tagSearchView()->tagContainerView->searchTextField();
    ASSERT_TRUE(field);
    // The strip's field with the caret, as the other typing here has it; the keys go to the window.
    field->becomeFirstResponder();
    testsupport::settle();
    ASSERT_TRUE(field->isFirstResponder());
    uitest::type(field, QStringLiteral("Sea view"));
    testsupport::settle();
    ASSERT_FALSE(screen->barViewButton()->isHiddenView()) << "+ Create tag is offered";
    uitest::key(field, Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->selectedTagNameSet.contains(QStringLiteral("Sea view"));
    })) << "Return created the tag";
    EXPECT_TRUE(tagsOn("Listing", 5).contains(QStringLiteral("Sea view")));
}

TEST_F(EditTagsScreen, ANewTagLeavesTheListWholeFromItsFirstSectionOn)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    platform::TableView* table = screen->tableView();
    auto createThroughTheWindow = [&](const QString& name) {
        platform::TextField* field = screen->tagSearchView()->tagContainerView->searchTextField();
        ASSERT_TRUE(field);
        field->becomeFirstResponder();
        testsupport::settle();
        uitest::type(field, name);
        testsupport::settle();
        ASSERT_EQ(screen->barViewType(), BaseTagsViewController::BarViewType::createButton);
        uitest::click(screen->barViewButton());
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return screen->selectedTagNameSet.contains(name) && !table->isAnimatingScroll() && !table->isDecelerating()
                && !platform::transitionTiming::isSliding(table);
        }));
    };
    auto lastRowBottom = [&] {
        const int last = table->numberOfSections() - 1;
        return table->rectForRow({ last, table->numberOfRows(last) - 1 }).bottom();
    };

    createThroughTheWindow(QStringLiteral("Kept 1"));
    ASSERT_LT(lastRowBottom(), table->height()) << "the rows fit the list";
    EXPECT_EQ(table->contentSize().height(), lastRowBottom());
    EXPECT_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
    EXPECT_LE(table->contentOffset().y(), table->rectForHeader(0).top()) << "the first section's header out of sight";
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-created-phone.png"));

    // Enough tags to run past the screen: the new one is brought up, and the list still ends with its rows.
    QStringList more { "Doorman", "Garden", "Roof deck" }; // building 5's own, kept
    for (int i = 0; i < 12; ++i)
        more << QStringLiteral("Later %1").arg(i, 2, 10, QLatin1Char('0'));
    addTags("Building", 5, more);
    screen->fetchAllTagsForSearch(true, {});
    ASSERT_TRUE(loaded(screen));
    createThroughTheWindow(QStringLiteral("Kept 2"));
    ASSERT_GT(lastRowBottom(), table->height());
    EXPECT_EQ(table->contentSize().height(), lastRowBottom());
    EXPECT_LE(table->contentOffset().y(), table->maximumContentOffset().y());
    const std::optional<IndexPath> created = screen->indexPathOfTagName(QStringLiteral("Kept 2"));
    ASSERT_TRUE(created);
    const QRectF shown(QPointF(0, table->contentOffset().y()), table->frame().size());
    EXPECT_TRUE(shown.contains(table->rectForRow(*created))) << "the new tag out of sight";
}

// The strip above the list holds two rows of bubbles and scrolls through the rest. A new tag long enough to
// take a row of its own, created through the window: once the strip has come to rest it stands at whole rows,
// the search field after the bubbles in full view, and a drag back down shows the first bubble whole.
TEST_F(EditTagsScreen, ALongNewTagLeavesTheStripAtWholeRowsWithItsFieldInView)
{
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    TagListView* strip = screen->tagSearchView()->tagContainerView;
    platform::CollectionView* bubbles = strip->collectionView();
    const QString name = QStringLiteral("Clients: the long list of the upper west side");
    platform::TextField* field = strip->searchTextField();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    testsupport::settle();
    uitest::type(field, name);
    testsupport::settle();
    ASSERT_EQ(screen->barViewType(), BaseTagsViewController::BarViewType::createButton);
    uitest::click(screen->barViewButton());
    const auto atRest = [&] {
        testsupport::settle();
        return !bubbles->isAnimatingScroll() && !bubbles->isDecelerating() && !platform::transitionTiming::isSliding(strip);
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->selectedTagNameSet.contains(name) && atRest(); }));
    // Let every later layout and scroll the creation set off come and go.
    ASSERT_TRUE(testsupport::runPostedSoFar());
    ASSERT_TRUE(testsupport::waitUntil(atRest));
    const int items = bubbles->numberOfItems(0);
    ASSERT_GE(items, 2);
    const QRectF last = bubbles->layoutAttributesForItem({ 0, items - 1 })->frame;
    ASSERT_GT(last.bottom(), bubbles->frame().height()) << "the bubbles need more than the strip shows";
    const auto shown = [&] { return QRectF(bubbles->contentOffset(), bubbles->frame().size()); };
    SCOPED_TRACE(QStringLiteral("strip %1 high, offset %2, field %3..%4")
                     .arg(bubbles->frame().height())
                     .arg(bubbles->contentOffset().y())
                     .arg(last.top())
                     .arg(last.bottom())
                     .toStdString());
    EXPECT_TRUE(shown().contains(last)) << "the search field is cut";
    for (int row = 0; row < items; ++row) {
        const QRectF item = bubbles->layoutAttributesForItem({ 0, row })->frame;
        if (item.intersects(shown()))
            EXPECT_TRUE(shown().contains(item)) << "bubble " << row << " is cut";
    }
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-long-tag-phone.png"));
    // The first row lies above the box: the strip's bar, drawn at its right edge, says so, standing low.
    ASSERT_GT(bubbles->contentOffset().y(), 0);
    const auto drawnBar = [&]() -> std::optional<QRect> {
        platform::View* bar = bubbles->overflowIndicator();
        if (!bar || !bar->isVisibleTo(fixture->window))
            return std::nullopt;
        const QRect place(bar->mapTo(fixture->window, QPoint(0, 0)), bar->size());
        const QRect strip(bubbles->mapTo(fixture->window, QPoint(0, 0)), bubbles->size());
        if (!strip.contains(place))
            return std::nullopt;
        // Darker than the strip's own background somewhere along it, as the display shows it.
        const QImage picture = fixture->window->grab(place).toImage();
        const QColor background = fixture->window->grab(QRect(place.left() - 12, place.center().y(), 1, 1)).toImage().pixelColor(0, 0);
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(picture.width() / 2, y).lightness() < background.lightness() - 30)
                return place;
        return std::nullopt;
    };
    const std::optional<QRect> low = drawnBar();
    ASSERT_TRUE(low) << "nothing shows that bubbles lie above the strip";
    // A drag down the strip brings the first bubble back, whole.
    const QPointF from(bubbles->width() * 0.5, 10);
    uitest::drag(bubbles, from, from + QPointF(0, 120));
    ASSERT_TRUE(testsupport::waitUntil(atRest));
    const QRectF first = bubbles->layoutAttributesForItem({ 0, 0 })->frame;
    EXPECT_TRUE(shown().contains(first)) << "the first bubble is cut";
    // At the top the bar stands at the strip's top, saying the rest lies below.
    const std::optional<QRect> high = drawnBar();
    ASSERT_TRUE(high) << "nothing shows that bubbles lie below the strip";
    EXPECT_LT(high->top(), low->top());
}

TEST_F(EditTagsScreen, ARowDraggedLeftUncoversEditAndBell)
{
    EditTagsViewController* screen = open({ Entity(listing()) });
    IndexPath gardenPath;
    TagTableViewCell* garden = row(screen, QStringLiteral("Garden"), &gardenPath);
    ASSERT_TRUE(garden);
    const QString id = screen->tagByName(QStringLiteral("Garden"))->idString();
    EXPECT_TRUE(garden->editButton->accessibilityIdentifier().isEmpty());
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    uitest::drag(garden, QPointF(330, 27), QPointF(120, 27));
    // The snap after the release runs in real time: until it has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return garden->state() == State::open
            && !platform::isAnimating(garden->slideableView(), platform::AnimatableProperty::frame);
    }));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    EXPECT_EQ(garden->state(), State::open);
    EXPECT_EQ(screen->activeCell.data(), garden);
    EXPECT_EQ(garden->editButton->accessibilityIdentifier(), QStringLiteral("button: edit tag ") + id);
    EXPECT_EQ(garden->notificationButton->accessibilityIdentifier(),
        QStringLiteral("button: set notification inactive ") + id);
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-row-open-phone.png"));

    // Opening another row closes the first.
    TagTableViewCell* doorman = row(screen, QStringLiteral("Doorman"));
    ASSERT_TRUE(doorman);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    uitest::drag(doorman, QPointF(330, 27), QPointF(120, 27));
    // The snap after the release runs in real time: until it has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return doorman->state() == State::open
            && !platform::isAnimating(doorman->slideableView(), platform::AnimatableProperty::frame);
    }));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return garden->state() == State::closed
            && !platform::isAnimating(garden->slideableView(), platform::AnimatableProperty::frame);
    }));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    EXPECT_EQ(doorman->state(), State::open);
    EXPECT_EQ(garden->state(), State::closed);

    // The bell: the alert turns on at the service, then the row follows.
    uitest::click(doorman->notificationButton);
    const QString doormanName = QStringLiteral("Doorman");
    // The tap was the button's, not the row's.
    EXPECT_FALSE(screen->selectedTagNameSet.contains(doormanName));
    EXPECT_TRUE(screen->isAlertWaiting(doormanName));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isAlertWaiting(doormanName);
    }));
    EXPECT_TRUE(serviceTag(doormanName).value("alert").toBool());
    EXPECT_TRUE(screen->tagByName(doormanName)->isAlerted);
    // Refused: the flag stays as the service has it, and the connection alert shows.
    server.setFault(QStringLiteral("/tags/%1").arg(screen->tagByName(doormanName)->id), QJsonObject { { "status", 500 } });
    screen->toggleAlert(*screen->tagByName(doormanName), *screen->indexPathOfTagName(doormanName));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isAlertWaiting(doormanName) && alert() != nullptr;
    }));
    EXPECT_TRUE(screen->tagByName(doormanName)->isAlerted);
    EXPECT_TRUE(screen->viewModel()->indexPathOfTagName(doormanName).has_value());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("SOMETHING WENT WRONG!"));
    alert()->dismiss(false);
    server.clearFaults();
    testsupport::settle();

    // Edit opens the one-tag editor on top, for that tag.
    doorman = row(screen, doormanName);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    uitest::drag(doorman, QPointF(330, 27), QPointF(120, 27));
    // The snap after the release runs in real time: until it has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return doorman->state() == State::open
            && !platform::isAnimating(doorman->slideableView(), platform::AnimatableProperty::frame);
    }));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    uitest::click(doorman->editButton);
    testsupport::settle();
    auto* editor = qobject_cast<EditTagTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->tag);
    EXPECT_EQ(editor->tag->originalName, doormanName);
    EXPECT_TRUE(editor->tag->isAlerted);
}

// Going back hands the tags to the detail screen, whose strip and tags row show them.
TEST_F(EditTagsScreen, LeavingHandsTheTagsToTheListingDetail)
{
    showStack();
    onDisplay();
    auto property = listing();
    auto* detail = Storyboard::Instantiate::PropertyInfoTableVC(root, property);
    navigation->pushViewController(detail, false);
    ASSERT_TRUE(testsupport::waitUntil([detail] {
        testsupport::settle();
        return detail->tableViewContentFullyLoaded && !detail->fetchingOpenHouses
            && !detail->isWaitingForBuildingAPIResponse;
    }));
    ASSERT_TRUE(detail->property);
    // What the detail shows when the screen opens, and what it must show after the two taps.
    QStringList expected = names(detail->property->tags());
    for (const QString& toggled : { QStringLiteral("Roof deck"), QStringLiteral("Favourites") }) {
        if (expected.contains(toggled))
            expected.removeAll(toggled);
        else
            expected << toggled;
    }
    expected.sort();
    EditTagsViewController* screen = detail->presentEditTagsViewController();
    ASSERT_TRUE(screen);
    testsupport::settle();
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(loaded(screen));
    uitest::click(row(screen, QStringLiteral("Roof deck")));
    uitest::click(row(screen, QStringLiteral("Favourites")));
    ASSERT_TRUE(answered(screen, QStringLiteral("Roof deck")));
    ASSERT_TRUE(answered(screen, QStringLiteral("Favourites")));
    // No notice goes out with a detail parent: it is updated directly.
    navigation->popViewController(false);
    testsupport::settle();
    const TagList shown = detail->property->tags();
    EXPECT_EQ(names(shown), expected);
    // The tags row shows them; a header strip, where one is up, too.
    EXPECT_EQ(detail->BaseListingDetailViewController::tags.size(), shown.size());
    if (detail->propertyInfoHeaderView && detail->propertyInfoHeaderView->tagBubblesContainer) {
        QStringList strip = detail->propertyInfoHeaderView->tagBubblesContainer->identifiers();
        strip.sort();
        EXPECT_EQ(strip, names(shown));
    }
    const QStringList held = tagsOn("Listing", 5);
    for (const QString& toggled : { QStringLiteral("Roof deck"), QStringLiteral("Favourites") }) {
        EXPECT_EQ(held.contains(toggled), expected.contains(toggled)) << toggled.toStdString();
    }
}

// A load that never came hands the tags back as they were given.
TEST_F(EditTagsScreen, AFailedLoadNeverEmptiesTheParentsTags)
{
    auto property = listing();
    server.setFault("/tags", QJsonObject { { "status", 500 } });
    showStack();
    EditTagsViewController* screen = ViewControllerExtension::editTagsViewController(nullptr, Entity(property));
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isWaitingForAPIRequest;
    }));
    EXPECT_FALSE(screen->allTagsFetched);
    navigation->popViewController(false);
    testsupport::settle();
    EXPECT_EQ(property->tags().size(), 4);
    server.clearFaults();
}

// The results list's multi-select: two listings and a building at once.
TEST_F(EditTagsScreen, SeveralItemsAtOnce)
{
    ASSERT_EQ(server.request("POST", "/__admin/listings", R"([{"id": 6, "status": "Active", "building_id": 5}])").status, 200);
    auto first = listing();
    auto second = std::make_shared<Property>(QJsonObject { { "id", 6 } });
    auto building = std::make_shared<Building>(QJsonObject { { "id", 5 } });
    EditTagsViewController* screen = open({ Entity(first), Entity(second), Entity(building) });
    EXPECT_EQ(screen->listingEntityIDs(), (QStringList { "5", "6" }));
    EXPECT_EQ(screen->buildingEntityIDs(), QStringList { "5" });
    // Favourites is on the first listing: the row shows it applied, a tap takes it off that one.
    const qint64 before = screen->tagByName(QStringLiteral("Favourites"))->taggingsCount;
    ASSERT_TRUE(screen->selectedTagNameSet.contains(QStringLiteral("Favourites")));
    uitest::click(row(screen, QStringLiteral("Favourites")));
    EXPECT_EQ(screen->tagByName(QStringLiteral("Favourites"))->taggingsCount, before - 1);
    ASSERT_TRUE(answered(screen, QStringLiteral("Favourites")));
    EXPECT_FALSE(tagsOn("Listing", 5).contains(QStringLiteral("Favourites")));
    // Tapped again: on all three, each of which changed.
    uitest::click(row(screen, QStringLiteral("Favourites")));
    EXPECT_EQ(screen->tagByName(QStringLiteral("Favourites"))->taggingsCount, before + 2);
    ASSERT_TRUE(answered(screen, QStringLiteral("Favourites")));
    EXPECT_TRUE(tagsOn("Listing", 5).contains(QStringLiteral("Favourites")));
    EXPECT_TRUE(tagsOn("Listing", 6).contains(QStringLiteral("Favourites")));
    EXPECT_TRUE(tagsOn("Building", 5).contains(QStringLiteral("Favourites")));
    EXPECT_EQ(serviceTag(QStringLiteral("Favourites")).value("taggings_count").toInt(), 3);
}

// A refused tap on several items takes back only what the tap did: the tag returns to the items that
// carried it, in its place, never to the items that did not, and its count is what it was; so for a
// bubble taken away.
TEST_F(EditTagsScreen, ARefusedTapOnSeveralItemsRestoresEachItemAsItWas)
{
    ASSERT_EQ(
        server.request("POST", "/__admin/listings", R"([{"id": 6, "status": "Active", "building_id": 5}])").status,
        200);
    auto first = listing();
    auto second = std::make_shared<Property>(QJsonObject { { "id", 6 } });
    auto building = std::make_shared<Building>(QJsonObject { { "id", 5 } });
    TagList buildingTags;
    for (const QJsonValue& tag :
        QJsonDocument::fromJson(get("/api/v2/tags/tags_for_id?taggable_id=5&type=Building").body).array())
        if (const std::optional<Tag> made = Tag::fromRawData(tag.toObject()))
            buildingTags.append(std::make_shared<Tag>(*made));
    building->setTags(buildingTags);
    EditTagsViewController* screen = open({ Entity(first), Entity(second), Entity(building) });
    // Each item's tags in their order, as the screen's items hold them.
    auto held = [&] {
        QList<QStringList> items;
        for (const Entity& entity : screen->selectedEntities) {
            QStringList tags;
            for (const auto& tag : entity.tags())
                tags << tag->originalName;
            items << tags;
        }
        return items;
    };
    const QList<QStringList> before = held();
    ASSERT_EQ(before.size(), 3);
    ASSERT_TRUE(before.at(1).isEmpty());
    server.setFault("/tags/set_tag", QJsonObject { { "status", 500 } });
    struct Case
    {
        const char* what;
        QString tag;
        bool bubble;
    };
    const Case cases[] = {
        { "a row of a tag on the first listing only", QStringLiteral("Open house"), false },
        { "a row of a tag on the building only", QStringLiteral("Doorman"), false },
        { "the bubble of a tag on the first listing only", QStringLiteral("Waterfront"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 count = screen->tagByName(c.tag)->taggingsCount;
        const qint64 modelCount = screen->viewModel()->tagHashByName().value(c.tag).taggingsCount;
        ASSERT_TRUE(screen->selectedTagNameSet.contains(c.tag));
        if (c.bubble) {
            const qsizetype bubble = screen->tagNames().indexOf(c.tag);
            ASSERT_GE(bubble, 1);
            screen->tagListViewRemoveTagAtRow(screen->tagSearchView()->tagContainerView, int(bubble));
        } else {
            uitest::click(row(screen, c.tag));
        }
        // At once: off the one item that carried it.
        EXPECT_FALSE(screen->selectedTagNameSet.contains(c.tag));
        EXPECT_EQ(screen->tagByName(c.tag)->taggingsCount, count - 1);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        }));
        ASSERT_TRUE(answered(screen, c.tag));
        EXPECT_EQ(held(), before);
        EXPECT_EQ(screen->tagByName(c.tag)->taggingsCount, count);
        EXPECT_EQ(screen->viewModel()->tagHashByName().value(c.tag).taggingsCount, modelCount);
        EXPECT_TRUE(screen->selectedTagNameSet.contains(c.tag));
        EXPECT_TRUE(bubbles(screen).contains(c.tag));
        alert()->dismiss(false);
        testsupport::settle();
    }
    server.clearFaults();
    EXPECT_EQ(tagsOn("Listing", 6), QStringList());
}

// A tap refused once the screen has gone is still taken back on the item, said, and announced.
TEST_F(EditTagsScreen, ARefusalAfterTheScreenWentIsStillUndoneAndSaid)
{
    auto property = listing();
    const QStringList before = names(property->tags());
    QPointer<EditTagsViewController> screen = open({ Entity(property) });
    QList<bool> notices;
    const platform::ObserverToken observer = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::AddedOrRemovedTags,
        [&](const platform::Notification& notification) { notices << notification.userInfo.value("addTag").toBool(); });
    server.holdAnswers("/tags/set_tag", QJsonObject { { "status", 500 } });
    uitest::click(row(screen, QStringLiteral("Garden")));
    ASSERT_TRUE(screen->isRowWaiting(QStringLiteral("Garden")));
    navigation->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen.isNull();
    }));
    // Handed back on the way out: the listing carries the tag until the answer.
    EXPECT_TRUE(names(property->tags()).contains(QStringLiteral("Garden")));
    ASSERT_TRUE(server.waitUntilHeld("/tags/set_tag"));
    server.liftFault("/tags/set_tag");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("TAG/UNTAG ACTION NOT COMPLETED"));
    EXPECT_EQ(names(property->tags()), before);
    EXPECT_EQ(notices, (QList<bool> { true, false }));
    server.clearFaults();
}

// "AddedOrRemovedTags" goes to other screens only when the parent is not updated directly.
TEST_F(EditTagsScreen, TheNoticePerParentKind)
{
    QList<QVariantMap> notices;
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::AddedOrRemovedTags, [&](const platform::Notification& n) { notices << n.userInfo; });
    ListingTableViewController listingParent;
    BuildingTableViewController buildingParent;
    TagsViewController tagsParent;
    struct Case
    {
        const char* what;
        platform::ViewController* parent;
        bool notified;
    };
    const QList<Case> cases {
        { "no parent", nullptr, true },
        { "the tags screen", &tagsParent, true },
        { "a listing detail", &listingParent, false },
        { "a building detail", &buildingParent, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        EditTagsViewController* screen = open({ Entity(listing()) }, c.parent);
        uitest::click(row(screen, QStringLiteral("Garden")));
        ASSERT_TRUE(answered(screen, QStringLiteral("Garden")));
        ASSERT_EQ(notices.size(), c.notified ? 1 : 0);
        if (c.notified) {
            EXPECT_EQ(notices.first().value("addTag"), QVariant(true));
            EXPECT_EQ(notices.first().value("listingIDs").toStringList(), QStringList { "5" });
            EXPECT_EQ(notices.first().value("tag").value<std::shared_ptr<Tag>>()->originalName, QStringLiteral("Garden"));
        }
        if (c.parent == &tagsParent) {
            EXPECT_TRUE(tagsParent.refetchTags);
        }
        // Back off again for the next case.
        uitest::click(row(screen, QStringLiteral("Garden")));
        ASSERT_TRUE(answered(screen, QStringLiteral("Garden")));
        navigation->popViewController(false);
        testsupport::settle();
    }
}

TEST_F(EditTagsScreen, AGuestGetsTheEmptyStateAndItsButton)
{
    UserManager::sharedManager().logoutCurrentUser();
    ASSERT_EQ(UserManager::sharedManager().currentUserRole(), Role::Unknown);
    EditTagsViewController* screen = open({ Entity(listing()) });
    testsupport::settle();
    ASSERT_TRUE(screen->emptyScreen());
    EXPECT_EQ(screen->emptyScreen()->type, EmptyScreenType::noTagsListings);
    EXPECT_EQ(screen->emptyScreen()->alpha(), 1);
    EXPECT_TRUE(screen->selectedTags.isEmpty());
    EXPECT_TRUE(screen->textFieldPlaceholder().isEmpty());
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-guest-phone.png"));
    QPointer<EditTagsViewController> guarded(screen);
    screen->buttonTapped(screen->emptyScreen());
    testsupport::settle();
    EXPECT_NE(navigation->topViewController(), guarded.data());
}

// On the tablet the screen stands first in the inspector: its close hands back and closes the pane,
// and the one-tag editor comes as the shell's modal.
TEST_F(EditTagsScreen, OnTheTabletTheInspectorAndTheModal)
{
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    fixture = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    auto property = listing();
    EditTagsViewController* screen = ViewControllerExtension::editTagsViewController(nullptr, Entity(property));
    navigation = std::make_unique<platform::NavigationController>(screen);
    fixture->show(navigation.get());
    onDisplay();
    ASSERT_TRUE(loaded(screen));
    ASSERT_TRUE(screen->navigationItem()->leftBarButtonItem());
    uitest::click(row(screen, QStringLiteral("Garden")));
    ASSERT_TRUE(answered(screen, QStringLiteral("Garden")));
    screen->dismissFromiPadInspector();
    EXPECT_EQ(shell.inspectorCloses, 1);
    EXPECT_TRUE(names(property->tags()).contains(QStringLiteral("Garden")));
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-tablet.png"));

    screen->pushEditTagTableViewController(*screen->tagByName(QStringLiteral("Garden")));
    ASSERT_EQ(shell.modals.size(), 1);
    auto* modal = qobject_cast<platform::NavigationController*>(shell.modals.first().data());
    ASSERT_TRUE(modal);
    auto* editor = qobject_cast<EditTagTableViewController*>(modal->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->tag->originalName, QStringLiteral("Garden"));
    EXPECT_TRUE(editor->willDismissVCClosure);
    delete modal;
    NavigationManager::sharedInstance().cleanup();
}

// The tablet's pictures of the create offer, an open row and the guest's empty state.
TEST_F(EditTagsScreen, TabletGallery)
{
    fixture = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    root = new platform::ViewController;
    navigation = std::make_unique<platform::NavigationController>(root);
    fixture->show(navigation.get());
    EditTagsViewController* screen = open({ Entity(listing()) });
    platform::TextField* field = screen->tagSearchView()->tagContainerView->searchTextField();
    ASSERT_TRUE(field);
    field->becomeFirstResponder();
    uitest::type(field, QStringLiteral("Penthouse"));
    testsupport::settle();
    EXPECT_EQ(screen->barViewType(), BaseTagsViewController::BarViewType::createButton);
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-create-tablet.png"));
    screen->clearSearchText();
    testsupport::settle();
    TagTableViewCell* garden = row(screen, QStringLiteral("Garden"));
    ASSERT_TRUE(garden);
    garden->animateOpen(garden->slideableView()->frame());
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-row-open-tablet.png"));
    navigation->popViewController(false);
    testsupport::settle();
    UserManager::sharedManager().logoutCurrentUser();
    EditTagsViewController* guest = open({ Entity(listing()) });
    ASSERT_TRUE(guest->emptyScreen());
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tags-guest-tablet.png"));
}

} // namespace

// From the keyboard alone, in the window: Tab to a tag's row (its check box) and Space ticks it, applying the
// tag on the service; Space again takes it off. Before, no key reached the rows and no tag could be applied
// without the mouse.
TEST_F(EditTagsScreen, SpaceOnATagsRowTicksItsCheckBox)
{
    addTags("Building", 5, { QStringLiteral("Sea breeze") });
    auto property = listing();
    EditTagsViewController* screen = open({ Entity(property) });
    ASSERT_TRUE(loaded(screen));
    platform::TextInput::endEditing(nullptr, true);
    testsupport::settle();
    QWidget* window = screen->view()->window();
    const auto tagRowFocused = [](const QString& name) {
        auto* cell = qobject_cast<TagTableViewCell*>(QApplication::focusWidget());
        if (!cell)
            return false;
        const QList<platform::Label*> labels = cell->findChildren<platform::Label*>();
        return name.isEmpty() || std::any_of(labels.begin(), labels.end(), [&](platform::Label* l) { return l->text().startsWith(name); });
    };
    const auto onRow = [&] { return tagRowFocused(QStringLiteral("Sea breeze")); };
    const auto press = [&](Qt::Key key) {
        uitest::activateOnPress(uitest::windowHandleOf(window));
        uitest::key(window, key);
        testsupport::settle();
        QWidget* focused = QApplication::focusWidget();
        QStringList texts;
        if (focused)
            for (platform::Label* l : focused->findChildren<platform::Label*>())
                texts << l->text();
        return focused ? QString::fromLatin1(focused->metaObject()->className()) + "(" + texts.join(',') + ")" : QStringLiteral("nothing");
    };
    // Tab to the first tag's row, then Down along the rows (the list moved on) to the one to tick.
    QStringList passed;
    for (int i = 0; i < 30 && !tagRowFocused({}); ++i)
        passed << press(Qt::Key_Tab);
    ASSERT_TRUE(tagRowFocused({})) << passed.join(" | ").toStdString();
    for (int i = 0; i < 40 && !onRow(); ++i)
        passed << press(Qt::Key_Down);
    ASSERT_TRUE(onRow()) << passed.join(" | ").toStdString();
    uitest::key(window, Qt::Key_Space);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return tagsOn("Listing", 5).contains(QStringLiteral("Sea breeze"));
    }, 10000)) << "Space did not apply the tag";
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    if (onRow()) {
        uitest::key(window, Qt::Key_Space);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !tagsOn("Listing", 5).contains(QStringLiteral("Sea breeze"));
        }, 10000)) << "Space again did not take the tag off";
    }
}

// The discussions list's row and the contact suggestions: what a row shows for a discussion and what a
// reused row resets, the no-results row, selection colours; the suggestions' matching across address and
// names, their rows, picks and taps beside the rows through the window, and their strong listener.
#include "Veltmoor/People/ContactSearchTable.h"
#include "Veltmoor/People/ContactTableViewCell.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessagesTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/Window.h"

#include "support/DetailScreenTestBase.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a row or a suggestions table directly, gives it made-up records and compares what its
// labels, views and lists then hold. The row tests share one pattern: a single cell is set up
// several times in a row, so each expectation also proves that nothing of the previous use is
// left. The suggestion tests share one list of people, whose order and spelling the expected
// results rely on. Where a change shows only after a turn of the event loop, the test settles or
// waits before it reads.
std::shared_ptr<Conversation> discussion(const QJsonObject& extra = {})
{
    QJsonObject json { { "id", 41 }, { "name_to_show", "Casey Client" }, { "read", false },
        { "updated_at", "2019-01-05T12:00:00.000Z" }, { "created_at", "2019-01-01T12:00:00.000Z" } };
    // Inserting replaces a key that is already there, so a caller's value wins over the default:
    // passing "read" as true gives a read discussion with the other fields unchanged.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return std::make_shared<Conversation>(json);
}

// Each message gets the number 7, so tests built on this helper can tell messages apart by body
// and dummy mark, but not by id.
std::shared_ptr<Comment> comment(const QString& body, bool dummy = false)
{
    auto made = std::make_shared<Comment>(QJsonObject { { "id", 7 }, { "body", body } });
    made->isDummy = dummy;
    return made;
}

// Sole owner of a cell that has no parent view; the cell is deleted with the fixture. Hand the
// fixture on by reference, since a copy would delete the same cell again.
struct RowFixture
{
    RowFixture()
    {
        cell = new MessagesTableViewCell;
        // No table lays this cell out, so it is given a width and the row's own height by hand.
        cell->resize(390, int(MessagesTableViewCell::rowHeight));
    }
    ~RowFixture() { delete cell; }
    MessagesTableViewCell* cell;
};

} // namespace

TEST(MessagesRow, PreviewFallsBackToTheFirstMessageText)
{
    RowFixture row;
    auto plain = discussion();
    const QString synthetic = Comment::createDummyBody(*plain);
    struct Case
    {
        const char* name;
        // The optional keeps "no comments at all" apart from "an empty list"; both must end in the
        // synthetic text.
        std::optional<QList<std::shared_ptr<Comment>>> comments;
        QString expected;
    };
    // Only the last message decides. In "dummy last" the list is "real" and then a dummy, and the
    // synthetic text is expected: the row does not go back to the earlier real message.
    const Case cases[] = {
        { "no comments", std::nullopt, synthetic },
        { "empty list", QList<std::shared_ptr<Comment>> {}, synthetic },
        { "dummy last", QList<std::shared_ptr<Comment>> { comment("real"), comment("first", true) }, synthetic },
        { "real last", QList<std::shared_ptr<Comment>> { comment("first", true), comment("See you at ten") }, "See you at ten" },
    };
    for (const Case& c : cases) {
        plain->comments = c.comments;
        row.cell->setUpAppearance(*plain, false);
        EXPECT_EQ(row.cell->messageLabel->text(), c.expected) << c.name;
    }
}

TEST(MessagesRow, NameDateAndUnreadMarker)
{
    RowFixture row;
    auto unread = discussion();
    row.cell->setUpAppearance(*unread, false);
    EXPECT_EQ(row.cell->nameLabel->text(), "CASEY CLIENT");
    // Always the date itself, never a relative text.
    QDateTime noon(QDate(2019, 1, 5), QTime(12, 0));
    // A date built without a zone is local time, which keeps the expected day stable. The default
    // record's 12:00 UTC would be 01:00 on 6 January at UTC+13 if shown in local time.
    unread->updatedDate = noon;
    row.cell->setUpAppearance(*unread, false);
    EXPECT_EQ(row.cell->timeLabel->text(), "JAN 05, '19");
    EXPECT_FALSE(row.cell->unreadMarker->isHiddenView());

    // The tablet fades an opened row's dot out; the next set-up of the row shows a dot in full again.
    row.cell->unreadMarker->setAlpha(0);
    row.cell->setUpAppearance(*unread, false);
    EXPECT_EQ(row.cell->unreadMarker->alpha(), 1.0);
    // A read discussion hides the marker itself, whereas the fade above only changed its alpha, so
    // set-up has two separate states to restore.
    unread->read = true;
    row.cell->setUpAppearance(*unread, false);
    EXPECT_TRUE(row.cell->unreadMarker->isHiddenView());

    // The company line shows the other side's company, and nothing without one.
    EXPECT_TRUE(row.cell->companyLabel->isHiddenView());
    unread->companyToShow = QStringLiteral("Harbourlight Realty");
    row.cell->setUpAppearance(*unread, false);
    EXPECT_FALSE(row.cell->companyLabel->isHiddenView());
    EXPECT_EQ(row.cell->companyLabel->text(), "Harbourlight Realty");
}

TEST(MessagesRow, RelatedItemLineByKindOfSubject)
{
    RowFixture row;
    auto about = discussion();
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 }, { "address", "21st Street 4" } });
    auto noAddress = std::make_shared<Property>(QJsonObject { { "id", 6 } });
    // Cleared explicitly, so the case does not depend on what the model makes of a record without
    // an address.
    noAddress->address = std::nullopt;
    auto named = std::make_shared<Building>(QJsonObject { { "id", 8 } });
    // Name and address are both present here, so this case shows that the name wins; the next
    // building has only the address.
    named->displayName = QStringLiteral("The Quay");
    named->displayAddress = QStringLiteral("1 Harbour Rd");
    auto addressed = std::make_shared<Building>(QJsonObject { { "id", 9 } });
    addressed->displayName = std::nullopt;
    addressed->displayAddress = QStringLiteral("1 Harbour Rd");
    auto bare = std::make_shared<Building>(QJsonObject { { "id", 10 } });
    bare->displayName = std::nullopt;
    bare->displayAddress = std::nullopt;
    struct Case
    {
        const char* name;
        std::optional<ContextType> type;
        std::shared_ptr<BaseModel> subject;
        QString expected;
    };
    // The type and the actual class of the subject must agree. In the last case a listing is
    // marked as a building, and the line stays empty instead of showing "21ST STREET 4". The order
    // helps too: an empty case follows a filled one, which would reveal a line left over from the
    // previous set-up.
    const Case cases[] = {
        { "listing", ContextType::Property, listing, "21ST STREET 4" },
        { "listing without address", ContextType::Property, noAddress, "" },
        { "building name", ContextType::Building, named, "THE QUAY" },
        { "building address", ContextType::Building, addressed, "1 HARBOUR RD" },
        { "building without either", ContextType::Building, bare, "" },
        { "no type", std::nullopt, listing, "" },
        { "subject of the other kind", ContextType::Building, listing, "" },
    };
    for (const Case& c : cases) {
        about->nType = c.type;
        about->subject = c.subject;
        row.cell->setUpAppearance(*about, false);
        // A missing text counts as an empty one, so the cases that expect "" accept either.
        EXPECT_EQ(UILabelExtension::superscriptedText(row.cell->relatedItemLabel).value_or(QString()), c.expected) << c.name;
    }
}

TEST(MessagesRow, PictureIsResetOnEveryUse)
{
    RowFixture row;
    auto withPhoto = discussion({ { "profile_picture", "http://127.0.0.1:9/people/4.png" } });
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 }, { "address", "2 Pier" } });
    listing->mainImgURL = QUrl("http://127.0.0.1:9/listings/5.png");
    withPhoto->nType = ContextType::Property;
    withPhoto->subject = listing;

    // The participant's photo in a list about one subject, the subject's picture in the whole inbox
    // (both already in the cache, so they show on the next turn).
    platform::ImageLoader& cache = platform::ImageLoader::shared();
    // The two pictures differ in width, 11 against 13, so the width alone tells which one the row
    // is showing.
    QImage photo(11, 11, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    QImage picture(13, 13, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The key is made from the same URL the discussion carries; with any other key the row would
    // not find the picture in the cache.
    cache.store(photo, {}, platform::ImageLoader::cacheKey(QUrl("http://127.0.0.1:9/people/4.png")), false);
    cache.store(picture, {}, platform::ImageLoader::cacheKey(QUrl("http://127.0.0.1:9/listings/5.png")), false);
    row.cell->setUpAppearance(*withPhoto, false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return row.cell->profileImage->image().width() == 11; }));
    row.cell->setUpAppearance(*withPhoto, true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return row.cell->profileImage->image().width() == 13; }));

    // A discussion without a usable address, or without a name, shows its initials placeholder and
    // nothing of the row's previous discussion.
    auto noName = discussion();
    noName->nameToShow = std::nullopt;
    row.cell->setUpAppearance(*noName, false);
    EXPECT_EQ(row.cell->nameLabel->text(), "");
    // Checked at once, without waiting: a load still running for the previous discussion could
    // later replace the placeholder.
    EXPECT_FALSE(row.cell->profileImage->isLoadingImage());
    EXPECT_EQ(row.cell->profileImage->image().width(), int(Constants::initialsImgW));
    auto badUrl = discussion({ { "profile_picture", "not a url" } });
    row.cell->setUpAppearance(*badUrl, false);
    EXPECT_FALSE(row.cell->profileImage->isLoadingImage());
    EXPECT_EQ(row.cell->profileImage->image().width(), int(Constants::initialsImgW));
}

TEST(MessagesRow, NoResultsRowAndItsReuse)
{
    // Declared before the row, so it is destroyed after it.
    uitest::ScreenFixture ui;
    RowFixture row;
    row.cell->setUpAsNoResultsCell();
    EXPECT_TRUE(row.cell->isNoResultsCell);
    EXPECT_FALSE(row.cell->noResultsLabel->isHiddenView());
    // The casts give the labels, the image and the marker one common type, which the braced list
    // needs for the loop.
    for (platform::View* view : { static_cast<platform::View*>(row.cell->nameLabel), static_cast<platform::View*>(row.cell->timeLabel),
             static_cast<platform::View*>(row.cell->messageLabel), static_cast<platform::View*>(row.cell->profileImage),
             static_cast<platform::View*>(row.cell->relatedItemLabel), static_cast<platform::View*>(row.cell->unreadMarker) })
        EXPECT_TRUE(view->isHiddenView());
    // Selecting it keeps white; a discussion row turns alabaster and back.
    row.cell->setSelected(true, false);
    ui.settle();
    EXPECT_EQ(row.cell->contentView()->backgroundColor(), QColor(Qt::white));

    // Turns the same cell back into a discussion row. If the no-results mark stayed set, the row
    // could keep the white selection checked above.
    row.cell->setUpAppearance(*discussion(), false);
    EXPECT_FALSE(row.cell->isNoResultsCell);
    EXPECT_TRUE(row.cell->noResultsLabel->isHiddenView());
    // The company label is left out on purpose: this discussion has no company, so that label
    // stays hidden.
    for (platform::View* view : { static_cast<platform::View*>(row.cell->nameLabel), static_cast<platform::View*>(row.cell->timeLabel),
             static_cast<platform::View*>(row.cell->messageLabel), static_cast<platform::View*>(row.cell->profileImage),
             static_cast<platform::View*>(row.cell->relatedItemLabel), static_cast<platform::View*>(row.cell->separator) })
        EXPECT_FALSE(view->isHiddenView());
    row.cell->setSelected(true, false);
    ui.settle();
    EXPECT_EQ(row.cell->contentView()->backgroundColor(), Constants::Colors::alabasterColor());
    row.cell->setSelected(false, false);
    ui.settle();
    EXPECT_EQ(row.cell->contentView()->backgroundColor(), QColor(Qt::white));
}

// ---- The suggestions under a recipient field

namespace {

// Order matters: the window test takes row 0 as Jordan and row 2 as Solo. The entries cover an
// empty first name, "+" and "&" in addresses, and letters outside ASCII.
const QList<ShortContact> people {
    ShortContact("jordan.lee@example.com", "Jordan", "Lee"),
    ShortContact("casey+home@example.com", "Casey", "Home"),
    ShortContact("solo@example.com", "", "Solo"),
    ShortContact("b&b@example.com", "Zoë", "Ångström"),
};

// Both callbacks write to one list, so a test can check their order and that neither came along
// with the other.
struct Listener : ContactSearchTableDelegate
{
    void contactSearchTableDidSelectContact(ContactSearchTable*, const ShortContact& contact) override
    {
        calls << "pick " + contact.email;
    }
    void contactSearchTableShouldDismiss(ContactSearchTable*, bool dismiss) override
    {
        calls << QString("dismiss ") + (dismiss ? "true" : "false");
    }
    QStringList calls;
};

// Keeps the order of the list, so comparing the result also requires filtering to leave the
// contacts in their original order.
QStringList emails(const QList<ShortContact>& list)
{
    QStringList out;
    for (const auto& c : list)
        out << c.email;
    return out;
}

} // namespace

TEST(ContactSuggestions, MatchingAcrossAddressAndNames)
{
    ContactSearchTable table(QRectF(0, 0, 300, 400));
    table.setContacts(people);
    EXPECT_EQ(table.filteredContacts().size(), people.size());
    struct Case
    {
        QString typed;
        QStringList expected;
    };
    const Case cases[] = {
        { "", emails(people) },
        { "EXAMPLE.COM", emails(people) },
        { "jordan lee", { "jordan.lee@example.com" } },
        { "Lee Jordan", {} },
        // The end of the address and the start of the first name.
        { ".com jor", { "jordan.lee@example.com" } },
        { "casey+", { "casey+home@example.com" } },
        { "b&b", { "b&b@example.com" } },
        { "zoë ång", { "b&b@example.com" } },
        { "東京", {} },
        { "🏠", {} },
        { "solo", { "solo@example.com" } },
    };
    for (const Case& c : cases) {
        // Each text must be matched against the full list, not the last result: "Lee Jordan"
        // leaves no rows, yet ".com jor" right after it finds Jordan again.
        table.filter(c.typed);
        EXPECT_EQ(emails(table.filteredContacts()), c.expected) << c.typed.toStdString();
        EXPECT_EQ(table.tableView()->numberOfRows(0), c.expected.size()) << c.typed.toStdString();
    }
}

TEST(ContactSuggestions, RowsPicksAndTapsBesideThemThroughTheWindow)
{
    uitest::ScreenFixture ui;
    auto* root = new platform::ViewController;
    ui.show(root);
    ui.screen->show();
    // The clicks below go through the real window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui.screen.get()));
    auto* table = new ContactSearchTable(QRectF(0, 100, 390, 400), root->view());
    table->show();
    // The view alone holds its listener.
    auto listener = std::make_shared<Listener>();
    std::weak_ptr<Listener> heard = listener;
    table->delegate = listener;
    // Drops the test's own reference. From here the listener lives only through the table's
    // delegate, and the weak pointer shows whether it is still there.
    listener.reset();
    table->setContacts(people);
    ui.settle();

    auto* solo = qobject_cast<ContactTableViewCell*>(table->tableView()->cellForRow(platform::IndexPath { 0, 2 }));
    ASSERT_TRUE(solo);
    // The empty first name must leave no leading space before "SOLO".
    EXPECT_EQ(solo->displayNameLabel->text(), "SOLO");
    EXPECT_EQ(solo->emailLabel->text(), "SOLO@EXAMPLE.COM");
    // The labels are in capitals, but the identifier keeps the address as it was given.
    EXPECT_EQ(solo->accessibilityIdentifier(), "solo@example.com");
    EXPECT_EQ(solo->displayNameLabel->textWeight(), TextStyle::light);
    EXPECT_EQ(solo->emailLabel->textWeight(), TextStyle::lightest);
    auto* jordan = qobject_cast<ContactTableViewCell*>(table->tableView()->cellForRow(platform::IndexPath { 0, 0 }));
    ASSERT_TRUE(jordan && jordan->backgroundView());
    EXPECT_EQ(jordan->backgroundView()->accessibilityIdentifier(), "Jordan Lee");

    ASSERT_FALSE(heard.expired());
    uitest::click(jordan);
    ui.settle();
    // Below the last row.
    uitest::click(table, QPointF(200, 380));
    ui.settle();
    // A pick reports no dismissal of its own, and the tap below the rows reports no pick.
    EXPECT_EQ(heard.lock()->calls, (QStringList { "pick jordan.lee@example.com", "dismiss true" }));

    // Accessibility sees the inner table view as the single element, at index 0 in both
    // directions.
    EXPECT_EQ(table->accessibilityElementCount(), 1);
    EXPECT_EQ(table->accessibilityElement(0), table->tableView());
    EXPECT_EQ(table->indexOfAccessibilityElement(table->tableView()), 0);
}

TEST(ContactSuggestions, GalleryPictures)
{
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        uitest::ScreenFixture ui(profile);
        auto* root = new platform::ViewController;
        ui.show(root);
        root->view()->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
        auto* table = new ContactSearchTable(QRectF(20, 140, root->view()->bounds().width() - 40, 300), root->view());
        table->show();
        table->setContacts(people);
        table->filter("s");
        ui.settle();
        // Only Jordan Lee has no "s" in the address or either name, so three of the four people
        // remain.
        EXPECT_EQ(table->filteredContacts().size(), people.size() - 1);
        testsupport::saveToGallery(ui.window, QString("contact-search-table-") + (profile.idiom == platform::DeviceProfile::phone().idiom ? "phone" : "tablet") + ".png");
    }
}

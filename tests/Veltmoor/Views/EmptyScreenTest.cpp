// The empty-state panel: its whole catalogue of texts and pictures, its layout and timer, its taps,
// and a gallery picture of every state on phone and tablet.
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"

#include "support/NetworkTestSupport.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using T = EmptyScreenType;
using platform::AnimationClock;

class Subject : public MessageContext
{
public:
    explicit Subject(ContextType type)
        : m_type(type)
    {
    }
    std::optional<QString> agentName() const override { return {}; }
    std::optional<QString> agentFirstName() const override { return {}; }
    std::optional<QString> agentLastName() const override { return {}; }
    std::optional<QString> agentCompany() const override { return {}; }
    std::optional<QString> agentEmail() const override { return {}; }
    ContextType contextType() const override { return m_type; }
    QString objectId() const override { return QStringLiteral("1"); }
    QString addressDisplay() const override { return {}; }
    std::optional<QImage> thumbImage() const override { return {}; }
    std::optional<QString> info() const override { return {}; }
    std::optional<QList<std::shared_ptr<Conversation>>> conversations() const override { return {}; }
    void setConversations(const std::optional<QList<std::shared_ptr<Conversation>>>&) override { }
    std::optional<QString> link() const override { return {}; }
    std::optional<QUrl> mainImgURL() const override { return {}; }

private:
    ContextType m_type;
};

struct DelegateSpy : EmptyScreenButtonDelegate
{
    int taps = 0;
    // Meant for comparing addresses while the panel under test is still alive. The spy owns
    // nothing, and in the tap loops each panel is destroyed at the end of its pass.
    EmptyScreen* last = nullptr;
    void buttonTapped(EmptyScreen* screen) override
    {
        ++taps;
        last = screen;
    }
};

// Runs the panel tests on a hand-driven clock, so a panel's delayed work happens only when a test
// calls advance(). A test that never calls signIn() sees the panel as a visitor does.
class EmptyScreenTest : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        AnimationClock::setMode(AnimationClock::Mode::manual);
    }
    void TearDown() override
    {
        // The mode is set through a static call and outlives the fixture, so it is put back before
        // the base class tears down; otherwise later tests in the same process would run on a
        // stopped clock.
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        NetworkTestBase::TearDown();
    }
    // Call this before make(): the panel picks its texts from the role current at creation and
    // does not rewrite them later. A second call replaces the current user, so a test can change
    // role midway.
    static void signIn(Role role)
    {
        auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), QStringLiteral("9") },
            { QStringLiteral("email"), QStringLiteral("cy@example.com") },
            { QStringLiteral("role"), roleRawValue(role) } });
        user->setAuthToken(QStringLiteral("t"));
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    // Builds a panel in a 390 × 600 area centred on (195, 300), which puts its top-left corner at
    // (0, 0). The returned pointer owns the panel. Delegate, context and contact default to null,
    // meaning nobody to notify, no subject and no chosen person.
    static std::unique_ptr<EmptyScreen> make(T type, EmptyScreenButtonDelegate* delegate = nullptr,
        const MessageContext* context = nullptr, const ShortContact* contact = nullptr)
    {
        std::unique_ptr<EmptyScreen> panel(EmptyScreen::instanceFromNibWithType(
            type, delegate, QRectF(0, 0, 390, 600), QPointF(195, 300), context, contact));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns one. Callers that need certainty check the pointer
        // again.
        EXPECT_NE(panel, nullptr);
        return panel;
    }
};

// Starts with a space because it is appended straight after the full stop of another sentence.
const QString kKeepTrack
    = QStringLiteral(" We'll organize your messages here so you can easily keep track of each discussion.");

} // namespace

// Checks the static content() lookup without building a panel, so it needs neither fixture nor
// signed-in user: the role is passed in. The first table holds the states that depend on role
// alone; conversations, which also depends on contact and subject, has its own table further down.
TEST(EmptyScreenCatalogue, EveryStateForEveryRole)
{
    struct Row
    {
        // One row covers several roles when they share the same content. For title and
        // description, nullptr expects std::nullopt, which is different from an empty text: the
        // panel then keeps what its layout already says.
        T type;
        QList<Role> roles;
        const char* picture; // "" none
        const char* title; // nullptr: the layout's own
        const char* description;
        const char* button;
    };
    // Three lists split the roles by what matters to the texts: everyone, anyone with an account,
    // or visitors. Rows that treat clients and brokers differently spell out the single role
    // instead.
    const QList<Role> any { Role::Client, Role::Broker, Role::Unknown };
    const QList<Role> signedIn { Role::Client, Role::Broker };
    const QList<Role> visitor { Role::Unknown };
    // Every state but conversations appears here, and each is covered for all three roles.
    // noAgents and noClients carry the same texts for a given role, so it is the role, not the
    // state, that decides between inviting clients and adding an agent.
    const Row rows[] = {
        { T::search, any, "", nullptr, nullptr, "SEARCH" },
        { T::favourite, signedIn, "favorites_large", "Save properties you love",
            "Tap the heart on a property to add it to your Favorites.", "START SEARCHING" },
        { T::favourite, visitor, "favorites_large", "Save properties you love",
            "Log in to save your favorite properties.", "LOG IN" },
        { T::compare, any, "compare", "Compare homes side-by-side",
            "Select homes you like to compare key features and amenities.", "START SEARCHING" },
        { T::noAgents, { Role::Broker }, "friends_large", "Collaborate with clients",
            "None added yet. Connect with your clients on Veltmoor to easily share & discuss properties.",
            "INVITE MY CLIENTS" },
        { T::noClients, { Role::Broker }, "friends_large", "Collaborate with clients",
            "None added yet. Connect with your clients on Veltmoor to easily share & discuss properties.",
            "INVITE MY CLIENTS" },
        { T::noAgents, { Role::Client }, "friends_large", "Work with a pro",
            "None added yet. Connect with your agent on Veltmoor to easily share & discuss properties.",
            "ADD MY AGENT" },
        { T::noClients, { Role::Client }, "friends_large", "Work with a pro",
            "None added yet. Connect with your agent on Veltmoor to easily share & discuss properties.",
            "ADD MY AGENT" },
        { T::noAgents, visitor, "friends_large", "Collaborate",
            "Log in to discuss properties with your agents & clients.", "LOG IN" },
        { T::noClients, visitor, "friends_large", "Collaborate",
            "Log in to discuss properties with your agents & clients.", "LOG IN" },
        { T::noInternet, any, "broken", "Connection lost",
            "Please check your internet connection and tap below to reload the page.", "RELOAD" },
        { T::savedSearch, signedIn, "load", "Save your search filters",
            "Save your filters and re-run your favorite searches with one tap.", "START SEARCHING" },
        { T::savedSearch, visitor, "load", "Save your search filters",
            "Log in to save your filters & re-run your favorite searches easily.", "LOG IN" },
        { T::savedMarketReports, signedIn, "load", "Save your reports",
            "Save your reports & re-run them whenever the market changes.", "GET STARTED" },
        { T::savedMarketReports, visitor, "load", "Save your reports",
            "Log in to save your reports & re-run them when the market changes.", "LOG IN" },
        { T::noConversationsWithContact, any, "friends_large", "It's quiet in here",
            "You have not yet had any conversations with this person.", "CLEAR FILTER" },
        { T::noTags, signedIn, "tag_black", "Nothing tagged yet!",
            "Organize properties with tags. Filter what you have tagged here.", "BACK" },
        { T::noTags, visitor, "tag_black", "Nothing tagged yet!",
            "Organize properties with tags. Filter what you have tagged here.", "LOG IN" },
        { T::noTagsListings, signedIn, "tag_black", "No tags yet!", "Organize properties with tags. Create tags here.",
            "BACK" },
        { T::noTagsListings, visitor, "tag_black", "No tags yet!", "Organize properties with tags. Create tags here.",
            "LOG IN" },
    };
    for (const Row& row : rows) {
        for (Role role : row.roles) {
            // Names the state and role in any failure, since the assertions below are shared by
            // all rows.
            SCOPED_TRACE(testing::Message() << int(row.type) << " role " << int(role));
            const EmptyScreen::Content c = EmptyScreen::content(row.type, role);
            // A missing picture becomes a null QString, which Qt compares equal to the empty
            // string in the row.
            EXPECT_EQ(c.picture.value_or(QString()), QString::fromUtf8(row.picture));
            EXPECT_EQ(c.title, row.title ? std::optional(QString::fromUtf8(row.title)) : std::nullopt);
            EXPECT_EQ(
                c.description, row.description ? std::optional(QString::fromUtf8(row.description)) : std::nullopt);
            EXPECT_EQ(c.buttonTitle, QString::fromUtf8(row.button));
            // Only the two states that show the "load" picture ask for template drawing, where the
            // tint colour replaces the picture's own colours.
            EXPECT_EQ(c.pictureAsTemplate, row.type == T::savedSearch || row.type == T::savedMarketReports);
            EXPECT_FALSE(c.buttonHidden);
        }
    }

    // Discussions: role × contact × subject, with the display words lower-cased, never the codes.
    struct Talk
    {
        Role role;
        bool contact;
        // Empty when the discussion is about nothing in particular. The button then offers to add
        // an agent or client; with a subject it offers to discuss with them. Visitors get LOG IN
        // either way.
        std::optional<ContextType> context;
        QString description;
        const char* button;
        // True only for a contact without a subject. The button title is still filled in for those
        // rows, so hiding is a separate flag and not an empty title.
        bool hidden;
    };
    // These helpers build the expected sentences from one display word. Brokers and the two-person
    // text take the singular, clients and visitors the plural: discuss("building") begins "Discuss
    // this building with your clients." while ask("buildings") begins "Ask your agent about the
    // buildings you love."
    const auto discuss = [](const QString& w) {
        return QStringLiteral("Discuss this ") + w + QStringLiteral(" with your clients.") + kKeepTrack;
    };
    const auto ask = [](const QString& p) {
        return QStringLiteral("Ask your agent about the ") + p + QStringLiteral(" you love.") + kKeepTrack;
    };
    const auto logIn = [](const QString& p) {
        return QStringLiteral("Log in to discuss ") + p + QStringLiteral(" with your agents or clients.") + kKeepTrack;
    };
    const auto particular = [](const QString& w) {
        return QStringLiteral("Looks like you two haven't yet discussed this particular ") + w
            + QStringLiteral(". Tap below to get the conversation started!");
    };
    const QString noDiscussions = QStringLiteral("Looks like you two haven't yet had any discussions. Get the "
                                                 "conversation started with the share button on any listing or "
                                                 "building page!");
    // Typed as optionals so that they fit the table directly. ContextType::Property is the one
    // shown to users as "listing".
    const std::optional<ContextType> none;
    const std::optional<ContextType> building = ContextType::Building;
    const std::optional<ContextType> listing = ContextType::Property;
    // Without a contact, all nine pairs of role and subject are listed, and having no subject
    // reads the same as having a listing. With a contact, the description follows the subject
    // alone and the role only changes the button, so each role is tried with no subject and with
    // one kind of subject.
    const QList<Talk> talks = {
        { Role::Broker, false, none, discuss("listing"), "ADD MY CLIENT", false },
        { Role::Broker, false, building, discuss("building"), "DISCUSS WITH MY CLIENT", false },
        { Role::Broker, false, listing, discuss("listing"), "DISCUSS WITH MY CLIENT", false },
        { Role::Client, false, none, ask("listings"), "ADD MY AGENT", false },
        { Role::Client, false, building, ask("buildings"), "DISCUSS WITH MY AGENT", false },
        { Role::Client, false, listing, ask("listings"), "DISCUSS WITH MY AGENT", false },
        { Role::Unknown, false, none, logIn("listings"), "LOG IN", false },
        { Role::Unknown, false, building, logIn("buildings"), "LOG IN", false },
        { Role::Unknown, false, listing, logIn("listings"), "LOG IN", false },
        { Role::Broker, true, none, noDiscussions, "ADD MY CLIENT", true },
        { Role::Client, true, none, noDiscussions, "ADD MY AGENT", true },
        { Role::Unknown, true, none, noDiscussions, "LOG IN", true },
        { Role::Broker, true, listing, particular("listing"), "DISCUSS WITH MY CLIENT", false },
        { Role::Client, true, building, particular("building"), "DISCUSS WITH MY AGENT", false },
        { Role::Unknown, true, listing, particular("listing"), "LOG IN", false },
    };
    for (const Talk& t : talks) {
        // Prints -1 for the context when there is no subject.
        SCOPED_TRACE(testing::Message() << "role " << int(t.role) << " contact " << t.contact << " context "
                                        << (t.context ? int(*t.context) : -1));
        const EmptyScreen::Content c = EmptyScreen::content(T::conversations, t.role, t.contact, t.context);
        // Picture and title are the same for all fifteen rows; only description, button and hiding
        // vary.
        EXPECT_EQ(c.picture, QStringLiteral("plane_up"));
        EXPECT_EQ(c.title, QStringLiteral("It's quiet in here\u2026 for now."));
        EXPECT_EQ(c.description, t.description);
        EXPECT_EQ(c.buttonTitle, QString::fromUtf8(t.button));
        EXPECT_EQ(c.buttonHidden, t.hidden);
    }
}

TEST(EmptyScreenCatalogue, EveryPictureIsInTheBundle)
{
    QSet<QString> pictures;
    // Walks the enum by number, which relies on its values being consecutive with search first and
    // noTagsListings last. A state added outside those ends would be skipped here and in the other
    // loops of this kind.
    for (int type = int(T::search); type <= int(T::noTagsListings); ++type)
        for (Role role : { Role::Client, Role::Broker, Role::Unknown })
            if (const auto picture = EmptyScreen::content(T(type), role).picture)
                pictures.insert(*picture);
    // Compares the whole set, so both a new picture and one no longer used fail the test. The set
    // folds repeats, and search adds nothing because it has no picture.
    EXPECT_EQ(pictures,
        (QSet<QString> { "favorites_large", "compare", "friends_large", "plane_up", "broken", "load", "tag_black" }));
    for (const QString& name : pictures)
        EXPECT_TRUE(UIImage::named(name).has_value()) << name.toStdString();
}

// Every state's picture is drawn for the square it is shown in, on the device's pixels: a drawing smaller
// than that (the 24-point tag) scaled up would show its pixels.
TEST_F(EmptyScreenTest, EveryPictureIsDrawnForItsShownSize)
{
    // Converts points to pixels: at a scale of 3, a picture shown 100 points wide needs at least
    // 300 pixels.
    const double scale = platform::Device::current().scale();
    for (int type = int(T::search); type <= int(T::noTagsListings); ++type) {
        // Only search has no picture. The role passed here matches the panel made below, as nobody
        // is signed in.
        if (!EmptyScreen::content(T(type), Role::Unknown).picture)
            continue;
        SCOPED_TRACE(type);
        std::unique_ptr<EmptyScreen> panel = make(T(type));
        ASSERT_TRUE(panel && panel->emptyImageView);
        // The image view's bounds are read below, so pending layout has to be carried out first.
        panel->layoutIfNeeded();
        const QImage picture = panel->emptyImageView->image();
        ASSERT_FALSE(picture.isNull());
        const QSizeF shown = panel->emptyImageView->bounds().size();
        // Only the longer sides are compared, so a picture that is not square passes as long as
        // its longer side fills the space. Rounding down keeps a fractional point size from
        // demanding an extra pixel.
        EXPECT_GE(std::max(picture.width(), picture.height()), int(std::floor(std::max(shown.width(), shown.height()) * scale)));
    }
}

TEST_F(EmptyScreenTest, SearchShowsTheLayoutsOwnTextsCentred)
{
    signIn(Role::Client);
    auto panel = make(T::search);
    EXPECT_EQ(panel->type, T::search);
    EXPECT_EQ(panel->frame(), QRectF(0, 0, 390, 600));
    // Either outcome counts as not shown: the image view no longer exists, or it exists but is
    // attached to no parent.
    EXPECT_TRUE(panel->zeroImageView.isNull() || !panel->zeroImageView->superview());
    EXPECT_TRUE(panel->emptyImageView.isNull() || !panel->emptyImageView->superview());
    EXPECT_EQ(panel->titleLabel->text(), QStringLiteral("No listings found"));
    EXPECT_EQ(panel->descriptionLabel->text(),
        QStringLiteral("No listings match your search. Try other filters or a wider area."));
    panel->layoutIfNeeded();
    // 300 is half of the panel's height of 600, so the description sits in the middle and the
    // title above it, with one point allowed for rounding.
    EXPECT_NEAR(panel->descriptionLabel->center().y(), 300, 1);
    EXPECT_LT(panel->titleLabel->frame().bottom(), panel->descriptionLabel->frame().top() + 1);

    // The button starts untitled and takes its title 0.2 s later, read at that moment.
    EXPECT_TRUE(panel->button->title(platform::ControlState::normal).isEmpty());
    // 150 ms is still short of the 200 ms delay, so the title must not have appeared.
    AnimationClock::advance(150);
    EXPECT_TRUE(panel->button->title(platform::ControlState::normal).isEmpty());
    // Changed while the timer is pending. The next step brings the total to 210 ms, and seeing
    // this text on the button proves the title is read when the timer fires, not stored when it is
    // started.
    panel->buttonTitle = QStringLiteral("TRY AGAIN");
    AnimationClock::advance(60);
    EXPECT_EQ(panel->button->title(platform::ControlState::normal), QStringLiteral("TRY AGAIN"));
}

TEST_F(EmptyScreenTest, StateAdjustmentsAndPlacement)
{
    signIn(Role::Broker);
    // compare: the picture 44 points higher, the button 44 points further from the bottom.
    auto plain = make(T::favourite);
    auto compare = make(T::compare);
    plain->layoutIfNeeded();
    compare->layoutIfNeeded();
    // favourite serves as the unadjusted reference: its picture starts at 100 and its button ends
    // 20 above the bottom. For compare that gives 100 - 44 = 56 and 20 + 44 = 64.
    EXPECT_EQ(plain->emptyImageView->frame().top(), 100);
    EXPECT_EQ(compare->emptyImageView->frame().top(), 56);
    EXPECT_EQ(600 - plain->button->frame().bottom(), 20);
    EXPECT_EQ(600 - compare->button->frame().bottom(), 64);
    EXPECT_TRUE(compare->zeroImageView.isNull());
    EXPECT_EQ(compare->emptyImageView->superview(), compare.get());

    auto saved = make(T::savedSearch);
    // The same grey tint is set for savedSearch and noTags, but only savedSearch draws its picture
    // as a template. The two properties are therefore checked separately.
    EXPECT_EQ(saved->emptyImageView->renderingMode(), platform::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(saved->emptyImageView->tintColor(), QColor(128, 128, 128));
    auto tags = make(T::noTags);
    EXPECT_EQ(tags->emptyImageView->tintColor(), QColor(128, 128, 128));
    EXPECT_EQ(tags->emptyImageView->renderingMode(), platform::ImageRenderingMode::automatic);

    // A contact with no subject hides the button; adding a listing as subject brings it back,
    // matching the hidden column of the discussion table.
    ShortContact contact(QStringLiteral("dee@example.com"), QStringLiteral("Dee"), QStringLiteral("Lane"));
    auto talk = make(T::conversations, nullptr, nullptr, &contact);
    EXPECT_TRUE(talk->button->isHiddenView());
    EXPECT_EQ(talk->button->contentHorizontalAlignment(), platform::Button::HorizontalAlignment::center);
    Subject listing(ContextType::Property);
    auto aboutListing = make(T::conversations, nullptr, &listing, &contact);
    EXPECT_FALSE(aboutListing->button->isHiddenView());

    // Placement without a centre puts the top-left corner at the origin.
    plain->updatePlacement(QRectF(30, 40, 200, 100));
    EXPECT_EQ(plain->frame(), QRectF(0, 0, 200, 100));
    // With a centre, only the size of the rectangle counts and its origin is ignored: 150 - 200 /
    // 2 = 50 and 90 - 100 / 2 = 40.
    plain->updatePlacement(QRectF(30, 40, 200, 100), QPointF(150, 90));
    EXPECT_EQ(plain->frame(), QRectF(50, 40, 200, 100));
}

TEST_F(EmptyScreenTest, TapsGoToTheScreenOrToSignIn)
{
    int signIns = 0;
    int logouts = 0;
    // Sign-in requests are seen as notifications, not through the delegate, so counting both shows
    // which way each tap went. Logout is watched to show that no tap of a visitor triggers it.
    platform::ObserverToken a = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ShowSignIn"), [&](const platform::Notification&) { ++signIns; });
    platform::ObserverToken b = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("Logout"), [&](const platform::Notification&) { ++logouts; });

    // Visitors: six states send them to sign in, the others go to the screen (noTags among them).
    DelegateSpy spy;
    // Nobody is signed in yet, so these are a visitor's taps. Twelve states give six notifications
    // and six delegate calls. The catalogue titles the button LOG IN for eight of them, so the
    // title alone does not tell where a tap goes.
    for (int type = int(T::search); type <= int(T::noTagsListings); ++type) {
        auto panel = make(T(type), &spy);
        panel->searchTapped();
    }
    EXPECT_EQ(signIns, 6);
    EXPECT_EQ(spy.taps, 6);
    EXPECT_EQ(logouts, 0);

    // Signed in: every state reaches the screen; with the screen gone nothing happens.
    signIn(Role::Client);
    for (int type = int(T::search); type <= int(T::noTagsListings); ++type) {
        auto panel = make(T(type), &spy);
        panel->searchTapped();
        // Compared within the loop while the panel still exists, which shows that the delegate is
        // handed the very panel that was tapped.
        EXPECT_EQ(spy.last, panel.get());
    }
    // The spy is not reset between the loops: 6 taps from the visitor plus 12 from the signed-in
    // client.
    EXPECT_EQ(spy.taps, 18);
    // Made without a delegate, so the tap has no receiver, and the unchanged sign-in count shows
    // it does not fall back to the sign-in route.
    auto orphan = make(T::favourite);
    orphan->searchTapped();
    EXPECT_EQ(spy.taps, 18);
    EXPECT_EQ(signIns, 6);

    // A visitor's texts stay as made after a sign-in.
    UserManager::sharedManager().purgeCurrentUser();
    auto visitorPanel = make(T::favourite, &spy);
    signIn(Role::Client);
    EXPECT_EQ(visitorPanel->descriptionLabel->text(), QStringLiteral("Log in to save your favorite properties."));
}

TEST_F(EmptyScreenTest, APanelTakenAwayEarlyIsNotKeptAlive)
{
    // release() gives up ownership so that the test can delete the panel by hand; the QPointer
    // only watches it and becomes null on deletion.
    QPointer<EmptyScreen> gone = make(T::noInternet).release();
    // Deleted before any time has passed, so the title timer is still pending. Advancing 300 ms
    // then goes beyond its 200 ms due time with the panel already gone.
    delete gone.data();
    AnimationClock::advance(300); // the timer finds nothing to title
    EXPECT_TRUE(gone.isNull());
}

// Saves one picture per state and device for a signed-in client, plus a visitor's discussion about
// a building. Besides writing files it fails when a description is cut off at either size.
TEST_F(EmptyScreenTest, Gallery)
{
    const QString folder = testsupport::galleryFolder();
    const QList<std::pair<QString, platform::DeviceProfile>> devices
        = { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
    // The position in this list is used as the enum value, so the order has to match
    // EmptyScreenType from 0 upwards; a mismatch would save pictures under the wrong state's name.
    const QStringList names { "search", "favourite", "compare", "noAgents", "noClients", "conversations", "noInternet",
        "savedSearch", "savedMarketReports", "noConversationsWithContact", "noTags", "noTagsListings" };
    for (const auto& [device, profile] : devices) {
        const QSizeF size = device == QLatin1String("phone") ? QSizeF(390, 700) : QSizeF(768, 900);
        // Being a void lambda, it may use ASSERT; a failed one ends only that picture and the loop
        // goes on to the next.
        const auto shoot = [&](T type, const QString& file, const MessageContext* context = nullptr) {
            std::unique_ptr<EmptyScreen> panel(EmptyScreen::instanceFromNibWithType(
                type, nullptr, QRectF(QPointF(), size), QPointF(size.width() / 2, size.height() / 2), context));
            ASSERT_NE(panel, nullptr);
            // Placing without a centre puts the panel at the origin, which is where the centre
            // given above, half the size, had already put it.
            panel->updatePlacement(QRectF(QPointF(), size));
            // Passes the 200 ms delay so that the button has its title when the picture is taken.
            AnimationClock::advance(250);
            panel->layoutIfNeeded();
            EXPECT_FALSE(panel->descriptionLabel->isTruncated()) << qPrintable(file); // the whole text shows
            // Folder and file name are joined as they are, so galleryFolder() has to end with a
            // separator.
            ASSERT_TRUE(panel->grab().save(folder + file)) << qPrintable(file);
        };
        signIn(Role::Client);
        // The first picture on the phone is saved as empty-screen-search-phone.png.
        for (int type = 0; type < names.size(); ++type)
            shoot(T(type), QStringLiteral("empty-screen-%1-%2.png").arg(names[type], device));
        // Purging first makes the next panel a visitor's. Its own file name keeps it from
        // overwriting the client's conversations picture, and the next device's pass signs the
        // client in again.
        UserManager::sharedManager().purgeCurrentUser();
        Subject building(ContextType::Building);
        shoot(T::conversations, QStringLiteral("empty-screen-conversations-visitor-%1.png").arg(device), &building);
    }
}

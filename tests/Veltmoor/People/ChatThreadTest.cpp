// The thread screen on its own records (no service): runs of messages and their icons, day headers and
// row heights on both devices, the bubble cells and their taps, the three states updateForConversation
// gives, push observers that act once however often the screen appeared, the keyboard, the empty-area
// tap, sends that cannot go (offline, no partner, a guest) keeping the text, messages of any script and
// length, and the gallery pictures of a thread, a new discussion and the tablet's empty state.
#include "Veltmoor/People/ChatViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsChat.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ChatCellDelegate.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/LeftChatBubbleTableViewCell.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/RightChatBubbleTableViewCell.h"
#include "Veltmoor/People/SentMessageDelegate.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/DetailScreenTestBase.h"
#include "DiscussionScreenTest.h"
#include "support/NetworkTestSupport.h"
#include "support/ScreenFixture.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::IndexPath;

// The text carries no seconds and ends in a fixed +0000, so the time is turned to UTC first; a
// local time written as it stands would be off by the machine's own offset.
QString timestamp(const QDateTime& time)
{
    return time.toUTC().toString("yyyy-MM-dd HH:mm") + " +0000";
}

// A discussion about a listing whose messages are (owner, body, minutes ago) in order.
std::shared_ptr<Conversation> discussion(const QList<std::tuple<bool, QString, int>>& messages, const QJsonObject& extra = {})
{
    // Messages take the ids 1, 2, 3 in list order, and the list order is also the row order the
    // tests count on. The caller gives the minutes falling (10, then 5) to have the oldest message
    // first; nothing here sorts them.
    QJsonArray comments;
    int id = 1;
    // Dated from the day before's noon rather than from the clock: minutes counted back from the clock put
    // midnight between two messages for some minutes of every day, and the day headers with it.
    const QDateTime now = QDateTime(QDate::currentDate().addDays(-1), QTime(12, 0)).toUTC();
    // Minutes count back from yesterday's noon: 30 gives 11:30 yesterday, while 3000 is 50 hours
    // back, about 10:00 three days before yesterday. That is how one list gets messages on
    // different days.
    for (const auto& [owner, body, minutesAgo] : messages)
        comments.append(QJsonObject { { "id", id++ }, { "body", body }, { "user_is_owner", owner },
            { "updated_at", timestamp(now.addSecs(-60 * minutesAgo)) } });
    // The defaults describe discussion 77 about listing 501. Tests rely on the 77, both for pushes
    // that name the shown discussion and for a second discussion that must count as another one.
    QJsonObject json { { "id", 77 }, { "n_type", "LISTINGS" }, { "name_to_show", "Casey Client" },
        { "client_email", "client@x.com" }, { "comments", comments },
        { "subject", QJsonObject { { "id", 501 }, { "address", "12 Harbour Street" }, { "address_with_unit", "12 Harbour Street #4B" }, { "price", 1250000 }, { "num_bedrooms", 2 } } } };
    // Inserting a key that is there already replaces its value, so extra overrides the defaults: {
    // "id", 78 } makes a different discussion, and a null name_to_show leaves the key present
    // without a name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json.insert(it.key(), it.value());
    return std::make_shared<Conversation>(json);
}

// Plays both delegates of a bubble cell and writes their calls into one list, so a test sees which
// delegate a tap reached and also the order of calls across the two.
struct RecordingCellDelegates : ChatCellDelegate, SentMessageDelegate
{
    void chatCellTapped(platform::GestureRecognizer&) override { calls << "cell"; }
    void sentMessageTapped(platform::GestureRecognizer&) override { calls << "sent"; }
    QStringList calls;
};

using discussiontest::RecordingShell;

} // namespace

// Shows the thread screen in a window of its own with the service out of reach. open() builds
// window, navigation stack and screen, and may be called several times in one test; signIn() is
// separate, since some tests need a guest or do not care who is signed in. SetUp and TearDown put
// back the process-wide singletons that the tests change.
class ChatThread : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // open() takes the thread screen from the storyboard, so its scenes have to be registered
        // before the first call.
        Storyboard::registerScenes();
        // Nothing listens there: every request fails at once.
        APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
        // The status is pinned so that the machine's real network does not decide whether SEND
        // goes ahead. A test that wants to be offline overrides it and then calls
        // networkStatusChanged() on the screen.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        // Taking the focus must not bring up the keyboard by itself here; the keyboard test raises
        // and lowers it with simulateShow and simulateHide. The last test of the file switches
        // this back on for its own purpose.
        platform::Keyboard::shared().setFollowsFocus(false);
        ConversationsManager::resetSharedForTesting();
    }
    // Screens go first, then the singletons they use, and the base class last, in the reverse of
    // SetUp. Each override is withdrawn here because these objects outlive the fixture and would
    // carry over into the next test.
    void TearDown() override
    {
        // The navigation controller is shown in the window that ui holds, so it is released before
        // that window.
        navigation.reset();
        ui.reset();
        ConversationsManager::resetSharedForTesting();
        NavigationManager::sharedInstance().cleanup();
        // An empty optional withdraws the pinned status, which is different from pinning it to
        // Wifi or Offline.
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        platform::Keyboard::shared().setFollowsFocus(true);
        DeviceManager::sharedInstance().reset();
        NetworkTestBase::TearDown();
    }

    // Hands UserManager a user record the way a finished login does. The record has an id, an
    // address, a name and a role but no token, which is enough here because no request is meant to
    // succeed.
    void signIn(const QString& email = "agent@x.com", const QString& role = "broker")
    {
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(std::make_shared<User>(QJsonObject { { "id", 9 }, { "email", email },
            { "first_name", "Avery" }, { "last_name", "Agent" }, { "role", role } }));
    }
    // The screen at the top of a navigation stack on a device's screen.
    ChatViewController* open(const platform::DeviceProfile& profile, const std::function<void(ChatViewController*)>& before = {},
        const QList<platform::ViewController*>& below = {})
    {
        // A second call in the same test takes down the earlier stack and window before building
        // new ones, so a pointer returned by an earlier call must not be used afterwards.
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // The device is looked up again once the new window stands and before the screen is
        // created. Without this, the tablet pass of a loop would still be answered with the phone
        // of the pass before.
        DeviceManager::sharedInstance().reset();
        ChatViewController* chat = Storyboard::Instantiate::ChatVC();
        EXPECT_TRUE(chat);
        // The caller sets the conversation, or the context and partner, here, before the screen
        // joins the stack and is shown. The first appearance therefore already has its records, as
        // it would when another screen opens it.
        if (before)
            before(chat);
        navigation = std::make_unique<platform::NavigationController>();
        // The last controller of the list is the one on top, so the screens in below lie under the
        // thread in the order given, the root first.
        QList<platform::ViewController*> stack = below;
        stack.append(chat);
        navigation->setViewControllers(stack);
        ui->show(navigation.get());
        ui->screen->show();
        // Clicks and typing go through the real window, so it has to be exposed and the layout
        // settled before a test may use the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
        return chat;
    }
    // Brings the row into view before asking for its cell, since a row scrolled out of sight may
    // have none. The result is null when the cell is of another type, so asking for a Left or
    // Right cell also checks whose side the message is on.
    template<class Cell> static Cell* cellAt(ChatViewController* chat, int row)
    {
        chat->tableView->scrollToRow(IndexPath { 0, row }, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        return dynamic_cast<Cell*>(chat->tableView->cellForRow(IndexPath { 0, row }));
    }
    // Null whenever the topmost controller is something other than an alert. Tests use it both
    // ways: to reach an alert that is up, and to show that none came.
    AlertController* alert() const
    {
        return qobject_cast<AlertController*>(platform::ViewController::topMostViewController());
    }
    // Names the device in failure traces and in picture file names. A loop over both profiles
    // therefore saves two pictures instead of writing the second over the first.
    static QString device() { return DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet"; }

    // Declared before navigation, so that if both are still held when the fixture is destroyed,
    // navigation goes first, as in TearDown.
    std::unique_ptr<uitest::ScreenFixture> ui;
    std::unique_ptr<platform::NavigationController> navigation;
};

// The five messages make two runs, three by the user and two by the partner, with a gap of days
// inside the first run. That separates the two rules: a change of sender ends a run and gives the
// icon, a change of day gives the header.
TEST_F(ChatThread, RunsDaysAndHeightsFollowTheMessagesOnBothDevices)
{
    signIn();
    const auto conversation = discussion({ { true, "One", 3000 }, { true, "Two", 2990 }, { true, "Three", 30 }, { false, "Four", 20 },
        { false, "Five", 10 } });
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        ChatViewController* chat = open(profile, [&](ChatViewController* c) { c->setConversation(conversation); });
        SCOPED_TRACE(device().toStdString());
        ASSERT_EQ(chat->tableView->numberOfRows(0), 5);
        QList<bool> last;
        for (int row = 0; row < 5; ++row)
            last << chat->indexPathIsLastOfType(IndexPath { 0, row });
        // Row 2 closes the user's run because row 3 is the partner's, and row 4 closes the
        // partner's because nothing follows. Row 1 stays false although row 2 falls on another
        // day: a day break does not end a run.
        EXPECT_EQ(last, (QList<bool> { false, false, true, false, true }));
        // With icons switched off even the very last row no longer counts as the end of a run. The
        // flag is put back at once, because the heights and cells checked below depend on the same
        // answer.
        chat->shouldRemoveIcons = true;
        EXPECT_FALSE(chat->indexPathIsLastOfType(IndexPath { 0, 4 }));
        chat->shouldRemoveIcons = false;

        // Text wraps to the width of the screen, so the expected heights are worked out with the
        // width of the device under test and not with fixed numbers.
        const double width = chat->view()->bounds().width();
        namespace Cell = UIConstants::Chat::Cell;
        // Row 1 is on row 0's day: no header. Row 2 is days later: a header.
        EXPECT_DOUBLE_EQ(chat->heightForRow(chat->tableView, IndexPath { 0, 1 }), Cell::Height("Two", true, true, width));
        // The two flags after the text mean no header and no icon. Row 2 opens a day and closes a
        // run, so both are false; row 1 does neither, so both are true.
        EXPECT_DOUBLE_EQ(chat->heightForRow(chat->tableView, IndexPath { 0, 2 }), Cell::Height("Three", false, false, width));
        EXPECT_DOUBLE_EQ(Cell::Height("Two", false, true, width) - Cell::Height("Two", true, true, width), 21);
        // The icon adds half its height on the tablet only.
        EXPECT_DOUBLE_EQ(Cell::Height("Three", false, false, width) - Cell::Height("Three", false, true, width),
            DeviceManager::sharedInstance().iPhone() ? 0 : 15);
        // An empty text has no bubble, and then the icon adds nothing even on the tablet: with a
        // header the row is the header's 21 alone, and without one it is 0.
        EXPECT_DOUBLE_EQ(Cell::Height("", false, false, width), 21);
        EXPECT_DOUBLE_EQ(Cell::Height("", true, false, width), 0);

        // The cells: the phone never shows icons; the tablet shows them at the end of a run.
        auto* first = cellAt<RightChatBubbleTableViewCell>(chat, 0);
        // Row 2 ends the user's run and row 4 the partner's, so these two carry an icon on the
        // tablet, while row 0, inside a run, shows none on either device.
        auto* closing = cellAt<RightChatBubbleTableViewCell>(chat, 2);
        auto* partner = cellAt<LeftChatBubbleTableViewCell>(chat, 4);
        ASSERT_TRUE(first && closing && partner);
        EXPECT_TRUE(first->headerLabel->text().startsWith("Sent to Casey Client on "));
        EXPECT_TRUE(first->userIcon->isHiddenView());
        EXPECT_EQ(first->bubbleBottomInset, 4);
        const bool tablet = !DeviceManager::sharedInstance().iPhone();
        // Row 0 has no icon, yet on the tablet it keeps the wide inset, 30 more than the phone's
        // 12. The bubbles of a run thus line up with the closing one, which needs that room for
        // its icon.
        EXPECT_EQ(first->bubbleHorizontalEdgeInset, tablet ? 42 : 12);
        EXPECT_EQ(closing->userIcon->isHiddenView(), !tablet);
        // The tablet's 19 is the usual 4 plus the 15 that the icon adds to the row height. If one
        // changes without the other, the bubble no longer fits its row.
        EXPECT_EQ(closing->bubbleBottomInset, tablet ? 19 : 4);
        EXPECT_EQ(partner->userIcon->isHiddenView(), !tablet);
        if (tablet) {
            // The partner's face stands in as their initials, never as the user's own picture.
            EXPECT_FALSE(partner->userIcon->image().isNull());
            EXPECT_NE(partner->userIcon->image(), closing->userIcon->image());
        }
        // Bubbles stand against their own edge.
        EXPECT_GT(closing->bubbleContainerView->frame().center().x(), width / 2);
        EXPECT_LT(partner->bubbleContainerView->frame().center().x(), width / 2);
        testsupport::saveToGallery(ui->window, "discussion-thread-" + device() + ".png");
    }
}

// A thread without messages still has one row: a dummy record that carries the header line and no
// bubble. Code that counts rows must not take it for a message.
TEST_F(ChatThread, ADiscussionWithoutMessagesShowsOnlyItsFirstMessageLine)
{
    const auto conversation = discussion({}, QJsonObject { { "comments", QJsonArray() } });
    ChatViewController* chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) { c->setConversation(conversation); });
    ASSERT_EQ(chat->tableView->numberOfRows(0), 1);
    EXPECT_TRUE(chat->tableViewDataSourceArray().first()->isDummy);
    // This is the height of a header alone, the same 21 that an empty text with a header gives.
    EXPECT_DOUBLE_EQ(chat->heightForRow(chat->tableView, IndexPath { 0, 0 }), 21);
    auto* cell = dynamic_cast<ChatCell*>(chat->tableView->cellForRow(IndexPath { 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->messageContainerView->isHiddenView());
    EXPECT_TRUE(cell->headerLabel->text().startsWith("Sent by Casey Client on "));
    // Without a known partner the line falls back to general words. The first 20 characters are
    // exactly "Sent by chat partner", so the date that follows stays out of the comparison.
    EXPECT_EQ(ChatViewController::firstMessageHeaderText(Comment(QJsonObject { { "body", "x" } }), std::nullopt).left(20),
        "Sent by chat partner");
}

// A right-hand cell has two delegates. A tap on its bubble goes to the sent-message delegate if
// one is set and otherwise to the cell delegate, which also gets taps beside the bubble; a
// left-hand cell reports to the cell delegate.
TEST_F(ChatThread, BubbleTapsReachTheRightDelegate)
{
    signIn();
    const auto conversation = discussion({ { false, "Theirs", 10 }, { true, "Mine", 5 } });
    ChatViewController* chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) { c->setConversation(conversation); });
    auto* left = cellAt<LeftChatBubbleTableViewCell>(chat, 0);
    auto* right = cellAt<RightChatBubbleTableViewCell>(chat, 1);
    ASSERT_TRUE(left && right);
    RecordingCellDelegates spy;
    left->chatCellDelegate = &spy;
    right->chatCellDelegate = &spy;
    right->delegate = &spy;
    uitest::click(right->bubbleContainerView.data());
    // The user's bubble stands against the right edge, so a point 10 from the left edge of the
    // cell lies beside it.
    uitest::click(right, QPointF(10, right->height() / 2));
    uitest::click(left->bubbleContainerView.data());
    right->delegate = nullptr;
    uitest::click(right->bubbleContainerView.data());
    // In order: the user's bubble with its delegate set, the space beside it, the partner's
    // bubble, and the user's bubble again after its delegate was taken away.
    EXPECT_EQ(spy.calls, (QStringList { "sent", "cell", "cell", "cell" }));
}

TEST_F(ChatThread, TheThreeStatesOfTheScreen)
{
    signIn();
    // The subject is kept in a variable because the test takes it off the screen and puts it back
    // later, and then opens the phone's screen with it too.
    auto subject = std::make_shared<PropertyMessageContext>(
        std::make_shared<Property>(QJsonObject { { "id", 501 }, { "address", "12 Harbour Street" }, { "address_with_unit", "12 Harbour Street #4B" } }));
    // A new discussion with a partner: no rows, the partner's name, the subject, the CC check on.
    ChatViewController* chat = open(platform::DeviceProfile::tablet(), [&](ChatViewController* c) {
        c->context = subject;
        c->chatPartner = ShortContact("client@x.com", "Casey", "Client");
    });
    EXPECT_EQ(chat->tableView->numberOfRows(0), 0);
    EXPECT_EQ(chat->navBarTitleLabel->text(), "Casey Client");
    EXPECT_TRUE(chat->ccCheckmark->isHighlighted());
    EXPECT_FALSE(chat->ccContainer->isHiddenView());
    EXPECT_TRUE(chat->noChatScreen->isHiddenView());
    EXPECT_TRUE(UILabelExtension::superscriptedText(chat->headerTitleLabel).value_or("").contains("12 HARBOUR STREET"));
    // The first tap turns the copy off. The second turns it on again, so the picture saved next
    // shows the bar as a new discussion first presents it.
    chat->ccButtonTapped();
    testsupport::settle();
    EXPECT_FALSE(chat->ccSender());
    EXPECT_FALSE(chat->ccCheckmark->isHighlighted());
    chat->ccButtonTapped();
    testsupport::settle();
    testsupport::saveToGallery(ui->window, "discussion-thread-new-tablet.png");

    // No partner: the empty state comes in; the title stays.
    chat->chatPartner.reset();
    chat->updateForConversation(nullptr, true);
    testsupport::settle();
    EXPECT_FALSE(chat->noChatScreen->isHiddenView());
    EXPECT_EQ(chat->navBarTitleLabel->text(), "Casey Client");

    // A discussion chosen in the pane, titled with the other's name as written, else the client's name.
    chat->updateForConversation(discussion({ { false, "Hello", 5 } }, QJsonObject { { "name_to_show", "Ann McLee" } }), true);
    testsupport::settle();
    EXPECT_TRUE(chat->noChatScreen->isHiddenView());
    EXPECT_EQ(chat->tableView->numberOfRows(0), 1);
    EXPECT_TRUE(chat->ccContainer->isHiddenView());
    EXPECT_EQ(chat->navBarTitleLabel->text(), "Ann McLee");
    // The name to show is null here, so the title comes from client_name. It keeps the small first
    // letter, which shows that names are not capitalised on the way.
    chat->updateForConversation(
        discussion({ { false, "Hello", 5 } }, QJsonObject { { "name_to_show", QJsonValue() }, { "client_name", "dana de Vries" } }), true);
    testsupport::settle();
    EXPECT_EQ(chat->navBarTitleLabel->text(), "dana de Vries");

    // Nothing: title empty, the empty state in front of the old rows.
    chat->context.reset();
    chat->updateForConversation(nullptr, true);
    testsupport::settle();
    EXPECT_EQ(chat->navBarTitleLabel->text(), "");
    EXPECT_FALSE(chat->noChatScreen->isHiddenView());
    // Qt paints later siblings over earlier ones, so being the last child is what puts the empty
    // state in front of the table.
    EXPECT_EQ(chat->view()->children().last(), chat->noChatScreen.data());
    testsupport::saveToGallery(ui->window, "discussion-thread-empty-tablet.png");

    // Its button opens the contact list in share mode in the inspector; the phone's does nothing.
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    // The subject was dropped above, and the button starts a discussion about one, so it is put
    // back before the click.
    chat->context = subject;
    uitest::click(chat->newChatButton.data());
    testsupport::settle();
    EXPECT_TRUE(shell.inspector);
    NavigationManager::sharedInstance().cleanup();

    ChatViewController* phone = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) {
        c->context = subject;
        c->chatPartner = ShortContact("client@x.com", "Casey", "Client");
    });
    EXPECT_TRUE(phone->noChatScreen->isHiddenView());
    testsupport::saveToGallery(ui->window, "discussion-thread-new-phone.png");
    RecordingShell again;
    NavigationManager::sharedInstance().setContainer(&again);
    // The empty state is hidden on the phone, so there is nothing to click; the handler is called
    // directly to show that it opens no inspector even when asked.
    phone->newChatButtonTapped();
    EXPECT_FALSE(again.inspector);
}

// SEND looks as a tap on it acts: a new discussion's first message shares the listing even without words,
// so its button is the accent colour over an empty box; a reply needs text and is pale until it has some.
TEST_F(ChatThread, TheSendButtonLooksPaleOnlyWhereATapSendsNothing)
{
    signIn();
    const QColor active = Constants::Colors::tradewindColor();
    const QColor pale = UIColor::tradewind();
    // The two colours have similar names and come from different places. If they were ever the
    // same, every check below would pass without telling the two states apart.
    ASSERT_NE(active, pale);
    auto subject = std::make_shared<PropertyMessageContext>(std::make_shared<Property>(QJsonObject { { "id", 502 } }));
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::tablet(), platform::DeviceProfile::phone() }) {
        ChatViewController* chat = open(profile, [&](ChatViewController* c) {
            c->context = subject;
            c->chatPartner = ShortContact("client@x.com", "Casey", "Client");
        });
        SCOPED_TRACE(device().toStdString());
        EXPECT_EQ(chat->messageInputTextView->text(), QString());
        EXPECT_EQ(chat->sendButton->titleColor(platform::ControlState::normal), active);

        // The same screen turns from a new discussion into a reply, with the box still empty. The
        // colour has to be worked out again on this change, not just when the text changes.
        chat->updateForConversation(discussion({ { false, "Hello", 5 } }), true);
        testsupport::settle();
        EXPECT_EQ(chat->sendButton->titleColor(platform::ControlState::normal), pale);
        uitest::click(chat->messageInputTextView.data());
        testsupport::settle();
        uitest::type(chat->messageInputTextView.data(), "On my way");
        testsupport::settle();
        EXPECT_EQ(chat->sendButton->titleColor(platform::ControlState::normal), active);
        // "On my way" has nine characters, so nine strokes empty the box. Keys are used instead of
        // setText so that the button follows real editing.
        for (int i = 0; i < 9; ++i)
            uitest::key(chat->messageInputTextView.data(), Qt::Key_Backspace);
        testsupport::settle();
        EXPECT_EQ(chat->messageInputTextView->text(), QString());
        EXPECT_EQ(chat->sendButton->titleColor(platform::ControlState::normal), pale);
        testsupport::saveToGallery(ui->window, "discussion-thread-reply-empty-" + device() + ".png");
    }
}

TEST_F(ChatThread, APushForTheShownDiscussionActsOnceHoweverOftenTheScreenAppeared)
{
    // Two screens lie below the thread so that stepping back too far can be seen: with root alone,
    // a second pop would find nothing to remove and the stack would look right.
    auto* root = new platform::ViewController;
    auto* middle = new platform::ViewController;
    ChatViewController* chat = open(platform::DeviceProfile::phone(),
        [&](ChatViewController* c) { c->setConversation(discussion({ { false, "Hi", 5 } })); }, { root, middle });
    // The screen appears again and again: something is pushed over it and popped.
    for (int i = 0; i < 3; ++i) {
        // Each round makes the screen disappear and appear again. An observer added at each
        // appearance and not removed would pile up, and a single push would then be handled
        // several times.
        navigation->pushViewController(new platform::ViewController, false);
        testsupport::settle();
        navigation->popViewController(false);
        testsupport::settle();
    }
    namespace Deleted = Constants::NotificationKey::MessageDeletedViaPushNotification;
    // Another discussion's push, or the identifier as text: nothing.
    platform::NotificationCenter::defaultCenter().post(Deleted::Name, { { Deleted::MessageID, qint64(78) } });
    platform::NotificationCenter::defaultCenter().post(Deleted::Name, { { Deleted::MessageID, QStringLiteral("77") } });
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), chat);
    // This is the number the shown discussion has, as a qint64. The two posts before it differ in
    // one point each, the value 78 or the type, so both must match before the screen acts.
    platform::NotificationCenter::defaultCenter().post(Deleted::Name, { { Deleted::MessageID, qint64(77) } });
    testsupport::settle();
    // One step back, not three.
    EXPECT_EQ(navigation->viewControllers(), (QList<platform::ViewController*> { root, middle }));
}

TEST_F(ChatThread, BackReturnsToTheDiscussionsListSkippingScreensInBetween)
{
    auto* inbox = new MessagesViewController;
    auto* between = new platform::ViewController;
    ChatViewController* chat = open(platform::DeviceProfile::phone(), {}, { new platform::ViewController, inbox, between });
    // The stack is a plain screen, the list, another screen, and the thread. One step back would
    // land on the screen in between, so reaching the list shows that the button looks for it
    // further down.
    chat->backButtonTapped();
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), inbox);
}

TEST_F(ChatThread, TheInputFollowsTheKeyboardAndATapBesideTheMessagesClosesIt)
{
    ChatViewController* chat = open(platform::DeviceProfile::phone(),
        [&](ChatViewController* c) { c->setConversation(discussion({ { false, "Hi", 5 } })); });
    // The input sits inside other views, so its place is mapped to the screen's own view. That
    // shows the movement whichever of the views around it is the one that moves.
    const double resting = chat->messageInputTextView->mapTo(chat->view(), QPoint(0, 0)).y();
    platform::Keyboard::shared().simulateShow();
    testsupport::settle();
    const double raised = chat->messageInputTextView->mapTo(chat->view(), QPoint(0, 0)).y();
    // The bound is loose on purpose: the input must rise by more than 200, whatever the exact
    // height of the keyboard.
    EXPECT_LT(raised, resting - 200);
    platform::Keyboard::shared().simulateHide();
    testsupport::settle();
    EXPECT_DOUBLE_EQ(chat->messageInputTextView->mapTo(chat->view(), QPoint(0, 0)).y(), resting);
    // A notification without its frame moves nothing.
    platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification, {});
    EXPECT_DOUBLE_EQ(chat->messageInputTextView->mapTo(chat->view(), QPoint(0, 0)).y(), resting);

    chat->messageInputTextView->becomeFirstResponder();
    testsupport::settle();
    ASSERT_TRUE(chat->messageInputTextView->isFirstResponder());
    const QRectF table = chat->tableView->frame();
    // The click goes 20 above the lower edge of the table, where a thread with one short message
    // has no bubble.
    uitest::click(chat->tableView.data(), QPointF(table.width() / 2, table.height() - 20));
    testsupport::settle();
    EXPECT_FALSE(chat->messageInputTextView->isFirstResponder());
}

TEST_F(ChatThread, ShiftReturnBreaksALineAndWhatWasTypedWaitsForItsThread)
{
    signIn();
    const std::shared_ptr<Conversation> thread = discussion({ { false, "Is it still available?", 5 } });
    auto withThread = [&](ChatViewController* c) { c->setConversation(thread); };
    // The plain screen below gives the pop further down somewhere to go; a thread that is the root
    // of its stack could not be popped.
    ChatViewController* chat = open(platform::DeviceProfile::phone(), withThread, { new platform::ViewController });
    uitest::click(chat->messageInputTextView.data());
    testsupport::settle();
    ASSERT_TRUE(chat->messageInputTextView->isFirstResponder());
    uitest::type(chat->messageInputTextView.data(), "On my");
    QTest::keyClick(uitest::windowHandleOf(chat->messageInputTextView.data()), Qt::Key_Return, Qt::ShiftModifier);
    testsupport::settle();
    uitest::type(chat->messageInputTextView.data(), "way");
    // Shift+Return breaks the line and sends nothing (Return sends: DiscussionFlow).
    EXPECT_TRUE(chat->messageInputTextView->isFirstResponder());
    EXPECT_EQ(chat->messageInputTextView->text(), "On my\nway");
    EXPECT_FALSE(chat->sendingMessage());

    // Back, as the bar's back button does: the text waits and the thread shows it when opened again.
    navigation->popViewController(false);
    testsupport::settle();
    chat = open(platform::DeviceProfile::phone(), withThread, { new platform::ViewController });
    EXPECT_EQ(chat->messageInputTextView->text(), "On my\nway");
    // The thread's own close button likewise.
    chat->backButtonTapped();
    testsupport::settle();
    chat = open(platform::DeviceProfile::phone(), withThread);
    EXPECT_EQ(chat->messageInputTextView->text(), "On my\nway");
    chat->backButtonTapped();
    testsupport::settle();

    // The tablet shows one thread after another on one screen: each keeps its own text.
    chat = open(platform::DeviceProfile::tablet(), withThread);
    EXPECT_EQ(chat->messageInputTextView->text(), "On my\nway");
    // The id 78 makes this another discussion. With the default 77 it would count as the same
    // thread, and an empty box would be the wrong result.
    chat->updateForConversation(discussion({ { true, "Hello", 3 } }, { { "id", 78 } }), true);
    testsupport::settle();
    EXPECT_EQ(chat->messageInputTextView->text(), QString());
    chat->updateForConversation(thread, true);
    testsupport::settle();
    EXPECT_EQ(chat->messageInputTextView->text(), "On my\nway");
}

// Three sends that stop before any request goes out. Each case leaves one obstacle standing, so it
// is clear which one held the message back, and each checks that the text stays and no send is
// under way.
TEST_F(ChatThread, ASendThatCannotGoKeepsTheTypedText)
{
    auto subject = std::make_shared<PropertyMessageContext>(std::make_shared<Property>(QJsonObject { { "id", 501 } }));
    // Offline: the connectivity alert, nothing sent.
    signIn();
    ChatViewController* chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) { c->setConversation(discussion({})); });
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // Called directly, so that the screen has taken in the new status before the click on SEND.
    chat->networkStatusChanged();
    chat->messageInputTextView->setText("Still there?");
    uitest::click(chat->sendButton.data());
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or("").toUpper(), "SOMETHING WENT WRONG!");
    EXPECT_EQ(chat->messageInputTextView->text(), "Still there?");
    EXPECT_FALSE(chat->sendingMessage());
    // The qualified call runs the base class's dismiss whatever AlertController declares under
    // that name. The alert has to be gone before the next case, which looks at the screen behind
    // it.
    alert()->platform::ViewController::dismiss(false);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);

    // A new discussion without a partner: nothing happens, the text stays.
    chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) { c->context = subject; });
    // The screen is told it is online, so the missing partner is what stops this send and not the
    // connection.
    chat->networkStatusChanged();
    chat->messageInputTextView->setText("Hello");
    uitest::click(chat->sendButton.data());
    testsupport::settle();
    EXPECT_FALSE(chat->sendingMessage());
    EXPECT_EQ(chat->messageInputTextView->text(), "Hello");
    EXPECT_EQ(chat->tableView->numberOfRows(0), 0);

    // A guest: the login prompt, the text stays.
    UserManager::sharedManager().purgeCurrentUser();
    chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) {
        c->context = subject;
        c->chatPartner = ShortContact("agent@x.com", "Avery", "Agent");
    });
    chat->networkStatusChanged();
    chat->messageInputTextView->setText("Is it still available?");
    uitest::click(chat->sendButton.data());
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(chat->messageInputTextView->text(), "Is it still available?");
    EXPECT_FALSE(chat->sendingMessage());
    EXPECT_EQ(chat->tableView->numberOfRows(0), 0);
}

TEST_F(ChatThread, AMessageWithoutAnIdOffersNoDeletion)
{
    signIn();
    auto conversation = discussion({ { true, "Mine", 5 } });
    // A local comment is one the service has not confirmed, so it has no id by which it could be
    // deleted. It becomes row 1, after the message with id 1 in row 0.
    conversation->comments->append(Comment::local("Being sent"));
    ChatViewController* chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) { c->setConversation(conversation); });
    // The row without an id is tried first: an alert left open by the other row would hide whether
    // this one brought up its own.
    chat->promptToDeleteMessageAtIndexPath(IndexPath { 0, 1 });
    testsupport::settle();
    EXPECT_FALSE(alert());
    chat->promptToDeleteMessageAtIndexPath(IndexPath { 0, 0 });
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or("").toUpper(), "DELETE MESSAGE?");
}

TEST_F(ChatThread, MessagesOfAnyScriptAndLengthLayOut)
{
    signIn();
    // The phrase has 27 characters, so 190 copies make 5130, and the cut leaves exactly 5000.
    const QString longText = QString("Lorem ipsum dolor sit amet ").repeated(190).left(5000);
    // Two right-to-left scripts, emoji joined from several code points, text without spaces to
    // wrap at, a very long message, and one of nothing but white space. The long one must stay at
    // index 4, which the last check reads.
    const QList<QString> bodies { QString::fromUtf8("שלום, האם הדירה עדיין פנויה?"), QString::fromUtf8("مرحبا! هل الشقة متاحة؟"),
        QString::fromUtf8("👩‍👩‍👧‍👦🏠✨ 🇳🇴"), QString::fromUtf8("東京の部屋はまだありますか"), longText, QString(" \n\n ") };
    QList<std::tuple<bool, QString, int>> messages;
    // Senders alternate, so both kinds of cell are laid out and every row ends its own run. The
    // minutes fall from 10 to 5, which keeps the rows in order of time and on one day.
    for (int i = 0; i < bodies.size(); ++i)
        messages.append({ i % 2 == 0, bodies.at(i), 10 - i });
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        ChatViewController* chat = open(profile, [&](ChatViewController* c) { c->setConversation(discussion(messages)); });
        for (int row = 0; row < bodies.size(); ++row) {
            const double height = chat->heightForRow(chat->tableView, IndexPath { 0, row });
            EXPECT_GT(height, 0);
            auto* cell = cellAt<ChatCell>(chat, row);
            ASSERT_TRUE(cell);
            EXPECT_LE(cell->bubbleContainerView->frame().right(), chat->view()->bounds().width());
            EXPECT_GE(cell->bubbleContainerView->frame().left(), 0);
        }
        // The long message has to grow with its text; a height held to a few lines would pass the
        // checks above and fail here.
        EXPECT_GT(chat->heightForRow(chat->tableView, IndexPath { 0, 4 }), 500);
    }
}

// The first message of a new discussion fades out the CC bar, and its row waits for that fade.
// Here the request has failed before the fade ends, so the row must not be added late and the
// words must return to the box.
TEST_F(ChatThread, AFirstMessageThatFailsBehindTheCCBarsFadeNeverShowsAndComesBack)
{
    signIn();
    auto subject = std::make_shared<PropertyMessageContext>(std::make_shared<Property>(QJsonObject { { "id", 501 } }));
    ChatViewController* chat = open(platform::DeviceProfile::phone(), [&](ChatViewController* c) {
        c->context = subject;
        c->chatPartner = ShortContact("client@x.com", "Casey", "Client");
    });
    chat->networkStatusChanged();
    // The bar fades over 0.3 s for real; the request fails long before.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
    chat->messageInputTextView->setText("First words");
    chat->sendButtonTapped();
    // The box is emptied as soon as the send starts, before the outcome is known. That is why a
    // failure has to put the text back.
    EXPECT_EQ(chat->messageInputTextView->text(), "");
    // Two waits, because two things end at different times: first the request, then the fade,
    // after which the text and the alert appear.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !chat->sendingMessage(); }));
    // The failure hands the words back and says so once the bar's fade has run.
    ASSERT_TRUE(testsupport::waitUntil([&] { return alert() && chat->messageInputTextView->text() == "First words"; }));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    testsupport::settle();
    EXPECT_EQ(chat->tableView->numberOfRows(0), 0);
    EXPECT_TRUE(chat->tableViewDataSourceArray().isEmpty());
    EXPECT_EQ(chat->messageInputTextView->text(), "First words");
    // A first message that failed leaves no discussion behind, so the next try again starts a new
    // one.
    EXPECT_FALSE(chat->conversation());
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message().value_or("").toUpper(), "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN");
}

// A reply whose bubble still waits behind the previous bubble's fade when the tablet's pane is pointed at
// another discussion never lands in that discussion.
TEST_F(ChatThread, ABubbleBehindAFadeStaysWithItsThread)
{
    signIn();
    auto first = discussion({ { true, "Mine", 5 } });
    auto second = discussion({ { false, "Theirs", 3 } }, QJsonObject { { "id", 78 } });
    ChatViewController* chat = open(platform::DeviceProfile::tablet(), [&](ChatViewController* c) { c->setConversation(first); });
    chat->networkStatusChanged();
    // In this mode the fade moves when the test advances the clock, so the bubble is sure to be
    // waiting still when the other discussion is shown.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    chat->messageInputTextView->setText("Behind the fade");
    chat->sendButtonTapped();
    chat->updateForConversation(second, true);
    // One frame of 2000 ms carries the clock past the fade in a single step, so whatever was
    // waiting behind it runs now, with the second discussion on the screen.
    testsupport::settle({ .advanceMs = 2000, .frameMs = 2000 });
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    testsupport::settle();
    QStringList bodies;
    for (const auto& comment : chat->tableViewDataSourceArray())
        bodies << comment->body;
    // The records and the row count are both checked: a late bubble could get into either, and the
    // two must agree for the table to stay valid.
    EXPECT_EQ(bodies, QStringList { "Theirs" });
    EXPECT_EQ(chat->tableView->numberOfRows(0), 1);
}

// The desktop's keyboard types into the discussion: a click into the input brings no keys up on either device, so
// the bar stays under the pointer and a click where SEND stood before the input took the focus is SEND's.
TEST_F(ChatThread, TheInputBarStaysWhereItStoodAsItTakesTheFocus)
{
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        SCOPED_TRACE(profile.model.toStdString());
        signIn();
        // SetUp turned this off. It is on here because the point is that even then a click into
        // the input brings up no keyboard that would push the bar away.
        platform::Keyboard::shared().setFollowsFocus(true);
        ChatViewController* chat = open(profile, [&](ChatViewController* c) { c->setConversation(discussion({ { false, "Hi", 5 } })); });
        // Any focus is given up first, so the places measured below are those of the resting bar
        // and the click really is what gives the input the focus.
        platform::TextInput::endEditing(nullptr, true);
        ui->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        QWidget* window = chat->view()->window();
        // Places are taken in window coordinates, the same ones the clicks use. Clicking the
        // window at a point, not a given widget, lets whatever lies under the pointer receive the
        // click.
        const auto placeOf = [window](QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        const QRect input = placeOf(chat->messageInputTextView.data());
        const QRect send = placeOf(chat->sendButton.data());
        uitest::click(window, QPointF(input.center()));
        testsupport::settle();
        ASSERT_TRUE(chat->messageInputTextView->isFirstResponder());
        EXPECT_FALSE(platform::Keyboard::shared().isVisible());
        EXPECT_EQ(placeOf(chat->messageInputTextView.data()), input);
        EXPECT_EQ(placeOf(chat->sendButton.data()), send);
        uitest::type(chat->messageInputTextView.data(), "Still there?");
        testsupport::settle();
        // Offline, so SEND answers at once: the alert says the click was SEND's.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
        chat->networkStatusChanged();
        // The point was measured before the input took the focus. Had the bar moved since, the
        // click would land on something else and no alert would come.
        uitest::click(window, QPointF(send.center()));
        testsupport::settle();
        ASSERT_TRUE(alert()) << "the click where SEND stood did not reach it";
        EXPECT_EQ(alert()->alertTitle().value_or("").toUpper(), "SOMETHING WENT WRONG!");
        alert()->platform::ViewController::dismiss(false);
        testsupport::settle();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        // The next pass opens its own window and must again start without a focused input and, by
        // the line above, online.
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle();
    }
}

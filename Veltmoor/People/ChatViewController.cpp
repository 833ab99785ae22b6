#include "Veltmoor/People/ChatViewController.h"

#include <QCoreApplication>

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsChat.h"
#include "Veltmoor/Detail/BaseListingDetailViewController.h"
#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ChatCell.h"
#include "Veltmoor/People/ChatMessageDirection.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/LeftChatBubbleTableViewCell.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/RightChatBubbleTableViewCell.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Error.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/core/Clock.h"
#include "platform/ui/Accessibility.h"

#include <QDate>
#include <QTimeZone>

#include <algorithm>

namespace {

using platform::IndexPath;
using RowAnimation = platform::TableView::RowAnimation;
using ScrollPosition = platform::TableView::ScrollPosition;

constexpr double headerHeight = 64;
constexpr double inputPadding = 8;
constexpr double sendWidth = 64;
constexpr int maximumInputLines = 5;

// A text of spaces, tabs and line breaks only.
bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool iPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}


// "MessageID" when it is a whole number; a text does not count.
std::optional<qint64> pushedIdentifier(const platform::Notification& notification, const QString& key)
{
    const QVariant value = notification.userInfo.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

} // namespace

ChatViewController::ChatViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    // A reply typed and not sent is never dropped without a word: leaving the thread keeps it for the thread
    // (keepTypedText), and quitting, past which nothing keeps it, asks "DISCARD CHANGES?" as a form does,
    // whether it is still in this input or waits for its thread.
    FormLeaving::guard(this, [this] { return messageInputTextView && !blank(messageInputTextView->text()); });
    FormLeaving::guardHeldInput(QStringLiteral("unsent replies"), [] {
        for (const QString& text : ConversationsManager::SharedManager().unsentTexts())
            if (!blank(text))
                return true;
        return false;
    });
}

ChatViewController::~ChatViewController()
{
    // A screen that goes without leaving its stack first (the tablet's discussions state ending takes its
    // thread screen with it) keeps what was typed in it for its thread all the same; not as the app ends.
    if (messageInputTextView && QCoreApplication::instance() && !QCoreApplication::closingDown()) {
        const QString key = shownThreadKey();
        if (const QString text = messageInputTextView->text(); !key.isEmpty() && !blank(text))
            ConversationsManager::SharedManager().keepUnsentText(key, text);
    }
    // The table and the text view call back into this screen; they go before the screen's parts do.
    if (tableView) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
    if (messageInputTextView)
        messageInputTextView->setDelegate(nullptr);
}

void ChatViewController::setConversation(std::shared_ptr<Conversation> conversation)
{
    m_conversation = std::move(conversation);
    updateSendButtonLook();
    if (!m_conversation)
        return;
    m_conversation->addDummyCommentIfNecessary();
    m_rows = m_conversation->comments.value_or(QList<std::shared_ptr<Comment>>());
    markShownConversationRead();
}

void ChatViewController::markShownConversationRead()
{
    if (!m_onScreen || !m_conversation || !m_conversation->conversationID || m_conversation->read.value_or(false))
        return;
    m_conversation->read = true;
    // The road that opened the thread may hold a record of its own (a share's or a contact's lookup): the
    // store's, which the inbox shows, is read as well.
    ConversationsManager::SharedManager().markConversationRead(m_conversation->objectId());
    APIClient::sharedClient().markConversationAsRead(m_conversation->objectId(), [](APIResponse<bool>) {});
}

void ChatViewController::updateSendButtonLook()
{
    if (!sendButton)
        return;
    // The button tells what a tap does: a reply needs its text, while a new discussion's first message
    // shares the listing or building even without words. Pale only where a tap sends nothing.
    const bool sends = !m_conversation || (messageInputTextView && !blank(messageInputTextView->text()));
    sendButton->setTitleColor(sends ? Constants::Colors::tradewindColor() : UIColor::tradewind());
}

// ---- Loading

void ChatViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    buildViews();
    configureTableView();
    configureEmptyChatButton();
    // The push observers live as long as the screen and are registered once, so a push acts once
    // however often the screen appeared.
    configureNotifications();
    updateForConversation(m_conversation, true);
    if (presentedFromSharingView)
        configureNavBar();
    QPointer<ChatViewController> self(this);
    pullUpControl = new platform::RefreshControl(60, [self] {
        if (self)
            self->refreshTableViewContent();
    });
    tableView->setRefreshFooter(pullUpControl);
}

void ChatViewController::buildViews()
{
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ChatViewController"));
    QPointer<ChatViewController> self(this);

    navBarTitleLabel = new platform::Label(QString(), root);
    navBarTitleLabel->setAccessibilityIdentifier(QStringLiteral("chatPartner"));
    navBarTitleLabel->setFont(Constants::Fonts::semiBoldFont(15));
    navBarTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    navBarTitleLabel->setHidden(true);

    headerView = new platform::View(root);
    headerView->setAccessibilityIdentifier(QStringLiteral("chatHeader"));
    headerView->setBackgroundColor(QColor(0xF9, 0xF9, 0xF9));
    headerImageRing = new platform::View(headerView);
    headerImageRing->setBorderColor(UIColor::tradewind());
    headerImageRing->setBorderWidth(1);
    headerImagePadding = new platform::View(headerView);
    headerImagePadding->setBackgroundColor(Qt::white);
    headerImageView = new platform::ImageView(headerView);
    headerImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    headerTitleLabel = new platform::Label(headerView);
    headerTitleLabel->setAccessibilityIdentifier(QStringLiteral("chatSubject"));
    headerTitleLabel->setFont(Constants::Fonts::semiBoldFont(13));
    headerSubtitleLabel = new platform::Label(headerView);
    headerSubtitleLabel->setFont(Constants::Fonts::regularFont(12));
    headerSubtitleLabel->setTextColor(QColor(0x77, 0x77, 0x77));
    headerView->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->headerButtonTapped();
    }));

    ccContainer = new platform::View(root);
    ccContainer->setAccessibilityIdentifier(QStringLiteral("ccContainer"));
    ccContainer->setBackgroundColor(Qt::white);
    ccContainer->setClipsToBounds(true);
    ccCheckmark = new platform::ImageView(ccContainer);
    ccCheckmark->setImage(UIImage::named(QStringLiteral("unselectedCheckboxCircle")).value_or(QImage()));
    ccCheckmark->setHighlightedImage(UIImage::named(QStringLiteral("selectedCheckboxCircle")).value_or(QImage()));
    auto* ccLabel = new platform::Label(QStringLiteral("CC ME ON THIS MESSAGE"), ccContainer);
    ccLabel->setObjectName(QStringLiteral("ccLabel"));
    ccLabel->setFont(Constants::Fonts::semiBoldFont(12));
    ccContainer->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->ccButtonTapped();
    }));

    tableView = new platform::TableView(platform::TableView::Style::plain, root);
    tableView->setAccessibilityIdentifier(QStringLiteral("chatTable"));
    tableView->setSeparatorsVisible(false);

    m_inputBar = new platform::View(root);
    m_inputBar->setBackgroundColor(Qt::white);
    m_inputBar->setBorderColor(QColor(0xE5, 0xE5, 0xE5));
    m_inputBar->setBorderWidth(0.5);
    messageInputTextView = new platform::TextView(m_inputBar);
    messageInputTextView->setAccessibilityIdentifier(QStringLiteral("messageInput"));
    platform::Accessibility::setName(messageInputTextView, QStringLiteral("Message"));
    messageInputTextView->setFont(Constants::Fonts::regularFont(14));
    messageInputTextView->setDelegate(this);
    messagePlaceholderLabel = new platform::Label(QStringLiteral("Write a message…"), m_inputBar);
    messagePlaceholderLabel->setFont(Constants::Fonts::regularFont(14));
    messagePlaceholderLabel->setTextColor(QColor(0xAA, 0xAA, 0xAA));
    messagePlaceholderLabel->setUserInteractionEnabled(false);
    sendButton = new platform::Button(QStringLiteral("SEND"), platform::Button::Type::custom, m_inputBar);
    sendButton->setAccessibilityIdentifier(QStringLiteral("sendButton"));
    sendButton->setTitleFont(Constants::Fonts::semiBoldFont(14));
    updateSendButtonLook();
    sendButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->sendButtonTapped();
    });

    noChatScreen = new platform::View(root);
    noChatScreen->setAccessibilityIdentifier(QStringLiteral("noChatScreen"));
    noChatScreen->setBackgroundColor(Qt::white);
    auto* emptyTitle = new platform::Label(QStringLiteral("NO DISCUSSION SELECTED"), noChatScreen);
    emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    emptyTitle->setFont(Constants::Fonts::semiBoldFont(15));
    emptyTitle->setTextAlignment(platform::TextAlignment::Center);
    newChatButton = new platform::Button(QStringLiteral("START A NEW DISCUSSION"), platform::Button::Type::custom, noChatScreen);
    newChatButton->setAccessibilityIdentifier(QStringLiteral("newChatButton"));
    newChatButton->setTitleColor(Qt::white);
    newChatButton->setBackgroundColor(Qt::black);
    newChatButton->setTitleFont(Constants::Fonts::semiBoldFont(13));
    newChatButton->setCornerRadius(18);
    newChatButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->newChatButtonTapped();
    });

    // Grey at half strength, thin, rounded, with the app's accent as caret colour.
    messageInputTextView->setBorderColor(QColor(128, 128, 128, 128));
    messageInputTextView->setBorderWidth(0.5);
    messageInputTextView->setCornerRadius(8);
}

void ChatViewController::configureTableView()
{
    tableView->registerCellClass<LeftChatBubbleTableViewCell>(ChatMessageDirection(ChatMessageDirection::Left).rawValue());
    tableView->registerCellClass<RightChatBubbleTableViewCell>(ChatMessageDirection(ChatMessageDirection::Right).rawValue());
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    // A tap on the table's empty area below the messages closes the keyboard (the rows close it through
    // their own taps). The rows' content lies over any background view, so the table itself listens.
    QPointer<ChatViewController> self(this);
    auto* tap = new platform::TapGestureRecognizer([self](platform::GestureRecognizer& recognizer) {
        if (!self || !self->tableView)
            return;
        const QPointF point = recognizer.location(self->tableView) + self->tableView->contentOffset();
        if (!self->tableView->indexPathForRow(point))
            self->chatTableTapped();
    });
    tap->setRecognizesSimultaneously(true);
    tap->setCancelsTouchesInView(false);
    tableView->addGestureRecognizer(tap);
}

void ChatViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    if (!item)
        return;
    QPointer<ChatViewController> self(this);
    const QIcon close(QPixmap::fromImage(UIImage::named(QStringLiteral("x")).value_or(QImage())));
    auto* button = new platform::BarButtonItem(close, platform::BarButtonItem::Style::plain, [self] {
        if (self)
            self->backButtonTapped();
    });
    button->setAccessibilityIdentifier(QStringLiteral("chatCloseButton"));
    item->setLeftBarButtonItem(button);
}

void ChatViewController::configureNotifications()
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    QPointer<ChatViewController> self(this);
    m_newCommentObserver = center.addObserver(Constants::NotificationKey::NewCommentForMessageViaPushNotification::Name,
        [self](const platform::Notification& notification) {
            if (self)
                self->newCommentForMessageViaPushNotification(notification);
        });
    m_deletedObserver = center.addObserver(Constants::NotificationKey::MessageDeletedViaPushNotification::Name,
        [self](const platform::Notification& notification) {
            if (self)
                self->messageDeletedViaPushNotification(notification);
        });
}

void ChatViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (platform::NavigationItem* item = navigationItem()) {
        if (item->titleView() != navBarTitleLabel) {
            navBarTitleLabel->setHidden(false);
            // Room for the partner's whole name between the bar's buttons.
            navBarTitleLabel->setFrame(QRectF(0, 0, std::max(0.0, view()->bounds().width() - 140), 44));
            item->setTitleView(navBarTitleLabel);
        }
    }
    QPointer<ChatViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObserver = platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillChangeFrame(change.notification());
        },
        { platform::Keyboard::willChangeFrameNotification });
    scrollTableViewToBottom(true);
}

void ChatViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    m_onScreen = true;
    markShownConversationRead();
    // The record that opened the thread is as its list had it; the other party may have written since.
    // (The tablet's thread stays on screen: a tap on its row loads it again.)
    if (iPhone() && m_conversation && m_conversation->conversationID)
        refreshTableViewContent();
    if (iPhone() && messageInputTextView)
        messageInputTextView->becomeFirstResponder();
    // The bar's Back goes where this screen's Back goes.
    if (platform::NavigationController* navigation = backToOpener ? navigationController() : nullptr) {
        navigation->navigationBar()->setBackAction([self = QPointer(this), navigation = QPointer(navigation)] {
            if (self && navigation && navigation->topViewController() == self)
                self->backButtonTapped();
            else if (navigation)
                navigation->popViewController(true);
        });
    }
}

void ChatViewController::viewDidDisappear(bool animated)
{
    VeltmoorViewController::viewDidDisappear(animated);
    m_onScreen = false;
    m_keyboardObserver.reset();
}

void ChatViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    // The views go before the screen when a stack holding it is torn down, and the keyboard's last
    // notification may still come meanwhile.
    if (!headerView || !tableView || !m_inputBar || !ccContainer || !noChatScreen || !messageInputTextView)
        return;
    const QRectF bounds = view()->bounds();
    const double width = bounds.width();
    const double top = safeAreaInsets().top;
    headerView->setFrame(QRectF(0, top, width, headerHeight));
    const QRectF ring(12, 8, 48, 48);
    headerImageRing->setFrame(ring);
    headerImagePadding->setFrame(ring.adjusted(1, 1, -1, -1));
    headerImageView->setFrame(ring.adjusted(3, 3, -3, -3));
    for (platform::View* round : { static_cast<platform::View*>(headerImageRing), static_cast<platform::View*>(headerImagePadding),
             static_cast<platform::View*>(headerImageView) }) {
        round->setCornerRadius(round->frame().width() / 2);
        round->setClipsToBounds(true);
    }
    const bool subtitle = !headerSubtitleLabel->isHiddenView();
    headerTitleLabel->setFrame(QRectF(72, subtitle ? 12 : 22, width - 88, 20));
    headerSubtitleLabel->setFrame(QRectF(72, 34, width - 88, 18));
    const double cc = m_ccBarShown ? ccContainerHeight : 0;
    ccContainer->setFrame(QRectF(0, top + headerHeight, width, cc));
    ccCheckmark->setFrame(QRectF(16, 11, 22, 22));
    if (auto* ccLabel = ccContainer->findChild<platform::Label*>(QStringLiteral("ccLabel")))
        ccLabel->setFrame(QRectF(48, 12, width - 64, 20));
    layoutInputBar();
    const double tableTop = top + headerHeight + cc;
    tableView->setFrame(QRectF(0, tableTop, width, std::max(0.0, m_inputBar->frame().top() - tableTop)));
    noChatScreen->setFrame(bounds);
    if (auto* emptyTitle = noChatScreen->findChild<platform::Label*>(QStringLiteral("emptyTitle")))
        emptyTitle->setFrame(QRectF(20, bounds.height() / 2 - 60, width - 40, 24));
    newChatButton->setFrame(QRectF((width - 260) / 2, bounds.height() / 2 - 18, 260, 36));
}

void ChatViewController::layoutInputBar()
{
    const QRectF bounds = view()->bounds();
    const double bottom = textInputContainerBottom > 0 ? textInputContainerBottom : safeAreaInsets().bottom;
    const double height = textInputTextViewHeight + 2 * inputPadding;
    m_inputBar->setFrame(QRectF(0, bounds.height() - bottom - height, bounds.width(), height));
    const QRectF input(12, inputPadding, std::max(0.0, bounds.width() - 24 - sendWidth), textInputTextViewHeight);
    messageInputTextView->setFrame(input);
    messagePlaceholderLabel->setFrame(input.adjusted(8, 0, -8, 0));
    sendButton->setFrame(QRectF(bounds.width() - 12 - sendWidth, inputPadding, sendWidth, textInputTextViewHeight));
}

void ChatViewController::updateForConversation(std::shared_ptr<Conversation> conversation, bool shouldReloadTable)
{
    // A bubble still waiting behind an animation belongs to the thread shown before.
    ++m_threadGeneration;
    // So does what was typed in it (the tablet shows one thread after another on this screen).
    const QString shownBefore = shownThreadKey();
    const QString comingNext = conversation ? ConversationsManager::threadKey(*conversation) : QString();
    if (!shownBefore.isEmpty() && shownBefore != comingNext)
        keepTypedText(shownBefore);
    std::shared_ptr<MessageContext> header;
    const bool tablet = !iPhone();
    if (conversation) {
        setConversation(conversation);
        m_chatPartnerName = conversation->nameToShow ? conversation->nameToShow : conversation->clientName;
        if (navBarTitleLabel)
            navBarTitleLabel->setText(m_chatPartnerName.value_or(QString()));
        m_ccBarShown = false;
        if (ccContainer)
            ccContainer->setHidden(true);
        header = conversation->subjectContext();
        if (tablet)
            hideEmptyChatButton();
    } else if (!context) {
        m_conversation.reset();
        updateSendButtonLook();
        m_chatPartnerName.reset();
        if (navBarTitleLabel)
            navBarTitleLabel->setText(QString());
        if (tablet)
            displayEmptyChatButton();
    } else {
        m_conversation.reset();
        updateSendButtonLook();
        m_rows.clear();
        if (ccCheckmark)
            ccCheckmark->setHighlighted(m_ccSender);
        // Only an agent's first message can copy the sender.
        m_ccBarShown = m_isFirstMessage && UserManager::sharedManager().currentUserRole() == Role::Broker;
        if (ccContainer) {
            ccContainer->setHidden(!m_ccBarShown);
            ccContainer->setAlpha(1);
        }
        if (chatPartner) {
            m_chatPartnerName = chatPartner->fullName();
            if (navBarTitleLabel)
                navBarTitleLabel->setText(*m_chatPartnerName);
            if (tablet)
                hideEmptyChatButton();
        } else if (tablet) {
            displayEmptyChatButton();
        }
        header = context;
    }
    if (header)
        applyHeader(header);
    // A message that failed after its thread had left the screen waits in the store for the thread.
    if (messageInputTextView) {
        if (conversation)
            restoreText(
                ConversationsManager::SharedManager().takeUnsentText(ConversationsManager::threadKey(*conversation)));
        else if (context && chatPartner)
            restoreText(ConversationsManager::SharedManager().takeUnsentText(
                ConversationsManager::threadKey(*context, *chatPartner)));
    }
    if (!tableView)
        return;
    if (shouldReloadTable) {
        tableView->reloadData();
        scrollTableViewToBottom(false);
    } else {
        view()->layoutIfNeeded();
    }
    viewDidLayoutSubviews();
}

void ChatViewController::applyHeader(const std::shared_ptr<MessageContext>& header)
{
    if (!headerTitleLabel)
        return;
    platform::AnimationOptions fade;
    fade.transition = platform::TransitionStyle::crossDissolve;
    const QString address = header->addressDisplay().toUpper();
    platform::transition(headerTitleLabel, 0.15, fade,
        [this, address] { UILabelExtension::setSuperscriptedText(headerTitleLabel, address); });
    const std::optional<QString> info = header->info();
    platform::transition(headerSubtitleLabel, 0.15, fade, [this, info] {
        headerSubtitleLabel->setHidden(!info);
        if (info)
            UILabelExtension::setScaledText(headerSubtitleLabel, info);
    });
    QImage picture = header->thumbImage().value_or(QImage());
    if (picture.isNull()) {
        // Only what the cache already holds in memory: the header never starts a download.
        if (const std::optional<QUrl> url = header->mainImgURL())
            picture = platform::ImageLoader::shared().imageFromMemory(platform::ImageLoader::cacheKey(*url));
    }
    if (picture.isNull())
        picture = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    platform::transition(headerImageView, 0.15, fade, [this, picture] { headerImageView->setImage(picture); });
}

// ---- Empty state (tablet)

void ChatViewController::configureEmptyChatButton()
{
    noChatScreen->setAlpha(1);
    noChatScreen->setHidden(iPhone());
    // The header of no discussion is nothing to read or press under the empty state.
    if (headerView)
        headerView->setHidden(!iPhone());
}

void ChatViewController::displayEmptyChatButton()
{
    if (!noChatScreen)
        return;
    noChatScreen->setHidden(false);
    view()->bringSubviewToFront(noChatScreen);
    if (headerView)
        headerView->setHidden(true);
    QPointer<platform::View> screen = noChatScreen;
    platform::animate(0.3, [screen] {
        if (screen)
            screen->setAlpha(1);
    });
}

void ChatViewController::hideEmptyChatButton()
{
    if (!noChatScreen)
        return;
    QPointer<platform::View> screen = noChatScreen;
    QPointer<ChatViewController> self(this);
    if (headerView)
        headerView->setHidden(false);
    platform::animate(
        0.3,
        [screen] {
            if (screen)
                screen->setAlpha(0);
        },
        [screen, self](bool) {
            // A discussion chosen meanwhile may have brought the empty state back.
            if (!screen || !self || screen->alpha() > 0)
                return;
            screen->setHidden(true);
            self->view()->sendSubviewToBack(screen);
        });
}

void ChatViewController::newChatButtonTapped()
{
    if (iPhone())
        return;
    platform::NavigationController* navigation = Storyboard::Instantiate::ContactsVC();
    if (!navigation)
        return;
    if (auto* list = dynamic_cast<VeltmoorUserListViewController*>(navigation->topViewController())) {
        list->shouldPerformFadeDismiss = false;
        list->shareMode = true;
        list->context = context;
    }
    NavigationManager::sharedInstance().currentStateShouldUpdateInspectorViewWith(navigation);
}

// ---- Rows

bool ChatViewController::isSameDayAsPrevious(int row) const
{
    if (row <= 0 || row >= m_rows.size())
        return false;
    const QDateTime here = m_rows.at(row)->updatedDate.toLocalTime();
    const QDateTime before = m_rows.at(row - 1)->updatedDate.toLocalTime();
    return here.date() == before.date();
}

bool ChatViewController::indexPathIsLastOfType(const IndexPath& indexPath) const
{
    if (shouldRemoveIcons)
        return false;
    const int row = indexPath.row;
    if (row < 0 || row >= m_rows.size())
        return false;
    if (row == m_rows.size() - 1)
        return true;
    return m_rows.at(row + 1)->userIsOwner != m_rows.at(row)->userIsOwner;
}

int ChatViewController::numberOfRows(platform::TableView*, int)
{
    return int(m_rows.size());
}

platform::TableViewCell* ChatViewController::cellForRow(platform::TableView* table, const IndexPath& path)
{
    if (path.row < 0 || path.row >= m_rows.size())
        return new platform::TableViewCell;
    const std::shared_ptr<Comment>& message = m_rows.at(path.row);
    const ChatMessageDirection side = message->userIsOwner ? ChatMessageDirection::Right : ChatMessageDirection::Left;
    ChatCell* cell = side.dequeueFor(table, this);
    if (!cell)
        return new platform::TableViewCell;
    cell->setUpAppearance(*message, m_conversation, indexPathIsLastOfType(path), isSameDayAsPrevious(path.row),
        path.row == 0, m_chatPartnerName);
    cell->chatCellDelegate = this;
    return cell;
}

qreal ChatViewController::heightForRow(platform::TableView*, const IndexPath& path)
{
    if (path.row < 0 || path.row >= m_rows.size())
        return 0;
    return UIConstants::Chat::Cell::Height(
        m_rows.at(path.row)->body, isSameDayAsPrevious(path.row), !indexPathIsLastOfType(path), view()->bounds().width());
}

void ChatViewController::didSelectRow(platform::TableView* table, const IndexPath& path)
{
    table->deselectRow(path, false);
}

void ChatViewController::scrollTableViewToBottom(bool animated)
{
    if (!tableView || tableView->numberOfSections() == 0)
        return;
    const int rows = tableView->numberOfRows(0);
    if (rows > 0)
        tableView->scrollToRow(IndexPath { 0, rows - 1 }, ScrollPosition::bottom, animated);
}

void ChatViewController::chatTableTapped()
{
    if (messageInputTextView)
        messageInputTextView->resignFirstResponder();
}

void ChatViewController::chatCellTapped(platform::GestureRecognizer&)
{
    if (messageInputTextView)
        messageInputTextView->resignFirstResponder();
}

QString ChatViewController::firstMessageHeaderText(const Comment& comment, const std::optional<QString>& chatPartnerName)
{
    // The device's locale and zone: a display text.
    const platform::DateFormatter formatter(QStringLiteral("MMM d h:mm a"));
    return (comment.userIsOwner ? QStringLiteral("Sent to ") : QStringLiteral("Sent by "))
        + chatPartnerName.value_or(QStringLiteral("chat partner")) + QStringLiteral(" on ")
        + formatter.string(comment.updatedDate);
}

// ---- Loading again

void ChatViewController::refreshTableViewContent()
{
    if (!m_conversation) {
        if (pullUpControl)
            pullUpControl->endRefreshing();
        return;
    }
    QPointer<ChatViewController> self(this);
    const std::shared_ptr<Conversation> requested = m_conversation;
    const quint64 generation = m_threadGeneration;
    APIClient::sharedClient().getComments(
        m_conversation, [self, requested, generation](APIResponse<std::shared_ptr<Conversation>> result) {
            if (!self)
                return;
            // The answer is for the thread it was asked for: once the screen shows another (the tablet's pane
            // points one screen at discussion after discussion), its messages would stand under the other's
            // title and header. The store still takes the discussion's messages.
            if (self->m_threadGeneration != generation || !self->showsDiscussion(requested)) {
                if (result.isSuccess() && result.value())
                    ConversationsManager::SharedManager().updateConversation(result.value());
                if (self->pullUpControl)
                    self->pullUpControl->endRefreshing();
                return;
            }
            if (result.isSuccess() && result.value()) {
                const QList<std::shared_ptr<Comment>> before = self->m_rows;
                ConversationsManager::SharedManager().updateConversation(result.value());
                self->setConversation(result.value());
                self->keepMessagesOnTheirWay(before);
                self->markArrivedMessagesRead(before);
                self->tableView->reloadData();
                self->scrollTableViewToBottom(false);
            }
            if (self->pullUpControl)
                self->pullUpControl->endRefreshing();
        });
}

void ChatViewController::showReloadedConversation(std::shared_ptr<Conversation> reloaded)
{
    if (!reloaded || !m_conversation || reloaded == m_conversation || reloaded->objectId() != m_conversation->objectId()
        || m_sendingMessage)
        return;
    setConversation(std::move(reloaded));
    if (!tableView)
        return;
    tableView->reloadData();
    scrollTableViewToBottom(false);
}

void ChatViewController::newCommentForMessageViaPushNotification(const platform::Notification& notification)
{
    namespace Key = Constants::NotificationKey::NewCommentForMessageViaPushNotification;
    const std::optional<qint64> identifier = pushedIdentifier(notification, Key::MessageID);
    if (identifier && m_conversation && m_conversation->objectId() == QString::number(*identifier))
        refreshTableViewContent();
}

void ChatViewController::messageDeletedViaPushNotification(const platform::Notification& notification)
{
    namespace Key = Constants::NotificationKey::MessageDeletedViaPushNotification;
    const std::optional<qint64> identifier = pushedIdentifier(notification, Key::MessageID);
    if (identifier && m_conversation && m_conversation->objectId() == QString::number(*identifier))
        backButtonTapped();
}

void ChatViewController::keyboardWillChangeFrame(const platform::Notification& notification)
{
    const QVariant duration = notification.userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = notification.userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = notification.userInfo.value(platform::Keyboard::frameEndKey);
    if (!duration.isValid() || !curve.isValid() || !end.isValid())
        return;
    if (!m_inputBar)
        return;
    const QRectF frame = end.toRectF();
    textInputContainerBottom = frame.top() >= DeviceManager::sharedInstance().screenHeight() ? 0 : frame.height();
    QPointer<ChatViewController> self(this);
    platform::animate(
        duration.toDouble(), 0, platform::AnimationOptions::fromCurveValue(curve.toInt()),
        [self] {
            if (self)
                self->viewDidLayoutSubviews();
        },
        [self](bool) {
            if (self)
                self->scrollTableViewToBottom(true);
        });
}

void ChatViewController::willMove(platform::ViewController* parent)
{
    if (!parent)
        keepTypedText();
    VeltmoorViewController::willMove(parent);
}

QString ChatViewController::shownThreadKey() const
{
    if (m_conversation)
        return ConversationsManager::threadKey(*m_conversation);
    if (context && chatPartner)
        return ConversationsManager::threadKey(*context, *chatPartner);
    return {};
}

void ChatViewController::keepTypedText(const QString& thread)
{
    if (!messageInputTextView)
        return;
    const QString key = thread.isEmpty() ? shownThreadKey() : thread;
    const QString text = messageInputTextView->text();
    if (key.isEmpty() || blank(text))
        return;
    ConversationsManager::SharedManager().keepUnsentText(key, text);
    messageInputTextView->setText(QString());
    textViewDidChange(messageInputTextView);
}

void ChatViewController::backButtonTapped()
{
    // Nothing typed is lost: it waits in the store, and the thread shows it again when it is opened.
    keepTypedText();
    platform::NavigationController* navigation = navigationController();
    if (backToOpener) {
        if (messageInputTextView)
            messageInputTextView->resignFirstResponder();
        if (backToOpener())
            return;
    }
    if (presentedFromSharingView) {
        if (messageInputTextView)
            messageInputTextView->resignFirstResponder();
        if (navigation)
            navigation->dismiss(true);
    }
    if (!navigation)
        return;
    for (platform::ViewController* screen : navigation->viewControllers()) {
        if (screen != this && qobject_cast<MessagesViewController*>(screen)) {
            navigation->popToViewController(screen, true);
            return;
        }
    }
    if (navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
}

// ---- Composing

void ChatViewController::textViewDidBeginEditing(platform::TextView*)
{
    if (messagePlaceholderLabel)
        messagePlaceholderLabel->setHidden(true);
}

void ChatViewController::textViewDidEndEditing(platform::TextView* textView)
{
    if (messagePlaceholderLabel)
        messagePlaceholderLabel->setHidden(!textView->text().isEmpty());
}

void ChatViewController::textViewDidChange(platform::TextView* textView)
{
    updateSendButtonLook();
    const QFont font = textView->font();
    const double lineHeight = QFontMetricsF(font).lineSpacing();
    if (lineHeight <= 0 || !messagePlaceholderLabel)
        return;
    messagePlaceholderLabel->setHidden(!textView->text().isEmpty() || textView->isFirstResponder());
    const double width = textView->frame().width();
    const double fitting = textView->sizeThatFits(QSizeF(width, std::numeric_limits<double>::max())).height();
    const double lines = fitting / lineHeight;
    if (lines < maximumInputLines) {
        textView->setScrollEnabled(false);
        textInputTextViewHeight = std::max(36.0, std::ceil(fitting));
        viewDidLayoutSubviews();
    } else {
        textView->setScrollEnabled(true);
    }
    scrollTableViewToBottom(true);
}

bool ChatViewController::textViewShouldChangeText(platform::TextView*, platform::TextRange, const QString&)
{
    // A line break comes from Shift+Return (Return sends) or with pasted text: both keep it.
    return true;
}

bool ChatViewController::textViewShouldTakeReturn(platform::TextView* textView, bool)
{
    if (textView != messageInputTextView.data())
        return false;
    // Nothing to send: Return does nothing, where SEND on an empty first message would share the subject
    // without words; and the reply stays as typed while one is on its way.
    if (blank(textView->text()) || m_sendingMessage)
        return true;
    sendButtonTapped();
    return true;
}

template<class T> platform::Error ChatViewController::sendError(const APIResponse<T>& result)
{
    return result.isSuccess() ? APIClient::couldNotParseError(QJsonValue()) : result.error();
}

void ChatViewController::sendButtonTapped()
{
    if (currentlyOffline()) {
        Constants::NoConnectivityAlert()->present(true);
        return;
    }
    if (m_sendingMessage)
        return;
    // A message of spaces and line breaks says nothing: a reply of them is not sent, and a first
    // message of them shares the listing or building without words.
    const QString text = blank(messageInputTextView->text()) ? QString() : messageInputTextView->text();
    QPointer<ChatViewController> self(this);
    std::shared_ptr<Comment> comment;
    const std::shared_ptr<User> sender = UserManager::sharedManager().currentUser();
    const QString senderId = sender ? sender->objectId() : QString();
    if (m_conversation) {
        if (text.isEmpty()) {
            // The blanks are not kept either: the next message would go out indented by them.
            if (!messageInputTextView->text().isEmpty()) {
                messageInputTextView->setText(QString());
                textViewDidChange(messageInputTextView);
            }
            return;
        }
        m_sendingMessage = true;
        comment = Comment::local(text);
        addSentMessageToUI(comment);
        const std::shared_ptr<Conversation> discussion = m_conversation;
        // The answer belongs to the discussion and to the user whether or not the thread is still on
        // screen when it comes: the store hears of an accepted reply, and a refused one is told and its
        // text kept for the thread.
        APIClient::sharedClient().postComment(discussion, text,
            [self, comment, text, discussion, senderId](APIResponse<std::shared_ptr<Comment>> result) {
                const bool shown = self && self->showsDiscussion(discussion);
                if (self)
                    self->m_sendingMessage = false;
                if (!result.isSuccess() || !result.value()) {
                    if (shown)
                        self->sendFailed(comment, text, sendError(result));
                    else
                        sendFailedOffScreen(
                            ConversationsManager::threadKey(*discussion), text, senderId, sendError(result));
                    return;
                }
                // The bubble becomes the server's message, id included, so it can be deleted. A push or a load
                // that came while it was on its way may show that message already (by the service's id): then
                // the bubble goes, and the message shows once.
                *comment = *result.value();
                if (shown) {
                    if (self->showsMessageOtherThan(comment))
                        self->removeSentMessageFromUI(comment);
                    else if (const qsizetype row = self->m_rows.indexOf(comment); row >= 0 && self->tableView)
                        self->tableView->reloadRows({ IndexPath { 0, int(row) } }, RowAnimation::none);
                }
                ConversationsManager::SharedManager().addCommentToConversation(comment, discussion);
                discussion->updatedDate = platform::Clock::now().toUTC();
                if (shown)
                    discussion->comments = self->m_rows;
                // Also when the bubble is not (or not yet) a row: the discussion holds the accepted message.
                if (discussion->comments
                    && std::none_of(discussion->comments->begin(), discussion->comments->end(),
                        [&](const auto& held) { return held == comment || (held->id && held->id == comment->id); }))
                    discussion->comments->append(comment);
            });
    } else {
        // A new discussion needs its subject and partner; the typed text stays meanwhile.
        if (!context || !chatPartner)
            return;
        const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
        if (!user) {
            ViewControllerExtension::loginPrompt(this);
            return;
        }
        m_sendingMessage = true;
        comment = Comment::local(text);
        if (m_isFirstMessage)
            hideCCBarAndAddMessageToTable(comment);
        else
            addSentMessageToUI(comment);
        const bool isProperty = context->contextType() == ContextType::Property;
        const std::shared_ptr<MessageContext> subject = context;
        const QString thread = ConversationsManager::threadKey(*context, *chatPartner);
        auto completion
            = [self, comment, text, subject, thread, senderId](APIResponse<std::shared_ptr<Conversation>> result) {
                  // Still on screen: the screen shows the same new discussion it was sent from.
                  const bool shown = self && !self->m_conversation && self->context == subject && self->chatPartner
                      && ConversationsManager::threadKey(*subject, *self->chatPartner) == thread;
                  if (self)
                      self->m_sendingMessage = false;
                  if (!result.isSuccess() || !result.value()) {
                      if (shown)
                          self->sendFailed(comment, text, sendError(result));
                      else
                          sendFailedOffScreen(thread, text, senderId, sendError(result));
                      return;
                  }
                  if (!shown) {
                      // The store learns of the new discussion as it would from the screen.
                      const std::shared_ptr<Conversation> started = result.value();
                      started->addDummyCommentIfNecessary();
                      ConversationsManager::SharedManager().addConversation(started);
                      return;
                  }
                  // From now on a send is a reply. The rows become the new discussion's messages at once, so no
                  // later row is inserted into a table that still shows the old ones.
                  if (!self->m_rows.contains(comment))
                      self->m_withdrawn.append(comment);
                  self->setConversation(result.value());
                  self->m_conversation->comments = self->m_rows;
                  ConversationsManager::SharedManager().addConversation(self->m_conversation);
                  if (self->tableView) {
                      self->tableView->reloadData();
                      self->scrollTableViewToBottom(false);
                  }
                  if (text.isEmpty() && iPhone())
                      self->backButtonTapped();
              };
        if (UserManager::sharedManager().currentUserRole() == Role::Broker)
            APIClient::sharedClient().shareWithClient(context->objectId(), user->objectId(), text, chatPartner->email, false,
                isProperty, m_ccSender, completion);
        else
            APIClient::sharedClient().shareWithAgent(context->objectId(), text, chatPartner->email, isProperty, completion);
    }
    messageInputTextView->setText(QString());
    textViewDidChange(messageInputTextView);
}

void ChatViewController::sendFailedOffScreen(
    const QString& thread, const QString& text, const QString& senderId, const platform::Error& error)
{
    // Someone else signed in meanwhile: the message and its failure are not theirs to see.
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user || user->objectId() != senderId)
        return;
    ConversationsManager::SharedManager().keepUnsentText(thread, text);
    AlertController* alert = Constants::FailureAlert(error);
    // The service's reason, when it gave one, says why; the user also hears where the text waits.
    const std::optional<QString> reason = APIClient::refusalReason(error);
    alert->setMessage(reason ? reason->toUpper() + QStringLiteral(". YOUR MESSAGE WAITS IN ITS DISCUSSION")
                             : QStringLiteral("YOUR MESSAGE WAS NOT SENT. IT WAITS IN ITS DISCUSSION"));
    alert->present(true);
}

bool ChatViewController::showsDiscussion(const std::shared_ptr<Conversation>& discussion) const
{
    if (!m_conversation || !discussion)
        return false;
    return m_conversation == discussion
        || (!discussion->objectId().isEmpty() && m_conversation->objectId() == discussion->objectId());
}

bool ChatViewController::showsMessageOtherThan(const std::shared_ptr<Comment>& comment) const
{
    if (!comment || !comment->id)
        return false;
    return std::any_of(m_rows.begin(), m_rows.end(),
        [&](const std::shared_ptr<Comment>& row) { return row != comment && row->id == comment->id; });
}

void ChatViewController::keepMessagesOnTheirWay(const QList<std::shared_ptr<Comment>>& before)
{
    // The messages loaded are the service's; a bubble of the user's still on its way (no id yet) is not among
    // them and stays, last, until its answer says which of them it is.
    for (const std::shared_ptr<Comment>& row : before)
        if (row && !row->id && !row->isDummy && row->userIsOwner && !m_rows.contains(row))
            m_rows.append(row);
}

void ChatViewController::markArrivedMessagesRead(const QList<std::shared_ptr<Comment>>& before)
{
    if (!m_onScreen || !m_conversation || !m_conversation->conversationID)
        return;
    // A message of the other party's that the thread shows now and did not before was shown to the user: the
    // discussion is read, on the service too, whatever the record said (it was read before the message came).
    const bool arrived = std::any_of(m_rows.begin(), m_rows.end(), [&](const std::shared_ptr<Comment>& row) {
        return row && row->id && !row->userIsOwner
            && std::none_of(before.begin(), before.end(), [&](const auto& shown) { return shown && shown->id == row->id; });
    });
    if (!arrived)
        return;
    m_conversation->read = true;
    ConversationsManager::SharedManager().markConversationRead(m_conversation->objectId());
    APIClient::sharedClient().markConversationAsRead(m_conversation->objectId(), [](APIResponse<bool>) {});
}

void ChatViewController::restoreText(const QString& text)
{
    if (text.isEmpty() || !messageInputTextView)
        return;
    // The failed text goes back first; whatever was typed since follows on its own line.
    const QString typed = messageInputTextView->text();
    messageInputTextView->setText(typed.isEmpty() ? text : text + u'\n' + typed);
    textViewDidChange(messageInputTextView);
}

void ChatViewController::sendFailed(const std::shared_ptr<Comment>& comment, const QString& text, const platform::Error& error)
{
    if (m_rows.contains(comment))
        removeSentMessageFromUI(comment);
    else
        m_withdrawn.append(comment);
    restoreText(text);
    Constants::FailureAlert(error)->present(true);
}

void ChatViewController::addSentMessageToUI(const std::shared_ptr<Comment>& comment)
{
    if (comment->body.isEmpty())
        return;
    ChatCell* last = nullptr;
    if (!m_rows.isEmpty() && tableView)
        last = dynamic_cast<ChatCell*>(tableView->cellForRow(IndexPath { 0, int(m_rows.size() - 1) }));
    if (last)
        last->chatBubbleCornerImage->setHidden(true);
    if (last && m_rows.last()->userIsOwner == comment->userIsOwner) {
        QPointer<ChatViewController> self(this);
        QPointer<ChatCell> cell(last);
        last->updateToHideIcon([self, cell, comment, generation = m_threadGeneration](bool) {
            if (!self || self->m_threadGeneration != generation)
                return;
            if (cell)
                cell->bubbleBottomInsetActive = false;
            self->addCommentToTableView(comment);
            if (cell)
                cell->bubbleBottomInsetActive = true;
        });
        return;
    }
    addCommentToTableView(comment);
}

void ChatViewController::addCommentToTableView(const std::shared_ptr<Comment>& comment)
{
    // A send that failed (or was answered) while its bubble waited behind an animation adds nothing,
    // and the bubble that made room for it takes its face back.
    if (m_withdrawn.removeAll(comment) > 0 || showsMessageOtherThan(comment)) {
        restoreLastBubble();
        return;
    }
    m_rows.append(comment);
    if (!tableView)
        return;
    const IndexPath path { 0, int(m_rows.size() - 1) };
    tableView->beginUpdates();
    tableView->insertRows({ path }, RowAnimation::bottom);
    tableView->endUpdates();
    tableView->scrollToRow(path, ScrollPosition::bottom, true);
}

void ChatViewController::removeSentMessageFromUI(const std::shared_ptr<Comment>& comment)
{
    const qsizetype row = m_rows.lastIndexOf(comment);
    if (row < 0)
        return;
    m_rows.removeAt(row);
    if (!tableView)
        return;
    tableView->beginUpdates();
    tableView->deleteRows({ IndexPath { 0, int(row) } }, RowAnimation::automatic);
    tableView->endUpdates();
    // The bubble before a withdrawn last one hid its face to make room: it is the last again.
    if (row == m_rows.size())
        restoreLastBubble();
}

void ChatViewController::restoreLastBubble()
{
    if (m_rows.isEmpty() || !tableView || tableView->numberOfSections() == 0
        || tableView->numberOfRows(0) != m_rows.size())
        return;
    tableView->reloadRows({ IndexPath { 0, int(m_rows.size() - 1) } }, RowAnimation::none);
}

void ChatViewController::hideCCBarAndAddMessageToTable(const std::shared_ptr<Comment>& comment)
{
    QPointer<ChatViewController> self(this);
    platform::animate(
        0.3,
        [self] {
            if (self && self->ccContainer)
                self->ccContainer->setAlpha(0);
        },
        [self, comment, generation = m_threadGeneration](bool) {
            if (!self || self->m_threadGeneration != generation)
                return;
            self->hideCCBar();
            self->addSentMessageToUI(comment);
        });
}

void ChatViewController::hideCCBar()
{
    m_ccBarShown = false;
    ccContainerHeight = 0;
    if (ccContainer)
        ccContainer->setHidden(true);
    m_isFirstMessage = false;
    viewDidLayoutSubviews();
}

void ChatViewController::ccButtonTapped()
{
    m_ccSender = !m_ccSender;
    QPointer<platform::ImageView> check = ccCheckmark;
    platform::animate(0.5, [check] {
        if (!check)
            return;
        check->setHighlighted(!check->isHighlighted());
        check->layoutIfNeeded();
    });
}

void ChatViewController::headerButtonTapped()
{
    std::shared_ptr<MessageContext> subject = m_conversation ? m_conversation->subjectContext() : nullptr;
    if (!subject)
        subject = context;
    if (!subject)
        return;
    if (iPhone()) {
        platform::ViewController* screen = subject->relatedViewController();
        auto* detail = dynamic_cast<BaseListingDetailViewController*>(screen);
        if (!detail || !navigationController()) {
            delete screen;
            return;
        }
        detail->enableReportWizard = enableReportWizard;
        navigationController()->pushViewController(detail, true);
        return;
    }
    if (auto* listing = dynamic_cast<PropertyMessageContext*>(subject.get());
        listing && subject->contextType() == ContextType::Property) {
        NavigationManager::sharedInstance().willNavigateToProperty(listing->property(), true);
        return;
    }
    bool ok = false;
    const int number = subject->objectId().toInt(&ok, 10);
    if (ok && subject->contextType() == ContextType::Building)
        NavigationManager::sharedInstance().willNavigateToBuilding(number, true);
}

// ---- Deleting

void ChatViewController::sentMessageTapped(platform::GestureRecognizer& sender)
{
    if (!tableView)
        return;
    const std::optional<IndexPath> path = tableView->indexPathForView(sender.view());
    if (path && path->row >= 0 && path->row < m_rows.size())
        promptToDeleteMessageAtIndexPath(*path);
}

void ChatViewController::promptToDeleteMessageAtIndexPath(const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_rows.size())
        return;
    // A message the server has not numbered (being sent, or the synthetic first one) cannot be deleted.
    if (!m_rows.at(indexPath.row)->id)
        return;
    auto* alert = new AlertController(QStringLiteral("Delete message?"), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    alert->setActionLayout(ActionLayout::automatic);
    QPointer<ChatViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("YES"), AlertActionStyle::normal, [self, indexPath](AlertAction&) {
        if (self)
            self->deleteMessageAtIndexPath(indexPath);
    }));
    const auto keep = std::make_shared<AlertAction>(QStringLiteral("NO"), AlertActionStyle::preferred);
    alert->addAction(keep);
    // Escape keeps the message, as Return does.
    alert->setCancelAction(keep);
    alert->present(true);
}

void ChatViewController::deleteMessageAtIndexPath(const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_rows.size())
        return;
    const std::optional<qint64> id = m_rows.at(indexPath.row)->id;
    if (!id)
        return;
    QPointer<ChatViewController> self(this);
    const std::shared_ptr<Conversation> discussion = m_conversation;
    APIClient::sharedClient().deleteMessage(*id, [self, id, discussion](APIResponse<bool> result) {
        if (!self || !self->showsDiscussion(discussion)) {
            // The thread left the screen: the discussion still loses the deleted message, so the
            // discussions list never shows it as the last one. The store's record of it is the one to
            // change: a reload since the tap may have put a newer record there.
            if (result.isSuccess() && discussion) {
                ConversationsManager& store = ConversationsManager::SharedManager();
                std::shared_ptr<Conversation> held = discussion;
                if (const auto& list = store.conversations(); list && !discussion->objectId().isEmpty()) {
                    for (const auto& record : *list) {
                        if (record->objectId() == discussion->objectId()) {
                            held = record;
                            break;
                        }
                    }
                }
                for (const auto& record : { discussion, held }) {
                    if (record->comments)
                        record->comments->removeIf([&](const auto& comment) { return comment->id == id; });
                }
                store.updateConversation(held);
            }
            return;
        }
        if (!result.isSuccess()) {
            Constants::FailureAlert(result.error())->present(true);
            return;
        }
        // The message with that id, wherever rows moved it while the request was out.
        const qsizetype removed = self->m_rows.removeIf([&](const auto& comment) { return comment->id == id; });
        if (removed == 0)
            return;
        if (self->m_conversation) {
            self->m_conversation->comments = self->m_rows;
            // The lists of discussions beside the thread (the tablet's pane) show a discussion's last
            // message: they hear of the one that went, as of one that came.
            ConversationsManager::SharedManager().updateConversation(self->m_conversation);
        }
        if (self->tableView)
            self->tableView->reloadData();
    });
}

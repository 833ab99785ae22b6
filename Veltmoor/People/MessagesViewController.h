#pragma once

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
class GestureRecognizer;
} // namespace platform

// The inbox: the signed-in user's discussions held by the store, narrowed to one listing or building
// (`context`), to one contact (`selectedContact`), or both. A row opens the thread: pushed on the phone,
// in the thread pane on the tablet. Typing in the search bar lists the user's contacts over the rows;
// picking one narrows the inbox to the discussions with that person.
class MessagesViewController : public VeltmoorViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public platform::SearchBarDelegate,
                               public EmptyScreenButtonDelegate,
                               public platform::CoachMarksControllerDataSource
{
    Q_OBJECT

public:
    static constexpr double searchOverlayFadeDuration = 0.25;
    static constexpr double contactsTableFadeDuration = 0.4;
    static constexpr double emptyScreenFadeDuration = 0.5;
    static constexpr double unreadMarkerFadeDuration = 0.15;
    static constexpr double loadingFooterHeight = 50;
    static constexpr double suggestionsEdgeHeight = 8;
    // While a contact is picked the search bar keeps showing its name above an empty state.
    static constexpr double emptyScreenContactOffset = 44;

    explicit MessagesViewController(QObject* parent = nullptr);
    ~MessagesViewController() override;

    // The inbox of the scene taken out of its navigation stack, for a screen that pushes it on its own
    // stack; released on the next turn of the main thread unless given a place by then.
    static MessagesViewController* instantiateWithoutNavigation();

    // ---- Set by the screen that opens the inbox
    // A list not tied to one listing or building (and every list on the tablet): no floating button.
    bool allMessages = false;
    // The listing or building whose discussions are listed; none lists them all.
    std::shared_ptr<MessageContext> context;
    // The screen that opened the inbox: decides its back button and how it closes.
    QPointer<platform::ViewController> parentVC;
    // Tablet: the first discussion opens in the thread pane as the list next appears or fills, once: set by
    // a road that chose that discussion (a listing's share sheet's bubble narrows the list to the discussion
    // with one person about one listing). No other appearance, load or push opens a discussion.
    bool shouldAutomaticallyOpenFirstChat = false;
    // Only the discussions with this person are listed.
    std::optional<ShortContact> selectedContact;

    // ---- State
    bool noConnection = false;
    // Tablet: the discussion the thread pane shows.
    std::shared_ptr<Conversation> selectedMessage;
    QList<std::shared_ptr<Conversation>> displayedMessages;
    QString searchText;
    bool allContactsFetched = false;
    QList<ShortContact> allContacts;
    QList<ShortContact> displayedContacts;
    // Offsets from the bottom of the screen, in points.
    double tableBottomConstraint = 0;
    double stackViewBottomConstraint = 0;
    double contactsTableViewBottomConstraint = 0;

    // ---- Views
    platform::TableView* conversationsTable() const { return m_conversationsTable; }
    platform::TableView* contactsTableView() const { return m_contactsTableView; }
    platform::View* suggestionsEdge() const { return m_suggestionsEdge; }
    SearchBar* searchBar() const { return m_searchBar; }
    platform::View* transParentView() const { return m_transParentView; }
    CircleButton* recommendButton() const { return m_recommendButton; }
    platform::Label* recommendButtonLabel() const { return m_recommendButtonLabel; }
    platform::Label* navBarTitleLabel() const { return m_navBarTitleLabel; }
    LoadingFooter* loadingSpinner() const { return m_loadingSpinner; }
    EmptyScreen* emptyScreen() const { return m_emptyScreen; }
    // Over the rows while the last load of the discussions failed: they are as an earlier load left them.
    platform::Label* staleListLabel() const { return m_staleListLabel; }
    CoachMarksController* coachMarksController() const { return m_coachMarksController.get(); }

    // ---- The list
    // Narrows the rows again from the store; on the tablet the chosen row follows the thread beside the list.
    void filterMessagesForContact(const std::optional<ShortContact>& contact);
    // Shows or hides the stale list's words after the store's last load.
    void updateStaleListLabel();
    void displayChatForSelectedMessage(
        const std::shared_ptr<Conversation>& message, const std::optional<platform::IndexPath>& atIndexPath = std::nullopt);
    std::shared_ptr<Conversation> removeConversationAt(const platform::IndexPath& indexPath);
    void newCommentForMessageViaPushNotification(const platform::Notification& notification);
    void messageDeletedViaPushNotification(const platform::Notification& notification);
    void keyboardWillChangeFrame(const platform::Notification& notification);
    int supportedInterfaceOrientations() const;

    // ---- The contact search
    void getContacts();
    QList<ShortContact> filteredContacts() const;
    // A text typed that finds no contact: the suggestions say so in one row, rather than leaving the
    // faded list with nothing on it.
    bool typedTextFindsNobody() const;
    void syncSearchBar();
    void beginSearch();
    // The veil over the inbox and the contacts' drop-down of a search, faded in.
    void showSearchVeil();
    bool searchVeilShown() const;
    void endSearch(const std::optional<ShortContact>& contact);
    void endSearchWithoutReload();
    void contactsTableViewTapped(platform::GestureRecognizer& recognizer);
    // First name, a space and last name, without the blanks around.
    static QString displayName(const ShortContact& contact);

    // ---- Empty states, exits and the rest
    void showEmptyScreen(EmptyScreenType type);
    // Where the empty state stands: the whole screen, or below the contact's header when one is chosen.
    QRectF emptyScreenFrame();
    void hideEmptyScreen(EmptyScreenType type, bool hideAny = false);
    void buttonTapped(EmptyScreen* screen) override;
    // On the next turn of the main thread: the clients or agents list, in share mode unless
    // `withoutShareMode`.
    void gotoMyClients(bool withoutShareMode = false);
    void handleGoToMyClients(QObject* sender = nullptr);
    void unwindFromSendingMessage();
    using platform::ViewController::dismiss;
    void dismiss(QObject* sender);
    void dismissToPropertiesTable();
    void dismissToTagsView();
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;
    void showBottomSpinner();
    void removeBottomSpinner();
    void profileImageLoadedCallback(const std::shared_ptr<Conversation>& conversation);
    // The inbox's coach-mark source: it has none of its own yet.
    // The overlay's source: the tour is switched off here, so it has no steps.
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;

    // ---- Tables
    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    QList<platform::SwipeAction> trailingSwipeActions(platform::TableView* table, const platform::IndexPath& path) override;

    // ---- Search bar
    bool searchBarShouldBeginEditing(platform::SearchBar* bar) override;
    void searchBarTextDidChange(platform::SearchBar* bar, const QString& text) override;
    void searchBarSearchButtonClicked(platform::SearchBar* bar) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setUpNotifications();
    void configureRecommendButton();
    void setUpTransparentOverlay();
    void configureNavBar();
    void configureTableView();
    void configureSearchBar();
    void configureOnboarding();
    int conversationsTableViewRowsInSection(int section) const;
    platform::TableViewCell* conversationsTableViewCellForRowAt(const platform::IndexPath& path);
    void conversationsTableViewDidSelectRowAt(const platform::IndexPath& path);
    int contactsTableViewRowsInSection(int section) const;
    platform::TableViewCell* contactsTableViewCellForRowAt(const platform::IndexPath& path);
    void contactsTableViewDidSelectRowAt(const platform::IndexPath& path);
    void fadeOutSearch();
    // The swipe's question ("Delete this discussion?"), whose DELETE deletes the row's discussion.
    void askBeforeDeleting(const platform::IndexPath& path);
    void swipeDelete(const platform::IndexPath& path);

    QPointer<platform::TableView> m_conversationsTable;
    QPointer<platform::TableView> m_contactsTableView;
    QPointer<SearchBar> m_searchBar;
    QPointer<platform::View> m_transParentView;
    // The shade under the last suggestion: the list ends as a drop-down over the faded discussions.
    QPointer<platform::View> m_suggestionsEdge;
    std::shared_ptr<platform::GradientLayer> m_suggestionsShade;
    QPointer<platform::View> m_recommendContainer;
    QPointer<CircleButton> m_recommendButton;
    QPointer<platform::Label> m_recommendButtonLabel;
    QPointer<platform::Label> m_navBarTitleLabel;
    QPointer<platform::BarButtonItem> m_closeButton;
    QPointer<LoadingFooter> m_loadingSpinner;
    QPointer<EmptyScreen> m_emptyScreen;
    QPointer<platform::Label> m_staleListLabel;
    std::unique_ptr<CoachMarksController> m_coachMarksController;
    std::vector<platform::ObserverToken> m_observers;
    platform::ObserverToken m_keyboardObserver;
};

#pragma once

#include <QSet>

#include "platform/ui/Delegate.h"
#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/Network/APIResponse.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/ClientGroup.h"
#include "Veltmoor/People/ClientSelectionDelegate.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
class Window;
} // namespace platform

// The people of the signed-in user: an agent's clients, a client's agents, in alphabetical sections
// ("#" and "A" to "Z") narrowed by a search text and, for an agent, by the client groups switched on.
// It is the directory opened from the account panel (a row opens the person's card) and the first
// step of a new discussion about a listing or a building (share mode: a row opens the discussion with
// that person). An agent removes a client by swiping the row.
class VeltmoorUserListViewController : public VeltmoorViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate,
                                       public platform::SearchBarDelegate,
                                       public EmptyScreenButtonDelegate,
                                       public platform::CoachMarksControllerDataSource
{
    Q_OBJECT

public:
    // The kind of people a load asks for.
    enum class ContactType { agent, client };
    // Contacts by section title, each section in display order.
    using Contacts = QList<std::shared_ptr<VeltmoorContact>>;
    using SectionTable = QMap<QString, Contacts>;

    static constexpr double rowHeight = 56;
    static constexpr double loadingFooterHeight = 50;
    static constexpr double emptyScreenFadeDuration = 0.5;
    static constexpr double searchOverlayFadeDuration = 0.25;
    static constexpr double highlightSeconds = 1.0;
    // The swipe hint moves the first row this far left and back.
    static constexpr double swipeHintDistance = 25;

    explicit VeltmoorUserListViewController(QObject* parent = nullptr);
    ~VeltmoorUserListViewController() override;

    // ---- Set by the screen that opens the list
    QPointer<platform::ViewController> parentVC;
    // True: the back control closes the whole stack at once behind a fade of the window.
    bool shouldPerformFadeDismiss = true;
    // Lists the contacts to start a discussion about `context` with.
    bool shareMode = false;
    std::shared_ptr<MessageContext> context;
    // Replaces the role's title when set.
    std::optional<QString> titleText;
    // A contact to scroll to and highlight after the next load with contacts, by name or by e-mail.
    std::optional<QString> scrollToName;
    std::optional<QString> scrollToEmail;
    // In picker mode the chosen client goes here first; not owned (the picker's opener outlives it).
    platform::DelegateRef<ClientSelectionDelegate> clientSelectionDelegate;

    // ---- State
    Contacts allContacts;
    SectionTable masterTableData;
    SectionTable dataFilteredByQuery;
    SectionTable dataFilteredByGroup;
    SectionTable displayedTableData;
    QString query;
    QStringList activeSections;
    QStringList sectionTitlesByIndex;
    QHash<qint64, bool> groupDisplayStateByID;
    QHash<qint64, ClientGroup> clientGroupsByIdentifier;
    QHash<qint64, int> groupMembershipCount;
    bool groupMembershipsCounted = false;
    // Contacts without a group the list knows pass the group filter while this holds.
    bool shouldDisplayUngroupedContacts = true;
    // The next appearance reloads from the service.
    bool refreshData = true;
    bool isWaitingForContacts = false;
    // Some answer to a contacts request has arrived (an empty one too): the network's return and the
    // app's activation no longer reload.
    bool didLoadContacts = false;

    // ---- Loading, sections and removal
    void refresh();
    void getContactGroups();
    void getContacts(ContactType type);
    void getClients() { getContacts(ContactType::client); }
    void getAgents() { getContacts(ContactType::agent); }
    // An agent's directory asks, one at a time, about each client who invited the agent and waits for an
    // answer: ACCEPT makes them a client, REFUSE ends the invitation, CANCEL leaves it waiting.
    void getClientRequests();
    void askAboutNextRequest();
    void answerRequest(const std::shared_ptr<VeltmoorContact>& request, bool accept);
    // Without an answer, arranges the contacts already held again.
    void getContactsCompletionHandler(const APIResponse<Contacts>* response = nullptr);
    void reloadMasterTableData();
    // The contacts of one section in name order; with a removed contact, also takes it out of allContacts.
    Contacts getAllNameMatches(const QString& title, const VeltmoorContact* removedContact = nullptr);
    void resetContactsGroupDisplayStatus();
    void updateGroupMembershipCounts();
    void showEmptyScreen(EmptyScreenType type);
    void hideEmptyScreen();
    // Removes the client on the service, then on the screen; a refusal keeps the row and says so.
    void deleteContact(const std::shared_ptr<VeltmoorContact>& contact, const platform::IndexPath& indexPath);
    void deleteLocalContact(const std::shared_ptr<VeltmoorContact>& contact, const platform::IndexPath& indexPath);
    void updateMasterTableDataForRemovedContact(const VeltmoorContact& contact);
    // The section a name is listed under: its upper-cased first character when that is "A" to "Z", else "#".
    static QString sectionTitle(const QString& displayName);

    // ---- Search, group filter and scroll to a name
    void filterDataByQuery(const QString& text);
    void filterDataByGroup();
    // The contacts of `a` that `b` holds too, section by section; also sets sectionTitlesByIndex.
    SectionTable determineIntersection(const SectionTable& a, const SectionTable& b);
    // What the table shows, rebuilt from the two filters (the group filter for an agent only).
    void refreshDisplayedData();
    // The search text as typed: filters at once and reloads the table.
    void applySearchText(const QString& text);
    // Ends the search editing; a tap on a row seen through the overlay then opens that row.
    void transParentViewTapped(platform::GestureRecognizer* tap = nullptr);
    std::optional<platform::IndexPath> getIndexPathForName() const;
    void doScrollToName();
    void timerHandler(const platform::IndexPath& path);

    // ---- Rows and navigation
    // The contact shown at the row, if any.
    std::shared_ptr<VeltmoorContact> contactAt(const platform::IndexPath& path) const;
    // The row that shows the contact of that number now, if any.
    std::optional<platform::IndexPath> indexPathOf(const QString& contactId) const;
    // Whether the row offers the removal: an agent's rows outside share mode only.
    bool rowsCanBeRemoved() const;
    void bounceFirstCell();
    void handleAddClient(QObject* sender = nullptr);
    void presentGroupsView();
    void backbutton();
    void returnToConversations();
    // Closes the list: pops it on the phone, brings back the previous pane on the tablet.
    void dismissList();
    void launchChat(const std::shared_ptr<VeltmoorContact>& contact);
    void openChatView(const ShortContact& contact, std::shared_ptr<Conversation> conversation = nullptr);
    void viewClientDetail(const std::shared_ptr<VeltmoorContact>& contact);
    void showBottomSpinner();
    void removeBottomSpinner();
    void networkStatusChanged(const platform::Notification* notification = nullptr) override;
    void buttonTapped(EmptyScreen* screen) override;
    // The contact list's coach-mark source: it has none.
    // The overlay's source: the tour is switched off here, so it has no steps.
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;
    // Portrait on the phone, the two landscapes on the tablet.
    int supportedInterfaceOrientations() const;

    // ---- Views
    platform::TableView* clientsTable() const { return m_clientsTable; }
    SearchBar* searchBar() const { return m_searchBar; }
    platform::View* transParentView() const { return m_transParentView; }
    CircleButton* addButton() const { return m_addButton; }
    platform::Label* addButtonLabel() const { return m_addButtonLabel; }
    platform::View* addButtonContainerView() const { return m_addButtonContainerView; }
    LoadingFooter* loadingSpinner() const { return m_loadingSpinner; }
    platform::View* defaultFooter() const { return m_defaultFooter; }
    EmptyScreen* emptyScreen() const { return m_emptyScreen; }
    // "NO CLIENTS FOUND" (an agent's list) or "NO AGENTS FOUND", shown while a search text finds nobody.
    platform::Label* noMatchLabel() const { return m_noMatchLabel; }
    // A client's list: the words for her links that ended since the list last loaded (an agent who removed her,
    // an invitation refused), over the rows until she leaves the list; hidden otherwise.
    platform::Label* linkEndedLabel() const { return m_linkEndedLabel; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::BarButtonItem* groupsButton() const { return m_groupsButton; }
    platform::BarButtonItem* closeButton() const { return m_closeButton; }
    CoachMarksController* coachMarksController() const { return m_coachMarksController.get(); }

    // ---- Table
    int numberOfSections(platform::TableView* table) override;
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    QString titleForHeader(platform::TableView* table, int section) override;
    platform::View* viewForHeader(platform::TableView* table, int section) override;
    qreal heightForHeader(platform::TableView* table, int section) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    QList<platform::SwipeAction> trailingSwipeActions(platform::TableView* table, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;

    // ---- Search bar
    bool searchBarShouldBeginEditing(platform::SearchBar* bar) override;
    bool searchBarShouldEndEditing(platform::SearchBar* bar) override;
    void searchBarTextDidEndEditing(platform::SearchBar* bar) override;
    void searchBarSearchButtonClicked(platform::SearchBar* bar) override;
    void searchBarTextDidChange(platform::SearchBar* bar, const QString& text) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureNavBar();
    void configureTableView();
    void configureSearchBar();
    void configureAddButton();
    void configureOnboarding();
    void fadeOutOverlay(double duration);
    platform::Window* fadeWindow() const;

    QPointer<platform::TableView> m_clientsTable;
    QPointer<SearchBar> m_searchBar;
    QPointer<platform::View> m_transParentView;
    QPointer<CircleButton> m_addButton;
    QPointer<platform::Label> m_addButtonLabel;
    QPointer<platform::View> m_addButtonContainerView;
    QPointer<LoadingFooter> m_loadingSpinner;
    QPointer<platform::View> m_defaultFooter;
    // The height under the last row that keeps it clear of the floating add button: from the button's
    // top to the list's bottom, and a little more.
    double footerHeightUnderAddButton() const;
    QPointer<EmptyScreen> m_emptyScreen;
    QPointer<platform::Label> m_noMatchLabel;
    QPointer<platform::Label> m_linkEndedLabel;
    void sayEndedLinks(const Contacts& agents);
    // The whole screen, or below the words of an ended link while they show.
    QRectF emptyScreenFrame();
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::BarButtonItem> m_groupsButton;
    QPointer<platform::BarButtonItem> m_closeButton;
    std::unique_ptr<CoachMarksController> m_coachMarksController;
    // A discussion is being looked up or was opened over the list: further taps wait until the list
    // is back, so a quick second tap opens no second discussion.
    bool m_openingChat = false;
    // The invitations this list has asked about (or is about to), and those still to ask, in order.
    QSet<QString> m_askedRequests;
    Contacts m_waitingRequests;
    QPointer<platform::ViewController> m_requestQuestion;
};

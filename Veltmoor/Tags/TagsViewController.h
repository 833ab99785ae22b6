#pragma once

#include "platform/core/Error.h"
#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/People/ClientSelectionDelegate.h"
#include "Veltmoor/Search/EntitySortingKey.h"
#include "Veltmoor/Tags/BaseEditTagViewController.h"
#include "Veltmoor/Tags/TagsViewModel.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/LoadingFooter.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TagTableViewCell;
class User;
namespace platform {
class BarButtonItem;
class Label;
class TapGestureRecognizer;
class View;
} // namespace platform

// The user's tags and what carries them, in one table with two panes: the tags in their sections
// (shared with a client first) to choose and search, and once the chosen tags are applied, the listings
// and buildings that carry them, fifty at a time, sortable and selectable, each opening its detail, its
// discussions or its tag editor. The items of the chosen tags can also be sent by mail through the
// service. Opened from the account panel, by the report wizard as a tag picker, and on the tablet by
// the shell, which can narrow the items pane to the items of a tapped map spot.
class TagsViewController : public BaseEditTagViewController,
                           public EmptyScreenButtonDelegate,
                           public TextInputViewControllerDelegate,
                           public ClientSelectionDelegate,
                           public platform::CoachMarksControllerDataSource
{
    Q_OBJECT

    // Made with the screen; it holds the items pane's items, their paging and the page request out.
    std::unique_ptr<TagsViewModel> m_viewModel;
    bool m_selectionCountShown = false;

public:
    enum class CellType { tag, entity };

    static constexpr double pagingDistance = 40;
    static constexpr double loadingFooterHeight = 50;
    static constexpr double titleWidth = 146;
    static constexpr double titleHeight = 33;
    static constexpr double searchEndDuration = 0.4;
    static constexpr double emptyScreenFadeDuration = 0.5;
    static inline const QString placeholderText = QStringLiteral("Type to find a tag");
    static inline const QString shareButtonIdentifier = QStringLiteral("Share Tagged Items Button");

    explicit TagsViewController(QObject* parent = nullptr);
    ~TagsViewController() override;

    // ---- Set by the screen that opens this one
    // The screen that opened this one; closing goes back to it the way it came.
    QPointer<platform::ViewController> parentVC;
    // Set by a screen opened from this one whose changes may touch the tags listed here: the next
    // appearance clears it and fetches the tags again, keeping the choice.
    bool refetchTags = false;
    bool showBottomButton = true;
    // Chosen as soon as the first tag list arrives, then forgotten.
    std::optional<QList<Tag>> preSelectedTags;
    // Gets the chosen tags each time the screen is about to disappear.
    std::function<void(const QList<Tag>&)> selectedTagsClosure;
    QString tagBarTitle = QStringLiteral("My Tags");
    // The tablet shell's map spot: the items pane lists only these (a subset of entities).
    bool annotationDetailMode = false;
    QList<Entity> annotationDetailEntities;

    // ---- State
    bool isWaitingForTagsAPIResponse = false;
    bool allTagsFetched = false;
    bool searchEntered = false;
    bool shouldBeginSearch = false;
    bool viewHasAppeared = false;
    // The retry a failed tag fetch leaves for when the connection returns; it runs once.
    std::function<void()> connectionEstablishedHandler;
    // The received tags by originalName; entries are added or replaced, never removed.
    QHash<QString, Tag> tagsByID;
    QPointer<TextInputViewController> textInputController;
    std::function<void(const QString&, const std::optional<QString>&)> textInputViewControllerSubmissionHandler;

    TagsViewModel* viewModel();
    CellType cellType() const { return m_cellType; }
    // Every assignment (also of the pane shown) switches the chrome and reloads the table from the top.
    void setCellType(CellType type);
    // The ids of the chosen tags, as the mail names them.
    QStringList selectedTagIDs();
    // The items the pane lists: the map spot's while annotationDetailMode, else every loaded item.
    const QList<Entity>& shownEntities() const;

    platform::Label* navBarTitleLabel() const { return m_navBarTitleLabel; }
    platform::BarButtonItem* leftBarButton() const { return m_leftBarButton; }
    platform::BarButtonItem* shareBarButton() const { return m_shareBarButton; }
    LoadingFooter* loadingSpinner() const { return m_loadingSpinner; }
    EmptyScreen* emptyScreen() const { return m_emptyScreen; }
    CoachMarksController* coachMarksController() const { return m_coachMarksController.get(); }
    // The overlay's source: the tour is switched off here, so it has no steps.
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;
    // Portrait on the phone, landscape left and right on the tablet.
    int supportedInterfaceOrientations() const;

    // ---- The frame
    void beginSearch();
    void beginSearchWithoutAnimation();
    void endSearchWith(const QSet<QString>& tagNames);
    void endSearchWithoutAnimationWith(const QSet<QString>& tagNames);
    void tagBubblesContainerTapped(platform::TapGestureRecognizer* recognizer);
    void transparentViewTapped();
    void showEmptyScreen(EmptyScreenType type);
    void hideEmptyScreen(EmptyScreenType type, bool hideAny = false);
    void showNoTagsScreen();
    void showLoadingSpinner(platform::TableView* table);
    void hideLoadingSpinner(platform::TableView* table);
    void dismiss();

    // ---- The tag pane
    void fetchTags(bool keepSelection = false, std::function<void(bool)> completion = {});
    void fetchTagsDidFail(bool keepSelection, const platform::Error& error);
    void toggleTagForSearch(const Tag& tag);
    // The bell of a row: the opposite of the flag the model holds for that tag, at the tap.
    void toggleAlert(const Tag& tag, const platform::IndexPath& path) override;
    void applyButtonTouched(platform::Button* sender) override;
    void clearSearchText() override;
    bool textFieldShouldBeginEditing(platform::TextField* field) override;
    void tagListViewSearch(TagListView* tagListView, const QString& text) override;
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void pullToRefresh() override;
    void duplicatedTag(const Tag& tag, const Tag& originalTag) override;
    std::optional<platform::IndexPath> indexPathOfTagName(const QString& name) override;
    // The tags listed here may change in the editor: the next appearance fetches them again.
    void pushEditTagTableViewController(const Tag& tag) override;
    // Starts page 1 of the items of `names` (cancelling a page still out); false to the completion when
    // the items pane is not shown.
    void fetchEntitiesWithNewSearchTags(const QSet<QString>& names, std::function<void(bool)> completion = {});

    // ---- The items pane
    void sortOptionChanged(int row) override;
    void fetchEntitiesWithNewSortingKey(EntitySortingKey key);
    void displayNewlyFetchedEntities(const QList<Entity>& loaded);
    void selectAllItems(bool select) override;
    void presentContactListingAgentsVC() override;
    void presentReportWizardVC() override;
    void presentTagSelectedListingsVC() override;
    void presentTagViewController(int row);
    void presentDiscussionsViewController(int row);
    // A drag that starts within 40 points of the end asks for the next page.
    void entitiesTableViewDidScroll(platform::ScrollView* scrollView);

    // ---- Sharing the items of the chosen tags
    void beginSharingDialog(int tagCount);
    struct IDLists
    {
        QStringList listingIDs;
        QStringList buildingIDs;
    };
    static IDLists generateIDLists(const QList<Entity>& entities);
    void exportTags(const QStringList& tagIDs, const User& user, const std::optional<QString>& recipient,
        const QString& title, const std::optional<QString>& description, bool shouldCCUser, EntitySortingKey sortOrder,
        bool withExternalLinks, std::function<void(bool sent, const platform::Error& failure)> completion = {});
    void addTextInputView(const QString& placeholder, const QString& errorMessage,
        std::optional<TextInputViewController::ValidationType> validation,
        std::function<void(const QString&, const std::optional<QString>&)> submissionHandler);
    void presentContactsController();
    void didSelectClient(const QString& clientID, const QString& email) override;

    // ---- TextInputViewControllerDelegate
    void textInputViewController(
        TextInputViewController* controller, const QString& title, const std::optional<QString>& description) override;
    void textInputViewControllerCancelButtonTapped(TextInputViewController* controller) override;
    void removeTextInputViewController();

    // ---- The table, for both panes
    int numberOfSections(platform::TableView*) override;
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    platform::View* viewForHeader(platform::TableView* table, int section) override;
    qreal heightForHeader(platform::TableView* table, int section) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView* scrollView) override;

    // ---- EmptyScreenButtonDelegate
    void buttonTapped(EmptyScreen* screen) override;

    void networkStatusChanged(const platform::Notification* notification = nullptr) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureEntitiesTableView();
    void configureTagsTableView();
    void configureTagBubblesContainer();
    void configureNavBar();
    void finishedFetchingTags(bool keepSelection);
    void finishedAPICall(bool succeeded);
    void tagsTableViewDidSelectRowAt(const platform::IndexPath& path);
    platform::TableViewCell* tagsTableViewCellForRowAt(const platform::IndexPath& path);
    platform::TableViewCell* entitiesTableViewCellForRowAt(const platform::IndexPath& path);
    void entitiesTableViewDidSelectRowAt(const platform::IndexPath& path);
    // Resets the paging and asks for page 1, cancelling a page still out.
    // With `keepOffset`, page 1 comes back in place at that offset instead of at the top.
    void restartEntities(const QSet<QString>& names, std::function<void(bool)> completion,
        std::optional<QPointF> keepOffset = std::nullopt);
    void fetchNextPageOfEntitiesFor(
        const QSet<QString>& names, EntitySortingKey sortKey, std::function<void(bool)> completion = {});
    void updateShareButton();

    CellType m_cellType = CellType::tag;
    QPointer<platform::View> m_navBarTitle;
    QPointer<platform::Label> m_navBarTitleLabel;
    QPointer<platform::BarButtonItem> m_leftBarButton;
    QPointer<platform::BarButtonItem> m_shareBarButton;
    QPointer<LoadingFooter> m_loadingSpinner;
    QPointer<EmptyScreen> m_emptyScreen;
    std::unique_ptr<CoachMarksController> m_coachMarksController;
    QImage m_placeholderImage;
    // Where the items list stood when the screen went under one it opened: the list fetched again on the
    // way back keeps the place, when the same tags are chosen.
    std::optional<QPointF> m_itemsOffsetToKeep;
    // The offset page 1 of the restart under way comes back at (none: the top).
    std::optional<QPointF> m_pageOneOffset;
};

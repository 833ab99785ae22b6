#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Tags/BaseEditTagViewController.h"
#include "Veltmoor/Tags/EditTagsViewModel.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "platform/core/NotificationCenter.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class TagTableViewCell;

// Adds and removes tags on one or more listings and buildings: the items' tags as bubbles over a
// search field, all of the user's tags below in a table (shared ones first), a create button for a
// name no tag has. Every change shows at once, goes to the service at once and is undone when the
// service refuses it. Leaving hands the items' tags back to the screen that opened it. A guest gets
// an empty state instead.
class EditTagsViewController : public BaseEditTagViewController, public EmptyScreenButtonDelegate
{
    Q_OBJECT

public:
    explicit EditTagsViewController(QObject* parent = nullptr);
    ~EditTagsViewController() override;

    static inline const QString placeholderText = QStringLiteral("Type to find or create a tag");

    // ---- Set by the opener before the screen shows
    QPointer<platform::ViewController> parentVC;
    std::shared_ptr<Property> property;
    std::shared_ptr<Building> building;
    std::optional<EntityType> entityType;
    std::optional<QString> entityID;
    // On entry the items' tags; on leaving the tags they carry now.
    TagList allEntityTags;

    // ---- State
    bool isWaitingForAPIRequest = false;
    bool allTagsFetched = false;
    EditTagsViewModel* viewModel();

    // ---- Operations
    void fetchAllTagsForSearch(bool showSpinner = true, std::function<void(bool)> completion = {});
    void beginSearchWithoutAnimationWith(const TagList& tags);
    void endSearchWithoutAnimatingWith(const QSet<QString>& selected);
    static QSet<QString> generateSelectedTagSetFrom(const TagList& tags);
    TagList generateNewEntityTagListFrom(const QSet<QString>& names) const;
    void createTag(const QString& name, std::function<void(bool)> successClosure);
    // Puts the tag on the items locally (or takes it off); a tag missing from the loaded list changes
    // only the selection. Answers what changed on the items.
    TagChange addTag(const Tag& tag, bool add, bool updateBase);
    // A refused change taken back: the selection, the bubble, and on exactly the items it changed the
    // tag and its count, as they were before.
    void undoTag(const TagChange& change, bool updateBase);
    // What a refused change needs once the screen has gone: the items (their records are the ones
    // shown elsewhere), the tag as the change left it, the parent and whether it hears by notice.
    struct LeftBehind
    {
        QList<Entity> items;
        std::optional<Tag> tag;
        QPointer<platform::ViewController> parent;
        bool notify = false;
        QStringList ids;
    };
    LeftBehind leftBehind(const QString& name) const;
    // A tag of the user's whose name is `name` in other capitals ("Favorites" for "favorites").
    std::optional<Tag> caseTwinOf(const QString& name) const;
    // The user said to create the name beside its twin (set only while that creation starts).
    bool m_caseTwinConfirmed = false;
    // A change refused after the screen went: taken back on the items, the parent shown the items'
    // tags again (or told by notice), and the user told.
    static void undoAfterLeaving(const LeftBehind& left, const TagChange& change);
    void setTag(const QString& name, bool addTag, std::function<void(bool)> successClosure);
    void notifyListingTagChange(const Tag& tag, bool addTag, const QStringList& listingIDs);
    void saveNewTagsLocally(const TagList& tags);
    void back();
    void dismissFromiPadInspector();
    // The bell of a row: the tag's alert switched to the opposite of what the model holds.
    void toggleAlert(const Tag& tag, const platform::IndexPath& path) override;
    // Whether a row's or the bell's request for that tag is out.
    bool isRowWaiting(const QString& name) const { return m_rowsWaiting.contains(name); }
    EmptyScreen* emptyScreen() const { return m_emptyScreen; }
    bool shouldRequestLogin();
    void showEmptyScreen(EmptyScreenType type);

    // ---- Overrides of the tag screens
    void tagListViewSearch(TagListView* tagListView, const QString& text) override;
    void clearSearchText() override;
    void barViewButtonTouched(platform::Button* sender) override;
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void duplicatedTag(const Tag& tag, const Tag& originalTag) override;
    std::optional<platform::IndexPath> indexPathOfTagName(const QString& name) override;
    void sortOptionChanged(int row) override;

    // ---- The table
    int numberOfSections(platform::TableView*) override;
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView* table, const platform::IndexPath& path) override;
    platform::View* viewForHeader(platform::TableView* table, int section) override;
    qreal heightForHeader(platform::TableView* table, int section) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;

    // ---- EmptyScreenButtonDelegate
    void buttonTapped(EmptyScreen* screen) override;

    void networkStatusChanged(const platform::Notification* notification = nullptr) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configureNavBar();
    void configureSearchTagsTableView();
    bool parentIsUpdatedDirectly() const;

    std::unique_ptr<EditTagsViewModel> m_viewModel;
    // Whether the user's tags ever came; until then the items' tags are handed back as they came.
    bool m_everLoaded = false;
    QSet<QString> m_rowsWaiting;
    QPointer<EmptyScreen> m_emptyScreen;
};

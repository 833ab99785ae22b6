#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Search/EntitySortingKey.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagSearchView.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TableView.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

class SortOption;
namespace platform {
class Button;
class PanGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform

// The base of the tag list screens: the search view (strip of chosen tags with its search field, the bar
// area, the list, the overlay and the apply button), the four bars under the strip, the top bar's sort
// panel and more-actions dropdown, and the strip's bookkeeping. The subclasses decide which bar shows
// when, what the list holds and what the actions do, by replacing the virtual operations.
class BaseTagsViewController : public VeltmoorViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate,
                               public TagListViewDataSource,
                               public TagListViewDelegate
{
    Q_OBJECT

public:
    enum class BarViewType { none, createButton, dropdownBar, noResults };

    static constexpr double barHeight = 45;
    static constexpr double layoutAnimationDuration = 0.3;
    static constexpr double overlayFadeDuration = 0.3;
    static constexpr double tableFadeOutDuration = 0.25;
    static constexpr double tableFadeInDuration = 0.3;
    static constexpr double pullToRefreshHeight = 100;
    static constexpr double defaultTableBottomInset = 44;

    explicit BaseTagsViewController(QObject* parent = nullptr);
    ~BaseTagsViewController() override;

    // ---- State
    // The tags in the strip after its leading icon, in strip order (copies).
    QList<Tag> selectedTags;
    QSet<QString> selectedTagNameSet;
    std::optional<QString> duplicatedTagName;

    QString textFieldPlaceholder() const { return m_textFieldPlaceholder; }
    // Also empties the strip's search field, even for the text it already holds.
    void setTextFieldPlaceholder(const QString& placeholder);
    QString newTagTitle() const { return m_newTagTitle; }
    QStringList listingIDs() const { return m_listingIDs; }
    bool expandTopView() const { return m_expandTopView; }
    std::optional<BarViewType> barViewType() const { return m_barViewType; }
    EntitySortingKey currentSort() const { return m_currentSort; }
    // Also the top bar's sort text.
    void setCurrentSort(EntitySortingKey sort);
    // One option per key of the panel, the current sort selected.
    QList<std::shared_ptr<SortOption>> sortOptions() const;

    // The strip's items: the "tag16" icon first, then each chosen tag.
    QStringList tagNames() const;
    QList<TagViewMode> tagViewModes() const;
    QList<QColor> tagColors() const;

    // Built on first read.
    TagSearchView* tagSearchView();
    platform::Button* barViewButton();
    ListingTopView* dropdownBarView();
    platform::TableView* tableView();

    // ---- The top bar's panels
    void showSortPanel(bool expand, platform::AnimationCompletion completion = {});
    void showMoreOptionDropdown(bool expand, platform::AnimationCompletion completion = {});
    void showDropdown(bool expand, platform::AnimationCompletion completion = {});
    // The more-actions row at `index` of the top bar's list: its action is the one its text names.
    void presentSelectedDropdownVC(int index);
    void setupDropdownBarView();
    void setContentInset(double height);
    void reloadTableViewData();
    void reloadAllTagData();

    // ---- Replaceable
    virtual void applyButtonTouched(platform::Button* sender);
    virtual void barViewButtonTouched(platform::Button* sender);
    virtual void selectAllItems(bool select);
    virtual void clearSearchText();
    virtual void sortOptionChanged(int row);
    virtual void handleTapGesture(QObject* sender);
    virtual void handleTableViewPanGesture(platform::PanGestureRecognizer* recognizer);
    virtual void presentContactListingAgentsVC();
    virtual void presentReportWizardVC();
    virtual void presentTagSelectedListingsVC();
    virtual void pullToRefresh();

    // ---- Fixed
    void showBarView(BarViewType type, bool animated = true);
    void showCurrentBarView(bool animated = true);
    // Appends the tag (also a second equal one) or removes the first equal one.
    void addOrRemove(bool add, const Tag& tag, bool reloadData = false);
    // Removes the tag at strip item `itemNumber` (1 for the first tag).
    void removeTag(int itemNumber);
    // Fades the list out, reloads it, fades it in; the completion runs once, after the fade-in.
    void reloadTableView(platform::AnimationCompletion completion = {});
    void reloadTableViewAnimated(const platform::IndexPath& path);
    void resetPropertySelections();
    void reloadTagContainerData(bool animated);
    void scrollTableViewToTop();
    void scrollToLastTag();
    void enablePullToRefresh(bool enabled);
    void setListingIDs(const QStringList& ids) { m_listingIDs = ids; }
    void setTableViewBottomInset(double bottom = defaultTableBottomInset);
    void setTotalNumberOfItems(int count, const std::optional<QString>& sort = std::nullopt);
    void setNumberOfSelectedItems(int count);
    void animateDropdownBar(ListingTopViewSelectType type);
    void resetTopView();
    void updateMoreOptionButton(const QImage& image);
    void showTransparentOverlayView(bool show);
    // The key of sort panel row `row`; the current sort for a row outside the panel.
    EntitySortingKey sortOption(int row) const;

    // ---- The list (replaceable)
    int numberOfSections(platform::TableView*) override { return 0; }
    int numberOfRows(platform::TableView*, int) override { return 0; }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    void scrollViewWillBeginDragging(platform::ScrollView*) override { }
    void scrollViewDidEndDragging(platform::ScrollView*, bool) override { }

    // ---- The strip
    int tagListViewNumberOfItems(TagListView*, int section) override;
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override;
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path) override;
    std::optional<QColor> tagListViewColorAt(TagListView*, int row) override;
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    void tagListViewWillAnimateToHeight(TagListView* tagListView, double height, bool isExpanded) override;
    void tagListViewSearch(TagListView* tagListView, const QString& text) override;
    // Return in the search field takes "+ Create tag" while it shows, as a tap on it does.
    void tagListViewReturned(TagListView* tagListView) override;
    void tagListViewDidSelect(TagListView* tagListView, int row) override;

    // The top bar's height as last asked (45 closed, more while a dropdown is open).
    double dropdownBarHeight() const { return m_dropdownBarHeight; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void setupSubview();
    void setupCreateButton();
    void setupNoResultsView();
    void animateLayoutChange(bool animated);
    void showTopViewDropdown(bool show, double height, platform::AnimationCompletion completion = {});
    void placeDropdownBar();

    QString m_textFieldPlaceholder;
    QString m_newTagTitle;
    QStringList m_listingIDs;
    bool m_expandTopView = true;
    std::optional<BarViewType> m_barViewType;
    EntitySortingKey m_currentSort = EntitySortingKey::dateAdded;
    QPointer<TagSearchView> m_tagSearchView;
    QPointer<platform::Button> m_barViewButton;
    QPointer<ListingTopView> m_dropdownBarView;
    double m_dropdownBarHeight = ListingTopView::defaultHeight;
    quint64 m_dropdownSerial = 0;
    quint64 m_overlaySerial = 0;
};

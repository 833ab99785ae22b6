#pragma once

#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Tags/TagsContainerTableViewCell.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/services/Share.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BaseListingDetailViewController;
class ChartBaseModel;
class CollapsibleHeader;
class CollapsibleHeaderDelegate;
class EditTagsViewController;
class InfoTableViewHeaderView;
class Dimmable;
class MarketReportChartBaseTableViewCell;
class MessageContext;
class SharingViewController;
class ShowMoreTableViewCell;
class SortPanelCollectionViewControllerDelegate;
struct DetailQuery;
namespace platform {
class Button;
class ImageView;
struct SegueDefinition;
namespace map {
struct Coordinate;
}
} // namespace platform

// What a detail screen tells its base: its table, its item and where the tags row sits.
class BaseListingDetailViewControllerDelegate
{
public:
    virtual ~BaseListingDetailViewControllerDelegate() = default;
    virtual platform::TableView* tableViewFor(BaseListingDetailViewController* screen) = 0;
    virtual Entity getEntity(BaseListingDetailViewController* screen) = 0;
    virtual platform::IndexPath tagsContainerCellIndexPath(BaseListingDetailViewController* screen) = 0;
};

// What the listing and building detail screens share: the tags row at the top of their table (its
// bubbles, height and the tap that opens tag editing), a section reload that skips sections the table
// does not have, and the one way an item's tags are changed on the service.
class BaseListingDetailViewController : public VeltmoorViewController,
                                        public TagsContainerTableViewCellDataSource,
                                        public TagListViewDelegate,
                                        public AnalyticsTableViewCellDelegate
{
    Q_OBJECT

public:
    explicit BaseListingDetailViewController(QObject* parent = nullptr);
    ~BaseListingDetailViewController() override;

    // The tags the tags row shows, in order.
    TagList tags;
    // Whether the screen may offer the report wizard; handed on to the detail screens it opens.
    bool enableReportWizard = true;
    // Not owned; the subclass sets itself when its view loads.
    WeakDelegate<BaseListingDetailViewControllerDelegate> delegate;

    void clearTags();
    // Sorts the item's own tags by name, ignoring case, shows them in that order in the tags row and
    // reloads the table.
    void rebuildTagsRow();
    // Appends the tag, or removes the first equal one (same original name and context); then, when asked
    // and there is a table, reloads the whole table.
    void addOrRemove(bool add, const std::shared_ptr<Tag>& tag, bool reloadData = false);
    void removeTag(int index);
    // The configured tags row, or none without a delegate or when the table gives no such cell.
    TagsContainerTableViewCell* tagsContainerCell();
    // Never below 67 points: the title strip, at least 20 points of bubbles, and a margin.
    double tagsContainerHeight();
    // Reloads the given sections the table has, in ascending order, and skips the rest. Without
    // animation the reload runs with view animations off.
    void reloadTableView(const QList<int>& sections,
        platform::TableView::RowAnimation animation = platform::TableView::RowAnimation::none);
    void handleTagsContainerTapGesture();
    // Pushes the edit-tags screen for the item; none without an item or when it could not be shown.
    EditTagsViewController* presentEditTagsViewController();

    // ---- Changing the item's tags on the service ----
    // Sends the item's whole tag list ("/tags/add_tag"). Updates go one at a time: a list asked for
    // while one is on its way waits, and only the newest waiting list is sent. A failed update puts the
    // item's tags back to the list the service last accepted, rebuilds the tags row and header
    // (itemTagsDidChange) and tells the user. An update still on its way when the screen closes runs to
    // its end without touching the closed screen.
    void updateItemTags(const TagList& tags);
    // The list the service is known to hold for the item: what a failed change returns to.
    void noteAcceptedTags(const TagList& tags);
    TagList acceptedTags() const;
    bool isUpdatingTags() const;
    // Called when a failed change restored the item's tags; subclasses rebuild what shows them.
    virtual void itemTagsDidChange() { }
    // Tells the user that a change of tags did not reach the service.
    // The service's reason when it refused the change, else the connection message.
    void showTagChangeFailure(const platform::Error& error);

    // ---- Sharing the item outside the app ----
    // What the platform share sheet gets: the text, the item's thumbnail when it has one, and the
    // activities a detail screen never offers.
    static platform::services::ShareContent sharingContent(const QString& text, const std::optional<QImage>& thumbnail);
    // The share sheet at `anchor` on the phone; on the tablet over the shell, through the navigation manager.
    static void presentSharingContent(const platform::services::ShareContent& content, QWidget* anchor);

    // Equal tags: the same original name and the same context.
    static bool sameTag(const std::shared_ptr<Tag>& a, const std::shared_ptr<Tag>& b);
    static TagViewMode tagViewMode(const std::shared_ptr<Tag>& tag);
    static QColor tagColor(const std::shared_ptr<Tag>& tag);

    // TagsContainerTableViewCellDataSource
    int tagsContainerTableViewCellNumberOfItems(TagsContainerTableViewCell* cell, int section) override;
    std::optional<QString> tagsContainerTableViewCellTextAt(
        TagsContainerTableViewCell* cell, const platform::IndexPath& path) override;
    TagViewMode tagsContainerTableViewCellTagViewModeAt(
        TagsContainerTableViewCell* cell, const platform::IndexPath& path) override;
    std::optional<QColor> tagsContainerTableViewCellColorAt(TagsContainerTableViewCell* cell, int index) override;

    // TagListViewDelegate: a tap opens editing; a new height reloads the row's. Removing a bubble takes
    // its tag off the item on the service ("/tags/set_tag"); the tag is remembered as it was when the
    // user acted, so on success it goes from the item wherever it stands then (and nothing goes when
    // it is gone already); on a failure the tags row and header are rebuilt and the user is told.
    void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) override;
    // What removing a bubble does, wherever the bubble is: the tag stays on the item until the service
    // has taken it off.
    void removeTagFromItem(const std::shared_ptr<Tag>& tag);
    void tagListViewHandleTapGesture(TagListView* tagListView, platform::GestureRecognizer* recognizer) override;
    void tagListViewWillAnimateToHeight(TagListView* tagListView, double height, bool isExpanded) override;

    // ---- What both detail tables do with the keyboard and their collapsible sections ----
    // Calls adjustForKeyboard() on every keyboard will-hide and will-change-frame until
    // stopObservingKeyboard().
    void observeKeyboard();
    virtual void adjustForKeyboard(const platform::Notification& /*notification*/) { }
    void stopObservingKeyboard();
    // The title a screen gives a foldable section, from its list of sections and titles.
    template<typename SectionKind>
    static std::optional<QString> titleOf(const QList<std::pair<SectionKind, QString>>& titles, SectionKind section)
    {
        for (const auto& [candidate, title] : titles) {
            if (candidate == section)
                return title;
        }
        return std::nullopt;
    }
    bool isObservingKeyboard() const { return !m_keyboardObservers.empty(); }
    // Insets `table` for the keyboard the notification describes (nothing as it hides) and gives the
    // keyboard's height; none when the notification has no frame.
    static std::optional<double> insetForKeyboard(
        platform::TableView* table, const platform::Notification& notification);
    // Takes the focus from whatever field of the screen's view has it, so the keyboard goes.
    void dismissKeyboardInView();
    // Marks the section collapsed and fades out the rows the table shows of it.
    static void foldSection(platform::TableView* table, int section, QSet<int>& collapsedSections);
    // Marks the section open and fades in its `rows` rows.
    static void unfoldSection(platform::TableView* table, int section, QSet<int>& collapsedSections, int rows);
    // A section header titled `title` for `section`, the screen's width wide, its caret down while the
    // section is among `collapsedSections`.
    CollapsibleHeader* makeCollapsibleHeader(
        const QString& title, int section, CollapsibleHeaderDelegate* owner, const QSet<int>& collapsedSections);
    // The index of the last tag whose original name is `identifier` (the bubbles' identifier); none
    // when no tag has it.
    static std::optional<int> lastTagIndex(const TagList& tags, const QString& identifier);
    // The tags without that one; none when no tag has the name.
    static std::optional<TagList> tagsWithout(const TagList& tags, const QString& identifier);

    // ---- The views both detail screens are built of, and what they do alike with them ----
    QPointer<platform::TableView> tableView;
    // The floating share button's container; it rests this far above the bottom once shown, and -200 is
    // out of sight.
    QPointer<platform::View> buttonView;
    double buttonViewBottomConstant = 0;
    // The static map of the item's place, kept out of sight; the area row and sharing show it.
    QPointer<platform::ImageView> mapImage;
    std::optional<QUrl> mapUrl;
    // The chart row's charts, as the service last gave them.
    QList<std::shared_ptr<ChartBaseModel>> charts;
    // The white root with the table (answered by `source` and `tableDelegate`, without separators), the
    // share button's container and the map image; the screen adds its own views and cells to it.
    platform::View* makeDetailViews(platform::TableViewDataSource* source, platform::TableViewDelegate* tableDelegate);
    // The table below the navigation bar, which lies over the top of the view, and the share button's
    // container at the bottom right.
    void layoutDetailViews();
    // The share button's container at the bottom right, `buttonViewBottomConstant` above the bottom.
    void placeButtonView();
    // The share button's container slides up from out of sight with a spring (0.5 s after a 0.5 s delay,
    // damping 0.5); `done` runs when the spring ends, finished or not. Only the container moves: the rest
    // of the screen is laid out in its own pass, not inside the spring, where what it still had to lay out
    // (a screen that has just come into its pane has not been laid out yet) would wait out the delay.
    void springButtonViewIn(std::function<void()> done = {});
    // Asks the service for the item's charts and shows those the app draws in the chart row; nothing
    // without the entity charts feature.
    void loadChartsOf(EntityType type, const QString& objectId);
    // The teaser rows shown before the teaser is expanded; worked out once, at first use.
    int numberOfShowMorePreviewListings();
    // The rows of 107 points that fit under the 100-point header, less one for the show-more row.
    static int estimateNumberOfPreviewListingRows();
    // The teaser's last row: "NO MATCH" when every listing is asked for and none matched, the show-more
    // button while rows are held back, nothing else.
    static void configureShowMoreRow(ShowMoreTableViewCell* cell, bool showingAll, bool noneShown, bool rowsHeldBack);
    // Portrait on the phone (landscape too while the photo gallery is up), landscape on the tablet.
    static int detailOrientations(bool phone, bool galleryShown);
    // Scrolls only to a section the table has and to a row the section has (or to the whole section).
    static void scroll(platform::TableView* table, const platform::IndexPath& path,
        platform::TableView::ScrollPosition position, bool animated);
    // Keeps a section's new header in `slot`. The replaced header goes once control is back in the event
    // loop: it may be the one whose tap made the table ask again, and the table lets go of it when it goes
    // (or when it is given the new one).
    static void keepHeader(QPointer<CollapsibleHeader>& slot, CollapsibleHeader* header);
    // A stations row that leaves the screen forgets its station.
    static void forgetStation(platform::TableViewCell* cell);

    // ---- The teaser's sort panel and the chart lists, alike on both detail screens (the chart row's
    // taps come here) ----
    // The teaser's header as last built; each request for the header replaces it.
    QPointer<InfoTableViewHeaderView> headerView;
    // What follows "Listing Preview Sort Button" in the identifier of a sort button showing `option`.
    static QString sortButtonSuffix(int option);
    // The sort choices as a popover at the teaser's sort button: as wide as the table, one line of 39
    // points a choice, a popover on the phone too, its arrow above or below the button. A tap outside
    // turns the header's caret back and closes it without a new sort.
    void presentSortPanel(SortPanelCollectionViewControllerDelegate* panelDelegate, const QStringList& options,
        int selectedIndex, platform::Button* button);
    // Asked when the user taps outside the open sort panel: the caret turns back, and the panel may close.
    bool popoverPresentationControllerShouldDismissPopover();
    // Turns the header's sort caret back to closed.
    void willDismissPopover();
    // Closes what the screen presents, and nothing when it presents nothing.
    void dismissPopover();
    // After a sort was chosen: the caret turns back, the panel closes and the teaser's title section is
    // rebuilt; a header the table keeps through the reload still shows `option`.
    void closeSortPanel(int teaserTitleSection, int option);
    // The listings behind a chart piece, as a modal stack (the tablet's report-detail pane); nothing
    // offline or while that screen is not there.
    void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel);
    // The chart's pieces that are offered, to pick one from, opened once the current touch is over.
    // Offline the user is told to check the connection; a median figure has no pieces and says so.
    void displayChartDetailSelections(
        MarketReportChartBaseTableViewCell* cell, const std::shared_ptr<ChartBaseModel>& chartModel);
    // The segue to the discussion sharing sheet, laid over the screen that opens it.
    static platform::SegueDefinition sharingSheetSegue();
    // Lays the sheet over this screen about `subject`, answering to it, and dims `screen` (this screen)
    // once however often the sheet is asked for; the unwind takes the dimming away.
    void prepareSharingSheet(
        SharingViewController* sheet, const std::shared_ptr<MessageContext>& subject, Dimmable& screen);
    // Gives a single-location map that `destination` is the place to show, none without one, and the
    // address its pin is read by.
    static void prepareMap(platform::ViewController* destination,
        const std::optional<platform::map::Coordinate>& location, const QString& placeName);

private:
    std::optional<int> m_numberOfShowMorePreviewListings;
    std::vector<platform::ObserverToken> m_keyboardObservers;
    struct TagUpdates;
    static void sendTagUpdate(const std::shared_ptr<TagUpdates>& updates, const TagList& list,
        QPointer<BaseListingDetailViewController> self);

    std::shared_ptr<TagUpdates> m_tagUpdates;
};

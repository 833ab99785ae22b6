#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListBatchUpdate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeAction.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class TableView;
class TapGestureRecognizer;
class SwipeActionsView;

class TableViewDataSource : public platform::Delegate
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView*) { return 1; }
    virtual int numberOfRows(TableView*, int section) = 0;
    // Usually a dequeued cell; null gives an empty plain cell.
    virtual TableViewCell* cellForRow(TableView*, const IndexPath&) = 0;
    virtual QString titleForHeader(TableView*, int /*section*/) { return {}; }
    virtual QString titleForFooter(TableView*, int /*section*/) { return {}; }
};

class TableViewDelegate : public ScrollViewDelegate
{
public:
    // Heights: the defaults answer the table's own properties. Heights below 1e-6 mean "no room": the row,
    // header or footer is not laid out at all. TableView::automaticDimension sizes a row from its cell.
    virtual qreal heightForRow(TableView*, const IndexPath&);
    virtual qreal estimatedHeightForRow(TableView*, const IndexPath&);
    virtual qreal heightForHeader(TableView*, int section);
    virtual qreal heightForFooter(TableView*, int section);
    // A view for the section header/footer. Null: a title view or nothing. The table asks again whenever it
    // lays the section out anew (a reload, an update, scrolling back to it) and may get the same view or a new
    // one; it keeps the view it was last given for a section, as its child, and deletes that one once it is
    // given another (or none) for the section. A view the delegate deletes itself drops out of the table, which
    // asks for the section again.
    virtual View* viewForHeader(TableView*, int /*section*/) { return nullptr; }
    virtual View* viewForFooter(TableView*, int /*section*/) { return nullptr; }

    virtual bool shouldHighlightRow(TableView*, const IndexPath&) { return true; }
    // The row to select instead, or nullopt to refuse.
    virtual std::optional<IndexPath> willSelectRow(TableView*, const IndexPath& path) { return path; }
    virtual void didSelectRow(TableView*, const IndexPath&) { }
    virtual std::optional<IndexPath> willDeselectRow(TableView*, const IndexPath& path) { return path; }
    virtual void didDeselectRow(TableView*, const IndexPath&) { }
    virtual void willDisplayCell(TableView*, TableViewCell*, const IndexPath&) { }
    virtual void didEndDisplayingCell(TableView*, TableViewCell*, const IndexPath&) { }
    // Buttons revealed by swiping the row to the left; empty: the row does not swipe.
    virtual QList<SwipeAction> trailingSwipeActions(TableView*, const IndexPath&) { return {}; }
};

// A vertical list of rows in sections on a scroll view.
//
// Only rows that intersect the visible area exist as widgets; the rest of the list is a vector of cumulative
// offsets rebuilt on reload. Cells leaving the screen go to a pool per reuse identifier and come back from
// dequeueReusableCell. Points and rectangles are in content coordinates unless said otherwise.
//
// A row with trailing swipe actions follows a sideways drag (mouse or finger) and, released, opens when it was
// pulled past half of its actions' width or flicked left, and closes otherwise; a drag that starts more vertical
// than sideways scrolls the list.
class TableView : public ScrollView
{
    Q_OBJECT

public:
    enum class Style { plain, grouped };
    enum class RowAnimation { none, fade, automatic, top, bottom, left, right, middle };
    enum class ScrollPosition { none, top, middle, bottom };
    static constexpr qreal automaticDimension = -1;
    static constexpr double rowAnimationSeconds = 0.3;

    explicit TableView(Style style = Style::plain, QWidget* parent = nullptr);
    explicit TableView(const QRectF& frame, Style style = Style::plain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* tableDelegate() const { return m_tableDelegate; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* delegate);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    qreal estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(qreal height) { m_estimatedRowHeight = height; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height);
    // Whether a plain table holds the header of the section in view at its top while any of the section is
    // on screen, pushed up by the section's end (off: each header scrolls with its section's rows).
    bool sectionHeadersFloat() const { return m_sectionHeadersFloat; }
    void setSectionHeadersFloat(bool floating);
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height);

    // The table owns these; their frame height is read again at every layout pass. One deleted elsewhere
    // leaves the table.
    View* tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(View* view);
    // Detaches the footer view without destroying it; the caller owns it from then on.
    View* takeTableFooterView();
    View* backgroundView() const { return m_backgroundView; }
    void setBackgroundView(View* view);

    bool separatorsVisible() const { return m_separators; }
    void setSeparatorsVisible(bool visible);
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets& inset);

    // Reuse.
    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    template<class Cell> void registerCellClass(const QString& identifier)
    {
        registerCell(identifier, [] { return new Cell(); });
    }
    void registerHeaderFooter(const QString& identifier, std::function<TableViewHeaderFooterView*()> factory);
    // A pooled or new cell; null (with a warning) when nothing is registered under the identifier.
    TableViewCell* dequeueReusableCell(const QString& identifier);
    TableViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& path);
    TableViewHeaderFooterView* dequeueReusableHeaderFooterView(const QString& identifier);

    // Data.
    void reloadData();
    void reloadSections(const QList<int>& sections, RowAnimation animation = RowAnimation::automatic);
    void reloadRows(const QList<IndexPath>& rows, RowAnimation animation = RowAnimation::automatic);
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;

    // Batch updates. Outside begin/end each call is its own batch. endUpdates checks the edits against the data
    // source; on a mismatch it reports (updateError(), the handler) and reloads everything instead of crashing.
    void beginUpdates();
    bool endUpdates();
    bool performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void insertSections(const QList<int>& sections, RowAnimation animation = RowAnimation::automatic);
    void deleteSections(const QList<int>& sections, RowAnimation animation = RowAnimation::automatic);
    void moveSection(int from, int to);
    void insertRows(const QList<IndexPath>& rows, RowAnimation animation = RowAnimation::automatic);
    void deleteRows(const QList<IndexPath>& rows, RowAnimation animation = RowAnimation::automatic);
    void moveRow(const IndexPath& from, const IndexPath& to);
    QString updateError() const { return m_updateError; }
    std::function<void(const QString&)> onInconsistentUpdate;

    // Geometry.
    QRectF rectForRow(const IndexPath& path) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeader(int section) const;
    QRectF rectForFooter(int section) const;
    std::optional<IndexPath> indexPathForRow(const QPointF& contentPoint) const;
    QList<IndexPath> indexPathsForRows(const QRectF& contentRect) const;
    // The row whose cell holds `view` (any descendant of a visible cell).
    std::optional<IndexPath> indexPathForView(const QWidget* view) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;

    // Visible rows.
    TableViewCell* cellForRow(const IndexPath& path) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    View* headerView(int section) const;
    View* footerView(int section) const;

    // Scrolling. A row of IndexPath::notFound means the top of the section.
    void scrollToRow(const IndexPath& path, ScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool allows);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    QList<IndexPath> indexPathsForSelectedRows() const { return m_selected; }
    // Programmatic: no delegate calls, as on the platform.
    void selectRow(const IndexPath& path, bool animated, ScrollPosition position = ScrollPosition::none);
    void deselectRow(const IndexPath& path, bool animated);
    // A user tap on a row, with the delegate's say: what a click on the row does.
    void tapRow(const IndexPath& path);

    // Swipe actions.
    bool showSwipeActions(const IndexPath& path, bool animated = false);
    void hideSwipeActions(bool animated = false);
    std::optional<IndexPath> swipedRow() const { return m_swipedRow; }
    SwipeActionsView* swipeActionsView() const { return m_swipeView; }
    void performSwipeAction(int index);

    // Number of cell widgets the table made so far (the pool keeps the rest).
    int cellWidgetCount() const { return m_cellsCreated; }

protected:
    void contentOffsetDidChange() override;
    void boundsSizeDidChange() override;
    // An arrow key moves the list by a row: the height of the row at the top of the list.
    qreal lineScrollDistance() const override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    struct Section
    {
        qreal top = 0;
        qreal header = 0;
        qreal footer = 0;
        std::vector<qreal> rowTop;
        std::vector<qreal> rowHeight;
        std::vector<char> automatic; // row height comes from the cell
        qreal bottom() const;
    };
    struct PendingAnimation
    {
        RowAnimation animation;
    };

    void init();
    void rebuildGeometry();
    // Asks the delegate for the section's heights; `rows` < 0 asks the data source for its row count too.
    void measureSection(int s, Section& section, int rows = -1);
    void recomputeOffsets(int fromSection);
    void updateContentSize();
    void tile();
    void tilePass();
    void layoutTableHeaderFooter();
    void recycleCell(TableViewCell* cell, const IndexPath& path);
    TableViewCell* realiseCell(const IndexPath& path);
    void realiseSupplementary(int section, bool header, const QRectF& visible);
    // Where a section's header or footer is drawn with `visible` on screen (a plain table's header stays at
    // the top while its section is seen).
    QRectF placedSupplementaryRect(int section, bool header, const QRectF& visible) const;
    void recycleSupplementary(View* view);
    void keepGivenSupplementary(int section, bool header, View* view);
    void retireSupplementary(View* view);
    void supplementaryDestroyed();
    void clearRealised();
    int sectionAt(qreal y) const;
    RowAnimation resolve(RowAnimation a) const;
    void animateIn(View* view, RowAnimation animation);
    void animateOut(View* view, RowAnimation animation, std::function<void()> done);
    void setCellSelected(const IndexPath& path, bool selected, bool animated);
    void handleTap(const QPointF& contentPoint);
    // Swiping a row by a drag: whether a drag that has just shown its direction is a swipe, and its states.
    bool swipeShouldBegin() const;
    void handleSwipePan();
    // Puts the actions of `path` behind its row, the row still closed.
    bool placeSwipeActions(const IndexPath& path);
    // Slides the swiped row to `offset` (≤ 0) with its actions beside it.
    void setSwipedRowOffset(qreal offset);
    void applyBatch(ListBatchUpdate& batch);

    Style m_style;
    platform::DelegateRef<TableViewDataSource> m_dataSource;
    platform::DelegateRef<TableViewDelegate> m_tableDelegate;
    qreal m_rowHeight = 44;
    qreal m_estimatedRowHeight = 44;
    qreal m_sectionHeaderHeight = automaticDimension;
    bool m_sectionHeadersFloat = false;
    qreal m_sectionFooterHeight = automaticDimension;
    QPointer<View> m_tableHeader;
    QPointer<View> m_tableFooter;
    QPointer<View> m_backgroundView;
    qreal m_tableHeaderHeight = 0;
    qreal m_measuredWidth = -1; // the width the rows' heights were asked for
    qreal m_tableFooterHeight = 0;
    bool m_separators = true;
    EdgeInsets m_separatorInset { 0, 15, 0, 0 };

    std::vector<Section> m_sections;
    bool m_loaded = false;

    QHash<QString, std::function<TableViewCell*()>> m_cellFactories;
    QHash<QString, std::function<TableViewHeaderFooterView*()>> m_headerFactories;
    QHash<QString, QList<TableViewCell*>> m_cellPool;
    // Section views are watched: a delegate may delete a view it gave while the table still holds it.
    QHash<QString, QList<QPointer<TableViewHeaderFooterView>>> m_headerPool;
    QHash<IndexPath, TableViewCell*> m_visibleCells;
    QHash<int, QPointer<View>> m_visibleHeaders;
    QHash<int, QPointer<View>> m_visibleFooters;
    // The view the delegate last gave for each section (not the pooled title views), on screen or not.
    QHash<int, QPointer<View>> m_givenHeaders;
    QHash<int, QPointer<View>> m_givenFooters;
    int m_cellsCreated = 0;
    int m_maxVisible = 0;

    // Batch state.
    int m_updateDepth = 0;
    ListBatchUpdate m_batch;
    QHash<IndexPath, RowAnimation> m_insertAnimations; // new positions
    QHash<IndexPath, RowAnimation> m_deleteAnimations; // old positions
    QHash<int, RowAnimation> m_sectionInsertAnimations;
    QHash<int, RowAnimation> m_sectionDeleteAnimations;
    RowAnimation m_reloadAnimation = RowAnimation::none;
    QString m_updateError;

    bool m_allowsSelection = true;
    bool m_allowsMultiple = false;
    QList<IndexPath> m_selected;

    std::optional<IndexPath> m_swipedRow;
    SwipeActionsView* m_swipeView = nullptr;
    class PanGestureRecognizer* m_swipePan = nullptr;
    class SwipeArbiter;
    std::unique_ptr<SwipeArbiter> m_swipeArbiter;
    bool m_swipeDragging = false;
    TapGestureRecognizer* m_tap = nullptr;
    qreal m_swipeStartOffset = 0;
    bool m_tiling = false;
    // A tile asked for while one ran; the running one starts over.
    bool m_retile = false;
    // Moves on at every rebuild of the sections, so that a pass can tell its geometry changed under it.
    quint64 m_geometryGeneration = 0;
};

} // namespace platform

#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListBatchUpdate.h"
#include "platform/ui/ScrollView.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CollectionView;
class TapGestureRecognizer;

class CollectionViewDataSource : public platform::Delegate
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView*) { return 1; }
    virtual int numberOfItems(CollectionView*, int section) = 0;
    // Usually a dequeued cell; null gives an empty cell.
    virtual CollectionViewCell* cellForItem(CollectionView*, const IndexPath&) = 0;
    // Headers, footers and other kinds the layout asks for; null shows nothing there.
    virtual CollectionReusableView* viewForSupplementaryElement(
        CollectionView*, const QString& /*kind*/, const IndexPath& /*path*/)
    {
        return nullptr;
    }
    // Interactive reordering: whether an item may be picked up, and the move to apply to the data.
    virtual bool canMoveItem(CollectionView*, const IndexPath&) { return false; }
    virtual void moveItem(CollectionView*, const IndexPath& /*from*/, const IndexPath& /*to*/) { }
};

// Callbacks of a collection; the flow-layout questions answer nullopt to use the layout's own properties.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual bool shouldSelectItem(CollectionView*, const IndexPath&) { return true; }
    virtual void didSelectItem(CollectionView*, const IndexPath&) { }
    virtual void didDeselectItem(CollectionView*, const IndexPath&) { }
    virtual void willDisplayCell(CollectionView*, CollectionViewCell*, const IndexPath&) { }
    virtual void didEndDisplayingCell(CollectionView*, CollectionViewCell*, const IndexPath&) { }

    virtual std::optional<QSizeF> sizeForItem(CollectionView*, CollectionViewLayout*, const IndexPath&)
    {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView*, CollectionViewLayout*, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<qreal> minimumLineSpacing(CollectionView*, CollectionViewLayout*, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<qreal> minimumInteritemSpacing(CollectionView*, CollectionViewLayout*, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForHeader(CollectionView*, CollectionViewLayout*, int /*section*/)
    {
        return std::nullopt;
    }
    virtual std::optional<QSizeF> referenceSizeForFooter(CollectionView*, CollectionViewLayout*, int /*section*/)
    {
        return std::nullopt;
    }
};

// A grid, strip or any arrangement of items in sections on a scroll view, placed by a layout object.
//
// Only elements whose frames meet the visible area exist as widgets; those leaving go to a pool per reuse
// identifier and come back from the dequeue calls. Points and rectangles are in content coordinates.
class CollectionView : public ScrollView
{
    Q_OBJECT

public:
    static inline const QString elementKindSectionHeader = QStringLiteral("SectionHeader");
    static inline const QString elementKindSectionFooter = QStringLiteral("SectionFooter");

    // The collection owns the layout.
    explicit CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget* parent = nullptr);
    CollectionView(const QRectF& frame, std::unique_ptr<CollectionViewLayout> layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return m_layout.get(); }
    void setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout);

    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* collectionDelegate() const { return m_collectionDelegate; }
    // Also hears the scroll callbacks; the layout may move where a release comes to rest.
    void setDelegate(CollectionViewDelegate* delegate);

    // Reuse.
    void registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory);
    template<class Cell> void registerCellClass(const QString& identifier)
    {
        registerCell(identifier, [] { return new Cell(); });
    }
    void registerSupplementaryView(
        const QString& kind, const QString& identifier, std::function<CollectionReusableView*()> factory);
    // A pooled or new view; null (with a warning) when nothing is registered under the identifier.
    CollectionViewCell* dequeueReusableCell(const QString& identifier, const IndexPath& path);
    CollectionReusableView* dequeueReusableSupplementaryView(
        const QString& kind, const QString& identifier, const IndexPath& path);

    // Data.
    void reloadData();
    int numberOfSections() const { return int(m_counts.size()); }
    int numberOfItems(int section) const;
    // Runs a new layout pass on the next layout.
    void invalidateLayout();

    // Batch updates: the edits made inside `updates` are checked against the data source's counts before and
    // after. On a mismatch the collection reports it (updateError(), onInconsistentUpdate), reloads everything
    // and answers false; it never trusts the edits.
    bool performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    void insertItems(const QList<IndexPath>& paths);
    void deleteItems(const QList<IndexPath>& paths);
    void reloadItems(const QList<IndexPath>& paths);
    void moveItem(const IndexPath& from, const IndexPath& to);
    void insertSections(const QList<int>& sections);
    void deleteSections(const QList<int>& sections);
    void reloadSections(const QList<int>& sections);
    void moveSection(int from, int to);
    QString updateError() const { return m_updateError; }
    std::function<void(const QString&)> onInconsistentUpdate;

    // Geometry and visible elements.
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForItem(const QPointF& contentPoint) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    CollectionViewCell* cellForItem(const IndexPath& path) const;
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    CollectionReusableView* supplementaryView(const QString& kind, const IndexPath& path) const;
    QList<CollectionReusableView*> visibleDecorationViews() const;
    // Every realised element, back to front as drawn.
    QList<CollectionReusableView*> realisedViewsInDrawingOrder() const;

    enum class ScrollPosition { none, top, centeredVertically, bottom, left, centeredHorizontally, right };
    void scrollToItem(const IndexPath& path, ScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultiple = allows; }
    QList<IndexPath> indexPathsForSelectedItems() const { return m_selected; }
    // Programmatic: no delegate calls.
    void selectItem(const IndexPath& path, bool animated, ScrollPosition position = ScrollPosition::none);
    void deselectItem(const IndexPath& path, bool animated);
    // A user tap on an item, with the delegate's say.
    void tapItem(const IndexPath& path);

    // Interactive reordering. The picked-up item follows the target position; the others make room for it.
    // End asks the data source to move the item, cancel puts everything back.
    bool beginInteractiveMovementForItem(const IndexPath& path);
    void updateInteractiveMovementTargetPosition(const QPointF& contentPoint);
    void endInteractiveMovement();
    void cancelInteractiveMovement();
    bool isMovingItem() const { return m_moving.has_value(); }

    // Number of cell widgets made so far (the pool keeps the rest).
    int cellWidgetCount() const { return m_cellsCreated; }

protected:
    void contentOffsetDidChange() override;
    void boundsSizeDidChange() override;
    void layoutSubviews() override;

private:
    // Identifies a realised element: category, kind and index path.
    struct Key
    {
        CollectionViewLayoutAttributes::Category category;
        QString kind;
        IndexPath path;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, int(k.category), k.kind, k.path);
        }
    };
    class ScrollForwarder;
    struct Movement
    {
        IndexPath from;
        IndexPath target;
        QPointF center; // where the picked-up cell is drawn
    };

    void init();
    void ensureLayout();
    void readCounts();
    void tile();
    void clearRealised();
    CollectionReusableView* realise(const CollectionViewLayoutAttributes& attributes);
    void recycle(const Key& key, CollectionReusableView* view);
    void applyBatch(ListBatchUpdate& batch);
    void clampOffsetToContent();
    void handleTap(const QPointF& contentPoint);
    // The data path shown at a display position while an item is being moved, and back.
    IndexPath dataPath(const IndexPath& shown) const;

    std::unique_ptr<CollectionViewLayout> m_layout;
    std::unique_ptr<ScrollForwarder> m_forwarder;
    platform::DelegateRef<CollectionViewDataSource> m_dataSource;
    platform::DelegateRef<CollectionViewDelegate> m_collectionDelegate;

    std::vector<int> m_counts;
    bool m_loaded = false;
    bool m_layoutValid = false;
    bool m_tiling = false;
    QSizeF m_layoutSize;

    QHash<QString, std::function<CollectionViewCell*()>> m_cellFactories;
    QHash<QString, std::function<CollectionReusableView*()>> m_supplementaryFactories; // kind + '/' + identifier
    QHash<QString, QList<CollectionReusableView*>> m_pool; // by pool key
    QHash<Key, CollectionReusableView*> m_realised;
    int m_cellsCreated = 0;
    int m_maxVisible = 0;

    bool m_inBatch = false;
    ListBatchUpdate m_batch;
    QString m_updateError;

    bool m_allowsSelection = true;
    bool m_allowsMultiple = false;
    QList<IndexPath> m_selected;

    std::optional<Movement> m_moving;
    CollectionViewCell* m_movingCell = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
};

} // namespace platform

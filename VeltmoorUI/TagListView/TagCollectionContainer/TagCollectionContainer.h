#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

namespace platform {
class Button;
class ImageView;
class PanGestureRecognizer;
} // namespace platform
class TagCollectionContainer;

// The owner of a tag panel: its rows, and the height it wants, which the owner applies.
class TagCollectionContainerDelegate : public platform::Delegate
{
public:
    virtual ~TagCollectionContainerDelegate() = default;
    virtual int numberOfItems(TagCollectionContainer* container) = 0;
    virtual std::pair<QString, QColor> tagAndColor(TagCollectionContainer* container, int row) = 0;
    // The drag handle was tapped.
    virtual void tagCollectionContainerTouched(TagCollectionContainer* container, platform::Button* button) = 0;
    virtual void tagCollectionContainerEditTagAt(TagCollectionContainer* container, int row) = 0;
    virtual void tagCollectionContainerRemoveTagAt(TagCollectionContainer* container, int row) = 0;
    // The panel wants `height`: while dragging (state none, not animated), or settled expanded
    // (true) or collapsed (false) on release (animated).
    virtual void tagCollectionContainerUpdate(
        TagCollectionContainer* container, double height, std::optional<bool> state, bool animated)
        = 0;
};

// A pull-up panel listing named, coloured items as one bubble per row (with remove and edit
// buttons) under a drag handle. Dragging the handle resizes it between one row and its limit;
// on release it settles expanded or collapsed. It never moves itself: its delegate owns its height.
// Its subviews are built when it wakes (awakeFromNib()).
class TagCollectionContainer : public platform::View,
                               private platform::CollectionViewDataSource,
                               private platform::CollectionViewDelegate,
                               private TagCollectionViewCellDelegate
{
    Q_OBJECT

public:
    static constexpr double dragButtonHeight = 31;
    static constexpr double heightOffset = dragButtonHeight * 0.5;
    static constexpr double cellHeight = 56;
    static constexpr double maxCollectionViewHeight = 218;
    static constexpr QSizeF maxTagSize { 300, 25 };

    using platform::View::View;
    ~TagCollectionContainer() override;

    // Made on first use.
    platform::CollectionView* collectionView();
    platform::Button* topDragButton();
    platform::ImageView* imgView();
    // Held without ownership.
    platform::DelegateRef<TagCollectionContainerDelegate> delegate;

    void awakeFromNib();
    void reload();
    // The delegate already reports one row less.
    void removeCell(int index);
    // 0 without rows; expanded: every row up to the limit; collapsed: one row.
    double heightForShow(bool expanded);
    void bottomButtonTouched(platform::Button* sender);
    void handlePanGesture(platform::PanGestureRecognizer* recognizer);

protected:
    void layoutSubviews() override;

private:
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath& path) override;
    void tagCollectionViewCellCloseButtonTouched(TagCollectionViewCell* cell, platform::Button*) override;
    void tagCollectionViewCellEditButtonTouched(TagCollectionViewCell* cell, platform::Button*) override;

    platform::CollectionView* m_collectionView = nullptr;
    platform::Button* m_topDragButton = nullptr;
    platform::ImageView* m_imgView = nullptr;
};

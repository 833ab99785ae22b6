#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QList>

#include <functional>
#include <optional>

namespace platform {
class Button;
class CollectionViewFlowLayout;
class Label;
class PanGestureRecognizer;
} // namespace platform

// The photo picker of the report forms: a titled grid in which a tap selects or deselects a
// photo, a drag on a photo's corner badge moves it, a count shows how many are chosen, and a close
// button dismisses the picker. It keeps no data: every fill, tap and move asks the owner anew.
class PhotosEditView : public platform::View,
                       private platform::CollectionViewDataSource,
                       private platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    static constexpr QSizeF smallCellSize { 161, 117 };
    static constexpr QSizeF largeCellSize { 343, 250 };

    explicit PhotosEditView(QWidget* parent = nullptr);
    explicit PhotosEditView(const QRectF& frame, QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    platform::CollectionViewFlowLayout* flowLayout = nullptr;
    platform::Label* countLabel = nullptr;
    platform::Label* titleLabel = nullptr;
    platform::Label* subtitleLabel = nullptr;
    platform::CollectionView* collectionView = nullptr;

    std::function<void(platform::Button*)> closeButtonClosure;
    std::function<void(int)> selectClosure;
    std::function<void(int, int)> moveImageClosure;
    std::function<QList<QImage>()> imagesClosure;
    std::function<QList<bool>()> selectionsClosure;
    std::function<std::optional<QString>(int)> indexLabelClosure;

    void setupSubview();
    void reloadData();
    void setTitle(const std::optional<QString>& title, const std::optional<QString>& subtitle);
    void setPlaceholder(const std::optional<QString>& placeholder);
    void setCountLabel(const QString& text);
    void setCellSize(const QSizeF& size);
    void shrinkButtonTouched(platform::Button* sender);
    // Moves the photo whose badge is dragged, following the finger.
    void handlePanGesture(platform::PanGestureRecognizer* gesture);

private:
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    bool canMoveItem(platform::CollectionView*, const platform::IndexPath&) override { return true; }
    void moveItem(platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;
};

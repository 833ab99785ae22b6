#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QList>

#include <functional>

namespace platform {
class AnchorConstraint;
class Button;
class Label;
} // namespace platform

// A report form's photo element in its row: a title counting the chosen photos, a strip of them
// and a button that opens the picker. It collapses to its title, or to nothing, without photos.
class PhotoPreviewView : public platform::View, private platform::CollectionViewDataSource
{
    Q_OBJECT

public:
    static constexpr double topHeight = 50;
    static constexpr double collectionViewHeight = 117;
    static constexpr double bottomHeight = 19;
    static constexpr double viewHeight = topHeight + collectionViewHeight + bottomHeight;

    explicit PhotoPreviewView(QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    platform::Label* titleLabel = nullptr;
    platform::CollectionView* collectionView = nullptr;
    platform::Button* editButton = nullptr;

    std::function<void(platform::Button*)> buttonClosure;
    std::function<QList<QImage>()> imagesClosure;

    void setupSubview();
    // The noun for one photo, its plural for none or several.
    void setTitle(const QString& noun);
    void reloadData();
    // 186 points with photos; without, 50 when `showMinHeight` and 0 when not.
    void adjustHeight(bool showMinHeight);
    void editButtonTouched(platform::Button* sender);

private:
    int photoCount() const;
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;

    platform::AnchorConstraint* m_heightConstraint = nullptr;
};

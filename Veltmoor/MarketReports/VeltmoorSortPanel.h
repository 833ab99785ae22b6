#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Search/SortOption.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace platform {
class Button;
}
class VeltmoorSortPanel;

class VeltmoorSortPanelDelegate : public platform::Delegate
{
public:
    virtual ~VeltmoorSortPanelDelegate() = default;
    virtual void sortPanel(VeltmoorSortPanel* panel, const std::shared_ptr<SortOption>& option) = 0;
};

// Sort options as full-width rows under a "Sort listings by" row with a close button; the chosen
// option shows a teal dot. The owner decides what a tap means and hands in new options.
class VeltmoorSortPanel : public platform::View,
                          public platform::CollectionViewDataSource,
                          public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit VeltmoorSortPanel(const QRectF& frame = {}, QWidget* parent = nullptr);

    platform::DelegateRef<VeltmoorSortPanelDelegate> delegate;
    std::function<void(platform::Button*)> closeButtonTouched;

    QList<std::shared_ptr<SortOption>> sortOptions() const { return m_sortOptions; }
    void setSortOptions(const QList<std::shared_ptr<SortOption>>& options);
    // The rows shown: the title row, then the options.
    const QList<std::shared_ptr<SortOption>>& rows() const { return m_rows; }

    QPointer<platform::View> contentView;
    QPointer<platform::CollectionView> collectionView;

    void closeButtonWasTouched(platform::Button* button);

    int numberOfItems(platform::CollectionView*, int) override { return int(m_rows.size()); }
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;

protected:
    void layoutSubviews() override;

private:
    void setupSubview();
    QList<std::shared_ptr<SortOption>> m_sortOptions;
    QList<std::shared_ptr<SortOption>> m_rows;
};

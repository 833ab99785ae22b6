#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

class SortPanelCollectionViewController;

class SortPanelCollectionViewControllerDelegate
{
public:
    virtual ~SortPanelCollectionViewControllerDelegate() = default;
    // The panel does not close itself: the presenter applies the pick and dismisses it.
    virtual void sortPanelCollectionViewController(SortPanelCollectionViewController* panel, int didSelect) = 0;
};

// The sort choices a detail screen opens over its teaser: one row with a radio mark per option, the
// current one marked. It keeps no sort state: it shows its inputs and reports the tapped index.
class SortPanelCollectionViewController : public platform::ViewController,
                                          public platform::CollectionViewDataSource,
                                          public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    static inline const QString reuseIdentifier = QStringLiteral("sortOptionCollectionViewCell");

    explicit SortPanelCollectionViewController(QObject* parent = nullptr);

    // Set by the presenter before the panel is shown. Not owned.
    WeakDelegate<SortPanelCollectionViewControllerDelegate> delegate;
    QStringList sortOptions;
    int selectedIndex = 0;

    platform::CollectionView* collectionView() const { return m_collectionView; }

    // platform::CollectionViewDataSource
    int numberOfItems(platform::CollectionView* view, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* view, const platform::IndexPath& path) override;
    // platform::CollectionViewDelegate
    void didSelectItem(platform::CollectionView* view, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView* view, platform::CollectionViewLayout* layout, const platform::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<platform::CollectionView> m_collectionView;
};

#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// A screen reserved for a listing's analytics: a collection of two blank pages, each nine tenths of the
// collection's size. Nothing fills it yet and no screen opens it.
class PropertyAnalyticsViewController : public platform::ViewController,
                                        public platform::CollectionViewDataSource,
                                        public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit PropertyAnalyticsViewController(QObject* parent = nullptr);
    ~PropertyAnalyticsViewController() override;

    QPointer<platform::CollectionView> collectionView;

    void configureCollectionView();

    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
};

// A screen reserved for a building's analytics; it shows nothing and no screen opens it.
class BuildingAnalyticsViewController : public platform::ViewController
{
    Q_OBJECT

public:
    using platform::ViewController::ViewController;

protected:
    void viewDidLoad() override { platform::ViewController::viewDidLoad(); }
};

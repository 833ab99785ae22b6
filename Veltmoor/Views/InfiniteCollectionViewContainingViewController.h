#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/ui/CollectionView.h"

#include <QPointer>

// A screen holding a collection that loads its items page by page: once the end of the content is
// reached along the layout's scroll direction, it asks loadPage() for more. Derived screens receive
// the scroll events themselves and call (or replace) scrollViewDidScroll(); they set isLoading
// before they send their request and end it with finishLoading().
class InfiniteCollectionViewContainingViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    explicit InfiniteCollectionViewContainingViewController(QObject* parent = nullptr);

    int page = 1;
    bool shouldTryToLoadNewPage = true;
    bool isLoading = false;

    platform::CollectionView* infiniteCollectionView() const { return m_infiniteCollectionView.data(); }
    void setInfiniteCollectionView(platform::CollectionView* view) { m_infiniteCollectionView = view; }

    virtual void finishLoading() { isLoading = false; }
    virtual double footerWidth() const { return 0; }
    virtual void scrollViewDidScroll(platform::ScrollView* scrollView);
    virtual void loadPage(int page) = 0;

private:
    QPointer<platform::CollectionView> m_infiniteCollectionView;
};

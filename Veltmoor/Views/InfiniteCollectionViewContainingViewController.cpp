#include "Veltmoor/Views/InfiniteCollectionViewContainingViewController.h"

#include "platform/ui/CollectionViewFlowLayout.h"

InfiniteCollectionViewContainingViewController::InfiniteCollectionViewContainingViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

void InfiniteCollectionViewContainingViewController::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    if (!shouldTryToLoadNewPage || isLoading || !scrollView)
        return;
    // Measured along the direction the content scrolls, never a width against a vertical offset.
    bool horizontal = false;
    if (auto* collection = qobject_cast<platform::CollectionView*>(scrollView)) {
        if (const auto* flow
            = dynamic_cast<const platform::CollectionViewFlowLayout*>(collection->collectionViewLayout()))
            horizontal = flow->scrollDirection() == platform::CollectionViewFlowLayout::ScrollDirection::horizontal;
    }
    const double remaining = horizontal
        ? scrollView->contentSize().width() - scrollView->frame().width() - scrollView->contentOffset().x()
        : scrollView->contentSize().height() - scrollView->frame().height() - scrollView->contentOffset().y();
    if (remaining <= footerWidth())
        loadPage(page);
}

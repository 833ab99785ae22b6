#include "VeltmoorUI/Cell/CollectionView/SlideWithSelectionCollectionViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/ui/NibRegistry.h"

void SlideWithSelectionCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("SlideWithSelectionCollectionViewCell"), [](QObject* owner) -> QWidget* {
            return makeNib(qobject_cast<SlideWithSelectionCollectionViewCell*>(owner), nullptr);
        });
}

SlideWithSelectionCollectionViewCell::SlideWithSelectionCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

void SlideWithSelectionCollectionViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("SlideWithSelectionCollectionViewCell"));
    slideSelectionView->delegate = sliderDelegate();
    setupSlideSelectionView();
    setupListingSelectionView();
}

void SlideWithSelectionCollectionViewCell::setSlideSelectionTitles(const QStringList& titles, int selected)
{
    setSlideSelectionTitles(titles);
    setSlideSelectionIndex(selected);
}

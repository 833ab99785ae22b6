#pragma once

#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionParts.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"
#include "platform/ui/CollectionViewCell.h"

// The main choice with its sub-selection as a collection item, without title or required strip.
class SlideWithSelectionCollectionViewCell : public platform::CollectionViewCell,
                                             public ReusableView,
                                             public NibLoadableView,
                                             public SlideWithSelectionParts
{
    Q_OBJECT

public:
    explicit SlideWithSelectionCollectionViewCell(QWidget* parent = nullptr);
    static void registerNib();

    virtual void awakeFromNib();
    // The slider rebuilt from the main options, then the index selected.
    void setSlideSelectionTitles(const QStringList& titles, int selected);
    using SlideWithSelectionParts::setSlideSelectionTitles;
};

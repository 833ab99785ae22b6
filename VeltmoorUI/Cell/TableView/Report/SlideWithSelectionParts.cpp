/*
 * Builds and drives the two halves of a choice row: a slider of main options on top and a grid of
 * sub-options below. makeNib creates the views and fills the outlets, which the setup methods
 * need. After that the grid pulls its count, titles and states through the owner's closures, while
 * a slide is pushed out through slideSelectionClosure. The fixed offsets in makeNib and the height
 * constants used by viewHeight have to agree.
 */
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionParts.h"

#include "VeltmoorUI/BaseView.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

QWidget* SlideWithSelectionParts::makeNib(SlideWithSelectionParts* owner, platform::Label** titleLabel)
{
    auto* content = new platform::View;
    auto* top = new platform::View;
    auto* bottom = new platform::View;
    content->addSubview(top);
    content->addSubview(bottom);
    anchors::pinEdge(top, Attribute::top, content);
    anchors::pinEdge(top, Attribute::left, content);
    anchors::pinEdge(top, Attribute::right, content);
    anchors::setSize(top, Attribute::height, topViewHeight);
    anchors::pin(bottom, Attribute::top, top, Attribute::bottom);
    anchors::pinEdge(bottom, Attribute::left, content);
    anchors::pinEdge(bottom, Attribute::right, content);
    anchors::pinEdge(bottom, Attribute::bottom, content);

    // Counted down the 111-point top section, the slider runs from 111 - 24 - 40 = 47 to 87. The
    // title takes 0 to 47 and so ends where the slider begins; without a title that space stays
    // empty.
    auto* slider = new SlideSelectionView;
    top->addSubview(slider);
    anchors::pinEdge(slider, Attribute::left, top, BaseView::collectionViewSidePadding);
    anchors::pinEdge(slider, Attribute::right, top, -BaseView::collectionViewSidePadding);
    anchors::pinEdge(slider, Attribute::bottom, top, -24);
    anchors::setSize(slider, Attribute::height, 40);
    if (titleLabel) {
        auto* title = new platform::Label;
        title->setFont(UIFont::semiBoldFont(13));
        title->setTextColor(UIColor::gray96());
        top->addSubview(title);
        anchors::pinEdge(title, Attribute::left, top, 20);
        anchors::pinEdge(title, Attribute::right, top, -20);
        anchors::pinEdge(title, Attribute::top, top);
        anchors::setSize(title, Attribute::height, 47);
        if (titleLabel)
            *titleLabel = title;
    }

    auto* count = new platform::Label;
    count->setFont(UIFont::semiBoldFont(12));
    count->setTextColor(UIColor::gray96());
    auto* grid = new ListingSelectionView;
    bottom->addSubview(count);
    bottom->addSubview(grid);
    anchors::pinEdge(count, Attribute::left, bottom, BaseView::collectionViewSidePadding);
    anchors::pinEdge(count, Attribute::right, bottom, -BaseView::collectionViewSidePadding);
    anchors::pinEdge(count, Attribute::top, bottom, 20);
    anchors::setSize(count, Attribute::height, 20);
    // The grid starts at 52 and stops 30 short of the section's bottom, which makes the 82 of
    // bottomViewWithoutCollectionViewHeight. Change either offset and the constant must follow, or
    // the grid no longer gets the height viewHeight counted for it.
    anchors::pinEdge(grid, Attribute::top, bottom, 52);
    anchors::pinEdge(grid, Attribute::left, bottom);
    anchors::pinEdge(grid, Attribute::right, bottom);
    anchors::pinEdge(grid, Attribute::bottom, bottom, -30);

    if (owner) {
        owner->slideSelectionView = slider;
        owner->countLabel = count;
        owner->listingSelectionView = grid;
        owner->topSectionView = top;
        owner->bottomSectionView = bottom;
    }
    return content;
}

void SlideWithSelectionParts::setupSlideSelectionView()
{
    topSectionView->setBackgroundColor(Qt::transparent);
    UIViewExtension::showSeparatorLine(topSectionView, true, UIColor::gray96a25(), 0, false);
    slideSelectionView->delegate = sliderDelegate();
}

void SlideWithSelectionParts::setupListingSelectionView()
{
    bottomSectionView->setBackgroundColor(Qt::transparent);
    // The delegate and data source go in before the reload below, which draws on them.
    listingSelectionView->delegate = this;
    listingSelectionView->dataSource = this;
    listingSelectionView->setupSubview(0);
    listingSelectionView->setCollectionViewPadding(
        BaseView::collectionViewSidePadding, BaseView::collectionViewSidePadding);
    listingSelectionView->reloadData();
}

void SlideWithSelectionParts::setSlideSelectionTitles(const QStringList& titles)
{
    slideSelectionView->setupSubview(titles);
}

void SlideWithSelectionParts::setSlideSelectionIndex(int index)
{
    // The valid range depends on the buttons built by setSlideSelectionTitles: with three options
    // 0 to 2 pass, while -1 and 3 leave the selection as it is.
    if (index >= 0 && index < slideSelectionView->buttons.size())
        slideSelectionView->setSelectedButton(slideSelectionView->buttons.at(index));
}

void SlideWithSelectionParts::setSelectionCountLabel(const std::optional<QString>& text)
{
    countLabel->setText(text.value_or(QString()));
}

// The side padding is taken off twice, matching what setupListingSelectionView gives the grid. The
// sections add 111 + 82 = 193, so a grid of 100 makes a row of 293.
double SlideWithSelectionParts::viewHeight(double viewWidth, const QStringList& selections)
{
    return ListingSelectionView::collectionViewHeight(
               viewWidth - 2 * BaseView::collectionViewSidePadding, selections, UIFont::semiBoldFont(12), 1.5)
        + topViewHeight + bottomViewWithoutCollectionViewHeight;
}

// The grid is not reloaded here. The owner has to see to that once fieldClosure answers with the
// new option's sub-options.
void SlideWithSelectionParts::SliderDelegate::slideSelectionView(SlideSelectionView*, int didSelect)
{
    if (parts->slideSelectionClosure)
        parts->slideSelectionClosure(didSelect);
}

// fieldClosure is called anew for the count and again for each title asked for, so it should be
// cheap. Without it the grid is empty.
int SlideWithSelectionParts::numberOfItems(ListingSelectionView*)
{
    return fieldClosure ? int(fieldClosure().size()) : 0;
}

QString SlideWithSelectionParts::listingSelectionViewTextAt(ListingSelectionView*, const platform::IndexPath& path)
{
    // The owner may answer fewer titles now than it counted: a row past them is blank.
    return fieldClosure ? fieldClosure().value(path.row) : QString();
}

bool SlideWithSelectionParts::listingSelectionViewIsItemSelectedAt(
    ListingSelectionView*, const platform::IndexPath& path)
{
    return isSelectClosure ? isSelectClosure(path.row) : false;
}

// Without a closure each change is allowed, whereas a missing isSelectClosure leaves the options
// shown as unselected.
bool SlideWithSelectionParts::listingSelectionViewShouldSelect(
    ListingSelectionView*, const platform::IndexPath& path, bool toState)
{
    return shouldSelectClosure ? shouldSelectClosure(path.row, toState) : true;
}

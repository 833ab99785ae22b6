#include "Veltmoor/Search/BaseMinMaxTableViewCell.h"

#include "platform/ui/AnchorLayout.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

BaseMinMaxTableViewCell::BaseMinMaxTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
}

SlideSelectionView* BaseMinMaxTableViewCell::slideSelectionView()
{
    if (!m_slideSelectionView) {
        // Owned by the cell from the start: a row that never shows the selector never puts it anywhere
        // else, and a selector without a parent outlived every search form that made it.
        m_slideSelectionView = new SlideSelectionView(QRectF(0, 0, 335, slideSelectionViewHeight), this);
        m_slideSelectionView->setHidden(true);
        m_slideSelectionView->delegate = this;
        m_slideSelectionView->baseDelegate = this;
    }
    return m_slideSelectionView;
}

void BaseMinMaxTableViewCell::setTitleLayout(TitleLayout layout, bool showCollapsibleButton, bool includeSelector)
{
    includeUnknownSelector = includeSelector;
    slideSelectionView()->setHidden(!includeUnknownSelector);
    BaseSearchTableViewCell::setTitleLayout(layout, showCollapsibleButton);
}

void BaseMinMaxTableViewCell::centerLeftConstraints()
{
    BaseSearchTableViewCell::centerLeftConstraints();
    if (!includeUnknownSelector)
        return;
    SlideSelectionView* selector = slideSelectionView();
    if (selector->superview() != shadowView())
        shadowView()->addSubview(selector);
    platform::View* base = baseView();
    anchors::removeConstraints(base);
    anchors::pinEdge(base, Attribute::left, nullptr, leftPadding);
    anchors::pinEdge(base, Attribute::right, nullptr, -rightPadding);
    anchors::setSize(base, Attribute::height, baseViewHeight);
    anchors::pinEdge(base, Attribute::top);
    anchors::removeConstraints(selector);
    anchors::pinEdge(selector, Attribute::left, base);
    anchors::pinEdge(selector, Attribute::right, base);
    anchors::pin(selector, Attribute::top, base, Attribute::bottom);
    anchors::setSize(selector, Attribute::height, slideSelectionViewHeight);
    selector->setupSubview(slideSelections);
    selector->setCurrentSelection(slideSelectionIndex);
}

double BaseMinMaxTableViewCell::keyboardHeightOffset()
{
    return slideSelectionViewHeight;
}

void BaseMinMaxTableViewCell::slideSelectionView(SlideSelectionView*, int didSelect)
{
    slideSelectionIndex = didSelect;
}

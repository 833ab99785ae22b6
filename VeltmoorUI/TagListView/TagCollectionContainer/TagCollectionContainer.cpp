#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;
using Relation = platform::AnchorConstraint::Relation;

namespace {

const QString kCell = QStringLiteral("TagCollectionViewID");

} // namespace

TagCollectionContainer::~TagCollectionContainer()
{
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

platform::CollectionView* TagCollectionContainer::collectionView()
{
    if (!m_collectionView) {
        auto flow = std::make_unique<platform::CollectionViewFlowLayout>();
        flow->setMinimumLineSpacing(0);
        flow->setMinimumInteritemSpacing(0);
        m_collectionView = new platform::CollectionView(std::move(flow));
        m_collectionView->registerCellClass<TagCollectionViewCell>(kCell);
        m_collectionView->setDataSource(this);
        m_collectionView->setDelegate(this);
    }
    return m_collectionView;
}

platform::Button* TagCollectionContainer::topDragButton()
{
    if (!m_topDragButton) {
        m_topDragButton = new platform::Button(platform::Button::Type::custom);
        m_topDragButton->setAdjustsImageWhenHighlighted(false);
        // Its dragger's picture says nothing to a reader: what a tap on it does.
        platform::Accessibility::setName(m_topDragButton, QStringLiteral("Show or hide the list"));
        m_topDragButton->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { bottomButtonTouched(static_cast<platform::Button*>(sender)); }, this);
        auto* pan = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
            handlePanGesture(static_cast<platform::PanGestureRecognizer*>(&recognizer));
        });
        m_topDragButton->addGestureRecognizer(pan);
    }
    return m_topDragButton;
}

platform::ImageView* TagCollectionContainer::imgView()
{
    if (!m_imgView)
        m_imgView = new platform::ImageView(UIImage::named(QStringLiteral("listDragger")).value_or(QImage()));
    return m_imgView;
}

void TagCollectionContainer::awakeFromNib()
{
    if (m_collectionView && m_collectionView->superview() == this)
        return;
    setBackgroundColor(Qt::transparent);
    platform::CollectionView* collection = collectionView();
    collection->setBackgroundColor(Qt::white);
    platform::Button* handle = topDragButton();
    platform::ImageView* dragger = imgView();
    addSubview(collection);
    addSubview(handle);
    addSubview(dragger);

    anchors::pinEdge(collection, Attribute::left, this);
    anchors::pinEdge(collection, Attribute::right, this);
    anchors::pin(collection, Attribute::top, handle, Attribute::top, 22, 750);
    anchors::pin(collection, Attribute::top, Relation::greaterOrEqual, this, Attribute::top);
    anchors::pinEdge(collection, Attribute::bottom, this);

    anchors::pinEdge(handle, Attribute::top, this);
    anchors::setSize(handle, Attribute::height, dragButtonHeight, Relation::equal, 750);
    anchors::pinEdge(handle, Attribute::left, this);
    anchors::pinEdge(handle, Attribute::right, this, -71);

    anchors::pin(dragger, Attribute::top, Relation::greaterOrEqual, this, Attribute::top);
    anchors::pin(dragger, Attribute::bottom, Relation::lessOrEqual, this, Attribute::bottom);
    anchors::setSize(dragger, Attribute::height, 14, Relation::equal, 750);
    anchors::setSize(dragger, Attribute::width, 70);
    anchors::pinEdge(dragger, Attribute::centerX, this);
    anchors::pin(dragger, Attribute::centerY, collection, Attribute::top);
}

void TagCollectionContainer::reload()
{
    collectionView()->reloadData();
}

void TagCollectionContainer::removeCell(int index)
{
    collectionView()->deleteItems({ platform::IndexPath(0, index) });
}

double TagCollectionContainer::heightForShow(bool expanded)
{
    const int rows = delegate ? delegate->numberOfItems(this) : 0;
    if (rows <= 0)
        return 0;
    if (expanded)
        return std::min(rows * cellHeight + heightOffset, maxCollectionViewHeight);
    return heightOffset + cellHeight;
}

void TagCollectionContainer::layoutSubviews()
{
    platform::View::layoutSubviews();
    topDragButton()->setHidden(frame().height() == 0);
    collectionView()->layoutIfNeeded();
    collectionView()->reloadData();
}

void TagCollectionContainer::bottomButtonTouched(platform::Button* sender)
{
    if (delegate)
        delegate->tagCollectionContainerTouched(this, sender);
}

void TagCollectionContainer::handlePanGesture(platform::PanGestureRecognizer* recognizer)
{
    const int n = delegate ? delegate->numberOfItems(this) : 0;
    if (n < 1)
        return;
    const double limit = std::min(topDragButton()->frame().height() * 0.5 + n * cellHeight, maxCollectionViewHeight);
    const double dy = recognizer->translation(this).y();
    recognizer->setTranslation(QPointF(0, 0), this);
    // Dragging up makes the panel taller.
    const double proposed = frame().height() - dy;
    switch (recognizer->state()) {
    case platform::GestureRecognizer::State::changed:
        delegate->tagCollectionContainerUpdate(
            this, std::clamp(proposed, cellHeight, std::max(cellHeight, limit)), std::nullopt, false);
        break;
    case platform::GestureRecognizer::State::ended: {
        const bool expanded = proposed / limit > 0.5;
        delegate->tagCollectionContainerUpdate(this, heightForShow(expanded), expanded, true);
        break;
    }
    default:
        break;
    }
}

// ---- Rows

int TagCollectionContainer::numberOfItems(platform::CollectionView*, int)
{
    return delegate ? std::max(0, delegate->numberOfItems(this)) : 0;
}

std::optional<QSizeF> TagCollectionContainer::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    return QSizeF(collection->frame().width(), cellHeight);
}

platform::CollectionViewCell* TagCollectionContainer::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    collection->setScrollEnabled(collection->bounds().height() < collection->contentSize().height());
    auto* cell = dynamic_cast<TagCollectionViewCell*>(collection->dequeueReusableCell(kCell, path));
    if (!cell || !delegate)
        return cell;
    platform::View::performWithoutAnimation([&] {
        const auto [text, color] = delegate->tagAndColor(this, path.row);
        const QSizeF size(
            TagListView::textWidth(text, UIFont::boldFont(11), maxTagSize) + TagView::getLabelAndButtonPadding(),
            25);
        cell->delegate = this;
        cell->setBackgroundColor(Qt::white);
        cell->setTag(text, Qt::white, color, TagViewMode::labelAndButton, TagListView::removeBubbleImage());
        cell->setTagAccessibility(text);
        cell->setTagSize(size, true, true);
        UIViewExtension::showSeparatorLine(cell->contentView(), path.row + 1 != collection->numberOfItems(0));
        cell->layoutIfNeeded();
    });
    return cell;
}

void TagCollectionContainer::tagCollectionViewCellCloseButtonTouched(TagCollectionViewCell* cell, platform::Button*)
{
    const auto path = collectionView()->indexPathForCell(cell);
    if (path && delegate)
        delegate->tagCollectionContainerRemoveTagAt(this, path->row);
}

void TagCollectionContainer::tagCollectionViewCellEditButtonTouched(TagCollectionViewCell* cell, platform::Button*)
{
    const auto path = collectionView()->indexPathForCell(cell);
    if (path && delegate)
        delegate->tagCollectionContainerEditTagAt(this, path->row);
}
